// The smaller parts the user meets in windows, played through the test
// driver: popup menus, the file lookup and field history.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classlib_fixture.h"
#include "platform/classlib/popup.h"
#include "platform/classlib/selectfile.h"
#include "platform/classlib/windowmanager.h"
#include "platform/ui/driver.h"
#include "platform/ui/thread.h"
#include "platform/ui/window.h"

namespace {
class WindowParts : public cltest::ClasslibTest {};
}  // namespace

TEST_F(WindowParts, PopupMimicsButtonsTranslatesAndTellsItsEventsApart) {
  rt::TestDriver d;
  std::vector<std::string> log;
  d.start([&] {
    rt::Window window(rt::win::Window, "Files");
    window.add(1, rt::ctl::List);
    window.add(2, rt::ctl::Button, "&Tag");
    window.add(3, rt::ctl::Button, "&Delete");
    window.disable(3);
    cl::TranslatorClass tr;
    tr.Init();
    tr.AddTranslation("&Tag", "&Markieren");
    struct Wm : cl::WindowManager {
      cl::PopupClass popup;
      std::vector<std::string>* log = nullptr;
      // FromMenu tells whether the Accepted on button 2 came from the popup's mimic item or from a
      // real click.
      int TakeAccepted() override {
        if (rt::field() == 2) log->push_back(popup.FromMenu() ? "tag from menu" : "tag by button");
        return WindowManager::TakeAccepted();
      }
      // A right-click alert on the list opens the popup, and the name of the chosen item is
      // logged.
      int TakeFieldEvent() override {
        if (rt::event() == rt::ev::AlertKey && rt::keycode() == rt::key::MouseRight)
          log->push_back("chose " + popup.Ask());
        return cl::Level::Benign;
      }
    } wm;
    wm.log = &log;
    wm.Init();
    wm.popup.Init(&window);
    wm.popup.SetTranslator(tr);
    // A mimic item takes its text and enabled state from the button it stands for, and choosing it
    // presses that button.
    wm.popup.AddItemMimic("TagOne", 2);
    // A "-" item is a separator between the two mimic items.
    wm.popup.AddItem("-", "STAG::Separator1");
    wm.popup.AddItemMimic("DeleteOne", 3);
    wm.AddItem(wm.popup);
    wm.Win = &window;
    window.open();
    // This registers the right mouse button as an alert key on the list, so the press arrives as
    // an AlertKey field event.
    window.alert(rt::key::MouseRight, 1);
    wm.Ask();
    wm.Kill();
  });
  auto w = d.window("Files");
  w.pressKey(1, rt::key::MouseRight);
  auto menu = d.box();
  EXPECT_EQ(menu.kind, rt::DialogRequest::Popup);
  // In the menu text, the first item shows the translation of "&Tag", then the separator, then the
  // disabled button's item marked with "~".
  EXPECT_EQ(menu.text, "&Markieren|-|~&Delete");  // translated; the disabled button's item disabled
  // Choosing the first item logs "chose TagOne" and then presses button 2 from the menu. The real
  // press that follows logs "tag by button".
  d.answer("Markieren");
  w.press(2);
  w.close();
  ASSERT_TRUE(d.finished());
  EXPECT_EQ(log, (std::vector<std::string>{"chose TagOne", "tag from menu", "tag by button"}));
}

TEST_F(WindowParts, SelectFileShowsTheFileDialogWithItsMasks) {
  rt::TestDriver d;
  std::string chosen = "unset", cancelled = "unset";
  d.start([&] {
    cl::SelectFileClass s;
    s.Init();
    s.WindowTitle = "Translation File";
    s.DefaultDirectory = ".\\";
    s.DefaultFile = "*.ltf";
    s.AddMask("LTF Files", "*.ltf");
    s.AddMask("TopSpeed File", "*.tps");
    s.AddMask("All", "*.*");
    // Ask is called twice. The first call gets a file chosen, and the second is cancelled and
    // returns an empty string.
    chosen = s.Ask();
    cancelled = s.Ask();
  });
  auto box = d.box();
  EXPECT_EQ(box.kind, rt::DialogRequest::File);
  EXPECT_EQ(box.title, "Translation File");
  EXPECT_EQ(box.extensions.value_or(""), "LTF Files|*.ltf|TopSpeed File|*.tps|All|*.*");
  // The dialog's starting file is DefaultDirectory followed directly by DefaultFile.
  EXPECT_EQ(box.file, ".\\*.ltf");
  // This is an open dialog, not a save dialog.
  EXPECT_FALSE(box.flags & rt::filedlg::Save);
  d.chooseFile("fr.ltf");
  d.cancel();
  ASSERT_TRUE(d.finished());
  EXPECT_EQ(chosen, "fr.ltf");
  EXPECT_EQ(cancelled, "");
}

TEST_F(WindowParts, HistoryKeyPutsBackTheLastSavedValue) {
  cltest::Data data(dir);
  rt::TestDriver d;
  constexpr int NAME = 1, OK = 2;
  // The history key is Ctrl+H.
  constexpr int kHistory = rt::key::Ctrl | 'H';
  struct Form : cl::WindowManager {
    cltest::Data* data = nullptr;
    rt::Window window{rt::win::Window, "Project"};
    int Init() override {
      // Request comes from the global before the base Init runs, so the manager knows it is an
      // insert.
      Request = cl::globalRequest();
      WindowManager::Init();
      Errors = &data->errors;
      Primary = &data->proRm;
      OkControl = OK;
      HistoryKey = kHistory;
      // AddHistoryField ties the NAME control to PRO:PROJECT, so the history key restores that
      // field's last saved value into the control.
      AddHistoryField(NAME, "PRO:PROJECT");
      window.add(NAME, rt::ctl::Entry, "@s20");
      window.bind(NAME, rt::AnyRef([this] { return data->projects.text("PRO:PROJECT"); },
                                   [this](const std::string& v) { data->projects.setText("PRO:PROJECT", v); }));
      window.add(OK, rt::ctl::Button, "OK");
      Win = &window;
      window.open();
      return cl::Level::Benign;
    }
  };
  d.start([&] {
    data.proRm.Open();
    // The form runs twice, each time as an insert, so the second form has the first one's save to
    // recall.
    for (int i = 0; i < 2; ++i) {
      cl::globalRequest() = cl::InsertRecord;
      Form f;
      f.data = &data;
      f.Run();
    }
    data.proRm.Close();
  });
  auto w = d.window("Project");
  w.type(NAME, "First project");
  w.press(OK);
  w = d.window("Project");
  // The second insert starts blank, and the history key fills in "First project".
  EXPECT_EQ(w.text(NAME), "");
  w.pressKey(NAME, kHistory);
  EXPECT_EQ(w.text(NAME), "First project");
  // The name must change here, or the second insert would clash with the unique project key.
  w.type(NAME, "Second project");  // the project name is a unique key
  w.press(OK);
  ASSERT_TRUE(d.finished());
  ASSERT_EQ(data.proFm.Open(), cl::Level::Benign);
  EXPECT_EQ(data.projects.records(), 2);
  data.proFm.Close();
}
