// The libraries' exported procedures by name (procedures.h).
#include "strman/host/procedures.h"

#include <cctype>
#include <cstdlib>
#include <functional>

#include "platform/core/codepage.h"
#include "platform/core/text.h"
#include "strman/browse/dictcodes.h"
#include "strman/browse/filelist.h"
#include "strman/browse/labels.h"
#include "strman/browse/ltf.h"
#include "strman/browse/prob.h"
#include "strman/browse/setup.h"
#include "strman/host/hostglobals.h"
#include "strman/process/converters.h"
#include "strman/process/copylangfile.h"
#include "strman/process/filelist.h"
#include "strman/process/importsource.h"
#include "strman/process/pictures.h"
#include "strman/process/wizard.h"

namespace zlsm {

// The function-local static is built once, on the first call, so every caller gets the same
// vector, in the order listed. FindProcedure hands out pointers into it, and CallProcedure
// dispatches on the `name` those pointers carry.
const std::vector<ExportedProcedure>& ExportedProcedures() {
  static const std::vector<ExportedProcedure> all = {
      {"zlsmb", "ProB", "", "the projects browse"},
      {"zlsmb", "FileListB", "", "the current project's file list"},
      {"zlsmb", "DeleteTaggedFileList", "", "deletes the tagged files of the current project's list"},
      {"zlsmb", "BrowseLTF", "", "the language translation file browse"},
      {"zlsmb", "BrowseLabels", "", "the import's keywords"},
      {"zlsmb", "BrowseDictFile", "", "the dictionary browse"},
      {"zlsmb", "BrowseCODES", "", "the language codes"},
      {"zlsmb", "CtlF", "", "the setup form"},
      {"zlsmb", "AboutQRN", "", "the About window"},
      {"zlsmp", "PRO:CopyLangFile", "", "copies the current project's language file without its translations"},
      {"zlsmp", "PRO:ImportSource", "[MODE]", "imports a source file (1 language file, 2 string file)"},
      {"zlsmp", "PRO:FileListP", "", "builds the current project's language file"},
      {"zlsmp", "PRO:TranslatePictures", "", "translates the language file's pictures"},
      {"zlsmp", "PRO:SelectCodes", "", "the language-code picker"},
      {"zlsmp", "PRO:Convert", "", "the Translation File Wizard"},
      {"zlsmp", "PRO:GrpTo", "TARGET KIND [LANGUAGE PATH]", "reads a group file (1 TYP, 2 STR, 3 translated TRN)"},
  };
  return all;
}

// Both sides are upper-cased and the first match in table order wins. So "prob" and "PROB" both
// find ProB, and the pointer returned always refers to the table's own entry.
const ExportedProcedure* FindProcedure(const std::string& name) {
  for (const ExportedProcedure& p : ExportedProcedures())
    if (rt::upper(name) == rt::upper(p.name)) return &p;
  return nullptr;
}

namespace {

// Only one to three ASCII digits pass, so signs, spaces and anything atoi would cut short are
// refused. Leading zeros are fine: "007" gives 7. `out` is written before the range check, so
// "300" against 0..255 leaves 300 in `out` and returns false.
bool smallNumber(const std::string& s, int low, int high, int& out) {
  if (s.empty() || s.size() > 3) return false;
  for (char c : s)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  out = std::atoi(s.c_str());
  return out >= low && out <= high;
}

}  // namespace

// Dispatch compares `p.name` case-sensitively against the spellings here. That works because
// FindProcedure returns the table's entry rather than the user's spelling. Every procedure in
// `plain` takes no arguments; only PRO:ImportSource and PRO:GrpTo parse any.
bool CallProcedure(const ExportedProcedure& p, const std::vector<std::string>& args, std::string& error) {
  const std::string name = p.name;
  using Plain = void (*)();
  static const std::pair<const char*, Plain> plain[] = {
      {"ProB", zl::ProB},
      {"FileListB", zl::FileListB},
      {"DeleteTaggedFileList", zl::DeleteTaggedFileList},
      {"BrowseLTF", zl::BrowseLTF},
      {"BrowseLabels", zl::BrowseLabels},
      {"BrowseDictFile", zl::BrowseDictFile},
      {"BrowseCODES", zl::BrowseCODES},
      {"CtlF", RunSetup},  // as the frame starts it: change the settings record, or insert the first
      {"AboutQRN", zl::AboutQRN},
      {"PRO:CopyLangFile", zl::PRO_CopyLangFile},
      {"PRO:FileListP", zl::PRO_FileListP},
      {"PRO:TranslatePictures", zl::PRO_TranslatePictures},
      {"PRO:SelectCodes", zl::PRO_SelectCodes},
      {"PRO:Convert", zl::PRO_Convert},
  };
  for (const auto& [n, f] : plain)
    if (name == n) {
      // Any argument given to a plain procedure is an error rather than being ignored.
      if (!args.empty()) {
        error = name + " takes no arguments";
        return false;
      }
      f();
      return true;
    }
  if (name == "PRO:ImportSource") {
    // With no argument the mode stays 1. With "2" it becomes 2, while "256" or "x" fails.
    int mode = 1;
    if (args.size() > 1 || (args.size() == 1 && !smallNumber(args[0], 0, 255, mode))) {
      error = "PRO:ImportSource takes one MODE (1 language file, 2 string file)";
      return false;
    }
    zl::PRO_ImportSource(static_cast<std::uint8_t>(mode));
    return true;
  }
  if (name == "PRO:GrpTo") {
    // Four arguments give TARGET, KIND, LANGUAGE and PATH. With exactly two, `language` and `path`
    // reach PRO_GrpTo as empty strings; one or three arguments are refused.
    int target = 0, kind = 0;
    if ((args.size() != 2 && args.size() != 4) || !smallNumber(args[0], 1, 3, target) ||
        !smallNumber(args[1], 1, 2, kind)) {
      error = "PRO:GrpTo takes TARGET (1, 2 or 3) KIND (1 or 2) [LANGUAGE PATH]";
      return false;
    }
    // The language and the file name go to the runtime in the ANSI code
    // page; one it cannot hold would name another file.
    std::string language, path;
    if (args.size() == 4) {
      language = rt::fromUtf8(args[2]);
      path = rt::fromUtf8(args[3]);
      // This uses the same round-trip test as runtimeName. The conversion is checked before the
      // call so that a character the code page lacks never reaches the runtime as a different
      // name.
      if (rt::toUtf8(language) != args[2] || rt::toUtf8(path) != args[3]) {
        error = "PRO:GrpTo: the LANGUAGE or PATH has characters the ANSI code page cannot hold";
        return false;
      }
    }
    // TARGET was checked to 1..3 and KIND to 1..2, so both fit the byte-wide parameters unchanged.
    zl::PRO_GrpTo(static_cast<std::uint8_t>(target), static_cast<std::uint8_t>(kind), language, path);
    return true;
  }
  // This is reached by any name that is neither in `plain` nor one of the two procedures with
  // arguments.
  error = "no such procedure";
  return false;
}

}  // namespace zlsm
