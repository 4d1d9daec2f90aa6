// PRO:CopyLangFile: a new, untranslated language file from the current
// project's one (PROJECTS record buffer). After the user agrees, the
// project's language file is read into memory (text, hot key and entry type
// of every entry) behind a "Processing Records" window, then the user names
// the new file in a save dialog and the entries are written into it with
// blank translations. Cancel during the read offers what was read so far.
//
// The project's own language file is never offered as the new file: a
// copy over it would empty it and lose its translations, so that name is
// refused and the dialog asked again.
#pragma once

namespace zl {

void PRO_CopyLangFile();

}  // namespace zl
