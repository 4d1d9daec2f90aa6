// Every zlsm job with its sources, its target and its data folder under the
// names a person gives files (tests/support/names.h: blanks, accents, ß and
// ü in the folder and in the file name, a leading '-', a 200-character
// name), typed on the command line as a person types them, relative to the
// folder zlsm starts in. Each job's files are then what the same job makes
// under plain names, entry for entry (read by the runtime's file layer from
// their runtime names, and by zlfile), nothing is written under another
// name, and the language files open in the translation engine as an
// application opens them. A name the ANSI code page cannot hold (a Japanese
// one in a Windows-1252 run) is refused by every job, and nothing is written;
// in a Japanese run (code page 932) the same name is written like any other.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "library/dictionary_file.h"
#include "library/string_engine.h"
#include "library/translation_files.h"
#include "library/typed_engine.h"
#include "platform/core/codepage.h"
#include "platform/core/errors.h"
#include "platform/core/paths.h"
#include "platform/core/settings.h"
#include "platform/core/text.h"
#include "platform/files/file.h"
#include "strman/data/files.h"
#include "tests/support/child.h"
#include "tests/support/names.h"
#include "tests/support/scratch.h"

namespace {

namespace fs = std::filesystem;
using zltest::PersonName;

struct Ran {
  int status = -1;
  std::string out;
};

// Runs `program` with `args` (no shell: each word as typed) in `folder`, its
// temporary files under `tmp`.
Ran runIn(const std::string& program, const fs::path& folder, const std::vector<std::string>& args,
          const fs::path& tmp) {
  const std::string log = (tmp.parent_path() / "out.log").string();
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0 || ::dup2(fd, 1) < 0 || ::dup2(fd, 2) < 0 || ::chdir(folder.c_str()) != 0) ::_exit(120);
    ::setenv("TMPDIR", tmp.c_str(), 1);
    ::unsetenv("ZL_FAULT");
    // The programs run in the test's own code page (a Japanese run's too).
    ::setenv("ZL_CODEPAGE", ("cp" + std::to_string(rt::ansiCodePage())).c_str(), 1);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(123);
  }
  int st = 0;
  ::waitpid(pid, &st, 0);
  Ran r;
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  r.out = zltest::ScratchFolder::read(log);
  return r;
}

// The files of the jobs, by their plain names; under a person's name each
// is the name's file with a tag of its own (" ref" for ref.tlf), so that the
// name's character is in every file name.
const char* const kFiles[] = {"more.clw", "other.clw", "texts.tlf", "pairs.trn", "ref.tlf", "t.tlf",
                              "new.tlf",  "ref.str",   "t.str",     "in.trn",    "out.trn", "de.ldf"};

// Where one run's files are: the plain names, or a person's.
struct Naming {
  const PersonName* name = nullptr;  // nullptr: the plain names
  // A file (by its plain name) or the data folder ("data"), relative to the
  // run's folder, as typed on the command line.
  std::string path(const std::string& plain) const {
    if (!name) return plain;
    const std::size_t dot = plain.rfind('.');
    // The data folder: the name's folder and stem, not filled up to a long
    // name's length (the data files' own names come on top).
    if (dot == std::string::npos) return name->under("") + (name->folder.empty() ? "" : "/") + name->stem + " data";
    return name->under("", plain.substr(dot), " " + plain.substr(0, dot));
  }
};

// One job: its words, with "@file" for a file of the table. Options come
// first, then the plain words.
struct Job {
  std::string name;
  std::vector<std::string> args;
};

