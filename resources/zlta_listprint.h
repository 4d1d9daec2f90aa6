// The layout the translation editor's two prints share (the language file,
// resource zlta010, and the dictionary, resource zlta009): a header with the
// title, print date, file name and entry count over three column titles, a
// detail of three columns and a footer with the page number. Each print's
// header names the same control numbers under its own column names.
#pragma once

namespace rt {
class Window;
}

namespace zltaprint {

enum : int {
  HEADER = 1,
  TITLE,
  DATEPROMPT,
  DATE,
  FILEPROMPT,
  FILENAME,
  COUNTPROMPT,
  COUNT,
  LOOKUPTITLE,
  REPLACEMENTTITLE,
  THIRDTITLE,
  HEADERLINE,
  DETAIL,
  LOOKUP,
  REPLACEMENT,
  THIRD,
  FOOTER,
  PAGEPROMPT,
  PAGENO
};

// Builds the layout into report `w`: `title` on the title line, the third
// column titled `thirdTitle` and printed through `thirdPicture`.
void DefineListPrint(rt::Window& w, const char* title, const char* thirdTitle, const char* thirdPicture);

}  // namespace zltaprint
