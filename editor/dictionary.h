// The translation dictionary in the editor: the DCT file's manager, the
// lookup of one entry, the dictionary browse EditDictFile with its form
// UpdateDictFile, and the print DictionaryReport.
#pragma once

#include <string>

namespace cl {
class FileManager;
class RelationManager;
}  // namespace cl
namespace rt {
class ReportOutput;
}

namespace zlta {

struct FrameProcedures;

// One dictionary record, as text (blanks clipped).
struct DictionaryEntry {
  std::string language, lookup, luHotKey, replacement, repHotKey;
  long added = 0;
};

// The DCT file's managers (open mode 22h, created when missing, lock recovery
// 10); set up by the program's start and released at its end.
cl::FileManager& ACCESS_DCT();
cl::RelationManager& RELATE_DCT();
void InitDictionaryManagers();
void KillDictionaryManagers();

// The dictionary's record for (`language`, `lookup`), the file opened with
// mode 42h and left open; false when there is none (or the file does not open).
bool LookupDictionary(const std::string& language, const std::string& lookup, DictionaryEntry& found);

// The whole record as the dictionary browse's filter searches it: the text
// fields at their full widths (the date is searched as shown, @d6).
std::string DictionaryRecordText();

// True when `path` looks like an enciphered data file (whole pages of what
// reads as noise), as a dictionary written under another password does.
bool LooksEnciphered(const std::string& path);

// EditDictFile: the browse of the current language code's records.
void EditDictFile();
// UpdateDictFile: the form over one record; the request comes in the thread's
// global request, the answer goes back in its global response.
void UpdateDictFile();
// DictionaryReport: every record of every language, in key order.
void DictionaryReport();
// Where DictionaryReport prints. Without one set, the print goes to a text
// file "Dictionary Print" (PDF or text) in the working directory.
void SetDictionaryReportOutput(rt::ReportOutput* out);

// Puts the procedures above into the frame's registry.
void RegisterDictionaryProcedures(FrameProcedures& p);

}  // namespace zlta
