// The "Browse Language File" window played through the test driver: the
// display option and the text filter (with its window), the sort tabs,
// editing in place (kept on accept, dropped on a new row), delete, the
// popup menu and Apply, which writes every entry to the file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/langbrowse.h"
#include "editor/langfile.h"
#include "editor/zlta.h"
#include "library/translation_files.h"
#include "platform/core/text.h"
#include "platform/files/file.h"
#include "platform/ui/driver.h"
#include "resources/zlta014_langbrowse.h"
#include "tests/editor/scratch.h"

namespace zlta {
namespace {

namespace FEQ = zlta014::FEQ;
constexpr const char* kTitle = "Browse Language File";

LangFileEntry entry(std::string lu, std::string rep, std::string type) {
  LangFileEntry e;
  e.LOOKUP = std::move(lu);
  e.REPLACEMENT = std::move(rep);
  e.ENTRYTYPE = std::move(type);
  e.ICON = EntryTypeCode(e.ENTRYTYPE);
  return e;
}

// The typed file's records as "lookup=replacement/hotkey:type", in key order.
std::vector<std::string> dumpTyped(const std::string& path) {
  rt::File f(zl::typedFileDecl());
  f.setName(rt::FileName(path));
  std::vector<std::string> rows;
  if (!f.open(0x40)) return {"<cannot open>"};
  f.set(f.key(0));
  while (f.next())
    rows.push_back(rt::clip(f.text("SOURCE")) + "=" + rt::clip(f.text("REPLACEMENT")) + "/" +
                   rt::clip(f.text("REPHOTKEY")) + ":" + rt::clip(f.text("TYPE")));
  f.close();
  return rows;
}

class BrowseWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    LangFileQueue = {entry("Open", "Ouvrir", "MenuItem"), entry("Cancel", "", "String"),
                     entry("Save the file", "", "ToolTip"), entry("Close", "Fermer", "ToolTip"),
                     entry("Apply", "Appliquer", "String")};
    SortLangFileQueue();
    G().LOADED = 1;
  }
  void TearDown() override { UnbindLangFile(); }
  void run(const std::function<void(rt::TestDriver&, rt::WindowHandle&)>& user) {
    rt::TestDriver d;
    d.start([] { EditLangFile(); });
    auto w = d.window(kTitle);
    user(d, w);
    EXPECT_TRUE(d.finished());
    EXPECT_EQ(G().EDITLANGOPEN, 0);
    EXPECT_TRUE(SavLangFileQueue.empty());
  }
  static std::vector<std::string> shown(rt::WindowHandle& w) {
    std::vector<std::string> r;
    for (int i = 1; i <= w.rows(FEQ::LIST); ++i) r.push_back(rt::clip(w.row(FEQ::LIST, i)[0]));
    return r;
  }
  zltatest::Scratch scratch;
};

TEST_F(BrowseWindow, DisplayOptionTextFilterAndSortTabs) {
  run([](rt::TestDriver& d, rt::WindowHandle& w) {
    EXPECT_EQ(G().EDITLANGOPEN, 1);
    EXPECT_EQ(shown(w), (std::vector<std::string>{"Apply", "Cancel", "Close", "Open", "Save the file"}));
    EXPECT_EQ(w.text(FEQ::RECORDSINQUEUE), "5");
    EXPECT_EQ(w.get(FEQ::LIST, rt::prop::Selected), "1");
    EXPECT_EQ(w.get(FEQ::LIST, rt::prop::IconList, 6), "~TIP.ICO");
    // "Tool tips": only code 6.
    w.chooseRadio(FEQ::ITEMTOSHOW_FIRST + 6);
    EXPECT_EQ(shown(w), (std::vector<std::string>{"Close", "Save the file"}));
    // A text filter decides alone: the type name "String" is part of the entry.
    w.press(FEQ::FILTERBTN);
    auto f = d.window("Filter");
    f.type(2, "string");
    f.press("OK");
    EXPECT_EQ(w.get(FEQ::FILTERBTN, rt::prop::Text), "&Filter On");
    EXPECT_EQ(w.get(FEQ::FILTERBTN, rt::prop::Icon), "~Filter.ico");
    EXPECT_EQ(shown(w), (std::vector<std::string>{"Apply", "Cancel"}));
    // Sorted by replacement: the blank one first.
    w.selectTab(FEQ::SORTORDER, FEQ::TAB_REPLACEMENT);
    EXPECT_EQ(shown(w), (std::vector<std::string>{"Cancel", "Apply"}));
    w.press(FEQ::FILTERBTN);  // off again
    EXPECT_EQ(w.get(FEQ::FILTERBTN, rt::prop::Text), "&Filter Off");
    EXPECT_EQ(shown(w).size(), 2u);  // the display option still holds
    w.chooseRadio(FEQ::ITEMTOSHOW_FIRST);
    EXPECT_EQ(shown(w).size(), 5u);
    // A text that matches nothing: told, and the filter is off again.
    w.press(FEQ::FILTERBTN);
    auto f2 = d.window("Filter");
    f2.type(2, "zzz");
    f2.press("OK");
    ASSERT_TRUE(d.boxOpen());
    EXPECT_EQ(d.box().text, "No Records match: zzz");
    EXPECT_EQ(d.box().caption, rt::Opt("No Records"));
    d.answer(rt::button::OK);
    EXPECT_EQ(w.get(FEQ::FILTERBTN, rt::prop::Text), "&Filter Off");
    EXPECT_EQ(shown(w).size(), 5u);
    w.press(FEQ::CANCELBUTTON);
  });
  EXPECT_EQ(LangFileQueue.size(), 5u);
  EXPECT_EQ(G().CHANGED, 0);
}

