// zlsm's batch jobs (jobs.h).
#include "strman/host/jobs.h"

#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "strman/data/files.h"
#include "strman/data/globals.h"
#include "platform/classlib/levels.h"
#include "platform/core/codepage.h"
#include "platform/core/errors.h"
#include "platform/core/settings.h"
#include "platform/core/text.h"
#include "platform/files/file.h"
#include "platform/ui/display.h"
#include "platform/ui/props.h"
#include "platform/ui/thread.h"
#include "strman/host/jobdisplay.h"
#include "strman/host/staging.h"
#include "strman/process/convert.h"

namespace fs = std::filesystem;

namespace zlsm {

const char* const JobsUsage =
    "  zlsm [--data DIR] convert CONVERSION SOURCE TARGET [--group NAME] [--pairs]\n"
    "                            [--language CODE --dictionary FILE] [--remove-duplicates]\n";

const char* const JobsHelp =
    "convert  converts between the three kinds of translation file: TYP (a language translation\n"
    "         file), STR (a string translation file) and TRN (a group file: a GROUP of PSTRING\n"
    "         pairs in the 4GL's source form). CONVERSION is one of typ-to-str, typ-to-trn,\n"
    "         str-to-typ, str-to-trn, trn-to-typ, trn-to-str, trn-to-trn (a group file translated\n"
    "         through a dictionary), merge-typ, merge-str (SOURCE added to TARGET). A TYP or STR\n"
    "         TARGET is added to (created when missing; texts it has keep their translation); a\n"
    "         TRN TARGET is written anew. --group names the GROUP of a TRN target; --pairs reads\n"
    "         a TRN SOURCE as source/translation pairs (else every text stands alone);\n"
    "         --language and --dictionary (a dictionary file) are for trn-to-trn;\n"
    "         --remove-duplicates (merge-typ) removes from SOURCE the entries TARGET had.\n";

namespace {

// ---- what every job needs ----------------------------------------------------

struct Arg {
  std::string given;  // as on the command line, for messages
  fs::path path;      // absolute
  std::string name;   // the runtime's name (ANSI code page)
};

// Resolves a path argument; false (with a message) when its runtime name
// does not fit the 255 characters of a file name.
bool resolve(const std::string& given, const fs::path& start, Arg& out) {
  out.given = given;
  out.path = (start / given).lexically_normal();
  out.name = rt::fromUtf8(out.path.string());
  if (out.name.size() > 240) {  // room for the scratch file's suffix
    std::cerr << "zlsm: " << given << ": path too long\n";
    return false;
  }
  return true;
}

std::string runtimeName(const fs::path& p) { return rt::fromUtf8(p.string()); }

const char* kindName(zl::FileKind k) {
  switch (k) {
    case zl::FileKind::Typ: return "a language translation file (TYP)";
    case zl::FileKind::Str: return "a string translation file (STR)";
    case zl::FileKind::Trn: return "a group file (TRN)";
  }
  return "";
}

rt::FileDecl declOf(zl::FileKind k) { return k == zl::FileKind::Typ ? zl::langFileDecl() : zl::stringsDecl(); }

// The number of entries of a data file, or of lines of a text file; -1 with
// `error` set when it cannot be read as one.
long countEntries(const fs::path& path, zl::FileKind kind, std::string& error) {
  std::error_code ec;
  if (!fs::exists(path, ec)) {
    error = "no such file";
    return -1;
  }
  if (!fs::is_regular_file(path, ec)) {
    error = "not a file";
    return -1;
  }
  if (kind == zl::FileKind::Trn) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      error = "cannot be read";
      return -1;
    }
    long n = 0;
    for (std::string line; std::getline(in, line);) ++n;
    return n;
  }
  rt::File f(declOf(kind));
  f.setName(runtimeName(path));
  if (!f.open(rt::ReadOnly | rt::DenyNone)) {
    const int code = rt::errorCode();
    error = code == rt::AccessDeniedErr ? std::string("cannot be read") : std::string("not ") + kindName(kind);
    return -1;
  }
  const long n = f.records();
  f.close();
  return n;
}

