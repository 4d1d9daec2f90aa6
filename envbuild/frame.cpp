// The environment builder's start-up and MDI frame (see frame.h).
#include "envbuild/frame.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>

#include "editor/common/pathparts.h"
#include "editor/common/programs.h"
#include "envbuild/dictionary.h"
#include "envbuild/envbrowse.h"
#include "envbuild/envfiles.h"
#include "envbuild/envformwindow.h"
#include "envbuild/nlsfile.h"
#include "envbuild/program.h"
#include "envbuild/settings.h"
#include "envbuild/setup.h"
#include "platform/core/codepage.h"
#include "platform/core/errors.h"
#include "platform/core/exitstatus.h"
#include "platform/core/ini.h"
#include "platform/core/paths.h"
#include "platform/core/text.h"
#include "platform/files/file.h"
#include "platform/os/locale.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/props.h"
#include "platform/ui/resources.h"
#include "platform/ui/thread.h"
#include "platform/ui/window.h"

namespace zlev {

namespace {

constexpr int kSplashStack = 50000;

}  // namespace

std::string SystemLanguage() {
  const std::string kept = rt::clip(rt::getIni("Intl", "sLanguage", "", "WIN.INI"));
  if (!kept.empty()) return kept;
  // No WIN.INI entry (a fresh set-up): the system's locale says which
  // language it runs in, as Windows kept it there from its own settings.
  return rt::lower(rt::clip(rt::GetLocaleInfoA(rt::GetSystemDefaultLCID(), rt::LOCALE_SABBREVLANGNAME)));
}

namespace {

// The browse thread: its own files and engines, the form it calls.
void EnvironmentFilesThread() {
  EnvStore store(G().PATHTOFILES, G().WORKDIR);
  if (!store.open()) {
    // Which file, and why: a folder in its place, a damaged file, no
    // permission are each said as what they are.
    std::string why = rt::errorText();
    if (!rt::errorCause().empty()) {
      why += ": " + rt::errorCause();
    } else {
      switch (rt::lastFileFault()) {
        case rt::FileFault::Damaged: why += ": pages of it are broken"; break;
        case rt::FileFault::Foreign: why += ": it is no data file of this program"; break;
        case rt::FileFault::Layout: why += ": it holds records of another layout"; break;
        case rt::FileFault::Busy: why += ": another program holds it"; break;
        default: break;
      }
    }
    rt::message("The environment data files could not be opened.|" + rt::errorFile() + "|" + why,
                std::string("Environment Files"), std::string(rt::icon::Exclamation));
    return;
  }
  zl::ZLPICCT pictures;
  zl::ZLCHRCT chars;
  EnvFormContext ctx;
  ctx.dataPath = G().PATHTOFILES;
  ctx.pictures = &pictures;
  ctx.chars = &chars;
  FillLocaleQueue(ctx.locales, localeflag::Installed);
  ctx.systemLanguage = SystemLanguage;
  // Auto collation takes the sequence the program's environment object
  // builds for the running system.
  ctx.currentSequence = [] { return program().environment.GETCOLSEQ(); };
  EnvB(store, EnvFormProcedure(std::move(ctx)));
}

// The status bar's dictionary zone, translated. Only the fixed words go
// through the translation (and so into the interface file's collected
// texts); the dictionary's name is appended as it is.
std::string dictionaryStatus() {
  if (!G().SETUPLOADED) return Translate("Dictionary: None");
  return Translate("Dictionary:") + " " + rt::clip(zledit::FileNamePart(G().DICTFILE));
}

// The frame on the class library's procedure pattern. It keeps no place in
// zlev.INI (only the windows it starts do), so it takes the plain protocol
// rather than ZlevWindow.
class FrameWindow : public cl::ProcedureWindow<cl::WindowManager> {
 public:
  explicit FrameWindow(rt::OsPath kept) : ProcedureWindow(Context(), "Main"), kept_(std::move(kept)) {}

 protected:
  int Setup() override {
    window_ = rt::createWindow(zlev003::kModule, zlev003::kWindow);
    if (!window_) return cl::Level::Fatal;
    Win = window_.get();
    Win->open();
    // Translated at once, before the splash and the status bar: the title
    // the translation gave is replaced by the program's own.
    Open();
    Win->setTitle(kProgramTitle);
    rt::start(Splash, kSplashStack);
    status();
    return cl::Level::Benign;
  }

