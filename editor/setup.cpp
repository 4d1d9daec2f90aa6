// UT:Setup, SetLanguageCode and About (setup.h).
#include "editor/setup.h"

#include <memory>

#include "editor/common/filterwindow.h"
#include "editor/startup.h"
#include "editor/zlta.h"
#include "platform/classlib/levels.h"
#include "platform/classlib/selectfile.h"
#include "platform/classlib/toolbar.h"
#include "platform/core/text.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/resources.h"
#include "platform/ui/thread.h"
#include "platform/ui/window.h"
#include "resources/zlta008_about.h"
#include "resources/zlta012_langcode.h"
#include "resources/zlta020_setup.h"

namespace zlta {

// Clears the four style bits (0x800 to 0x4000) to leave the weight, e.g. 0x12BC (0x1000 + 700)
// gives "Bold Italic". A weight of 0 returns "" at once, without the style names. A nonzero weight
// other than 100, 400 or 700 starts from "", so its text begins with a space.
std::string FontStyleText(std::uint32_t style) {
  const std::uint32_t weight = style & ~0x7800u;
  std::string text = weight == 100 ? "Thin" : weight == 400 ? "Regular" : weight == 700 ? "Bold" : "";
  if (weight == 0) return text;
  for (const auto& [bit, name] : {std::pair{0x800u, "Fixed"}, std::pair{0x1000u, "Italic"},
                                  std::pair{0x2000u, "Underline"}, std::pair{0x4000u, "Strikeout"}})
    if (style & bit) text += std::string(" ") + name;
  return text;
}

// Searches the table in order and returns the first name whose number matches; a number not in the
// table reads as "UNKNOWN".
std::string CharSetText(std::int32_t charset) {
  static const struct {
    std::int32_t number;
    const char* name;
  } kSets[] = {{0, "ANSI"},      {1, "DEFAULT"},      {2, "SYMBOL"},    {77, "MAC"},          {128, "SHIFTJIS"},
               {129, "HANGEUL"}, {130, "JOHAB"},      {134, ":GB2312"}, {136, "CHINESEBIG5"}, {161, "GREEK"},
               {162, "TURKISH"}, {177, "HEBREW"},     {178, "ARABIC"},  {186, "BALTIC"},      {204, "CYRILLIC"},
               {222, "THAI"},    {238, "EASTEUROPE"}, {255, "OEM"}};
  for (const auto& s : kSets)
    if (s.number == charset) return s.name;
  return "UNKNOWN";
}

namespace {

// Passes the text through the program's translation engine, so labels follow the interface
// language.
std::string translate(const std::string& text) { return program().engine.TRANSLATESTRING(text); }

// ---- UT:Setup ----

namespace S = zlta020::FEQ;

// Binds the preferences sheet to member copies of the global settings; only ok() writes them back
// and saves them.
class SetupManager : public cl::ProcedureWindow<zl::VQSTRWINDOWMANAGER> {
 public:
  SetupManager() : ProcedureWindow(zledit::Managers(), "UT:Setup") {}

