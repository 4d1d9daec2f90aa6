// The translation editor's MDI frame StartUp: settles the working directory,
// reads the settings, builds the translation machinery, keeps the title and
// status bar current, enables the commands from the program's flags and
// dispatches them.
#include "editor/startup.h"
#include "editor/dictionary.h"
#include "editor/langbrowse.h"
#include "editor/setup.h"

#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>

#include "editor/common/pathparts.h"
#include "editor/common/vq_msgs.h"
#include "editor/common/workfolder.h"
#include "editor/langfile.h"
#include "editor/zlta.h"
#include "platform/classlib/levels.h"
#include "platform/classlib/resizer.h"
#include "platform/classlib/toolbar.h"
#include "platform/core/codepage.h"
#include "platform/core/date.h"
#include "platform/core/errors.h"
#include "platform/core/ini.h"
#include "platform/core/paths.h"
#include "platform/core/picture.h"
#include "platform/core/text.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/resources.h"
#include "platform/ui/thread.h"
#include "platform/ui/window.h"

namespace zlta {

namespace F = FrameFEQ;

void RegisterEditorProcedures(FrameProcedures& p) {
  RegisterLangFileProcedures(p);
  RegisterLangBrowseProcedures(p);
  RegisterDictionaryProcedures(p);
  RegisterSetupProcedures(p);
}

FrameProcedures& Procedures() {
  static FrameProcedures p = [] {
    FrameProcedures f;
    RegisterEditorProcedures(f);
    return f;
  }();
  return p;
}

std::string OpenAtStartOption(const std::string& stored) {
  // Only the three options themselves count; anything else reads as ASK.
  std::string v = rt::upper(rt::clip(stored));
  if (v == "ALWAYS" || v == "NEVER") return v;
  return "ASK";
}

namespace {

constexpr const char* kProcedure = "StartUp";

std::string translate(const std::string& text) { return program().engine.TRANSLATESTRING(text); }

// Runs a procedure on the frame's thread.
void run(const std::function<void()>& proc) {
  if (proc) proc();
}

// Runs a procedure on a thread of its own.
void runThread(const std::function<void()>& proc) {
  if (proc) rt::start(proc, zledit::kThreadStack);
}

std::string boundLangFile() { return rt::clip(G().TYPFILE).empty() ? G().STRFILE : G().TYPFILE; }

std::string longDate() { return program().pictures.GETLONGDATE(rt::today()); }

void setZone(rt::Window& w, int zone, const std::string& text) { w.setProp(0, rt::prop::StatusText, text, zone); }

void setState(rt::Window& w, int feq, bool on) {
  if (on)
    w.enable(feq, feq);
  else
    w.disable(feq, feq);
}

}  // namespace

void ApplyEnablingRules(rt::Window& w) {
  for (int feq : {F::COPY, F::CUT, F::PASTE}) w.enable(feq, feq);
  if (G().LOADED) {
    if (G().EDITLANGOPEN) {
      for (int feq : {F::EDITLANGFILE, F::ABANDONLANGFILE, F::SAVELANGFILE, F::GETSTRINGS, F::EDITLANGFILEBTN,
                      F::SAVELANGFILEBTN})
        w.disable(feq, feq);
    } else {
      for (int feq : {F::EDITLANGFILE, F::ABANDONLANGFILE, F::GETSTRINGS, F::EDITLANGFILEBTN}) w.enable(feq, feq);
      setState(w, F::SAVELANGFILE, G().CHANGED != 0);
      setState(w, F::SAVELANGFILEBTN, G().CHANGED != 0);
    }
    w.disable(F::OPENLANGFILE, F::OPENLANGFILE);
    w.disable(F::SELECTLANGFILEBTN, F::SELECTLANGFILEBTN);
    w.enable(F::PRINTLANGFILE, F::PRINTLANGFILE);
    w.enable(F::PRINTLANGFILEBTN, F::PRINTLANGFILEBTN);
    setZone(w, 2, rt::upper(zledit::FileNamePart(boundLangFile())));
  } else {
    for (int feq : {F::SAVELANGFILE, F::ABANDONLANGFILE, F::EDITLANGFILE, F::GETSTRINGS, F::PRINTLANGFILE,
                    F::SAVELANGFILEBTN, F::EDITLANGFILEBTN, F::PRINTLANGFILEBTN})
      w.disable(feq, feq);
    w.enable(F::OPENLANGFILE, F::OPENLANGFILE);
    w.enable(F::SELECTLANGFILEBTN, F::SELECTLANGFILEBTN);
    setZone(w, 2, translate("No Language File Loaded"));
  }
  setZone(w, 4, longDate());
  if (G().DICTASSIGNED) {
    for (int feq : {F::EDITDICT, F::ASSIGNDICT, F::NEWDICT, F::SETLANGUAGECODE, F::EDITDICTFILEBTN,
                    F::SELECTDICTFILEBTN, F::NEWDICTFILEBTN})
      setState(w, feq, G().EDITDICTOPEN == 0);
    w.enable(F::PRINTDICTFILE, F::PRINTDICTFILE);
    w.enable(F::PRINTDICTFILEBTN, F::PRINTDICTFILEBTN);
    setZone(w, 3, rt::upper(zledit::FileNamePartRef(G().DICTFILE.c_str(), G().DICTFILE.size() + 1)));
  } else {
    for (int feq : {F::EDITDICT, F::PRINTDICTFILE, F::EDITDICTFILEBTN, F::PRINTDICTFILEBTN}) w.disable(feq, feq);
    for (int feq : {F::ASSIGNDICT, F::NEWDICT, F::SELECTDICTFILEBTN, F::NEWDICTFILEBTN}) w.enable(feq, feq);
    setZone(w, 3, translate("No Dictionary Assigned"));
  }
}

namespace {

class FrameManager : public zl::VQSTRWINDOWMANAGER {
 public:
  int Init() override;
  int Kill() override;
  int TakeEvent() override;
  int TakeWindowEvent() override;

