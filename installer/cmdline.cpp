// vqcl's command line and its commands; see cmdline.h.
#include "installer/cmdline.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>

#include "installer/ddeclient.h"
#include "installer/makever.h"
#include "platform/core/errors.h"
#include "platform/core/exitstatus.h"
#include "platform/core/ini.h"
#include "platform/core/paths.h"
#include "platform/core/plainfile.h"
#include "platform/core/text.h"
#include "platform/os/spawn.h"
#include "platform/ui/dialogs.h"

namespace vq {

const char* const kHelpText =
    "Command Line Parameters are:||     REG TemplateToRegister|     USERMENU AppRef Menu+Display-Menu+Display "
    "CommandLine [Parm1+Parm2+Parm3] |        + becomes a space and- becomes a \"/\" |     INCLUDE File "
    "FileToInclude|     LIBSRC Path [Run] (Any third parameter will run CW)";

const char* const kAboutText =
    "ZORozeded is a command line utility for Clarion 5 that can:||"
    "     Register a template using DDE|"
    "     Add Menu Items to the Clarion Environment|"
    "     Add includes files to a template|"
    "     Change the source directory for ABC compliant INClude files.||"
    "Use it in the execute-program step of an installation script, from the Run dialog or from a command "
    "prompt, or to start Clarion with a project's own library folder.";

namespace {

constexpr std::size_t kMaxTail = 254;

const char* const kNotFoundText =
    "The VQ Command Line program looks for Clarion information in the WIN.INI file.  Required information was "
    "not found.";

void warn(const std::string& text, const std::string& caption) { rt::message(text, caption, rt::icon::Exclamation); }

// Whether the run failed on its words (bad usage, exit status 1) rather than
// on the files or the IDE it works with (2).
bool g_badUsage = false;

void usageError(const std::string& text, const std::string& caption) {
  g_badUsage = true;
  warn(text, caption);
}

bool hasControl(std::string_view s) {
  for (unsigned char c : s)
    if (c < 0x20 || c == 0x7F) return true;
  return false;
}

std::string replaced(std::string s, char from, char to) {
  for (char& c : s)
    if (c == from) c = to;
  return s;
}

// The commands that work on the IDE's installation need to find it first.
bool needsIde(const std::string& cmd) {
  return cmd == "REG" || cmd == "USERMENU" || cmd == "INCLUDE" || cmd == "LIBSRC";
}

struct FileText {
  bool ok = false;
  std::string bytes;
};

FileText readAll(int fd) {
  FileText t;
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return t;
    if (n == 0) break;
    t.bytes.append(buf, static_cast<std::size_t>(n));
  }
  t.ok = true;
  return t;
}

bool writeAll(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// While REG has the IDE's AutoPick switched off, an interrupt or termination
// request stops the connection attempts instead of the program, so that
// AutoPick is put back; the signal then takes its usual course.
class InterruptGuard {
 public:
  InterruptGuard() {
    resetConnectCancel();
    g_caught = 0;
    struct sigaction sa {};
    sa.sa_handler = [](int sig) {
      g_caught = sig;
      cancelConnect();
    };
    sigemptyset(&sa.sa_mask);
    for (std::size_t i = 0; i < kSignals.size(); ++i) ::sigaction(kSignals[i], &sa, &old_[i]);
  }
  ~InterruptGuard() {
    for (std::size_t i = 0; i < kSignals.size(); ++i) ::sigaction(kSignals[i], &old_[i], nullptr);
    resetConnectCancel();
    if (g_caught) ::raise(g_caught);
  }
  InterruptGuard(const InterruptGuard&) = delete;
  InterruptGuard& operator=(const InterruptGuard&) = delete;

 private:
  static constexpr std::array<int, 3> kSignals{SIGINT, SIGTERM, SIGHUP};
  static inline volatile std::sig_atomic_t g_caught = 0;
  std::array<struct sigaction, 3> old_{};
};

// While REG has the IDE's AutoPick switched off, the value it had is kept
// in the IDE's INI file too, beside it under this key with the run's process
// id, so that a run stopped for good (kill -9, a crash, a power cut) leaves
// a way back: the next run that finds the IDE puts the value back.
constexpr const char* kMarkSection = "Environment";
constexpr const char* kMarkKey = "AutoPickBeforeVqcl";

struct AutoPickMark {
  pid_t pid = 0;
  std::string value;  // AutoPick as it was before
};

std::optional<AutoPickMark> markIn(const rt::IniFile& ini) {
  std::optional<std::string> v = ini.value(kMarkSection, kMarkKey);
  if (!v) return std::nullopt;
  AutoPickMark m;
  const std::size_t blank = v->find(' ');
  m.pid = static_cast<pid_t>(std::atol(v->substr(0, blank).c_str()));
  m.value = blank == std::string::npos ? std::string() : v->substr(blank + 1);
  return m;
}

std::string markText(const AutoPickMark& m) { return std::to_string(m.pid) + " " + m.value; }

// Whether the run that wrote a mark still runs: a live process of this
// same program (a process id used again by another program does not count).
bool stillRunning(pid_t pid) {
  if (pid <= 0) return false;
  if (pid == ::getpid()) return true;
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return ::kill(pid, 0) == 0 || errno == EPERM;
  const std::filesystem::path other = std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe", ec);
  return !ec && other == self;
}

}  // namespace

CMDLINECT& commandLine() {
  static CMDLINECT c;
  return c;
}

std::string commandTail(const std::vector<std::string>& words) {
  std::string tail;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i) tail += ' ';
    if (words[i].empty() || words[i].find(' ') != std::string::npos)
      tail += '"' + words[i] + '"';
    else
      tail += words[i];
  }
  return tail;
}