 protected:
  int Setup() override {
    // Runs before the copies are taken, so the sheet starts from the saved settings rather than
    // from in-memory values.
    LoadSettings();
    // Everything is edited in copies: Cancel leaves the settings as they were.
    userLanguage_ = G().USERLANGUAGE;
    vqtalf_ = G().VQTALF;
    lfext_ = G().LFEXT;
    restart_ = G().RESTART;
    sLanguage_ = G().SLANGUAGE;
    dictFile_ = G().DICTFILE;
    // Normalised to ALWAYS, NEVER or ASK, so the list always shows one of its three choices.
    openOption_ = OpenAtStartOption(program().ini.Fetch("Setup", "Load Last Translation", "ASK"));
    // The language at opening; ok() compares against it to decide whether a restart is needed.
    openedLanguage_ = G().USERLANGUAGE;
    font_ = G().RepFont;
    AddItem(toolbar_);
    window_ = rt::createWindow(zlta020::kModule, zlta020::kWindow);
    // Without its window the procedure cannot run, so a failed create ends it as Fatal.
    if (!window_) return cl::Level::Fatal;
    Win = window_.get();
    Win->setTitle(std::string(kProgramTitle) + " Setup");
    Win->bind(S::G_USERLANGUAGE, rt::AnyRef(userLanguage_));
    Win->bind(S::G_VQTALF, rt::AnyRef(vqtalf_));
    Win->bind(S::G_RESTART, rt::AnyRef(restart_));
    Win->bind(S::G_LFEXT, rt::AnyRef(lfext_));
    Win->bind(S::L_LANGOPENOPTION, rt::AnyRef(openOption_));
    Win->bind(S::L_DICTFILE, rt::AnyRef(dictFile_));
    Win->bind(S::L_SLANGUAGE, rt::AnyRef(sLanguage_));
    Win->bind(S::TYPEFACE, rt::AnyRef(font_.typeface));
    Win->bind(S::SIZE, rt::AnyRef(font_.size));
    Win->bind(S::LSTYLE, rt::AnyRef(styleText_));
    Win->bind(S::LCHARSET, rt::AnyRef(charsetText_));
    // The static table stays untranslated; each run translates a copy, so a language change shows
    // on the next opening.
    static const std::vector<std::vector<std::string>> kRows = {
        {"Setup", "0"}, {"Language", "1"}, {"Translation Files", "1"}, {"Dictionary", "1"}, {"Replacement Font", "1"}};
    std::vector<std::vector<std::string>> rows = kRows;
    for (auto& r : rows) r[0] = translate(r[0]);
    Win->setSource(S::LIST, std::make_shared<rt::VectorListSource>(rows));
    AddItem(S::CANCELBUTTON, cl::RequestCancelled);
    INIMgr = zledit::Managers().ini;
    WindowKey = "UT:Setup";
    Win->open();
    Win->hide(S::SHEET);
    // The first row is selected while the sheet is hidden, matching TakeNewSelection's rule that
    // rows 0 and 1 show no sheet.
    Win->setProp(S::LIST, rt::prop::Selected, 1);
    showFont();
    languageFile_.Init();
    languageFile_.AddMask("LTF Files", "*.ltf");
    languageFile_.AddMask("TopSpeed File", "*.tps");
    languageFile_.AddMask("All", "*.*");
    languageFile_.DefaultDirectory = ".\\";
    languageFile_.DefaultFile = "*.ltf";
    languageFile_.WindowTitle = "Translation File";
    dictionary_.Init();
    dictionary_.AddMask("TopSpeed", "*.tps");
    dictionary_.AddMask("Dictionary", "*.ldf");
    dictionary_.AddMask("All Files", "*.*");
    dictionary_.WindowTitle = "Select Dictionary File";
    // The frame and this window are the program's only threads, or another
    // window of the frame is open and could be using the settings.
    if (rt::runningThreads() > 2) {
      rt::message("Please close all other active windows before calling this procedure",
                  std::string("Other Windows Open"), std::string(rt::icon::Asterisk), rt::button::OK);
      // ok() checks this flag, so a refused window closes without writing any setting.
      refused_ = true;
      Win->post(rt::ev::CloseWindow);
    }
    return cl::Level::Benign;
  }

  int TakeEvent() override {
    int rv = ProcedureWindow::TakeEvent();
    if (Win && Win->isOpen()) {
      // After every event, the file group is usable only while the clipped language code is "OTH".
      if (rt::clip(userLanguage_) == "OTH")
        Win->enable(S::FILEGRP);
      else
        Win->disable(S::FILEGRP);
    }
    return rv;
  }

  int TakeNewSelection() override {
    if (rt::field() == S::LIST) {
      const int row = Win->choice(S::LIST);
      // Rows 2 to 5 select tabs 0 to 3, e.g. row 5 gives FONTTAB. The bound check keeps any
      // further row from indexing past kTabs.
      if (row <= 1) {
        Win->hide(S::SHEET);
      } else {
        static const int kTabs[] = {S::LANGUAGETAB, S::TRANSLATIONTAB, S::DICTTAB, S::FONTTAB};
        Win->unhide(S::SHEET);
        if (row - 2 < 4) Win->setProp(S::SHEET, rt::prop::ChoiceFEQ, kTabs[row - 2]);
      }
    }
    return ProcedureWindow::TakeNewSelection();
  }

