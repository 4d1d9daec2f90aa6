// GetFromDirectory (getdir.h).
#include "strman/browse/getdir.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/classlib/errorclass.h"
#include "platform/core/clock.h"
#include "platform/core/errors.h"
#include "platform/core/paths.h"
#include "platform/core/text.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/props.h"
#include "platform/ui/resources.h"
#include "platform/ui/thread.h"
#include "resources/zlsmb_browses.h"
#include "strman/browse/filelist.h"
#include "strman/browse/zlsmb.h"
#include "strman/data/files.h"
#include "strman/data/globals.h"
#include "strman/process/procdll.h"
#include "strman/util/util.h"

namespace zl {
namespace {

using namespace zlsmbres;

// The adding takes the rows in batches, each in one transaction (a commit
// of a data file costs several syncs of the disk, and one per file took
// most of the time). The first batch is 25 rows; a batch doubles while it
// takes less than half its time slice and halves when it takes more than
// one and a half, and the next follows at once. A key or click given
// meanwhile ends the batch, so Exit is taken after the row it came in.
// (25 rows a one-second tick made 1,500 files take a minute.)
constexpr int kFirstBatch = 25;
constexpr int kMostBatch = 100000;
constexpr std::int64_t kSliceMs = 250;
constexpr int kIdleTimer = 100;  // hundredths: the window's own timer
constexpr int kAddingTimer = 1;  // hundredths: the next batch right after the window had its turn

struct FileRow {
  std::string name;
  std::string type;  // "Source", "TLF" or "[Source]"
  bool mark = false;
};

class FileRows : public rt::ListSource {
 public:
  std::vector<FileRow> data;
  int rows_count() const { return static_cast<int>(data.size()); }
  int rows() const override { return rows_count(); }
  std::string field(int row, int field) const override {
    const FileRow& r = data.at(static_cast<std::size_t>(row - 1));
    return field == 1 ? std::string(r.mark ? "*" : "") : field == 2 ? r.name : r.type;
  }
};

// The folder ending in a separator: a backslash for a folder written with
// backslashes, else '/', so that a file gets the same spelling as when it
// was listed before (duplicates are found by name).
std::string withSeparator(std::string folder) {
  if (folder.empty() || folder.back() == '\\' || folder.back() == '/') return folder;
  const bool dos = folder.find('\\') != std::string::npos && folder.find('/') == std::string::npos;
  folder += dos ? '\\' : '/';
  return folder;
}

class GetFromDirectoryWindow : public ProcedureWindow<cl::WindowManager> {
 public:
  GetFromDirectoryWindow() : ProcedureWindow(zlsmbModule(), "GetFromDirectory") {}

 protected:
  int Setup() override {
    using namespace GETFROMDIRECTORY;
    if (!PRO.RESOURCEFILENAME.blank())
      folder_ = EXTRACTPATH(PRO.RESOURCEFILENAME.clip());
    else if (!rt::isBlank(G_LANGFILE.str()))
      folder_ = EXTRACTPATH(rt::clip(G_LANGFILE.str()));
    else
      folder_ = withSeparator(rt::currentPath());
    mask_ = "*.CLW";
    window_ = rt::createWindow(kModule, kGetFromDirectory);
    Win = window_.get();
    Win->bind(DIRECTORYVARIABLE, folder_);
    Win->bind(MASK, mask_);
    Win->bind(FILEPATH, path_);
    Win->bind(PROGRESS, progress_);
    fill();
    Win->setProp(MASK, rt::prop::ScreenText, mask_);
    RELATE_FILELIST->Open();
    opened_ = true;
    Win->open();
    Win->setSource(LIST1, rows_);
    Win->alert(rt::key::Space, LIST1);
    Win->alert(rt::key::MouseLeft, LIST1);
    return cl::Level::Benign;
  }
  void CloseFiles() override {
    if (opened_) RELATE_FILELIST->Close();
  }

