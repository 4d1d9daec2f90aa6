// The string manager's frame: `zlsm browse` (and `zlsm` alone on a screen)
// opens it. Its menus and toolbar start every browse, form and process a
// user runs by hand, each on a runtime thread of its own so that the frame
// and the other windows stay usable:
//   File:          Setup (CtlF), Print Setup, Exit
//   Projects:      the projects browse (ProB, from which a project's file
//                  list, build, copy and language file are reached); a
//                  project's file list (a project picked first, then FileListB)
//   Language File: a language file's browse (BrowseLTF on the file picked),
//                  the source import into a language or string file picked
//                  (PRO_ImportSource), the picture translation of a language
//                  file picked (PRO_TranslatePictures), the translation file
//                  wizard (PRO_Convert)
//   Dictionary:    the dictionary (BrowseDictFile), the language codes
//                  (BrowseCODES), the import's labels (BrowseLabels)
//   Help:          About (AboutQRN)
// The libraries must be started (ZLSMF/ZLSMP/ZLSMB_Startup) and the data
// files named before the frame runs; it runs on the calling runtime thread
// until the user closes it.
#pragma once

#include "platform/classlib/procedure.h"

namespace zlsm {

// Runs the frame with the host's managers; `dataFolder` shows in the status bar.
void StringManagerFrame(cl::ProcedureContext& host, const std::string& dataFolder);

}  // namespace zlsm
