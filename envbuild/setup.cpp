// The setup window and the splash window (see setup.h).
#include "envbuild/setup.h"

#include <memory>

#include "envbuild/dictionary.h"
#include "envbuild/frame.h"
#include "envbuild/program.h"
#include "envbuild/settings.h"
#include "platform/core/text.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/props.h"
#include "platform/ui/resources.h"
#include "platform/ui/thread.h"
#include "platform/ui/window.h"
#include "resources/zlev013_splash.h"
#include "resources/zlev018_setup.h"

namespace zlev {

namespace {

// Qualified on purpose: the record's button fields (OKBUTTON, CANCELBUTTON)
// are names of this namespace too and would hide the window's controls.
namespace S = zlevres::SETUP;

class SetupWindow : public ZlevWindow<cl::WindowManager> {
 public:
  SetupWindow() : ZlevWindow("UT:Setup") {}

 protected:
  int Setup() override {
    LoadSetup();
    opening_ = G();
    openingLanguage_ = rt::clip(G().USERLANGUAGE);
    zlsmlf_ = G().ZLSMLF;
    ltfext_ = rt::clip(G().LTFEXT).empty() ? std::string("Typ") : G().LTFEXT;
    dictfile_ = G().DICTFILE;
    // The other windows read these settings: they must be closed meanwhile.
    // The frame and this window are the two threads allowed.
    if (rt::runningThreads() > 2) {
      rt::message("Please close all other active windows before calling this procedure",
                  std::string("Other Windows Open"), std::string(rt::icon::Asterisk));
      return cl::Level::Fatal;
    }
    AddItem(S::CANCELBUTTON, cl::RequestCancelled);
    window_ = rt::createWindow(zlevres::kSetupModule, zlevres::kSetupWindow);
    if (!window_) return cl::Level::Fatal;
    Win = window_.get();
    Win->setTitle(std::string(kProgramTitle) + " Setup");
    Win->setProp(S::PROMPT12, rt::prop::Text, kProgramTitle);
    language_ = rt::clip(G().USERLANGUAGE);
    Win->bind(S::G_USERLANGUAGE, rt::AnyRef(language_));
    Win->bind(S::G_ZLSMLF, rt::AnyRef(zlsmlf_));
    Win->bind(S::G_RESTART, rt::AnyRef(restart_));
    Win->bind(S::G_LTFEXT, rt::AnyRef(ltfext_));
    Win->bind(S::G_DICTFILE, rt::AnyRef(dictfile_));
    Win->setSource(S::LIST,
                   std::make_shared<rt::VectorListSource>(std::vector<std::vector<std::string>>{
                       {"Setup", "1"}, {"Language", "2"}, {"Processing Options", "2"}, {"Dictionary File", "2"}}));
    Win->setProp(S::WEBREGION, rt::prop::Cursor, "~hand.cur");
    Win->setProp(S::EMAILREGION, rt::prop::Cursor, "~hand.cur");
    Win->open();
    Win->setProp(S::LIST, rt::prop::Selected, 1);
    showPage(1);
    enableFileGroup();
    return cl::Level::Benign;
  }
  int TakeEvent() override {
    const int rv = ZlevWindow::TakeEvent();
    if (Win && Win->isOpen()) enableFileGroup();
    return rv;
  }
  int TakeNewSelection() override {
    if (rt::field() == S::LIST) showPage(Win->choice(S::LIST));
    return ZlevWindow::TakeNewSelection();
  }
  int TakeFieldEvent() override {
    if (rt::event() == rt::ev::MouseUp && rt::field() == S::WEBREGION) OpenDocument(zlevres::kWebLink);
    if (rt::event() == rt::ev::MouseUp && rt::field() == S::EMAILREGION) OpenDocument(zlevres::kMailLink);
    return ZlevWindow::TakeFieldEvent();
  }
  int TakeAccepted() override {
    switch (rt::field()) {
      case S::G_USERLANGUAGE: Win->update(S::G_USERLANGUAGE); break;
      case S::LOOKUPFILE: {
        Win->update();
        std::string name = "*." + rt::clip(ltfext_);
        const std::string masks = Translate("Language Files") + "|*." + rt::clip(ltfext_) + "|" +
                                  Translate("TopSpeed") + "|*.tps|" + Translate("All") + "|*.*";
        if (rt::fileDialog(Translate("Translation File"), rt::AnyRef(name), masks, rt::filedlg::LongName)) {
          // The file shown beside the button is the one saved and loaded.
          zlsmlf_ = rt::clip(name);
          filePicked_ = true;
        }
        Win->display();
        break;
      }
      case S::SELECTDCTBTN: {
        Win->update();
        const bool create =
            rt::message("Create a new dictioary file?", std::string("Create File"), std::string(rt::icon::Asterisk),
                        rt::button::Yes + rt::button::No) == rt::button::Yes;
        if (CreateOrOpenDictFile(1, dictfile_, create ? 1 : 0)) Win->display(S::G_DICTFILE);
        break;
      }
      case S::OKBUTTON: {
        Win->update();
        takeChanges();
        SaveSetup();
        const bool restart = restart_ && rt::clip(G().USERLANGUAGE) != openingLanguage_;
        // The flag stays set only when the frame really is to be built again.
        G().RESTART = restart;
        Response = cl::RequestCompleted;
        if (restart) rt::post(rt::ev::CloseWindow, 0, 1);
        Win->post(rt::ev::CloseWindow);
        break;
      }
      case S::CANCELBUTTON: G().RESTART = false; break;  // nothing changed here takes effect
      default: break;
    }
    return ZlevWindow::TakeAccepted();
  }

