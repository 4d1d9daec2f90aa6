// Window managers driven through the test driver: a form over a file with
// requests and responses passed through the thread, translation at open,
// the accept-all pass, close controls, window places in the INI file.
#include <gtest/gtest.h>

#include "classlib_fixture.h"
#include "platform/classlib/iniclass.h"
#include "platform/classlib/toolbar.h"
#include "platform/classlib/windowmanager.h"
#include "platform/core/ini.h"
#include "platform/core/text.h"
#include "platform/ui/driver.h"
#include "platform/ui/thread.h"
#include "platform/ui/window.h"

namespace {

namespace FEQ {
// These are the control numbers for the form's entry and its two buttons.
constexpr int NAME = 1, OK = 2, CANCEL = 3;
}

// A form over the projects file: one entry, OK and Cancel.
class UpdateProject : public cl::WindowManager {
 public:
  explicit UpdateProject(cltest::Data& data) : data_(data), window_(rt::win::Window, "Update Project") {
    window_.add(FEQ::NAME, rt::ctl::Entry, "@s20");
    // The entry reads and writes PRO:PROJECT in the record buffer through this getter and setter,
    // so typing changes the buffer.
    window_.bind(FEQ::NAME, rt::AnyRef([this] { return data_.projects.text("PRO:PROJECT"); },
                                       [this](const std::string& v) { data_.projects.setText("PRO:PROJECT", v); }));
    window_.add(FEQ::OK, rt::ctl::Button, "&OK");
    window_.add(FEQ::CANCEL, rt::ctl::Button, "&Cancel");
  }
  // Init reads the request from the global before the base Init, and it stops early if the base
  // Init returns nonzero. It then clears both globals so the caller only sees the response that
  // Kill stores. A translator is added as an item before the window opens.
  int Init() override {
    data_.errors.SetProcedureName("UpdateProject");
    Request = cl::globalRequest();
    if (int rv = WindowManager::Init()) return rv;
    Errors = &data_.errors;
    cl::globalRequest() = cl::globalResponse() = 0;
    if (translator) AddItem(*translator);
    data_.proRm.Open();
    Primary = &data_.proRm;
    OkControl = FEQ::OK;
    // Pressing Cancel ends the form with RequestCancelled as its response.
    AddItem(FEQ::CANCEL, cl::RequestCancelled);
    Win = &window_;
    window_.open();
    return cl::Level::Benign;
  }
  // Kill runs the base Kill first and returns early if that fails. It then closes the relation
  // manager opened in Init and copies Response into the global response for the caller.
  int Kill() override {
    if (int rv = WindowManager::Kill()) return rv;
    data_.proRm.Close();
    data_.errors.SetProcedureName();
    cl::globalResponse() = Response;
    return cl::Level::Benign;
  }
  // When this stays null, the window opens untranslated.
  cl::TranslatorClass* translator = nullptr;
  std::string nameAtOpen;
  rt::Window& window() { return window_; }

 private:
  cltest::Data& data_;
  rt::Window window_;
};

class WindowManagerTest : public cltest::ClasslibTest {};

}  // namespace

TEST_F(WindowManagerTest, FormInsertsChangesAndDeletesThroughTheThreadGlobals) {
  cltest::Data data(dir);
  rt::TestDriver d;
  int inserted = 0, changed = 0, deleted = 0, cancelled = 0;
  std::string procedureDuring;
  d.start([&] {
    data.proRm.Open();
    cl::globalRequest() = cl::InsertRecord;
    // Each Run gets a temporary form. The response is read from the global that its Kill stored.
    UpdateProject(data).Run();
    inserted = cl::globalResponse();

    // The first insert took auto-number 1, so that is the record the later forms work on.
    data.fetchProject(1);
    cl::globalRequest() = cl::ChangeRecord;
    UpdateProject(data).Run();
    changed = cl::globalResponse();

    data.fetchProject(1);
    cl::globalRequest() = cl::ChangeRecord;
    UpdateProject(data).Run();
    cancelled = cl::globalResponse();

    data.fetchProject(1);
    cl::globalRequest() = cl::DeleteRecord;
    UpdateProject form(data);
    // DeleteForm makes a delete request show the record first, and OK then deletes it.
    form.DeleteAction = cl::WindowManager::DeleteForm;
    form.Run();
    deleted = cl::globalResponse();
    data.proRm.Close();
  });
  // Insert: the new record gets the first auto-number.
  auto w = d.window("Update Project");
  w.type(FEQ::NAME, "Alpha");
  w.press(FEQ::OK);
  // Change: the form shows the record.
  w = d.window("Update Project");
  EXPECT_EQ(w.text(FEQ::NAME), "Alpha");
  w.type(FEQ::NAME, "Beta");
  // Buttons can be pressed by their text as well as by control number.
  w.press("OK");
  // Cancel of a change: nothing written.
  w = d.window("Update Project");
  EXPECT_EQ(w.text(FEQ::NAME), "Beta");
  w.type(FEQ::NAME, "Gamma");
  w.press("Cancel");
  // Delete form: shows the stored record (the cancelled change left it alone); OK deletes.
  w = d.window("Update Project");
  EXPECT_EQ(w.text(FEQ::NAME), "Beta");
  w.press(FEQ::OK);
  ASSERT_TRUE(d.finished());
  EXPECT_EQ(inserted, cl::RequestCompleted);
  EXPECT_EQ(changed, cl::RequestCompleted);
  EXPECT_EQ(cancelled, cl::RequestCancelled);
  EXPECT_EQ(deleted, cl::RequestCompleted);
  // Init cleared the global request, and nothing set it again afterwards.
  EXPECT_EQ(cl::globalRequest(), 0);
  EXPECT_TRUE(data.errors.shown.empty());

  ASSERT_EQ(data.proFm.Open(), cl::Level::Benign);
  // The delete form removed the only record.
  EXPECT_EQ(data.projects.records(), 0);
  data.proFm.Close();
}

