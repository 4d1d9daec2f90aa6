// The files the string manager writes, as `zlsm` itself writes them: every
// kind (language translation files and string translation files, made by
// import, build, copy and convert) is opened in zlta from its frame, one
// translation is typed in the browse and applied, and the string manager
// (`zlsm convert`) and `zlfile` then read what zlta saved.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "editor/langfile.h"
#include "editor/startup.h"
#include "editor/zlta.h"
#include "platform/core/text.h"
#include "platform/ui/driver.h"
#include "resources/zlta008_about.h"
#include "resources/zlta014_langbrowse.h"
#include "tests/editor/scratch.h"
#include "tests/editor/session_files.h"
#include "tests/support/command.h"

namespace zlta {
namespace {

namespace F = FrameFEQ;
namespace B = zlta014::FEQ;

using zltest::shellQuote;

// A program's run: its status and what it printed (errors included).
zltest::CommandResult run(const std::string& program, const std::string& args) {
  return zltest::runCommand(shellQuote(program) + " " + args + " 2>&1");
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    out.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return out;
}

// `zlfile info` without the record counts, which a save may change.
std::string declaration(const std::string& path) {
  zltest::CommandResult r = run(ZLFILE_PROGRAM, "info " + shellQuote(path));
  std::string out = std::to_string(r.status) + "\n";
  for (std::string l : lines(r.out)) {
    if (l.rfind("records", 0) == 0) continue;
    if (l.size() > 8 && l.compare(l.size() - 8, 8, " records") == 0) l.erase(l.rfind('\t'));
    out += l + "\n";
  }
  return out;
}

// The line of `zlfile dump` output whose first field is `first`; "" when none.
std::string rowOf(const std::string& dump, const std::string& first) {
  std::string found;
  for (const std::string& l : lines(dump))
    if (l.rfind(first + "\t", 0) == 0) found += l;
  return found;
}

struct Made {
  const char* name;
  // zlsm's commands, run in order in the scratch folder; the last one makes `file`.
  std::vector<std::string> commands;
  const char* file;
  bool typed;  // a language translation file (else a string translation file)
};

void PrintTo(const Made& m, std::ostream* os) { *os << m.name; }

const Made kMade[] = {
    {"ImportTyped", {"import --hot-keys --into app.typ app.clw"}, "app.typ", true},
    {"ImportStrings", {"import --strings --into app.str app.clw"}, "app.str", false},
    {"Build", {"build --into built.typ app.clw"}, "built.typ", true},
    {"Copy", {"import --into app.typ app.clw", "copy app.typ copied.typ"}, "copied.typ", true},
    {"TypToStr", {"import --into app.typ app.clw", "convert typ-to-str app.typ conv.str"}, "conv.str", false},
    {"StrToTyp", {"import --strings --into app.str app.clw", "convert str-to-typ app.str conv.typ"}, "conv.typ", true},
    {"TrnToStr",
     {"import --into app.typ app.clw", "convert typ-to-trn app.typ app.trn", "convert trn-to-str app.trn conv.str"},
     "conv.str",
     false},
    {"TrnToTyp",
     {"import --into app.typ app.clw", "convert typ-to-trn app.typ app.trn", "convert trn-to-typ app.trn conv.typ"},
     "conv.typ",
     true},
    {"MergeStr",
     {"import --strings --into app.str app.clw", "convert merge-str app.str merged.str"},
     "merged.str",
     false},
};

class ZlsmFiles : public ::testing::TestWithParam<Made> {
 protected:
  void SetUp() override {
    s.write("ZLTA.EXE", "");
    s.write("app.clw", zltatest::kSource);
    RegisterEditorProcedures(Procedures());
  }
  void TearDown() override { UnbindLangFile(); }
  zltatest::Scratch s;
};

TEST_P(ZlsmFiles, OpenedChangedAndSavedInZltaThenReadByZlsmAndZlfile) {
  const Made& m = GetParam();
  for (const std::string& c : m.commands) {
    zltest::CommandResult r = run(ZLSM_PROGRAM, c);
    ASSERT_EQ(r.status, 0) << "zlsm " << c << ":\n" << r.out;
  }
  const std::string path = s.file(m.file);
  const std::string declared = declaration(path);
  ASSERT_EQ(declared.substr(0, 2), "0\n") << declared;

  rt::TestDriver d;
  d.start([] { RunZlta(); });
  d.window("About").press(zlta008::FEQ::CONTINUEBUTTON);
  auto frame = d.window("P1$APPFRAME");
  frame.press(F::OPENLANGFILE);
  ASSERT_TRUE(d.boxOpen());
  d.chooseFile(path);
  ASSERT_FALSE(d.boxOpen()) << d.box().caption.value_or("") << ": " << d.box().text;
  auto w = d.window("Browse Language File");
  ASSERT_EQ(w.rows(B::LIST), 6);
  int customer = 0;
  for (int i = 1; i <= w.rows(B::LIST); ++i)
    if (rt::clip(w.row(B::LIST, i)[0]) == "Customer") customer = i;
  ASSERT_NE(customer, 0);
  w.clickCell(B::LIST, customer, zlta014::kReplacementColumn);
  w.pressKey(B::LIST, rt::key::Enter);
  w.type(B::EDITINPLACESTRING, "Client");
  w.press(B::APPLYBUTTON);
  EXPECT_EQ(G().CHANGED, 0);
  w.press(B::CANCELBUTTON);
  frame.close();
  EXPECT_TRUE(d.finished());

  // Saved in the kind of file it was, with the translation.
  EXPECT_EQ(declaration(path), declared);
  zltest::CommandResult dump = run(ZLFILE_PROGRAM, "dump " + shellQuote(path));
  EXPECT_EQ(dump.status, 0) << dump.out;
  EXPECT_EQ(lines(dump.out).size(), 7u) << dump.out;  // the header and six entries
  EXPECT_NE(rowOf(dump.out, "Customer").find("\tClient"), std::string::npos) << dump.out;

  // The string manager reads it: its entries converted into a file of the other kind.
  const std::string back = m.typed ? "back.str" : "back.typ";
  zltest::CommandResult conv = run(ZLSM_PROGRAM, std::string("convert ") + (m.typed ? "typ-to-str " : "str-to-typ ") +
                                                     shellQuote(path) + " " + back);
  ASSERT_EQ(conv.status, 0) << conv.out;
  zltest::CommandResult again = run(ZLFILE_PROGRAM, "dump " + back);
  EXPECT_EQ(again.status, 0) << again.out;
  EXPECT_NE(rowOf(again.out, "Customer").find("\tClient"), std::string::npos) << again.out;
}

INSTANTIATE_TEST_SUITE_P(EveryKind, ZlsmFiles, ::testing::ValuesIn(kMade),
                         [](const ::testing::TestParamInfo<Made>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace zlta
