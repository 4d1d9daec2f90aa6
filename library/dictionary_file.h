// The translation dictionary's file layout: one format for the string
// manager's DICTFILE, the control property editor's "ZL_Dict.tps", the
// translation editor's .ldf files and the environment builder's dictionary.
// Owned and enciphered with the dictionary password (rt::dictionaryPassword).
#pragma once

#include "platform/files/file.h"

namespace zl {

// Record of 519 bytes: LANGUAGE STRING(3) at 0, LOOKUP STRING(255) at 3,
// LUHOTKEY STRING(1) at 258, REPLACEMENT STRING(255) at 259, REPHOTKEY
// STRING(1) at 514, ADDED LONG at 515; key LOOKUPKEY on (LANGUAGE, LOOKUP),
// unique, OPT, case-sensitive. Attributes OWNER, ENCRYPT, RECLAIM, CREATE;
// a caller that shares the file between threads adds THREAD.
rt::FileDecl dictFileDecl();

}  // namespace zl
