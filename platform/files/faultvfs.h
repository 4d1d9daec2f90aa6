// The file layer's SQLite VFS (faultvfs.cpp): made the default before the
// first database is opened.
#pragma once

#include <string>

namespace rt::files_detail {

void installFaultVfs();

// What the last refusal of a file beside a database on this thread said
// (its journal, write-ahead log or shared-memory index was not the file's
// own, see faultvfs.cpp); empty when the last database opened on this
// thread had none refused.
std::string refusedSideFile();

// The same rule asked of the file `path` beside the database `db` without
// opening it: the refusal (also kept for refusedSideFile()), or empty when
// it may be read (or is not there).
std::string refuseSideFile(const std::string& path, const std::string& db);

}  // namespace rt::files_detail