bool CMDLINECT::InitCommandLine(std::string_view firstParameter, std::string_view commandTail) {
  TOKENQ = std::make_unique<std::vector<TOKENQ_ROW>>();
  CMD = rt::upper(rt::left(firstParameter)).substr(0, 19);
  if (needsIde(rt::clip(CMD))) {
    bool found = FindRoot();
    if (found) FindIni();
    if (!found) {
      warn(kNotFoundText, "Entry Not Found");
      return true;
    }
    RestoreAutoPick();
  }
  // A longer command line would lose its end; refuse it rather than act on a
  // cut-off path.
  if (rt::clip(commandTail).size() > kMaxTail) {
    usageError("The command line is longer than 254 characters.", "VQ Install Error");
    return true;
  }
  TokenizeCommand(commandTail);
  return false;
}

bool CMDLINECT::FindRoot() {
  auto lookup = [](const char* ownKey, const char* winKey) {
    std::string v = rt::getIni("Clarion", ownKey, "", kSettingsFile);
    if (rt::isBlank(v)) v = rt::getIni("Clarion 5.5  Enterprise Edition", winKey, "", "WIN.INI");
    if (rt::isBlank(v)) v = rt::getIni("Clarion 5.5", winKey, "", "WIN.INI");
    return v;
  };
  ROOT = lookup("root", "root");
  if (rt::isBlank(ROOT)) return false;
  EXENAME = lookup("ExeName", "exename");
  return !rt::isBlank(EXENAME);
}

void CMDLINECT::FindIni() {
  INIFILE = rt::getIni("Clarion", "IniFile", "", kSettingsFile);
  if (rt::isBlank(INIFILE)) {
    std::string root = rt::clip(ROOT);
    // The root folder may be given without its closing separator; the name
    // goes on in the root's own style.
    const char sep = root.find('\\') == std::string::npos && root.find('/') != std::string::npos ? '/' : '\\';
    if (root.back() != '\\' && root.back() != '/') root += sep;
    INIFILE = root + "Bin" + sep + "C55ee.ini";
  }
}

