// PRO:ImportSource, zlsmp's source import: the translatable texts of one
// source file (G_SOU) become the entries of the language file G_LANGFILE
// (mode 1) or of the string file G_STRINGS (mode 2); any other mode reads the
// file and writes nothing. Unattended (G_ISBATCH 1) it imports G_SOU; else it
// first asks for the source file. The lines are read behind a progress
// window ("Processing Records") that can be cancelled between lines, and the
// import keeps its trace files in the current folder: ".\ZLSM.LOG" (the file
// being imported) and ".\VQSM.LOG" (the lines read so far).
//
// The source file is only read: it is opened read-only and a missing one is
// reported (error 2, "File Not Found") instead of being created empty. A
// target that cannot be opened (not a language file, ...) is reported by the
// data library's file managers and nothing is read. The entries of one source
// are stored by one transaction: a duplicate is skipped, any other failure to
// write (a full disk, a read-only target) ends the import with the target as
// it was before the source, and the report says why. A target another program
// keeps writing is waited for up to 30 seconds, then the import fails.
//
// Runs on a runtime thread; its window procedure follows the procedure
// libraries' protocol (procdll.h).
#pragma once

#include <cstdint>
#include <string>

namespace zl {

void PRO_ImportSource(std::uint8_t mode);

// What the last import on this thread did, for the host's report.
struct ImportReport {
  bool opened = false;     // the source and target files were opened and the walk ran
  bool cancelled = false;  // the user cancelled the walk
  long lines = 0;          // source lines read
  long added = 0;          // entries written (duplicates not counted)
  int error = 0;           // the runtime error that kept the files from opening or from being written
  std::string message;     // what went wrong writing the target (empty when nothing did)
  bool writeFailed() const { return opened && error != 0; }
};
const ImportReport& LastImport();

}  // namespace zl
