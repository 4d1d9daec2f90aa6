// Reading a printed PDF back for comparison with the text output of the same
// report: pdfinfo's fields, pdftotext's pages, each line as its words (the
// columns' spacing differs between text and paper).
#pragma once

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/command.h"

namespace zltest {

inline std::string shellArg(const std::filesystem::path& p) { return shellQuote(p.string()); }

// A line as its words.
inline std::string words(const std::string& line) {
  std::istringstream in(line);
  std::string w, out;
  while (in >> w) out += (out.empty() ? "" : " ") + w;
  return out;
}

// A field of pdfinfo's listing ("Pages:   3" gives "3").
inline std::string infoField(const std::string& info, const std::string& name) {
  std::istringstream in(info);
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(name + ":", 0) == 0) return words(line.substr(name.size() + 1));
  return {};
}

using PageLines = std::vector<std::vector<std::string>>;

// The non-blank lines of each page of the text output ("--- page N ---" blocks).
inline PageLines pagesOfText(const std::string& text) {
  PageLines pages;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("--- page ", 0) == 0) {
      pages.emplace_back();
      continue;
    }
    if (!words(line).empty() && !pages.empty()) pages.back().push_back(words(line));
  }
  return pages;
}

// The non-blank lines of each page of pdftotext's output (pages end in a form feed).
inline PageLines pagesOfPdfText(const std::string& text) {
  PageLines pages(1);
  std::string line;
  for (char ch : text) {
    if (ch == '\f') {
      if (!line.empty() && !words(line).empty()) pages.back().push_back(words(line));
      line.clear();
      pages.emplace_back();
    } else if (ch == '\n') {
      if (!words(line).empty()) pages.back().push_back(words(line));
      line.clear();
    } else {
      line += ch;
    }
  }
  if (!words(line).empty()) pages.back().push_back(words(line));
  if (pages.back().empty()) pages.pop_back();  // after the last form feed
  return pages;
}

// A PDF's pages as pdftotext -layout reads them.
inline PageLines pagesOfPdf(const std::filesystem::path& pdf) {
  return pagesOfPdfText(runCommand("pdftotext -layout " + shellArg(pdf) + " - 2>&1").out);
}

}  // namespace zltest