  int TakeAccepted() override {
    switch (rt::field()) {
      case S::LOOKUPFILE:
        // An empty answer means the dialog was cancelled and leaves the copy unchanged.
        if (std::string chosen = languageFile_.Ask(); !chosen.empty()) {
          vqtalf_ = chosen;
          Win->display(S::G_VQTALF);
        }
        break;
      case S::LOOKUPFILE_2:
        if (std::string chosen = dictionary_.Ask(); !chosen.empty()) {
          dictFile_ = chosen;
          Win->display(S::L_DICTFILE);
        }
        break;
      case S::FONTBTN: chooseFont(); break;
      case S::OKBUTTON: ok(); break;
      // Cancel clears the global restart flag, so a restart set earlier in this run is dropped.
      case S::CANCELBUTTON: G().RESTART = 0; break;
      default: break;
    }
    return ProcedureWindow::TakeAccepted();
  }

 private:
  void showFont() {
    // Derives the two read-only texts from font_ and redisplays the whole window, because both are
    // bound fields.
    styleText_ = FontStyleText(font_.style);
    charsetText_ = CharSetText(font_.charset);
    Win->display();
  }

  void chooseFont() {
    std::string typeface = font_.typeface;
    // The dialog works on long copies, so font_ changes only when the user accepts.
    long size = font_.size, color = font_.color, style = static_cast<long>(font_.style), charset = font_.charset;
    if (rt::fontDialog(std::string("Select Replacement String Fonts"), typeface, size, color, style, charset)) {
      // The typeface is cut to 120 characters and the size narrowed to 8 bits, so a size over 255
      // wraps.
      font_.typeface = typeface.substr(0, 120);
      font_.size = static_cast<std::uint8_t>(size);
      font_.color = static_cast<std::int32_t>(color);
      font_.style = static_cast<std::uint32_t>(style);
      font_.charset = static_cast<std::int32_t>(charset);
      // ok() copies font_ into the settings only while Flag is set. A later cancel clears it, so
      // the stored font is kept even though an earlier choice still shows.
      font_.Flag = 1;
    } else {
      font_.Flag = 0;
    }
    showFont();
  }

  void ok() {
    if (refused_) return;
    // Pulls the controls' current values into the bound copies before they are clipped and stored.
    Win->update();
    // Each value is clipped and cut to its setting's width: 3 characters for codes, 255 for paths.
    G().USERLANGUAGE = rt::clip(userLanguage_).substr(0, 3);
    G().VQTALF = rt::clip(vqtalf_).substr(0, 255);
    G().LFEXT = rt::clip(lfext_).substr(0, 3);
    G().RESTART = restart_;
    // The code is kept in lower case, as Set Language Code and the dictionary expect it.
    G().SLANGUAGE = rt::lower(rt::clip(sLanguage_)).substr(0, 3);
    G().DICTFILE = rt::clip(dictFile_).substr(0, 255);
    if (font_.Flag) G().RepFont = font_;
    SaveSettings();
    // The restart flag survives only when the language changed. For example, opened "ENU", saved
    // "DEU" with restart on: a close is posted and RESTART stays 1. Saving "ENU" again clears it.
    if (G().RESTART && G().USERLANGUAGE != openedLanguage_)
      rt::post(rt::ev::CloseWindow, 0, 1);
    else
      G().RESTART = 0;
    program().ini.Update("Setup", "Load Last Translation", rt::clip(openOption_));
    Response = cl::RequestCompleted;
    Win->post(rt::ev::CloseWindow);
  }

  // Edit buffers bound to the window; the globals stay untouched until OK.
  std::string userLanguage_, vqtalf_, lfext_, sLanguage_, dictFile_, openOption_, openedLanguage_;
  std::uint8_t restart_ = 0;
  RepFontGroup font_;
  std::string styleText_, charsetText_;
  bool refused_ = false;
  cl::SelectFileClass languageFile_, dictionary_;
  cl::ToolbarClass toolbar_;
  std::unique_ptr<rt::Window> window_;
};

// ---- SetLanguageCode ----

namespace L = zlta012::FEQ;

// Edits the dictionary language code alone and stores it in the INI file as soon as it is
// accepted.
class SetLanguageCodeManager : public cl::ProcedureWindow<zl::VQSTRWINDOWMANAGER> {
 public:
  SetLanguageCodeManager() : ProcedureWindow(zledit::Managers(), "SetLanguageCode") {}

