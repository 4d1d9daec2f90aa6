// PRO:TranslatePictures over a language file (picture types in any case,
// other types untouched, a second locale recomputing, Cancel in the settings
// dialog) and the language-code picker PRO:SelectCodes.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "library/locale_picture_engine.h"
#include "platform/classlib/levels.h"
#include "platform/core/text.h"
#include "platform/ui/driver.h"
#include "platform/ui/props.h"
#include "resources/zlsmp_windows.h"
#include "resources/zlsmu_windows.h"
#include "strman/data/files.h"
#include "strman/data/globals.h"
#include "strman/process/pictures.h"
#include "strman/process/procdll.h"
#include "strman/util/forms.h"
#include "tests/strman/process/process_fixture.h"
#include "tests/support/driver.h"

namespace {

class PicturesTest : public zlsmtest::ProcessFixture {
 protected:
  void SetUp() override {
    ProcessFixture::SetUp();
    zl::G_LANGFILE = scratch.file("lang.tlf");
    zl::G_COD = scratch.file("CODES.tps");
    ASSERT_TRUE(zlsmtest::writeRecords(
        zl::langFileDecl(), scratch.file("lang.tlf"), {"LOOKUP", "ENTRYTYPE"},
        {{"@n10.2", "Picture"}, {"@d6", "PICTURE"}, {"@t7", "picture"}, {"@s20", "Picture"}, {"@n10.2", "String"}}));
  }

  std::map<std::string, std::string> replacements() {
    std::map<std::string, std::string> out;
    for (const auto& r :
         zlsmtest::records(zl::langFileDecl(), scratch.file("lang.tlf"), {"LOOKUP", "ENTRYTYPE", "REPLACEMENT"}))
      out[r[0] + "/" + r[1]] = r[2];
    return out;
  }

  // Runs the process; the settings dialog gets `lcid` (0: Cancel).
  int run(long lcid) {
    int response = 0;
    rt::TestDriver d;
    d.start([&] {
      zl::PRO_TranslatePictures();
      response = cl::globalResponse();
    });
    auto w = d.window("Picture Settings");
    if (lcid == 0) {
      w.press(zlsmures::OPENPICFILE::CANCEL);
    } else {
      w.type(zlsmures::OPENPICFILE::LOCALE, std::to_string(lcid));
      w.type(zlsmures::OPENPICFILE::CURRENCYLOCALE, std::to_string(lcid));
      w.press(zlsmures::OPENPICFILE::OK);
    }
    EXPECT_TRUE(zltest::runToEnd(d, {}, 200));
    return response;
  }

  static std::string expected(std::uint32_t lcid, const char* picture) {
    zl::ZLPICCT pc;
    pc.INIT(lcid, 0, 0);
    pc.SETCURRLCID(lcid);
    pc.SETSOURCECURR("");
    pc.SETENTRYFLAGS(0);
    pc.SETDISPLAYFLAGS(0);
    return pc.TRANSLATEPICTURE(picture);
  }
};

TEST_F(PicturesTest, PictureEntriesOfAnyCaseGetTheLocalesPicture) {
  EXPECT_EQ(run(1031), cl::RequestCompleted);
  auto got = replacements();
  EXPECT_EQ(got["@n10.2/Picture"], expected(1031, "@n10.2"));
  EXPECT_EQ(got["@d6/PICTURE"], expected(1031, "@d6"));
  EXPECT_EQ(got["@t7/picture"], expected(1031, "@t7"));
  EXPECT_EQ(got["@s20/Picture"], "@s20");
  EXPECT_EQ(got["@n10.2/String"], "");  // not a picture entry
  EXPECT_NE(got["@n10.2/Picture"], "");

  // A second run with another locale recomputes from the source picture.
  ASSERT_NE(expected(1033, "@d6"), expected(1031, "@d6"));
  run(1033);
  got = replacements();
  EXPECT_EQ(got["@d6/PICTURE"], expected(1033, "@d6"));
  EXPECT_EQ(got["@n10.2/Picture"], expected(1033, "@n10.2"));
}

TEST_F(PicturesTest, CancelInTheSettingsChangesNothing) {
  EXPECT_NE(run(0), cl::RequestCompleted);
  for (const auto& [key, value] : replacements()) EXPECT_EQ(value, "") << key;
}

TEST_F(PicturesTest, SelectCodesPicksACodeAndLocatesByLetter) {
  ASSERT_EQ(zl::RELATE_CODES->Open(), 0);
  const std::pair<const char*, const char*> codes[] = {
      {"fra", "French"}, {"deu", "German"}, {"eng", "English"}, {"esp", "Spanish"}};
  for (const auto& [code, text] : codes) {
    zl::ACCESS_CODES->PrimeRecord();
    zl::COD.COD = code;
    zl::COD.DESCRIPTIONS = text;
    ASSERT_EQ(zl::ACCESS_CODES->Insert(), 0);
  }
  zl::RELATE_CODES->Close();

  namespace F = zlsmpres::SELECTCODES;
  int response = 0;
  std::string chosen;
  rt::TestDriver d;
  d.start([&] {
    cl::globalRequest() = cl::SelectRecord;
    zl::PRO_SelectCodes();
    response = cl::globalResponse();
    chosen = zl::COD.COD.clip();
  });
  auto w = d.window("Browse the Codes File");
  ASSERT_EQ(w.rows(F::BROWSE_1), 4);
  EXPECT_EQ(w.row(F::BROWSE_1, 1), (std::vector<std::string>{"deu", "German"}));
  w.pressKey(F::BROWSE_1, 'F');
  w.press(F::SELECT_2);
  ASSERT_TRUE(d.finished());
  EXPECT_EQ(response, cl::RequestCompleted);
  EXPECT_EQ(chosen, "fra");

  rt::TestDriver d2;
  d2.start([&] {
    cl::globalRequest() = cl::SelectRecord;
    zl::PRO_SelectCodes();
    response = cl::globalResponse();
  });
  d2.window("Browse the Codes File").press(F::CLOSE);
  ASSERT_TRUE(d2.finished());
  EXPECT_EQ(response, cl::RequestCancelled);
}

}  // namespace