  int TakeAccepted() override {
    using namespace GETFROMDIRECTORY;
    const int field = rt::field();
    int rv = ProcedureWindow::TakeAccepted();
    switch (field) {
      case MASK:
      case FILEPATH:
      case DIRECTORYVARIABLE:
        Win->update();
        mask_ = Win->contents(MASK);  // a combo's text is not taken by the update
        fill();
        break;
      case DIRBUTTON: {
        Update();
        std::string chosen = folder_;
        if (rt::fileDialog(Translate("Select Directory"), chosen, std::nullopt,
                           rt::filedlg::Directory | rt::filedlg::KeepDir | rt::filedlg::LongName)) {
          folder_ = chosen;
          fill();
        }
        break;
      }
      case MARKALL:
      case UNMARKALL:
        for (FileRow& r : rows_->data) r.mark = field == MARKALL;
        Win->display();
        break;
      case OKBUTTON:
        if (running_) break;
        FIL.PROID = static_cast<long>(PRO.PROID);
        step_ = rows_->data.empty() ? 0.0 : 100.0 / static_cast<double>(rows_->data.size());
        running_ = true;
        next_ = 0;
        tooLong_ = 0;
        perBatch_ = kFirstBatch;
        Win->setProp(0, rt::prop::Timer, kAddingTimer);
        break;
      case CANCELBUTTON:
        if (!running_) {
          SetResponse(cl::RequestCancelled);
          break;
        }
        Win->setProp(0, rt::prop::Timer, 0);
        if (rt::message(Translate("Procedure interrupted. Continue?"), Translate("Procedure Interrupted"),
                        rt::icon::Asterisk, rt::button::Yes | rt::button::No, rt::button::No) == rt::button::No) {
          running_ = false;
          progress_ = 0;
          Win->display(PROGRESS);
        }
        Win->setProp(0, rt::prop::Timer, running_ ? kAddingTimer : kIdleTimer);
        break;
      default: break;
    }
    return rv;
  }

  int TakeFieldEvent() override {
    using namespace GETFROMDIRECTORY;
    if (rt::field() == LIST1 && rt::event() == rt::ev::AlertKey &&
        (rt::keycode() == rt::key::Space || rt::keycode() == rt::key::MouseLeft)) {
      int n = Win->choice(LIST1);
      if (n >= 1 && n <= rows_->rows_count()) rows_->data[static_cast<std::size_t>(n - 1)].mark ^= true;
      Win->display();
    }
    return ProcedureWindow::TakeFieldEvent();
  }

  int TakeWindowEvent() override {
    if (rt::event() == rt::ev::Timer && running_) batch();
    // The window closes only while no adding runs.
    if (rt::event() == rt::ev::CloseWindow && running_) return cl::Level::Notify;
    return ProcedureWindow::TakeWindowEvent();
  }

 private:
  // Lists the folder's files that match the mask, each with its kind.
  void fill() {
    if (rt::isBlank(folder_)) folder_ = withSeparator(rt::currentPath());
    if (rt::isBlank(mask_)) mask_ = "*.CLW";
    path_ = withSeparator(rt::clip(folder_)) + rt::upper(rt::clip(mask_));
    rows_->data.clear();
    for (const rt::DirEntry& e : rt::directory(path_)) rows_->data.push_back({e.name, ListedFileType(e.name)});
    if (Win) {
      Win->display();
      Win->setProp(GETFROMDIRECTORY::MASK, rt::prop::ScreenText, mask_);
    }
  }

