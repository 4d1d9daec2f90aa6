// ProB (prob.h).
#include "strman/browse/prob.h"

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/classlib/fielduse.h"
#include "platform/classlib/locator.h"
#include "platform/core/errors.h"
#include "platform/core/paths.h"
#include "platform/core/text.h"
#include "platform/files/view.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/props.h"
#include "platform/ui/resources.h"
#include "platform/ui/thread.h"
#include "resources/zlsmb_browses.h"
#include "strman/browse/filelist.h"
#include "strman/browse/ltf.h"
#include "strman/browse/textfilter.h"
#include "strman/browse/zlsmb.h"
#include "strman/data/files.h"
#include "strman/data/globals.h"
#include "strman/process/copylangfile.h"
#include "strman/process/filelist.h"
#include "strman/process/procdll.h"
#include "strman/util/forms.h"

namespace zl {
namespace {

using namespace zlsmbres;

// The projects' form as the browse's update procedure: it adds, changes
// and deletes the record itself (the class library's form over PROJECTS).
class UpdateProjectWindow : public ProcedureWindow<cl::WindowManager> {
 public:
  UpdateProjectWindow() : ProcedureWindow(zlsmbModule(), "UpdateProject") {}

 protected:
  int Setup() override {
    using namespace UPDATEPROJECT;
    InsertMessage = "Adding a Projects Record";
    ChangeMessage = "Changing a Projects Record";
    OkControl = OK;
    AddItem(CANCEL, cl::RequestCancelled);
    RELATE_PROJECTS->Open();
    opened_ = true;
    Primary = RELATE_PROJECTS;
    window_ = rt::createWindow(kModule, kUpdateProject);
    Win = window_.get();
    Win->setProp(PROJECT, rt::prop::Req, 1);
    Win->bind(PROJECT, cl::textUse(PROJECTS, "PRO:PROJECT"));
    Win->bind(RESOURCEFILENAME, cl::textUse(PROJECTS, "PRO:RESOURCEFILENAME"));
    Win->bind(TAGGEDFILES, cl::numberUse(PROJECTS, "PRO:TAGGEDFILES"));
    Win->bind(CLEARFILE, cl::numberUse(PROJECTS, "PRO:CLEARFILE"));
    Win->bind(PICTURES, ProjectPicturesUse());
    Win->open();
    return cl::Level::Benign;
  }
  void CloseFiles() override {
    if (opened_) RELATE_PROJECTS->Close();
  }
  void Open() override {
    ProcedureWindow::Open();
    if (Win && Win->isOpen()) Win->setTitle(Translate(ActionMessage));
  }

 private:
  std::unique_ptr<rt::Window> window_;
  bool opened_ = false;
};

class ProBWindow : public ProcedureWindow<cl::WindowManager> {
 public:
  ProBWindow() : ProcedureWindow(zlsmbModule(), "ProB"), view_(PROJECTS) {}

 protected:
  int Setup() override {
    using namespace PROB;
    AddItem(CLOSE, cl::RequestCancelled);
    // A file that does not open (said by its file manager, "Press OK to end
    // this procedure") ends the procedure: a browse over it would list
    // nothing and every save in it would fail.
    if (RELATE_PROJECTS->Open() != cl::Level::Benign) {
      SetResponse(cl::RequestCancelled);
      return cl::Level::Notify;
    }
    opened_ = true;
    window_ = rt::createWindow(kModule, kProB);
    Win = window_.get();
    browse_.Init(LIST, view_, *Win, this);
    browse_.AddSortOrder(&PRO.KPROJECT);
    locator_.Init("PRO:PROJECT");
    browse_.AddLocator(locator_);
    browse_.AddField("PRO:PROJECT");
    browse_.AddField("PRO:RESOURCEFILENAME");
    browse_.AddField("PRO:PROID", true);
    browse_.AddField("PRO:COLLATINGFILE", true);
    browse_.SelectControl = SELECT;
    if (Request != cl::ViewRecord) {
      browse_.InsertControl = INSERT;
      browse_.ChangeControl = CHANGE;
      browse_.DeleteControl = DELETE;
    }
    browse_.AskProcedure = 1;
    Win->open();
    G_PROISUSED = 1;
    Win->setProp(0, rt::prop::MinWidth, 417);
    Win->setProp(0, rt::prop::MinHeight, 204);
    browse_.Popup.SetTranslator(module_.ProcedureTranslator);
    browse_.TextFilterOf = &filter_;
    filter_.Init(*this, browse_, FILTERBTN, LIST, "&Filter Off",
                 "INSTRING(UPPER(CLIP(LOC:Filter)),UPPER(ClIP(Pro:ProID)&ClIP(Pro:Project)&ClIP(Pro:ResourceFileName)&"
                 "ClIP(Pro:EnvirnmentFile)&ClIP(Pro:TaggedFiles)&ClIP(Pro:ClearFile)&ClIP(Pro:TaggedLanguages)&"
                 "ClIP(Pro:CollatingFile)&ClIP(Pro:Flags)),1,1)",
                 [this](const std::string& t) { return Translate(t); });
    filter_.Bind();
    return cl::Level::Benign;
  }
  void CloseFiles() override {
    filter_.Kill();
    if (opened_) RELATE_PROJECTS->Close();
    G_PROISUSED = 0;
  }
  void RunProcedure(int number) override {
    if (number == 1) {
      UpdateProjectWindow form;
      form.Run();
      lastResponse_ = cl::globalResponse();
    }
  }

