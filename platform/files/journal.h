// The files SQLite keeps beside a data file (its rollback journal, its
// write-ahead log and that log's shared-memory index) as every program meets
// them in a folder other users may write.
#pragma once

#include <string>

namespace rt {

// Why the last failure of this thread refused a file SQLite keeps beside a
// data file (its journal, write-ahead log or shared-memory index): such a
// file is read or written only when it is a regular file with one name of
// the data file's owner (or of this user), never through a symbolic link,
// for whoever can write the folder can put one there. "its journal
// /x/v.tlf-journal is another user's file (...); it was not read, and
// nothing was changed (...)"; empty when the last failure had another cause.
std::string refusedSideFile();

// Settles what a writer stopped in the middle of a write left beside the
// data file at `path` (a path of the OS) before a program replaces or
// creates the file: its journal is rolled back into the file it belongs to
// (the file at `path` as it is, which the caller holds against other
// writers), so that it never lies beside the new file, whose first reader
// would play its old pages over it. A journal beside no file at all is an
// older file's: removed. True when nothing is left beside the file; false
// with `why` set when a file there is not the file's own (see
// refusedSideFile(), which then says the same), when another program is
// writing the file, or when the journal cannot be rolled back. Nothing is
// changed then.
bool settleJournal(const std::string& path, std::string& why);

}  // namespace rt
