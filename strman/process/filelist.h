// PRO:FileListP, the project build: after the user confirms the current
// project (PROJECTS record buffer) in the project form, it empties the
// project's language file when the project asks so, then imports every file
// of the project's file list (or every tagged one) into that language file:
// source files through PRO_ImportSource(1), typed text files (TLF) through
// PRO_SouP. Each named entry gets its line in the section "Files Processed"
// of ".\VQSMLog.txt" (date and time of the build), imported or not.
//
// A failure said in a box ("... Press OK to end this procedure") ends the
// build and tells nothing as built, with the language file as it was: a
// file to import that is missing or unreadable is found before anything is
// changed, a language file that cannot be emptied ends it there, and an
// import that fails later has the file put back as it was before the build.
//
// A TLF file holds one text per line in the form TYPE=text (TlfLine below).
// Both run as processes behind a "Processing Records" window that can be
// cancelled between records, and follow the procedure libraries' protocol
// (procdll.h). The build's window takes Cancel (and Esc) while a file's
// import runs in its own window above it: the build then ends after that
// file; Cancel in a file's import window ends the build there too.
//
// On its own (not inside a batch job's), the build holds the data files and
// the language file open for its whole walk and stores the files' entries
// by one batch of transactions (ImportBatch, importsource.h), as `zlsm
// build` does: a file's import then costs what its lines cost, not the
// opening of five files and a synced commit.
#pragma once

#include <string>
#include <string_view>

namespace zl {

void PRO_FileListP();

// Why the build's log ".\VQSMLog.txt" of the data folder cannot be written,
// as "VQSMLog.txt in the data folder cannot be written: it is a FIFO (a
// named pipe)"; empty when it can (or is a symbolic link, which the build
// never follows and says so on its own). A build asks it before it changes
// anything: a log that is no plain file of this user is never opened (a
// FIFO would hold the build forever).
std::string ProcessedLogProblem();

// Imports the TLF file of the FILELIST record buffer into the language file
// of the PROJECTS record buffer. Texts already there (same text and type)
// are skipped. The file is only read: a missing one is reported and nothing
// is created. False when the file was not imported whole (missing, the
// files not opened, an entry or the commit not written: each said in a box).
// `cancelled`, when given, says whether the user cancelled the import.
bool PRO_SouP(bool* cancelled = nullptr);

// One line of a TLF file as the entry it gives. TYPE (before the first '=')
// is cut to 8 characters and must name one of the ten entry types (case and
// leading blanks ignored); it is kept as written. The text runs from just
// after the '=' to the last non-blank character, cut before the first ';',
// at most 255 characters. Text, Menu and MenuItem entries lose their hot-key
// marker, whose letter goes to hotKey. False for a line without '=' or of an
// unknown type.
struct TlfEntry {
  std::string type;
  std::string text;
  std::string hotKey = " ";
};
bool TlfLine(std::string_view line, TlfEntry& entry);

}  // namespace zl
