// Entry-field lookup on a form driven through the test driver: completion
// while typing, rejection and its beep, Up and Down, drop-down mode, the
// lookup button, and opening and resets by identifier.
#include "library/entry_lookup.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/classlib/errorclass.h"
#include "platform/classlib/filemanager.h"
#include "platform/classlib/windowmanager.h"
#include "platform/core/text.h"
#include "platform/files/file.h"
#include "platform/files/view.h"
#include "platform/ui/display.h"
#include "platform/ui/driver.h"
#include "platform/ui/props.h"
#include "platform/ui/window.h"
#include "tests/support/scratch.h"

namespace {

namespace FEQ {
constexpr int CODE = 1, LOOKUP = 2, NAME = 3, OK = 4;
}

rt::FileDecl lookupDecl() {
  rt::FileDecl d;
  d.label = "LOOKUPS";
  d.prefix = "LU";
  d.recordSize = 34;
  d.fields = {{"CODE", rt::FieldType::String, 0, 10},
              {"NAME", rt::FieldType::String, 10, 20},
              {"ID", rt::FieldType::Long, 30, 4}};
  d.keys = {{"KCODE", {"CODE"}, false, false, true}, {"KID", {"ID"}}};
  d.create = true;
  return d;
}

// The lookup file with the codes 'abc', 'abd' and 'xyz'.
struct Codes {
  Codes() : file(lookupDecl()), view(file) {
    file.setName(rt::FileName("lookups.tps"));
    file.create();
    file.open(rt::ReadWrite | rt::DenyNone);
    int id = 0;
    for (const char* c : {"xyz", "abd", "abc"}) {
      file.clear();
      file.setText("LU:CODE", c);
      file.setText("LU:NAME", std::string("Name of ") + c);
      file.setNumber("LU:ID", ++id);  // xyz 1, abd 2, abc 3
      EXPECT_TRUE(file.add());
    }
    errors.Init();
    mgr.Init(file, &errors);
  }
  rt::File file;
  rt::View view;
  cl::ErrorClass errors;
  cl::FileManager mgr;
};

// A lookup whose lookup browse is scripted by the test.
class TestLookup : public zl::VQLOOKUPCT {
 public:
  int CALLLOOKUP() override {
    ++lookups;
    return browse ? browse() : 0;
  }
  int TAKEACCEPTED() override {
    ++accepted;
    return VQLOOKUPCT::TAKEACCEPTED();
  }
  std::function<int()> browse;
  int lookups = 0, accepted = 0;
};

// A form with the code entry, its lookup button, the paired name and OK.
class Form : public cl::WindowManager {
 public:
  Form(Codes& c, int request) : codes(c), window(rt::win::Window, "Lookup Form") {
    Request = request;
    window.add(FEQ::CODE, rt::ctl::Entry, "@s10");
    window.bind(FEQ::CODE, rt::AnyRef(code));
    window.add(FEQ::LOOKUP, rt::ctl::Button, "...");
    window.add(FEQ::NAME, rt::ctl::SString, "@s20");
    window.bind(FEQ::NAME, rt::AnyRef(name));
    window.add(FEQ::OK, rt::ctl::Button, "OK");
    args.wm = this;
    args.screenField = rt::AnyRef(code);
    args.lookupField = "LU:CODE";
    args.view = &codes.view;
    args.lookupMgr = &codes.mgr;
    args.lookupKey = &codes.file.key("LU:KCODE");
    args.buttonFeq = FEQ::LOOKUP;
    args.feq = FEQ::CODE;
  }
  void withId() {
    args.lookupId = rt::AnyRef([this] { return codes.file.text("LU:ID"); },
                               [this](const std::string& v) { codes.file.setText("LU:ID", v); });
    args.formId = rt::AnyRef(id);
    args.idKey = &codes.file.key("LU:KID");
  }
  int Init() override {
    if (int rv = WindowManager::Init()) return rv;
    Win = &window;
    lookup.INIT(args);
    lookup.ADDDISPLAY(rt::AnyRef([this] { return codes.file.text("LU:NAME"); },
                                 [this](const std::string& v) { codes.file.setText("LU:NAME", v); }),
                      rt::AnyRef(name), false);
    AddItem(lookup);
    AddItem(FEQ::OK, cl::RequestCompleted);
    window.open();
    return cl::Level::Benign;
  }

