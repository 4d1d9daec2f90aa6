// The picture-aware engines: texts without a translation that look like
// pictures go to the picture engine and follow its locale, are never
// recorded as misses, and an entry of their own still wins.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "library/picture_aware_engines.h"
#include "platform/ui/window.h"

namespace zl {
namespace {

std::vector<std::string> sources(const std::vector<Miss>& rows) {
  std::vector<std::string> out;
  for (const Miss& m : rows) out.push_back(m.source);
  return out;
}

TEST(PictureTest, FirstTwoCharactersAnyCase) {
  struct Case {
    const char* text;
    bool picture;
  } cases[] = {{"@d6", true},  {"@D17", true}, {"@t3", true},   {"@N10.2", true}, {"@n-12`2", true},
               {"D@x", false}, {"t@", false},  {"@s20", false}, {"@P##P", false}, {"@e12.2", false},
               {"N@", false},  {"@", false},   {"", false},     {"Date", false},  {" @D6", false}};
  for (const Case& c : cases) EXPECT_EQ(looksLikePicture(c.text), c.picture) << '"' << c.text << '"';
}

template <class Engine>
class PictureEngine : public ::testing::Test {
 protected:
  void SetUp() override {
    e.INIT();
    e.SETFLAGS(ZLSTRCT::FlagExport);
    german.INIT(1031, 0, 0);
    us.INIT(1033, 0, 0);
  }
  Engine e;
  ZLPICCT german, us;
};

using Engines = ::testing::Types<ZLSTRPICCT, ZLTYPPICCT>;
TYPED_TEST_SUITE(PictureEngine, Engines);

TYPED_TEST(PictureEngine, WithoutPictureEngineAPictureIsAMiss) {
  EXPECT_EQ(this->e.TRANSLATESTRING("@d6"), "@d6");
  EXPECT_EQ(sources(this->e.missRows()), std::vector<std::string>{"@d6"});
}

TYPED_TEST(PictureEngine, PictureFollowsTheLocaleAndIsNoMiss) {
  this->e.SETPICTURECLASS(this->german);
  const std::string expected = this->german.TRANSLATEPICTURE("@d6");
  ASSERT_NE(expected, "@d6");  // the locale changes it, else the case shows nothing
  EXPECT_EQ(this->e.TRANSLATESTRING("@d6"), expected);
  EXPECT_EQ(this->e.TRANSLATESTRING("@d6   "), expected);
  // Another locale, another picture: the engine asks its picture engine each time.
  this->e.SETPICTURECLASS(this->us);
  EXPECT_EQ(this->e.TRANSLATESTRING("@d6"), this->us.TRANSLATEPICTURE("@d6"));
  // "@s20" is no picture here: an ordinary miss.
  EXPECT_EQ(this->e.TRANSLATESTRING("@s20"), "@s20");
  EXPECT_EQ(sources(this->e.missRows()), std::vector<std::string>{"@s20"});
}

TYPED_TEST(PictureEngine, EntryFlagsChooseThePictureStyle) {
  this->e.SETPICTURECLASS(this->us);
  this->us.SETENTRYFLAGS(picflag::TwoDigitYear);
  const std::string twoDigits = this->e.TRANSLATESTRING("@D2");
  this->us.SETENTRYFLAGS(picflag::FourDigitYear);
  const std::string fourDigits = this->e.TRANSLATESTRING("@D1");
  EXPECT_EQ(twoDigits, this->us.TRANSLATEPICTURE("@D2", picflag::TwoDigitYear));
  EXPECT_EQ(fourDigits, this->us.TRANSLATEPICTURE("@D1", picflag::FourDigitYear));
  EXPECT_NE(twoDigits, fourDigits);
}

TYPED_TEST(PictureEngine, OwnEntryWinsOverThePictureEngine) {
  this->e.SETPICTURECLASS(this->german);
  this->e.ADDTRANSLATION("@D6", "@D17");
  EXPECT_EQ(this->e.TRANSLATESTRING("@D6"), "@D17");
}

TYPED_TEST(PictureEngine, TextsStartingWithDAtOrTAtAreOrdinaryTexts) {
  // The picture engine would make "@T1" and "@D@vid" of them.
  this->e.SETPICTURECLASS(this->german);
  this->e.ADDTRANSLATION("T@ home", "T@ zu Hause");
  EXPECT_EQ(this->e.TRANSLATESTRING("T@ home"), "T@ zu Hause");
  EXPECT_EQ(this->e.TRANSLATESTRING("D@vid"), "D@vid");
  EXPECT_EQ(this->e.TRANSLATESTRING("t@ work"), "t@ work");
  EXPECT_EQ(sources(this->e.missRows()), (std::vector<std::string>{"D@vid", "t@ work"}));
}

TYPED_TEST(PictureEngine, OffFlagPassesEverythingThrough) {
  this->e.SETPICTURECLASS(this->german);
  this->e.SETFLAGS(ZLSTRCT::FlagExport | ZLSTRCT::FlagOff);
  EXPECT_EQ(this->e.TRANSLATESTRING("@d6"), "@d6");
  EXPECT_EQ(this->e.TRANSLATEPICTURE("@d6"), "@d6");
}

TYPED_TEST(PictureEngine, EntryPictureOfAWindow) {
  this->e.SETPICTURECLASS(this->german);
  rt::Window w(rt::win::Window, "Orders");
  w.add(1, rt::ctl::Entry, "@d6");
  w.add(2, rt::ctl::Entry, "d6");  // a picture without its '@'
  this->e.TRANSLATE(w);
  EXPECT_EQ(w.prop(1, rt::prop::Text), this->german.TRANSLATEPICTURE("@D6"));
  EXPECT_EQ(w.prop(2, rt::prop::Text), this->german.TRANSLATEPICTURE("@D6"));
  EXPECT_EQ(sources(this->e.missRows()), std::vector<std::string>{"Orders"});
}

}  // namespace
}  // namespace zl
