// zlev's saves (the environment file, an NLS file) over every wrong kind of
// file at the name: another user's link in a shared folder (to a file of
// the person's, and dangling), a FIFO, a folder, a read-only file. Refused
// at once, the cause said, nothing written through.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "envbuild/envwriter.h"
#include "envbuild/nlsfile.h"
#include "platform/core/codepage.h"
#include "tests/support/scratch.h"
#include "tests/support/wrongkinds.h"

namespace {

namespace fs = std::filesystem;

bool zlevSaysOneOf(const std::string& text, const std::vector<std::string>& words) {
  for (const std::string& w : words)
    if (text.find(w) != std::string::npos) return true;
  return false;
}

TEST(ZlevWrongKinds, TheEnvironmentAndNlsSavesRefuseEveryWrongKind) {
  zltest::ScratchFolder s("zlevkinds");
  const zltest::WrongKindPlace place(s.path());
  int tried = 0;
  for (const char* leaf : {"fra.env", "fra.nls"}) {
    const fs::path at = place.shared / leaf;
    const bool nls = std::string(leaf).ends_with(".nls");
    for (const zltest::WrongKindCase& c : zltest::wrongKinds()) {
      SCOPED_TRACE(std::string(leaf) + ": " + c.name);
      if (!zltest::planted(c.kind, at, place.precious, place.missing)) continue;
      ++tried;
      const auto started = std::chrono::steady_clock::now();
      std::string error;
      const bool saved = nls ? zlev::WriteNlsFile(0x040C, 0x040C, rt::FileName(rt::fromUtf8(at.string())), &error)
                             : zlev::WriteEnvFile(at.string(), {"CLACOLSEQ=\"\""}, &error);
      EXPECT_FALSE(saved);
      EXPECT_TRUE(zlevSaysOneOf(error, c.said)) << error;
      EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
      EXPECT_TRUE(place.untouched());
      std::error_code ec;
      fs::remove(at, ec);
    }
  }
  // A file of the other kind at the NLS file's name (a language file, which
  // is binary), with "replace" answered: refused, nothing appended to it.
  {
    const fs::path at = s.path() / "fra.nls";
    static const char kData[] = "TOPS\0\x01\x02\x03 language file\0";
    const std::string data(kData, sizeof kData - 1);
    { std::ofstream(at, std::ios::binary) << data; }
    std::string error;
    EXPECT_FALSE(zlev::WriteNlsFile(0x040C, 0x040C, rt::FileName(rt::fromUtf8(at.string())), &error));
    EXPECT_NE(error.find("it holds binary data, as a data file does"), std::string::npos) << error;
    EXPECT_EQ(zltest::plainText(at), data);
  }
  if (tried == 0) GTEST_SKIP() << "no wrong kind could be made here";
}

}  // namespace
