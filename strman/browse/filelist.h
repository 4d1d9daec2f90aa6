// The project file list: FileListB browses the current project's FILELIST
// rows (the project in the PROJECTS record buffer) with tagging, FileListF
// edits one row, DeleteTaggedFileList deletes the project's tagged rows.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zl {

void FileListB();
void FileListF();
void DeleteTaggedFileList();

// The kind the file list's form gives a file it is typed for: 1 (a source
// file the import reads) when the text after the first '.' of the file's
// name (its folder left out), in capitals, stands at the start of one of
// CLW TXA TPW TPL INC TRN (so ".c" counts, ".bak.clw" does not), else 0 (a
// typed text file); nothing when the name has no '.'.
std::optional<int> SourceFileOf(std::string_view name);

// The type the folder window shows for a listed file, from the (up to)
// three characters after the first '.' of its name: "Source" for TXA CLW TPW
// TPL INC EQU INX, "TLF", or "[Source]" for anything else (no '.' included).
// Every file but those of type "TLF" is added as a source file.
std::string ListedFileType(std::string_view name);

}  // namespace zl
