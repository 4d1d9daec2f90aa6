// Processes: a filtered view walked behind a progress window, in timer
// batches, cancelled half way, run to the end, with no records, nested; and
// progress stepped over a string key.
#include <gtest/gtest.h>

#include <fstream>

#include "classlib_fixture.h"
#include "platform/classlib/process.h"
#include "platform/core/text.h"
#include "platform/ui/driver.h"
#include "platform/ui/thread.h"
#include "platform/ui/window.h"

namespace {

// Deletes the tagged file-list rows of project 2 through the view.
class DeleteTagged : public cl::ReportManager {
 public:
  // The view is built over the fixture's file list. Its order and filter are set later, in Init.
  DeleteTagged(cltest::Data& data, std::string userText)
      : data_(data), view_(data.fileList), text_(std::move(userText)) {}
  // The procedure name is pushed first, and Request is taken from the global before the base Init.
  // If the base Init returns nonzero, the procedure stops there. The globals are then zeroed so a
  // nested procedure starts without this one's request. The files are opened before the view gets
  // its order and filter. The window is opened before the process is bound to it, because the
  // process writes its progress controls.
  int Init() override {
    data_.errors.SetProcedureName("DeleteTaggedFileList");
    Request = cl::globalRequest();
    if (int rv = ReportManager::Init()) return rv;
    Errors = &data_.errors;
    cl::globalRequest() = cl::globalResponse() = 0;
    data_.filRm.Open();
    view_.setOrder(&data_.fileList.key("FIL:KTAG"));
    // Of the 17 rows written by fill, this filter passes the 10 tagged rows of project 2.
    view_.setFilter("FIL:Tag AND FIL:ProID=2");
    window_ = cl::makeProgressWindow();
    Win = window_.get();
    window_->open();
    window_->setTitle("Processing Records");
    window_->setProp(cl::Progress::UserString, rt::prop::Text, text_);
    process_.Init(view_, &data_.filRm, *window_);
    process_.errors = &data_.errors;
    process_.nested = nested;
    // The process runs the records, and a press on the window's Cancel control ends the procedure
    // with RequestCancelled.
    AddItem(process_);
    AddItem(cl::Progress::Cancel, cl::RequestCancelled);
    // The first timer batch takes three records. The tests below show later batches growing from
    // this size.
    RecordsPerCycle = 3;
    return cl::Level::Benign;
  }
  // Kill runs the base Kill, closes the files opened in Init and pops the name pushed there. It
  // then hands Response to the caller through the global.
  int Kill() override {
    if (int rv = ReportManager::Kill()) return rv;
    data_.filRm.Close();
    data_.errors.SetProcedureName();
    cl::globalResponse() = Response;
    return cl::Level::Benign;
  }
  std::function<void()> nested;

 private:
  struct Deleter : cl::ProcessClass {
    cl::ErrorClass* errors = nullptr;
    std::function<void()> nested;
    // The nested hook runs before the delete, so an inner process can run in the middle of a
    // record. A failed delete shows DeleteFailed and returns Fatal to stop the walk.
    int TakeRecord() override {
      if (nested) nested();
      if (!View->deleteRecord()) {
        errors->ThrowFile(cl::Msg::DeleteFailed, "Process:View");
        return cl::Level::Fatal;
      }
      return cl::Level::Benign;
    }
  };
  cltest::Data& data_;
  rt::View view_;
  std::string text_;
  std::unique_ptr<rt::Window> window_;
  Deleter process_;
};

class ProcessTest : public cltest::ClasslibTest {
 protected:
  // Project 1 has 4 tagged rows; project 2 has 10 tagged and 3 untagged.
  void fill(cltest::Data& data) {
    ASSERT_EQ(data.filRm.Open(), cl::Level::Benign);
    // For example, i=3 gives project 1, tagged; i=13 gives project 2, tagged; i=14 gives project
    // 2, untagged.
    for (int i = 0; i < 17; ++i) {
      data.fileList.clear();
      data.fileList.setNumber("FIL:PROID", i < 4 ? 1 : 2);
      data.fileList.setText("FIL:FILENAME", "f" + std::to_string(i));
      data.fileList.setNumber("FIL:TAG", i < 14 ? 1 : 0);
      ASSERT_TRUE(data.fileList.add());
    }
    data.filRm.Close();
  }
  // Opens through the file manager and counts with a full scan, so it does not depend on the
  // view's filter.
  long tagged(cltest::Data& data, int project) {
    data.filFm.Open();
    long n = 0;
    data.fileList.set();
    while (data.fileList.next())
      if (data.fileList.number("FIL:PROID") == project && data.fileList.number("FIL:TAG") == 1) ++n;
    data.filFm.Close();
    return n;
  }
};

}  // namespace

