// Adding files from a folder: GetFromDirectory lists the files of a folder
// that match a mask, lets the user mark them and adds the marked ones to the
// current project's file list (the project in the PROJECTS record buffer),
// in timer-driven batches the user can interrupt.
#pragma once

namespace zl {

void GetFromDirectory();

}  // namespace zl
