// What the host program puts into the libraries' globals, and how it starts
// the setup form. zlsmf leaves the globals blank at start-up and no code of
// the libraries writes them: the host fills them once the libraries have
// started.
//   G_COD, G_LABELS, G_PROJECTS, G_FILELIST  the data files, named in the
//                                            data folder (the current folder)
//   G_LTFEXT         "ltf", the extension the language-file copy's save
//                    dialog offers
//   G_INSERTMESSAGE  "Record Will Be Added", shown by the forms on insert
//   G_CHANGEMESSAGE  "Record Will Be Changed", shown on change
//   G_PROGRAMPATH    the folder of the program, with a trailing '/' (where
//                    an older version kept ZLSM.ini, read while the user
//                    has none of their own); blank when the runtime cannot
//                    name it
#pragma once

namespace zlsm {

void FillHostGlobals();

// CtlF as the host starts it, on the calling runtime thread: the settings
// record is read into this thread's buffer first and the form is started to
// change it, or to insert it when CTL holds none yet.
void RunSetup();

}  // namespace zlsm
