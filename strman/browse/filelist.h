// The project file list: FileListB browses the current project's FILELIST
// rows (the project in the PROJECTS record buffer) with tagging, FileListF
// edits one row, DeleteTaggedFileList deletes the project's tagged rows.
#pragma once

#include <string_view>

namespace zl {

void FileListB();
void FileListF();
void DeleteTaggedFileList();

// What a file name's extension makes of it: a source file the source import
// reads (CLW INC EQU INX TRN TPL TPW TXA), a typed text file (TLF), or
// neither (any other extension, or none). The last extension counts, in any case.
enum class FileKind { Source, Typed, Unknown };
FileKind ClassifyFile(std::string_view name);

}  // namespace zl
