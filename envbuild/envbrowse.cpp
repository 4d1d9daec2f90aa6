// The record browse EnvB (see envbrowse.h).
#include "envbuild/envbrowse.h"

#include <memory>

#include "envbuild/envprocess.h"
#include "envbuild/program.h"
#include "envbuild/settings.h"
#include "library/adapters.h"
#include "platform/classlib/columnlist.h"
#include "platform/classlib/locator.h"
#include "platform/classlib/resizer.h"
#include "platform/core/text.h"
#include "platform/files/view.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/props.h"
#include "platform/ui/resources.h"
#include "platform/ui/thread.h"
#include "platform/ui/window.h"
#include "resources/zlev011_envbrowse.h"

namespace zlev {

namespace {

namespace B = zlevres::ENVB;

// The window's smallest size, in dialog units.
constexpr int kMinWidth = 417, kMinHeight = 204;

// Create File: the highlighted record's file, without asking first. A record
// without a file name has nowhere to go, and a failed write is said.
void createFile(EnvStore& store, const EnvRecord& row) {
  const std::string path = rt::clip(row.ENVIRONMENTFILE);
  if (path.empty()) {
    rt::message("The record has no environment file name.", std::string("Create File"),
                std::string(rt::icon::Exclamation));
    return;
  }
  // Only a Written result is reported here.
  if (RunEnvP(store, row.LANGUAGECODE, path) == EnvRunResult::Written) ShowWritten("Environment file written:", path);
}

class EnvBrowseWindow : public ZlevWindow<cl::WindowManager> {
 public:
  EnvBrowseWindow(EnvStore& store, const EnvFormProc& form)
      : ZlevWindow("EnvB"), store_(store), form_(form), view_(store.envFile()) {}

 protected:
  // The browse reads the store's environment file through view_. Setup opens no relation manager.
  int Setup() override {
    AddItem(B::CLOSE, cl::RequestCancelled);
    window_ = rt::createWindow(zlevres::kBrowseModule, zlevres::kBrowseWindow);
    if (!window_) return cl::Level::Fatal;
    Win = window_.get();
    rt::File& env = store_.envFile();
    browse_.SETZLTYPPICCLASS(program().engine);
    browse_.Init(B::LIST, view_, *Win, this);
    // All records are read at each reload, so that any column can sort them.
    browse_.FileLoaded = true;
    browse_.AddSortOrder(&env.key("KLANGUAGECODE"));
    locator_.Init("ENV:LANGUAGECODE");
    browse_.AddLocator(locator_);
    // The record-number sort order's index is handed to the column list below. Sorting by Record
    // Number then switches to the KENVID order.
    const int byNumber = browse_.AddSortOrder(&env.key("KENVID"));
    browse_.AddField("ENV:LANGUAGECODE");
    browse_.AddField("ENV:LANGUAGE");
    browse_.AddField("ENV:ENVIRONMENTFILE");
    browse_.AddField("ENV:CHARACTERSET");
    const int numberField = browse_.AddField("ENV:ENVID", true);
    browse_.InsertControl = B::INSERT;
    browse_.ChangeControl = B::CHANGE;
    browse_.DeleteControl = B::DELETE;
    browse_.SelectControl = B::SELECT;  // shown only when called to select
    browse_.AskProcedure = 1;
    Win->open();
    Win->setProp(0, rt::prop::MinWidth, kMinWidth);
    Win->setProp(0, rt::prop::MinHeight, kMinHeight);
    resizer_.Init(*Win, cl::Resize::Scale, cl::Resize::Scale, false);
    resizer_.SetMinimumSize(kMinWidth, kMinHeight);
    AddItem(resizer_);
    columns_.Init(browse_, kIniFile, "EnvB", "?List");
    columns_.AddSortColumn(1, 1);
    columns_.AddSortField(Translate("Record Number"), numberField, byNumber);
    columns_.Restore();
    return cl::Level::Benign;
  }
  void CloseFiles() override {
    // If the window was never created, CloseFiles saves nothing.
    if (!window_) return;
    columns_.Save();
    columns_.Kill();
  }
  int TakeEvent() override {
    if (columns_.TakeEvent()) return cl::Level::Benign;
    return ZlevWindow::TakeEvent();
  }
  int TakeAccepted() override {
    const int field = rt::field();
    if (field == B::BUTTON6 || field == B::CREATEENVFILE) {
      // The window's update step puts the highlighted record into the buffer.
      if (browse_.Records() > 0 && browse_.UpdateViewRecord()) createFile(store_, getEnv(store_.envFile()));
    }
    return ZlevWindow::TakeAccepted();
  }
  void RunProcedure(int number) override {
    if (number != 1) return;
    const int request = cl::globalRequest();
    // An insert starts from a fresh record. A change or delete starts from the highlighted one the
    // buffer holds.
    EnvRecord record = request == cl::InsertRecord ? newEnvRecord() : getEnv(store_.envFile());
    bool done = false;
    if (form_) {
      const FormRequest r = request == cl::InsertRecord   ? FormRequest::Insert
                            : request == cl::DeleteRecord ? FormRequest::Delete
                                                          : FormRequest::Change;
      done = form_(r, store_, record);
      // The browse shows the saved record highlighted: it is the file's current one.
      if (done && r != FormRequest::Delete) store_.byLanguageCode(rt::clip(record.LANGUAGECODE));
    } else if (request == cl::DeleteRecord &&
               rt::message("Are you sure you want to delete the highlighted record?", std::string("Confirm Delete"),
                           std::string(rt::icon::Question), rt::button::Yes + rt::button::No,
                           rt::button::No) == rt::button::Yes) {
      done = store_.remove(record.ENVID);
    }
    // The browse reads this response to decide whether the request finished.
    cl::globalResponse() = done ? cl::RequestCompleted : cl::RequestCancelled;
  }

 private:
  EnvStore& store_;
  const EnvFormProc& form_;
  rt::View view_;
  std::unique_ptr<rt::Window> window_;
  zl::VQTYPPICBROWSECLASS browse_;
  cl::StepLocatorClass locator_;
  cl::WindowResizeClass resizer_;
  cl::ColumnListClass columns_;
};

}  // namespace

void EnvB(EnvStore& store, const EnvFormProc& form) {
  EnvBrowseWindow w(store, form);
  w.Run();
}

}  // namespace zlev
