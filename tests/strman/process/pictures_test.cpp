// PRO:TranslatePictures over a language file (picture types in any case,
// other types untouched, a second locale recomputing, Cancel in the settings
// dialog) and the language-code picker PRO:SelectCodes.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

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

// A number that is no locale is refused where it is typed, as `zlsm
// pictures` refuses it: the box names the field and the number, the dialog
// stays open on it, and nothing is written until a locale is given. A
// Currency Locale of 0 takes the Locale's own currency.
TEST_F(PicturesTest, ANumberThatIsNoLocaleIsRefusedInTheDialog) {
  namespace P = zlsmures::OPENPICFILE;
  ASSERT_FALSE(zl::IsPictureLocale(65000));
  ASSERT_FALSE(zl::IsPictureLocale(0));
  ASSERT_TRUE(zl::IsPictureLocale(1031));
  int response = 0;
  rt::TestDriver d;
  d.start([&] {
    zl::PRO_TranslatePictures();
    response = cl::globalResponse();
  });
  auto w = d.window("Picture Settings");
  // A number too large for a locale (4294968327 is 2^32 + 1031) is never
  // taken as the locale it would wrap to, nor -1 as the largest number (for
  // the flags: every flag set).
  const struct Case {
    const char *locale, *currency, *flags;
    const char* says;  // the start of the box's text
  } cases[] = {
      {"65000", "0", "0", "Locale 65000 is not a locale: give the number of a Windows locale"},
      {"0", "0", "0", "Locale 0 is not a locale"},
      {"1031", "65000", "0", "Currency Locale 65000 is not a locale: give the number of a Windows locale, or 0"},
      {"4294968327", "0", "0", "Locale "},
      {"-1", "0", "0", "Locale -1 is not a locale"},
      {"1031", "-1", "0", "Currency Locale -1 is not a locale"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.locale) + "/" + c.currency + "/" + c.flags);
    w.type(P::LOCALE, c.locale);
    w.type(P::CURRENCYLOCALE, c.currency);
    w.type(P::FLAGS, c.flags);
    w.press(P::OK);
    ASSERT_TRUE(d.boxOpen());
    const rt::DialogRequest box = d.box();
    EXPECT_EQ(box.caption.value_or(""), "Picture Settings");
    EXPECT_EQ(box.text.rfind(c.says, 0), 0u) << box.text;
    EXPECT_NE(box.text.find(" is not a locale"), std::string::npos) << box.text;
    d.answer(rt::button::OK);
    EXPECT_TRUE(d.hasWindow("Picture Settings"));
    for (const auto& [key, value] : replacements()) EXPECT_EQ(value, "") << key;
  }
  // Flags of -1 would be every flag set.
  w.type(P::LOCALE, "1031");
  w.type(P::CURRENCYLOCALE, "0");
  w.type(P::FLAGS, "-1");
  w.press(P::OK);
  ASSERT_TRUE(d.boxOpen());
  EXPECT_EQ(d.box().text, "Flags -1 are not picture flags: give a number from 0 to 4294967295.");
  d.answer(rt::button::OK);
  EXPECT_TRUE(d.hasWindow("Picture Settings"));
  w.type(P::FLAGS, "0");
  w.press(P::OK);
  EXPECT_TRUE(zltest::runToEnd(d, {}, 200));
  EXPECT_EQ(response, cl::RequestCompleted);
  EXPECT_EQ(replacements()["@d6/PICTURE"], expected(1031, "@d6"));
}

// A language file that is missing, or a folder in its place, is said as
// what it is; no file is made for it.
TEST_F(PicturesTest, AMissingLanguageFileOrAFolderIsSaidAndNothingIsMade) {
  const struct Case {
    const char* what;
    const char* said;
  } cases[] = {
      {"missing", "File Not Found: The language file NAME is missing; nothing was made or changed."},
      {"folder", "File Access Error: The language file NAME is a folder, not a file; nothing was made or changed."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = scratch.file(std::string(c.what) + ".tlf");
    if (std::string(c.what) == "folder") std::filesystem::create_directory(name);
    zl::G_LANGFILE = name;
    int response = 0;
    rt::TestDriver d;
    d.start([&] {
      zl::PRO_TranslatePictures();
      response = cl::globalResponse();
    });
    auto w = d.window("Picture Settings");
    w.type(zlsmures::OPENPICFILE::LOCALE, "1031");
    w.press(zlsmures::OPENPICFILE::OK);
    std::vector<std::string> said;
    ASSERT_TRUE(zltest::runToEndAnswering(d, said, rt::button::OK, true));
    std::string expect = c.said;
    expect.replace(expect.find("NAME"), 4, name);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].rfind(expect, 0), 0u) << said[0];
    EXPECT_NE(response, cl::RequestCompleted);
    EXPECT_EQ(std::filesystem::exists(name), std::string(c.what) == "folder");
  }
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
