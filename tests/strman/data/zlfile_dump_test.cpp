// zlfile reads every one of the string manager's nine files as the managers
// wrote them (the dictionary given its password through --owner-file).
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "data_fixture.h"
#include "tools/zlfile/zlfile.h"

using namespace zl;
using datatest::DataTest;

namespace {

// What one run of zlfile returned: its exit status and everything it wrote to standard output and
// standard error.
struct Dump {
  int status;
  std::string out, err;
};

// Runs zlfile in process rather than as a child, with "dump" put in front of the given words, and
// captures both streams as strings.
Dump zlfileDump(std::vector<std::string> args) {
  std::ostringstream out, err;
  args.insert(args.begin(), "dump");
  int status = zlfile::run(args, out, err);
  return {status, out.str(), err.str()};
}

}  // namespace

// Each case writes one record through its file's manager and expects the dump to be a header line
// of field names, then one tab-separated row.
TEST_F(DataTest, ZlfileDumpsEveryFile) {
  struct Case {
    const char* label;
    cl::RelationManager* rm;
    std::string name;
    std::function<void()> fill;
    std::string expected;
  };
  const std::string longLine(300, 'x');
  const Case cases[] = {
      {"CTL", RELATE_CTL, path("CTL"),
       [] {
         // The dump doubles each backslash, so the expected row shows every backslash twice.
         CTL.PATHTOFILES = "C:\\zl\\data";
         CTL.PROID = 7;
       },
       "USRID\tPATHTOFILES\tFLAGS\tCOLLATINGSTRING\tCODIDLANGTOEDIT\tCODID\tPROID\n0\tC:\\\\zl\\\\data\t\t\t0\t0\t7\n"},
      {"STRINGS", RELATE_STRINGS, path("strings.tps"),
       [] {
         STR.SOURCE = "&File";
         STR.REPLACEMENT = "&Fichier";
       },
       "SOURCE\tREPLACEMENT\n&File\t&Fichier\n"},
      {"PROJECTS", RELATE_PROJECTS, path("projects.tps"),
       [] {
         PRO.PROJECT = "Demo";
         PRO.COLLATINGFILE = "c.txt";
         // The dump writes numbers in decimal, so 0x20 appears as 32.
         PRO.FLAGS = 0x20;
       },
       "PROID\tPROJECT\tRESOURCEFILENAME\tENVIRNMENTFILE\tTAGGEDFILES\tCLEARFILE\tTAGGEDLANGUAGES\tCOLLATINGFILE\tFLAGS"
       "\n"
       "1\tDemo\t\t\t0\t0\t0\tc.txt\t32\n"},
      {"FILELIST", RELATE_FILELIST, path("filelist.tps"),
       [] {
         FIL.PROID = 1;
         FIL.FILENAME = "main.clw";
         FIL.TAG = 1;
         FIL.SOURCEFILE = 1;
       },
       "PROID\tFILENAME\tDESCRIPTION\tTAG\tSOURCEFILE\n1\tmain.clw\t\t1\t1\n"},
      {"LANGFILE", RELATE_LANGFILE, path("fr.tlf"),
       [] {
         LTF.LOOKUP = "Open";
         LTF.LUHOTKEY = "O";
         LTF.REPLACEMENT = "Ouvrir";
         LTF.ENTRYTYPE = "BUTTON";
       },
       "LOOKUP\tLUHOTKEY\tREPLACEMENT\tREPHOTKEY\tENTRYTYPE\nOpen\tO\tOuvrir\t\tBUTTON\n"},
      {"DICTFILE", RELATE_DICTFILE, path("dict.ldf"),
       [] {
         DCT.LANGUAGE = "fra";
         DCT.LOOKUP = "Open";
         DCT.REPLACEMENT = "Ouvrir";
         DCT.ADDED = 80000;
       },
       "LANGUAGE\tLOOKUP\tLUHOTKEY\tREPLACEMENT\tREPHOTKEY\tADDED\nfra\tOpen\t\tOuvrir\t\t80000\n"},
      {"SOURCEFILE", RELATE_SOURCEFILE, path("main.clw"), [&] { SOU.STR = "  PROGRAM\tCODE"; },
       "LINE\n  PROGRAM\\tCODE\n"},
      {"CODES", RELATE_CODES, path("codes.tps"),
       [] {
         COD.COD = "fra";
         // The literal is split so that the hex escape ends before "ais". The expected row holds
         // the UTF-8 text "Français".
         COD.DESCRIPTIONS =
             "Fran\xE7"
             "ais";
       },
       "CODID\tCOD\tTAG\tDESCRIPTIONS\n1\tfra\t0\tFrançais\n"},
      {"LABELS", RELATE_LABELS, path("labels.tps"),
       [] {
         LAB.LABEL = "MESSAGE";
         LAB.FLAGS = 1;
         LAB.TYPE = "STRING";
       },
       "LABEL\tFLAGS\tTYPE\nMESSAGE\t1\tSTRING\n"},
  };
  // The owner file holds the dictionary password in force.
  std::string ownerFile = path("owner.txt");
  // Writes the password in force when the dictionary was written, so zlfile can open the
  // dictionary with it.
  std::ofstream(ownerFile) << rt::dictionaryPassword() << "\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Open, prime, fill, insert and close run in that order so that the record is on disk before
    // zlfile reads the file.
    ASSERT_EQ(c.rm->Me->Open(), cl::Level::Benign);
    c.rm->Me->PrimeRecord();
    c.fill();
    ASSERT_EQ(c.rm->Me->Insert(), cl::Level::Benign);
    c.rm->Me->Close();
    std::vector<std::string> args{c.name};
    // Only the dictionary needs the owner file. The source file is read as text with records of
    // 275 characters, and its tab appears in the dump as the two characters \t.
    if (c.rm == RELATE_DICTFILE) args.insert(args.end(), {"--owner-file", ownerFile});
    if (c.rm == RELATE_SOURCEFILE) args.insert(args.end(), {"--text", "275"});
    Dump d = zlfileDump(args);
    EXPECT_EQ(d.status, 0) << d.err;
    EXPECT_EQ(d.out, c.expected);
  }
  // No write in the loop reported anything through the fixture's error manager.
  EXPECT_TRUE(errors.shown.empty());

  // The dictionary without its password, or with another, is refused, and
  // the password never shows.
  Dump none = zlfileDump({path("dict.ldf")});
  // Status 3 means the dictionary was refused. This holds both with no owner file and with a wrong
  // password.
  EXPECT_EQ(none.status, 3);
  std::ofstream(path("wrong.txt")) << "WRONG123\n";
  Dump wrong = zlfileDump({path("dict.ldf"), "--owner-file", path("wrong.txt")});
  EXPECT_EQ(wrong.status, 3);
  // The wrong password appears in neither stream.
  EXPECT_EQ(wrong.err.find("WRONG123"), std::string::npos);
  EXPECT_EQ(wrong.out, "");
}

TEST_F(DataTest, ZlfileJoinsTheRecordsOfALongTextLine) {
  // A line of 303 characters is longer than the 275-character records, so it is stored across two
  // of them, and the dump must join them back into one line.
  std::string line(300, 'a');
  line += "\tend";
  // The CR of the CRLF and the trailing \x1a byte are not in the expected output.
  std::ofstream(path("long.clw"), std::ios::binary) << "first\r\n" << line << "\n\x1a";
  Dump d = zlfileDump({path("long.clw"), "--text", "275"});
  EXPECT_EQ(d.status, 0) << d.err;
  EXPECT_EQ(d.out, "LINE\nfirst\n" + std::string(300, 'a') + "\\tend\n");
  // A missing file gives status 2. A record length of 0 is bad usage and gives status 1.
  EXPECT_EQ(zlfileDump({path("missing.clw"), "--text", "275"}).status, 2);
  EXPECT_EQ(zlfileDump({path("long.clw"), "--text", "0"}).status, 1);
}
