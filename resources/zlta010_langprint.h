// Resource module zlta010: the language-file print's control numbers.
#pragma once

namespace zlta010 {

constexpr const char* kModule = "zlta$zlta010";
constexpr const char* kReport = "P1$REPORT";

enum : int {
  HEADER = 1, TITLE, DATEPROMPT, DATE, FILEPROMPT, FILENAME, COUNTPROMPT, COUNT, LOOKUPTITLE, REPLACEMENTTITLE,
  TYPETITLE, HEADERLINE, DETAIL, LOOKUP, REPLACEMENT, ENTRYTYPE, FOOTER, PAGEPROMPT, PAGENO
};

}  // namespace zlta010
