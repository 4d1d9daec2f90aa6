// A browse whose file does not open (a folder or a FIFO where it should be)
// says so once and ends: no browse is left open that lists nothing and whose
// every save fails.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include "strman/browse/dictcodes.h"
#include "strman/browse/filelist.h"
#include "strman/browse/labels.h"
#include "strman/browse/ltf.h"
#include "strman/browse/prob.h"
#include "tests/strman/browse/browse_fixture.h"

namespace zlbtest {
namespace {

class UnopenedFileTest : public BrowseFixture {};

TEST_F(UnopenedFileTest, EachBrowseEndsAfterSayingWhatStandsAtItsFilesName) {
  struct Case {
    const char* browse;
    const char* file;
    std::function<void(const std::string&)> name;
    void (*procedure)();
  };
  const Case cases[] = {
      {"BrowseLTF", "lang.tlf", [](const std::string& p) { zl::PRO.RESOURCEFILENAME = p; }, zl::BrowseLTF},
      {"BrowseLabels", "LABELS.tps", [](const std::string& p) { zl::G_LABELS = p; }, zl::BrowseLabels},
      {"BrowseCODES", "CODES.tps", [](const std::string& p) { zl::G_COD = p; }, zl::BrowseCODES},
      {"FileListB", "FILELIST.tps", [](const std::string& p) { zl::G_FILELIST = p; }, zl::FileListB},
      {"ProB", "PROJECTS.tps", [](const std::string& p) { zl::G_PROJECTS = p; }, zl::ProB},
  };
  for (const Case& c : cases) {
    for (const bool fifo : {false, true}) {
      SCOPED_TRACE(std::string(c.browse) + (fifo ? " over a FIFO" : " over a folder"));
      const std::string path = scratch.file(std::string(fifo ? "fifo-" : "dir-") + c.file);
      if (fifo)
        ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
      else
        std::filesystem::create_directory(path);
      driver = std::make_unique<rt::TestDriver>();
      // (Named on the procedure's thread: the record buffers are its own.)
      driver->start([&c, path] {
        c.name(path);
        cl::globalRequest() = 0;
        c.procedure();
      });
      ASSERT_TRUE(driver->boxOpen());
      const std::string text = driver->box().text;
      EXPECT_NE(text.find(fifo ? "it is a FIFO" : "it is a folder"), std::string::npos) << text;
      EXPECT_NE(text.find(path), std::string::npos) << text;
      EXPECT_NE(text.find("Press OK to end this procedure"), std::string::npos) << text;
      driver->answer(rt::button::OK);
      // Ended there: no second box, no browse over nothing.
      EXPECT_FALSE(driver->boxOpen()) << driver->box().text;
      EXPECT_TRUE(driver->windowTitles().empty()) << driver->windowTitles().front();
      EXPECT_TRUE(driver->finished());
      // Nothing was made in its place.
      struct stat st {};
      ASSERT_EQ(::lstat(path.c_str(), &st), 0);
      EXPECT_EQ(fifo ? S_ISFIFO(st.st_mode) : S_ISDIR(st.st_mode), true);
    }
  }
}

}  // namespace
}  // namespace zlbtest