// With 10 filtered records, one batch of 3 shows 30%. The Cancel then leaves 10 - 3 = 7 tagged
// rows, and project 1 is never touched.
TEST_F(ProcessTest, CancelledHalfWayKeepsTheRecordsNotReached) {
  cltest::Data data(dir);
  fill(data);
  rt::TestDriver d;
  int response = 0;
  d.start([&] { response = DeleteTagged(data, "Delete Tagged Files").Run(); });
  auto w = d.window("Processing Records");
  EXPECT_EQ(w.get(cl::Progress::PctText, rt::prop::Text), "0% Completed");
  EXPECT_EQ(w.get(cl::Progress::UserString, rt::prop::Text), "Delete Tagged Files");
  d.advanceClock(10);  // one timer event: one batch of three
  EXPECT_EQ(w.get(cl::Progress::PctText, rt::prop::Text), "30% Completed");
  EXPECT_EQ(w.get(cl::Progress::Thermometer, rt::prop::Progress), "30");
  w.press("Cancel");
  ASSERT_TRUE(d.finished());
  EXPECT_EQ(response, cl::RequestCancelled);
  EXPECT_EQ(tagged(data, 2), 7);
  EXPECT_EQ(tagged(data, 1), 4);
  EXPECT_TRUE(data.errors.shown.empty());
}

TEST_F(ProcessTest, RunsToTheEndInGrowingBatches) {
  cltest::Data data(dir);
  fill(data);
  rt::TestDriver d;
  int response = 0;
  d.start([&] { response = DeleteTagged(data, "").Run(); });
  auto w = d.window("Processing Records");
  d.advanceClock(10);  // 3 records; the batch then doubles (the fake clock stands still)
  EXPECT_EQ(w.get(cl::Progress::PctText, rt::prop::Text), "30% Completed");
  // 3 + 6 = 9 of the 10 records, hence 90%. The next tick takes the last one.
  d.advanceClock(10);  // 6 more
  EXPECT_EQ(w.get(cl::Progress::PctText, rt::prop::Text), "90% Completed");
  d.advanceClock(10);
  ASSERT_TRUE(d.finished());
  EXPECT_EQ(response, cl::RequestCompleted);
  EXPECT_EQ(tagged(data, 2), 0);
  EXPECT_EQ(tagged(data, 1), 4);
  data.filFm.Open();
  // 17 rows minus the 10 deleted leaves 7: project 1's four rows and project 2's three untagged
  // ones.
  EXPECT_EQ(data.fileList.records(), 7);
  data.filFm.Close();
}

// Without fill the file is empty, so the process shows ProcessNoRecords exactly once. It still
// answers RequestCompleted.
TEST_F(ProcessTest, NoRecordsShowsError22AndEndsAtOnce) {
  cltest::Data data(dir);
  rt::TestDriver d;
  int response = 0;
  d.start([&] { response = DeleteTagged(data, "").Run(); });
  ASSERT_TRUE(d.finished());
  EXPECT_EQ(response, cl::RequestCompleted);
  ASSERT_EQ(data.errors.shown.size(), 1u);
  EXPECT_EQ(data.errors.LastId, cl::Msg::ProcessNoRecords);
}

TEST_F(ProcessTest, NestedProcessesEachRunTheirOwnWindow) {
  cltest::Data data(dir);
  fill(data);
  // The inner process walks its own file: a second copy of the file list.
  std::filesystem::path inner = dir / "inner";
  std::filesystem::create_directory(inner);
  // A separate folder gives the inner process its own files, so the two walks never delete each
  // other's rows.
  cltest::Data innerData(inner);
  fill(innerData);
  rt::TestDriver d;
  int outerResponse = 0, innerRuns = 0;
  d.start([&] {
    DeleteTagged outer(data, "outer");
    // The hook runs on every outer record, but only the first call starts the inner process. That
    // is why innerRuns ends equal to the outer record count, 10.
    outer.nested = [&] {
      if (innerRuns++ > 0) return;
      DeleteTagged(innerData, "inner").Run();
    };
    outerResponse = outer.Run();
  });
  d.advanceClock(10);  // the outer's first record opens the inner process
  auto titles = d.windowTitles();
  EXPECT_EQ(std::count(titles.begin(), titles.end(), "Processing Records"), 2);
  // Each timer event now goes to the inner window, which runs to its end.
  for (int i = 0; i < 3; ++i) d.advanceClock(10);
  EXPECT_EQ(tagged(innerData, 2), 0);
  for (int i = 0; i < 3; ++i) d.advanceClock(10);
  ASSERT_TRUE(d.finished());
  EXPECT_EQ(outerResponse, cl::RequestCompleted);
  EXPECT_EQ(tagged(data, 2), 0);
  EXPECT_EQ(innerRuns, 10);
}

// The batch size is 3, but the Cancel posted during the second record stops the walk after it. Two
// rows are deleted, so 10 - 2 = 8 remain.
TEST_F(ProcessTest, CancelArrivingDuringABatchStopsBeforeTheNextRecord) {
  cltest::Data data(dir);
  fill(data);
  rt::TestDriver d;
  int response = 0, taken = 0;
  d.start([&] {
    DeleteTagged p(data, "");
    // The user's press arrives while the second record is being taken.
    p.nested = [&] {
      if (++taken == 2) rt::target()->post(rt::ev::Accepted, cl::Progress::Cancel);
    };
    response = p.Run();
  });
  d.advanceClock(10);
  ASSERT_TRUE(d.finished());
  EXPECT_EQ(response, cl::RequestCancelled);
  EXPECT_EQ(taken, 2);
  EXPECT_EQ(tagged(data, 2), 8);
}

