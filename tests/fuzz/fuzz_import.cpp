// libFuzzer target: the source import's text rules on arbitrary bytes. The
// input is split into lines and fed to the importer in both modes, with and
// without pictures and hot keys. Besides memory errors it checks what the
// files rely on: every entry is non-blank, at most 255 characters, without
// trailing blanks, and its type is one the import gives.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include "strman/process/import.h"

namespace {

#define FUZZ_CHECK(cond)       \
  do {                         \
    if (!(cond)) std::abort(); \
  } while (0)

const std::set<std::string> kTypes = {"",         "WinTitle", "Text",    "Picture", "String",  "HelpItem",
                                      "MenuItem", "Menu",     "Message", "ToolTip", "LBoxFmt", "Caption"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t flags = data[0];
  std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

  zl::SourceImporter importer;
  if (flags & 8) importer.ApplyLabel("CAPTION", 0, "Caption");
  if (flags & 16) importer.ApplyLabel("BUTTON", 1, "");
  zl::SourceImporter::Options o;
  o.mode = (flags & 1) ? 2 : 1;
  o.pictures = flags & 2;
  o.hotKeys = flags & 4;
  o.fileName = (flags & 32) ? "ABTOOLBA.TRN" : "FUZZ.CLW";
  importer.Start(o, [](const zl::ImportEntry& e) {
    FUZZ_CHECK(!e.text.empty());
    FUZZ_CHECK(e.text.size() <= zl::EntryWidth);
    FUZZ_CHECK(e.text.back() != ' ');
    FUZZ_CHECK(kTypes.count(e.type) == 1);
  });

  std::size_t pos = 0;
  const zl::LineReader next = [&](std::string& line) {
    if (pos > text.size()) return false;
    const std::size_t end = text.find('\n', pos);
    line = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    pos = end == std::string::npos ? text.size() + 1 : end + 1;
    return true;
  };
  std::string line;
  while (next(line)) importer.TakeLine(line, next);

  std::string repeats = text.substr(0, 600);
  zl::ExpandRepeats(repeats);
  FUZZ_CHECK(repeats.size() <= zl::EntryWidth || repeats == text.substr(0, 600));
  return 0;
}
