// The class-library adapters, compiled once for each of the four engines.
#include "library/adapters.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/ui/dialogs.h"

namespace zl {

// ---- translator -----------------------------------------------------------------

template <class Engine>
void VQTranslator<Engine>::Init(Engine& engine, std::uint8_t flags)
  requires(!PictureAwareEngine<Engine>)
{
  ENGINE = &engine;
  ENGINE->INIT(std::nullopt, std::nullopt, flags);
}

template <class Engine>
void VQTranslator<Engine>::Init(Engine& engine, ZLPICCT& pictures, std::uint8_t flags)
  requires PictureAwareEngine<Engine>
{
  ENGINE = &engine;
  ENGINE->INIT(std::nullopt, std::nullopt, flags);
  ENGINE->SETPICTURECLASS(pictures);
}

template <class Engine>
void VQTranslator<Engine>::Kill() {
  if (ENGINE) ENGINE->KILL();
}

template <class Engine>
void VQTranslator<Engine>::TranslateWindow(rt::Window& w) {
  if (ENGINE) ENGINE->TRANSLATE(w);
}

template <class Engine>
std::string VQTranslator<Engine>::TranslateString(const std::string& text) {
  if (!ENGINE) return cl::TranslatorClass::TranslateString(text);
  return ENGINE->TRANSLATESTRING(text);
}

template <class Engine>
void VQTranslator<Engine>::TranslateControl(int feq, rt::Window& w) {
  if (ENGINE) ENGINE->TRANSLATECONTROL(w, feq);
}

template <class Engine>
void VQTranslator<Engine>::TranslateControls(int first, int last, rt::Window& w) {
  if (ENGINE) ENGINE->TRANSLATECONTROLS(w, first, last);
}

template <class Engine>
void VQTranslator<Engine>::AddTranslation(const std::string& text, const std::string& translation) {
  if (ENGINE) ENGINE->ADDTRANSLATION(text, translation);
}

// ---- error manager ------------------------------------------------------------

template <class Engine>
void VQErrorClass<Engine>::Init(Engine& engine, std::uint8_t hooked) {
  ENGINE = &engine;
  Init(hooked);
}

template <class Engine>
void VQErrorClass<Engine>::Init(std::uint8_t hooked) {
  if (this->Initialised()) Kill();
  cl::ErrorClass::Init();
  HOOKED = hooked;
}

template <class Engine>
void VQErrorClass<Engine>::Kill() {
  cl::ErrorClass::Kill();
  blocks_.clear();
}

template <class Engine>
std::string VQErrorClass<Engine>::TRANSLATEERROR(std::string_view text) {
  if (ENGINE) return ENGINE->TRANSLATESTRING(text);
  const auto last = text.find_last_not_of(' ');
  return std::string(last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1));
}

template <class Engine>
void VQErrorClass<Engine>::AddErrors(std::string_view block) {
  struct Translated {
    int id, category;
    std::string title, message;
  };
  std::vector<Translated> rows;
  std::size_t total = 0;
  for (const cl::ErrorRecord& e : cl::parseErrorBlock(block)) {
    Translated t{e.id, e.category, TRANSLATEERROR(std::string_view(e.title).substr(0, kTitleWidth)),
                 TRANSLATEERROR(std::string_view(e.message).substr(0, kMessageWidth))};
    total += t.title.size() + t.message.size();
    rows.push_back(std::move(t));
  }
  // One block for the texts of this call; the table's rows refer into it.
  auto mem = std::make_unique<char[]>(std::max<std::size_t>(total, 1));
  char* at = mem.get();
  for (const Translated& t : rows) {
    std::memcpy(at, t.title.data(), t.title.size());
    const std::string_view title(at, t.title.size());
    at += t.title.size();
    std::memcpy(at, t.message.data(), t.message.size());
    const std::string_view message(at, t.message.size());
    at += t.message.size();
    this->AddError(t.id, t.category, title, message);
  }
  blocks_.push_back(std::move(mem));
}

template <class Engine>
long VQErrorClass<Engine>::MessageBox(int /*level*/, const std::string& text, const rt::Opt& caption,
                                      const rt::Opt& icon, long buttons, long defaultButton, long style) {
  const int b = static_cast<int>(buttons);
  if (HOOKED) return rt::rawMessage(text, caption, icon, b, defaultButton, style);
  return rt::message(text, caption, icon, b, defaultButton, style);
}

template <class Engine>
void VQErrorClass<Engine>::SETHOOK() {
  if (ENGINE) ENGINE->SETHOOKS(1);
}

template <class Engine>
void VQErrorClass<Engine>::UNSETHOOK() {
  if (ENGINE) ENGINE->UNSETHOOKS(1);
}

// ---- window manager ----------------------------------------------------------------

void VQSTRWINDOWMANAGER::Open() {
  SAVTRANSLATOR = Translator;
  Translator = nullptr;
  cl::WindowManager::Open();
  Translator = SAVTRANSLATOR;
}

void VQSTRWINDOWMANAGER::Ask() {
  if (Translator) {
    rt::Window* w = Win ? Win : rt::target();
    if (w) Translator->TranslateWindow(*w);
  }
  cl::WindowManager::Ask();
}

// ---- the four instances ------------------------------------------------------------

#define ZL_ADAPTER_INSTANCE(Engine)                              \
  template class VQTranslator<Engine>;                           \
  template class VQErrorClass<Engine>;
ZL_ADAPTER_INSTANCE(ZLSTRCT)
ZL_ADAPTER_INSTANCE(ZLSTRPICCT)
ZL_ADAPTER_INSTANCE(ZLTYPCT)
ZL_ADAPTER_INSTANCE(ZLTYPPICCT)
#undef ZL_ADAPTER_INSTANCE

}  // namespace zl
