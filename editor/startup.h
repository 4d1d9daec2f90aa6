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

namespace rt {
class Window;
}

namespace zlta {

namespace FrameFEQ {
constexpr int FILEMENU = -1, PRINTSETUP = -2, FILEPREFERENCES = -3, EXIT = -4, LANGUAGEFILE = -5,
              SETLANGUAGECODE = -6, OPENLANGFILE = -7, EDITLANGFILE = -8, ABANDONLANGFILE = -9, SAVELANGFILE = -10,
              PRINTLANGFILE = -11, GETSTRINGS = -12, DICTIONARYFILE = -13, NEWDICT = -14, ASSIGNDICT = -15,
              EDITDICT = -16, PRINTDICTFILE = -17, EDITMENU = -18, COPY = -19, CUT = -20, PASTE = -21, TILE = -22,
              CASCADE = -23, ARRANGE = -24, HELPINDEX = -25, HELPSEARCH = -26, HELPONHELP = -27, HELPABOUT = -28,
              SETUPBUTTON = -29, SELECTLANGFILEBTN = -30, EDITLANGFILEBTN = -31, SAVELANGFILEBTN = -32,
              PRINTLANGFILEBTN = -33, NEWDICTFILEBTN = -34, SELECTDICTFILEBTN = -35, EDITDICTFILEBTN = -36,
              PRINTDICTFILEBTN = -37, SETLANGUAGECODEBTN = -40;
}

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
