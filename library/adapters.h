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

#include "library/picture_aware_engines.h"
#include "library/string_engine.h"
#include "library/typed_engine.h"
#include "platform/classlib/browse.h"
#include "platform/classlib/errorclass.h"
#include "platform/classlib/toolbar.h"
#include "platform/classlib/translator.h"
#include "platform/classlib/windowmanager.h"
#include "platform/ui/window.h"

namespace zl {

// An engine with a picture engine attached.
template <class Engine>
concept PictureAwareEngine = requires(Engine& e, ZLPICCT& p) {
  e.SETPICTURECLASS(p);
};

// ---- tip tables --------------------------------------------------------------
// Count byte, then per row the control (USHORT, little-endian) and the tip
// (length byte and characters): the class library's own tables
// (platform/classlib/toolbar.h), kept in one place.
namespace tips {
std::string_view formInsert();  // 3001, 3009
std::string_view formChange();  // 3005..3010, 3001
std::string_view relTree();     // 3005..3010
std::string_view listBox();     // 3009, 3005..3010, 3001
}  // namespace tips

// ---- translator -----------------------------------------------------------------
template <class Engine>
class VQTranslator : public cl::TranslatorClass {
 public:
  Engine* ENGINE = nullptr;

  // Does nothing: the class library's own translator set-up is not run.
  void Init() override {}
  // Binds the engine and sets it up over its built-in file with the flags
  // (the picture variants also attach the picture engine).
  void Init(Engine& engine, std::uint8_t flags) requires(!PictureAwareEngine<Engine>);
  void Init(Engine& engine, ZLPICCT& pictures, std::uint8_t flags) requires PictureAwareEngine<Engine>;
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
  // The runtime's message box with the texts as given. With HOOKED and an
  // engine the box bypasses the program's message hook (the runtime's own box,
  // or the hook the engine saved as the runtime's): its texts are translated
  // already and must not be translated again, while the program's own boxes
  // still go through the hook. Without an engine the hooks in force show it.
  long MessageBox(int level, const std::string& text, const rt::Opt& caption, const rt::Opt& icon, long buttons,
                  long defaultButton, long style) override;

  virtual std::string TRANSLATEERROR(std::string_view text);
  virtual void SETHOOK();
  virtual void UNSETHOOK();

  std::size_t blockCount() const { return blocks_.size(); }

 private:
  std::vector<std::unique_ptr<char[]>> blocks_;
};

// ---- tip object -------------------------------------------------------------------
template <class Engine>
class VQTip {
 public:
  Engine* ENGINE = nullptr;

  virtual ~VQTip() = default;
  void Init(Engine& engine) { ENGINE = &engine; }
  // Translates every property of the control that the engine translates for
  // its type, the tip included; with a string engine the tip of a control
  // that its window translation leaves alone (a child window's toolbar
  // button) too.
  virtual void TRANSLATETIP(int control, rt::Window* w = nullptr);
  // Each row of the table: the control's tip set, then translated. Nothing
  // without an engine. The window: the given one, else the thread's current.
  void SETTIPS(std::string_view table, rt::Window* w = nullptr);
};

// ---- toolbar targets -------------------------------------------------------------
// Base is the class library's form, related-tree or list-box target.
template <class Engine, class Base>
class VQToolbarTarget : public Base {
 public:
  VQTip<Engine>* TIP = nullptr;

  void SETTIPCLASS(VQTip<Engine>& tip) { TIP = &tip; }
  // With a tip object: the tips of the target's table, translated, then the
  // buttons; the class library's untranslated tips are not set. A form sets
  // the insert-mode tips for an insert, the change-mode tips for a change
  // and none otherwise.
  void TakeToolbar() override;
};

template <class Engine>
using VQToolbarUpdate = VQToolbarTarget<Engine, cl::ToolbarUpdateClass>;
template <class Engine>
using VQToolbarRelTree = VQToolbarTarget<Engine, cl::ToolbarRelTreeClass>;
template <class Engine>
using VQToolbarListBox = VQToolbarTarget<Engine, cl::ToolbarListBoxClass>;

// ---- browse -----------------------------------------------------------------------------
template <class Engine>
class VQBrowse : public cl::BrowseClass {
 public:
  Engine* ENGINE = nullptr;
  VQTip<Engine>* TIP = nullptr;  // created by AddToolbarTarget
  VQToolbarListBox<Engine>* TBITEM = nullptr;

