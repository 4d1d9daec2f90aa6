// PRO:Convert, the "Translation File Wizard": six tabs that lead the user
// through one of the nine conversions between TYP, STR and TRN files
// (convert.h): the conversion (Intro), the source file (Open), the target
// file (Save), how a group file is read or the name of the group written
// (Trn), the language code and dictionary of a group-file translation (Dct),
// and a last look at both files (Finish). Back and Next follow the
// conversion; Next refuses to leave a tab whose file or field is missing.
// Finish runs the conversion and closes the wizard with RequestCompleted;
// Cancel closes it with RequestCancelled and runs nothing. A tab may be
// reached by a click on it, so Finish checks again what it needs (both
// files, the dictionary's fields, two different files, a source with
// something to convert) and, where something is missing, says so and shows
// the tab where it is put right, with nothing run or changed.
//
// Files are chosen with the utility library's file selection (UT_SELECTFILE)
// into the NAME globals of their kind, which keep them afterwards. A target
// chosen as a new file whose name exists (the user agreed to replace it) is
// emptied at Finish, just before the conversion writes it: cancelling the
// wizard leaves every file as it was.
#pragma once

namespace zl {

void PRO_Convert();

}  // namespace zl