 protected:
  int Setup() override {
    AddItem(toolbar_);
    window_ = rt::createWindow(zlta012::kModule, zlta012::kWindow);
    if (!window_) return cl::Level::Fatal;
    Win = window_.get();
    code_ = G().SLANGUAGE;
    Win->bind(L::G_SLANGUAGE, rt::AnyRef(code_));
    FirstField = L::G_SLANGUAGE;
    INIMgr = zledit::Managers().ini;
    WindowKey = "SetLanguageCode";
    Win->open();
    return cl::Level::Benign;
  }

  int TakeAccepted() override {
    switch (rt::field()) {
      case L::OKBUTTON:
        Win->update();
        // Clipped, lower-cased and cut to three characters, e.g. "DEUX" becomes "deu". The field
        // is refreshed from the result.
        G().SLANGUAGE = rt::lower(rt::clip(code_)).substr(0, 3);
        code_ = G().SLANGUAGE;
        if (!G().SLANGUAGE.empty()) {
          program().ini.Update("Setup", "sLanguage", G().SLANGUAGE);
          Response = cl::RequestCompleted;
          Win->post(rt::ev::CloseWindow);
        } else {
          // An empty code keeps the window open and returns focus to the field instead of storing
          // nothing.
          rt::message("An entry is required", std::string("No Entry Error"), std::string(rt::icon::Exclamation),
                      rt::button::OK);
          Win->select(L::G_SLANGUAGE);
        }
        break;
      case L::RESTOREBUTTON: {
        // Restore reloads the stored code, or "enu" when none is stored, without writing to the
        // INI file.
        std::string stored = rt::clip(program().ini.Fetch("Setup", "sLanguage", ""));
        G().SLANGUAGE = stored.empty() ? "enu" : rt::lower(stored).substr(0, 3);
        code_ = G().SLANGUAGE;
        Win->display(L::G_SLANGUAGE);
        break;
      }
      default: break;
    }
    return ProcedureWindow::TakeAccepted();
  }

 private:
  std::string code_;
  cl::ToolbarClass toolbar_;
  std::unique_ptr<rt::Window> window_;
};

// ---- About ----

namespace A = zlta008::FEQ;

// Shows the title and version; any alerted key or the Continue button closes it.
class AboutManager : public cl::ProcedureWindow<zl::VQSTRWINDOWMANAGER> {
 public:
  AboutManager() : ProcedureWindow(zledit::Managers(), "About") {}

 protected:
  int Setup() override {
    window_ = rt::createWindow(zlta008::kModule, zlta008::kWindow);
    if (!window_) return cl::Level::Fatal;
    Win = window_.get();
    Win->setProp(A::TITLE, rt::prop::Text, kProgramTitle);
    // Registering these keys makes each of them raise AlertKey, which TakeEvent turns into a
    // close.
    for (int key : {rt::key::Enter, rt::key::Esc, rt::key::Space, rt::key::MouseLeft}) Win->alert(key);
    INIMgr = zledit::Managers().ini;
    WindowKey = "About";
    Win->open();
    return cl::Level::Benign;
  }

  void Open() override {
    ProcedureWindow::Open();
    // Set after the base Open, and only while the window is open, so the version text is written
    // into a live control.
    if (Win && Win->isOpen()) Win->setProp(A::VERSIONSTRING, rt::prop::Text, Translate("Version") + " " + kVersion);
  }

  int TakeEvent() override {
    if ((rt::event() == rt::ev::AlertKey) || (rt::event() == rt::ev::Accepted && rt::field() == A::CONTINUEBUTTON))
      Win->post(rt::ev::CloseWindow);
    return ProcedureWindow::TakeEvent();
  }

 private:
  std::unique_ptr<rt::Window> window_;
};

}  // namespace

// Each procedure runs its window's loop to the end on the calling thread before returning.
void UT_Setup() {
  SetupManager wm;
  wm.Run();
}

void SetLanguageCode() {
  SetLanguageCodeManager wm;
  wm.Run();
}

void About() {
  AboutManager wm;
  wm.Run();
}

void RegisterSetupProcedures(FrameProcedures& p) {
  // The frame calls these through FrameProcedures, so it needs no dependency on the manager
  // classes.
  p.setup = [] { UT_Setup(); };
  p.setLanguageCode = [] { SetLanguageCode(); };
  p.about = [] { About(); };
}

}  // namespace zlta
