// zlfile: the declaration, keys, record count and records of a data file,
// read from the declaration the file stores. The owner of a file declared
// OWNER comes from a file (never from the command line, where other users
// could see it) and is never printed.
#include "tools/zlfile/zlfile.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/core/codepage.h"
#include "platform/core/errors.h"
#include "platform/core/exitstatus.h"
#include "platform/core/plainfile.h"
#include "platform/core/record.h"
#include "platform/core/text.h"
#include "platform/files/file.h"
#include "platform/files/journal.h"

namespace zlfile {

namespace {

const char* kUsage =
    "usage: zlfile info FILE [--owner-file F]\n"
    "       zlfile dump FILE [--key NAME] [--owner-file F]\n"
    "       zlfile dump FILE --text WIDTH\n";

const char* typeName(rt::FieldType t) {
  static const char* names[] = {"BYTE",     "SHORT",  "USHORT",  "LONG",    "ULONG", "REAL", "SREAL", "DECIMAL",
                                "PDECIMAL", "STRING", "CSTRING", "PSTRING", "DATE",  "TIME", "GROUP"};
  return names[static_cast<int>(t)];
}

// A value for the dump: UTF-8, with TAB, line feed and backslash escaped.
std::string escaped(const std::string& ansi) {
  std::string utf8 = rt::toUtf8(ansi);
  std::string out;
  for (char c : utf8) {
    if (c == '\t')
      out += "\\t";
    else if (c == '\n')
      out += "\\n";
    else if (c == '\\')
      out += "\\\\";
    else
      out += c;
  }
  return out;
}

std::string fieldValue(std::span<const std::uint8_t> rec, const rt::FieldDesc& f) {
  std::string v = rt::getText(rec, f);
  if (rt::isTextField(f.type)) v = rt::clip(v);
  return v;
}

std::string keyAttributes(const rt::KeyDecl& k) {
  std::string a = k.dup ? "DUP" : "unique";
  if (k.opt) a += ", OPT";
  a += k.nocase ? ", NOCASE" : ", exact";
  if (k.primary) a += ", PRIMARY";
  return a;
}

// The exit status and message for a file that could not be read, by what
// lay behind the failure.
int failure(const std::string& file, std::ostream& err, bool ownerGiven) {
  const int code = rt::errorCode();
  const std::string shown = "zlfile: " + rt::toUtf8(file) + ": ";  // the name as given
  const rt::FileFault fault = rt::lastFileFault();
  // A journal or log beside it that is not its own: named, never read.
  if (const std::string refused = rt::refusedSideFile(); !refused.empty() && fault != rt::FileFault::NotFound) {
    err << shown << refused << "\n";
    return rt::exitCodeOf(fault);
  }
  // What stands at the name when it is no file to read (a folder, a FIFO).
  if (const std::string cause = rt::errorCause(); !cause.empty() && fault != rt::FileFault::NotFound) {
    err << shown << cause << "\n";
    return rt::exitCodeOf(fault);
  }
  switch (fault) {
    case rt::FileFault::NotFound: err << shown << "file not found\n"; break;
    case rt::FileFault::Foreign:
    case rt::FileFault::Layout: err << shown << "not a zl data file\n"; break;
    case rt::FileFault::Owner:
      err << shown << "not a zl data file, or "
          << (ownerGiven ? "the owner given does not open it" : "it has an owner (give it with --owner-file)") << "\n";
      break;
    case rt::FileFault::Busy:
      err << shown << "busy: another program is writing it or keeps it to itself; try again later\n";
      break;
    case rt::FileFault::Damaged: err << shown << "the file is damaged: some of its pages cannot be read\n"; break;
    case rt::FileFault::Unfinished:
      err << shown << "a write to it was not finished (its writer was stopped), and zlfile may not undo it; "
          << "the next program that writes the file puts back its last committed state\n";
      break;
    default: err << shown << "cannot read the file (error " << code << ": " << rt::errorText() << ")\n"; break;
  }
  return rt::exitCodeOf(fault);
}

// The last line of a dump that stopped short (or walked over a damaged
// file): whoever reads the output later sees that it is not the whole file.
const char* kIncomplete = "# incomplete: the file is damaged; records may be missing\n";

// OPEN, waiting a little while another program has the file open and denies
// it to others (a writer's moment of work).
bool openWaiting(rt::File& f) {
  for (int tries = 0;; ++tries) {
    if (f.open(rt::ReadOnly | rt::DenyNone)) return true;
    if (rt::lastFileFault() != rt::FileFault::Busy || tries >= 20) return false;
    ::usleep(100000);
  }
}

// A text file through the text-line driver with records of `width` bytes:
// a header "LINE", then each line (a line longer than the record comes in
// several records, joined again here).
int dumpText(const std::string& file, std::size_t width, std::ostream& out, std::ostream& err) {
  rt::FileDecl d;
  d.label = "TEXT";
  d.driver = rt::Driver::Ascii;
  d.recordSize = width;
  d.fields = {{"LINE", rt::FieldType::String, 0, width}};
  rt::File text(d);
  text.setName(rt::FileName(file));
  if (!openWaiting(text)) return failure(file, err, false);
  out << "LINE\n";
  std::string line;
  bool any = false;
  text.set();
  while (text.next()) {
    std::string piece = text.text("LINE");
    if (any && !text.continued()) {
      out << escaped(rt::clip(line)) << "\n";
      line.clear();
    }
    line += piece;
    any = true;
  }
  if (any) out << escaped(rt::clip(line)) << "\n";
  if (rt::errorCode() != rt::RecordNotAvailErr) return failure(file, err, false);
  return rt::exitcode::Done;
}

}  // namespace

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.size() < 2 || (args[0] != "info" && args[0] != "dump")) {
    err << kUsage;
    return rt::exitcode::BadUsage;
  }
  const std::string command = args[0];
  // The name as the OS gave it (UTF-8), as a runtime name in the ANSI code
  // page. A name that code page cannot hold is refused: a character put in
  // its place could name another file.
  const std::string file = rt::fromUtf8(args[1]);
  if (rt::toUtf8(file) != args[1]) {
    err << "zlfile: " << args[1] << ": the name has characters the ANSI code page cannot hold; rename the file\n";
    return rt::exitcode::FileFailed;
  }
  std::string keyName, ownerFile;
  bool ownerGiven = false;
  long textWidth = 0;
  for (std::size_t i = 2; i < args.size(); ++i) {
    if (args[i] == "--owner-file" && i + 1 < args.size()) {
      ownerFile = args[++i];
      ownerGiven = true;
    } else if (args[i] == "--key" && i + 1 < args.size() && command == "dump") {
      keyName = args[++i];
    } else if (args[i] == "--text" && i + 1 < args.size() && command == "dump") {
      textWidth = std::atol(args[++i].c_str());
      if (textWidth <= 0 || textWidth > 65535) {
        err << kUsage;
        return rt::exitcode::BadUsage;
      }
    } else {
      err << kUsage;
      return rt::exitcode::BadUsage;
    }
  }
  if (textWidth > 0) {
    if (ownerGiven || !keyName.empty()) {
      err << kUsage;
      return rt::exitcode::BadUsage;
    }
    return dumpText(file, static_cast<std::size_t>(textWidth), out, err);
  }
  std::string owner;
  if (ownerGiven) {
    std::string text, why;
    if (!rt::readPlainFile(ownerFile, text, why, 1 << 20)) {
      err << "zlfile: " << ownerFile << ": cannot read the owner file (" << why << ")\n";
      return rt::exitcode::FileFailed;
    }
    owner = text.substr(0, text.find('\n'));
    if (!owner.empty() && owner.back() == '\r') owner.pop_back();
  }

  rt::FileDecl decl;
  if (!rt::readStoredDeclaration(file, owner, decl)) return failure(file, err, ownerGiven);
  rt::File data(decl);
  data.setName(rt::FileName(file));
  data.setOwner([owner] { return owner; });
  if (!openWaiting(data)) return failure(file, err, ownerGiven);

  if (command == "info") {
    // Counts taken over broken pages would be wrong: nothing is shown.
    if (!data.verify()) return failure(file, err, ownerGiven);
    out << "file\t" << rt::toUtf8(decl.label) << "\n";
    out << "prefix\t" << rt::toUtf8(decl.prefix) << "\n";
    out << "record\t" << decl.recordSize << " bytes\n";
    std::string attrs;
    if (decl.owner) attrs += "OWNER ";
    if (decl.encrypt) attrs += "ENCRYPT ";
    out << "attributes\t" << (attrs.empty() ? "none" : rt::clip(attrs)) << "\n";
    for (const auto& f : decl.fields) {
      out << "field\t" << rt::toUtf8(f.name) << "\t" << typeName(f.type) << "(" << f.size;
      if (f.type == rt::FieldType::Decimal || f.type == rt::FieldType::PDecimal) out << "," << f.places;
      out << ")\toffset " << f.offset << "\n";
    }
    for (std::size_t k = 0; k < decl.keys.size(); ++k) {
      const auto& key = decl.keys[k];
      out << "key\t" << rt::toUtf8(key.label) << "\t" << keyAttributes(key) << "\t";
      for (std::size_t c = 0; c < key.fields.size(); ++c) out << (c ? ", " : "") << rt::toUtf8(key.fields[c]);
      const long n = data.key(k).records();
      if (rt::errorCode()) return failure(file, err, ownerGiven);
      out << "\t" << n << " records\n";
    }
    const long n = data.records();
    if (rt::errorCode()) return failure(file, err, ownerGiven);
    out << "records\t" << n << "\n";
    return rt::exitcode::Done;
  }

  rt::Key* key = nullptr;
  if (!keyName.empty()) {
    try {
      key = &data.key(keyName);
    } catch (const std::invalid_argument&) {
      err << "zlfile: " << rt::toUtf8(file) << ": no key named " << keyName << "\n";
      return rt::exitcode::BadUsage;
    }
  }
  std::vector<const rt::FieldDesc*> shown;
  for (const auto& f : decl.fields)
    if (f.type != rt::FieldType::Group) shown.push_back(&f);
  for (std::size_t i = 0; i < shown.size(); ++i) out << (i ? "\t" : "") << escaped(shown[i]->name);
  out << "\n";
  if (key)
    data.set(*key);
  else
    data.set();
  while (data.next()) {
    auto rec = data.buffer();
    for (std::size_t i = 0; i < shown.size(); ++i) out << (i ? "\t" : "") << escaped(fieldValue(rec, *shown[i]));
    out << "\n";
  }
  if (rt::errorCode() != rt::RecordNotAvailErr || !data.verify()) {
    if (rt::lastFileFault() == rt::FileFault::Damaged) out << kIncomplete;
    return failure(file, err, ownerGiven);
  }
  return rt::exitcode::Done;
}

}  // namespace zlfile
