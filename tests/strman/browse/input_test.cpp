// The language-code entries of the dictionary setup typed into with real
// keys (the "qt:" run): each keystroke reaches the program, which completes
// a code from the codes file or keeps it in lower case.
#include <gtest/gtest.h>

#include "resources/zlsmb_dictsetup.h"
#include "strman/browse/dictcodes.h"
#include "tests/strman/browse/browse_fixture.h"
#include "tests/support/person.h"

namespace zlbtest {
namespace {

using namespace zlsmbres;
namespace BD = zlsmbres::BROWSEDICTFILE;
namespace BC = zlsmbres::BROWSECODES;
namespace UC = zlsmbres::UPDATECODES;

class CodesTyped : public BrowseFixture {
 protected:
  void SetUp() override {
    BrowseFixture::SetUp();
    zl::G_DCT = scratch.file("dict.ldf");
    zl::G_COD = scratch.file("CODES.tps");
  }
  void seedCodes(const std::vector<std::pair<std::string, std::string>>& codes) {
    ASSERT_EQ(zl::RELATE_CODES->Open(), 0);
    for (const auto& [code, text] : codes) {
      zl::ACCESS_CODES->PrimeRecord();
      zl::COD.COD = code;
      zl::COD.DESCRIPTIONS = text;
      ASSERT_EQ(zl::ACCESS_CODES->Insert(), 0);
    }
    zl::RELATE_CODES->Close();
  }
  std::vector<std::string> codes() {
    std::vector<std::string> out;
    if (zl::RELATE_CODES->Open() != 0) return out;
    zl::CODES.set(zl::COD.KCODE);
    while (zl::CODES.next()) out.push_back(zl::COD.COD.clip());
    zl::RELATE_CODES->Close();
    return out;
  }
};

TEST_F(CodesTyped, ACodeTypedInCapitalsIsStoredInLowerCase) {
  zltest::Person p(*driver);
  if (!p.ready()) GTEST_SKIP() << p.why();
  driver->start([] {
    cl::globalRequest() = 0;
    zl::BrowseCODES();
  });
  auto w = driver->window("Language Codes");
  p.click(w, BC::INSERT_3);
  auto f = driver->window(kUpdateCodes);
  p.click(f, UC::COD_COD);
  p.type("EN");
  EXPECT_EQ(p.entryText(f, UC::COD_COD), "en");
  p.type("U");
  EXPECT_EQ(p.entryText(f, UC::COD_COD), "enu");
  p.key(Qt::Key_Tab);
  p.type("English (US)");
  p.key(Qt::Key_Return);  // OK
  EXPECT_FALSE(driver->hasWindow(kUpdateCodes));
  p.key(Qt::Key_Escape);
  ASSERT_TRUE(driver->finished());
  EXPECT_EQ(codes(), std::vector<std::string>{"enu"});
}

TEST_F(CodesTyped, TheLanguageCodeFilterCompletesWhatIsTyped) {
  zltest::Person p(*driver);
  if (!p.ready()) GTEST_SKIP() << p.why();
  seedCodes({{"abc", "First"}, {"abd", "Second"}});
  driver->start([] {
    cl::globalRequest() = 0;
    zl::BrowseDictFile();
  });
  auto w = driver->window("Browse the DictFile File");
  p.click(w, BD::L_LANGUAGE);
  p.type("a");
  p.type("b");
  EXPECT_EQ(p.entryText(w, BD::L_LANGUAGE), "abc");
  EXPECT_EQ(p.entrySelection(w, BD::L_LANGUAGE), "c");
  p.type("d");  // over the selected "c"
  EXPECT_EQ(p.entryText(w, BD::L_LANGUAGE), "abd");
  w.press(BD::CLOSE);
  EXPECT_TRUE(driver->finished());
}

}  // namespace
}  // namespace zlbtest