  void SETZLSTRCLASS(ZLSTRCT& e) requires std::same_as<Engine, ZLSTRCT> { ENGINE = &e; }
  void SETZLSTRPICCLASS(ZLSTRPICCT& e) requires std::same_as<Engine, ZLSTRPICCT> { ENGINE = &e; }
  void SETZLTYPCLASS(ZLTYPCT& e) requires std::same_as<Engine, ZLTYPCT> { ENGINE = &e; }
  void SETZLTYPPICCLASS(ZLTYPPICCT& e) requires std::same_as<Engine, ZLTYPPICCT> { ENGINE = &e; }

  // With an engine: the list's toolbar target is one of the adapter's own,
  // whose tips are translated; without, the class library's.
  void AddToolbarTarget(cl::ToolbarClass& toolbar) override;
  // With an engine: the update, select and query (locate) controls become
  // the target's buttons and the list becomes the toolbar's target.
  void UpdateToolbarButtons() override;
  // Releases the tip object and toolbar target, then the browse.
  void Kill() override;

 private:
  std::unique_ptr<VQTip<Engine>> tip_;
  std::unique_ptr<VQToolbarListBox<Engine>> tbItem_;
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

using VQTIPCT = VQTip<ZLSTRCT>;
using VQSTRPICTIPCT = VQTip<ZLSTRPICCT>;
using VQTYPTIPCT = VQTip<ZLTYPCT>;
using VQTYPPICTIPCT = VQTip<ZLTYPPICCT>;

using VQSTRBROWSECLASS = VQBrowse<ZLSTRCT>;
using VQSTRPICBROWSECLASS = VQBrowse<ZLSTRPICCT>;
using VQTYPBROWSECLASS = VQBrowse<ZLTYPCT>;
using VQTYPPICBROWSECLASS = VQBrowse<ZLTYPPICCT>;

using VQSTRTOOLBARUPDATECLASS = VQToolbarUpdate<ZLSTRCT>;
using VQSTRTOOLBARRELTREECLASS = VQToolbarRelTree<ZLSTRCT>;
using VQSTRTOOLBARLISTBOXCLASS = VQToolbarListBox<ZLSTRCT>;
using VQSTRPICTOOLBARUPDATECLASS = VQToolbarUpdate<ZLSTRPICCT>;
using VQSTRPICTOOLBARRELTREECLASS = VQToolbarRelTree<ZLSTRPICCT>;
using VQSTRPICTOOLBARLISTBOXCLASS = VQToolbarListBox<ZLSTRPICCT>;
using VQTYPTOOLBARUPDATECLASS = VQToolbarUpdate<ZLTYPCT>;
using VQTYPTOOLBARRELTREECLASS = VQToolbarRelTree<ZLTYPCT>;
using VQTYPTOOLBARLISTBOXCLASS = VQToolbarListBox<ZLTYPCT>;
using VQTYPPICTOOLBARUPDATECLASS = VQToolbarUpdate<ZLTYPPICCT>;
using VQTYPPICTOOLBARRELTREECLASS = VQToolbarRelTree<ZLTYPPICCT>;
using VQTYPPICTOOLBARLISTBOXCLASS = VQToolbarListBox<ZLTYPPICCT>;

// The four instances are compiled once, in adapters.cpp.
#define ZL_ADAPTER_EXTERN(Engine)                                         \
  extern template class VQTranslator<Engine>;                             \
  extern template class VQErrorClass<Engine>;                             \
  extern template class VQTip<Engine>;                                    \
  extern template class VQToolbarTarget<Engine, cl::ToolbarUpdateClass>;  \
  extern template class VQToolbarTarget<Engine, cl::ToolbarRelTreeClass>; \
  extern template class VQToolbarTarget<Engine, cl::ToolbarListBoxClass>; \
  extern template class VQBrowse<Engine>;
ZL_ADAPTER_EXTERN(ZLSTRCT)
ZL_ADAPTER_EXTERN(ZLSTRPICCT)
ZL_ADAPTER_EXTERN(ZLTYPCT)
ZL_ADAPTER_EXTERN(ZLTYPPICCT)
#undef ZL_ADAPTER_EXTERN

}  // namespace zl
