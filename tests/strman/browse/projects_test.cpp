// The projects browse: its list and form, the free-text filter over the
// joined project fields, browsing the highlighted project's language file
// here or on a thread of its own, and rebuilding that file's keys.
#include <gtest/gtest.h>

#include "resources/zlsmb_browses.h"
#include "resources/zlsmu_windows.h"
#include "strman/browse/prob.h"
#include "strman/util/filterwindow.h"
#include "tests/strman/browse/browse_fixture.h"

namespace zlbtest {
namespace {

using namespace zlsmbres;
namespace PB = zlsmbres::PROB;
namespace UP = zlsmbres::UPDATEPROJECT;

class ProBTest : public BrowseFixture {
 protected:
  // Projects: name, language file; numbered 1, 2, ... in this order.
  void seed(const std::vector<std::pair<std::string, std::string>>& projects) {
    rt::File f(zl::projectsDecl());
    ASSERT_TRUE(openFile(f, zl::G_PROJECTS.str()));
    int id = 0;
    for (auto& [name, lang] : projects) {
      f.clear();
      f.setNumber("PROID", ++id);
      f.setText("PROJECT", name);
      f.setText("RESOURCEFILENAME", lang);
      ASSERT_TRUE(f.add());
    }
    f.close();
  }
  void seedLang(const std::string& name, const std::vector<std::string>& lookups) {
    rt::File f(zl::langFileDecl());
    ASSERT_TRUE(openFile(f, name));
    for (const std::string& l : lookups) {
      f.clear();
      f.setText("LOOKUP", l);
      f.setText("ENTRYTYPE", "String");
      ASSERT_TRUE(f.add());
    }
    f.close();
  }
  void start() {
    driver->start([this] {
      cl::globalRequest() = 0;
      zl::ProB();
      proIsUsedAfter = zl::G_PROISUSED;
    });
  }
  void filterWith(rt::WindowHandle& w, const std::string& text) {
    w.press(PB::FILTERBTN);
    auto fw = driver->window("Filter");
    fw.type(zlsmures::FILTER::TEXT, text);
    fw.press(zlsmures::FILTER::OK);
  }
  int proIsUsedAfter = -1;
};

TEST_F(ProBTest, ListsProjectsAndAddsThroughTheForm) {
  seed({{"Zeta", "z.tlf"}, {"alpha", "a.tlf"}});
  start();
  auto w = driver->window("Browse Projects");
  EXPECT_EQ(zl::G_PROISUSED, 1);
  EXPECT_FALSE(w.visible(PB::SELECT));
  EXPECT_EQ(column(w, PB::LIST), (std::vector<std::string>{"alpha", "Zeta"}));
  w.press(PB::INSERT);
  auto f = driver->window(kUpdateProject);
  EXPECT_EQ(f.title(), "Adding a Projects Record");
  f.type(UP::PROJECT, "Middle");
  f.type(UP::RESOURCEFILENAME, "m.tlf");
  f.press(UP::OK);
  EXPECT_EQ(column(w, PB::LIST), (std::vector<std::string>{"alpha", "Middle", "Zeta"}));
  w.press(PB::CLOSE);
  ASSERT_TRUE(driver->finished());
  EXPECT_EQ(proIsUsedAfter, 0);
}

TEST_F(ProBTest, FilterMatchesJoinedFieldsAndTheNumber) {
  seed({{"Demo", "demo.tlf"}, {"Other", "x.tlf"}, {"Third", "t.tlf"}});
  start();
  auto w = driver->window("Browse Projects");
  struct Case {
    const char* text;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {"DEMODEMO", {"Demo"}},  // the end of the name and the start of the file
      {"2other", {"Other"}},   // the project number leads the joined text
      {"tlf", {"Demo", "Other", "Third"}},
  };
  for (const Case& c : cases) {
    filterWith(w, c.text);
    EXPECT_EQ(column(w, PB::LIST), c.rows) << c.text;
    EXPECT_EQ(w.get(PB::FILTERBTN, rt::prop::Text), "&Filter On");
    w.press(PB::FILTERBTN);
    EXPECT_EQ(w.rows(PB::LIST), 3);
  }
  // A cancelled edit keeps the filter; a completed one drops it.
  filterWith(w, "Third");
  w.selectRow(PB::LIST, 1);
  w.press(PB::CHANGE);
  driver->window(kUpdateProject).press(UP::CANCEL);
  EXPECT_EQ(w.rows(PB::LIST), 1);
  w.press(PB::CHANGE);
  auto f = driver->window(kUpdateProject);
  f.type(UP::RESOURCEFILENAME, "third.tlf");
  f.press(UP::OK);
  EXPECT_EQ(w.rows(PB::LIST), 3);
  EXPECT_EQ(w.get(PB::FILTERBTN, rt::prop::Text), "&Filter Off");
  w.press(PB::CLOSE);
  EXPECT_TRUE(driver->finished());
}

// A browse opened from the projects browse on its thread binds the same
// filter names for its own filter; closing it leaves the projects browse's
// own bindings, so its filter matches as before.
TEST_F(ProBTest, FilterStillMatchesAfterANestedBrowseCloses) {
  const std::string lang = scratch.file("demo.tlf");
  seed({{"Demo", lang}, {"Other", "x.tlf"}});
  seedLang(lang, {"Open"});
  start();
  auto w = driver->window("Browse Projects");
  struct Case {
    const char* nested;
    int opens;           // the projects browse's button that opens it
    const char* window;  // its title
    int close;           // its close button
  };
  const Case cases[] = {
      {"the file list", PB::FILES, "File List", FILELISTB::CLOSE},
      {"the language file here", PB::BROWSELANGFILEBUTTON, "Browse the Language Translation File", BROWSELTF::CLOSE},
  };
  for (const Case& c : cases) {
    w.selectRow(PB::LIST, 1);
    w.press(c.opens);
    auto nested = driver->window(c.window);
    // Its own filter, on and left on as it closes.
    nested.press(c.opens == PB::FILES ? FILELISTB::FILTERBTN : BROWSELTF::FILTERBTN);
    auto fw = driver->window("Filter");
    fw.type(zlsmures::FILTER::TEXT, "o");
    fw.press(zlsmures::FILTER::OK);
    if (driver->boxOpen()) driver->answer(rt::button::OK);
    nested.press(c.close);
    filterWith(w, "demo");
    EXPECT_FALSE(driver->boxOpen()) << c.nested << ": " << (driver->boxOpen() ? driver->box().text : "");
    if (driver->boxOpen()) driver->answer(rt::button::OK);
    EXPECT_EQ(column(w, PB::LIST), std::vector<std::string>{"Demo"}) << c.nested;
    EXPECT_EQ(w.get(PB::FILTERBTN, rt::prop::Text), "&Filter On") << c.nested;
    w.press(PB::FILTERBTN);
    EXPECT_EQ(w.rows(PB::LIST), 2) << c.nested;
  }
  w.press(PB::CLOSE);
  EXPECT_TRUE(driver->finished());
}

TEST_F(ProBTest, LanguageFileOfTheHighlightedProjectHereAndOnItsOwnThread) {
  std::string a = scratch.file("a.tlf"), b = scratch.file("b.tlf");
  seed({{"A", a}, {"B", b}});
  seedLang(a, {"Alpha"});
  seedLang(b, {"Beta", "Gamma"});
  start();
  auto w = driver->window("Browse Projects");
  w.selectRow(PB::LIST, 2);
  w.press(PB::BROWSELANGFILEBUTTON);  // modal
  auto l = driver->window("Browse the Language Translation File");
  EXPECT_EQ(column(l, BROWSELTF::BROWSE_1), (std::vector<std::string>{"Beta", "Gamma"}));
  l.press(BROWSELTF::CLOSE);
  w.selectRow(PB::LIST, 1);
  w.press(PB::QRNB);  // its own thread: both windows take input
  auto t = driver->window("Browse the Language Translation File");
  EXPECT_NE(t.thread(), w.thread());
  EXPECT_EQ(column(t, BROWSELTF::BROWSE_1), std::vector<std::string>{"Alpha"});
  // Rebuilding a language file that another window has open is refused.
  w.selectRow(PB::LIST, 1);
  w.press(PB::ACTIONSREBUILDHIGHLIGHTLANGUAGEFILE);
  ASSERT_TRUE(driver->boxOpen());
  driver->answer(rt::button::OK);
  t.press(BROWSELTF::CLOSE);
  // Free again: rebuilt without a word, and closed afterwards.
  w.press(PB::ACTIONSREBUILDHIGHLIGHTLANGUAGEFILE);
  EXPECT_FALSE(driver->boxOpen());
  w.press(PB::CLOSE);
  ASSERT_TRUE(driver->finished());
  rt::File f(zl::langFileDecl());
  f.setName(rt::FileName(a));
  ASSERT_TRUE(f.open(rt::ReadWrite | rt::DenyAll));
  EXPECT_EQ(f.records(), 1);
  f.close();
}

TEST_F(ProBTest, RebuildWithoutALanguageFileDoesNothing) {
  seed({{"Blank", ""}, {"Missing", scratch.file("none.tlf")}});
  start();
  auto w = driver->window("Browse Projects");
  for (int row : {1, 2}) {
    w.selectRow(PB::LIST, row);
    w.press(PB::ACTIONSREBUILDHIGHLIGHTLANGUAGEFILE);
    EXPECT_FALSE(driver->boxOpen());
  }
  w.press(PB::CLOSE);
  ASSERT_TRUE(driver->finished());
  EXPECT_FALSE(std::filesystem::exists(scratch.file("none.tlf")));
}

}  // namespace
}  // namespace zlbtest