TEST_F(WindowManagerTest, ChangedValueIsStoredAndCancelPutsTheBufferBack) {
  cltest::Data data(dir);
  rt::TestDriver d;
  std::string bufferAfterCancel;
  d.start([&] {
    data.proRm.Open();
    data.addProject("Alpha", 0);
    data.fetchProject(1);
    cl::globalRequest() = cl::ChangeRecord;
    UpdateProject(data).Run();
    bufferAfterCancel = rt::clip(data.projects.text("PRO:PROJECT"));
    data.proRm.Close();
  });
  auto w = d.window("Update Project");
  w.type(FEQ::NAME, "Changed");
  // Closing the window with a changed entry counts as a cancel, and the buffer is put back to
  // "Alpha".
  w.close();
  ASSERT_TRUE(d.finished());
  EXPECT_EQ(bufferAfterCancel, "Alpha");
}

TEST_F(WindowManagerTest, DeleteRequestRefusedWhenTheFormCannotDelete) {
  cltest::Data data(dir);
  rt::TestDriver d;
  int response = -1;
  d.start([&] {
    data.proRm.Open();
    data.addProject("Alpha", 0);
    data.fetchProject(1);
    cl::globalRequest() = cl::DeleteRecord;
    UpdateProject form(data);
    // DeleteNone makes a delete request fail at once: Run returns RequestCancelled, shows the
    // exact message, and the record stays.
    form.DeleteAction = cl::WindowManager::DeleteNone;
    response = form.Run();
    data.proRm.Close();
  });
  ASSERT_TRUE(d.finished());  // the form ended without waiting for input
  EXPECT_EQ(response, cl::RequestCancelled);
  ASSERT_EQ(data.errors.shown.size(), 1u);
  EXPECT_EQ(data.errors.shown[0].text, "This procedure cannot delete a record.");
  ASSERT_EQ(data.proFm.Open(), cl::Level::Benign);
  EXPECT_EQ(data.projects.records(), 1);
  data.proFm.Close();
}

TEST_F(WindowManagerTest, AcceptAllPassStopsAtABlankRequiredEntry) {
  cltest::Data data(dir);
  rt::TestDriver d;
  std::vector<int> acceptedDuringPass;
  struct Form : UpdateProject {
    using UpdateProject::UpdateProject;
    std::vector<int>* log = nullptr;
    int TakeAccepted() override {
      // InAcceptAll is true only during the pass that OK starts, so this logs just the fields
      // accepted in that pass.
      if (InAcceptAll()) log->push_back(rt::field());
      return UpdateProject::TakeAccepted();
    }
  };
  int response = 0;
  d.start([&] {
    data.proRm.Open();
    cl::globalRequest() = cl::InsertRecord;
    Form form(data);
    form.log = &acceptedDuringPass;
    // Setting Req to "1" marks the entry as required, so a blank entry stops the pass.
    form.window().setProp(FEQ::NAME, rt::prop::Req, "1");
    response = form.Run();
    data.proRm.Close();
  });
  auto w = d.window("Update Project");
  w.press(FEQ::OK);
  EXPECT_TRUE(w.isOpen());  // nothing saved: the name is required
  // After the stopped pass, the focus is on the blank required entry.
  w.with([](rt::Window& win) { EXPECT_EQ(win.focus(), FEQ::NAME); });
  w.type(FEQ::NAME, "Alpha");
  w.press(FEQ::OK);
  ASSERT_TRUE(d.finished());
  EXPECT_EQ(response, cl::RequestCompleted);
  // Across both OK presses, NAME is logged only once.
  EXPECT_EQ(acceptedDuringPass, std::vector<int>{FEQ::NAME});
}