const std::vector<Job>& jobs() {
  static const std::vector<Job> all = {
      {"import", {"import", "--into", "@t.tlf", "@more.clw"}},
      {"import_strings", {"import", "--strings", "--into", "@t.str", "@more.clw"}},
      {"import_new", {"import", "--into", "@new.tlf", "@more.clw"}},
      {"import_tlf", {"import-tlf", "--into", "@ref.tlf", "@texts.tlf"}},
      {"import_tlf_new", {"import-tlf", "--into", "@new.tlf", "@texts.tlf"}},
      {"build_project", {"build", "P"}},
      {"build_into", {"build", "--into", "@ref.tlf", "@other.clw"}},
      {"build_clear", {"build", "--clear", "--into", "@t.tlf", "@texts.tlf"}},
      {"copy", {"copy", "@ref.tlf", "@t.tlf"}},
      {"typ_to_str", {"convert", "typ-to-str", "@ref.tlf", "@t.str"}},
      {"typ_to_trn", {"convert", "typ-to-trn", "@ref.tlf", "@out.trn"}},
      {"str_to_typ", {"convert", "str-to-typ", "@ref.str", "@t.tlf"}},
      {"str_to_trn", {"convert", "str-to-trn", "@ref.str", "@out.trn"}},
      {"trn_to_typ", {"convert", "trn-to-typ", "--pairs", "@in.trn", "@t.tlf"}},
      {"trn_to_str", {"convert", "trn-to-str", "@in.trn", "@t.str"}},
      {"trn_to_trn", {"convert", "trn-to-trn", "--language", "deu", "--dictionary", "@de.ldf", "@in.trn", "@out.trn"}},
      {"merge_typ", {"convert", "merge-typ", "@ref.tlf", "@t.tlf"}},
      {"merge_typ_removing", {"convert", "merge-typ", "--remove-duplicates", "@t.tlf", "@ref.tlf"}},
      {"merge_str", {"convert", "merge-str", "@ref.str", "@t.str"}},
      {"pictures", {"pictures", "--locale", "de_DE", "@t.tlf"}},
      {"labels_add", {"labels", "add", "HEADER", "Text"}},
      {"labels_remove", {"labels", "remove", "CAPTION"}},
  };
  return all;
}

bool isOption(const std::string& word) { return word.size() > 1 && word[0] == '-'; }

// The command line a person types for `job` under `naming`: "--data" and
// the data folder first; a plain word that would read as an option (a name
// beginning with '-') comes after "--", as zlsm's usage says.
std::vector<std::string> commandLine(const Naming& naming, const std::vector<std::string>& job) {
  std::vector<std::string> out{"--data", naming.path("data")};
  bool value = false, ended = false;
  for (std::size_t i = 0; i < job.size(); ++i) {
    std::string w = job[i][0] == '@' ? naming.path(job[i].substr(1)) : job[i];
    const bool plainWord = !value && !isOption(job[i]) && i > 0;
    if (plainWord && !ended && job[i][0] == '@' && isOption(w)) {
      out.push_back("--");
      ended = true;
    }
    value = !value && isOption(job[i]) && job[i] != "--strings" && job[i] != "--clear" && job[i] != "--pairs" &&
            job[i] != "--remove-duplicates";
    out.push_back(w);
  }
  return out;
}

// A file's records as the runtime reads them from its runtime name (the
// code zlfile uses: the declaration it stores, then every record, each
// field's text). Its bytes for a file that is no data file.
std::string readBack(const fs::path& file, const std::string& owner = std::string()) {
  const std::string bytes = zltest::ScratchFolder::read(file.string());
  if (bytes.rfind("SQLite format 3", 0) != 0) return "bytes:" + bytes;
  rt::FileName name;
  if (!rt::fileNameOf(rt::OsPath(file), name)) return "(no runtime name)";
  rt::FileDecl decl;
  if (!rt::readStoredDeclaration(name.ansi(), owner, decl)) return "(no declaration: " + rt::errorText() + ")";
  rt::File f(decl);
  f.setName(name);
  f.setOwner([owner] { return owner; });
  if (!f.open(rt::ReadOnly | rt::DenyNone)) return "(not opened: " + rt::errorText() + ")";
  std::string out;
  f.set();
  while (f.next()) {
    for (const rt::FieldDesc& d : decl.fields)
      if (d.type != rt::FieldType::Group) out += rt::clip(rt::getText(f.buffer(), d)) + "\t";
    out += "\n";
  }
  f.close();
  return out;
}

