// The file layer's SQLite VFS (faultvfs.cpp): made the default before the
// first database is opened.
#pragma once

namespace rt::files_detail {

void installFaultVfs();

}  // namespace rt::files_detail