TEST_F(WindowManagerTest, TranslatorTranslatesTheWindowWhenItOpens) {
  cltest::Data data(dir);
  rt::TestDriver d;
  cl::TranslatorClass tr;
  tr.Init();
  tr.AddTranslation("Update Project", "Projekt bearbeiten");
  tr.AddTranslation("&Cancel", "&Abbrechen");
  d.start([&] {
    data.proRm.Open();
    cl::globalRequest() = cl::InsertRecord;
    UpdateProject form(data);
    form.translator = &tr;
    form.Run();
    data.proRm.Close();
  });
  auto w = d.window("Projekt bearbeiten");
  EXPECT_EQ(w.get(FEQ::CANCEL, rt::prop::Text), "&Abbrechen");
  // OK has no translation, so it keeps its text.
  EXPECT_EQ(w.get(FEQ::OK, rt::prop::Text), "&OK");
  w.press(FEQ::CANCEL);
  EXPECT_TRUE(d.finished());
}

TEST_F(WindowManagerTest, WindowPlaceIsKeptAcrossRunsInTheIniFile) {
  std::string iniName = (dir / "zltest.INI").string();
  // Each run opens a window at Xpos 10 with width 200. WindowKey names the INI section that keeps
  // the window's place between runs.
  auto run = [&](rt::TestDriver& d, long long* seenX) {
    d.start([&, seenX] {
      cl::INIClass ini;
      ini.Init(iniName);
      rt::Window window(rt::win::Window, "Placed");
      window.setProp(0, rt::prop::Xpos, 10LL);
      window.setProp(0, rt::prop::Width, 200LL);
      window.add(1, rt::ctl::Button, "Close");
      struct Wm : cl::WindowManager {
      } wm;
      wm.Init();
      wm.INIMgr = &ini;
      wm.WindowKey = "PlacedProc";
      wm.AddItem(1, cl::RequestCancelled);
      wm.Win = &window;
      window.open();
      wm.Ask();
      *seenX = window.propNumber(0, rt::prop::Xpos);
      wm.Kill();
    });
  };
  {
    rt::TestDriver d;
    long long x = 0;
    run(d, &x);
    auto w = d.window("Placed");
    EXPECT_EQ(w.get(0, rt::prop::Xpos), "10");
    // These moves are written to the INI file when the window closes.
    w.set(0, rt::prop::Xpos, "123");
    w.set(0, rt::prop::Ypos, "45");
    w.press(1);
    ASSERT_TRUE(d.finished());
  }
  // The saved X position is under the PlacedProc section as XPos.
  EXPECT_EQ(rt::getIni("PlacedProc", "XPos", "", iniName), "123");
  {
    rt::TestDriver d;
    long long x = 0;
    run(d, &x);
    auto w = d.window("Placed");
    // The second run puts back the saved position in place of the window's own Xpos 10. The width
    // keeps 200.
    EXPECT_EQ(w.get(0, rt::prop::Xpos), "123");
    EXPECT_EQ(w.get(0, rt::prop::Ypos), "45");
    EXPECT_EQ(w.get(0, rt::prop::Width), "200");
    w.close();
    ASSERT_TRUE(d.finished());
  }
}

TEST_F(WindowManagerTest, FatalFromAnAcceptedHandlerEndsTheWindow) {
  rt::TestDriver d;
  bool killed = false;
  d.start([&] {
    rt::Window window(rt::win::Window, "About");
    window.add(1, rt::ctl::Button, "Exit");
    struct About : cl::WindowManager {
      int TakeAccepted() override {
        WindowManager::TakeAccepted();
        // Returning Fatal for control 1 ends Ask. The later Kill must still succeed and close the
        // window.
        return rt::field() == 1 ? cl::Level::Fatal : cl::Level::Benign;
      }
    } wm;
    wm.Init();
    wm.Win = &window;
    window.open();
    wm.Ask();
    killed = wm.Kill() == cl::Level::Benign && !window.isOpen();
  });
  d.window("About").press(1);
  ASSERT_TRUE(d.finished());
  EXPECT_TRUE(killed);
}

