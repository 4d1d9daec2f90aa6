// The translation editor's MDI frame StartUp: its command numbers and the
// procedures its commands start. The procedures of the language-file and
// dictionary browses, reports, import, synchronisation and setup plug in
// here through a registry, so that tests can run the frame with procedures
// of their own.
//
// The frame keeps its own window manager rather than the procedure
// protocol: it builds the engines, hooks and error manager that every other
// procedure borrows, so it cannot borrow them itself.
#pragma once

#include <functional>
#include <string>

#include "resources/zlta003_frame.h"

namespace rt {
class Window;
}

namespace zlta {

// The frame's command numbers (resource zlta003).
namespace FrameFEQ = zlta003::FEQ;

// The procedures the frame's commands run (an empty one does nothing).
struct FrameProcedures {
  std::function<void()> setup;                // UT:Setup, on a thread of its own
  std::function<void()> setLanguageCode;      // SetLanguageCode
  std::function<void()> selectLangFile;       // SelectLangFile
  std::function<void()> editLangFile;         // EditLangFile, on a thread
  std::function<void()> writeLangFile;        // WriteLangFile
  std::function<void()> langFileReport;       // LangFileReport
  std::function<void()> importSourceStrings;  // ImportSourceStrings
  std::function<void()> editDictFile;         // EditDictFile, on a thread
  std::function<void()> dictionaryReport;     // DictionaryReport
  std::function<void()> about;                // About (also the splash at start)
  std::function<bool()> loadLastFile;         // reads the bound language file; false when it did not open
  std::function<void()> freeLangFileQueue;    // empties the loaded language file
};
// The registry; the program's own procedures are registered on first use.
FrameProcedures& Procedures();
// Registers every procedure of the editor.
void RegisterEditorProcedures(FrameProcedures& p);

// The open-at-start option from its stored text: "ASK", "ALWAYS" or "NEVER".
std::string OpenAtStartOption(const std::string& stored);

// Enables and disables the frame's commands and sets status zones 2 to 4
// from the program's flags.
void ApplyEnablingRules(rt::Window& frame);

// The program's title shown before " -- ".
constexpr const char* kProgramTitle = "Translation Editor";

}  // namespace zlta
