// The string manager's exported globals (see globals.h).
#include "strman/data/globals.h"

namespace zl {

// These are the NAME globals that files.cpp reads at each open, so the value set before an open
// decides the path that file uses.
rt::FixedString<255> G_DCT, G_LANGFILE, G_STRINGS, G_SOU, G_PROJECTS, G_FILELIST, G_COD, G_LABELS;
rt::FixedString<255> G_ZLSMLF;
rt::FixedString<3> G_LTFEXT;
rt::FixedString<80> G_INSERTMESSAGE, G_CHANGEMESSAGE, G_DELETEMESSAGE;
rt::FixedString<20> G_USERLANGUAGE;
rt::FixedString<3> G_SLANGUAGE, G_NEWLANGUAGE, G_LSLANGUAGE;
std::uint8_t G_LANGFILEISOPEN = 0, G_TXTISUSED = 0, G_PROISUSED = 0, G_ISBATCH = 0, G_EXTRACTHOTKEYS = 0;
rt::CString<256> G_PROGRAMPATH;
// G_RESTART starts at 1, the one non-zero value at load, and ClearGlobals restores it.
std::int32_t G_RESTART = 1, G_FILETYPE = 0, G_LOCALE = 0;
std::int32_t LU_InitField = 0;
rt::Queue<G_LABELSQ_Row> G_LABELSQ;

void ClearGlobals() {
  // The string globals in their declaration order.
  G_DCT.clear();
  G_LTFEXT.clear();
  G_ZLSMLF.clear();
  G_INSERTMESSAGE.clear();
  G_CHANGEMESSAGE.clear();
  G_DELETEMESSAGE.clear();
  G_USERLANGUAGE.clear();
  G_SLANGUAGE.clear();
  G_STRINGS.clear();
  G_NEWLANGUAGE.clear();
  G_LANGFILE.clear();
  G_SOU.clear();
  G_PROJECTS.clear();
  G_FILELIST.clear();
  G_COD.clear();
  G_LABELS.clear();
  G_LSLANGUAGE.clear();
  G_LANGFILEISOPEN = G_TXTISUSED = G_PROISUSED = G_ISBATCH = G_EXTRACTHOTKEYS = 0;
  G_PROGRAMPATH = "";
  G_RESTART = 1;
  G_FILETYPE = G_LOCALE = 0;
  LU_InitField = 0;
  // free empties the queue, so G_LABELSQ ends with no rows.
  G_LABELSQ.free();
}

}  // namespace zl