TEST_F(WindowManagerTest, RunForAnUpdateProcedurePassesRequestAndResponse) {
  rt::TestDriver d;
  int seenRequest = -1, result = -1, viewResult = -1;
  bool ranInView = false;
  d.start([&] {
    struct Browse : cl::WindowManager {
      int* seen = nullptr;
      bool* ranInView = nullptr;
      void RunProcedure(int number) override {
        if (Request == cl::ViewRecord) *ranInView = true;
        *seen = cl::globalRequest() * 10 + number;
        cl::globalRequest() = 0;
        cl::globalResponse() = cl::RequestCompleted;
      }
    } b;
    b.seen = &seenRequest;
    b.ranInView = &ranInView;
    b.Init();
    result = b.Run(1, cl::ChangeRecord);
    // When the caller's own Request is ViewRecord, Run returns RequestCancelled without calling
    // RunProcedure.
    b.Request = cl::ViewRecord;
    viewResult = b.Run(1, cl::ChangeRecord);
  });
  ASSERT_TRUE(d.finished());
  EXPECT_EQ(seenRequest, 21);
  EXPECT_EQ(result, cl::RequestCompleted);
  EXPECT_EQ(viewResult, cl::RequestCancelled);
  EXPECT_FALSE(ranInView);
}

TEST_F(WindowManagerTest, DuplicateKeyKeepsTheFormOpen) {
  cltest::Data data(dir);
  rt::TestDriver d;
  int response = 0;
  d.start([&] {
    data.proRm.Open();
    data.addProject("Alpha", 0);
    cl::globalRequest() = cl::InsertRecord;
    response = UpdateProject(data).Run();
    data.proRm.Close();
  });
  auto w = d.window("Update Project");
  // The project key ignores case, so "ALPHA" clashes with "Alpha". The error keeps the form open
  // and names Pro:KProject, and retyping "Beta" lets the insert complete.
  w.type(FEQ::NAME, "ALPHA");  // the project key ignores case
  w.press(FEQ::OK);
  EXPECT_TRUE(w.isOpen());
  ASSERT_EQ(data.errors.shown.size(), 1u);
  EXPECT_EQ(data.errors.shown[0].caption, "Duplicate Key Error");
  EXPECT_NE(data.errors.shown[0].text.find("Pro:KProject"), std::string::npos);
  w.type(FEQ::NAME, "Beta");
  w.press(FEQ::OK);
  ASSERT_TRUE(d.finished());
  EXPECT_EQ(response, cl::RequestCompleted);
  ASSERT_EQ(data.proFm.Open(), cl::Level::Benign);
  EXPECT_EQ(data.projects.records(), 2);
  data.proFm.Close();
}

TEST_F(WindowManagerTest, ToolbarInsertButtonSavesAndStartsAnotherRecord) {
  cltest::Data data(dir);
  rt::TestDriver d;
  int response = 0, vcr = -1;
  d.start([&] {
    data.proRm.Open();
    cl::globalRequest() = cl::InsertRecord;
    struct Form : UpdateProject {
      using UpdateProject::UpdateProject;
      cl::ToolbarClass toolbar;
      cl::ToolbarUpdateClass target;
      // The Insert button is added after the base Init has opened the window. The toolbar is added
      // as an item so it gets the window's events, and its target saves through OK.
      int Init() override {
        if (int rv = UpdateProject::Init()) return rv;
        window().add(cl::ToolbarButton::Insert, rt::ctl::Button, "Insert");
        toolbar.Init(&window());
        target.Request = Request;
        target.OkControl = FEQ::OK;
        toolbar.AddTarget(target, FEQ::NAME);
        AddItem(toolbar);
        return cl::Level::Benign;
      }
    } form(data);
    response = form.Run();
    vcr = cl::vcrRequest();
    data.proRm.Close();
  });
  auto w = d.window("Update Project");
  w.type(FEQ::NAME, "First");
  // Insert saves "First" and starts a new blank record in the same form.
  w.press(cl::ToolbarButton::Insert);
  EXPECT_TRUE(w.isOpen());
  EXPECT_EQ(w.text(FEQ::NAME), "");  // a new record
  w.type(FEQ::NAME, "Second");
  w.press(FEQ::OK);
  ASSERT_TRUE(d.finished());
  EXPECT_EQ(response, cl::RequestCompleted);
  // After the form ends, the global VCR request is back to VCRNone.
  EXPECT_EQ(vcr, cl::VCRNone);
  ASSERT_EQ(data.proFm.Open(), cl::Level::Benign);
  EXPECT_EQ(data.projects.records(), 2);
  data.proFm.Close();
}