// What `zlfile dump` shows of a data file: its status and its output.
std::string zlfileDump(const fs::path& file, const fs::path& tmp) {
  // As a person types a name beginning with '-' for a program: "./-name".
  const std::string leaf = file.filename().string();
  const Ran r = runIn(ZLFILE_BIN, file.parent_path(), {"dump", (leaf[0] == '-' ? "./" : "") + leaf}, tmp);
  return std::to_string(r.status) + "\n" + r.out;
}

// How many translations the engine loads from a language file, as an
// application's LOAD does with the file's name (the runtime's); -1 when it
// does not open it.
long engineLoads(const fs::path& file) {
  rt::FileName name;
  if (!rt::fileNameOf(rt::OsPath(file), name)) return -1;
  const bool typed = file.extension() == ".tlf";
  zl::ZLTYPCT typedEngine;
  zl::ZLSTRCT stringEngine;
  zl::ZLSTRCT& e = typed ? typedEngine : stringEngine;
  e.INIT(name, std::nullopt, zl::ZLSTRCT::FlagLoad);
  const bool opened = zl::lastFileOpenLog().rfind("None", 0) == 0;
  const long n = opened ? static_cast<long>(e.translationCount()) : -1;
  e.KILL();
  return n;
}

class ZlsmNames : public ::testing::TestWithParam<PersonName> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(s.ok());
    s.enter();  // the engine's open log goes here
    fs::create_directories(tmp());
  }
  fs::path root() const { return s.path(); }
  // Every job under `n`, against the same job under the plain names.
  void everyJobUnder(const PersonName& n);
  fs::path tmp() const { return s.path() / "t" / "tmp"; }

  Ran zlsm(const fs::path& folder, const std::vector<std::string>& args) {
    return runIn(ZLSM_BIN, folder, args, tmp());
  }

  // The files every job starts from, under `naming`, in `folder`: made by
  // zlsm's own jobs, then a stored project and a dictionary written as the
  // project browse and the dictionary form write them.
  void makeTemplate(const fs::path& folder, const Naming& naming) {
    const auto at = [&](const std::string& plain) { return folder / naming.path(plain); };
    fs::create_directories(at("more.clw").parent_path());
    const std::map<std::string, std::string> texts = {
        {"more.clw",
         "  STRING('Open the file')\n  STRING('Close it')\n  STRING('Shared text')\n  MESSAGE('Really?')\n"},
        {"other.clw", "  STRING('Shared text')\n  STRING('Only in t')\n  STRING('@n10.2')\n"},
        {"texts.tlf", "String=Hello\nText=&Open it\n; a comment\nPicture=@n12.2\nMenu=&Quit\n"},
        {"pairs.trn",
         "T GROUP\nItems USHORT(2)\n  PSTRING('Open the file')\n  PSTRING('Datei \xF6"
         "ffnen')\n"
         "  PSTRING('Close it')\n  PSTRING('Schlie\xDF"
         "en')\n  END\n"}};
    for (const auto& [file, text] : texts) std::ofstream(at(file), std::ios::binary) << text;
    const std::vector<std::vector<std::string>> steps = {
        {"labels", "list"},
        {"convert", "trn-to-typ", "--pairs", "@pairs.trn", "@ref.tlf"},
        {"import", "--into", "@ref.tlf", "@more.clw"},
        {"import", "--into", "@t.tlf", "@other.clw"},
        {"import-tlf", "--into", "@t.tlf", "@texts.tlf"},
        {"convert", "trn-to-str", "--pairs", "@pairs.trn", "@ref.str"},
        {"import", "--strings", "--into", "@ref.str", "@more.clw"},
        {"import", "--strings", "--into", "@t.str", "@other.clw"},
        {"convert", "typ-to-trn", "--group", "Texts", "@ref.tlf", "@in.trn"},
        {"labels", "add", "CAPTION", "Text"}};
    for (const std::vector<std::string>& step : steps) {
      const Ran r = zlsm(folder, commandLine(naming, step));
      ASSERT_EQ(r.status, 0) << ::testing::PrintToString(commandLine(naming, step)) << "\n" << r.out;
    }
    // The stored records name files the runtime's way: in the code page,
    // relative to the data folder.
    const auto inData = [&](const std::string& plain) {
      return rt::fromUtf8("..\\" + fs::path(naming.path(plain)).filename().string());
    };
    const std::string data = (folder / naming.path("data")).string();
    const std::string dictionary = at("de.ldf").string();
    ASSERT_EQ(zltest::runInChild([&] {
                rt::File p(zl::projectsDecl());
                p.setName(rt::FileName(rt::fromUtf8(data + "/PROJECTS.tps")));
                if (!p.create() || !p.open(rt::ReadWrite | rt::DenyNone)) return false;
                p.clear();
                p.setNumber("PROID", 3);
                p.setText("PROJECT", "P");
                p.setText("RESOURCEFILENAME", inData("t.tlf"));
                if (!p.add()) return false;
                p.close();
                rt::File l(zl::fileListDecl());
                l.setName(rt::FileName(rt::fromUtf8(data + "/FILELIST.tps")));
                if (!l.create() || !l.open(rt::ReadWrite | rt::DenyNone)) return false;
                for (const auto& [file, source] : {std::pair{"more.clw", 1}, std::pair{"texts.tlf", 0}}) {
                  l.clear();
                  l.setNumber("PROID", 3);
                  l.setText("FILENAME", inData(file));
                  l.setNumber("SOURCEFILE", source);
                  if (!l.add()) return false;
                }
                l.close();
                rt::File d(zl::dictFileDecl());
                d.setName(rt::FileName(rt::fromUtf8(dictionary)));
                d.setOwner([] { return rt::dictionaryPassword(); });
                if (!d.create() || !d.open(rt::ReadWrite | rt::DenyNone)) return false;
                d.clear();
                d.setText("LANGUAGE", "deu");
                d.setText("LOOKUP", "Close it");
                d.setText("REPLACEMENT",
                          "Schlie\xDF"
                          "en");
                const bool added = d.add();
                d.close();
                return added;
              }),
              0);
  }

  // Every file under `folder` (relative names, UTF-8) with its bytes.
  static std::map<std::string, std::string> contents(const fs::path& folder) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(folder))
      if (e.is_regular_file()) out[fs::relative(e.path(), folder).string()] = zltest::ScratchFolder::read(e.path());
    return out;
  }

  // A short name: the 200-character name must leave room for the job's
  // private folder beside it within the runtime's 255 characters.
  zltest::ScratchFolder s{"zn"};
};

