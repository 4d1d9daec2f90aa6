// The translation editor's language file: the open file held in memory as
// LangFileQueue, the current-file binding that lets one reader and one
// writer serve the typed layout and the string layout, and the commands that
// pick, read, write back and print the file.
#pragma once

#include <string>
#include <vector>

namespace rt {
class File;
class ReportOutput;
}  // namespace rt

namespace zlta {

struct FrameProcedures;

// One language-file record.
struct LangFileEntry {
  std::string LOOKUP;       // STRING(255)
  long ICON = 1;            // entry-type code
  std::string LUHOTKEY;     // STRING(1)
  std::string REPLACEMENT;  // STRING(255)
  std::string REPHOTKEY;    // STRING(1)
  std::string ENTRYTYPE;    // STRING(8)
};
inline std::vector<LangFileEntry> LangFileQueue;

// Layout codes, as "LastType" in zlta.INI stores them.
enum LangLayout : int { NoLayout = 0, StringLayout = 1, TypeLayout = 2 };

// The editor's code for an entry type (upper-cased and clipped); an unknown
// or blank type gives 1 and `type` becomes "String".
long EntryTypeCode(std::string& type);

// Sorts the queue by lookup, then entry type.
void SortLangFileQueue();

// The two language files: TYP (typed layout, NAME G:TYPFILE) and STR
// (string layout, NAME G:STRFILE).
rt::File& TypFile();
rt::File& StrFile();

// The current-file binding.
void BindLangFile(LangLayout layout);
LangLayout BoundLayout();
void UnbindLangFile();

void SelectLangFile();
void LoadLangFile();
// True when the file was written (or nothing had to be written).
bool WriteLangFile();
void LangFileReport();
// Opens the bound file named by G:TYPFILE or G:STRFILE, reads it into the
// queue and closes it; false when it did not open.
bool LoadLastLangFile();
void FreeLangFileQueue();

// Where LangFileReport prints. Without one set, the print goes to the file
// "Language File Print" in the work folder: ".pdf" where the program prints
// on paper, else ".txt" (rt::ReportFile).
void SetLangFileReportOutput(rt::ReportOutput* out);

// Puts the procedures above into the frame's registry.
void RegisterLangFileProcedures(FrameProcedures& p);

}  // namespace zlta