TEST_F(BrowseWindow, EditInPlaceKeptOnAcceptDroppedOnNewRow) {
  run([](rt::TestDriver&, rt::WindowHandle& w) {
    EXPECT_FALSE(w.enabled(FEQ::APPLYBUTTON));
    EXPECT_FALSE(w.visible(FEQ::EDITINPLACESTRING));
    w.clickCell(FEQ::LIST, 2, 3);  // Cancel, replacement
    w.pressKey(FEQ::LIST, rt::key::Enter);
    ASSERT_TRUE(w.visible(FEQ::EDITINPLACESTRING));
    w.type(FEQ::EDITINPLACESTRING, "Annuler");
    EXPECT_FALSE(w.visible(FEQ::EDITINPLACESTRING));
    EXPECT_EQ(rt::clip(w.row(FEQ::LIST, 2)[2]), "Annuler");
    EXPECT_TRUE(w.enabled(FEQ::APPLYBUTTON));
    // Started on another row, then a new row chosen: nothing is stored.
    w.clickCell(FEQ::LIST, 5, 3);
    w.pressKey(FEQ::LIST, rt::key::Enter);
    w.with([](rt::Window& win) { win.change(FEQ::EDITINPLACESTRING, "typed"); });
    w.selectRow(FEQ::LIST, 1);
    EXPECT_FALSE(w.visible(FEQ::EDITINPLACESTRING));
    w.press(FEQ::CANCELBUTTON);
  });
  EXPECT_EQ(LangFileQueue[1].REPLACEMENT, "Annuler");
  EXPECT_EQ(LangFileQueue[4].REPLACEMENT, "");
  EXPECT_EQ(G().CHANGED, 1);
}

TEST_F(BrowseWindow, DeletePopupAndApplyWriteTheFile) {
  const std::string path = scratch.file("app.typ");
  G().TYPFILE = path;
  BindLangFile(TypeLayout);
  run([&](rt::TestDriver& d, rt::WindowHandle& w) {
    // The popup: the lookup is closed without a dictionary, Apply without changes.
    w.selectRow(FEQ::LIST, 3);
    w.pressKey(FEQ::LIST, rt::key::MouseRight2);
    ASSERT_TRUE(d.boxOpen());
    EXPECT_EQ(d.box().text, "Change|Delete|-|~Dictionary Lookup|-|~Apply Changes");
    d.answer("Delete");
    ASSERT_TRUE(d.boxOpen());
    EXPECT_EQ(d.box().text, "Delete: Are you sure?");
    d.answer(rt::button::No);
    EXPECT_EQ(w.rows(FEQ::LIST), 5);
    w.press(FEQ::DELETEBUTTON);
    d.answer(rt::button::Yes);
    EXPECT_EQ(w.rows(FEQ::LIST), 4);
    EXPECT_EQ(w.text(FEQ::RECORDSINQUEUE), "4");
    // Apply while filtered writes every entry.
    w.chooseRadio(FEQ::ITEMTOSHOW_FIRST + 1);
    EXPECT_EQ(w.rows(FEQ::LIST), 2);
    w.press(FEQ::APPLYBUTTON);
    EXPECT_FALSE(w.enabled(FEQ::APPLYBUTTON));
    EXPECT_EQ(w.rows(FEQ::LIST), 4);
    EXPECT_EQ(w.text(FEQ::ITEMTOSHOW), "0");
    w.press(FEQ::CANCELBUTTON);
  });
  EXPECT_EQ(G().CHANGED, 0);
  EXPECT_EQ(dumpTyped(path), (std::vector<std::string>{"Apply=Appliquer/:String", "Cancel=/:String",
                                                       "Open=Ouvrir/:MenuItem", "Save the file=/:ToolTip"}));
}

}  // namespace
}  // namespace zlta
