// Checked saves (rt::saveChecked): a result that does not read back as
// written never takes the file's place, a file that changed since it was
// loaded is never overwritten, a file another program holds for a job is
// refused with "Access Denied", through any of its names.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/files/file.h"
#include "platform/files/saveguard.h"
#include "platform/files/sharelock.h"
#include "tests/support/scratch.h"

namespace {

namespace fs = std::filesystem;

std::string content(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void put(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// A writer of `text` into the file it is given, and the check that reads it back.
rt::SaveWriter writes(const std::string& text) {
  return [text](const rt::OsPath& beside, std::string&) {
    put(beside.str(), text);
    return true;
  };
}
rt::SaveCheck holds(const std::string& text) {
  return [text](const rt::OsPath& written, std::string& why) {
    if (content(written.str()) != text) why = "it does not hold what was written";
    return why.empty();
  };
}

class SaveChecked : public ::testing::Test {
 protected:
  zltest::ScratchFolder s{"saveguard"};
  std::string file(const std::string& name) { return s.file(name); }
};

struct Slip {
  const char* label;
  rt::SaveWriter write;
};

TEST_F(SaveChecked, AResultThatDoesNotReadBackIsRefusedTheFileUntouched) {
  const Slip slips[] = {
      {"writes nothing", [](const rt::OsPath&, std::string&) { return true; }},
      // The slip of a name converted twice: the content goes to a file of another name.
      {"writes elsewhere",
       [](const rt::OsPath& beside, std::string&) {
         put(beside.str() + "\xC3\x83", "new");
         return true;
       }},
      {"writes half", writes("ne")},
  };
  for (const Slip& slip : slips) {
    const std::string path = file("Größe.txt");
    put(path, "old");
    const rt::FileStamp loaded = rt::stampOf(rt::OsPath(path));
    const rt::SaveResult r = rt::saveChecked(rt::OsPath(path), &loaded, slip.write, holds("new"));
    EXPECT_EQ(r.outcome, rt::SaveOutcome::Failed) << slip.label;
    EXPECT_NE(r.message.find("does not hold what was written"), std::string::npos) << slip.label << ": " << r.message;
    EXPECT_NE(r.message.find("left as it was"), std::string::npos) << r.message;
    EXPECT_EQ(content(path), "old") << slip.label;
    EXPECT_TRUE(rt::stampOf(rt::OsPath(path)) == loaded) << slip.label;
  }
}

TEST_F(SaveChecked, SavedResultAndItsStampWhichTheNextSaveMatches) {
  const std::string path = file("a.txt");
  put(path, "old");
  rt::FileStamp loaded = rt::stampOf(rt::OsPath(path));
  rt::SaveResult r = rt::saveChecked(rt::OsPath(path), &loaded, writes("new"), holds("new"));
  ASSERT_TRUE(r) << r.message;
  EXPECT_EQ(content(path), "new");
  EXPECT_TRUE(r.stamp == rt::stampOf(rt::OsPath(path)));
  loaded = r.stamp;
  r = rt::saveChecked(rt::OsPath(path), &loaded, writes("newer"), holds("newer"));
  ASSERT_TRUE(r) << r.message;
  EXPECT_EQ(content(path), "newer");
}

TEST_F(SaveChecked, FileChangedSinceLoadedIsRefusedAndSaysHow) {
  struct Change {
    const char* label;
    void (*change)(const std::string& path);
    const char* said;
    bool existedAtLoad = true;
  };
  const Change changes[] = {
      {"written in place", [](const std::string& p) { std::ofstream(p, std::ios::app) << "more"; }, "changed"},
      {"replaced",
       [](const std::string& p) {
         put(p + ".other", "old");
         fs::rename(p + ".other", p);
       },
       "replaced"},
      {"removed", [](const std::string& p) { fs::remove(p); }, "removed"},
      {"created", [](const std::string& p) { put(p, "theirs"); }, "created", false},
  };
  for (const Change& c : changes) {
    const std::string path = file("c.txt");
    fs::remove(path);
    if (c.existedAtLoad) put(path, "old");
    const rt::FileStamp loaded = rt::stampOf(rt::OsPath(path));
    c.change(path);
    const std::string theirs = fs::exists(path) ? content(path) : "<none>";
    const rt::SaveResult r = rt::saveChecked(rt::OsPath(path), &loaded, writes("mine"), holds("mine"));
    EXPECT_EQ(r.outcome, rt::SaveOutcome::Changed) << c.label;
    EXPECT_NE(r.message.find(c.said), std::string::npos) << c.label << ": " << r.message;
    EXPECT_EQ(fs::exists(path) ? content(path) : "<none>", theirs) << c.label;
  }
}

TEST_F(SaveChecked, FileAJobHoldsIsAccessDeniedThroughEveryName) {
  const std::string path = file("t.tlf"), second = file("t2.tlf");
  put(path, "old");
  fs::create_hard_link(path, second);
  // As a zlsm job holds its target: open read-only, denying writers.
  rt::files_detail::ShareLock job;
  ASSERT_EQ(job.acquire(path, rt::ReadOnly | rt::DenyWrite), 0);
  for (const std::string& name : {path, second}) {
    const rt::FileStamp loaded = rt::stampOf(rt::OsPath(name));
    const rt::SaveResult r = rt::saveChecked(rt::OsPath(name), &loaded, writes("new"), holds("new"));
    EXPECT_EQ(r.outcome, rt::SaveOutcome::Busy) << name;
    EXPECT_EQ(r.message, "5 Access Denied");
  }
  EXPECT_EQ(content(path), "old");
  job.release();

  // A save holds the file itself: a second save through the other name waits its turn.
  rt::WriteHold first;
  ASSERT_EQ(first.acquire(rt::OsPath(path)), 0);
  const rt::FileStamp loaded = rt::stampOf(rt::OsPath(second));
  EXPECT_EQ(rt::saveChecked(rt::OsPath(second), &loaded, writes("new"), holds("new")).outcome, rt::SaveOutcome::Busy);
  first.release();
  const rt::SaveResult r = rt::saveChecked(rt::OsPath(second), &loaded, writes("new"), holds("new"));
  ASSERT_TRUE(r) << r.message;
  // Written in place: both names hold the new content, and the stamp is the file's.
  EXPECT_EQ(content(path), "new");
  EXPECT_EQ(content(second), "new");
  EXPECT_EQ(fs::hard_link_count(path), 2u);
  EXPECT_TRUE(r.stamp == rt::stampOf(rt::OsPath(path)));
}

// Another user's link in a folder others may write (sticky, as /tmp), put
// where the save goes: to a file of ours, or to nowhere. The rule for such
// a folder looks at the link itself, not only at what it leads to: the save
// is refused, the file it points at keeps its bytes and a missing one is not
// made. Our own link there is still followed.
TEST_F(SaveChecked, AnotherUsersLinkInASharedFolderIsRefusedNotFollowed) {
  if (::geteuid() != 0) GTEST_SKIP() << "another user's link needs the super-user to make";
  const std::string shared = file("shared"), precious = file("precious.txt");
  fs::create_directory(shared);
  ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
  put(precious, "ours\n");
  struct Case {
    const char* what;
    std::string to;
    uid_t owner;
    bool saved;
  };
  const Case cases[] = {
      {"their link to a file of ours", precious, 4312, false},
      {"their link to nowhere", file("made.txt"), 4312, false},
      {"our own link to a file of ours", precious, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string link = shared + "/enu.env";
    fs::remove(link);
    fs::create_symlink(c.to, link);
    ASSERT_EQ(::lchown(link.c_str(), c.owner, c.owner), 0);
    const rt::SaveResult r = rt::saveChecked(rt::OsPath(link), nullptr, writes("saved\n"), holds("saved\n"));
    EXPECT_EQ(static_cast<bool>(r), c.saved) << r.message;
    EXPECT_TRUE(fs::is_symlink(link));
    if (c.saved) {
      EXPECT_EQ(content(precious), "saved\n");
      put(precious, "ours\n");
      continue;
    }
    EXPECT_NE(r.message.find("the symbolic link " + link + " is another user's"), std::string::npos) << r.message;
    EXPECT_EQ(content(precious), "ours\n");
    EXPECT_FALSE(fs::exists(file("made.txt")));
  }
}

TEST(FileNames, OsPathsAndRuntimeNamesCrossOnce) {
  // A runtime name in the ANSI code page (Windows-1252) becomes UTF-8 once.
  EXPECT_EQ(rt::toOsPath(rt::FileName(std::string("/tmp/Gr\xF6\xDF"
                                                  "e.typ")))
                .str(),
            "/tmp/Größe.typ");
  rt::FileName back;
  ASSERT_TRUE(rt::fileNameOf(rt::OsPath(std::string("/tmp/Größe.typ")), back));
  EXPECT_EQ(back.ansi(),
            "/tmp/Gr\xF6\xDF"
            "e.typ");
  EXPECT_FALSE(rt::fileNameOf(rt::OsPath(std::string("/tmp/翻訳.typ")), back));
  EXPECT_TRUE(rt::FileName("   ").empty());
}

}  // namespace
