// The version log written under the names a person gives files
// (tests/support/names.h): the window started in a folder of each name, the
// file's name typed in "File". The file holds exactly the line written, the
// settings keep its name, nothing else is made, and the next run reads the
// file back by that name and goes on from its build.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "installer/makever.h"
#include "platform/core/codepage.h"
#include "platform/core/text.h"
#include "platform/ui/driver.h"
#include "resources/worklog_versionlog.h"
#include "tests/installer/fake_ide.h"
#include "tests/support/names.h"

namespace {

namespace fs = std::filesystem;
using namespace worklog::FEQ;
using vqtest::slurp;

std::set<std::string> folderNames(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

class VersionLogUnderNames : public ::testing::TestWithParam<zltest::PersonName> {
 protected:
  vqtest::TempDir tmp;
};

TEST_P(VersionLogUnderNames, WrittenUnderTheNameTypedAndReadBackByTheNextRun) {
  const zltest::PersonName& n = GetParam();
  const fs::path dir = n.folder.empty() ? tmp.path() / "in" : tmp.path() / n.folder;
  tmp.enter(fs::relative(dir, tmp.path()).string());
  const std::string file = n.file(".vqi");
  const std::string ansiFile = rt::fromUtf8(file);
  std::string first;
  {
    rt::TestDriver d;
    d.start([] { vq::MakeVer(); });
    auto w = d.window(worklog::kTitle);
    // The folder the window works in, as the runtime names it.
    EXPECT_EQ(w.get(PATHSTR, rt::prop::Text), rt::fromUtf8(dir.string()));
    w.type(FILENAME, ansiFile);  // typed as the screen hands it over
    w.type(VER_NOTE, rt::fromUtf8("Größe " + n.stem));
    w.press(OKBUTTON);
    ASSERT_TRUE(d.finished());
    ASSERT_FALSE(d.boxOpen()) << d.box().text;
  }
  first = slurp(dir / file);
  ASSERT_EQ(first.substr(first.size() - 2), "\r\n");
  EXPECT_EQ(first.find('\n'), first.size() - 1);  // one line
  double version = 0;
  long build = 0;
  ASSERT_TRUE(vq::parseVersionLine(first.substr(0, first.size() - 2), version, build)) << first;
  EXPECT_EQ(build, 1);
  EXPECT_NE(first.find(rt::fromUtf8("Größe " + n.stem)), std::string::npos) << first;
  EXPECT_EQ(slurp(dir / "VQCL55.ini").find("Name=" + ansiFile + "\r\n"), std::string("[FileName]\r\n").size());
  EXPECT_EQ(folderNames(dir), (std::set<std::string>{"VQCL55.ini", file}));

  // The next run reads the file by the name kept and proposes the next build.
  {
    rt::TestDriver d;
    d.start([] { vq::MakeVer(); });
    auto w = d.window(worklog::kTitle);
    EXPECT_EQ(w.get(0, rt::prop::StatusText, 2), ansiFile);
    EXPECT_EQ(w.text(VER_BUILD), "0002");
    w.press(OKBUTTON);
    ASSERT_TRUE(d.finished());
  }
  const std::string second = slurp(dir / file);
  EXPECT_EQ(second.substr(0, second.find("\r\n") + 2), vq::commentedOut(first.substr(0, first.size() - 2)) + "\r\n");
  EXPECT_NE(second.find("0002')"), std::string::npos) << second;
  EXPECT_EQ(folderNames(dir), (std::set<std::string>{"VQCL55.ini", file}));
}

INSTANTIATE_TEST_SUITE_P(EveryName, VersionLogUnderNames, ::testing::ValuesIn(zltest::namesTheCodePageHolds()),
                         zltest::PersonNameLabel());

}  // namespace
