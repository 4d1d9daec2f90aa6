// The engines' translation table against a plain ordered map: adds,
// replacements, erasures (which move other entries and slots), growth from
// empty and after reserve, and the key form of sources.
#include <gtest/gtest.h>

#include <algorithm>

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
          const auto e = t.find(source, type);
          auto it = model.find({source, type});
          ASSERT_EQ(e.has_value(), it != model.end()) << source << " " << int(type);
          if (e) {
            ASSERT_EQ(e->replacement, it->second);
          }
          break;
        }
      }
      ASSERT_EQ(t.size(), model.size());
    }
    for (const auto& [key, repl] : model) {
      const auto e = t.find(key.first, key.second);
      ASSERT_TRUE(e) << key.first;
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
    EXPECT_FALSE(t.find("Text 1", 0));
    EXPECT_FALSE(t.erase("Text 1", 0));
  }
}

TEST(TranslationTable, SourcesAreKeyedCutTo255AndWithoutTrailingBlanks) {
  TranslationTable t;
  EXPECT_FALSE(t.find("Save", 0));  // empty table
  t.put("Save    ", 1, TranslationEntry{"Speichern"});
  ASSERT_TRUE(t.find("Save", 1));
  EXPECT_EQ(t.find("Save", 1)->replacement, "Speichern");
  EXPECT_FALSE(t.find("Save", 2));
  EXPECT_FALSE(t.find(" Save", 1));
  std::string longText(300, 'x');
  t.put(longText, 1, TranslationEntry{"long"});
  ASSERT_TRUE(t.find(longText.substr(0, 255) + "   ", 1));
  EXPECT_EQ(t.size(), 2u);

  // Fields as wide as the file's (255), the text ending at every place
  // around the 8- and 32-byte steps the clipping takes.
  auto padded = [](std::size_t n) { return std::string(n, 'x').append(255 - n, ' '); };
  struct Case {
    std::string text, key;
  } cases[] = {{"", ""},
               {"        ", ""},
               {"a", "a"},
               {"a       ", "a"},
               {"abcdefgh        ", "abcdefgh"},
               {"abcdefg         ", "abcdefg"},
               {" a b    c   ", " a b    c"},
               {std::string(17, ' ') + "z", std::string(17, ' ') + "z"},
               {padded(0), ""},
               {padded(1), "x"},
               {padded(222), std::string(222, 'x')},
               {padded(223), std::string(223, 'x')},
               {padded(224), std::string(224, 'x')},
               {padded(230), std::string(230, 'x')},
               {padded(255), std::string(255, 'x')},
               {"x" + std::string(64, ' ') + "y" + std::string(40, ' '), "x" + std::string(64, ' ') + "y"}};
  for (const Case& c : cases) {
    EXPECT_EQ(clipField(c.text), c.key) << '"' << c.text << '"';
    EXPECT_EQ(sourceKey(c.text), c.key) << '"' << c.text << '"';
  }
  // The last character that is not a blank at every place of the field,
  // with blanks before it or not, in fields of every width up to 255.
  for (std::size_t width = 0; width <= 255; ++width) {
    for (std::size_t at = 0; at < width; ++at) {
      std::string lone(width, ' '), full(width, ' ');
      lone[at] = 'y';
      std::fill(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(at) + 1, 'z');
      ASSERT_EQ(clipField(lone), lone.substr(0, at + 1)) << width << " " << at;
      ASSERT_EQ(clipField(full), full.substr(0, at + 1)) << width << " " << at;
    }
    ASSERT_EQ(clipField(std::string(width, ' ')), "") << width;
  }
}

// The table keeps its own copy of every text: an entry put from another
// entry's text (or its own) stays whole while the table grows, and after
// the texts of many replaced entries have been dropped.
TEST(TranslationTable, AnEntryPutFromTheTablesOwnTextKeepsIt) {
  TranslationTable t;
  t.put("Open", 1, TranslationEntry{"Oeffnen", 'O', 'f', true});
  for (int i = 0; i < 20000; ++i) {
    const auto e = t.find("Open", 1);
    ASSERT_TRUE(e);
    t.put("Open", 1, *e);  // the same text, again and again: replaced, never lost
    if (i % 4 == 0) t.put("Open " + std::to_string(i / 4), 2, *t.find("Open", 1));
  }
  const auto e = t.find("Open", 1);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->replacement, "Oeffnen");
  EXPECT_EQ(e->luHotKey, 'O');
  EXPECT_EQ(e->repHotKey, 'f');
  EXPECT_TRUE(e->spare);
  ASSERT_TRUE(t.find("Open 4999", 2));
  EXPECT_EQ(t.find("Open 4999", 2)->replacement, "Oeffnen");
  EXPECT_EQ(t.find("Open 0", 2)->replacement, "Oeffnen");
  EXPECT_EQ(t.size(), 5001u);
}

}  // namespace
}  // namespace zl