void CMDLINECT::TokenizeCommand(std::string_view commandTail) {
  TEXT = std::string(commandTail);
  TOKENS = 0;
  if (!TOKENQ) TOKENQ = std::make_unique<std::vector<TOKENQ_ROW>>();
  TOKENQ->clear();
  bool open = false, quoted = false;
  short left = 0;
  const short n = static_cast<short>(rt::clip(TEXT).size());
  short p = 1;
  for (; p <= n; ++p) {
    char c = TEXT[static_cast<std::size_t>(p - 1)];
    if (c == ' ') {
      if (!quoted) AddToken(open, left, p);
    } else if (c == '"') {
      if (!quoted) {
        quoted = true;
      } else {
        AddToken(open, left, p);
        quoted = false;
      }
    } else if (!open) {
      open = true;
      left = p;
    }
  }
  AddToken(open, left, p);
}

void CMDLINECT::AddToken(bool& open, short& left, short p) {
  if (!open) return;
  ++TOKENS;
  TOKENQ->push_back({left, static_cast<short>(p - 1)});
  open = false;
}

std::string CMDLINECT::GetToken(unsigned char n) const {
  if (n == 0 || n > TOKENS || !TOKENQ || n > TOKENQ->size()) return {};
  const TOKENQ_ROW& t = (*TOKENQ)[n - 1u];
  return TEXT.substr(static_cast<std::size_t>(t.LEFT - 1), static_cast<std::size_t>(t.RIGHT - t.LEFT + 1));
}

bool CMDLINECT::DispatchCommand() {
  std::string cmd = rt::clip(CMD);
  if (cmd == "REG") return RegCommand();
  if (cmd == "USERMENU") return UserMenuCommand();
  if (cmd == "INCLUDE") return IncludeCommand();
  if (cmd == "LIBSRC") return LibSrcCommand();
  if (cmd == "CMD") {
    rt::message(kHelpText, std::string(kAboutCaption), rt::icon::Asterisk);
    return true;
  }
  // Any other word is no command: the about text says what the commands are.
  g_badUsage = true;
  rt::message(kAboutText, std::string(kAboutCaption), rt::icon::Asterisk);
  return false;
}

bool CMDLINECT::RegCommand() {
  std::string templateName = GetToken(2);
  if (rt::isBlank(templateName)) {
    usageError("Command line must include a template name as the second parameter.", "VQ Install Error");
    return false;
  }
  if (!rt::exists(rt::FileName(templateName))) {
    warn("Template file does not exist.", "Register Error");
    return false;
  }
  // The IDE would be asked to register a folder as a template chain.
  if (std::error_code ec; std::filesystem::is_directory(rt::toOsPath(rt::FileName(templateName)).fs(), ec)) {
    warn("The template is a folder, not a file: " + templateName, "Register Error");
    return false;
  }
  // The name goes into an IDE command as its argument: a bracket, parenthesis,
  // comma or quote in it could end that command or add another.
  if (!templateNameSendable(templateName)) {
    usageError("The template name must not hold brackets, parentheses, commas, quotes or control characters.",
               "Register Error");
    return false;
  }
  InterruptGuard guard;
  // AutoPick goes off and the mark of its value (see AutoPickMark) is
  // written in the same rewrite of the file: there is never the one without
  // the other. A run of vqcl still registering has its mark there already:
  // the value it keeps is the one to put back.
  bool ownMark = false;
  const bool off = rt::editIni(INIFILE, [&](rt::IniFile& ini) {
    std::optional<AutoPickMark> mark = markIn(ini);
    if (mark && stillRunning(mark->pid)) {
      SAVAUTOPIC = mark->value;
    } else {
      SAVAUTOPIC = mark ? mark->value : ini.get("Environment", "AutoPick", "on");
      ownMark = ini.set(kMarkSection, kMarkKey, markText({::getpid(), SAVAUTOPIC}));
      if (!ownMark) return false;
    }
    return ini.set("Environment", "AutoPick", "off");
  });
  if (!off) {
    warn("The IDE's settings file could not be written: " + INIFILE + "|" + rt::errorText(), "Register Error");
    return false;
  }
  std::string why;
  bool registered = RegisterViaDde(EXENAME, templateName, &why);
  const bool back = rt::editIni(INIFILE, [&](rt::IniFile& ini) {
    if (!ini.set("Environment", "AutoPick", SAVAUTOPIC)) return false;
    std::optional<AutoPickMark> mark = markIn(ini);
    if (ownMark && mark && mark->pid == ::getpid()) {
      ini.erase(kMarkSection, kMarkKey);
    }
    return true;
  });
  // (Interrupted, the signal ends the program as soon as AutoPick is back.)
  if (!registered && !why.empty()) warn(why, "Register Error");
  if (!back) {
    warn("The IDE's AutoPick setting could not be put back to " + SAVAUTOPIC + ": " + rt::errorText() +
             "|The next run of vqcl puts it back.",
         "Register Error");
    return false;
  }
  return registered;
}