  Codes& codes;
  rt::Window window;
  zl::VQLOOKUPCT::Args args;
  TestLookup lookup;
  std::string code, name;
  int id = 0;
};

class LookupTest : public ::testing::Test {
 protected:
  zltest::WorkFolder scratch;
  Codes codes;
  rt::TestDriver d;

  // Runs the form on a runtime thread; returns its window.
  rt::WindowHandle run(Form& f) {
    d.start([&f] { f.Run(); });
    return d.window("Lookup Form");
  }
  // A keystroke in the entry: the entry shows `shown` with the caret at `caret`
  // (1 = before the first character), and the key reaches the lookup.
  void key(rt::WindowHandle& w, const std::string& shown, int caret, int keycode) {
    w.with([&](rt::Window& win) {
      win.setProp(FEQ::CODE, rt::prop::ScreenText, shown);
      win.setProp(FEQ::CODE, rt::prop::SelStart, caret);
      win.post(rt::ev::NewSelection, FEQ::CODE, keycode);
    });
  }
  static int num(rt::WindowHandle& w, int feq, int p) { return std::atoi(w.get(feq, p).c_str()); }
};

TEST_F(LookupTest, TypingCompletesAndSelectsTheRest) {
  Form f(codes, cl::ChangeRecord);
  f.args.flags = 0x20u;  // required, beep 16
  auto w = run(f);
  key(w, "a", 2, 'A');
  EXPECT_EQ(w.text(FEQ::CODE), "abc");
  key(w, "ab", 3, 'B');
  EXPECT_EQ(w.text(FEQ::CODE), "abc");
  EXPECT_EQ(num(w, FEQ::CODE, rt::prop::SelStart), 3);
  EXPECT_EQ(num(w, FEQ::CODE, rt::prop::SelEnd), 3);  // 'c' selected
  EXPECT_EQ(rt::clip(f.code), "abc");
  EXPECT_EQ(rt::clip(f.name), "Name of abc");
  EXPECT_TRUE(d.headless().beeps().empty());

  // Required: 'x' matches nothing, is rejected with the chosen beep.
  key(w, "abx", 4, 'X');
  EXPECT_EQ(w.text(FEQ::CODE), "ab");
  EXPECT_EQ(num(w, FEQ::CODE, rt::prop::SelStart), 3);
  EXPECT_EQ(d.headless().beeps(), std::vector<int>{16});
  // The pair still belongs to a record that begins with what is accepted.
  EXPECT_EQ(rt::clip(f.name), "Name of abc");
  EXPECT_EQ(f.lookup.lookups, 0);

  // Case does not matter for the typed text.
  key(w, "X", 2, 'X');
  EXPECT_EQ(w.text(FEQ::CODE), "xyz");
  EXPECT_EQ(rt::clip(f.name), "Name of xyz");
  w.close();
}

TEST_F(LookupTest, RejectionOpensTheLookupOrKeepsTheTextByFlags) {
  struct Case {
    unsigned flags;
    const char* shown;
    const char* name;
    int lookups;
    std::vector<int> beeps;
  };
  const Case cases[] = {
      // required, popup: the lookup opens on the typed text
      {0x2u | 0x40u, "abx", "Name of abc", 1, {32}},
      // not required: the text stays, the pairs are cleared
      {0x1u, "abx", "", 0, {}},
      // required, no beep bit: rejected without a beep; the pairs follow 'ab'
      {0x0u, "ab", "Name of abc", 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    rt::TestDriver dd;
    Form f(codes, cl::ChangeRecord);
    f.args.flags = c.flags;
    dd.start([&f] { f.Run(); });
    auto w = dd.window("Lookup Form");
    w.with([&](rt::Window& win) {
      win.setProp(FEQ::CODE, rt::prop::ScreenText, "abd");
      win.setProp(FEQ::CODE, rt::prop::SelStart, 4);
      win.post(rt::ev::NewSelection, FEQ::CODE, 'D');
    });
    ASSERT_EQ(rt::clip(f.name), "Name of abd");
    w.with([&](rt::Window& win) {
      win.setProp(FEQ::CODE, rt::prop::ScreenText, "abx");
      win.setProp(FEQ::CODE, rt::prop::SelStart, 4);
      win.post(rt::ev::NewSelection, FEQ::CODE, 'X');
    });
    EXPECT_EQ(w.text(FEQ::CODE), c.shown);
    EXPECT_EQ(rt::clip(f.name), c.name);
    EXPECT_EQ(f.lookup.lookups, c.lookups);
    EXPECT_EQ(dd.headless().beeps(), c.beeps);
    w.close();
  }
}

TEST_F(LookupTest, BeepSoundIsTheFirstBeepBitPresent) {
  const std::pair<unsigned, int> cases[] = {{0x60u, 16}, {0x10u | 0x100u, 0}, {0x180u, 48}, {0x100u, 64}};
  for (auto [flags, sound] : cases) {
    TestLookup l;
    l.SETFLAGS(flags);
    EXPECT_TRUE(l.ISBEEP);
    EXPECT_EQ(l.BEEPCHOICE, sound) << std::hex << flags;
  }
  TestLookup none;
  none.SETFLAGS(0x3u);
  EXPECT_FALSE(none.ISBEEP);
  EXPECT_TRUE(none.POPUPONERROR);
}

TEST_F(LookupTest, DownAndUpStepThroughTheKeyValues) {
  Form f(codes, cl::ChangeRecord);
  f.args.flags = 0x0u;
  auto w = run(f);
  // Up and Down are alerted on the entry, so they arrive as AlertKey.
  w.pressKey(FEQ::CODE, rt::key::Down);
  EXPECT_EQ(rt::clip(f.code), "abc");
  EXPECT_EQ(rt::clip(f.name), "Name of abc");
  w.pressKey(FEQ::CODE, rt::key::Down);
  EXPECT_EQ(rt::clip(f.code), "abd");
  w.pressKey(FEQ::CODE, rt::key::Down);
  EXPECT_EQ(rt::clip(f.code), "xyz");
  w.pressKey(FEQ::CODE, rt::key::Up);
  EXPECT_EQ(rt::clip(f.code), "abd");
  w.pressKey(FEQ::CODE, rt::key::Down);
  w.pressKey(FEQ::CODE, rt::key::Down);  // past the last value: cleared
  EXPECT_EQ(rt::clip(f.code), "");
  EXPECT_EQ(w.text(FEQ::CODE), "");
  EXPECT_EQ(rt::clip(f.name), "");
  w.pressKey(FEQ::CODE, rt::key::Up);  // empty entry: the last value
  EXPECT_EQ(rt::clip(f.code), "xyz");
  w.close();
}

TEST_F(LookupTest, DownFromTypedTextThatIsNoKeyValueGivesTheNextValue) {
  Form f(codes, cl::ChangeRecord);
  f.args.flags = 0x201u;  // not required, always re-seek
  auto w = run(f);
  key(w, "abz", 4, 'Z');
  EXPECT_EQ(w.text(FEQ::CODE), "abz");
  w.pressKey(FEQ::CODE, rt::key::Down);
  EXPECT_EQ(rt::clip(f.code), "xyz");
  w.pressKey(FEQ::CODE, rt::key::Up);
  EXPECT_EQ(rt::clip(f.code), "abd");
  w.close();
}

TEST_F(LookupTest, DropDownModeNeedsAnExactValueOnAccepted) {
  Form f(codes, cl::ChangeRecord);
  f.args.flags = 0x8000u;
  auto w = run(f);
  EXPECT_EQ(w.get(FEQ::CODE, rt::prop::Imm), "");
  key(w, "a", 2, 'A');  // no completion in drop-down mode
  EXPECT_EQ(w.text(FEQ::CODE), "a");
  w.type(FEQ::CODE, "ab");
  EXPECT_EQ(f.lookup.lookups, 1);
  w.type(FEQ::CODE, "abd");
  EXPECT_EQ(f.lookup.lookups, 1);
  EXPECT_EQ(rt::clip(f.name), "Name of abd");
  w.pressKey(FEQ::CODE, rt::key::AltDown);
  EXPECT_EQ(f.lookup.lookups, 2);
  w.close();
}

TEST_F(LookupTest, LookupButtonTakesTheChosenRecord) {
  Form f(codes, cl::ChangeRecord);
  f.lookup.browse = [this] {
    codes.file.setNumber("LU:ID", 1);
    return codes.file.get(codes.file.key("LU:KID")) ? 1 : 0;
  };
  auto w = run(f);
  EXPECT_EQ(w.get(FEQ::CODE, rt::prop::Imm), "1");
  w.press(FEQ::LOOKUP);
  EXPECT_EQ(f.lookup.lookups, 1);
  EXPECT_EQ(rt::clip(f.code), "xyz");
  EXPECT_EQ(rt::clip(f.name), "Name of xyz");
  // A cancelled lookup changes nothing.
  f.lookup.browse = [] { return 0; };
  w.press(FEQ::LOOKUP);
  EXPECT_EQ(rt::clip(f.code), "xyz");
  w.close();
}

TEST_F(LookupTest, LeavingTheEntryAfterTypingGivesItAnAccepted) {
  Form f(codes, cl::ChangeRecord);
  auto w = run(f);
  w.post(rt::ev::Selected, FEQ::CODE);
  key(w, "x", 2, 'X');
  w.post(rt::ev::Selected, FEQ::OK);
  EXPECT_EQ(f.lookup.accepted, 1);
  // Leaving without a change gives none.
  w.post(rt::ev::Selected, FEQ::CODE);
  w.post(rt::ev::Selected, FEQ::OK);
  EXPECT_EQ(f.lookup.accepted, 1);
  w.close();
}

TEST_F(LookupTest, OpeningByIdentifierAndInsertForms) {
  struct Case {
    int request;
    unsigned flags;
    int id;
    const char* code;
    const char* name;
  };
  const Case cases[] = {
      {cl::ChangeRecord, 0x0u, 2, "abd", "Name of abd"},  // change form: the identified record
      {cl::ChangeRecord, 0x0u, 9, "", ""},                // no such record: cleared
      {cl::InsertRecord, 0x0u, 1, "xyz", "Name of xyz"},  // insert: primed by identifier
      {cl::InsertRecord, 0x800u, 1, "", ""},              // insert with 800h: blank
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    rt::TestDriver dd;
    Form f(codes, c.request);
    f.withId();
    f.args.flags = c.flags;
    f.id = c.id;
    f.code = "old";
    f.name = "old name";
    dd.start([&f] { f.Run(); });
    auto w = dd.window("Lookup Form");
    EXPECT_EQ(rt::clip(f.code), c.code);
    EXPECT_EQ(rt::clip(f.name), c.name);
    EXPECT_EQ(w.text(FEQ::CODE), c.code);
    w.close();
  }
}

TEST_F(LookupTest, ForcedResetAppliesTheFilterToTheIdentifiedRecord) {
  Form f(codes, cl::ChangeRecord);
  f.withId();
  f.args.filter = std::string("LU:CODE <> 'abd'");
  f.id = 3;
  auto w = run(f);
  EXPECT_EQ(rt::clip(f.code), "abc");
  w.with([&](rt::Window&) {
    f.id = 1;
    f.Reset(true);
  });
  EXPECT_EQ(rt::clip(f.code), "xyz");
  EXPECT_EQ(rt::clip(f.name), "Name of xyz");
  w.with([&](rt::Window&) {
    f.id = 2;  // filtered out: "0" clears
    f.Reset(true);
  });
  EXPECT_EQ(rt::clip(f.code), "");
  EXPECT_EQ(rt::clip(f.name), "");
  w.close();
}

TEST_F(LookupTest, ButtonHidesAndDisablesWithTheEntry) {
  Form f(codes, cl::ChangeRecord);
  auto w = run(f);
  EXPECT_TRUE(w.visible(FEQ::LOOKUP));
  w.with([](rt::Window& win) {
    win.hide(FEQ::CODE);
    win.disable(FEQ::CODE);
  });
  w.post(rt::ev::Timer);
  EXPECT_FALSE(w.visible(FEQ::LOOKUP));
  EXPECT_FALSE(w.enabled(FEQ::LOOKUP));
  w.with([](rt::Window& win) {
    win.unhide(FEQ::CODE);
    win.enable(FEQ::CODE);
  });
  w.post(rt::ev::Timer);
  EXPECT_TRUE(w.visible(FEQ::LOOKUP));
  EXPECT_TRUE(w.enabled(FEQ::LOOKUP));
  w.close();
}

}  // namespace
