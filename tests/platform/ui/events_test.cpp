// Event loops, threads and boxes, driven the way every window test is written:
// the program runs on runtime threads and the test plays the user.
#include <gtest/gtest.h>

#include <atomic>
#include <optional>

#include "platform/core/clock.h"
#include "platform/core/queue.h"
#include "platform/core/thread.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/driver.h"
#include "platform/ui/thread.h"
#include "platform/ui/window.h"

namespace {

using rt::TestDriver;
using rt::Window;
namespace ev = rt::ev;
namespace ctl = rt::ctl;
namespace prop = rt::prop;

// A record form: name and code entries, a default check box, OK and Cancel.
struct Entry {
  // Both strings are bound to the form's entries after open, so text the driver types ends up here
  // and is what the tests check.
  std::string name, code;
  // Bound to the DEFAULT check box: one press toggles it to 1, which the session test expects.
  int isDefault = 0;
  // Set only on the Yes answer to the save question; Cancel, No or an empty name leave it false.
  bool saved = false;
};

// Runs the form on the calling thread and returns only after a posted CloseWindow ends the loop,
// so tests call it inside d.start and play the user from outside.
void editEntry(Entry& e) {
  // The tests address these numbers directly, e.g. type(1, ...) for NAME, press(3) for DEFAULT and
  // disable(10) for OK, so renumbering breaks them.
  enum { NAME = 1, CODE = 2, DEFAULT = 3, OK = 10, CANCEL = 11 };
  Window w(rt::win::Window, "Edit Entry");
  w.add(NAME, ctl::Entry, "@s20");
  w.add(CODE, ctl::Entry, "@s3");
  w.add(DEFAULT, ctl::Check, "&Default");
  w.add(OK, ctl::Button, "&OK");
  w.add(CANCEL, ctl::Button, "Cancel");
  w.open();
  // The binding must reflect typed text by the time OK is handled: the empty-name check below
  // reads e.name with no explicit update call.
  w.bind(NAME, e.name);
  w.bind(CODE, e.code);
  w.bind(DEFAULT, e.isDefault);
  while (w.accept()) {
    // Only button presses matter; OpenWindow and other events fall through to the next accept.
    if (rt::event() != ev::Accepted) continue;
    switch (rt::field()) {
      case OK:
        // With an empty name the box is shown with its '|' split into two lines (see the test's
        // lines() check), focus returns to NAME and the loop goes on.
        if (e.name.empty()) {
          rt::message("A name is required.|Please type one.", "Edit Entry", rt::icon::Exclamation);
          w.select(NAME);
          break;
        }
        // No is the default answer, so only an explicit Yes marks the entry saved and closes the
        // form.
        if (rt::message("Save the changes?", "Edit Entry", rt::icon::Question, rt::button::Yes | rt::button::No,
                        rt::button::No) == rt::button::Yes) {
          e.saved = true;
          // Posting queues CloseWindow, so the loop ends on a later accept() rather than here.
          w.post(ev::CloseWindow);
        }
        break;
      // Cancel closes without setting saved, even though the bound fields may already hold typed
      // text.
      case CANCEL: w.post(ev::CloseWindow); break;
    }
  }
  w.close();
}

// Trace: OK with an empty name gives the exclamation box (answered OK); after filling in, OK gives
// the question box (answered Yes), so exactly two boxes were shown.
TEST(Driver, ScriptedSessionFillsAFormAndAnswersMessageBoxes) {
  TestDriver d;
  Entry e;
  d.start([&] { editEntry(e); });
  auto w = d.window("Edit Entry");
  // Buttons can be pressed by caption with or without the '&' marker: "&OK" here, "OK" further
  // down.
  w.press("&OK");
  rt::DialogRequest box = d.box();
  EXPECT_EQ(box.lines(), (std::vector<std::string>{"A name is required.", "Please type one."}));
  EXPECT_EQ(box.caption, "Edit Entry");
  EXPECT_EQ(box.icon, rt::icon::Exclamation);
  d.answer("OK");

  w.type(1, "Smith");
  w.type(2, "enu");
  w.press(3);  // the check box toggles on
  EXPECT_EQ(w.text(1), "Smith");
  EXPECT_EQ(w.text(3), "1");
  w.press("OK");
  box = d.box();
  EXPECT_EQ(box.text, "Save the changes?");
  EXPECT_EQ(box.buttonList(),
            (std::vector<std::pair<int, std::string>>{{rt::button::Yes, "&Yes"}, {rt::button::No, "&No"}}));
  EXPECT_EQ(box.defaultResult(), rt::button::No);
  d.answer("Yes");
  // Answering Yes lets the program thread post CloseWindow, close the window and return, so the
  // driver reports it finished with no further input.
  EXPECT_TRUE(d.finished());
  EXPECT_FALSE(d.hasWindow("Edit Entry"));
  EXPECT_TRUE(e.saved);
  EXPECT_EQ(e.name, "Smith");
  EXPECT_EQ(e.code, "enu");
  EXPECT_EQ(e.isDefault, 1);
  EXPECT_EQ(d.shown().size(), 2u);
}

// Each impossible action throws instead of being ignored, and the program stays alive so Cancel
// can still end it.
TEST(Driver, RefusesWhatTheUserCouldNotDo) {
  TestDriver d;
  Entry e;
  d.start([&] { editEntry(e); });
  auto w = d.window("Edit Entry");
  // with() runs the lambda on the program's Window object; disabling 10 (OK) is what makes the
  // next press refuse.
  w.with([](Window& win) { win.disable(10); });
  EXPECT_THROW(w.press(10), std::runtime_error);
  EXPECT_THROW(w.type(10, "x"), std::runtime_error);  // not an entry
  EXPECT_THROW(w.press(99), std::runtime_error);
  EXPECT_THROW(w.press("Missing"), std::runtime_error);
  EXPECT_THROW(d.window("No Such Window"), std::runtime_error);
  // No message box is open at this point, so asking for one fails.
  EXPECT_THROW(d.box(), std::runtime_error);
  w.press("Cancel");
  EXPECT_TRUE(d.finished());
  EXPECT_FALSE(e.saved);
}

// A list window whose Details button opens a modal window on the same thread.
void browse(std::string& result) {
  // LIST rows come from the From property; SHOWN displays the note returned by the last Details
  // window.
  enum { LIST = 1, DETAILS = 2, SHOWN = 3 };
  Window w(rt::win::Window, "Browse");
  w.add(LIST, ctl::List);
  w.add(DETAILS, ctl::Button, "&Details");
  w.add(SHOWN, ctl::String);
  w.setProp(LIST, prop::Format, "40L~Code~@s3@");
  w.setProp(LIST, prop::From, "enu|deu|fra");
  // A left double-click on LIST then arrives as AlertKey, the second way into the Details branch
  // below.
  w.alert(rt::key::MouseLeft2, LIST);
  w.open();
  while (w.accept()) {
    if ((rt::event() == ev::Accepted && rt::field() == DETAILS) ||
        (rt::event() == ev::AlertKey && rt::keycode() == rt::key::MouseLeft2)) {
      // Column 0 of the chosen row: with rows enu|deu|fra, choosing row 2 gives "deu", as the test
      // checks.
      std::string note = w.row(LIST, w.choice(LIST)).at(0);
      // Opened and looped on the same thread, so Browse receives no input until it closes; the
      // test expects a press on Browse meanwhile to throw.
      Window d(rt::win::Window, "Details");
      d.add(1, ctl::Entry, "@s20");
      d.add(2, ctl::Button, "OK");
      d.open();
      d.bind(1, note);
      while (d.accept())
        if (rt::event() == ev::Accepted && rt::field() == 2) {
          // update() copies the edited entry into note before closing; without it the test would
          // see "deu" come back instead of "Deutsch".
          d.update();
          // Posted without a window, it ends the Details loop, the window opened last on this
          // thread.
          rt::post(ev::CloseWindow);
        }
      d.close();
      // Each visit appends note and ';', so the two visits in the test give "Deutsch;fra;".
      result += note + ";";
      w.setProp(SHOWN, prop::Text, note);
    }
  }
}

// Details runs as a modal window on Browse's own thread; its edits flow back into Browse.
TEST(Driver, NestedModalWindowBlocksTheOneBelowUntilItCloses) {
  TestDriver d;
  std::string result;
  d.start([&] { browse(result); });
  auto b = d.window("Browse");
  // Selects row 2 ("deu") of list 1, which Details then shows.
  b.selectRow(1, 2);
  b.press("Details");
  auto det = d.window("Details");
  EXPECT_EQ(det.text(1), "deu");
  EXPECT_EQ(det.thread(), b.thread());
  EXPECT_THROW(b.press("Details"), std::runtime_error);  // behind the modal window
  det.type(1, "Deutsch");
  det.press("OK");
  EXPECT_FALSE(det.isOpen());
  EXPECT_EQ(b.get(3, prop::Text), "Deutsch");
  // Row 3 is "fra" and is confirmed unchanged, giving the second part of the result.
  b.doubleClick(1, 3);  // alerted: AlertKey with KEYCODE() = MouseLeft2
  d.window("Details").press("OK");
  EXPECT_EQ(result, "Deutsch;fra;");
  // Browse has no close branch of its own; closing it from the driver ends its accept loop and
  // with it the program.
  b.close();
  EXPECT_TRUE(d.finished());
}

// The timer is given in hundredths, so "10" fires every 100 ms of the driver's fake clock, which
// moves only when advanced.
TEST(Driver, TimerDrivenLoopRunsOnTheFakeClock) {
  TestDriver d;
  int ticks = 0;
  std::vector<std::int64_t> at;
  d.start([&] {
    Window w(rt::win::Window, "Loading File");
    w.set(prop::Timer, "10");  // hundredths
    w.open();
    while (w.accept()) {
      if (rt::event() != ev::Timer) continue;
      at.push_back(rt::clock().monotonicMs());
      if (++ticks == 5) rt::post(ev::CloseWindow);
    }
  });
  d.window("Loading File");
  EXPECT_EQ(ticks, 0);  // time stands still
  // 250 ms covers the ticks at 100 and 200 ms, so two have fired.
  d.advanceClock(250);
  EXPECT_EQ(ticks, 2);
  // 10 s would allow far more ticks, but the fifth posts CloseWindow, so the count stops at 5 and
  // the program finishes.
  d.advanceClock(10'000);
  EXPECT_EQ(ticks, 5);
  EXPECT_TRUE(d.finished());
  ASSERT_EQ(at.size(), 5u);
  // Times read through rt::clock() come from the fake clock, so consecutive ticks are exactly 100
  // ms apart.
  for (std::size_t i = 1; i < at.size(); ++i) EXPECT_EQ(at[i] - at[i - 1], 100);
}

// "100" hundredths is one tick per second; the first tick opens a box that holds the program
// thread inside rt::message.
TEST(Driver, TimeMovesOnWhileABoxIsOpenAndTheTimerFiresAfterIt) {
  TestDriver d;
  int ticks = 0;
  d.start([&] {
    Window w(rt::win::Window, "Clock");
    w.set(prop::Timer, "100");
    w.open();
    while (w.accept()) {
      if (rt::event() != ev::Timer) continue;
      if (++ticks == 1) rt::message("First tick");
      if (ticks == 2) rt::post(ev::CloseWindow);
    }
  });
  d.advanceClock(1000);
  EXPECT_EQ(d.box().text, "First tick");
  // The program thread is blocked in the box, so the timer cannot be delivered however far the
  // clock moves.
  d.advanceClock(5000);  // the box holds the thread: no tick meanwhile
  EXPECT_EQ(ticks, 1);
  // Once the box returns, the next accept() delivers the overdue tick at once; the second tick
  // posts CloseWindow.
  d.answer(rt::button::OK);  // the overdue tick comes at once
  EXPECT_EQ(ticks, 2);
  EXPECT_TRUE(d.finished());
}

// busy() counts callers running at once; most staying 1 shows only one runtime thread runs at a
// time, even with three threads.
TEST(Driver, TwoThreadsEachWithAWindowPostToEachOtherOneAtATime) {
  TestDriver d;
  std::atomic<int> active{0}, most{0};
  int notified = 0, childThread = 0;
  auto busy = [&] {
    int now = ++active;
    most = std::max(most.load(), now);
    long sink = 0;
    // The work loop widens the window in which overlapping threads would be caught; the check
    // keeps sink used.
    for (long i = 0; i < 200'000; ++i) sink = sink + (i ^ sink) % 7;
    EXPECT_GE(sink, 0);
    --active;
  };
  auto child = [&] {
    Window w(rt::win::Window, "Child");
    w.add(1, ctl::Button, "Notify");
    w.open();
    childThread = rt::threadNumber();
    while (w.accept()) {
      busy();
      // Arguments read as event, control 5, thread 1: the frame sees it as a press of its hidden
      // target and counts it.
      if (rt::event() == ev::Accepted) rt::post(ev::Accepted, 5, 1);
    }
  };
  d.start([&] {
    Window w(rt::win::Application, "Frame");
    w.add(4, ctl::Button, "Start");
    w.add(5, ctl::Button, "Hidden target");
    w.open();
    while (w.accept()) {
      busy();
      if (rt::event() == ev::Accepted && rt::field() == 4) rt::start(child, 25000);
      if (rt::event() == ev::Accepted && rt::field() == 5) ++notified;
    }
  });
  auto frame = d.window("Frame");
  frame.press("Start");
  frame.press("Start");
  // Two Start presses make threads 2 and 3; the lookup returns the Child opened last, on thread 3.
  auto c = d.window("Child");  // the second child, opened last
  // The program's first thread plus two children.
  EXPECT_EQ(rt::runningThreads(), 3);
  c.press("Notify");
  c.press("Notify");
  EXPECT_EQ(notified, 2);
  EXPECT_EQ(frame.thread(), 1);
  EXPECT_EQ(c.thread(), 3);
  EXPECT_EQ(childThread, 3);
  c.close();
  // Closing the second child ends its thread; the first child is still running.
  EXPECT_EQ(rt::runningThreads(), 2);
  // Sent from the test thread to thread 1; the frame closes, and ending the program also ends the
  // first child, leaving no windows.
  rt::post(ev::CloseWindow, 0, 1);  // from outside, like another thread would
  EXPECT_TRUE(d.finished());        // the first child ends with the program
  EXPECT_TRUE(d.windowTitles().empty());
  EXPECT_EQ(most.load(), 1);
}

// rt::start does not run the child at once; the child runs only when the parent yields, giving the
// recorded order.
TEST(Driver, YieldLetsAStartedThreadRunFirst) {
  TestDriver d;
  std::vector<std::string> order;
  d.start([&] {
    rt::start([&] { order.push_back("child"); });
    order.push_back("before yield");
    rt::yield();
    order.push_back("after yield");
  });
  EXPECT_TRUE(d.finished());
  EXPECT_EQ(order, (std::vector<std::string>{"before yield", "child", "after yield"}));
}

// Four dialogs run one after another on the program thread, each waiting until the driver answers
// it.
TEST(Driver, FileAndOtherDialogsAnsweredByTheDriver) {
  TestDriver d;
  std::string file = "old.tlf";
  bool chosen = false, second = true;
  long colour = 0;
  std::string face = "Arial";
  int size = 10;
  d.start([&] {
    // A missing title yields the default "Select A File"; the box carries the current file name
    // and the extension list.
    chosen = rt::fileDialog(std::nullopt, file, "TLF File|*.tlf|All|*.*", rt::filedlg::KeepDir | rt::filedlg::LongName);
    // No extension list is passed, so the box's extensions are nullopt; cancelling makes it return
    // false and keeps the file chosen before.
    second = rt::fileDialog("Open", file);
    rt::colorDialog("Colour", colour);
    rt::fontDialog(std::nullopt, face, size);
  });
  rt::DialogRequest f = d.box();
  EXPECT_EQ(f.kind, rt::DialogRequest::File);
  EXPECT_EQ(f.title, "Select A File");
  EXPECT_EQ(f.extensions, "TLF File|*.tlf|All|*.*");
  EXPECT_EQ(f.flags, 0x12);
  EXPECT_EQ(f.file, "old.tlf");
  d.chooseFile("/data/new.tlf");
  EXPECT_EQ(d.box().extensions, std::nullopt);
  d.cancel();
  EXPECT_EQ(d.box().kind, rt::DialogRequest::Color);
  d.chooseColor(0x8080FF);
  rt::DialogRequest font = d.box();
  // Only a face and size are passed, so the request offers a size but no colour.
  EXPECT_TRUE(font.font.hasSize);
  EXPECT_FALSE(font.font.hasColor);
  d.chooseFont({"Courier New", 12});
  EXPECT_TRUE(d.finished());
  EXPECT_TRUE(chosen);
  EXPECT_FALSE(second);
  EXPECT_EQ(file, "/data/new.tlf");
  EXPECT_EQ(colour, 0x8080FF);
  EXPECT_EQ(face, "Courier New");
  EXPECT_EQ(size, 12);
}

// In the popup text '-' separators take no number and '~' marks a disabled item that still takes
// one: Change 1, Delete 2, Dictionary Lookup 3, Apply Changes 4.
TEST(Driver, PopupMenusCellClicksBeepsAndHelp) {
  TestDriver d;
  long chosen = -1, column = 0;
  d.start([&] {
    Window w(rt::win::Window, "Language File");
    w.add(1, ctl::List);
    w.setProp(1, prop::Format, "80L~Lookup~@s20@80L~Replacement~@s20@");
    w.setProp(1, prop::From, "Yes|No");
    w.alert(rt::key::MouseLeft, 1);
    w.open();
    while (w.accept()) {
      if (rt::event() != ev::AlertKey) continue;
      // Read on the alert, this gives the column of the clicked cell: the click's last argument 2
      // comes back as 2.
      column = w.propNumber(1, prop::Column);
      // Beep and help open no box; the headless backend records them for the checks at the end.
      rt::beep(0x30);
      rt::help("ZLTA.Hlp", "~Editing_Language_Files");
      chosen = rt::popup("Change|~Delete|-|Dictionary Lookup|-|Apply Changes");
      rt::post(ev::CloseWindow);
    }
  });
  d.window("Language File").clickCell(1, 2, 2);
  rt::DialogRequest menu = d.box();
  EXPECT_EQ(menu.kind, rt::DialogRequest::Popup);
  EXPECT_EQ(menu.buttonList(),
            (std::vector<std::pair<int, std::string>>{{1, "Change"}, {3, "Dictionary Lookup"}, {4, "Apply Changes"}}));
  // A disabled item cannot be answered; the menu stays open for the next answer.
  EXPECT_THROW(d.answer("Delete"), std::runtime_error);  // disabled
  d.answer("Dictionary Lookup");
  EXPECT_TRUE(d.finished());
  EXPECT_EQ(chosen, 3);
  EXPECT_EQ(column, 2);
  EXPECT_EQ(d.headless().beeps(), std::vector<int>{0x30});
  EXPECT_EQ(d.headless().lastHelp().second, "~Editing_Language_Files");
}

// Standard actions do their work in the runtime and are also delivered as Accepted with the item's
// negative number, so four choices give accepted 4.
TEST(Driver, StandardActionsOfButtonsAndMenuItems) {
  TestDriver d;
  std::string name = "Lookup";
  int accepted = 0;
  d.start([&] {
    Window w(rt::win::Application, "Editor");
    w.add(-1, ctl::MenuBar);
    w.add(-2, ctl::Menu, "&File", -1);
    w.add(-3, ctl::Item, "P&rint Setup...", -2);
    w.add(-4, ctl::Item, "E&xit", -2);
    w.add(-5, ctl::Item, "&Copy", -2);
    w.add(-6, ctl::Item, "&Paste", -2);
    w.add(1, ctl::Entry, "@s20");
    w.setProp(-3, prop::Std, rt::stdaction::PrintSetup);
    w.setProp(-4, prop::Std, rt::stdaction::Close);
    w.setProp(-5, prop::Std, rt::stdaction::Copy);
    w.setProp(-6, prop::Std, rt::stdaction::Paste);
    w.open();
    w.bind(1, name);
    while (w.accept())
      if (rt::event() == ev::Accepted && rt::field() < 0) ++accepted;  // the program sees them too
  });
  auto w = d.window("Editor");
  // Print Setup opens the printer dialog, which confirm() answers.
  w.choose("Print Setup...");
  EXPECT_EQ(d.box().kind, rt::DialogRequest::Printer);
  EXPECT_EQ(d.box().title, "Select A Printer");
  d.confirm();
  w.type(1, "Value");
  w.choose("Copy");
  EXPECT_EQ(rt::clipboard(), "Value");
  // Paste adds the clipboard to the existing "Value", giving "ValueValue" in both the entry and
  // the bound name.
  w.choose("Paste");
  EXPECT_EQ(w.text(1), "ValueValue");
  EXPECT_EQ(name, "ValueValue");
  // The Close action ends the frame's loop and the program.
  w.choose("Exit");
  EXPECT_TRUE(d.finished());
  EXPECT_EQ(accepted, 4);
}

TEST(Driver, ScriptedRepliesAnswerBoxesWithoutStopping) {
  TestDriver d;
  long pressed = 0;
  std::string file;
  // Replies queued before start answer the next message box and file dialog without pausing, yet
  // both still count as shown.
  d.replyNextMessage(rt::button::Cancel);
  // A nullopt reply means the dialog was cancelled, so fileDialog returns false.
  d.replyNextFileDialog(std::nullopt);
  d.start([&] {
    pressed = rt::message("Continue?", "Q", rt::icon::Question, rt::button::OK | rt::button::Cancel);
    if (!rt::fileDialog("Save", file, std::nullopt, rt::filedlg::Save)) file = "cancelled";
  });
  EXPECT_TRUE(d.finished());
  EXPECT_EQ(pressed, rt::button::Cancel);
  EXPECT_EQ(file, "cancelled");
  EXPECT_EQ(d.shown().size(), 2u);
}

// halt ends every thread, including Other whose loop has no way out, and does not return, so after
// stays false.
TEST(Driver, HaltEndsEveryThreadOfTheProgram) {
  TestDriver d;
  bool after = false;
  d.start([&] {
    rt::start([] {
      Window w(rt::win::Window, "Other");
      w.open();
      while (w.accept()) {
      }
    });
    Window w(rt::win::Window, "Main");
    w.add(1, ctl::Button, "Quit");
    w.open();
    while (w.accept())
      if (rt::event() == ev::Accepted) rt::halt(3, "Fatal error");
    after = true;
  });
  // Waiting for Other first makes sure the second thread is running when Quit is pressed.
  d.window("Other");
  d.window("Main").press("Quit");
  EXPECT_EQ(d.halted(), 3);
  EXPECT_TRUE(d.finished());
  EXPECT_FALSE(after);
  // The halt shows a single box with its text; the test never answers it.
  ASSERT_EQ(d.shown().size(), 1u);
  EXPECT_EQ(d.shown()[0].kind, rt::DialogRequest::Halt);
  EXPECT_EQ(d.shown()[0].text, "Fatal error");
}

// stop shows Abort and Ignore: Ignore returns to the caller, Abort halts and the code after it
// never runs.
TEST(Driver, StopOffersAbortAndIgnore) {
  TestDriver d;
  int reached = 0;
  d.start([&] {
    rt::stop("First");
    reached = 1;
    rt::stop();
    reached = 2;
  });
  EXPECT_EQ(d.box().buttonList().size(), 2u);
  d.answer(rt::button::Ignore);
  EXPECT_EQ(reached, 1);
  // stop() with no text shows an empty message.
  EXPECT_EQ(d.box().text, "");
  d.answer("Abort");
  EXPECT_TRUE(d.halted().has_value());
  EXPECT_EQ(reached, 1);
}

// A box that ends the program (Abort in STOP's box, HALT) first offers the
// unsaved work, on the thread that holds it: the program's own thread or an
// editor window's thread of its own. Yes saves, No drops it knowingly, and
// the program ends; Cancel (offered only where the program can go on) keeps
// it running, STOP returning as after Ignore. Work given up before the box
// is not asked about.
TEST(Driver, ABoxThatEndsTheProgramOffersTheUnsavedWorkFirst) {
  enum End { Stop, Halt };
  enum Holder { SameThread, EditorThread, NoneLeft };
  struct Case {
    const char* name;
    End end;
    Holder holder;
    int answer;  // to the question; 0: no question expected
    // saved means the Yes path of the offer ran; ended means the program halted.
    bool saved, ended;
  };
  const Case cases[] = {
      {"stop, same thread, yes", Stop, SameThread, rt::button::Yes, true, true},
      {"stop, same thread, no", Stop, SameThread, rt::button::No, false, true},
      {"stop, same thread, cancel", Stop, SameThread, rt::button::Cancel, false, false},
      {"stop, editor thread, yes", Stop, EditorThread, rt::button::Yes, true, true},
      {"stop, editor thread, cancel", Stop, EditorThread, rt::button::Cancel, false, false},
      {"halt, same thread, yes", Halt, SameThread, rt::button::Yes, true, true},
      {"halt, editor thread, no", Halt, EditorThread, rt::button::No, false, true},
      {"stop, work given up", Stop, NoneLeft, 0, false, true},
  };
  // A fresh driver for each case keeps program state from carrying over.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestDriver d;
    std::atomic<bool> saved{false}, after{false};
    std::atomic<int> holderThread{0};
    // Cancel is added only when mayStay is set; it maps to Stay, which keeps the program running,
    // while Yes and No both return Done.
    auto offer = [&saved](bool mayStay) {
      long b = rt::message("Save the changes?", std::string("Editor"), std::string(rt::icon::Question),
                           rt::button::Yes | rt::button::No | (mayStay ? rt::button::Cancel : 0));
      if (b == rt::button::Cancel) return rt::Offer::Stay;
      if (b == rt::button::Yes) saved = true;
      return rt::Offer::Done;
    };
    d.start([&] {
      if (c.holder == EditorThread) {
        // For EditorThread the work is registered on a child thread, and the question must be
        // asked there.
        rt::start([&] {
          rt::UnsavedWork work(offer);
          holderThread = rt::threadNumber();
          Window w(rt::win::Window, "Editor");
          w.open();
          while (w.accept()) {
          }
        });
      }
      // Held in an optional so NoneLeft can register the work and then drop it.
      std::optional<rt::UnsavedWork> work;
      if (c.holder != EditorThread) {
        work.emplace(offer);
        holderThread = rt::threadNumber();
      }
      // Dropped before the box, so no question is expected, matching answer 0.
      if (c.holder == NoneLeft) work.reset();
      Window w(rt::win::Window, "Main");
      w.add(1, ctl::Button, "End");
      w.open();
      while (w.accept())
        if (rt::event() == ev::Accepted) {
          if (c.end == Halt) rt::halt(2, "Trouble");
          rt::stop("Trouble");
          // Reached only when stop returns, i.e. after Cancel on the question, as after Ignore.
          after = true;
        }
    });
    // Both windows must be open before End so the holder thread exists.
    d.window("Main");
    if (c.holder == EditorThread) d.window("Editor");
    d.window("Main").press("End");
    // Stop first shows its own box, where Abort leads to the question; halt goes straight to the
    // question.
    if (c.end == Stop) {
      ASSERT_TRUE(d.boxOpen());
      d.answer("Abort");
    }
    if (c.answer != 0) {
      ASSERT_TRUE(d.boxOpen()) << "the work was not offered";
      EXPECT_EQ(d.box().text, "Save the changes?");
      EXPECT_EQ(d.box().thread, holderThread.load()) << "asked on another thread than the work's";
      bool cancelShown = false;
      for (const auto& [code, caption] : d.box().buttonList()) cancelShown |= code == rt::button::Cancel;
      EXPECT_EQ(cancelShown, c.end == Stop) << "Cancel offered where the program cannot go on, or not offered";
      d.answer(c.answer);
    }
    EXPECT_FALSE(d.boxOpen()) << d.box().text;
    EXPECT_EQ(saved.load(), c.saved);
    EXPECT_EQ(d.halted().has_value(), c.ended);
    EXPECT_EQ(after.load(), !c.ended) << "STOP did not go on as after Ignore";
    // After Cancel the program is still running; closing Main ends the first thread and with it
    // the program.
    if (!c.ended) {
      EXPECT_TRUE(d.hasWindow("Main"));
      d.window("Main").close();  // the program ends with its first thread
      EXPECT_TRUE(d.finished());
    }
  }
}

// An exception on the program thread is rethrown, with its message, by the driver's next call,
// here settle().
TEST(Driver, AProgramThatThrowsMakesTheNextCallFail) {
  TestDriver d;
  d.start([] { throw std::runtime_error("broken procedure"); });
  try {
    d.settle();
    FAIL() << "no failure reported";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("broken procedure"), std::string::npos);
  }
}

}  // namespace

