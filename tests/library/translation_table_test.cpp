// The engines' translation table against a plain ordered map: adds,
// replacements, erasures (which move other entries and slots), growth from
// empty and after reserve, and the key form of sources.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>

#include "library/translation_table.h"

namespace zl {
namespace {

TEST(TranslationTable, AgreesWithAMapThroughAddsReplacementsAndErasures) {
  for (std::size_t reserved : {std::size_t{0}, std::size_t{300}}) {
    SCOPED_TRACE(reserved);
    TranslationTable t;
    t.reserve(reserved);
    std::map<std::pair<std::string, std::uint8_t>, std::string> model;
    std::mt19937 rng(7);
    // Few distinct keys, many operations: every key is added, replaced and
    // erased many times, and runs of slots wrap round the table's end.
    for (int step = 0; step < 20000; ++step) {
      std::string source = std::string("Text ") + std::to_string(rng() % 400);
      auto type = static_cast<std::uint8_t>(rng() % 3);
      switch (rng() % 4) {
        case 0:
        case 1: {
          std::string repl = std::to_string(step);
          repl.append("r");
          t.put(source, type, TranslationEntry{repl});
          model[{source, type}] = repl;
          break;
        }
        case 2: {
          bool had = model.erase({source, type}) > 0;
          ASSERT_EQ(t.erase(source, type), had) << source << " " << int(type);
          break;
        }
        case 3: {
          const TranslationEntry* e = t.find(source, type);
          auto it = model.find({source, type});
          ASSERT_EQ(e != nullptr, it != model.end()) << source << " " << int(type);
          if (e) {
            ASSERT_EQ(e->replacement, it->second);
          }
          break;
        }
      }
      ASSERT_EQ(t.size(), model.size());
    }
    for (const auto& [key, repl] : model) {
      const TranslationEntry* e = t.find(key.first, key.second);
      ASSERT_NE(e, nullptr) << key.first;
      EXPECT_EQ(e->replacement, repl);
    }
    auto rows = t.sorted();
    ASSERT_EQ(rows.size(), model.size());
    auto it = model.begin();
    for (const auto& [source, type, entry] : rows) {
      EXPECT_EQ(std::make_pair(source, type), it->first);
      EXPECT_EQ(entry.replacement, it->second);
      ++it;
    }
    t.clear();
    EXPECT_EQ(t.size(), 0u);
    EXPECT_EQ(t.find("Text 1", 0), nullptr);
    EXPECT_FALSE(t.erase("Text 1", 0));
  }
}

TEST(TranslationTable, SourcesAreKeyedCutTo255AndWithoutTrailingBlanks) {
  TranslationTable t;
  EXPECT_EQ(t.find("Save", 0), nullptr);  // empty table
  t.put("Save    ", 1, TranslationEntry{"Speichern"});
  ASSERT_NE(t.find("Save", 1), nullptr);
  EXPECT_EQ(t.find("Save", 1)->replacement, "Speichern");
  EXPECT_EQ(t.find("Save", 2), nullptr);
  EXPECT_EQ(t.find(" Save", 1), nullptr);
  std::string longText(300, 'x');
  t.put(longText, 1, TranslationEntry{"long"});
  ASSERT_NE(t.find(longText.substr(0, 255) + "   ", 1), nullptr);
  EXPECT_EQ(t.size(), 2u);

  struct Case {
    std::string text, key;
  } cases[] = {{"", ""}, {"        ", ""}, {"a", "a"}, {"a       ", "a"}, {"abcdefgh        ", "abcdefgh"},
               {"abcdefg         ", "abcdefg"}, {" a b    c   ", " a b    c"}, {std::string(17, ' ') + "z", std::string(17, ' ') + "z"}};
  for (const Case& c : cases) {
    EXPECT_EQ(clipField(c.text), c.key) << '"' << c.text << '"';
    EXPECT_EQ(sourceKey(c.text), c.key) << '"' << c.text << '"';
  }
}

}  // namespace
}  // namespace zl
