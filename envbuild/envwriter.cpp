// The environment file writer (see envwriter.h).
#include "envbuild/envwriter.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/core/codepage.h"
#include "platform/core/paths.h"
#include "platform/core/replace.h"
#include "platform/core/text.h"
#include "platform/files/saveguard.h"

namespace zlev {

namespace {

// The field as the record stores it: cut to its width.
std::string_view stored(const std::string& value, std::size_t width) {
  return std::string_view(value).substr(0, width);
}

std::string_view trim(std::string_view s) {
  s = rt::clipped(s);
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  return s;
}

bool blank(std::string_view s) { return rt::clipped(s).empty(); }

bool isWindows(std::string_view s) {
  s = rt::clipped(s);
  if (s.size() != 7) return false;
  for (std::size_t i = 0; i < 7; ++i) {
    char c = s[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != "WINDOWS"[i]) return false;
  }
  return true;
}

// A value in double quotes; a double quote inside it is written twice, which
// is how the runtime's reader takes it back as one.
std::string quoted(std::string_view s) {
  std::string out = "\"";
  for (char c : s) {
    out += c;
    if (c == '"') out += '"';
  }
  out += '"';
  return out;
}

// The text file drops the trailing blanks of a line and never writes a blank one.
void add(std::vector<std::string>& lines, std::string line) {
  if (line.size() > kEnvLineWidth) line.resize(kEnvLineWidth);
  line.resize(rt::clipped(line).size());
  if (!line.empty()) lines.push_back(std::move(line));
}

void addNames(std::vector<std::string>& lines, const char* key, const std::array<std::string, 12>& names) {
  if (blank(stored(names[0], width::MonthName))) return;
  std::string line = key;
  line += '=';
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i) line += ',';
    line += quoted(rt::clipped(stored(names[i], width::MonthName)));
  }
  add(lines, std::move(line));
}

}  // namespace

const std::vector<FixedMessage>& FixedMessages() {
  static const std::vector<FixedMessage> list = {
      {NOFILEERR, 2},       {NOPATHERR, 3},    {TOOMANYERR, 4},      {NOACCESSERR, 5},     {BADMEMERR, 7},
      {NOMEMERR, 8},        {BADDRIVEERR, 15}, {NOENTRYERR, 30},     {ISLOCKEDERR, 32},    {BADRECERR, 33},
      {NORECERR, 35},       {BADFILEERR, 26},  {NOTOPENERR, 37},     {INVKEYERROR, 38},    {DUPKEYERR, 40},
      {ISHELDERR, 43},      {BADNAMEERR, 45},  {BADKEYERR, 46},      {INVALIDFILEERR, 47}, {BADTRANERROR, 48},
      {ISOPENERR, 52},      {NOCREATEERR, 54}, {NOSHAREERR, 55},     {BADMEMOERR, 57},     {EXCLRECERR, 63},
      {SHAREVIOERR, 64},    {CANTROLLERR, 65}, {MEMOMISSING, 73},    {TYPEDESCERR, 75},    {BADINDEXERR, 76},
      {INDEXACCESSERR, 77}, {BADPARMERR, 78},  {NODRIVESUPPORT, 80}, {RECORDCHANGED, 89},  {FILESYSTEMERR, 90},
      {NOLOGOUTERR, 91},
  };
  return list;
}

