// The class-library adapters: the tip tables, the translators of the four
// variants over their engines, error messages translated once while the
// program's own boxes stay translated through the hook, translated error
// blocks, toolbar tips by target and request, and a browse's toolbar target.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "library/adapters.h"
#include "platform/classlib/levels.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/display.h"
#include "platform/ui/window.h"
#include "tests/support/scratch.h"

namespace zl {
namespace {

namespace p = rt::prop;

// Adds a typed entry of any entry type.
void add(ZLTYPCT& e, const char* type, const char* source, const char* replacement) {
  e.ADDTRANSLATION(type, source, ' ', replacement, ' ');
}

// ---- tip tables ----------------------------------------------------------------------

TEST(TipTables, BytesAndRows) {
  // Count, then (control LE, length, text): the insert table in full.
  const std::string insert = std::string("\x02", 1) +
                             "\xB9\x0B\x1B"
                             "Save record and add another" +
                             "\xC1\x0B\x1B"
                             "Save record and add another";
  EXPECT_EQ(tips::formInsert(), insert);
  struct Case {
    std::string_view table;
    std::vector<int> controls;
  } cases[] = {
      {tips::formInsert(), {3001, 3009}},
      {tips::formChange(), {3005, 3006, 3007, 3008, 3009, 3010, 3001}},
      {tips::relTree(), {3005, 3006, 3007, 3008, 3009, 3010}},
      {tips::listBox(), {3009, 3005, 3006, 3007, 3008, 3009, 3010, 3001}},
  };
  for (const Case& c : cases) {
    std::vector<int> controls;
    for (const cl::TipRow& r : cl::WalkTipTable(c.table)) controls.push_back(r.control);
    EXPECT_EQ(controls, c.controls);
  }
  // The texts are the class library's own.
  EXPECT_EQ(tips::formInsert(), cl::FormInsertTips());
  EXPECT_EQ(tips::formChange(), cl::FormChangeTips());
  EXPECT_EQ(tips::relTree(), cl::RelTreeTips());
  EXPECT_EQ(tips::listBox(), cl::ListBoxTips());
}

// ---- error manager --------------------------------------------------------------------

// The program's message hook: its engine's translated box.
ZLTYPPICCT* g_engine = nullptr;
long TranslatedMessage(const std::string& text, const rt::Opt& caption, const rt::Opt& icon, const std::string& buttons,
                       long defaultButton, long style) {
  return g_engine->TMESSAGE(text, caption, icon, buttons, defaultButton, style);
}

class ErrorManager : public ::testing::Test {
 protected:
  void SetUp() override {
    rt::setHooks(rt::HookSet{});
    display = std::make_shared<rt::HeadlessDisplay>();
    rt::setDisplay(display);
    e.INIT();
    g_engine = &e;
    // Second translations show a text translated twice.
    for (auto [s, r] : std::vector<std::pair<const char*, const char*>>{{"Oops", "Hoppla"},
                                                                        {"Hoppla", "TWICE"},
                                                                        {"Something failed", "Etwas ging schief"},
                                                                        {"Etwas ging schief", "TWICE"},
                                                                        {"Hello", "Hallo"}})
      e.ADDTRANSLATION(s, r);
    e.INITHOOKS(TranslatedMessage, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    e.SETHOOKS(0);
  }
  void TearDown() override {
    rt::setHooks(rt::HookSet{});
    rt::setDisplay(nullptr);
    g_engine = nullptr;
  }
  std::string block() { return cl::makeErrorBlock({{900, cl::Level::Notify, "Oops", "Something failed"}}); }
  std::shared_ptr<rt::HeadlessDisplay> display;
  ZLTYPPICCT e;
};

TEST_F(ErrorManager, HookedErrorShownTranslatedOnceAndProgramBoxesStillTranslated) {
  VQTYPPICERRORCLASS errors;
  errors.Init(e, 1);
  errors.AddErrors(block());
  errors.Throw(900);
  errors.Throw(900);
  rt::message("Hello");
  const auto shown = display->shown();
  ASSERT_EQ(shown.size(), 3u);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(shown[i].text, "Etwas ging schief");
    EXPECT_EQ(shown[i].caption, "Hoppla");
  }
  EXPECT_EQ(shown[2].text, "Hallo");  // the hook is still in force
  EXPECT_TRUE(std::holds_alternative<rt::MessageHook>(rt::getHook(1)));
}

TEST_F(ErrorManager, UnhookedErrorGoesThroughTheHook) {
  VQTYPPICERRORCLASS errors;
  errors.Init(e, 0);
  errors.AddErrors(block());
  errors.Throw(900);
  ASSERT_EQ(display->shown().size(), 1u);
  EXPECT_EQ(display->shown()[0].text, "TWICE");  // what HOOKED prevents
}

// A message hook that was in force before the engine was set up (another
// library's): the engine keeps it as the runtime's default.
std::vector<std::string> g_foreign;
long ForeignMessage(const std::string& text, const rt::Opt& caption, const rt::Opt& icon, const std::string& buttons,
                    long defaultButton, long style) {
  g_foreign.push_back(text);
  return rt::rawMessage("foreign: " + text, caption, icon, buttons, defaultButton, style);
}

TEST_F(ErrorManager, HookedBoxTakesTheSavedDefaultHookAndWithoutEngineTheProgramsHook) {
  // Hooked with an engine: the message hook is put back to the saved
  // default for the box, so the earlier hook shows it.
  g_foreign.clear();
  e.UNSETHOOKS(0);
  rt::setHook(1, rt::MessageHook(ForeignMessage));
  e.INITHOOKS(TranslatedMessage, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  e.SETHOOKS(0);
  {
    VQTYPPICERRORCLASS errors;
    errors.Init(e, 1);
    errors.AddErrors(block());
    errors.Throw(900);
  }
  ASSERT_EQ(display->shown().size(), 1u);
  EXPECT_EQ(display->shown()[0].text, "foreign: Etwas ging schief");
  EXPECT_EQ(g_foreign, (std::vector<std::string>{"Etwas ging schief"}));
  EXPECT_TRUE(std::holds_alternative<rt::MessageHook>(rt::getHook(1)));

  // Hooked without an engine there is no hook of its own to take away: its
  // untranslated texts reach the program's hook, which translates them.
  e.UNSETHOOKS(0);
  e.INITHOOKS(TranslatedMessage, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  e.SETHOOKS(0);
  {
    VQSTRERRORCLASS errors;
    errors.Init(std::uint8_t{1});
    errors.AddErrors(block());
    errors.Throw(900);
  }
  ASSERT_EQ(display->shown().size(), 2u);
  EXPECT_EQ(display->shown()[1].text, "foreign: Etwas ging schief");
  EXPECT_EQ(display->shown()[1].caption, "Hoppla");
}

TEST_F(ErrorManager, DefaultErrorsArriveTranslatedAndRowsStayValid) {
  VQTYPPICERRORCLASS errors;
  errors.Init(e, 1);
  const std::size_t defaults = errors.Count();
  ASSERT_GT(defaults, 0u);
  ASSERT_EQ(errors.blockCount(), 1u);  // the defaults went through the adapter

  // Long texts are cut before translation: title to 63, message to 255.
  const std::string title(70, 't'), message(255, 'm');
  add(e, "String", std::string(63, 't').c_str(), "Kurzer Titel");
  errors.AddErrors(cl::makeErrorBlock({{901, cl::Level::Notify, title, message}}));
  errors.AddErrors(block());
  const cl::ErrorEntry* first = errors.Find(901);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->title, "Kurzer Titel");
  EXPECT_EQ(first->message, message);
  // A later call has a block of its own: the earlier rows still read right.
  errors.AddErrors(cl::makeErrorBlock({{902, cl::Level::Notify, "Oops", "x"}}));
  EXPECT_EQ(errors.Find(901)->title, "Kurzer Titel");
  EXPECT_EQ(errors.Find(900)->message, "Etwas ging schief");
  EXPECT_EQ(errors.blockCount(), 4u);

  // INIT again starts afresh; KILL releases every block.
  errors.Init(e, 1);
  EXPECT_EQ(errors.Find(901), nullptr);
  EXPECT_EQ(errors.Count(), defaults);
  errors.Kill();
  EXPECT_EQ(errors.blockCount(), 0u);
}

TEST_F(ErrorManager, WithoutEngineTextsPassClipped) {
  VQSTRERRORCLASS errors;
  errors.Init(std::uint8_t{0});
  EXPECT_EQ(errors.TRANSLATEERROR("Oops   "), "Oops");
  errors.AddErrors(block());
  EXPECT_EQ(errors.Find(900)->title, "Oops");
}

// ---- translators ----------------------------------------------------------------------

template <class Translator>
class Translators : public ::testing::Test {};
using TranslatorTypes =
    ::testing::Types<VQSTRTRANSLATORCLASS, VQSTRPICTRANSLATORCLASS, VQTYPTRANSLATORCLASS, VQTYPPICTRANSLATORCLASS>;
TYPED_TEST_SUITE(Translators, TranslatorTypes);

TYPED_TEST(Translators, SendEverythingToTheEngine) {
  using Engine = std::remove_pointer_t<decltype(TypeParam::ENGINE)>;
  zltest::WorkFolder dir;  // the engine's built-in file, where KILL exports the misses
  Engine engine;
  ZLPICCT german;
  german.INIT(1031, 0, 0);
  TypeParam t;
  t.Init();  // does nothing
  EXPECT_FALSE(engine.hasTables());
  if constexpr (PictureAwareEngine<Engine>) {
    t.Init(engine, german, ZLSTRCT::FlagExport);
    EXPECT_EQ(engine.PC, &german);
    EXPECT_EQ(t.TranslateString("@d6"), german.TRANSLATEPICTURE("@D6"));
  } else {
    t.Init(engine, ZLSTRCT::FlagExport);
    EXPECT_EQ(t.TranslateString("@d6"), "@d6");
  }
  EXPECT_TRUE(engine.hasTables());
  EXPECT_EQ(engine.EXPORTFLAG, 1);
  t.AddTranslation("Save", "Speichern");
  if constexpr (std::is_base_of_v<ZLTYPCT, Engine>) {  // window texts have entry types of their own
    add(engine, "Text", "Save", "Speichern");
    add(engine, "WinTitle", "Save", "Speichern");
  }
  t.AddTranslation(cl::TranslatorGroup{{"Close", "Schliessen"}});  // ignored
  EXPECT_EQ(t.TranslateString("Save"), "Speichern");
  EXPECT_EQ(t.TranslateString("Close"), "Close");

  rt::Window w(rt::win::Window, "Save");
  for (int feq = 1; feq <= 3; ++feq) w.add(feq, rt::ctl::Button, "Save");
  t.TranslateControl(1, w);
  EXPECT_EQ(w.prop(1, p::Text), "Speichern");
  EXPECT_EQ(w.prop(2, p::Text), "Save");
  t.TranslateControls(2, 3, w);
  EXPECT_EQ(w.prop(3, p::Text), "Speichern");
  EXPECT_EQ(w.title(), "Save");
  t.TranslateWindow(w);
  EXPECT_EQ(w.title(), "Speichern");

  t.Kill();
  EXPECT_FALSE(engine.hasTables());
}

// ---- toolbar targets ---------------------------------------------------------------

class Toolbar : public ::testing::Test {
 protected:
  void SetUp() override {
    e.INIT();
    for (int feq = 3001; feq <= 3011; ++feq) w.add(feq, rt::ctl::Button, "");
    w.add(1, rt::ctl::Entry, "@s20");
    w.add(2, rt::ctl::List);
    add(e, "ToolTip", "Save record and add another", "Speichern und neu");
    add(e, "ToolTip", "Save changes and go to next record", "Speichern, weiter");
    add(e, "ToolTip", "Save this record and add a new one", "Speichern, neuer");
    add(e, "ToolTip", "Go to the Next Record", "Naechster Satz");
    add(e, "ToolTip", "Insert a new Record", "Neuer Satz");
    add(e, "ToolTip", "Go to parent record", "Zum Elternsatz");
    toolbar.Init(&w);
    tip.Init(e);
  }
  std::vector<int> tipped() {
    std::vector<int> out;
    for (int feq = 3001; feq <= 3011; ++feq)
      if (!w.prop(feq, p::Tip).empty()) out.push_back(feq);
    return out;
  }
  ZLTYPCT e;
  rt::Window w{rt::win::Window, "Form"};
  cl::ToolbarClass toolbar;
  VQTYPTIPCT tip;
};

TEST_F(Toolbar, FormTipsByRequest) {
  struct Case {
    int request;
    std::vector<int> tipped;
  } cases[] = {
      {cl::InsertRecord, {3001, 3009}},
      {cl::ChangeRecord, {3001, 3005, 3006, 3007, 3008, 3009, 3010}},
      {cl::DeleteRecord, {}},
      {cl::ViewRecord, {}},
  };
  for (const Case& c : cases) {
    for (int feq = 3001; feq <= 3011; ++feq) w.setProp(feq, p::Tip, "");
    VQTYPTOOLBARUPDATECLASS form;
    form.SETTIPCLASS(tip);
    form.Request = c.request;
    toolbar.AddTarget(form, 1);
    form.TakeToolbar();
    EXPECT_EQ(tipped(), c.tipped) << c.request;
    if (c.request == cl::InsertRecord) {
      EXPECT_EQ(w.prop(3001, p::Tip), "Speichern und neu");
      EXPECT_EQ(w.prop(3009, p::Tip), "Speichern und neu");
    }
    if (c.request == cl::ChangeRecord) {
      EXPECT_EQ(w.prop(3009, p::Tip), "Speichern, weiter");
      EXPECT_EQ(w.prop(3001, p::Tip), "Speichern, neuer");
      EXPECT_EQ(w.prop(3005, p::Tip), "Save changes and go to last record");  // no entry: as is
    }
    toolbar.RemoveTarget(form);
  }
}

TEST_F(Toolbar, TreeAndListTips) {
  VQTYPTOOLBARRELTREECLASS tree;
  tree.SETTIPCLASS(tip);
  toolbar.AddTarget(tree, 2);
  tree.TakeToolbar();
  EXPECT_EQ(tipped(), (std::vector<int>{3005, 3006, 3007, 3008, 3009, 3010}));
  EXPECT_EQ(w.prop(3006, p::Tip), "Zum Elternsatz");
  toolbar.RemoveTarget(tree);

  VQTYPTOOLBARLISTBOXCLASS list;
  list.SETTIPCLASS(tip);
  toolbar.AddTarget(list, 2);
  list.TakeToolbar();
  EXPECT_EQ(w.prop(3009, p::Tip), "Naechster Satz");
  EXPECT_EQ(w.prop(3001, p::Tip), "Neuer Satz");
  toolbar.RemoveTarget(list);
}

// The string engines leave a child window's controls from 3000 on alone when
// they translate a window; the toolbar's tips are translated all the same,
// and the buttons' own texts stay as they are.
TEST(ToolbarTips, StringEnginesTranslateTheTipsOfTheToolbarButtons) {
  rt::Window w{rt::win::Window, "Form"};
  for (int feq = 3001; feq <= 3011; ++feq) w.add(feq, rt::ctl::Button, "Go");
  cl::ToolbarClass toolbar;
  toolbar.Init(&w);
  ZLSTRPICCT e;
  e.INIT();
  e.ADDTRANSLATION("Go to the Next Record", "Naechster Satz");
  e.ADDTRANSLATION("Go", "Los");
  VQSTRPICTIPCT tip;
  tip.Init(e);
  VQSTRPICTOOLBARLISTBOXCLASS list;
  list.SETTIPCLASS(tip);
  toolbar.AddTarget(list, 2);
  list.TakeToolbar();
  EXPECT_EQ(w.prop(3009, p::Tip), "Naechster Satz");
  EXPECT_EQ(w.prop(3005, p::Tip), "Go to the Last Page");  // no entry: as is
  EXPECT_EQ(w.prop(3009, p::Text), "Go");
  toolbar.RemoveTarget(list);

  // On an application frame every control is the engine's anyway.
  rt::Window frame{rt::win::Application, "Frame"};
  frame.add(3009, rt::ctl::Button, "Go");
  tip.SETTIPS(tips::listBox(), &frame);
  EXPECT_EQ(frame.prop(3009, p::Tip), "Naechster Satz");
  EXPECT_EQ(frame.prop(3009, p::Text), "Los");
}

TEST_F(Toolbar, WithoutTipObjectTheClassLibrarysTips) {
  VQTYPTOOLBARUPDATECLASS form;
  form.Request = cl::InsertRecord;
  toolbar.AddTarget(form, 1);
  form.TakeToolbar();
  EXPECT_EQ(w.prop(3001, p::Tip), "Save record and add another");
  // A tip object without an engine sets nothing.
  VQTYPTIPCT bare;
  for (int feq = 3001; feq <= 3011; ++feq) w.setProp(feq, p::Tip, "");
  form.SETTIPCLASS(bare);
  form.TakeToolbar();
  EXPECT_TRUE(tipped().empty());
  toolbar.RemoveTarget(form);
}

// ---- browse ------------------------------------------------------------------------------

class Browse : public Toolbar {};

TEST_F(Browse, QueryControlBecomesTheLocateButtonAndTipsAreTranslated) {
  namespace B = cl::ToolbarButton;
  w.add(10, rt::ctl::Button, "&Insert");
  w.add(11, rt::ctl::Button, "&Change");
  w.add(12, rt::ctl::Button, "&Query");
  VQTYPBROWSECLASS browse;
  browse.SETZLTYPCLASS(e);
  browse.ListControl = 2;
  browse.InsertControl = 10;
  browse.ChangeControl = 11;
  browse.QueryControl = 12;
  browse.AddToolbarTarget(toolbar);
  ASSERT_NE(browse.TBITEM, nullptr);
  ASSERT_NE(browse.TIP, nullptr);
  EXPECT_EQ(browse.TIP->ENGINE, &e);
  EXPECT_EQ(browse.TBITEM->LocateButton, 12);
  EXPECT_EQ(browse.TBITEM->InsertButton, 10);
  EXPECT_EQ(browse.TBITEM->ChangeButton, 11);
  EXPECT_EQ(browse.TBITEM->DeleteButton, 0);
  EXPECT_EQ(browse.TBITEM->Browse, &browse);
  EXPECT_EQ(toolbar.Current(), browse.TBITEM);  // the list is the toolbar's target
  EXPECT_EQ(w.prop(3009, p::Tip), "Naechster Satz");
  EXPECT_EQ(w.prop(3001, p::Tip), "Neuer Satz");
  EXPECT_EQ(w.prop(3005, p::Tip), "Go to the Last Page");
  browse.Kill();
  EXPECT_EQ(browse.TBITEM, nullptr);
  EXPECT_TRUE(toolbar.Targets().empty());
}

TEST_F(Browse, WithoutEngineTheClassLibrarysTarget) {
  VQTYPBROWSECLASS browse;
  browse.ListControl = 2;
  browse.QueryControl = 12;
  browse.AddToolbarTarget(toolbar);
  EXPECT_EQ(browse.TBITEM, nullptr);
  ASSERT_NE(browse.TOOLBARITEM, nullptr);
  EXPECT_EQ(browse.TOOLBARITEM->LocateButton, 12);
  EXPECT_EQ(w.prop(3009, p::Tip), "Go to the Next Record");  // untranslated
  browse.Kill();
  EXPECT_TRUE(toolbar.Targets().empty());
}

}  // namespace
}  // namespace zl
