// The languages the order-entry example offers: the language translation
// files of its folders, each named by a Windows language code; every file it
// leaves out is said, with the reason.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "orders.h"
#include "tests/examples/orders_files.h"
#include "tests/support/names.h"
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
  const std::vector<orders::Language> found =
      orders::FindLanguages({rt::OsPath(a), rt::OsPath(b), rt::OsPath(s.file("none"))}, &said);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].name, "French");
  EXPECT_EQ(found[0].code, "fra");
  EXPECT_EQ(found[0].file.str(), a + "/fra.typ");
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
  EXPECT_EQ(orders::MissesFileOf(rt::OsPath(std::string("/x/lang/fra.typ"))).str(), "/x/lang/fra.missing.typ");
  EXPECT_EQ(orders::MissesFileOf(rt::OsPath(std::string("deu.TYP"))).str(), "deu.missing.TYP");
}

// Every folder the program takes, under each name of the tests' name table:
// the languages' (offered, or left out with the reason when the code page
// cannot hold the name), the data folder given (made, or refused with the
// reason), and the one under HOME when neither it nor XDG_DATA_HOME is given.
class OrdersFolders : public ::testing::TestWithParam<zltest::PersonName> {
 protected:
  // The language file, imported once for every name (the string manager
  // itself refuses to write under a name the code page cannot hold).
  static const std::string& imported() {
    static zltest::ScratchFolder s("orders-import");
    static const std::string file = orderstest::importOrders(s.file("fra.typ")) ? s.file("fra.typ") : "";
    return file;
  }
};

TEST_P(OrdersFolders, EachFolderIsTakenUnderTheNameOrRefusedWithTheReason) {
  const zltest::PersonName& n = GetParam();
  zltest::ScratchFolder s("orders-folders");
  const std::string lang = n.under(s.file("Langues é"));
  std::filesystem::create_directories(lang);
  ASSERT_FALSE(imported().empty());
  std::filesystem::copy_file(imported(), lang + "/fra.typ");
  std::vector<std::string> said;
  const std::vector<orders::Language> found = orders::FindLanguages({rt::OsPath(lang)}, &said);
  if (n.heldByCodePage) {
    ASSERT_EQ(found.size(), 1u) << ::testing::PrintToString(said);
    EXPECT_EQ(found[0].file.str(), lang + "/fra.typ");
    EXPECT_TRUE(said.empty()) << said.front();
  } else {
    EXPECT_TRUE(found.empty());
    EXPECT_TRUE(contains(said, lang + "/fra.typ: a name the code page (Windows-1252) cannot hold"))
        << ::testing::PrintToString(said);
  }

  orders::Options given;
  given.dataFolder = rt::OsPath(n.under(s.file("Données commandes")));
  std::string why;
  const rt::OsPath data = orders::DataFolder(given, &why);
  EXPECT_TRUE(std::filesystem::is_directory(given.dataFolder.fs()));
  if (n.heldByCodePage) {
    EXPECT_EQ(data, given.dataFolder) << why;
  } else {
    EXPECT_TRUE(data.empty());
    EXPECT_EQ(why, "its name has a character the code page (Windows-1252) cannot hold");
  }

  const std::string home = n.under(s.file("homé"));
  s.setEnv("HOME", home.c_str());
  s.setEnv("XDG_DATA_HOME", nullptr);
  const rt::OsPath underHome = orders::DataFolder(orders::Options(), &why);
  EXPECT_EQ(underHome.empty(), !n.heldByCodePage);
  if (n.heldByCodePage) {
    EXPECT_EQ(underHome.str(), home + "/.local/share/zl/orders");
  }
}

INSTANTIATE_TEST_SUITE_P(Names, OrdersFolders, ::testing::ValuesIn(zltest::personNames()), zltest::PersonNameLabel());

}  // namespace
