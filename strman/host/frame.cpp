// The string manager's frame (frame.h).
#include "strman/host/frame.h"

#include <functional>
#include <memory>
#include <string>

#include "platform/classlib/levels.h"
#include "platform/classlib/windowmanager.h"
#include "platform/core/text.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/props.h"
#include "platform/ui/resources.h"
#include "platform/ui/thread.h"
#include "platform/ui/window.h"
#include "resources/zlsm_frame.h"
#include "strman/browse/dictcodes.h"
#include "strman/browse/filelist.h"
#include "strman/browse/labels.h"
#include "strman/browse/ltf.h"
#include "strman/browse/prob.h"
#include "strman/browse/setup.h"
#include "strman/data/files.h"
#include "strman/data/globals.h"
#include "strman/host/hostglobals.h"
#include "strman/process/importsource.h"
#include "strman/process/pictures.h"
#include "strman/process/wizard.h"
#include "strman/util/selectfile.h"

namespace zlsm {

namespace {

using namespace zlsmres::FRAME;

// Each window the frame starts runs on a runtime thread of its own, with no
// request of the frame's in force.
void startThread(std::function<void()> procedure) {
  rt::start(
      [procedure = std::move(procedure)] {
        cl::globalRequest() = 0;
        procedure();
      },
      25000);
}

// The projects browse to pick a project, then the picked project's file list.
void projectFileList() {
  cl::globalRequest() = cl::SelectRecord;
  zl::ProB();
  if (cl::globalResponse() != cl::RequestCompleted) return;
  cl::globalRequest() = 0;
  zl::FileListB();
}

class Frame : public cl::ProcedureWindow<cl::WindowManager> {
 public:
  Frame(cl::ProcedureContext& host, std::string dataFolder)
      : ProcedureWindow(host, "StringManagerFrame"), dataFolder_(std::move(dataFolder)) {}

 protected:
  int Setup() override {
    window_ = rt::createWindow(zlsmres::kModule, zlsmres::kFrame);
    if (!window_) return cl::Level::Fatal;
    Win = window_.get();
    Win->open();
    Win->setProp(0, rt::prop::StatusText, dataFolder_, 2);
    return cl::Level::Benign;
  }

  int TakeAccepted() override {
    switch (rt::field()) {
      case SETUP:
      case SETUPBTN: startThread(RunSetup); break;
      case PROJECTS:
      case PROJECTSBTN: startThread(zl::ProB); break;
      case FILELIST: startThread(projectFileList); break;
      case BROWSELANGFILE:
      case LANGFILEBTN: browseLanguageFile(); break;
      case IMPORTLANGFILE: importInto(1); break;
      case IMPORTSTRINGS: importInto(2); break;
      case TRANSLATEPICTURES: translatePictures(); break;
      case WIZARD:
      case WIZARDBTN: startThread(zl::PRO_Convert); break;
      case DICTIONARY:
      case DICTIONARYBTN: startThread(zl::BrowseDictFile); break;
      case LANGUAGECODES: startThread(zl::BrowseCODES); break;
      case LABELS: startThread(zl::BrowseLabels); break;
      case ABOUT: startThread(zl::AboutQRN); break;
      default: break;
    }
    return ProcedureWindow::TakeAccepted();
  }

 private:
  // A language file picked with the utility library's selection; blank
  // when the user cancelled.
  static std::string pickLanguageFile() {
    std::uint8_t isOpen = 0;
    if (zl::UT_SELECTFILE(1, zl::G_LANGFILE, 0, isOpen) != 1) return {};
    return rt::clip(zl::G_LANGFILE.str());
  }

  // The language-file browse works on the project's language file: its
  // thread gets a blank project naming the file picked.
  void browseLanguageFile() {
    const std::string name = pickLanguageFile();
    if (name.empty()) return;
    startThread([name] {
      zl::PROJECTS.clear();
      zl::PRO.RESOURCEFILENAME = name;
      zl::BrowseLTF();
    });
  }

  // The import asks for the source file itself; the target (created when
  // new, added to when it exists) is picked here.
  void importInto(std::uint8_t mode) {
    rt::FixedString<255>& target = mode == 1 ? zl::G_LANGFILE : zl::G_STRINGS;
    std::string name = rt::clip(target.str());
    const std::string masks = mode == 1 ? "Type File|*.tlf;*.ltf;*.typ|All|*.*" : "String File|*.str|All|*.*";
    if (!rt::fileDialog(Translate(mode == 1 ? "Import into Language File" : "Import into String File"), name, masks,
                        rt::filedlg::Save | rt::filedlg::NoError | rt::filedlg::LongName | rt::filedlg::KeepDir) ||
        rt::clip(name).empty())
      return;
    target = rt::clip(name);
    startThread([mode] {
      zl::G_ISBATCH = 0;
      zl::PROJECTS.clear();  // no project: no picture entries
      zl::PRO_ImportSource(mode);
    });
  }

  void translatePictures() {
    if (pickLanguageFile().empty()) return;
    startThread(zl::PRO_TranslatePictures);
  }

  std::string dataFolder_;
  std::unique_ptr<rt::Window> window_;
};

}  // namespace

void StringManagerFrame(cl::ProcedureContext& host, const std::string& dataFolder) {
  Frame frame(host, dataFolder);
  frame.Run();
}

}  // namespace zlsm
