// zlev's lists worked with the keyboard, the way a person works them: real
// key presses on the real widgets (the "qt:" run). What the highlight shows is
// what the program acts on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "envbuild/frame.h"
#include "envbuild/program.h"
#include "platform/core/text.h"
#include "platform/ui/driver.h"
#include "resources/zlev007_envform.h"
#include "resources/zlev011_envbrowse.h"
#include "resources/zlev012_nlsfile.h"
#include "tests/envbuild/program_fixture.h"
#include "tests/support/person.h"

namespace {

namespace F = zlevres::ENVF;
namespace B = zlevres::ENVB;
namespace N = zlevres::CREATENLSFILE;

std::string upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return rt::clip(s);
}

int rowOf(rt::WindowHandle& w, int list, const std::string& hex) {
  for (int i = 1; i <= w.rows(list); ++i)
    if (w.row(list, i).size() > 2 && w.row(list, i)[2] == hex) return i;
  return 0;
}

class ListsByKeyboard : public zlevtest::ProgramFixture {
 protected:
  ListsByKeyboard() : ProgramFixture("zlev-input") {}
};

TEST_F(ListsByKeyboard, TheNlsFileIsMadeForTheLocaleTheArrowKeysReached) {
  rt::TestDriver d;
  zltest::Person p(d);
  if (!p.ready()) GTEST_SKIP() << p.why();
  d.start([] { zlev::RunZlev(); });
  auto frame = d.window(zlev::kProgramTitle);
  d.advanceClock(8000);  // the splash goes
  frame.press(zlev::FrameFEQ::ENVIRONMENTFILESNLSFILES);
  auto nls = d.window("Create NLS File");
  const int finland = rowOf(nls, N::LOCALELIST, "0000040B");
  ASSERT_GT(finland, 0);
  ASSERT_LT(finland, nls.rows(N::LOCALELIST));
  p.clickCell(nls, N::LOCALELIST, finland, 1);
  p.key(Qt::Key_Down);
  const std::vector<std::string> next = nls.row(N::LOCALELIST, finland + 1);
  ASSERT_EQ(nls.get(N::LOCALELIST, rt::prop::Selected), std::to_string(finland + 1));
  const std::string path = (dir_ / "prog" / "next.nls").string();
  d.replyNextFileDialog(path);
  p.click(nls, N::CREATEFILE);
  EXPECT_FALSE(d.boxOpen());
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  // The file is the highlighted locale's, not Finland's.
  EXPECT_NE(text.str().find("sAbbrevLangName=" + upper(next[1])), std::string::npos) << text.str();
  EXPECT_EQ(text.str().find("sAbbrevLangName=FIN"), std::string::npos) << text.str();
}

TEST_F(ListsByKeyboard, TypeAheadInTheFormsLocaleListFillsTheFormFromTheRowFound) {
  rt::TestDriver d;
  zltest::Person p(d);
  if (!p.ready()) GTEST_SKIP() << p.why();
  d.start([] { zlev::RunZlev(); });
  auto frame = d.window(zlev::kProgramTitle);
  d.advanceClock(8000);
  frame.press(zlev::FrameFEQ::ENVIRONMENTFILES);
  auto browse = d.window("Browse Records");
  p.click(browse, B::INSERT);
  auto form = d.window("Environment Record");
  const int germany = rowOf(form, F::COUNTRY, "00000407");
  ASSERT_GT(germany, 0);
  p.clickCell(form, F::COUNTRY, germany, 1);
  EXPECT_EQ(rt::clip(form.text(F::LANGUAGECODE)), "deu");
  // Letters typed on the list find the first row that begins with them.
  const std::string first = form.row(F::COUNTRY, germany)[0];
  p.type("i");
  const int found = std::atoi(form.get(F::COUNTRY, rt::prop::Selected).c_str());
  ASSERT_NE(found, germany);
  const std::vector<std::string> row = form.row(F::COUNTRY, found);
  EXPECT_EQ(std::toupper(static_cast<unsigned char>(row[0][0])), 'I') << row[0];
  EXPECT_EQ(upper(form.text(F::LANGUAGECODE)), upper(row[1]));
  EXPECT_NE(first, row[0]);
}

}  // namespace