  void batch() {
    using namespace GETFROMDIRECTORY;
    const std::int64_t t0 = rt::clock().monotonicMs();
    // One transaction over the batch, committed at its end: no transaction
    // stays open while a box waits or the window closes.
    const bool streamed = FILELIST.stream();
    bool failed = false;
    std::vector<std::size_t> taken;  // the rows whose mark this batch cleared
    for (int handled = 1; handled <= perBatch_; ++handled) {
      ++next_;
      if (next_ > rows_->rows_count()) {
        stop();
        break;
      }
      progress_ += step_;
      if (handled % 10 == 1) rt::yield();
      FileRow& r = rows_->data[static_cast<std::size_t>(next_ - 1)];
      if (r.mark) {
        taken.push_back(static_cast<std::size_t>(next_ - 1));
        if (!add(r)) {
          failed = true;
          break;
        }
      }
      // Something pressed (Exit): taken before the next row.
      if (Win->pending() > 0) break;
    }
    // The last row done: idle at once, not after one more batch.
    if (running_ && next_ >= rows_->rows_count()) stop();
    if (streamed && !FILELIST.flush() && !failed) {
      // The rows of this batch were not committed: said once, as a failed add.
      rt::setError(rt::FileSystemErr, rt::clip(G_FILELIST.view()));
      ACCESS_FILELIST->errors().ThrowFile(cl::Msg::AddFailed, rt::clip(G_FILELIST.view()));
      failed = true;
    }
    if (failed) {
      // The batch may not have been stored: its rows keep their marks, so
      // that a later "Update File List" adds them (a row listed meanwhile
      // is left as it is).
      for (std::size_t i : taken) rows_->data[i].mark = true;
    }
    if (failed && running_) {
      // A write that failed (a full disk) would fail for every row left:
      // the adding stops there, said once; the rows not reached keep their
      // marks.
      running_ = false;
      progress_ = 0;
      next_ = 0;
      Win->setProp(0, rt::prop::Timer, kIdleTimer);
    }
    const std::int64_t took = rt::clock().monotonicMs() - t0;
    if (took * 2 < kSliceMs)
      perBatch_ = std::min(perBatch_ * 2, kMostBatch);
    else if (took * 2 > kSliceMs * 3)
      perBatch_ = std::max(perBatch_ / 2, 1);
    Win->display();  // the progress and the marks cleared in this batch
    if (!running_ && tooLong_) {
      tooLong_ = 0;
      rt::message(Translate("Some files were not added: their paths are too long for the file list."),
                  Translate("Select Files to Parse"), rt::icon::Exclamation);
    }
  }

  // The end of the rows: the adding is done.
  void stop() {
    progress_ = 0;
    next_ = 0;
    running_ = false;
    Win->setProp(0, rt::prop::Timer, kIdleTimer);
  }

  // Adds the marked row `r` to the project's file list (a file listed
  // already is left as it is); false when the insert failed (said by the
  // file manager).
  bool add(FileRow& r) {
    std::string name = withSeparator(EXTRACTPATH(path_)) + r.name;
    r.mark = false;
    // A path that does not fit the file list is left out, never cut.
    if (name.size() > FIL.FILENAME.desc().size) {
      ++tooLong_;
      return true;
    }
    FIL.PROID = static_cast<long>(PRO.PROID);
    FIL.FILENAME = name;
    if (ACCESS_FILELIST->TryFetch(FIL.KFILEIDNAME) == cl::Level::Benign) return true;  // already listed
    FIL.PROID = static_cast<long>(PRO.PROID);
    FIL.FILENAME = name;
    FIL.DESCRIPTION = "";
    FIL.TAG = 0;
    FIL.SOURCEFILE = r.type == "TLF" ? 0 : 1;
    return ACCESS_FILELIST->Insert() == cl::Level::Benign;
  }

  std::unique_ptr<rt::Window> window_;
  std::shared_ptr<FileRows> rows_ = std::make_shared<FileRows>();
  std::string folder_, mask_, path_;
  double progress_ = 0, step_ = 0;
  int next_ = 0;
  int perBatch_ = kFirstBatch;
  int tooLong_ = 0;
  bool running_ = false;
  bool opened_ = false;
};

}  // namespace

void GetFromDirectory() {
  GetFromDirectoryWindow w;
  w.Run();
}

}  // namespace zl