std::vector<std::string> EnvFileLines(const EnvRecord& env, const std::vector<ErrorText>& errors) {
  std::vector<std::string> lines;

  // Collating sequence: always written.
  const std::string_view seq = stored(env.COLLATINGSEQUENCE, width::CollatingSequence);
  if (isWindows(seq))
    add(lines, "CLACOLSEQ=WINDOWS");
  else
    add(lines, "CLACOLSEQ=" + quoted(rt::clipped(seq)));

  // AM/PM.
  const std::string_view am = stored(env.AM, width::AmPm), pm = stored(env.PM, width::AmPm);
  if (!blank(am)) {
    if (isWindows(am))
      add(lines, "CLAAMPM=WINDOWS");
    else if (!blank(pm))
      add(lines, "CLAAMPM=" + std::string(rt::clipped(am)) + "," + std::string(pm));
  }

  addNames(lines, "CLAMONTH", env.FULLMONTHNAME);
  addNames(lines, "CLAMON", env.SHORTMONTHNAME);

  const std::string_view digraphs = stored(env.DIGRAPHS, width::Digraphs);
  if (!blank(digraphs)) add(lines, "CLADIGRAPH=" + std::string(digraphs));

  // Case tables: a blank lower-case set still gives the line.
  const std::string_view upper = stored(env.UPPERCASE, width::CaseSet);
  if (isWindows(upper))
    add(lines, "CLACASE=WINDOWS");
  else if (!blank(upper))
    add(lines, "CLACASE=" + std::string(rt::clipped(upper)) + "," + std::string(stored(env.LOWERCASE, width::CaseSet)));

  // Button captions: the OK caption decides.
  if (!blank(stored(env.BUTTONGROUP[OKBUTTON], width::Button))) {
    std::string line = "CLABUTTON=";
    for (int b = 0; b < ButtonCount; ++b) {
      if (b) line += ',';
      line += rt::clipped(stored(env.BUTTONGROUP[b], width::Button));
    }
    add(lines, std::move(line));
  }

  // Fixed runtime messages, leading blanks kept.
  for (const FixedMessage& m : FixedMessages()) {
    const std::string_view text = stored(env.ERRORGROUP[m.field], width::ErrorText);
    if (!blank(text)) add(lines, "ClaMsg" + std::to_string(m.number) + "=" + std::string(text));
  }

  // Extra runtime messages of this environment, in ascending number; they come
  // last, so they win over a fixed text with the same number. The number has
  // three digit places: anything outside 0..999 has no message to replace.
  std::vector<const ErrorText*> extras;
  for (const ErrorText& e : errors)
    if (e.ENVID == env.ENVID && e.ERRORNUMBER >= 0 && e.ERRORNUMBER <= 999) extras.push_back(&e);
  std::stable_sort(extras.begin(), extras.end(),
                   [](const ErrorText* a, const ErrorText* b) { return a->ERRORNUMBER < b->ERRORNUMBER; });
  for (const ErrorText* e : extras) {
    const std::string_view text = trim(stored(e->TRANSLATION, width::Translation));
    if (!text.empty()) add(lines, "ClaMsg" + std::to_string(e->ERRORNUMBER) + "=" + std::string(text));
  }
  return lines;
}

bool WriteEnvFile(std::string_view path, const std::vector<std::string>& lines, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  const rt::OsPath target = rt::toOsPath(rt::FileName(path));
  if (target.empty() || target.fs().filename().empty()) return fail("no file name");
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  // Written beside the old file and read back byte for byte before it takes
  // its place; held meanwhile against every other writer of the file.
  const rt::SaveResult r = rt::saveChecked(
      target, nullptr,
      [&](const rt::OsPath& beside, std::string& why) {
        int err = 0;
        if (rt::writeWholeBeside(beside.str(), text, err)) return true;
        why = "cannot write " + beside.str() + ": " + std::strerror(err);
        return false;
      },
      [&](const rt::OsPath& written, std::string& why) {
        std::ifstream in(written.str(), std::ios::binary);
        const std::string back((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (in.bad() || back != text) why = "the new file does not hold the lines written";
        return why.empty();
      });
  // Said in the code page of every text shown: the messages name the file by its OS path.
  if (r.outcome == rt::SaveOutcome::Busy) return fail("another program has it open for writing (" + r.message + ")");
  if (!r) return fail(r.message.empty() ? "the file could not be written" : rt::fromUtf8(r.message));
  return true;
}

EnvWriteResult EnvP(const EnvRecord* stored, const std::vector<ErrorText>& errors, std::string_view path,
                    std::string* error) {
  if (!stored) return EnvWriteResult::NoRecord;
  return WriteEnvFile(path, EnvFileLines(*stored, errors), error) ? EnvWriteResult::Written : EnvWriteResult::Failed;
}

}  // namespace zlev
