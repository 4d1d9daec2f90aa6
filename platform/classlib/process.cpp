// Processes: the timer-driven record walk and its progress window.
#include "platform/classlib/process.h"

#include <algorithm>
#include <cmath>

#include "platform/classlib/relationmanager.h"
#include "platform/core/clock.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/ui/thread.h"
#include "platform/ui/window.h"

namespace cl {

// Control ids come from Progress, and the thermometer's 0..100 range matches the percent
// SetProgress computes.
std::unique_ptr<rt::Window> makeProgressWindow() {
  auto w = std::make_unique<rt::Window>(rt::win::Window, "Progress...");
  w->setProp(0, rt::prop::Width, 142LL);
  w->setProp(0, rt::prop::Height, 59LL);
  w->add(Progress::Thermometer, rt::ctl::Progress);
  w->setProp(Progress::Thermometer, rt::prop::RangeLow, 0LL);
  w->setProp(Progress::Thermometer, rt::prop::RangeHigh, 100LL);
  w->setProp(Progress::Thermometer, rt::prop::Progress, 0LL);
  w->add(Progress::UserString, rt::ctl::String, "");
  w->add(Progress::PctText, rt::ctl::String, "0% Completed");
  w->add(Progress::Cancel, rt::ctl::Button, "Cancel");
  return w;
}

std::unique_ptr<rt::Window> openProgressWindow(const std::string& userString) {
  std::unique_ptr<rt::Window> w = makeProgressWindow();
  w->open();
  w->setTitle("Processing Records");
  w->setProp(Progress::PctText, rt::prop::Text, "0% Completed");
  w->setProp(Progress::UserString, rt::prop::Text, userString);
  return w;
}

// ---- steps ----

void StepLongClass::SetLimit(const std::string& low, const std::string& high) {
  low_ = rt::textToNumber(low);
  high_ = rt::textToNumber(high);
}

int StepLongClass::GetPercentile(const std::string& value) {
  // Equal or inverted limits give 0; otherwise progress is linear, e.g. limits 100 and 300 with
  // value 250 give 150*100/200 = 75, clamped to 0..100.
  if (high_ <= low_) return 0;
  double p = (rt::textToNumber(value) - low_) * 100 / (high_ - low_);
  return static_cast<int>(std::clamp(p, 0.0, 100.0));
}

double StepStringClass::weight(const std::string& s) const {
  // Reads the first six bytes as a base-256 fraction in [0, 1), missing bytes counting 0; with
  // NoCase, limits and values are upper-cased alike.
  std::string t = (Flags & NoCase) ? rt::upper(s) : s;
  double w = 0, scale = 1;
  for (std::size_t i = 0; i < 6; ++i) {
    scale /= 256;
    unsigned char c = i < t.size() ? static_cast<unsigned char>(t[i]) : 0;
    w += c * scale;
  }
  return w;
}

void StepStringClass::SetLimit(const std::string& low, const std::string& high) {
  low_ = weight(low);
  high_ = weight(high);
}

// E.g. limits "A" (65/256) and "C" (67/256) with value "B" (66/256) give 50.
int StepStringClass::GetPercentile(const std::string& value) {
  if (high_ <= low_) return 0;
  double p = (weight(value) - low_) * 100 / (high_ - low_);
  return static_cast<int>(std::clamp(p, 0.0, 100.0));
}

// ---- the walk ----

void ProcessClass::Init(rt::View& view, RelationManager* relate, rt::Window& w, int pctText, int thermometer) {
  // Counters and step are reset, and opened_ is cleared so that Close leaves the view alone until
  // Open has run.
  View = &view;
  Primary = relate;
  Win = &w;
  PctText = pctText;
  Thermometer = thermometer;
  RecordsProcessed = RecordsToProcess = 0;
  Percentile = 0;
  Step = nullptr;
  StepField.clear();
  opened_ = false;
}

void ProcessClass::AddItem(StepClass& step, const std::string& field) {
  Step = &step;
  StepField = field;
}

void ProcessClass::Kill() { Close(); }

int ProcessClass::Open() {
  if (!View->isOpen() && !View->open()) {
    // The relation manager's error manager is used when it has one, else the default; ThrowFile's
    // level is returned.
    ErrorClass& e = Primary && Primary->Me ? Primary->Me->errors() : defaultErrorManager();
    return e.ThrowFile(Msg::ViewOpenFailed, View->file().name());
  }
  opened_ = true;
  bool text = View->file().decl().driver == rt::Driver::Ascii;
  RecordsProcessed = 0;
  Percentile = 0;
  if (Step) {
    // Stepped: the first record read forward gives the low limit and the first read backward the
    // high one (the low one again if none); an empty view returns Notify.
    View->set();
    if (!View->next()) return Level::Notify;
    std::string low = View->file().text(StepField);
    View->set();
    std::string high = View->previous() ? View->file().text(StepField) : low;
    Step->SetLimit(low, high);
    RecordsToProcess = 0;
  } else {
    // A text file is read in one place whatever the view: rewind it around the count.
    if (text) View->file().set();
    RecordsToProcess = View->records();
    if (RecordsToProcess == 0) return Level::Notify;
  }
  // The view is set back to its start so the first Next in TakeBatch reads the first record.
  if (text) View->file().set();
  View->set();
  SetProgress();
  return Level::Benign;
}

void ProcessClass::Close() {
  if (opened_ && View) View->close();
  opened_ = false;
}

int ProcessClass::Next() { return View->next() ? Level::Benign : Level::Notify; }

void ProcessClass::SetProgress() {
  int p = 0;
  // Stepped progress stays 0 until a record has been taken; counted progress is e.g. 37 of 200
  // records giving 3700/200 = 18, capped at 100.
  if (Step)
    p = RecordsProcessed ? Step->GetPercentile(View->file().text(StepField)) : 0;
  else if (RecordsToProcess > 0)
    p = static_cast<int>(std::min<long>(100, RecordsProcessed * 100 / RecordsToProcess));
  Percentile = p;
  if (!Win) return;
  if (Thermometer) Win->setProp(Thermometer, rt::prop::Progress, static_cast<long long>(p));
  if (PctText) Win->setProp(PctText, rt::prop::Text, std::to_string(p) + PctSuffix);
}

int ProcessClass::TakeBatch(int records) {
  for (int i = 0; i < records; ++i) {
    if (Next() != Level::Benign) {
      SetProgress();
      return Level::Notify;
    }
    ++RecordsProcessed;
    int rv = TakeRecord();
    if (rv != Level::Benign) {
      SetProgress();
      // TakeRecord's Notify becomes Fatal so that Notify from a batch means only the end of the
      // view.
      return rv == Level::Notify ? Level::Fatal : rv;
    }
    // The user pressed something (Cancel): end the batch so that it is seen
    // before the next record.
    if (Win && Win->pending() > 0) break;
  }
  SetProgress();
  return Level::Benign;
}

// ---- the report manager ----

int ReportManager::Init() {
  finished_ = false;
  return WindowManager::Init();
}

void ReportManager::AddItem(ProcessClass& process) {
  // The process is registered as a component through WindowManager's overload; the cast selects
  // that overload over this AddItem.
  Process = &process;
  WindowManager::AddItem(static_cast<WindowComponent&>(process));
}

void ReportManager::finish(int response) {
  // Stops the timer and marks the run finished, so later timer events go to the base handling.
  finished_ = true;
  if (Win) Win->setProp(0, rt::prop::Timer, 0LL);
  SetResponse(response);
}

void ReportManager::Open() {
  WindowManager::Open();
  if (!Process || finished_) return;
  int rv = Process->Open();
  // With no records the message is shown and the run ends as completed; any other failure ends it
  // cancelled.
  if (rv == Level::Notify) {
    errors().Throw(Msg::ProcessNoRecords);
    finish(RequestCompleted);
    return;
  }
  if (rv != Level::Benign) {
    finish(RequestCancelled);
    return;
  }
  // The timer never runs faster than one hundredth of a second, even when TimerInterval is 0 or
  // less.
  if (Win) Win->setProp(0, rt::prop::Timer, static_cast<long long>(std::max(1, TimerInterval)));
}

int ReportManager::TakeWindowEvent() {
  if (rt::event() == rt::ev::Timer && !finished_) return TakeTimer();
  return WindowManager::TakeWindowEvent();
}

int ReportManager::TakeTimer() {
  if (!Process) return Level::Benign;
  std::int64_t t0 = rt::clock().monotonicMs();
  int rv = Process->TakeBatch(RecordsPerCycle);
  std::int64_t elapsed = rt::clock().monotonicMs() - t0;  // milliseconds
  // TimeSlice is in hundredths, so times 10 gives milliseconds: the default 25 is 250 ms; a batch
  // under 125 ms doubles RecordsPerCycle up to 100000, one over 375 ms halves it down to 1, e.g.
  // 25 records in 40 ms give 50 next time.
  std::int64_t slice = static_cast<std::int64_t>(TimeSlice) * 10;
  if (elapsed * 2 < slice)
    RecordsPerCycle = std::min(RecordsPerCycle * 2, 100000);
  else if (elapsed * 2 > slice * 3)
    RecordsPerCycle = std::max(RecordsPerCycle / 2, 1);
  if (rv == Level::Benign) return Level::Benign;
  // Level::Cancel ends the run cancelled; the end of the view and any other level end it
  // completed; the timer event itself is always reported Benign.
  finish(rv == Level::Cancel ? RequestCancelled : RequestCompleted);
  return Level::Benign;
}

int ReportManager::Kill() {
  if (Process) Process->Close();
  return WindowManager::Kill();
}

}  // namespace cl
