// The languages the order-entry example offers: the language translation
// files of its folders, each named by a Windows language code; every file it
// leaves out is said, with the reason.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "orders.h"
#include "tests/examples/orders_files.h"
#include "tests/support/scratch.h"

namespace {

bool contains(const std::vector<std::string>& said, const std::string& part) {
  for (const std::string& s : said)
    if (s.find(part) != std::string::npos) return true;
  return false;
}

TEST(OrdersLanguages, OffersTheLanguageFilesAndSaysWhyTheOthersAreLeftOut) {
  zltest::ScratchFolder s("orders-languages");
  const std::string a = s.file("a"), b = s.file("b");
  std::filesystem::create_directories(a);
  std::filesystem::create_directories(b);
  ASSERT_TRUE(orderstest::importOrders(a + "/fra.typ"));
  ASSERT_TRUE(orderstest::importOrders(a + "/DEU.typ"));  // the code in any case
  ASSERT_TRUE(orderstest::importOrders(b + "/fra.typ"));  // the first folder's wins
  ASSERT_TRUE(orderstest::importOrders(b + "/orders.typ"));
  ASSERT_TRUE(orderstest::importOrders(b + "/enu.typ"));
  ASSERT_TRUE(orderstest::importOrders(b + "/fra.missing.typ"));  // a misses file, no language
  std::ofstream(b + "/esp.typ") << "not a language file\n";
  std::ofstream(b + "/ita.txt") << "not offered\n";

  std::vector<std::string> said;
  const std::vector<orders::Language> found = orders::FindLanguages({a, b, s.file("none")}, &said);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].name, "French");
  EXPECT_EQ(found[0].code, "fra");
  EXPECT_EQ(found[0].file, a + "/fra.typ");
  EXPECT_EQ(found[0].lcid, 0x040Cu);
  EXPECT_EQ(found[1].name, "German");
  EXPECT_EQ(found[1].code, "deu");
  EXPECT_EQ(found[1].lcid, 0x0407u);

  EXPECT_TRUE(contains(said, b + "/orders.typ: not named by a Windows language code"))
      << ::testing::PrintToString(said);
  EXPECT_TRUE(contains(said, b + "/enu.typ: English is the language of the program's own texts"));
  EXPECT_TRUE(contains(said, b + "/esp.typ: not a language translation file ("));
  EXPECT_TRUE(contains(said, s.file("none") + ": no such folder"));
  EXPECT_EQ(said.size(), 4u) << ::testing::PrintToString(said);
  // A file left out is left as it was.
  std::ifstream in(b + "/esp.typ");
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "not a language file");
}

TEST(OrdersLanguages, TheMissesGoBesideTheLanguageFile) {
  EXPECT_EQ(orders::MissesFileOf("/x/lang/fra.typ"), "/x/lang/fra.missing.typ");
  EXPECT_EQ(orders::MissesFileOf("deu.TYP"), "deu.missing.TYP");
}

}  // namespace