void CMDLINECT::RestoreAutoPick() {
  std::string value;
  bool restored = false;
  const bool written = rt::editIni(INIFILE, [&](rt::IniFile& ini) {
    std::optional<AutoPickMark> mark = markIn(ini);
    if (!mark || stillRunning(mark->pid)) return false;
    value = mark->value;
    if (!ini.set("Environment", "AutoPick", value)) return false;
    ini.erase(kMarkSection, kMarkKey);
    restored = true;
    return true;
  });
  if (written && restored)
    std::fprintf(stderr, "vqcl: the IDE's AutoPick setting, left off by a REG that was stopped, is %s again\n",
                 value.c_str());
  else if (restored)
    std::fprintf(stderr,
                 "vqcl: the IDE's AutoPick setting, left off by a REG that was stopped, could not be put back: %s\n",
                 rt::errorText().c_str());
}

bool CMDLINECT::RegisterViaDde(std::string_view exe, std::string_view templateName, std::string* why) {
  DDECLIENTCT& dde = ddeClient();
  dde.INITCLARION(exe);
  dde.CONNECT();
  bool sent = dde.CHANNEL != 0;
  short result = dde.REGISTERTEMPLATECHAIN(templateName, 0);
  const std::string refusal = rt::errorText();
  dde.KILL();
  if (why && !connectCancelled()) {
    const std::string name = rt::clip(templateName);
    if (!sent) {
      *why = "The template " + name + " was not registered: the IDE did not answer on its DDE service " +
             rt::clip(dde.DDE.APP) + " within " + std::to_string(kConnectBudgetHundredths / 100) + " seconds.";
      if (dde.GETERRORCODE() != 0)
        *why += "|Its program could not be started: " + rt::clip(std::string(exe)) + ": " + dde.GETERROR();
      *why += "|VQDE.LOG shows how far the connection got.";
    } else if (result != 0) {
      *why = "The template " + name + " was not registered: the IDE refused the command (" + refusal + ").";
    }
  }
  return sent && result == 0;
}

