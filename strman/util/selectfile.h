// The utility library's file selection (UT:SELECTFILE) and its dictionary
// preparation (UT:GETDICTCODES).
//
// UT_SELECTFILE asks for a translation file of one kind: 1 a typed language
// file (TYP), 2 a string file (STR), 3 a group file (TRN), 4 a dictionary.
// The window shows the current name; "..." opens the file dialog with the
// kind's masks (a save dialog when a new file may be named). OK checks the
// name before it is taken: without `create` the file must exist and be of
// its kind; with `create` a new name is taken as it is, and an existing file
// must be of its kind and the user must agree that it be replaced ("Replace
// it?"; the replacing is the caller's, when it writes the file: nothing is
// written here). Returns 1 with the name in `name` and `isOpen` 0 (the
// selection opens nothing); 0 when cancelled, `name` unchanged.
//
// UT_GETDICTCODES prepares the dictionary browse: when no dictionary is
// named (G_DCT blank) it asks for one (kind 4; cancelled, the name stays
// blank); then every language code the dictionary uses that the code list
// (CODES) lacks is added to the list, so that the browse's code lookup finds
// each language of the dictionary.
#pragma once

#include <cstdint>

#include "platform/core/text.h"

namespace zl {

long UT_SELECTFILE(int kind, rt::FixedString<255>& name, int create, std::uint8_t& isOpen);
void UT_GETDICTCODES();

// The dictionary `name` is there but the dictionary password in force does
// not open it (it was written under another one): the text that says so,
// naming the file and where the password comes from. Empty when it opens,
// or when it fails for another cause (its file manager says that one).
std::string DictionaryPasswordRefusal(const std::string& name);

}  // namespace zl
