// ZLCHRCT over the code-page tables of the runtime core.
#include "library/character_helpers.h"

#include <map>
#include <memory>
#include <mutex>

#include "platform/core/text.h"

namespace zl {

const rt::CaseTables& codePageCaseTables() {
  // Built once per code page and kept for the life of the process, so a
  // reference handed out stays valid when the page changes.
  static std::mutex mutex;
  static std::map<int, std::unique_ptr<const rt::CaseTables>> built;
  const int cp = rt::ansiCodePage();
  std::lock_guard lock(mutex);
  auto& slot = built[cp];
  if (!slot) slot = std::make_unique<const rt::CaseTables>(rt::buildCaseTables(cp));
  return *slot;
}

namespace {

std::string_view workArea(std::string_view text) { return text.substr(0, ZLCHRCT::kWorkArea); }

using rt::clipped;

// Maps every byte through a case table; the byte after a lead byte of a
// double-byte page is part of its character and stays as it is.
std::string mapCase(std::string_view text, const std::array<unsigned char, 256>& table) {
  const rt::CaseTables& t = codePageCaseTables();
  std::string out(workArea(text));
  for (std::size_t i = 0; i < out.size(); ++i) {
    const auto c = static_cast<unsigned char>(out[i]);
    if (t.isLeadByte[c]) {
      ++i;
      continue;
    }
    out[i] = static_cast<char>(table[c]);
  }
  return out;
}

template <class Test>
std::uint8_t every(std::string_view text, Test test) {
  for (char ch : clipped(workArea(text)))
    if (!test(static_cast<unsigned char>(ch))) return 0;
  return 1;
}

}  // namespace

std::string ZLCHRCT::ANSITOASCII(std::string_view text) { return std::string(clipped(rt::ansiToOem(workArea(text)))); }

std::string ZLCHRCT::ASCIITOANSI(std::string_view text) { return std::string(clipped(rt::oemToAnsi(workArea(text)))); }

std::string ZLCHRCT::UPPER(std::string_view text) { return mapCase(text, codePageCaseTables().upper); }

std::string ZLCHRCT::LOWER(std::string_view text) { return mapCase(text, codePageCaseTables().lower); }

std::uint8_t ZLCHRCT::ISALLALPHA(std::string_view text) {
  const rt::CaseTables& t = codePageCaseTables();
  return every(text, [&](unsigned char c) { return t.isAlpha[c]; });
}

std::uint8_t ZLCHRCT::ISALPHANUMERIC(std::string_view text) {
  const rt::CaseTables& t = codePageCaseTables();
  return every(text, [&](unsigned char c) { return t.isAlnum[c]; });
}

std::uint8_t ZLCHRCT::ISALLLOWER(std::string_view text) {
  const rt::CaseTables& t = codePageCaseTables();
  return every(text, [&](unsigned char c) { return !(t.isAlpha[c] && t.isUpper[c]); });
}

std::uint8_t ZLCHRCT::ISALLUPPER(std::string_view text) {
  const rt::CaseTables& t = codePageCaseTables();
  return every(text, [&](unsigned char c) { return !(t.isAlpha[c] && t.isLower[c]); });
}

std::string ZLCHRCT::PROPER(std::string_view text) {
  const rt::CaseTables& t = codePageCaseTables();
  std::string out(workArea(text));
  if (out.empty()) return out;
  auto at = [&](std::size_t i) { return static_cast<unsigned char>(out[i]); };
  out[0] = static_cast<char>(t.upper[at(0)]);
  const std::size_t last = clipped(out).size();  // characters up to the last non-blank
  for (std::size_t i = 1; i < last; ++i) {
    if (out[i] == ' ') {
      if (i + 1 < out.size()) out[i + 1] = static_cast<char>(t.upper[at(i + 1)]);
      ++i;  // the character after the blank took the upper case
    } else {
      out[i] = static_cast<char>(t.lower[at(i)]);
    }
  }
  return out;
}

}  // namespace zl
