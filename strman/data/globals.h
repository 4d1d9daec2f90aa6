// The string manager's exported globals: the NAME of each data file, the
// texts and flags the string manager's libraries and the host program share,
// and the keyword list G_LABELSQ. One copy for the whole process (no lock:
// runtime threads run one at a time). The three thread-scoped globals are
// the class library's own per-thread request, response and VCR request, so
// that window procedures and their callers hand them over as usual.
//
// All are blank (strings) or zero at load, except G_RESTART, which is 1;
// start-up clears them again (ZLSMF_Startup, zlsmf.h).
#pragma once

#include <cstdint>

#include "platform/classlib/levels.h"
#include "platform/core/queue.h"
#include "platform/core/text.h"

namespace zl {

// NAMEs of the data files (the path in force when the file is opened).
extern rt::FixedString<255> G_DCT;       // DICTFILE
extern rt::FixedString<255> G_LANGFILE;  // LANGFILE
extern rt::FixedString<255> G_STRINGS;   // STRINGS
extern rt::FixedString<255> G_SOU;       // SOURCEFILE
extern rt::FixedString<255> G_PROJECTS;  // PROJECTS
extern rt::FixedString<255> G_FILELIST;  // FILELIST
extern rt::FixedString<255> G_COD;       // CODES
extern rt::FixedString<255> G_LABELS;    // LABELS

extern rt::FixedString<255> G_ZLSMLF;        // the string manager's own interface language file
extern rt::FixedString<3> G_LTFEXT;          // extension of language files
extern rt::FixedString<80> G_INSERTMESSAGE;  // forms in insert mode
extern rt::FixedString<80> G_CHANGEMESSAGE;  // forms in change mode
extern rt::FixedString<80> G_DELETEMESSAGE;
extern rt::FixedString<20> G_USERLANGUAGE;
extern rt::FixedString<3> G_SLANGUAGE;
extern rt::FixedString<3> G_NEWLANGUAGE;
extern rt::FixedString<3> G_LSLANGUAGE;

extern std::uint8_t G_LANGFILEISOPEN;   // LANGFILE open for a copy or conversion
extern std::uint8_t G_TXTISUSED;        // SOURCEFILE open for an import or conversion
extern std::uint8_t G_PROISUSED;        // the project browse is open
extern std::uint8_t G_ISBATCH;          // a process runs unattended inside a project build
extern std::uint8_t G_EXTRACTHOTKEYS;   // split hot keys off imported texts
extern rt::CString<256> G_PROGRAMPATH;  // the program's folder
extern std::int32_t G_RESTART;          // 1 at load
extern std::int32_t G_FILETYPE;
extern std::int32_t G_LOCALE;
extern std::int32_t LU_InitField;  // default flags of the entry-field lookups

// A row of the keyword list G_LABELSQ.
struct G_LABELSQ_Row {
  rt::FixedString<80> LABEL;
  rt::CString<20> TYPE;
};
extern rt::Queue<G_LABELSQ_Row> G_LABELSQ;

// Blanks and zeros, as at load (G_RESTART 1, G_LABELSQ emptied).
void ClearGlobals();

}  // namespace zl