 private:
  void showPage(int topic) {
    static const int tabs[] = {S::TITLETAB, S::LANGTAB, S::PROCESSTAB, S::DCTTAB};
    if (topic < 1 || topic > 4) return;
    Win->setProp(S::SHEET, rt::prop::ChoiceFEQ, tabs[topic - 1]);
    Win->display();
  }
  // The settings take what was changed in this window, and only that: a
  // setting changed meanwhile elsewhere (a dictionary opened from the
  // frame's menu) is not put back to what this window showed.
  void takeChanges() {
    Globals& g = G();
    if (language_ != openingLanguage_) g.USERLANGUAGE = language_;
    if (zlsmlf_ != opening_.ZLSMLF) g.ZLSMLF = zlsmlf_;
    if (filePicked_) g.TRANSLATIONFILE.clear();
    if (ltfext_ != opening_.LTFEXT) g.LTFEXT = ltfext_;
    if (dictfile_ != opening_.DICTFILE) g.DICTFILE = dictfile_;
  }
  void enableFileGroup() {
    if (rt::clip(language_) == "OTH")
      Win->enable(S::FILEGRP);
    else
      Win->disable(S::FILEGRP);
  }

  // The settings as this window opened on them; what it shows and edits is
  // its own copy, taken into the settings only by OK.
  Globals opening_;
  std::string openingLanguage_, language_, zlsmlf_, ltfext_, dictfile_;
  bool filePicked_ = false;
  bool restart_ = false;
  std::unique_ptr<rt::Window> window_;
};

class SplashWindow : public ZlevWindow<cl::WindowManager> {
 public:
  SplashWindow() : ZlevWindow("Splash") {}

 protected:
  int Setup() override {
    using namespace zlevres::SPLASH;
    window_ = rt::createWindow(zlevres::kSplashModule, zlevres::kSplashWindow);
    if (!window_) return cl::Level::Fatal;
    Win = window_.get();
    title_ = kProgramTitle;
    version_ = Translate("Version:") + " " + zlevres::kVersionText;
    notice_ = zlevres::kNoticeText;
    Win->bind(TITLE, rt::AnyRef(title_));
    Win->bind(VERSION, rt::AnyRef(version_));
    Win->bind(COPYRIGHT, rt::AnyRef(notice_));
    // The keys a person presses to get past a splash close it at once (Esc
    // closes it as its close box does), rather than being swallowed until
    // its timer runs out.
    for (int key : {rt::key::Enter, rt::key::Space, rt::key::MouseLeft}) Win->alert(key);
    Win->open();
    Win->setProp(0, rt::prop::Timer, 800);
    return cl::Level::Benign;
  }
  int TakeWindowEvent() override {
    if (rt::event() == rt::ev::Timer || rt::event() == rt::ev::LoseFocus) {
      Win->post(rt::ev::CloseWindow);
      return cl::Level::Benign;
    }
    return ZlevWindow::TakeWindowEvent();
  }
  // An alerted key reaches the window whichever of its controls it is on.
  int TakeEvent() override {
    if (rt::event() == rt::ev::AlertKey) {
      Win->post(rt::ev::CloseWindow);
      return cl::Level::Benign;
    }
    return ZlevWindow::TakeEvent();
  }

 private:
  std::string title_, version_, notice_;
  std::unique_ptr<rt::Window> window_;
};

}  // namespace

void UT_Setup() {
  SetupWindow w;
  w.Run();
}

void Splash() {
  SplashWindow w;
  w.Run();
}

}  // namespace zlev