// The names of the files that differ between two listings (made, removed or changed).
std::vector<std::string> changed(const std::map<std::string, std::string>& before,
                                 const std::map<std::string, std::string>& after) {
  std::vector<std::string> out;
  for (const auto& [rel, bytes] : after)
    if (!before.count(rel) || before.at(rel) != bytes) out.push_back(rel);
  for (const auto& [rel, bytes] : before)
    if (!after.count(rel)) out.push_back(rel);
  return out;
}

// The plain name of a file of a run under `naming` (relative to the run's
// folder), or "" when it is none of the job's files.
std::string plainOf(const Naming& naming, const std::string& rel) {
  for (const char* f : kFiles)
    if (naming.path(f) == rel) return f;
  const std::string data = naming.path("data") + "/";
  if (rel.rfind(data, 0) == 0) return "data/" + rel.substr(data.size());
  return {};
}

// The import's trace files and the build's log in the data folder.
bool isLog(const std::string& plain) {
  return plain == "data/VQSM.LOG" || plain == "data/ZLSM.LOG" || plain == "data/VQSMLog.txt";
}

TEST_P(ZlsmNames, EveryJobWritesUnderTheNameTypedWhatItWritesUnderAPlainName) { everyJobUnder(GetParam()); }

// Under the sanitizers (several times slower, and every job a process of
// its own) the accents and the long name only: the plain run, which CI runs
// first, takes every name of the table, and the sanitizers reach the same
// code with any of them.
std::vector<PersonName> namesToTry() {
#if defined(__SANITIZE_ADDRESS__)
  std::vector<PersonName> out;
  for (const PersonName& n : zltest::namesTheCodePageHolds())
    if (std::string(n.label) == "Accent" || std::string(n.label) == "LongName") out.push_back(n);
  return out;
#else
  return zltest::namesTheCodePageHolds();
#endif
}

