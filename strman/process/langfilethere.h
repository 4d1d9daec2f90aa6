// Whether the language file a procedure is to work on is there to be
// opened: a regular file (or a link to one). The procedures that only work
// on a file that holds entries (the copy, the picture translation) ask this
// before they open it, because the file managers create a missing file on
// open: a missing language file would be made empty and then reported as a
// file with no records, and a folder in its place would be reported as
// "File Not Found".
#pragma once

#include <string>

namespace zl {

// True when `name` (a runtime name) is a regular file, or may be one behind
// a folder this user may not search (its open then says "Access Denied").
// Otherwise it says in a box what stands there (nothing, a folder, another
// kind of file), that nothing was made or changed and that the procedure
// ends, and returns false.
bool LanguageFileIsThere(const std::string& name);

}  // namespace zl
