// The version log file and the window MakeVer; see makever.h.
#include "installer/makever.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/core/date.h"
#include "platform/core/errors.h"
#include "platform/core/ini.h"
#include "platform/core/paths.h"
#include "platform/core/picture.h"
#include "platform/core/plainfile.h"
#include "platform/core/replace.h"
#include "platform/core/text.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/resources.h"
#include "platform/ui/thread.h"
#include "platform/ui/window.h"
#include "resources/worklog_versionlog.h"

namespace vq {

namespace {

constexpr std::size_t kLabelWidth = 20;
constexpr std::size_t kNoteWidth = 180;

struct Line {
  std::string text;
  std::string eol;
};

// The file's lines with their endings; a Ctrl-Z that ends the file is dropped.
std::vector<Line> splitLines(std::string_view b) {
  if (!b.empty() && b.back() == '\x1a') b.remove_suffix(1);
  std::vector<Line> lines;
  std::size_t start = 0;
  while (start < b.size()) {
    std::size_t end = b.find('\n', start);
    Line l;
    if (end == std::string_view::npos) {
      l.text = std::string(b.substr(start));
      start = b.size();
    } else {
      l.text = std::string(b.substr(start, end - start));
      l.eol = "\n";
      start = end + 1;
    }
    if (!l.eol.empty() && !l.text.empty() && l.text.back() == '\r') {
      l.text.pop_back();
      l.eol = "\r\n";
    }
    lines.push_back(std::move(l));
  }
  return lines;
}

bool isOwnLabel(std::string_view text) {
  return rt::clip(text.substr(0, std::min(text.size(), kLabelWidth))) == "Version";
}

int errorOf(int e) {
  switch (e) {
    case ENOENT:
    case ENOTDIR: return rt::PathNotFoundErr;
    case EACCES:
    case EPERM:
    case EROFS: return rt::AccessDeniedErr;
    default: return rt::FileSystemErr;
  }
}

// The runtime's error, the file it concerns and, when known, the cause:
// "Access Denied|Version.vqi|it is a folder".
std::string failureText() {
  std::string text = rt::errorText();
  if (!rt::errorFile().empty()) text += "|" + rt::errorFile();
  if (!rt::errorCause().empty()) text += "|" + rt::errorCause();
  return text;
}

}  // namespace

bool sameFile(std::string_view a, std::string_view b) {
  const std::string pa = rt::toOsPath(rt::FileName(a)).str(), pb = rt::toOsPath(rt::FileName(b)).str();
  struct stat sa {
  }, sb{};
  const bool ea = ::stat(pa.c_str(), &sa) == 0, eb = ::stat(pb.c_str(), &sb) == 0;
  if (ea || eb) return ea && eb && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
  // Neither exists yet: the same place when the names lead to the same path.
  std::error_code ec1, ec2;
  const std::filesystem::path ca = std::filesystem::weakly_canonical(pa, ec1);
  const std::filesystem::path cb = std::filesystem::weakly_canonical(pb, ec2);
  return !ec1 && !ec2 && ca == cb;
}

std::string commentedOut(std::string_view line) {
  if (isOwnLabel(line)) {
    std::string out = rt::fixed("!Version", kLabelWidth);
    if (line.size() > kLabelWidth) out += line.substr(kLabelWidth);
    return rt::clip(out);
  }
  return "!" + std::string(line);
}

std::string addedText(long date, long time) {
  return " ! " + rt::format(date, "@d1") + " " + rt::format(time, "@t2") + " -- ";
}

std::string versionLine(double version, long build, std::string_view added, std::string_view note) {
  std::string ver = version < 10 ? rt::format(version, "@n4.2") + " " : rt::format(version, "@n5.2");
  std::string bld = build <= 9999 ? rt::format(static_cast<long long>(build), "@n04") : std::to_string(build);
  std::string line = rt::fixed("Version", kLabelWidth) + "EQUATE('" + ver + " " + bld + "') " + rt::fixed(added, 20) +
                     std::string(note.substr(0, std::min(note.size(), kNoteWidth)));
  return rt::clip(line);
}

bool parseVersionLine(std::string_view line, double& version, long& build) {
  std::size_t at = line.find("EQUATE('");
  if (at == std::string_view::npos) return false;
  std::string_view rest = line.substr(at + 8);
  std::size_t end = rest.find("')");
  if (end == std::string_view::npos) return false;
  rest = rest.substr(0, end);
  std::size_t a = rest.find_first_not_of(' ');
  if (a == std::string_view::npos) return false;
  std::size_t b = rest.find(' ', a);
  if (b == std::string_view::npos) return false;
  std::size_t c = rest.find_first_not_of(' ', b);
  if (c == std::string_view::npos) return false;
  std::string v(rest.substr(a, b - a)), n(rest.substr(c));
  n = rt::clip(n);
  if (!rt::numeric(v) || !rt::numeric(n)) return false;
  version = rt::textToNumber(v);
  build = static_cast<long>(rt::textToInteger(n));
  return true;
}

bool VersionFile::load(std::string_view name) {
  bytes_.clear();
  readable_ = true;
  std::string path = rt::toOsPath(rt::FileName(name)).str();
  // Only a plain file, and never blocking (plainfile.h): a folder or a FIFO
  // at the name is no version log to read.
  std::string why;
  int fd = rt::openPlainFile(path, O_RDONLY, why);
  if (fd < 0) {
    if (errno == ENOENT) {
      rt::clearError();
      return true;
    }
    readable_ = false;
    const int err = errno;
    rt::setError(err == EISDIR || err == EINVAL ? rt::AccessDeniedErr : errorOf(err), std::string(name), why);
    return false;
  }
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      readable_ = false;
      rt::setError(errorOf(errno), std::string(name), std::strerror(errno));
      ::close(fd);
      bytes_.clear();
      return false;
    }
    if (n == 0) break;
    bytes_.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  // A data file at the name holds no version lines: proposing from it, and
  // writing it back with its "lines" commented out, would damage it.
  if (rt::holdsBinaryData(bytes_)) {
    readable_ = false;
    bytes_.clear();
    rt::setError(rt::BadFileErr, std::string(name), rt::kBinaryDataCause);
    return false;
  }
  rt::clearError();
  return true;
}

