// zlsm's commands (commands.h holds their table): the source import, the
// import's labels, the conversions between translation files, the project
// build, the TLF import, the language-file copy, the picture translation, the
// procedures run on the screen (the window itself: commands.cpp). Each takes
// its words as the parser read them, checks them, runs the procedure of the
// string manager's libraries that does the job (with the answers its windows
// would ask for given by the command line), prints one summary line and
// returns the exit status (commands.h). The files a job writes are changed
// only when it finishes (staging.h).
//
// The batch jobs run with the libraries started and the data folder current;
// relative paths of the command line are taken from `Context::start`.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "strman/host/commands.h"
#include "strman/host/procedures.h"

namespace zlsm {

int RunImport(const Given& given, const Context& context);
int RunLabels(const Given& given, const Context& context);
int RunConvert(const Given& given, const Context& context);
int RunBuild(const Given& given, const Context& context);
int RunProjects(const Given& given, const Context& context);
int RunImportTlf(const Given& given, const Context& context);
int RunCopy(const Given& given, const Context& context);
int RunPictures(const Given& given, const Context& context);
int RunProcedure(const Given& given, const Context& context);
int ListProcedures(const Given& given, const Context& context);

// What `zlsm run` does on the runtime's thread once the screen is there:
// the project named (when one is) becomes the current one, and its language
// file the one worked on; a language file given (`langName`, the runtime's
// name, at most 64 characters: the project record's field) is the current
// project's instead, as a project's own is, so that every procedure that
// takes the project's language file (BrowseLTF, the copy, ...) opens it; the
// dictionary given (`dictName`) is the one worked on. Then the procedure
// runs. Returns the exit status.
int CallProcedureAsRun(const ExportedProcedure& procedure, const std::vector<std::string>& args,
                       const std::optional<std::string>& project, const std::optional<std::string>& langName,
                       const std::optional<std::string>& dictName);

}  // namespace zlsm
