// The outside helper routines of the string manager's procedure libraries:
// the path and text helpers, the hexadecimal reader, the hot-key splitter,
// the OK/Cancel question and the version texts. zlsmb and zlsmp call them by
// name; each does only what those callers rely on.
//
// Names follow the runtime mapping (':' becomes '_'): UT:EXTRACTHOTKEY is
// UT_EXTRACTHOTKEY.
//
// EXTRACTPATH and EXTRACTNAME differ from the editor's DirectoryPart and
// FileNamePart (editor/common/pathparts.h) in what the callers expect: the
// folder here has no trailing separator and a drive colon counts as one.
#pragma once

#include <string>
#include <string_view>

namespace zl {

// Length of text without its trailing blanks.
long CLEN(std::string_view text);

// The folder part of a path: everything before its last '\' or '/', without
// that separator ('' for a bare name; "\" or "/" for a name in the root).
// A drive "C:" counts as a folder: EXTRACTPATH("C:f") is "C:".
std::string EXTRACTPATH(std::string_view path);

// The file-name part of a path: everything after its last '\', '/' or drive
// colon, trailing blanks removed ('' when the path ends in a separator).
std::string EXTRACTNAME(std::string_view path);

// The name a file dialog starts from so that it opens in `folder` (a
// runtime name) with `name` offered: the folder's OS spelling, '/' and the
// name; `name` alone when the folder is blank. The dialogs start in a folder
// so, instead of making it the current folder: the current folder is the
// data folder, where the string manager's own files are named.
std::string InFolder(std::string_view folder, std::string_view name);

// The number that the first `length` characters of text denote in
// hexadecimal (upper or lower case, at most 6 digits read, blanks around them
// ignored); 0 for a text that is not hexadecimal.
long HexToDec(std::string_view text, long length);

// Takes the hot-key marker out of text (the same rule as the typed engine's
// GETHOTKEY: '&&' is a literal ampersand) and puts the letter after it into
// hotKey (a blank when the text has none). text is a 255-character field.
void UT_EXTRACTHOTKEY(std::string& text, std::string& hotKey);

// Asks message under title with OK and Cancel; returns the button pressed
// (rt::button::OK = 1 or rt::button::Cancel = 64, as the runtime numbers
// them). The six flags are accepted for the callers' sake: a non-zero
// `cancelDefault` makes Cancel the default button, the others are unused.
long OkCancel(const std::string& message, const std::string& title, int cancelDefault = 0, int f2 = 0, int f3 = 0,
              int f4 = 0, int f5 = 0, int f6 = 0);

// The last file error as the file-open boxes show it: its number, its
// text and, when the runtime knows more, the cause ("5 Access Denied: it
// is a FIFO (a named pipe)"), so that the box says what stands at the name.
std::string ErrorCodeAndCause();

// Trace sinks whose effect no caller uses: D (a control and 0) after the
// file form changed its file type, E (a text and 0). They do nothing.
void D(long control, long flag);
void E(const std::string& text, long flag);

// Version texts of the helper libraries, shown on the About window.
std::string VQDC_VERSION();
std::string VQFD_VERSION();

}  // namespace zl
