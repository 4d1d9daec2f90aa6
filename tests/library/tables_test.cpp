// The built-in byte tables, their loaders, entry types and hot keys.
#include <gtest/gtest.h>

#include "library/builtin_tables.h"
#include "library/typed_engine.h"
#include "platform/ui/window.h"

namespace zl {
namespace {

TEST(BuiltInTables, AnEngineTakesATableOfItsOwnInTheSameLayout) {
  // (control type, property) as little-endian USHORTs: type 3 (no control of
  // the built-in table) with PROP:Tip and PROP:Msg; a trailing odd byte.
  const std::string own("\x03\x00\xA0\x7C\x03\x00\x73\x7C\x03", 9);
  // Each engine starts from INIT, and the lookups below are made only after it has run.
  ZLSTRCT e;
  e.INIT();
  // Type 3 has no entry in the built-in table, so the lookup gives a null pointer rather than an
  // empty list.
  ASSERT_EQ(e.controlProperties(3), nullptr);
  // LOADCONTROLSQ merges the given table into what INIT loaded; it does not replace it.
  e.LOADCONTROLSQ(own);
  ASSERT_NE(e.controlProperties(3), nullptr);
  // The table gives Tip before Msg, yet the result lists Msg first, so the loader orders each
  // type's properties itself rather than keeping the table's order.
  EXPECT_EQ(*e.controlProperties(3), (std::vector<int>{prop::Msg, prop::Tip}));
  // The built-in entries stay as they were.
  EXPECT_EQ(*e.controlProperties(ctl::BUTTON), (std::vector<int>{prop::Text, prop::Msg, prop::Tip}));
}

// Covers the built-in control table after INIT: each listed type's ordered properties, null for
// unlisted types, and reloading without duplicates.
TEST(BuiltInTables, EngineControlQueueSortsPropertiesPerType) {
  ZLSTRCT e;
  e.INIT();
  struct Case {
    int type;
    std::vector<int> props;
  } cases[] = {
      {ctl::BUTTON, {prop::Text, prop::Msg, prop::Tip}},
      {ctl::ENTRY, {prop::Text, prop::Msg, prop::Tip}},
      {ctl::COMBO, {prop::Text, prop::Msg, prop::Format, prop::Tip}},
      {ctl::LIST, {prop::Msg, prop::Format, prop::Tip}},
      {ctl::DROPCOMBO, {prop::Text, prop::Format}},
      {ctl::TEXT, {prop::Msg, prop::Tip}},
      {ctl::STRINGUSE, {prop::Text}},
      {ctl::REGION, {prop::Tip}},
  };
  for (const Case& c : cases) {
    const std::vector<int>* p = e.controlProperties(c.type);
    ASSERT_NE(p, nullptr) << c.type;
    EXPECT_EQ(*p, c.props) << c.type;
  }
  // Each of these types is absent from the built-in table, so each lookup must give null.
  for (int none : {3, 5, 6, 7, 18, 22, 23}) EXPECT_EQ(e.controlProperties(none), nullptr) << none;
  // Loading the same table again adds no duplicates.
  e.LOADCONTROLSQ(bytes(kControlTable));
  // Before the reload BUTTON had three properties, and it still has three after, so an entry
  // already present is not added again.
  EXPECT_EQ(e.controlProperties(ctl::BUTTON)->size(), 3u);
}

TEST(BuiltInTables, LoadersIgnoreATrailingPartialEntry) {
  std::string t(bytes(kControlTable));
  // The entries are two USHORTs, so 7 bytes hold one whole entry and three leftover bytes, which
  // are dropped rather than read as a short entry.
  EXPECT_EQ(parseControlTable(t.substr(0, 7)).size(), 1u);
  EXPECT_TRUE(parseControlTable("").empty());
  // Each of these lengths cuts its table partway, and each loader keeps only the whole entries
  // inside that length.
  EXPECT_EQ(parseTypeMapTable(std::string(bytes(kTextTypeTable)).substr(0, 44)).size(), 14u);
  EXPECT_EQ(parseTypeTable(std::string(bytes(kTypeTable)).substr(0, 99)).size(), 9u);
  EXPECT_EQ(parseLongTable(std::string(bytes(kTextPropTable)).substr(0, 6)).size(), 1u);
}

// CREATETEXT turns the ENTRY at equate 5 into a TEXT, and this test checks which of the entry's
// properties survive the change.
TEST(BuiltInTables, TheTextThatReplacesAStringEntryKeepsTheListedProperties) {
  // CREATETEXT copies the properties of the built-in list to the TEXT that
  // takes the entry's place, and nothing else.
  const int kept[] = {
      prop::Xpos, prop::Ypos, prop::Width, prop::Height, prop::Color, prop::SelectedColor, prop::SelectedFillColor,
      prop::Key};
  const int keptFlags[] = {prop::Req, prop::Skip, prop::ReadOnly, prop::Trn,
                           prop::Upr, prop::Cap,  prop::Ins,      prop::Ovr};
  const int keptTexts[] = {prop::Tip, prop::Msg, prop::Hlp, prop::Cursor};
  rt::Window w(rt::win::Window, "w");
  w.add(5, ctl::ENTRY, "@s20");
  long value = 11;
  // The numeric properties get the values 11 to 18 in list order: Xpos is 11 and Key is 18.
  for (int p : kept) w.setProp(5, p, static_cast<long long>(value++));
  for (int p : keptFlags) w.setProp(5, p, 1LL);
  for (int p : keptTexts) w.setProp(5, p, "text " + std::to_string(p));
  w.setProp(5, prop::FontName, "Arial");
  // CREATETEXT acts on the current target window, so the target is set to w first and cleared
  // afterwards so no later test sees it.
  rt::setTarget(&w);
  ZLSTRCT e;
  e.INIT();
  std::string var = "v";
  e.CREATETEXT(5, var);
  rt::setTarget(nullptr);
  ASSERT_EQ(w.propNumber(5, prop::Type), ctl::TEXT);
  // The counter is reset so the check expects the same sequence again, 11 for Xpos up to 18 for
  // Key.
  value = 11;
  for (int p : kept) EXPECT_EQ(w.propNumber(5, p), value++) << std::hex << p;
  for (int p : keptFlags) EXPECT_EQ(w.propNumber(5, p), 1) << std::hex << p;
  for (int p : keptTexts) EXPECT_EQ(w.prop(5, p), "text " + std::to_string(p)) << std::hex << p;
  // FontName was set on the entry but is not on the copied list, so the TEXT ends up without it.
  EXPECT_EQ(w.prop(5, prop::FontName), "");  // not on the list
}

TEST(BuiltInTables, TypeTablesAndEntryTypes) {
  ZLTYPCT e;
  e.INIT();
  struct Case {
    int control;
    int type;
  } text[] = {{ctl::BUTTON, 2}, {ctl::PROMPT, 2}, {ctl::MENU, 5},  {ctl::ITEM, 6},  {ctl::WINDOW, 7},
              {ctl::REPORT, 7}, {ctl::ENTRY, 10}, {ctl::SPIN, 10}, {ctl::CHECK, 0}, {ctl::LIST, 0}};
  // textType maps a control type to an entry-type number; CHECK and LIST have no text entry type
  // and give 0.
  for (const Case& c : text) EXPECT_EQ(e.textType(c.control), c.type) << c.control;
  EXPECT_EQ(e.propertyType(prop::Text), 1);
  EXPECT_EQ(e.propertyType(prop::Msg), 3);
  EXPECT_EQ(e.propertyType(prop::Tip), 4);
  EXPECT_EQ(e.propertyType(prop::Hlp), 8);
  EXPECT_EQ(e.propertyType(prop::Format), 0);

  // Each name is padded to eight characters; entry type n has the name at index n-1, so type 1 is
  // "String  " and type 10 is "Picture ".
  const char* names[] = {"String  ", "Text    ", "Message ", "ToolTip ", "Menu    ",
                         "MenuItem", "WinTitle", "HelpItem", "LBoxFmt ", "Picture "};
  for (int n = 1; n <= 10; ++n) {
    EXPECT_EQ(e.GETTYPE(static_cast<std::uint8_t>(n)), names[n - 1]);
    EXPECT_EQ(e.GETTYPE(std::string_view(names[n - 1])), n);
  }
  // Numbers outside 1 to 10, here 0 and 11, both fall back to the name of type 1.
  EXPECT_EQ(e.GETTYPE(std::uint8_t{0}), "String  ");
  EXPECT_EQ(e.GETTYPE(std::uint8_t{11}), "String  ");
  // The name lookup pads its argument with blanks to eight characters before comparing; a name
  // that still differs, by case or by a leading blank, falls back to type 1.
  EXPECT_EQ(e.GETTYPE(std::string_view("Menu")), 5);  // blank-padded to 8
  EXPECT_EQ(e.GETTYPE(std::string_view("menu")), 1);  // case-sensitive
  EXPECT_EQ(e.GETTYPE(std::string_view(" Menu")), 1);
  EXPECT_EQ(e.GETTYPE(std::string_view("Nonsense")), 1);
  // Alternating kinds of lookup give the same answers.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(e.GETTYPE(std::uint8_t{6}), "MenuItem");
    EXPECT_EQ(e.GETTYPE(std::string_view("MenuItem")), 6);
  }
  // Of the numbers 0 to 11, only 2, 5 and 6 report a hot key.
  EXPECT_TRUE(e.typeHasHotKey(2));
  EXPECT_TRUE(e.typeHasHotKey(5));
  EXPECT_TRUE(e.typeHasHotKey(6));
  for (int n : {1, 3, 4, 7, 8, 9, 10, 0, 11}) EXPECT_FALSE(e.typeHasHotKey(static_cast<std::uint8_t>(n))) << n;
}

TEST(HotKeys, SplitFollowsTheMarkerRules) {
  struct Case {
    const char* in;
    std::uint8_t result;
    const char* text;
    char hot;
  } cases[] = {
      {"&Save", 1, "Save ", 'S'},
      {"Sa&ve", 1, "Save ", 'v'},
      {"&", 0, "&", ' '},
      {"a&", 0, "a&", ' '},
      {"a&   ", 0, "a&   ", ' '},
      {"a& b", 0, "a& b", ' '},
      {"&&x", 1, "&x ", '&'},
      {"x&y", 1, "xy ", 'y'},
      {"&File & Edit", 1, "File & Edit ", 'F'},
      {"no marker", 0, "no marker", ' '},
  };
  for (const Case& c : cases) {
    std::string t = c.in;
    // h starts as '?' so the checks prove that splitHotKey writes h every time, setting it to a
    // blank when it finds no hot key.
    char h = '?';
    // Result 1 means a marker was taken out: the '&' is removed, the letter after it becomes the
    // hot key, and a blank is appended so the length stays the same. A final '&', or one followed
    // by a blank, leaves the text as it is and gives 0. With "&&x" the second '&' is the hot key,
    // and only the first marker counts.
    EXPECT_EQ(splitHotKey(t, h), c.result) << c.in;
    EXPECT_EQ(t, c.text) << c.in;
    EXPECT_EQ(h, c.hot) << c.in;
  }
}

TEST(HotKeys, RestoreNeedsRoomAndTheLetter) {
  struct Case {
    const char* in;
    char hot;
    std::uint8_t result;
    const char* out;
  } cases[] = {
      {"Speichern ", 'p', 0, "S&peichern"},      {"Speichern ", 'P', 0, "S&peichern"},
      {"Speichern", 'p', 1, "Speichern"},        {"Speichern ", ' ', 1, "Speichern "},
      {"Speichern ", 'x', 1, "Speichern "},      {"S&peichern", 'p', 1, "S&peichern"},
      {"\xe9t\xe9  ", '\xc9', 0, "&\xe9t\xe9 "},
  };
  for (const Case& c : cases) {
    std::string t = c.in;
    // Result 0 means "&" went in before the first letter matching the hot key, in either case, and
    // used up one trailing blank. Without a trailing blank, with a blank hot key or with a letter
    // that is not in the text, the result is 1 and the text is left alone. The last case, with
    // bytes above 127, still gets its marker.
    EXPECT_EQ(restoreHotKey(t, c.hot), c.result) << c.in;
    EXPECT_EQ(t, c.out) << c.in;
  }
}

}  // namespace
}  // namespace zl