INSTANTIATE_TEST_SUITE_P(EveryName, ZlsmNames, ::testing::ValuesIn(namesToTry()), zltest::PersonNameLabel());

// In a Japanese run (code page 932, two bytes a character) the Japanese
// name is one the code page holds: every job writes under it what it
// writes under a plain name.
TEST_F(ZlsmNames, InAJapaneseRunEveryJobWritesUnderAJapaneseName) {
  ASSERT_TRUE(rt::isSupportedCodePage(932));
  struct Japanese {
    const int before = rt::ansiCodePage();
    Japanese() { rt::setAnsiCodePage(932); }
    ~Japanese() { rt::setAnsiCodePage(before); }
  } run;
  const PersonName& n = zltest::nameTheCodePageCannotHold();
  ASSERT_EQ(rt::toUtf8(rt::fromUtf8(n.folder)), n.folder);
  everyJobUnder(n);
}

void ZlsmNames::everyJobUnder(const PersonName& n) {
  const Naming plain, named{&n};
  const fs::path plainTemplate = root() / "a", namedTemplate = root() / "b";
  makeTemplate(plainTemplate, plain);
  makeTemplate(namedTemplate, named);
  const auto plainBefore = contents(plainTemplate), namedBefore = contents(namedTemplate);
  for (const auto& [rel, bytes] : namedBefore) EXPECT_NE(plainOf(named, rel), "") << "written elsewhere: " << rel;

  for (const Job& job : jobs()) {
    SCOPED_TRACE(job.name);
    // A stored project's file list holds names of 64 characters (its
    // record's field): a longer one is built with --into instead.
    if (job.name == "build_project" && n.length > 64) continue;
    const fs::path p = root() / "p", w = root() / "w";
    fs::copy(plainTemplate, p, fs::copy_options::recursive);
    fs::copy(namedTemplate, w, fs::copy_options::recursive);
    const Ran ref = zlsm(p, commandLine(plain, job.args));
    ASSERT_EQ(ref.status, 0) << ref.out;
    const std::vector<std::string> typed = commandLine(named, job.args);
    const Ran r = zlsm(w, typed);
    ASSERT_EQ(r.status, 0) << ::testing::PrintToString(typed) << "\n" << r.out;
    EXPECT_TRUE(fs::is_empty(tmp())) << "left in the temporary folder";

    const auto plainAfter = contents(p), namedAfter = contents(w);
    std::set<std::string> namedFiles, plainFiles;
    for (const auto& [rel, bytes] : namedAfter) {
      const std::string plainRel = plainOf(named, rel);
      EXPECT_NE(plainRel, "") << "written under another name: " << rel;
      namedFiles.insert(plainRel);
    }
    for (const auto& [rel, bytes] : plainAfter) plainFiles.insert(rel);
    EXPECT_EQ(namedFiles, plainFiles);

    for (const auto& [plainRel, after] : plainAfter) {
      const std::string rel =
          plainRel.rfind("data/", 0) == 0 ? named.path("data") + plainRel.substr(4) : named.path(plainRel);
      const fs::path file = w / rel;
      SCOPED_TRACE(rel);
      const auto before = plainBefore.find(plainRel);
      // The trace names the file last read by its name in the code page
      // (under a long name, as much of it as the runtime's record holds).
      if (plainRel == "data/ZLSM.LOG" && n.length == 0) {
        std::string expected = after;
        for (const char* f : kFiles) {
          const std::size_t at = expected.find(std::string("File=") + f + "\r\n");
          if (at != std::string::npos)
            expected.replace(at + 5, std::strlen(f), rt::fromUtf8(fs::path(named.path(f)).filename().string()));
        }
        EXPECT_EQ(namedAfter.count(rel) ? namedAfter.at(rel) : std::string(), expected);
      }
      if (isLog(plainRel)) continue;
      if (before != plainBefore.end() && before->second == after) {
        // Untouched by the job: untouched under the name too.
        EXPECT_TRUE(namedBefore.count(rel) && namedAfter.count(rel) && namedBefore.at(rel) == namedAfter.at(rel))
            << "changed under the name only";
        continue;
      }
      // The job's result: the same entries, read back from its runtime
      // name and by zlfile, as under the plain name.
      const std::string owner = plainRel == "de.ldf" ? rt::dictionaryPassword() : std::string();
      EXPECT_EQ(readBack(file, owner), readBack(p / plainRel, owner));
      if (owner.empty() && after.rfind("SQLite format 3", 0) == 0) {
        EXPECT_EQ(zlfileDump(file, tmp()), zlfileDump(p / plainRel, tmp()));
      }
      if (plainRel.ends_with(".tlf") || plainRel.ends_with(".str")) {
        const long loads = engineLoads(p / plainRel);
        EXPECT_GE(loads, 0);
        EXPECT_EQ(engineLoads(file), loads);
      }
    }
    fs::remove_all(p);
    fs::remove_all(w);
  }
}

