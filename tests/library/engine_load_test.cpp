// The engines' file side in detail: the load's progress window counts the
// rows that pass the filter and a slow load still reads every record, the
// default name at the root folder, the export of an engine that only
// exports, the module each engine writes its name and owner into, and the
// entry-type names.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "library/string_engine.h"
#include "library/translation_files.h"
#include "library/typed_engine.h"
#include "platform/core/clock.h"
#include "platform/core/text.h"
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
    e.INIT(path, std::nullopt, ZLSTRCT::FlagLoad);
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
  e.INIT(path, std::nullopt, ZLSTRCT::FlagLoad);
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
  e.INIT(path, pw, ZLSTRCT::FlagExport);  // no load: nothing else hands the owner on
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
  e.INIT(path, pw, ZLSTRCT::FlagExport);
  e.SETEXPORTFILE(out, pw2);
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
  typ.SETFILE(std::string("de.typ"), std::string("t"));
  typ.INITVIEW();
  EXPECT_EQ(typedModule().name, "de.typ");
  EXPECT_EQ(typedModule().owner, "t");
  EXPECT_EQ(stringModule().name, "");
  ZLSTRCT str;
  str.SETFILE(std::string("de.str"), std::nullopt);  // no owner: the variable stays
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
  slow.INIT(path, std::nullopt, ZLSTRCT::FlagLoad);
  EXPECT_EQ(slow.translationCount(), 203u);
  EXPECT_EQ(display->titles, (std::vector<std::string>{"Loading File"}));
  slow.KILL();
  ZLTYPCT e;
  e.INIT(empty, std::nullopt, ZLSTRCT::FlagLoad);  // created empty: no window
  EXPECT_EQ(display->titles.size(), 1u);
  e.KILL();
  rt::setClock(nullptr);
  rt::setDisplay(nullptr);
}

}  // namespace
}  // namespace zl