bool CMDLINECT::UserMenuCommand() {
  std::string appRef = GetToken(2);
  std::string menuDisplay = GetToken(3);
  COMMANDLINE = GetToken(4);
  std::string parm = GetToken(5);
  if (rt::isBlank(appRef) || rt::isBlank(COMMANDLINE) || rt::isBlank(menuDisplay)) {
    g_badUsage = true;
    rt::message(
        "Command line paramters are: AppRef MenuDisplay CommandLine [Parm].  Found were: |   AppRef: " + appRef +
            "|   MenuDisplay: " + menuDisplay + "|   CommandLine: " + COMMANDLINE + "|   Parm: " + parm,
        "Incorrect Command Line", rt::icon::Exclamation, rt::button::OK);
    return false;
  }
  menuDisplay = replaced(replaced(menuDisplay, '+', ' '), '-', '/');
  parm = replaced(parm, '+', ' ');
  // Values that would break the IDE's INI file (a line break starts a new
  // entry, an '=' or '[' in a key changes what it names) are refused whole.
  std::string entry = menuDisplay + "|" + appRef;
  if (hasControl(appRef) || hasControl(entry) || hasControl(COMMANDLINE) || hasControl(parm) ||
      !rt::IniFile::writable("User Menus", "1", entry) ||
      !rt::IniFile::writable("User Applications", appRef, COMMANDLINE + " " + parm)) {
    usageError(
        "AppRef, MenuDisplay, CommandLine and Parm must not hold control characters, and AppRef must not hold "
        "'=' or begin with '[', ';' or '#'.",
        "Incorrect Command Line");
    return false;
  }
  return AppendMenuEntry(appRef, menuDisplay, parm);
}

bool CMDLINECT::AppendMenuEntry(const std::string& appRef, const std::string& menuDisplay, const std::string& parm) {
  const std::string entry = menuDisplay + "|" + appRef;
  bool present = false, placed = false;
  // One read and one rewrite of the IDE's INI file, so that the menu entry
  // and its application are written together or not at all.
  bool written = rt::editIni(INIFILE, [&](rt::IniFile& ini) {
    for (int n = 1; n <= 100; ++n) {
      std::string key = std::to_string(n);
      std::string value = ini.get("User Menus", key, "");
      if (rt::upper(rt::clip(value)) == rt::upper(rt::clip(entry))) {
        present = true;
        return false;
      }
      if (rt::isBlank(value)) {
        ini.set("User Menus", key, entry);
        placed = true;
        break;
      }
    }
    ini.set("User Applications", appRef, COMMANDLINE + " " + parm);
    return true;
  });
  if (written && !placed) {
    // The application is there, but no menu leads to it: the command did
    // not do what it was asked to.
    warn("The IDE's user menu has no free place (keys 1 to 100 are taken): " + appRef +
             " was added to the user applications, but not to the menu.",
         "User Menu");
    return false;
  }
  return written || present;
}

bool CMDLINECT::IncludeCommand() {
  std::string file = GetToken(2);
  std::string include = GetToken(3);
  if (rt::isBlank(file) || rt::isBlank(include)) {
    usageError("Command line must include the file and the file to include as the second and third parameters.",
               "VQ Install Error");
    return false;
  }
  // The name becomes a quoted string of template code: a quote or a line
  // break in it would end that string or that line.
  if (include.find('\'') != std::string::npos || hasControl(include)) {
    usageError("The include file name must not hold quotes or control characters.", "VQ Install Error");
    return false;
  }
  return AppendIncludeLine(file, include);
}