// A name beginning with '-' reads as an option where an option may stand:
// zlsm says so and changes nothing. After "--", or written "./-name", it is
// the file's name.
TEST_F(ZlsmNames, ANameBeginningWithADashIsANameAfterTheEndOfOptionsOrWithItsFolder) {
  const PersonName* dash = nullptr;
  for (const PersonName& n : zltest::personNames())
    if (n.beginsWithDash()) dash = &n;
  ASSERT_NE(dash, nullptr);
  const Naming named{dash};
  const fs::path w = root() / "w";
  makeTemplate(w, named);
  const std::string ref = named.path("ref.tlf"), t = named.path("t.tlf"), data = named.path("data");
  const auto before = contents(w);

  Ran r = zlsm(w, {"--data", data, "copy", ref, t});
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_NE(r.out.find("copy: unknown option " + ref), std::string::npos) << r.out;
  EXPECT_EQ(changed(before, contents(w)), std::vector<std::string>{});

  r = zlsm(w, {"--data", data, "copy", "./" + ref, "./" + t});
  ASSERT_EQ(r.status, 0) << r.out;
  const std::string copied = readBack(w / t);
  // The same entries, without their translations.
  EXPECT_EQ(std::count(copied.begin(), copied.end(), '\n'), 4);
  EXPECT_EQ(copied.find("\xF6"), std::string::npos) << copied;
  EXPECT_NE(readBack(w / ref).find("Datei \xF6"
                                   "ffnen"),
            std::string::npos);

  fs::remove(w / t);
  r = zlsm(w, {"--data", data, "copy", "--", ref, t});
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(readBack(w / t), copied);
}

// A target whose own path fits the runtime's 255 characters but whose
// scratch copy's would not is refused with the length that does fit, and a
// target of that length is written.
TEST_F(ZlsmNames, ATargetTooLongForItsScratchCopyIsRefusedWithTheLengthThatFits) {
  const Naming plain;
  const fs::path w = fs::canonical(root()) / "w";
  makeTemplate(w, plain);
  const std::size_t folder = w.string().size() + 1;
  ASSERT_LT(folder + 20, std::size_t{230});
  auto targetOf = [&](std::size_t length) { return std::string(length - folder - 4, 'n') + ".tlf"; };
  const auto before = contents(w);

  Ran r = zlsm(w, {"--data", "data", "import", "--into", targetOf(250), "more.clw"});
  EXPECT_EQ(r.status, 2) << r.out;
  const std::string said = "path longer than ";
  const std::size_t at = r.out.find(said);
  ASSERT_NE(at, std::string::npos) << r.out;
  EXPECT_NE(r.out.find(" characters (the job's scratch copy beside it takes the rest of 255)"), std::string::npos)
      << r.out;
  const std::size_t fits = std::stoul(r.out.substr(at + said.size()));
  EXPECT_LT(fits, std::size_t{250});
  EXPECT_GT(fits, std::size_t{200});
  EXPECT_EQ(changed(before, contents(w)), std::vector<std::string>{});

  r = zlsm(w, {"--data", "data", "import", "--into", targetOf(fits + 1), "more.clw"});
  EXPECT_EQ(r.status, 2) << r.out;
  EXPECT_NE(r.out.find(said + std::to_string(fits) + " characters"), std::string::npos) << r.out;
  r = zlsm(w, {"--data", "data", "import", "--into", targetOf(fits), "more.clw"});
  ASSERT_EQ(r.status, 0) << r.out;
  ASSERT_EQ(zlsm(w, {"--data", "data", "import", "--into", "u.tlf", "more.clw"}).status, 0);
  EXPECT_EQ(readBack(w / targetOf(fits)), readBack(w / "u.tlf"));
}

