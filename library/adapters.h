// The class-library adapters: the class library's translator, error manager,
// browse and toolbar targets, each holding a translation engine and sending
// every text the class library would show through it (window texts, the
// error manager's message templates, the tips of the toolbar buttons of
// forms, trees and browses), and a window manager that translates its
// window once, just before the event loop starts.
//
// Each family exists for the four engines (string, string with pictures,
// typed, typed with pictures). They are one template each, parameterised by
// the engine; the names the programs use (VQTYPPICTRANSLATORCLASS, ...) are
// aliases of its four instances.
#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "library/zlpiceng.h"
#include "library/zlstr.h"
#include "library/zltyp.h"
#include "platform/classlib/errorclass.h"
#include "platform/classlib/translator.h"
#include "platform/classlib/windowmanager.h"
#include "platform/ui/window.h"

namespace zl {

// An engine with a picture engine attached.
template <class Engine>
concept PictureAwareEngine = requires(Engine& e, ZLPICCT& p) { e.SETPICTURECLASS(p); };

// ---- translator -----------------------------------------------------------------
template <class Engine>
class VQTranslator : public cl::TranslatorClass {
 public:
  Engine* ENGINE = nullptr;

  // Does nothing: the class library's own translator set-up is not run.
  void Init() override {}
  // Binds the engine and sets it up over its built-in file with the flags
  // (the picture variants also attach the picture engine).
  void Init(Engine& engine, std::uint8_t flags)
    requires(!PictureAwareEngine<Engine>);
  void Init(Engine& engine, ZLPICCT& pictures, std::uint8_t flags)
    requires PictureAwareEngine<Engine>;
  // Releases the engine (exporting its misses, putting the hooks back).
  void Kill() override;

  void TranslateWindow(rt::Window& w) override;
  std::string TranslateString(const std::string& text) override;
  void TranslateControl(int feq, rt::Window& w) override;
  void TranslateControls(int first, int last, rt::Window& w) override;
  void AddTranslation(const std::string& text, const std::string& translation) override;
  // Does nothing: translations come from the engine's file.
  void AddTranslation(const cl::TranslatorGroup&) override {}
};

// ---- error manager ------------------------------------------------------------
template <class Engine>
class VQErrorClass : public cl::ErrorClass {
 public:
  static constexpr std::size_t kTitleWidth = 63, kMessageWidth = 255;

  std::uint8_t HOOKED = 0;  // the program has the engine's message hook installed
  Engine* ENGINE = nullptr;

  using cl::ErrorClass::Init;
  void Init(Engine& engine, std::uint8_t hooked);
  // Fills the error table afresh with the default errors, translated.
  void Init(std::uint8_t hooked);
  // The table emptied, then the blocks of translated texts released.
  void Kill() override;

  // Translates each error's title (its first 63 characters) and message
  // (255) and keeps them in one block of its own per call, so that rows
  // added earlier stay valid.
  void AddErrors(std::string_view block) override;
  // The runtime's message box with the texts as given. With HOOKED the box
  // bypasses the message hook: its texts are translated already and must not
  // be translated again, while the program's own boxes still go through the
  // hook.
  long MessageBox(int level, const std::string& text, const rt::Opt& caption, const rt::Opt& icon, long buttons,
                  long defaultButton, long style) override;

  virtual std::string TRANSLATEERROR(std::string_view text);
  virtual void SETHOOK();
  virtual void UNSETHOOK();

  std::size_t blockCount() const { return blocks_.size(); }

 private:
  std::vector<std::unique_ptr<char[]>> blocks_;
};

// ---- window manager ----------------------------------------------------------------
class VQSTRWINDOWMANAGER : public cl::WindowManager {
 public:
  cl::TranslatorClass* SAVTRANSLATOR = nullptr;
  // The class library's open, without translating the window.
  void Open() override;
  // The window translated once, after the procedure's own set-up, then the
  // event loop.
  void Ask() override;
};

// ---- the names of the four variants ---------------------------------------------
using VQSTRTRANSLATORCLASS = VQTranslator<ZLSTRCT>;
using VQSTRPICTRANSLATORCLASS = VQTranslator<ZLSTRPICCT>;
using VQTYPTRANSLATORCLASS = VQTranslator<ZLTYPCT>;
using VQTYPPICTRANSLATORCLASS = VQTranslator<ZLTYPPICCT>;

using VQSTRERRORCLASS = VQErrorClass<ZLSTRCT>;
using VQSTRPICERRORCLASS = VQErrorClass<ZLSTRPICCT>;
using VQTYPERRORCLASS = VQErrorClass<ZLTYPCT>;
using VQTYPPICERRORCLASS = VQErrorClass<ZLTYPPICCT>;

// The four instances are compiled once, in adapters.cpp.
#define ZL_ADAPTER_EXTERN(Engine)                                       \
  extern template class VQTranslator<Engine>;                           \
  extern template class VQErrorClass<Engine>;
ZL_ADAPTER_EXTERN(ZLSTRCT)
ZL_ADAPTER_EXTERN(ZLSTRPICCT)
ZL_ADAPTER_EXTERN(ZLTYPCT)
ZL_ADAPTER_EXTERN(ZLTYPPICCT)
#undef ZL_ADAPTER_EXTERN

}  // namespace zl