bool VersionFile::empty() const {
  for (const Line& l : splitLines(bytes_))
    if (!rt::isBlank(l.text)) return false;
  return true;
}

VersionProposal VersionFile::propose(bool autoIncrement) const {
  VersionProposal p;
  std::vector<Line> lines = splitLines(bytes_);
  const Line* last = nullptr;
  for (const Line& l : lines)
    if (!rt::isBlank(l.text)) last = &l;
  if (!last) return p;
  double version = 0;
  long build = 0;
  parseVersionLine(last->text, version, build);
  p.version = version;
  p.build = autoIncrement ? build + 1 : build;
  return p;
}

namespace {
bool isActive(const std::string& text) { return !rt::isBlank(text) && text[0] != '!'; }
}  // namespace

bool VersionFile::hasActiveLine() const {
  for (const Line& l : splitLines(bytes_))
    if (isActive(l.text)) return true;
  return false;
}

std::string VersionFile::commented() const {
  std::vector<Line> lines = splitLines(bytes_);
  const std::string eol = lines.empty() || lines.front().eol.empty() ? "\r\n" : lines.front().eol;
  std::string out;
  for (const Line& l : lines) {
    out += isActive(l.text) ? commentedOut(l.text) : l.text;
    out += l.eol.empty() ? eol : l.eol;
  }
  return out;
}

std::string VersionFile::withLine(std::string_view newLine, bool commentOthers) const {
  std::vector<Line> lines = splitLines(bytes_);
  const std::string eol = lines.empty() || lines.front().eol.empty() ? "\r\n" : lines.front().eol;
  std::string out;
  if (commentOthers) {
    out = commented();
  } else {
    for (const Line& l : lines) out += l.text + (l.eol.empty() ? eol : l.eol);
  }
  out += std::string(newLine) + eol;
  return out;
}

bool VersionFile::save(std::string_view name, std::string_view text) {
  const std::string path = rt::toOsPath(rt::FileName(name)).str();
  // What is no plain file of this user is said as what it is (replaceFile
  // refuses it too, in words of its own).
  int plainErr = 0;
  if (std::string why = rt::notAPlainFile(path, rt::PlainUse::Write, &plainErr); !why.empty()) {
    rt::setError(plainErr == EISDIR || plainErr == EINVAL ? rt::AccessDeniedErr : errorOf(plainErr), std::string(name),
                 why);
    return false;
  }
  if (rt::Replaced r = rt::replaceFile(path, text); !r) {
    rt::setError(errorOf(r.error), std::string(name), std::strerror(r.error));
    return false;
  }
  rt::clearError();
  return true;
}

