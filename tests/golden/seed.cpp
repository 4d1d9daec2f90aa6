// zl_golden_seed KIND FILE ROWS: makes the typed file FILE of KIND from the
// text file ROWS, for the golden cases whose inputs are typed files (a
// language file with translations, a dictionary, a project kept in the data
// folder). ROWS is tab-separated: a first line naming the fields, then one
// line per record. "$WORK" in a value stands for the environment variable
// WORK (the case's folder), so that a row can name a file of the case.
// ROWS is UTF-8; the values are stored in the ANSI code page, as the
// programs store what the user types.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "library/dictionary_file.h"
#include "library/translation_files.h"
#include "platform/core/codepage.h"
#include "platform/core/settings.h"
#include "strman/data/files.h"
#include "tests/support/typed_file.h"

namespace {

std::vector<std::string> splitTabs(const std::string& line) {
  std::vector<std::string> out;
  std::string cell;
  std::istringstream in(line);
  while (std::getline(in, cell, '\t')) out.push_back(cell);
  if (!line.empty() && line.back() == '\t') out.push_back("");
  return out;
}

std::string expandWork(std::string value) {
  const char* work = std::getenv("WORK");
  for (std::size_t at; work && (at = value.find("$WORK")) != std::string::npos;) value.replace(at, 5, work);
  return value;
}

}  // namespace

int main(int argc, char** argv) {
  const std::map<std::string, rt::FileDecl (*)()> kinds = {
      {"lang", zl::langFileDecl},      // zlsm's language translation file (.tlf, TYP)
      {"strings", zl::stringsDecl},    // zlsm's string translation file (STR)
      {"typed", zl::typedFileDecl},    // the engines' typed translation file
      {"string", zl::stringFileDecl},  // the engines' string translation file
      {"dict", zl::dictFileDecl},      // a dictionary (owned by the dictionary password)
      {"projects", zl::projectsDecl},  // the data folder's projects
      {"filelist", zl::fileListDecl},  // the data folder's project file lists
  };
  if (argc != 4 || !kinds.count(argv[1])) {
    std::cerr << "usage: zl_golden_seed lang|strings|typed|string|dict|projects|filelist FILE ROWS\n";
    return 1;
  }
  std::ifstream in(argv[3], std::ios::binary);
  std::string line;
  if (!in || !std::getline(in, line)) {
    std::cerr << argv[3] << ": cannot read the field names\n";
    return 2;
  }
  const zltest::FieldNames fields = splitTabs(line);
  zltest::TextRows rows;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    std::vector<std::string> row = splitTabs(line);
    for (std::string& v : row) v = rt::fromUtf8(expandWork(v));
    rows.push_back(std::move(row));
  }
  zltest::WriteOptions options;
  if (std::string(argv[1]) == "dict") options.owner = [] { return rt::dictionaryPassword(); };
  const std::string failed = zltest::writeRecords(kinds.at(argv[1])(), argv[2], fields, rows, options);
  if (!failed.empty()) {
    std::cerr << failed << "\n";
    return 2;
  }
  return 0;
}