TEST_F(ProcessTest, ProgressSteppedOverAStringKey) {
  cltest::Data data(dir);
  ASSERT_EQ(data.proRm.Open(), cl::Level::Benign);
  // Ten projects, A to J, with no file-list rows. The step over the name key measures progress by
  // letter rather than by count.
  for (char c = 'A'; c <= 'J'; ++c) data.addProject(std::string(1, c), 0);
  data.proRm.Close();
  rt::TestDriver d;
  std::vector<std::string> seen;
  d.start([&] {
    struct Walk : cl::ReportManager {
      cltest::Data* data = nullptr;
      std::vector<std::string>* seen = nullptr;
      std::unique_ptr<rt::View> view;
      std::unique_ptr<rt::Window> window;
      cl::StepStringClass step;
      struct Taker : cl::ProcessClass {
        std::vector<std::string>* seen = nullptr;
        int TakeRecord() override {
          seen->push_back(rt::clip(View->file().text("PRO:PROJECT")));
          return cl::Level::Benign;
        }
      } process;
      int Init() override {
        ReportManager::Init();
        data->proRm.Open();
        view = std::make_unique<rt::View>(data->projects);
        view->setOrder(&data->projects.key("PRO:KPROJECT"));
        window = cl::makeProgressWindow();
        Win = window.get();
        window->open();
        process.Init(*view, &data->proRm, *window);
        process.seen = seen;
        // NoCase makes the letter position independent of case when measuring progress.
        step.Init(cl::StepStringClass::NoCase);
        process.AddItem(step, "PRO:PROJECT");
        AddItem(process);
        RecordsPerCycle = 3;
        return cl::Level::Benign;
      }
      int Kill() override {
        ReportManager::Kill();
        data->proRm.Close();
        return cl::Level::Benign;
      }
    } walk;
    walk.data = &data;
    walk.seen = &seen;
    walk.Run();
  });
  auto w = d.window("Progress...");
  d.advanceClock(10);  // A, B, C: C lies 2/9 of the way from A to J
  EXPECT_EQ(w.get(cl::Progress::PctText, rt::prop::Text), "22% Completed");
  for (int i = 0; i < 3; ++i) d.advanceClock(10);
  ASSERT_TRUE(d.finished());
  EXPECT_EQ(seen, (std::vector<std::string>{"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"}));
}

// The ASCII driver reads each CRLF-ended line as one 40-byte record. Only trailing spaces are
// clipped, so the leading blanks stay.
TEST_F(ProcessTest, WalksATextFileLineByLine) {
  std::string name = (dir / "source.clw").string();
  {
    std::ofstream out(name, std::ios::binary);
    out << "  PROGRAM\r\n  MAP\r\n  END\r\n  CODE\r\n";
  }
  rt::FileDecl decl;
  decl.label = "SOURCEFILE";
  decl.prefix = "SOU";
  decl.driver = rt::Driver::Ascii;
  decl.recordSize = 40;
  decl.fields = {{"STR", rt::FieldType::String, 0, 40}};
  rt::File source(decl);
  source.setName(rt::FileName(name));
  rt::TestDriver d;
  std::vector<std::string> lines;
  int response = 0;
  d.start([&] {
    // The test opens the file itself. The process is given no relation manager, and the test
    // closes the file after Run.
    ASSERT_TRUE(source.open(rt::ReadOnly | rt::DenyNone));
    source.set();
    source.next();  // a read before the walk does not shorten it
    struct Walk : cl::ReportManager {
      std::vector<std::string>* lines = nullptr;
      rt::File* file = nullptr;
      std::unique_ptr<rt::View> view;
      std::unique_ptr<rt::Window> window;
      struct Taker : cl::ProcessClass {
        std::vector<std::string>* lines = nullptr;
        int TakeRecord() override {
          lines->push_back(rt::clip(View->file().text("SOU:STR")));
          return cl::Level::Benign;
        }
      } process;
      int Init() override {
        ReportManager::Init();
        view = std::make_unique<rt::View>(*file);
        window = cl::makeProgressWindow();
        Win = window.get();
        window->open();
        process.Init(*view, nullptr, *window);
        process.lines = lines;
        AddItem(process);
        return cl::Level::Benign;
      }
    } walk;
    walk.lines = &lines;
    walk.file = &source;
    response = walk.Run();
    source.close();
  });
  d.advanceClock(10);
  ASSERT_TRUE(d.finished());
  EXPECT_EQ(response, cl::RequestCompleted);
  EXPECT_EQ(lines, (std::vector<std::string>{"  PROGRAM", "  MAP", "  END", "  CODE"}));
}