// An empty data file of `kind` at `path`.
bool createEmpty(const fs::path& path, zl::FileKind kind) {
  rt::File f(declOf(kind));
  f.setName(runtimeName(path));
  return f.create();
}

long countMarked(const fs::path& path, const std::string& mark) {
  std::ifstream in(path, std::ios::binary);
  long n = 0;
  for (std::string line; std::getline(in, line);)
    if (line.find(mark) != std::string::npos) ++n;
  return n;
}

int usage(const std::string& message) {
  std::cerr << "zlsm: " << message << "\n(zlsm --help shows the usage)\n";
  return 1;
}

// ---- convert -------------------------------------------------------------------

int runConvert(const std::vector<std::string>& args, const fs::path& start) {
  std::vector<std::string> words;
  std::optional<std::string> group, language, dictionary;
  bool pairs = false, removeDuplicates = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::optional<std::string>& into) {
      if (i + 1 >= args.size()) return false;
      into = args[++i];
      return true;
    };
    if (a == "--group") {
      if (!value(group)) return usage("--group needs a NAME");
    } else if (a == "--language") {
      if (!value(language)) return usage("--language needs a CODE");
    } else if (a == "--dictionary") {
      if (!value(dictionary)) return usage("--dictionary needs a FILE");
    } else if (a == "--pairs") {
      pairs = true;
    } else if (a == "--remove-duplicates") {
      removeDuplicates = true;
    } else if (a.size() > 1 && a[0] == '-') {
      return usage("convert: unknown option " + a);
    } else {
      words.push_back(a);
    }
  }
  if (words.size() != 3) return usage("convert needs CONVERSION SOURCE TARGET");
  const zl::ConversionInfo* c = zl::FindConversion(words[0]);
  if (!c) {
    std::size_t n = 0;
    const zl::ConversionInfo* all = zl::Conversions(n);
    std::string names;
    for (std::size_t i = 0; i < n; ++i) names += std::string(i ? ", " : "") + all[i].name;
    return usage("unknown conversion " + words[0] + " (one of " + names + ")");
  }
  const std::string name = c->name;
  const bool toGroup = c->target == zl::FileKind::Trn && c->source != zl::FileKind::Trn;
  const bool fromGroup = c->source == zl::FileKind::Trn;
  const bool translate = c->value == 7;
  if (group && !toGroup) return usage("--group is for typ-to-trn and str-to-trn");
  if (group && group->size() > 40) return usage("--group: a NAME of at most 40 characters");
  if (pairs && !fromGroup) return usage("--pairs is for trn-to-typ, trn-to-str and trn-to-trn");
  if ((language || dictionary) && !translate) return usage("--language and --dictionary are for trn-to-trn");
  if (translate && (!language || !dictionary)) return usage("trn-to-trn needs --language CODE and --dictionary FILE");
  if (language && (language->empty() || language->size() > 3 || language->find_first_of(" '") != std::string::npos))
    return usage("--language: a language CODE of up to 3 letters (such as deu)");
  if (removeDuplicates && c->value != 8) return usage("--remove-duplicates is for merge-typ");

  Arg source, target, dict;
  if (!resolve(words[1], start, source) || !resolve(words[2], start, target)) return 1;
  if (dictionary && !resolve(*dictionary, start, dict)) return 1;
  std::error_code ec;
  if (source.path == target.path || (fs::exists(target.path, ec) && fs::equivalent(source.path, target.path, ec)))
    return usage("convert: SOURCE and TARGET are the same file");

  // The source is only read: one that is missing or of another kind is
  // reported and nothing is created.
  std::string error;
  const long read = countEntries(source.path, c->source, error);
  if (read < 0) {
    std::cerr << "zlsm: " << source.given << ": " << error << "\n";
    return 2;
  }
  const bool targetExists = fs::exists(target.path, ec);
  long before = 0;
  if (targetExists) {
    before = countEntries(target.path, c->target, error);
    if (before < 0) {
      std::cerr << "zlsm: " << target.given << ": " << error << "\n";
      return 2;
    }
  }
  if (translate) {
    rt::File d(zl::stringManagerDictDecl());
    d.setName(dict.name);
    d.setOwner([] { return rt::dictionaryPassword(); });
    if (!fs::is_regular_file(dict.path, ec) || !d.open(rt::ReadOnly | rt::DenyNone)) {
      std::cerr << "zlsm: " << dict.given << ": "
                << (fs::exists(dict.path, ec) ? "not a dictionary (or not its password)" : "no such file") << "\n";
      return 2;
    }
    d.close();
  }

  Staging staging;
  // A TYP or STR target is added to; a group file is written anew.
  const fs::path scratch = staging.stage(target.path, c->target != zl::FileKind::Trn, error);
  fs::path sourceScratch;
  if (scratch.empty()) {
    std::cerr << "zlsm: " << target.given << ": " << error << "\n";
    return 2;
  }
  if (c->target != zl::FileKind::Trn && !targetExists && !createEmpty(scratch, c->target)) {
    std::cerr << "zlsm: " << target.given << ": cannot be created: " << rt::errorText() << "\n";
    return 2;
  }
  if (removeDuplicates) {
    sourceScratch = staging.stage(source.path, true, error);
    if (sourceScratch.empty()) {
      std::cerr << "zlsm: " << source.given << ": " << error << "\n";
      return 2;
    }
  }

  auto display = std::make_shared<JobDisplay>(name);
  display->answer("Remove Duplicates", removeDuplicates ? rt::button::Yes : rt::button::No);
  rt::setDisplay(display);
  int response = cl::RequestCompleted;
  if (read > 0) {
    rt::runProgram([&] {
      if (translate) zl::G_DCT = dict.name;
      zl::RunConversion(c->value, removeDuplicates ? runtimeName(sourceScratch) : source.name, runtimeName(scratch),
                        group.value_or(""), pairs ? 2 : 1, language.value_or(""));
      response = cl::globalResponse();
    });
  }
  const int problems = display->problems();
  rt::setDisplay(nullptr);
  if (problems > 0 || response != cl::RequestCompleted) {
    std::cerr << "zlsm: " << name << ": stopped; " << target.given << " was left as it was\n";
    return 2;
  }
  // What the job did, read from the scratch files before they go in place.
  long after = 0, removed = 0, untranslated = 0;
  if (c->target == zl::FileKind::Trn) {
    after = fs::exists(scratch, ec) ? countEntries(scratch, c->target, error) : 0;
    if (translate) untranslated = countMarked(scratch, "! *** Replacement not found");
  } else {
    after = countEntries(scratch, c->target, error);
  }
  if (removeDuplicates) removed = read - countEntries(sourceScratch, c->source, error);
  if (!staging.commit(error)) {
    std::cerr << "zlsm: " << name << ": " << error << "\n";
    return 2;
  }

  std::cout << name << ": " << read << (fromGroup ? " lines" : " entries") << " read from " << source.given << "; ";
  if (c->target == zl::FileKind::Trn) {
    std::cout << after << " lines written to " << target.given;
    if (translate) std::cout << ", " << untranslated << " without a translation";
  } else {
    std::cout << (after - before) << " added to " << target.given << ", which now holds " << after;
  }
  if (removeDuplicates) std::cout << "; " << removed << " removed from " << source.given;
  std::cout << "\n";
  return 0;
}

}  // namespace

bool IsJob(const std::string& command) { return command == "convert"; }

int RunJob(const std::string& command, const std::vector<std::string>& args, const fs::path& start) {
  if (command == "convert") return runConvert(args, start);
  return usage("unknown command " + command);
}

}  // namespace zlsm
