// The adapters' window manager played through the test driver: a window is
// translated once, when its event loop starts, after the procedure has set
// its own texts.
#include <gtest/gtest.h>

#include <string>

#include "library/adapters.h"
#include "platform/classlib/levels.h"
#include "platform/ui/driver.h"
#include "platform/ui/window.h"

namespace zl {
namespace {

namespace p = rt::prop;

// Adds a typed entry of any entry type.
void add(ZLTYPCT& e, const char* type, const char* source, const char* replacement) {
  e.ADDTRANSLATION(type, source, ' ', replacement, ' ');
}

// ---- window manager ------------------------------------------------------------------

namespace FEQ {
constexpr int NAME_PROMPT = 1, NAME = 2, OK = 3;
}

// Counts the windows it translates.
class CountingTranslator : public VQTYPPICTRANSLATORCLASS {
 public:
  void TranslateWindow(rt::Window& w) override {
    ++windows;
    VQTYPPICTRANSLATORCLASS::TranslateWindow(w);
  }
  int windows = 0;
};

// A window procedure that sets texts of its own after the window opened.
class EditCustomer : public VQSTRWINDOWMANAGER {
 public:
  explicit EditCustomer(cl::TranslatorClass& t) : translator_(t), window_(rt::win::Window, "Customer") {
    window_.add(FEQ::NAME_PROMPT, rt::ctl::Prompt, "Name:");
    window_.add(FEQ::NAME, rt::ctl::Entry, "@s20");
    window_.add(FEQ::OK, rt::ctl::Button, "&OK");
  }
  int Init() override {
    if (int rv = WindowManager::Init()) return rv;
    AddItem(translator_);
    AddItem(FEQ::OK, cl::RequestCompleted);
    Win = &window_;
    window_.open();
    window_.setTitle("Customers");
    window_.setProp(FEQ::NAME_PROMPT, p::Text, "Surname:");
    return cl::Level::Benign;
  }

 private:
  cl::TranslatorClass& translator_;
  rt::Window window_;
};

TEST(WindowManager, TranslatedOnceWhenTheEventLoopStarts) {
  ZLTYPPICCT engine;
  ZLPICCT us;
  us.INIT(1033, 0, 0);
  CountingTranslator t;
  t.Init(engine, us, 0);
  add(engine, "WinTitle", "Customers", "Kunden");
  add(engine, "WinTitle", "Kunden", "TWICE");  // shows a second translation
  add(engine, "Text", "Surname:", "Nachname:");
  add(engine, "Text", "Name:", "WRONG");  // the text of the resource is not what the user sees
  add(engine, "Text", "&OK", "&Gut");

  rt::TestDriver d;
  int response = 0;
  d.start([&] { response = EditCustomer(t).Run(); });
  auto w = d.window("Kunden");
  EXPECT_EQ(w.get(FEQ::NAME_PROMPT, p::Text), "Nachname:");
  EXPECT_EQ(w.get(FEQ::OK, p::Text), "&Gut");
  EXPECT_EQ(t.windows, 1);
  w.press(FEQ::OK);
  EXPECT_TRUE(d.finished());
  EXPECT_EQ(response, cl::RequestCompleted);
  EXPECT_EQ(t.windows, 1);
}

}  // namespace
}  // namespace zl
