// The environment builder's setup window (UT:Setup) and splash window.
#pragma once

namespace zlev {

// The preferences: interface language and its file, language-file
// extension, dictionary file; saved on OK. When the language changed and
// "Apply Language Change" is set, the frame closes and is built again in
// the new language. Refuses to open while other windows are open.
void UT_Setup();

// The splash window: title, version and notice, gone after eight seconds
// or when it loses the focus.
void Splash();

}  // namespace zlev
