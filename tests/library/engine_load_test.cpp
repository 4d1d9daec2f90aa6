// The engines' file side in detail: the load's progress window counts the
// rows that pass the filter and a slow load still reads every record, the
// default name at the root folder, the export of an engine that only
// exports, the module each engine writes its name and owner into, and the
// entry-type names.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "library/string_engine.h"
#include "library/translation_files.h"
#include "library/typed_engine.h"
#include "platform/core/clock.h"
#include "platform/core/text.h"
#include "platform/files/file_impl.h"
#include "platform/ui/display.h"
#include "platform/ui/window.h"
#include "tests/library/translation_file_rows.h"
#include "tests/support/scratch.h"

namespace zl {
namespace {

// Records the windows opened and the values each progress bar took.
class ProgressDisplay : public rt::HeadlessDisplay {
 public:
  void opened(rt::Window& w) override { titles.push_back(w.title()); }
  void changed(rt::Window& w, int feq, int property, int index) override {
    if (property != rt::prop::Progress) return;
    lastProgress = w.propNumber(feq, property, index);
    progress.push_back(lastProgress);
  }
  std::vector<std::string> titles;
  long long lastProgress = -1;
  std::vector<long long> progress;
};

class WithDisplay {
 public:
  WithDisplay() : display(std::make_shared<ProgressDisplay>()) { rt::setDisplay(display); }
  ~WithDisplay() { rt::setDisplay(nullptr); }
  std::shared_ptr<ProgressDisplay> display;
};

// The sources a string file holds.
std::set<std::string> sourcesIn(const std::string& path, const std::string* owner) {
  std::set<std::string> out;
  for (const auto& [source, translation] : zltest::readStringFile(path, owner)) out.insert(source);
  return out;
}

TEST(EngineLoad, ProgressWindowCountsOnlyTranslatedRows) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> rows;
    bool window;
    std::size_t loaded;
  };
  const std::vector<Case> cases = {
      {"only untranslated rows", {{"Open", ""}, {"Close", ""}, {"Print", ""}}, false, 0},
      {"half translated", {{"Open", ""}, {"Save", "Speichern"}, {"Close", ""}, {"Quit", "Beenden"}}, true, 2},
      {"all translated", {{"Save", "Speichern"}, {"Quit", "Beenden"}, {"Help", "Hilfe"}}, true, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zltest::WorkFolder s;
    std::string path = s.file("de.str");
    zltest::writeStringFile(path, c.rows);
    WithDisplay d;
    ZLSTRCT e;
    e.INIT(rt::OsPath(path), std::nullopt, ZLSTRCT::FlagLoad);
    EXPECT_EQ(e.translationCount(), c.loaded);
    if (c.window) {
      EXPECT_EQ(d.display->titles, std::vector<std::string>{"Loading File"});
      EXPECT_EQ(d.display->lastProgress, 100);  // the bar ends full
    } else {
      EXPECT_TRUE(d.display->titles.empty());
    }
    e.KILL();
  }
}

// The bar moves as the records are read, never back, and ends full, also
// when untranslated rows are left out along the way.
TEST(EngineLoad, ProgressRisesAsTheFileIsRead) {
  zltest::WorkFolder s;
  std::string path = s.file("de.str");
  std::vector<std::pair<std::string, std::string>> rows;
  for (int i = 0; i < 400; ++i)
    rows.emplace_back("Text " + std::to_string(i), i % 3 ? "Text " + std::to_string(i) + " de" : "");
  zltest::writeStringFile(path, rows);
  WithDisplay d;
  ZLSTRCT e;
  e.INIT(rt::OsPath(path), std::nullopt, ZLSTRCT::FlagLoad);
  EXPECT_EQ(e.translationCount(), 266u);
  const std::vector<long long>& p = d.display->progress;
  ASSERT_FALSE(p.empty());
  EXPECT_TRUE(std::is_sorted(p.begin(), p.end()));
  EXPECT_GT(std::set<long long>(p.begin(), p.end()).size(), 50u);  // a step per percent or so
  EXPECT_EQ(p.back(), 100);
  e.KILL();
}

TEST(EngineLoad, DefaultNameAtTheRootFolderHasOneSeparator) {
  const std::filesystem::path was = std::filesystem::current_path();
  std::filesystem::current_path("/");
  ZLSTRCT str;
  str.SETDEFAULTPATH();
  ZLTYPCT typ;
  typ.SETDEFAULTPATH();
  std::filesystem::current_path(was);
  EXPECT_EQ(str.FULLPATH.value_or(""), "/VQZL_.STR");
  EXPECT_EQ(stringModule().name, "/VQZL_.STR");
  EXPECT_EQ(typ.FULLPATH.value_or(""), "/VQZL_.typ");
  EXPECT_EQ(typedModule().name, "/VQZL_.typ");
  stringModule().name.clear();
  typedModule().name.clear();
}

TEST(EngineLoad, ExportOnlyUsesTheEngineOwner) {
  zltest::WorkFolder s;
  std::string path = s.file("secret.str");
  const std::string pw = "pw1";
  zltest::writeStringFile(path, {{"Save", "Speichern"}}, &pw);
  stringModule().owner.clear();
  ZLSTRCT e;
  e.INIT(rt::OsPath(path), pw, ZLSTRCT::FlagExport);  // no load: nothing else hands the owner on
  e.TRANSLATESTRING("Print");
  e.KILL();
  EXPECT_EQ(lastFileOpenLog(), "None: " + path);
  EXPECT_EQ(sourcesIn(path, &pw), (std::set<std::string>{"Print", "Save"}));
  stringModule().owner.clear();
}

TEST(EngineLoad, ExportOwnerWinsOverTheEngineOwner) {
  zltest::WorkFolder s;
  std::string path = s.file("secret.str"), out = s.file("out.str");
  const std::string pw = "pw1", pw2 = "pw2";
  zltest::writeStringFile(path, {{"Save", "Speichern"}}, &pw);
  zltest::writeStringFile(out, {}, &pw2);
  ZLSTRCT e;
  e.INIT(rt::OsPath(path), pw, ZLSTRCT::FlagExport);
  e.SETEXPORTFILE(rt::OsPath(out), pw2);
  e.TRANSLATESTRING("Print");
  e.KILL();
  EXPECT_EQ(sourcesIn(out, &pw2), (std::set<std::string>{"Print"}));
  EXPECT_EQ(sourcesIn(path, &pw), (std::set<std::string>{"Save"}));
  stringModule().owner.clear();
}

TEST(EngineLoad, InitViewFillsTheEnginesOwnModule) {
  stringModule().name.clear();
  stringModule().owner.clear();
  typedModule().name.clear();
  typedModule().owner.clear();
  ZLTYPCT typ;
  typ.SETFILE(rt::FileName("de.typ"), std::string("t"));
  typ.INITVIEW();
  EXPECT_EQ(typedModule().name, "de.typ");
  EXPECT_EQ(typedModule().owner, "t");
  EXPECT_EQ(stringModule().name, "");
  ZLSTRCT str;
  str.SETFILE(rt::FileName("de.str"), std::nullopt);  // no owner: the variable stays
  str.INITVIEW();
  EXPECT_EQ(stringModule().name, "de.str");
  EXPECT_EQ(stringModule().owner, "");
  EXPECT_EQ(typedModule().name, "de.typ");
  stringModule().name.clear();
  typedModule().name.clear();
  typedModule().owner.clear();
}

TEST(EngineLoad, EntryTypeNamesAndNumbers) {
  ZLTYPCT e;
  e.INIT();
  for (int n = 1; n <= 10; ++n) {
    std::string name = e.GETTYPE(static_cast<std::uint8_t>(n));
    EXPECT_EQ(e.GETTYPE(std::string_view(name)), n) << name;  // padded to 8
    std::string bare = name.substr(0, name.find_last_not_of(' ') + 1);
    EXPECT_EQ(e.GETTYPE(std::string_view(bare)), n) << bare;
  }
  for (std::string_view unknown : {"", "Bogus", "string", "Text     x", " Text"})
    EXPECT_EQ(e.GETTYPE(unknown), 1) << unknown;
  e.KILL();
}

TEST(EngineLoad, LoadShowsItsProgressWindowAndReadsEveryRecordAsTheClockRuns) {
  zltest::WorkFolder s;
  std::string path = s.file("big.typ"), empty = s.file("empty.typ");
  zltest::writeCustomersTypedFile(path, 200);
  auto display = std::make_shared<ProgressDisplay>();
  rt::setDisplay(display);
  // Each record takes 0.3 s on the fake clock: the batches change between
  // timer events, and the load still reads everything.
  auto clock = std::make_shared<rt::FakeClock>();
  rt::setClock(clock);
  struct Slow : ZLTYPCT {
    std::shared_ptr<rt::FakeClock> c;
    void TAKEVIEWRECORD() override {
      c->advanceMs(300);
      ZLTYPCT::TAKEVIEWRECORD();
    }
  } slow;
  slow.c = clock;
  slow.INIT(rt::OsPath(path), std::nullopt, ZLSTRCT::FlagLoad);
  EXPECT_EQ(slow.translationCount(), 203u);
  EXPECT_EQ(display->titles, (std::vector<std::string>{"Loading File"}));
  slow.KILL();
  ZLTYPCT e;
  e.INIT(rt::OsPath(empty), std::nullopt, ZLSTRCT::FlagLoad);  // created empty: no window
  EXPECT_EQ(display->titles.size(), 1u);
  e.KILL();
  rt::setClock(nullptr);
  rt::setDisplay(nullptr);
}

// LOAD reads the language file's records from its pages: the table it
// builds is the one a LOAD reading every record through SQLite builds,
// entry for entry, whatever the file's shape.
TEST(EngineLoad, LoadFromThePagesBuildsTheSameTableAsThroughSQLite) {
  zltest::WorkFolder s;
  const std::string file = s.file("langue de l'été.typ");
  auto entries = [&](bool pages) {
    rt::files_detail::pageReading().on = pages;
    const std::uint64_t before = rt::files_detail::pageReading().rows;
    ZLTYPCT e;
    e.INIT(rt::OsPath(file), std::nullopt, ZLSTRCT::FlagLoad | ZLSTRCT::FlagHotKey);
    rt::files_detail::pageReading().on = true;
    std::vector<std::tuple<std::string, int, std::string, char, char, bool>> out;
    for (const auto& [source, type, entry] : e.table().sorted())
      out.emplace_back(source, type, std::string(entry.replacement), entry.luHotKey, entry.repHotKey, entry.spare);
    e.KILL();
    return std::make_pair(out, rt::files_detail::pageReading().rows - before);
  };
  const char* types[] = {"String", "Button", "Prompt", "Bogus", ""};
  auto fill = [&](int count, auto drop) {
    std::filesystem::remove(file);
    rt::File f(typedFileDecl());
    f.setName(rt::OsPath(file));
    ASSERT_TRUE(f.create());
    ASSERT_TRUE(f.open(0x42));
    f.stream();
    for (int i = 0; i < count; ++i) {
      f.clear();
      f.setText("SOURCE", std::to_string(i) + " &Öffnen " + std::string(static_cast<std::size_t>(i % 200), 'x'));
      f.setText("LUHOTKEY", std::string(1, static_cast<char>('A' + i % 26)));
      // Every fifth untranslated; the rest in other scripts and lengths.
      if (i % 5)
        f.setText("REPLACEMENT", "開く " + std::to_string(i) + std::string(static_cast<std::size_t>(i % 240), 'y'));
      f.setText("REPHOTKEY", i % 2 ? "K" : "");
      f.setText("TYPE", types[i % 5]);
      ASSERT_TRUE(f.add());
    }
    ASSERT_TRUE(f.flush());
    f.stream();
    f.set();
    while (f.next()) {
      if (drop(std::stoi(rt::clip(f.text("SOURCE"))))) {
        ASSERT_TRUE(f.deleteRecord());
      }
    }
    ASSERT_TRUE(f.flush());
    f.close();
  };
  struct Case {
    const char* shape;
    int count;
    std::function<bool(int)> drop;
  } cases[] = {
      {"one entry", 2, [](int i) { return i == 0; }},
      {"5,000 entries", 5000, [](int) { return false; }},
      {"after deletes, pages sparse or empty", 5000, [](int i) { return i % 4 == 0 || (i > 1000 && i < 3000); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shape);
    fill(c.count, c.drop);
    const auto [fromPages, readFromPages] = entries(true);
    const auto [throughSqlite, readThroughSqlite] = entries(false);
    std::size_t translated = 0;
    for (int i = 0; i < c.count; ++i) translated += !c.drop(i) && i % 5 != 0;
    EXPECT_EQ(fromPages.size(), translated);
    EXPECT_EQ(fromPages, throughSqlite);
    // The first records come through SQLite: LOAD reads the first one
    // alone, and the walk reads a few more ahead with it.
    if (translated > 10) {
      EXPECT_GT(readFromPages, translated / 2);
    }
    EXPECT_EQ(readThroughSqlite, 0u);
  }
}

}  // namespace
}  // namespace zl