// The project build, the TLF import and the copy hand a file whose name is
// longer than their records' 64 characters over by a short name of their
// own: whatever the temporary folder's length (here over 120 characters,
// built from the test's own folder), with every file in a folder over 64
// characters deep, each goes through as it does with the usual temporary
// folder, and leaves nothing there.
TEST_F(ZlsmNames, LongNamesAreHandedOverWhateverTheTemporaryFolder) {
  const Naming plain;
  const fs::path base = fs::canonical(root());
  auto deep = [&](const std::string& first, std::size_t length) {
    fs::path p = base / first;
    while (p.string().size() < length) p /= std::string(std::min<std::size_t>(40, length - p.string().size()), 'd');
    return p;
  };
  const fs::path longTmp = deep("lt", 120), w = deep("w", 72) / "w", ref = deep("w", 72) / "r";
  fs::create_directories(longTmp);
  makeTemplate(w, plain);
  fs::copy(w, ref, fs::copy_options::recursive);
  ASSERT_GT((w / "ref.tlf").string().size(), std::size_t{64});
  const std::vector<std::vector<std::string>> jobs = {
      {"copy", "ref.tlf", "t.tlf"},
      {"import-tlf", "--into", "new.tlf", "texts.tlf"},
      {"build", "--into", "ref.tlf", "other.clw", "texts.tlf"},
  };
  for (const std::vector<std::string>& job : jobs) {
    SCOPED_TRACE(job[0]);
    std::vector<std::string> args{"--data", "data"};
    args.insert(args.end(), job.begin(), job.end());
    const Ran expected = zlsm(ref, args);
    ASSERT_EQ(expected.status, 0) << expected.out;
    const Ran r = runIn(ZLSM_BIN, w, args, longTmp);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out, expected.out);
    EXPECT_TRUE(fs::is_empty(longTmp)) << "left in the temporary folder";
  }
  for (const char* f : {"t.tlf", "new.tlf", "ref.tlf"}) EXPECT_EQ(readBack(w / f), readBack(ref / f)) << f;
}

// Under a name the code page cannot hold (its runtime form would be "??"),
// every job is refused with the reason, and nothing is read or written: not
// the files under that name, nor any file of another name.
TEST_F(ZlsmNames, EveryJobRefusesANameTheCodePageCannotHoldAndWritesNothing) {
  const PersonName& n = zltest::nameTheCodePageCannotHold();
  const Naming plain, named{&n};
  const fs::path plainTemplate = root() / "a", w = root() / "w";
  makeTemplate(plainTemplate, plain);
  // The same files under the name, made by copying (zlsm makes none).
  for (const auto& [rel, bytes] : contents(plainTemplate)) {
    const std::string to = rel.rfind("data/", 0) == 0 ? named.path("data") + rel.substr(4) : named.path(rel);
    fs::create_directories((w / to).parent_path());
    std::ofstream(w / to, std::ios::binary) << bytes;
  }
  // What the runtime would make of the name, in the way.
  fs::create_directories(w / rt::toUtf8(rt::fromUtf8(n.folder)));
  const auto before = contents(w);
  for (const Job& job : jobs()) {
    SCOPED_TRACE(job.name);
    const Ran r = zlsm(w, commandLine(named, job.args));
    EXPECT_EQ(r.status, 2) << r.out;
    EXPECT_NE(r.out.find("the ANSI code page cannot hold"), std::string::npos) << r.out;
    EXPECT_EQ(changed(before, contents(w)), std::vector<std::string>{});
    EXPECT_TRUE(fs::is_empty(tmp()));
  }
}

}  // namespace