  // The frame opens nothing; it puts the current folder back.
  void CloseFiles() override { rt::setPath(kept_); }

  int TakeWindowEvent() override {
    // The timer keeps the status bar and the dictionary item current.
    if (rt::event() == rt::ev::Timer) {
      status();
      return cl::Level::Benign;
    }
    return ProcedureWindow::TakeWindowEvent();
  }

  int TakeAccepted() override {
    switch (rt::field()) {
      case FrameFEQ::ENVIRONMENTFILES: rt::start(EnvironmentFilesThread, zledit::kThreadStack); break;
      case FrameFEQ::PREFERENCES:
        if (G().RESTART)
          Win->post(rt::ev::CloseWindow);
        else
          rt::start(UT_Setup, zledit::kThreadStack);
        break;
      case FrameFEQ::ENVIRONMENTFILESNLSFILES: CreateNLSFile(); break;
      case FrameFEQ::DICTIONARYFILE: OpenDictionary(); break;
      case FrameFEQ::DICTIONARYEDITDICTIONARY:
        if (G().SETUPLOADED) rt::start(BrowseDictionary, zledit::kThreadStack);
        break;
      case FrameFEQ::HELPABOUT: rt::help("ZLEV.HLP", "~ABOUT"); break;
      default: break;
    }
    status();
    return ProcedureWindow::TakeAccepted();
  }

 private:
  void status() {
    Win->setProp(0, rt::prop::StatusText, dictionaryStatus(), 2);
    if (G().SETUPLOADED)
      Win->enable(FrameFEQ::DICTIONARYEDITDICTIONARY);
    else
      Win->disable(FrameFEQ::DICTIONARYEDITDICTIONARY);
  }

  const rt::OsPath kept_;
  std::unique_ptr<rt::Window> window_;
};

}  // namespace

void Main() {
  // The OS's name of the folder: the code page's may not lead back to it.
  const rt::OsPath kept = zledit::CurrentOsFolder();
  StartTranslation();
  FrameWindow(kept).Run();
}

void RunMain() {
  G().RESTART = true;
  while (G().RESTART) {
    G().RESTART = false;
    Main();
  }
}

int RunZlev() {
  // The folder it starts from as the OS names it: the working folder is
  // taken only when the code page holds that name whole (every name the
  // program keeps, in WIN.INI and its globals, is in the code page), and
  // the program comes back to it by the OS's name at the end.
  const rt::OsPath startDir = zledit::CurrentOsFolder();
  const zledit::WorkFolder chosen = FindWorkDir(startDir, [](const std::string& text, const std::string& caption) {
    rt::message(text, caption, std::string(rt::icon::Exclamation));
  });
  if (chosen.folder.empty() || !rt::setPath(rt::FileName(chosen.folder))) {
    // No folder it may work in under its own name: it says so and ends.
    const std::string why =
        chosen.folder.empty() ? chosen.sentence("zlev") : "zlev: " + rt::toUtf8(chosen.folder) + ": " + rt::errorText();
    std::cerr << why << std::endl;
    // The box takes code-page text: a folder name the code page cannot hold
    // is left out of it rather than shown with '?' (stderr names it).
    rt::message(chosen.folder.empty() ? chosen.boxSentence("zlev") : rt::fromUtf8(why),
                std::string("Invalid Working Directory"), std::string(rt::icon::Exclamation));
    return rt::exitcode::FileFailed;
  }
  G().WORKDIR = chosen.folder;
  zledit::SayRefusedWorkFolder(chosen, "zlev");
  rt::File ctl(ctlDecl());
  ctl.setName(rt::FileName("CTL"));
  if (!LoadControlRecord(ctl))
    rt::message("The data path record could not be written.", std::string(kProgramTitle),
                std::string(rt::icon::Exclamation));
  if (G().LOCALE == 0) G().LOCALE = 1033;
  rt::help("ZLEV.HLP");
  RunMain();
  EndTranslation();
  rt::setPath(startDir);
  return 0;
}

}  // namespace zlev
