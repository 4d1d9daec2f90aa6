// vqcl's command line: finds the IDE through the installer settings file and
// WIN.INI, splits the command tail into tokens and carries out one command:
// REG (register a template chain in the running IDE through DDE), USERMENU
// (a user menu entry and its application in the IDE's INI file), INCLUDE (an
// #INCLUDE line appended to a template file), LIBSRC (the IDE's library
// source folder), CMD (the help text); any other word shows the about text.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vq {

inline constexpr const char* kSettingsFile = "VQCL55.ini";
inline constexpr const char* kAboutCaption = "ZORozeded";
extern const char* const kHelpText;
extern const char* const kAboutText;

// One token: first and last position (from 1) in TEXT.
struct TOKENQ_ROW {
  short LEFT = 0;
  short RIGHT = 0;
};

class CMDLINECT {
 public:
  std::string COMMANDLINE;  // LIBSRC's folder; USERMENU's CommandLine
  std::string TEXT;         // the whole command tail
  std::string CMD;          // the first parameter, upper-cased, leading blanks removed
  long TOKENS = 0;
  std::string SAVAUTOPIC;
  std::string ROOT;     // the IDE's root folder
  std::string EXENAME;  // the command that starts the IDE's program
  std::string INIFILE;  // the IDE's INI file
  std::unique_ptr<std::vector<TOKENQ_ROW>> TOKENQ;

  // True when it failed (the IDE was not found; a message was shown).
  bool InitCommandLine(std::string_view firstParameter, std::string_view commandTail);
  void TokenizeCommand(std::string_view commandTail);
  std::string GetToken(unsigned char n) const;
  // Runs the command; false when it was refused or did not take effect.
  bool DispatchCommand();
  bool RegCommand();
  bool UserMenuCommand();
  bool IncludeCommand();
  bool LibSrcCommand();
  // False when the IDE did not acknowledge the registration; `why` then
  // says why (nobody answered, the program could not be started, the IDE
  // refused), unless the connection was interrupted.
  bool RegisterViaDde(std::string_view exe, std::string_view templateName, std::string* why = nullptr);
  void FreeTokens();

 private:
  bool FindRoot();
  void FindIni();
  // Puts back the IDE's AutoPick value that a REG stopped for good (killed)
  // left off, from the mark it wrote beside it; says so on stderr.
  void RestoreAutoPick();
  void AddToken(bool& open, short& left, short p);
  bool AppendMenuEntry(const std::string& appRef, const std::string& menuDisplay, const std::string& parm);
  bool AppendIncludeLine(const std::string& file, const std::string& include);
};

// The command tail for the words given after the program name: joined by one
// blank, each word that holds a blank or is empty written in double quotes.
std::string commandTail(const std::vector<std::string>& words);

// The program: the version log window without parameters, else one command.
// Returns the exit status: 0 done, 1 bad usage (a parameter missing or not
// allowed, no such command), 2 not done (a file, the IDE or its settings
// could not be used).
int InstallMain(const std::vector<std::string>& words);

// The installer's one command-line object.
CMDLINECT& commandLine();

}  // namespace vq
