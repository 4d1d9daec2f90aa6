// The procedures the string manager's libraries export to their host, by
// the names they export them under, for `zlsm run` (jobs.h): zlsmb's
// browses and forms (ProB, FileListB, DeleteTaggedFileList, BrowseLTF,
// BrowseLabels, BrowseDictFile, BrowseCODES, CtlF, AboutQRN) and zlsmp's
// processes (PRO:CopyLangFile, PRO:ImportSource, PRO:FileListP,
// PRO:TranslatePictures, PRO:SelectCodes, PRO:Convert, PRO:GrpTo).
#pragma once

#include <string>
#include <vector>

namespace zlsm {

struct ExportedProcedure {
  const char* library;
  const char* name;
  const char* arguments;  // "" when it takes none
  const char* what;
};

const std::vector<ExportedProcedure>& ExportedProcedures();
// The procedure of that name (without regard to case); nullptr when none.
const ExportedProcedure* FindProcedure(const std::string& name);
// Runs it on the calling runtime thread with the given arguments; false,
// with `error` set, when the arguments do not fit it.
bool CallProcedure(const ExportedProcedure& p, const std::vector<std::string>& args, std::string& error);

}  // namespace zlsm