 private:
  // False when no working folder can be taken (said on stderr and in a box).
  bool settleWorkDir();
  void setTitle();
  void onOpen();
  bool onClose();
  // The language file's changes offered for saving, as the close offers
  // them; false when they are still unsaved (the save failed).
  bool offerChanges();
  // Runs the command of a menu item; false for the items it leaves to the class library.
  bool menuCommand(int feq);
  void afterCommand(int feq);
  void closeLangFile();
  void createDictionary();
  void openDictionary();
  // Opens the chosen dictionary to check it; true when it is one.
  bool validateDictionary();

  // The dictionary in use before a create or open command: a command that
  // fails (the file cannot be made, the file chosen is no dictionary) leaves
  // it in use, as it was, rather than no dictionary at all.
  struct DictionaryInUse {
    std::string name;
    long assigned = 0;
    bool open = false;
  };
  DictionaryInUse dictionaryInUse();
  void restoreDictionary(const DictionaryInUse& earlier);

  rt::OsPath startDir_;  // as the OS names it: the code page's name may not lead back
  std::string openOption_ = "ASK";
  std::unique_ptr<rt::Window> window_;
  cl::ToolbarClass toolbar_;
  cl::WindowResizeClass resizer_;
  // While the frame runs, a box that ends the program (Abort in a stop box)
  // offers the changes first, as the frame's close does.
  std::optional<rt::UnsavedWork> atTheEnd_;
};

bool FrameManager::settleWorkDir() {
  // The folder is taken only when the code page holds its name and the
  // interface language file's name in it fits its 255-byte setting.
  const zledit::WorkFolder chosen = zledit::FindWorkFolder(
      zledit::CurrentOsFolder(), {"zlta", "ZLTA.EXE", kWinIniKey, rt::programDir(), kLongestWorkFolder}, [] {
        rt::message(
            "The ZLTA working directory could not be found.  Please run this program from its working direcotory "
            "before using it.",
            std::string("Invalid Working Directory"), std::string(rt::icon::Exclamation), rt::button::OK);
      });
  if (chosen.folder.empty() || !rt::setPath(rt::FileName(chosen.folder))) {
    // No folder it may work in under its own name: it says so and ends.
    const std::string why =
        chosen.folder.empty() ? chosen.sentence("zlta") : "zlta: " + rt::toUtf8(chosen.folder) + ": " + rt::errorText();
    std::cerr << why << std::endl;
    // The box takes code-page text: a folder name the code page cannot hold
    // is left out of it rather than shown with '?' (stderr names it).
    rt::message(chosen.folder.empty() ? chosen.boxSentence("zlta") : rt::fromUtf8(why),
                std::string("Invalid Working Directory"), std::string(rt::icon::Exclamation), rt::button::OK);
    G().NOWORKDIR = true;
    G().RESTART = 0;
    return false;
  }
  G().WORKDIR = chosen.folder;
  zledit::SayRefusedWorkFolder(chosen, "zlta");
  return true;
}

int FrameManager::Init() {
  Program& p = program();
  p.errors.SetProcedureName(kProcedure);
  startDir_ = zledit::CurrentOsFolder();
  if (!settleWorkDir()) return cl::Level::Fatal;
  // The saved settings first: the picture engine takes its locale as it is
  // set up, so a locale read only afterwards would show from the second
  // frame of the run on, never at the program's start.
  LoadSettings();

  p.pictures.INIT(G().LOCALE, 0, 0);
  p.pictures.SETENTRYFLAGS(2);
  p.pictures.SETDISPLAYFLAGS(42);
  p.pictures.SETSOURCECURR("$");
  KeepingOpenLogToErrors([&p] { p.translator.Init(p.engine, p.pictures, zledit::kTranslatorFlags); });
  zledit::InstallTranslatedHooks(p.engine);
  p.chooser.INIT(p.engine, p.pictures);
  p.chooser.RUN();
  p.errors.Kill();
  p.errors.Init(p.engine, 1);
  p.environment.INIT(p.engine, zledit::kEnvironmentFlags, p.pictures);
  p.environment.SETENV();

  G().WORKDIR = rt::currentPath();
  LoadSettings();

  G().DICTFILE = rt::clip(p.ini.Fetch("Setup", "Dict File", ""));
  if (!G().DICTFILE.empty()) {
    p.dictionary.close();
    G().DICTASSIGNED = p.dictionary.open(0x42) ? 1 : 0;
  }

  if (!rt::clip(p.ini.Fetch("Setup", "LastFile", "")).empty() && G().LASTTYPE != 0) {
    if (G().LASTTYPE == 2) {
      G().TYPFILE = G().LASTFILE;
      G().STRFILE.clear();
    } else if (G().LASTTYPE == 1) {
      G().STRFILE = G().LASTFILE;
      G().TYPFILE.clear();
    }
    openOption_ = OpenAtStartOption(p.ini.Fetch("Setup", "Load Last Translation", "ASK"));
  } else {
    openOption_ = "NEVER";  // no last file to offer
  }
  if (G().LASTTYPE != 1 && G().LASTTYPE != 2) openOption_ = "NEVER";

  if (int rv = cl::WindowManager::Init(); rv != cl::Level::Benign) return rv;
  Errors = &p.errors;
  INIMgr = &p.ini;
  WindowKey = kProcedure;
  window_ = rt::createWindow(zlta003::kModule, zlta003::kWindow);
  if (!window_) return cl::Level::Fatal;
  Win = window_.get();
  AddItem(toolbar_);
  AddItem(p.translator);
  Win->open();
  setTitle();
  G().EDITLANGFILEFEQ = F::EDITLANGFILE;
  resizer_.Init(*Win, cl::Resize::Centre, cl::Resize::Centre, false);
  AddItem(resizer_);
  // A save that fails keeps the program running where the box allows it.
  atTheEnd_.emplace([this](bool mayStay) { return offerChanges() || !mayStay ? rt::Offer::Done : rt::Offer::Stay; });
  return cl::Level::Benign;
}

void FrameManager::setTitle() {
  if (Win)
    Win->setTitle(std::string(kProgramTitle) + " -- " + translate("Language Code:") + " " + rt::clip(G().SLANGUAGE));
}

int FrameManager::Kill() {
  Program& p = program();
  atTheEnd_.reset();
  rt::setPath(startDir_);
  if (G().NOWORKDIR) return cl::Level::Benign;                                 // nothing was started
  if (int rv = cl::WindowManager::Kill(); rv != cl::Level::Benign) return rv;  // keeps the place under "StartUp"
  p.chooser.KILL();
  p.errors.SetProcedureName();
  return cl::Level::Benign;
}

int FrameManager::TakeEvent() {
  const int e = rt::event(), f = rt::field();
  const bool menu = e == rt::ev::Accepted && f <= F::FILEMENU && f >= F::HELPONHELP;
  int rv = cl::Level::Benign;
  // A command that ran a procedure is done: that procedure's own window loop
  // has left its last event behind, which is not the frame's to handle.
  if (!(menu && menuCommand(f))) rv = VQSTRWINDOWMANAGER::TakeEvent();
  if (e == rt::ev::Accepted && f <= F::HELPABOUT && f >= F::SETLANGUAGECODEBTN) afterCommand(f);
  if (Win && Win->isOpen()) {
    ApplyEnablingRules(*Win);
    setTitle();
  }
  return rv;
}

int FrameManager::TakeWindowEvent() {
  switch (rt::event()) {
    case rt::ev::OpenWindow: {
      int rv = VQSTRWINDOWMANAGER::TakeWindowEvent();
      if (rv == cl::Level::Benign) onOpen();
      return rv;
    }
    case rt::ev::Timer:
      setZone(*Win, 4, longDate());
      setZone(*Win, 5, rt::format(static_cast<long long>(rt::clockTime()), "@t7"));
      return cl::Level::Benign;
    case rt::ev::CloseWindow:
      if (!onClose()) return cl::Level::Notify;
      return VQSTRWINDOWMANAGER::TakeWindowEvent();
    default: return VQSTRWINDOWMANAGER::TakeWindowEvent();
  }
}

void FrameManager::onOpen() {
  if (Procedures().about) Procedures().about();  // the splash
  G().SLANGUAGE = "enu";
  G().SLANGUAGE = rt::clip(program().ini.Fetch("Setup", "sLanguage", "enu"));
  if (G().SLANGUAGE.empty()) G().SLANGUAGE = "enu";
  bool load = false;
  if (openOption_ != "NEVER" && rt::exists(rt::FileName(rt::clip(G().LASTFILE)))) {
    if (openOption_ == "ALWAYS") {
      load = true;
    } else {
      load = rt::message("Would you like to load the last file you were editing?||Last File: " + rt::clip(G().LASTFILE),
                         std::string("Last File"), std::string(rt::icon::Asterisk), rt::button::Yes + rt::button::No,
                         rt::button::Yes) == rt::button::Yes;
    }
  }
  if (!load) return;
  if (!Procedures().loadLastFile) return;
  if (Procedures().freeLangFileQueue) Procedures().freeLangFileQueue();
  if (!Procedures().loadLastFile()) return;  // an open error is silent
  G().LOADED = 1;
  Win->post(rt::ev::Accepted, F::EDITLANGFILE);
}

bool FrameManager::offerChanges() {
  if (!G().LOADED || !G().CHANGED) return true;
  // Its close box is no No: closing the question must not throw the
  // changes away (the program would end without them).
  if (rt::message("Save Changes to Language File?", std::string("File Changed"), std::string(rt::icon::Hand),
                  rt::button::Yes + rt::button::No, rt::button::Yes, rt::msgstyle::MustAnswer) == rt::button::Yes) {
    run(Procedures().writeLangFile);
    // A save that failed has said so and left the changes marked.
    if (Procedures().writeLangFile && G().CHANGED) return false;
    G().CHANGED = 0;
  }
  return true;
}

bool FrameManager::onClose() {
  const bool asked = G().LOADED && G().CHANGED;
  // Changes a failed save left unsaved keep the frame open rather than end
  // the program and lose them.
  if (!offerChanges()) return false;
  if (asked) G().LOADED = 0;
  if (G().DICTASSIGNED) {
    program().dictionary.close();
    G().DICTASSIGNED = 0;
  }
  return true;
}

bool FrameManager::menuCommand(int feq) {
  FrameProcedures& p = Procedures();
  switch (feq) {
    case F::FILEPREFERENCES: runThread(p.setup); return true;
    case F::SETLANGUAGECODE: run(p.setLanguageCode); return true;
    case F::OPENLANGFILE: run(p.selectLangFile); return true;
    case F::EDITLANGFILE: runThread(p.editLangFile); return true;
    case F::ABANDONLANGFILE: closeLangFile(); return true;
    case F::SAVELANGFILE: run(p.writeLangFile); return true;
    case F::PRINTLANGFILE: run(p.langFileReport); return true;
    case F::GETSTRINGS: run(p.importSourceStrings); return true;
    case F::NEWDICT: createDictionary(); return true;
    case F::ASSIGNDICT: openDictionary(); return true;
    case F::EDITDICT: runThread(p.editDictFile); return true;
    case F::PRINTDICTFILE: run(p.dictionaryReport); return true;
    default: return false;
  }
}

void FrameManager::afterCommand(int feq) {
  FrameProcedures& p = Procedures();
  switch (feq) {
    case F::HELPABOUT: run(p.about); break;
    case F::SETUPBUTTON: runThread(p.setup); break;
    case F::SETLANGUAGECODEBTN: run(p.setLanguageCode); break;
    case F::SELECTLANGFILEBTN: run(p.selectLangFile); break;
    case F::EDITLANGFILEBTN: runThread(p.editLangFile); break;
    case F::SAVELANGFILEBTN: run(p.writeLangFile); break;
    case F::PRINTLANGFILEBTN: runThread(p.langFileReport); break;
    case F::NEWDICTFILEBTN: createDictionary(); break;
    case F::SELECTDICTFILEBTN: openDictionary(); break;
    case F::EDITDICTFILEBTN: runThread(p.editDictFile); break;
    case F::PRINTDICTFILEBTN: runThread(p.dictionaryReport); break;
    default: break;
  }
}

void FrameManager::closeLangFile() {
  if (G().EDITLANGOPEN) return;
  if (G().CHANGED && rt::message("Data has changed. Are you sure that you|wish to abandon changes?",
                                 std::string("Confirmation Required"), std::string(rt::icon::Hand),
                                 rt::button::Yes + rt::button::No, rt::button::No) != rt::button::Yes)
    return;
  if (Procedures().freeLangFileQueue) Procedures().freeLangFileQueue();
  G().TYPFILE.clear();
  G().STRFILE.clear();
  G().LOADED = G().EDITLANGOPEN = G().CHANGED = 0;
}

FrameManager::DictionaryInUse FrameManager::dictionaryInUse() {
  return {G().DICTFILE, G().DICTASSIGNED, program().dictionary.isOpen()};
}

void FrameManager::restoreDictionary(const DictionaryInUse& earlier) {
  Program& p = program();
  p.dictionary.close();
  G().DICTFILE = earlier.name;
  G().DICTASSIGNED = earlier.assigned;
  // Open before the command (as the start leaves it): open again.
  if (earlier.assigned && earlier.open && !p.dictionary.open(0x42)) G().DICTASSIGNED = 0;
  // Assigned but not held open: still in use only while it can be read (a
  // dictionary password changed since makes it unreadable).
  if (earlier.assigned && !earlier.open) {
    if (p.dictionary.open(0x40))
      p.dictionary.close();
    else
      G().DICTASSIGNED = 0;
  }
}

bool FrameManager::validateDictionary() {
  Program& p = program();
  if (p.dictionary.open(0x22)) {
    G().DICTASSIGNED = 1;
    p.ini.Update("Setup", "Dict File", rt::clip(G().DICTFILE));
    p.dictionary.close();
    return true;
  }
  const int code = rt::errorCode();
  if (code == rt::BadFileErr && LooksEnciphered(G().DICTFILE)) {
    // A dictionary written under another password reads like a foreign file;
    // say what the user can do about it.
    rt::message(
        "The dictionary could not be read with the dictionary password in force.|Check the dictionary "
        "password setting.",
        std::string("Dictionary Open Error"), std::string(rt::icon::Hand), rt::button::OK);
  } else if (code == 36 || code == 37 || code == 47) {
    rt::message("You attempted to open a file that|is not a Dictionary file.", std::string("Dictionary Open Error"),
                std::string(rt::icon::Hand), rt::button::OK);
  } else {
    p.engine.MESSAGE(rt::errorText(), translate("Dictionary Open Error"), std::string(rt::icon::Hand), "1");
  }
  return false;
}

void FrameManager::createDictionary() {
  Program& p = program();
  std::string name = G().DICTFILE;
  const std::string masks = translate("Dictionary files") + "|*.ldf|" + translate("TopSpeed files") + "|*.tps|" +
                            translate("All files") + "|*.*";
  // The dialog asks nothing about a file that exists: the question below does.
  if (!rt::fileDialog(std::string("Dictionary Files"), name, masks,
                      rt::filedlg::Save | rt::filedlg::NoError | rt::filedlg::KeepDir | rt::filedlg::LongName))
    return;
  name = rt::clip(name);
  // Replacing an existing dictionary empties it: ask first.
  if (rt::exists(rt::FileName(name)) &&
      rt::message("The file " + name + " already exists.|Replace it with an empty dictionary?",
                  std::string("Dictionary File"), std::string(rt::icon::Question), rt::button::Yes + rt::button::No,
                  rt::button::No) != rt::button::Yes)
    return;
  const DictionaryInUse earlier = dictionaryInUse();
  if (G().DICTASSIGNED) p.dictionary.close();
  G().DICTFILE = name;
  if (!p.dictionary.create()) {
    const int code = rt::errorCode();
    restoreDictionary(earlier);
    rt::stop(translate("Error creating Dictionary file:") + " " + std::to_string(code));
    return;
  }
  if (!validateDictionary()) restoreDictionary(earlier);
}

void FrameManager::openDictionary() {
  if (G().EDITDICTOPEN) return;
  Program& p = program();
  const DictionaryInUse earlier = dictionaryInUse();
  if (G().DICTASSIGNED) p.dictionary.close();
  std::string name = rt::clip(p.ini.Fetch("Setup", "Dict File", ""));
  const std::string masks = translate("Dictionary Files") + "|*.Ldf|" + translate("TopSpeed Files") + "|*.tps|" +
                            translate("All Files") + "|*.*";
  if (!rt::fileDialog(std::string("Select Dictionary File"), name, masks,
                      rt::filedlg::KeepDir | rt::filedlg::LongName)) {
    // Cancel only closes the file: the dictionary stays assigned, and the
    // browses, reports and lookups open it again when they need it.
    p.dictionary.close();
    return;
  }
  G().DICTFILE = rt::clip(name);
  if (!validateDictionary()) restoreDictionary(earlier);
}

}  // namespace

void StartUp() {
  FrameManager frame;
  frame.Run();
}

}  // namespace zlta
