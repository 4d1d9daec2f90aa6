// ProcessClass and ReportManager: a record walk over a VIEW behind a
// progress window, driven by the window's timer in batches so that the
// window stays responsive and can be cancelled between batches.
//
//   class DeleteTagged : public cl::ReportManager {
//     int Init() override {
//       ... name, request, WindowManager::Init(), files ...
//       window = cl::openProgressWindow("Delete Tagged Files");  // titled before Open translates
//       Win = window.get();
//       process.Init(view, &relate, *window);
//       AddItem(process);
//       AddItem(cl::Progress::Cancel, cl::RequestCancelled);
//       return cl::Level::Benign;
//     }
//   };
//   class Deleter : public cl::ProcessClass {
//     int TakeRecord() override { ... return cl::Level::Benign; }   // anything else stops the walk
//   };
//
// When the window opens the view is opened and counted (or, with a StepClass,
// the first and last key values are taken as the limits of the progress);
// each timer event then reads a batch of records, calling TakeRecord for
// each, and shows the progress: the thermometer 0..100 and "N% Completed".
// The batch grows while a timer event takes less than half the time slice
// and shrinks when it takes more than one and a half; it ends early when an
// event is waiting for the window, so Cancel is seen between records.
//
// The walk ends with the response RequestCompleted at the end of the view or
// when TakeRecord returns a level other than Benign (Level::Cancel gives
// RequestCancelled); Cancel gives RequestCancelled. A view without records
// shows error 22 (no records) and ends at once.
#pragma once

#include <memory>
#include <string>

#include "platform/classlib/windowmanager.h"
#include "platform/files/view.h"

namespace cl {

// The controls of the standard progress window.
namespace Progress {
constexpr int Thermometer = 1, UserString = 2, PctText = 3, Cancel = 4;
}

// The standard progress window: title "Progress...", a thermometer 0..100,
// the user string, the percent text "0% Completed" and a "Cancel" button.
std::unique_ptr<rt::Window> makeProgressWindow();
// The same window opened as a process shows it: titled "Processing Records",
// at "0% Completed", with `userString` (the file or project worked on).
std::unique_ptr<rt::Window> openProgressWindow(const std::string& userString = "");

// Progress from a key value between two limits instead of a record count.
class StepClass {
 public:
  virtual ~StepClass() = default;
  virtual void Init(int flags = 0) { Flags = flags; }
  virtual void Kill() {}
  virtual void SetLimit(const std::string& low, const std::string& high) = 0;
  // 0..100: where `value` lies between the limits.
  virtual int GetPercentile(const std::string& value) = 0;
  int Flags = 0;
};

// Numbers.
class StepLongClass : public StepClass {
 public:
  void SetLimit(const std::string& low, const std::string& high) override;
  int GetPercentile(const std::string& value) override;

 private:
  double low_ = 0, high_ = 0;
};

// Texts: the leading characters read as a number in base 256 (with
// Step::NoCase, through the upper-case table).
class StepStringClass : public StepClass {
 public:
  static constexpr int NoCase = 1;
  void SetLimit(const std::string& low, const std::string& high) override;
  int GetPercentile(const std::string& value) override;

 private:
  double weight(const std::string& s) const;
  double low_ = 0, high_ = 0;
};

class ProcessClass : public WindowComponent {
 public:
  // The walk over `view` (its file opened by the caller; the view is opened
  // by Open), showing progress on `w`.
  virtual void Init(rt::View& view, RelationManager* relate, rt::Window& w, int pctText = Progress::PctText,
                    int thermometer = Progress::Thermometer);
  // Progress stepped over a key field of the view's file.
  void AddItem(StepClass& step, const std::string& field);
  void Kill() override;

  // Opens the view and finds the extent of the walk; Notify when the view
  // has no record, the error's level when the view cannot be opened.
  virtual int Open();
  virtual void Close();
  // Reads the next record: Benign, or Notify at the end.
  virtual int Next();
  // Called for every record read; anything but Benign stops the walk.
  virtual int TakeRecord() { return Level::Benign; }
  // Reads and takes up to `records` records. Benign while the walk goes on;
  // Notify at its end; TakeRecord's level when it stopped the walk.
  virtual int TakeBatch(int records);
  virtual void SetProgress();

  long RecordsProcessed = 0;
  long RecordsToProcess = 0;
  int Percentile = 0;
  std::string PctSuffix = "% Completed";
  rt::View* View = nullptr;
  RelationManager* Primary = nullptr;
  rt::Window* Win = nullptr;
  int PctText = 0, Thermometer = 0;
  StepClass* Step = nullptr;
  std::string StepField;

 private:
  bool opened_ = false;
};

class ReportManager : public WindowManager {
 public:
  int Init() override;
  int Kill() override;
  void Open() override;
  int TakeWindowEvent() override;
  // One timer event's batch.
  virtual int TakeTimer();
  void AddItem(ProcessClass& process);
  using WindowManager::AddItem;

  ProcessClass* Process = nullptr;
  int TimerInterval = 1;     // hundredths of a second between batches
  int TimeSlice = 25;        // hundredths one batch aims to take
  int RecordsPerCycle = 25;  // the batch size it starts with

 private:
  void finish(int response);
  bool finished_ = false;
};

}  // namespace cl