namespace {

// An application frame with a menu, a toolbar and a status bar; its menu
// starts a browse on a thread of its own that shows a queue and sets a tip on
// the frame's toolbar.
struct Language {
  // The queueSource lambda maps field 1 to code and any other field to name.
  std::string code, name;
};

TEST(Driver, FrameMenusToolbarAndAChildThreadShowingAQueue) {
  enum { MENUBAR = -1, FILEMENU = -2, BROWSE = -3, EXIT = -4, TOOLBAR = -10, INSERT = 3001 };
  TestDriver d;
  // Filled before start and captured by reference by the browse thread.
  rt::Queue<Language> languages;
  languages.add({"enu", "English"});
  languages.add({"deu", "Deutsch"});
  d.start([&] {
    Window f(rt::win::Application, "Translation Editor");
    f.add(MENUBAR, ctl::MenuBar);
    f.add(FILEMENU, ctl::Menu, "&File", MENUBAR);
    f.add(BROWSE, ctl::Item, "&Languages", FILEMENU);
    f.add(EXIT, ctl::Item, "E&xit", FILEMENU);
    f.add(TOOLBAR, ctl::ToolBar);
    f.add(INSERT, ctl::Button, "Insert", TOOLBAR);
    f.set(prop::Status, "2");
    f.open();
    while (f.accept()) {
      if (rt::event() != ev::Accepted) continue;
      if (rt::field() == BROWSE) {
        f.set(prop::StatusText, "Browsing", 2);
        // The browse runs on its own thread, so the frame's loop keeps accepting input.
        rt::start([&] {
          Window b(rt::win::Window, "Languages");
          b.add(1, ctl::List);
          b.setProp(1, prop::Format, "20L~Code~@s3@60L~Name~@s20@");
          b.setSource(
              1, rt::queueSource(languages, [](const Language& l, int field) { return field == 1 ? l.code : l.name; }));
          b.open();
          // rt::frame() reaches the application frame from the browse thread to set the toolbar
          // tip.
          rt::frame()->setProp(INSERT, prop::Tip, "Insert a new Record");
          while (b.accept()) {
          }
        });
      }
      // Posted while the frame is the current window, it ends the frame's loop and the program.
      if (rt::field() == EXIT) rt::post(ev::CloseWindow);
    }
  });
  auto frame = d.window("Translation Editor");
  frame.choose("&Languages");
  EXPECT_EQ(frame.get(0, prop::StatusText, 2), "Browsing");
  auto browse = d.window("Languages");
  EXPECT_EQ(browse.rows(1), 2);
  EXPECT_EQ(browse.row(1, 2), (std::vector<std::string>{"deu", "Deutsch"}));
  EXPECT_EQ(frame.get(INSERT, prop::Tip), "Insert a new Record");
  // with() returns because the browse thread sits idle in accept.
  browse.with([&](Window&) {});  // the browse is not modal: the frame takes input meanwhile
  frame.choose("Exit");          // the program ends with its first thread
  EXPECT_TRUE(d.finished());
  EXPECT_TRUE(d.windowTitles().empty());
}

}  // namespace