bool CMDLINECT::AppendIncludeLine(const std::string& file, const std::string& include) {
  // Each failure says which file and why; the file is left as it was.
  auto failed = [&](const std::string& why) {
    warn("The include line could not be added to " + file + ": " + why, "VQ Install Error");
    return false;
  };
  const std::string path = rt::toOsPath(rt::FileName(file)).str();
  // Only a plain file of this user (plainfile.h): a folder or a FIFO is said
  // as what it is, and another user's link in a shared folder is never
  // appended through.
  std::string why;
  int fd = rt::openPlainFile(path, O_RDWR | O_APPEND, why);
  if (fd < 0) return failed(errno == ENOENT ? "no such file" : why);
  struct stat st {};
  FileText text;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) text = readAll(fd);
  // A file that cannot be read whole is left alone: appending after a
  // partial read could repeat a line that is already there.
  if (!text.ok) {
    const int err = errno;
    ::close(fd);
    return failed(S_ISREG(st.st_mode) ? std::strerror(err) : "not a plain file");
  }
  const std::string line = "#INCLUDE('" + include + "')";
  const std::string& b = text.bytes;
  std::string last;
  std::size_t start = 0;
  while (start < b.size()) {
    std::size_t end = b.find('\n', start);
    std::string cur = b.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!cur.empty() && cur.back() == '\r') cur.pop_back();
    if (cur.find(line) != std::string::npos) {
      ::close(fd);
      return true;
    }
    last = cur;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  // New lines end the way the file's lines end (CR LF in a file without any).
  std::size_t lf = b.find('\n');
  const std::string eol = lf == std::string::npos ? "\r\n" : (lf > 0 && b[lf - 1] == '\r') ? "\r\n" : "\n";
  std::string out;
  if (!b.empty() && b.back() != '\n') out += eol;
  if (!rt::isBlank(last)) out += eol;
  out += line + eol;
  bool ok = writeAll(fd, out);
  const int err = errno;
  // A part of the line that was written goes again.
  const bool cut = ok || ::ftruncate(fd, static_cast<off_t>(b.size())) == 0;
  if (::close(fd) != 0 && ok) return failed(std::strerror(errno));
  if (!ok) return failed(std::string(std::strerror(err)) + (cut ? "" : " (the file may end in a part of the line)"));
  return true;
}

bool CMDLINECT::LibSrcCommand() {
  COMMANDLINE = GetToken(2);
  if (rt::isBlank(COMMANDLINE)) {
    usageError("File parameter missing from command line", "Set ABC Library Directory");
    return false;
  }
  if (hasControl(COMMANDLINE)) {
    usageError("The folder must not hold control characters.", "Set ABC Library Directory");
    return false;
  }
  // Abort in the stop box ends the program at once: it must not end as a
  // command done, and whoever started it is told that nothing was written.
  try {
    rt::stop("PUTINI PATH: " + COMMANDLINE + " File: " + INIFILE);
  } catch (const rt::ProgramHalted&) {
    warn("Aborted: nothing was written; the library source folder in " + INIFILE + " is as it was.",
         "Set ABC Library Directory");
    return false;
  }
  // The folder goes in as given: upper-cased, as Windows would take it, it
  // would name a folder that does not exist on a file system that tells
  // letter case apart.
  if (!rt::putIni("Paths", "Libsrc", COMMANDLINE, INIFILE)) return false;
  // As the help text says: a third parameter starts the IDE.
  if (!rt::isBlank(GetToken(3))) {
    if (rt::run(rt::clip(EXENAME)) != 0) {
      warn("The Clarion program could not be started: " + rt::clip(EXENAME) + "|" + rt::errorText(),
           "Set ABC Library Directory");
      return false;
    }
  }
  return true;
}

void CMDLINECT::FreeTokens() { TOKENQ.reset(); }

int InstallMain(const std::vector<std::string>& words) {
  std::string first = words.empty() ? std::string() : words.front();
  if (rt::isBlank(first)) {
    return MakeVer() ? rt::exitcode::Done : rt::exitcode::FileFailed;
  }
  // As every program of the set: --help shows the help text (as CMD does)
  // and is no failure.
  if (first == "--help") {
    rt::message(kHelpText, std::string(kAboutCaption), rt::icon::Asterisk);
    return rt::exitcode::Done;
  }
  // The command tail has no way to hold a double quote inside a word: such
  // a word would come back as other words (another file, another program).
  for (const std::string& w : words)
    if (w.find('"') != std::string::npos) {
      usageError("A parameter may not contain a double quote: " + w, "VQ Install Error");
      return rt::exitcode::BadUsage;
    }
  CMDLINECT& c = commandLine();
  g_badUsage = false;
  bool done = false;
  if (!c.InitCommandLine(first, commandTail(words))) done = c.DispatchCommand();
  c.FreeTokens();
  return done ? rt::exitcode::Done : g_badUsage ? rt::exitcode::BadUsage : rt::exitcode::FileFailed;
}

}  // namespace vq
