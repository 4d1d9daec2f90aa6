// The change form played through the test driver: a hot-key change alone is
// stored in both queues, Undo and Cancel give the original text back, and
// the hot keys are closed in the string layout.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "editor/langbrowse.h"
#include "editor/zlta.h"
#include "platform/ui/driver.h"
#include "tests/editor/scratch.h"

namespace zlta {
namespace {

namespace E = EntryFormFEQ;

// One TIP entry with a 255-character replacement that ends in 'z', placed in both queues so the
// test can check what the form stores into the full copy.
class ChangeForm : public ::testing::Test {
 protected:
  void SetUp() override {
    LangFileEntry e;
    e.LOOKUP = "Save";
    e.REPLACEMENT = std::string(254, 'r') + "z";
    e.ICON = 6;
    e.ENTRYTYPE = "TIP";
    LangFileQueue = {e};
    SavLangFileQueue = {e};
  }
  void TearDown() override {
    SavLangFileQueue.clear();
    UnbindLangFile();
  }
  // Opens the form for entry 0 under the driver. Once the user steps have run, the driver must be
  // finished, which means the form has closed.
  void run(const std::function<void(rt::WindowHandle&)>& user) {
    rt::TestDriver d;
    d.start([] { ChangeLangEntry(0); });
    auto w = d.window("Update Translation Item");
    user(w);
    EXPECT_TRUE(d.finished());
  }
  zltatest::Scratch scratch;
};

// Typing only a hot key is enough to enable Undo, and OK then stores the key in both queues.
TEST_F(ChangeForm, HotKeyAloneIsStored) {
  run([](rt::WindowHandle& w) {
    EXPECT_FALSE(w.enabled(E::UNDOBUTTON));
    EXPECT_EQ(w.get(E::ICON, rt::prop::Text), "~TIP.ICO");
    w.type(E::REPHOTKEY, "S");
    EXPECT_TRUE(w.enabled(E::UNDOBUTTON));
    w.press(E::OKBUTTON);
  });
  EXPECT_EQ(LangFileQueue[0].REPHOTKEY, "S");
  EXPECT_EQ(SavLangFileQueue[0].REPHOTKEY, "S");
  EXPECT_EQ(G().CHANGED, 1);
}

// Undo restores the full original text and disables itself again. Cancel after retyping stores
// nothing and leaves CHANGED at 0.
TEST_F(ChangeForm, UndoAndCancelKeepTheOriginal) {
  const std::string original = LangFileQueue[0].REPLACEMENT;
  run([&](rt::WindowHandle& w) {
    w.type(E::REPLACEMENT, "other");
    w.press(E::UNDOBUTTON);
    EXPECT_EQ(w.text(E::REPLACEMENT), original);
    EXPECT_FALSE(w.enabled(E::UNDOBUTTON));
    w.type(E::REPLACEMENT, "typed again");
    w.press(E::CANCELBUTTON);
  });
  EXPECT_EQ(LangFileQueue[0].REPLACEMENT, original);
  EXPECT_EQ(G().CHANGED, 0);
}

// With the string layout bound, both hot-key fields are disabled while the replacement stays
// editable.
TEST_F(ChangeForm, HotKeysClosedInStringLayout) {
  BindLangFile(StringLayout);
  run([](rt::WindowHandle& w) {
    EXPECT_FALSE(w.enabled(E::LUHOTKEY));
    EXPECT_FALSE(w.enabled(E::REPHOTKEY));
    EXPECT_TRUE(w.enabled(E::REPLACEMENT));
    w.press(E::CANCELBUTTON);
  });
}

}  // namespace
}  // namespace zlta
