// The language-file browse and its form: BrowseLTF lists the entries of the
// current project's language file (PRO:RESOURCEFILENAME), narrowed by entry
// type and by a missing replacement, and translates a picture entry into the
// locale's picture; UpdateLTF adds, changes or deletes one entry.
#pragma once

#include <string>

namespace zl {

void BrowseLTF();
void UpdateLTF();

// The header of the list's first column for an entry-type choice ("" for a
// value that has none: the header stays as it is).
std::string LTFHeaderFor(const std::string& entryType);
// The row icon of an entry type (exact spelling; 0 for none).
int LTFIconFor(const std::string& entryType);

}  // namespace zl