bool MakeVer() {
  using namespace worklog::FEQ;
  namespace prop = rt::prop;
  namespace ev = rt::ev;

  long on = std::atol(rt::getIni("Status", "On", "1", kVersionSettings).c_str()) != 0;
  long autoIncrement = std::atol(rt::getIni("Status", "Auto Increment", "1", kVersionSettings).c_str()) != 0;
  std::string fileName = rt::getIni("FileName", "Name", "", kVersionSettings);
  const bool nameMissing = rt::isBlank(fileName);
  if (nameMissing) fileName = kDefaultVersionFile;
  const bool onAtOpen = on != 0;
  const bool autoAtOpen = autoIncrement != 0;
  const std::string nameAtOpen = fileName;
  bool nameSaved = false;
  bool failed = false;  // OK could not write the file
  int ticks = 0;

  double version = 1.0;
  long build = 1;
  std::string note;

  // The file as it is now; nothing is written to it before OK. One that is
  // there and cannot be read (a folder, a FIFO, no permission) proposes
  // nothing: the box names it and the cause, and the run fails.
  VersionFile file;
  if (!file.load(fileName)) {
    rt::message(failureText(), std::string(worklog::kTitle), rt::icon::Exclamation);
    return false;
  }

  std::unique_ptr<rt::Window> w = rt::createWindow(worklog::kModule, worklog::kWindow);
  w->open();
  w->bind(VER_NOTE, note);
  w->bind(VER_VER, version);
  w->bind(VER_BUILD, build);
  w->bind(ONOFF, on);
  w->bind(AUTOINCREMENT, autoIncrement);
  w->bind(FILENAME, fileName);
  w->setProp(PATHSTR, prop::Text, rt::longPath());
  w->setProp(VERSION, prop::Text, kProgramVersion);

  auto lock = [&](bool locked) {
    if (locked) {
      w->disable(ENTRYGROUP);
      w->disable(AUTOINCREMENT, FILENAME);
      w->disable(OKBUTTON, CANCELBUTTON);
      note = kUpdatesOffNote;
      w->set(prop::Timer, "100");
    } else {
      w->enable(ENTRYGROUP);
      w->enable(AUTOINCREMENT, FILENAME);
      w->enable(OKBUTTON, CANCELBUTTON);
      note.clear();
      w->set(prop::Timer, "0");
    }
    w->display(VER_NOTE);
  };
  auto showStatus = [&] {
    w->set(prop::StatusText, rt::format(version, "@n04.2") + " " + rt::format(static_cast<long long>(build), "@n04"),
           1);
    w->set(prop::StatusText, fileName, 2);
    w->set(prop::StatusText, autoAtOpen ? "Auto" : "Manual", 3);
  };

  if (!onAtOpen) lock(true);
  showStatus();

  VersionProposal proposal = file.propose(autoAtOpen);
  version = proposal.version;
  build = proposal.build;
  const std::string added = addedText(rt::today(), rt::clockTime());
  note = onAtOpen ? "" : kUpdatesOffNote;
  w->display();
  showStatus();

  // The default name is written back when the window closes: a run that
  // cannot show it (no screen) ends before and leaves no settings file.
  auto saveDefaultName = [&] {
    if (nameMissing && !nameSaved) rt::putIni("FileName", "Name", nameAtOpen, kVersionSettings);
    nameSaved = true;
  };
  auto ok = [&] {
    saveDefaultName();
    const std::string newLine = versionLine(version, build, added, note);
    // A file that could not be read is not replaced by one holding only the new line.
    bool written = false;
    if (!rt::isBlank(fileName) && !sameFile(rt::clip(fileName), rt::clip(nameAtOpen))) {
      // Another file named: the new line is appended to it as it stands, and
      // the file opened with keeps no active line (the equate has moved).
      // That one is changed only once the new line is in place, and only
      // when it has an active line (a missing one is not created).
      const std::string targetName = rt::clip(fileName);
      rt::putIni("FileName", "Name", targetName, kVersionSettings);
      VersionFile other;
      other.load(targetName);
      written = other.readable() && VersionFile::save(targetName, other.withLine(newLine, false));
      if (written && file.readable() && file.hasActiveLine()) written = VersionFile::save(nameAtOpen, file.commented());
    } else {
      written = file.readable() && VersionFile::save(nameAtOpen, file.withLine(newLine));
    }
    if (!written) {
      failed = true;
      rt::message(failureText());
    }
    rt::putIni("Status", "On", on ? "1" : "0", kVersionSettings);
    rt::putIni("Status", "Auto Increment", autoIncrement ? "1" : "0", kVersionSettings);
    w->post(ev::CloseWindow);
  };
  auto cancel = [&] { w->post(ev::CloseWindow); };

  // Its own accept loop, not a window procedure: vqcl links no class library
  // (no error, INI or translation manager to lend a procedure), and this
  // window is the whole of its MakeVer run.
  while (w->accept()) {
    const int e = rt::event();
    const int f = rt::field();
    // Closed any other way (close box, Alt+F4) counts as Cancel: the file
    // stays as it was, so the close simply goes ahead.
    if (e == ev::CloseWindow) continue;
    if (e == ev::Timer) {
      if (++ticks >= 3) cancel();
      continue;
    }
    if (e != ev::Accepted && e != ev::NewSelection) continue;
    switch (f) {
      case VER_VER:
      case VER_BUILD: showStatus(); break;
      case ONOFF:
        if (e == ev::Accepted && !onAtOpen) lock(on == 0);
        break;
      case OKBUTTON:
        if (e == ev::Accepted) ok();
        break;
      case CANCELBUTTON:
        if (e == ev::Accepted) cancel();
        break;
      case NEXT:
        if (e == ev::Accepted) w->setProp(SHEET1, prop::ChoiceFEQ, std::to_string(TAB2));
        break;
      case BACK:
        if (e == ev::Accepted) w->setProp(SHEET1, prop::ChoiceFEQ, std::to_string(TAB1));
        break;
      default: break;
    }
  }
  saveDefaultName();
  w->close();
  return !failed;
}

}  // namespace vq