  int TakeAccepted() override {
    using namespace PROB;
    switch (rt::field()) {
      case ACTIONSREBUILDHIGHLIGHTLANGUAGEFILE: rebuildKeys(); break;
      case PICDEFAULTBTN: {
        std::string name;
        std::uint32_t primary = 0, currency = 0, flags = 0;
        std::string symbol;
        UT_OPENPICFILE(name, primary, currency, symbol, flags, 1);
        break;
      }
      default: break;
    }
    return ProcedureWindow::TakeAccepted();
  }

  // The actions on the highlighted project come after the window manager
  // and the browse have handled the event.
  int TakeEvent() override {
    using namespace PROB;
    lastResponse_ = 0;
    const int event = rt::event(), field = rt::field();  // a nested window changes them
    int rv = ProcedureWindow::TakeEvent();
    if (rv == cl::Level::Fatal || event != rt::ev::Accepted) return rv;
    switch (field) {
      case PROB::FILELIST:
      case FILES: runOnProject(FileListB); break;
      case QRNP:
      case ITEM5:
      case MERGEFILES: runOnProject(PRO_FileListP); break;
      case QRNB:
        Update();
        startBrowseLTF();
        Reset(false);
        break;
      case BROWSELANGFILEBUTTON: runOnProject(BrowseLTF); break;
      case CREATENEWLANGUAGESET:
      case NEWLANGUAGEBUTTON: runOnProject(PRO_CopyLangFile); break;
      case FILTERBTN: filter_.TakeButton(); break;
      case INSERT:
      case CHANGE: filter_.TakeUpdated(lastResponse_); break;
      default: break;
    }
    return rv;
  }

 private:
  void runOnProject(void (*procedure)()) {
    Update();
    procedure();
    Reset(false);
  }

  // The language-file browse on a thread of its own, on the project
  // highlighted now: the new thread's PROJECTS buffer starts blank, so it
  // gets a copy of this one.
  void startBrowseLTF() {
    std::span<std::uint8_t> buf = PROJECTS.buffer();
    std::vector<std::uint8_t> record(buf.begin(), buf.end());
    rt::start(
        [record] {
          std::span<std::uint8_t> mine = PROJECTS.buffer();
          std::copy(record.begin(), record.begin() + static_cast<std::ptrdiff_t>(std::min(record.size(), mine.size())),
                    mine.begin());
          cl::globalRequest() = 0;
          BrowseLTF();
        },
        25000);
  }

  // Rebuilds every key of the highlighted project's language file. The file
  // is opened exclusively, so a language file that another window has open is
  // left alone; each step that fails is reported, and the file is closed
  // again afterwards.
  void rebuildKeys() {
    Update();
    std::string name = PRO.RESOURCEFILENAME.clip();
    if (name.empty() || !rt::exists(rt::FileName(name))) return;
    const std::string title = Translate("Rebuild Language File");
    LANGFILE.close();
    G_LANGFILE = name;
    if (!LANGFILE.open(rt::ReadWrite | rt::DenyAll)) {
      rt::message(Translate("The language file cannot be opened for rebuilding:") + " " + name + "\n" + rt::errorText(),
                  title, rt::icon::Exclamation);
      return;
    }
    LANGFILE.send("FULLBUILD=on");
    if (!LANGFILE.build())
      rt::message(
          Translate("The keys of the language file could not be rebuilt:") + " " + name + "\n" + rt::errorText(), title,
          rt::icon::Exclamation);
    LANGFILE.close();
  }

  rt::View view_;
  std::unique_ptr<rt::Window> window_;
  TextFilteredBrowse browse_;
  cl::IncrementalLocatorClass locator_;
  TextFilter filter_;
  int lastResponse_ = 0;
  bool opened_ = false;
};

}  // namespace

void ProB() {
  ProBWindow w;
  w.Run();
}

}  // namespace zl
