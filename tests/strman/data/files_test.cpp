// The string manager's data files through their managers: keys per language
// and case, auto-numbers, the restricted delete, duplicate file-list rows,
// the language file's key, names read at open, and the dictionary password.
#include <gtest/gtest.h>

#include "data_fixture.h"
#include "platform/core/errors.h"
#include "platform/core/ini.h"

using namespace zl;
using datatest::DataTest;

namespace {

// Clears the dictionary buffer first so no field of an earlier record leaks into this one, then
// inserts. It returns the manager's level: the tests expect Benign on success and Notify on a key
// clash.
int addDict(const std::string& language, const std::string& lookup, const std::string& replacement) {
  DCT.clear();
  DCT.LANGUAGE = language;
  DCT.LOOKUP = lookup;
  DCT.REPLACEMENT = replacement;
  return ACCESS_DICTFILE->Insert();
}

// Uses PrimeRecord rather than clear so the auto-numbered project key is prepared before Insert.
// Callers read PRO.PROID afterwards to learn the number given; three inserts into an empty file
// give 1, 2 and 3.
int addProject(const std::string& name) {
  ACCESS_PROJECTS->PrimeRecord();
  PRO.PROJECT = name;
  return ACCESS_PROJECTS->Insert();
}

// Ties the row to its project only through PROID, the field the restricted-delete relation joins
// on. SOURCEFILE is given the same fixed value in every row.
int addFile(std::int32_t project, const std::string& name) {
  FIL.clear();
  FIL.PROID = project;
  FIL.FILENAME = name;
  FIL.SOURCEFILE = 1;
  return ACCESS_FILELIST->Insert();
}

// Returns true only when a project with that number exists. TryFetch reports a missing record as a
// non-Benign level instead of failing the test, so the helper also confirms deletions.
bool fetchProject(std::int32_t id) {
  PRO.clear();
  PRO.PROID = id;
  return ACCESS_PROJECTS->TryFetch(PRO.KPROID) == cl::Level::Benign;
}

// Walks the whole file list in its stored order and compares PROID on each row, so the count
// depends on no key.
long rowsOf(std::int32_t id) {
  long n = 0;
  FILELIST.set();
  while (FILELIST.next())
    if (FIL.PROID == id) ++n;
  return n;
}

}  // namespace

TEST_F(DataTest, ManagersAreSetUpWithTheirKeysAndReleased) {
  struct Row {
    cl::FileManager* fm;
    cl::RelationManager* rm;
    rt::File* file;
    std::vector<std::pair<std::string, bool>> keys;  // description, auto-number
  };
  const Row rows[] = {
      {ACCESS_CTL, RELATE_CTL, &CTL, {}},
      {ACCESS_STRINGS, RELATE_STRINGS, &STRINGS, {{"STR:KSOURCE", false}}},
      {ACCESS_PROJECTS, RELATE_PROJECTS, &PROJECTS, {{"Pro:KProID", true}, {"Pro:KProject", false}}},
      {ACCESS_FILELIST,
       RELATE_FILELIST,
       &FILELIST,
       {{"FIL:KProID", false},
        {"FIL:KSourceCode", false},
        {"Tagged files", false},
        {"Two Part id and Name key", false}}},
      {ACCESS_LANGFILE, RELATE_LANGFILE, &LANGFILE, {{"Ltf:LOOKUPKEY", false}}},
      {ACCESS_DICTFILE, RELATE_DICTFILE, &DICTFILE, {{"Dct:LookupKey", false}}},
      {ACCESS_SOURCEFILE, RELATE_SOURCEFILE, &SOURCEFILE, {}},
      {ACCESS_CODES, RELATE_CODES, &CODES, {{"Code Key", true}, {"Tagged codes", false}, {"by Code", false}}},
      {ACCESS_LABELS, RELATE_LABELS, &LABELS, {{"By Label", false}}},
  };
  // Every one of the nine files must share the same manager settings: create on open, 10 for
  // LockRecover, and logout in use.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.file->decl().label);
    ASSERT_NE(r.fm, nullptr);
    ASSERT_NE(r.rm, nullptr);
    EXPECT_EQ(r.fm->File, r.file);
    EXPECT_EQ(r.rm->Me, r.fm);
    EXPECT_EQ(r.fm->Errors, &errors);
    EXPECT_TRUE(r.fm->Create);
    EXPECT_EQ(r.fm->LockRecover, 10);
    EXPECT_TRUE(r.rm->UseLogout);
    ASSERT_EQ(r.fm->Keys().size(), r.keys.size());
    for (std::size_t i = 0; i < r.keys.size(); ++i) {
      EXPECT_EQ(r.fm->Keys()[i].key, &r.file->key(i));  // in declaration order
      EXPECT_EQ(r.fm->Keys()[i].description, r.keys[i].first);
      EXPECT_EQ(r.fm->Keys()[i].autoNumber, r.keys[i].second);
    }
  }
  // The one relation joins projects to the file list on FIL:KPROID. It leaves updates unchecked
  // and restricts deletes, and the file list sees the same relation back as many-to-one.
  ASSERT_EQ(RELATE_PROJECTS->Relations().size(), 1u);
  const auto& toFiles = RELATE_PROJECTS->Relations()[0];
  EXPECT_EQ(toFiles.related, RELATE_FILELIST);
  EXPECT_TRUE(toFiles.oneToMany);
  EXPECT_EQ(toFiles.updateRule, cl::RINone);
  EXPECT_EQ(toFiles.deleteRule, cl::RIRestrict);
  EXPECT_EQ(toFiles.key, &FIL.KPROID);
  ASSERT_EQ(RELATE_FILELIST->Relations().size(), 1u);
  EXPECT_EQ(RELATE_FILELIST->Relations()[0].related, RELATE_PROJECTS);
  EXPECT_FALSE(RELATE_FILELIST->Relations()[0].oneToMany);

  // Killing the managers empties their key lists and sets the ACCESS and RELATE globals to null.
  KillFileManagers();
  for (const Row& r : rows) EXPECT_EQ(r.fm->Keys().size(), 0u);
  EXPECT_EQ(ACCESS_CTL, nullptr);
  EXPECT_EQ(RELATE_LABELS, nullptr);
  EXPECT_EQ(ACCESS_PROJECTS, nullptr);
  EXPECT_EQ(RELATE_PROJECTS, nullptr);
  InitFileManagers(&errors);  // for TearDown
}

TEST_F(DataTest, RecordsKeepTheirByteLayout) {
  ASSERT_EQ(RELATE_PROJECTS->Open(), cl::Level::Benign);
  PRO.clear();
  // A value with four distinct bytes shows the byte order. b[0] holds 0x04 and b[3] holds 0x01, so
  // PROID is stored little-endian in the record's first four bytes.
  PRO.PROID = 0x01020304;
  PRO.PROJECT = "Demo";
  PRO.COLLATINGFILE = "coll.txt";
  PRO.FLAGS = 0x20;
  auto b = PROJECTS.buffer();
  ASSERT_EQ(b.size(), 224u);
  EXPECT_EQ(b[0], 0x04);
  EXPECT_EQ(b[3], 0x01);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[4]), 4), "Demo");
  // PROJECT starts at offset 4 and is padded with spaces, not NULs; b[23] lies past the four
  // letters of "Demo".
  EXPECT_EQ(b[23], ' ');
  // COLLATINGFILE at offset 155 ends its text with a NUL, unlike the space-padded PROJECT.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[155]), 9), std::string("coll.txt\0", 9));
  EXPECT_EQ(b[220], 0x20);
  const std::pair<rt::File*, std::size_t> sizes[] = {{&CTL, 304},        {&STRINGS, 510},  {&PROJECTS, 224},
                                                     {&FILELIST, 130},   {&LANGFILE, 520}, {&DICTFILE, 519},
                                                     {&SOURCEFILE, 275}, {&CODES, 33},     {&LABELS, 104}};
  for (auto [f, n] : sizes) EXPECT_EQ(f->buffer().size(), n) << f->decl().label;
  EXPECT_EQ(DCT.ADDED.desc().offset, 515u);
  EXPECT_EQ(LAB.TYPE.desc().offset, 84u);
  EXPECT_EQ(COD.DESCRIPTIONS.desc().offset, 8u);
}

TEST_F(DataTest, DictionaryKeyIsPerLanguageExactAndLeavesBlankEntriesOut) {
  ASSERT_EQ(RELATE_DICTFILE->Open(), cl::Level::Benign);
  EXPECT_EQ(addDict("fra", "Open", "Ouvrir"), cl::Level::Benign);
  EXPECT_EQ(addDict("deu", "Open", "Öffnen"), cl::Level::Benign);  // another language
  EXPECT_EQ(addDict("fra", "open", "ouvrir"), cl::Level::Benign);  // differs only in case
  EXPECT_EQ(addDict("", "", "nothing"), cl::Level::Benign);        // left out of the key
  EXPECT_EQ(addDict("", "", "again"), cl::Level::Benign);          // so no clash either
  EXPECT_TRUE(errors.shown.empty());
  EXPECT_EQ(addDict("fra", "Open", "Ouvre"), cl::Level::Notify);  // same language and text
  ASSERT_EQ(errors.shown.size(), 1u);
  EXPECT_EQ(errors.shown[0].caption, "Duplicate Key Error");
  EXPECT_NE(errors.shown[0].text.find("Dct:LookupKey"), std::string::npos);
  // Five records are stored: three named entries and two blank ones, while the rejected duplicate
  // is not stored. Only the three named entries are in the key.
  EXPECT_EQ(DICTFILE.records(), 5);
  EXPECT_EQ(DCT.LOOKUPKEY.records(), 3);

  DCT.clear();
  DCT.LANGUAGE = "fra";
  DCT.LOOKUP = "open";
  // The key compares exactly, so fetching lowercase "open" in "fra" finds the lowercase entry's
  // replacement.
  ASSERT_EQ(ACCESS_DICTFILE->TryFetch(DCT.LOOKUPKEY), cl::Level::Benign);
  EXPECT_EQ(DCT.REPLACEMENT.clip(), "ouvrir");
}

TEST_F(DataTest, InsertsNumberProjectsAndCodes) {
  ASSERT_EQ(RELATE_PROJECTS->Open(), cl::Level::Benign);
  ASSERT_EQ(RELATE_CODES->Open(), cl::Level::Benign);
  for (int i = 1; i <= 3; ++i) {
    ASSERT_EQ(addProject("P" + std::to_string(i)), cl::Level::Benign);
    // The project and code numbers count up from 1 in step with the inserts.
    EXPECT_EQ(PRO.PROID, i);
    COD.clear();
    COD.COD = "c" + std::to_string(i);
    ASSERT_EQ(ACCESS_CODES->Insert(), cl::Level::Benign);
    EXPECT_EQ(COD.CODID, static_cast<std::uint32_t>(i));
  }
  // Project names and codes compare without regard to case; names are unique.
  EXPECT_EQ(addProject("p2"), cl::Level::Notify);
  ASSERT_EQ(errors.shown.size(), 1u);
  EXPECT_NE(errors.shown[0].text.find("Pro:KProject"), std::string::npos);
  COD.clear();
  COD.COD = "C1";  // KCODE is DUP
  EXPECT_EQ(ACCESS_CODES->Insert(), cl::Level::Benign);
  COD.clear();
  COD.COD = "c1";
  // Walks KCODE in order from the value in COD.COD, counting consecutive records whose code
  // uppercases to C1. Both "c1" and "C1" are counted, so they lie side by side under a key that
  // ignores case.
  CODES.set(COD.KCODE, COD.KCODE);
  int same = 0;
  while (CODES.next() && rt::upper(COD.COD.clip()) == "C1") ++same;
  EXPECT_EQ(same, 2);
}

TEST_F(DataTest, ProjectWithFileRowsCannotBeDeleted) {
  ASSERT_EQ(RELATE_PROJECTS->Open(), cl::Level::Benign);  // opens FILELIST along the relation
  EXPECT_TRUE(FILELIST.isOpen());
  ASSERT_EQ(addProject("WithRows"), cl::Level::Benign);
  std::int32_t withRows = PRO.PROID;
  ASSERT_EQ(addFile(withRows, "main.clw"), cl::Level::Benign);
  ASSERT_EQ(addFile(withRows, "main.clw"), cl::Level::Benign);  // KFILEIDNAME is DUP
  ASSERT_EQ(addProject("Empty"), cl::Level::Benign);
  std::int32_t empty = PRO.PROID;

  ASSERT_TRUE(fetchProject(withRows));
  // Refused because two file-list rows still carry this project's number. The error manager
  // records RestrictDelete and shows one message.
  EXPECT_NE(RELATE_PROJECTS->Delete(false), cl::Level::Benign);
  EXPECT_EQ(errors.LastId, cl::Msg::RestrictDelete);
  ASSERT_EQ(errors.shown.size(), 1u);
  EXPECT_EQ(errors.shown[0].caption, "Referential Integrity Delete Error");
  // The refused delete leaves the project and both its rows in place. KFILEIDNAME still holds the
  // two identical rows.
  EXPECT_TRUE(fetchProject(withRows));
  EXPECT_EQ(PRO.PROJECT.clip(), "WithRows");
  EXPECT_EQ(rowsOf(withRows), 2);
  EXPECT_EQ(FIL.KFILEIDNAME.records(), 2);

  ASSERT_TRUE(fetchProject(empty));
  // A project with no rows deletes without any further message.
  EXPECT_EQ(RELATE_PROJECTS->Delete(false), cl::Level::Benign);
  EXPECT_FALSE(fetchProject(empty));
  EXPECT_EQ(PROJECTS.records(), 1);
  EXPECT_EQ(errors.shown.size(), 1u);

  // Changing a project leaves its rows alone.
  ASSERT_TRUE(fetchProject(withRows));
  PRO.PROJECT = "Renamed";
  // The relation's update rule is RINone, so renaming the project does not touch its rows.
  EXPECT_EQ(RELATE_PROJECTS->Update(), cl::Level::Benign);
  EXPECT_EQ(rowsOf(withRows), 2);
}

TEST_F(DataTest, LanguageFileIsUniqueOnTextAndType) {
  ASSERT_EQ(RELATE_LANGFILE->Open(), cl::Level::Benign);
  struct Case {
    const char* lookup;
    const char* type;
    int level;
  };
  const Case cases[] = {
      {"Open", "BUTTON", cl::Level::Benign}, {"Open", "BUTTON", cl::Level::Notify},  // same text and type
      {"Open", "MENU", cl::Level::Benign},                                           // another type
      {"open", "BUTTON", cl::Level::Benign},                                         // exact: case counts
      {"", "", cl::Level::Benign},                                                   // not OPT: in the key, once
      {"", "", cl::Level::Notify},
  };
  for (const Case& c : cases) {
    LTF.clear();
    LTF.LOOKUP = c.lookup;
    LTF.ENTRYTYPE = c.type;
    EXPECT_EQ(ACCESS_LANGFILE->Insert(), c.level) << c.lookup << "/" << c.type;
  }
  // Of six inserts, two are refused. The four stored records, including the single blank one, all
  // appear in the key.
  EXPECT_EQ(LANGFILE.records(), 4);
  EXPECT_EQ(LTF.LOOKUPKEY.records(), 4);
}

// The keys of the string and keyword files: STRINGS compares exactly and
// leaves blank sources out; LABELS compares without regard to case, is
// unique, and leaves blank keywords out; CODES numbers a code even when
// nothing else of it is filled.
TEST_F(DataTest, StringAndKeywordKeys) {
  ASSERT_EQ(RELATE_STRINGS->Open(), cl::Level::Benign);
  ASSERT_EQ(RELATE_LABELS->Open(), cl::Level::Benign);
  struct Case {
    bool label;  // LABELS, else STRINGS
    const char* text;
    int level;
  };
  const Case cases[] = {
      {false, "Open", cl::Level::Benign},  {false, "open", cl::Level::Benign},  // exact
      {false, "Open", cl::Level::Notify},  {false, "", cl::Level::Benign},      // OPT
      {false, "", cl::Level::Benign},      {true, "Button", cl::Level::Benign},
      {true, "BUTTON", cl::Level::Notify},                                 // NOCASE, unique
      {true, "", cl::Level::Benign},       {true, "", cl::Level::Benign},  // OPT
  };
  for (const Case& c : cases) {
    if (c.label) {
      LAB.clear();
      LAB.LABEL = c.text;
      LAB.TYPE = "Text";
      EXPECT_EQ(ACCESS_LABELS->Insert(), c.level) << "label " << c.text;
    } else {
      STR.clear();
      STR.SOURCE = c.text;
      EXPECT_EQ(ACCESS_STRINGS->Insert(), c.level) << "string " << c.text;
    }
  }
  // STRINGS stores Open, open and two blanks, which makes 4 records. Only the two named ones are
  // in KSOURCE.
  EXPECT_EQ(STRINGS.records(), 4);
  EXPECT_EQ(STR.KSOURCE.records(), 2);
  // LABELS stores Button and two blanks, which makes 3 records. KLABEL holds only Button.
  EXPECT_EQ(LABELS.records(), 3);
  EXPECT_EQ(LAB.KLABEL.records(), 1);
  LAB.clear();
  LAB.LABEL = "button";
  // The key ignores case, so a lowercase search finds the stored "Button" along with its TYPE.
  ASSERT_EQ(ACCESS_LABELS->TryFetch(LAB.KLABEL), cl::Level::Benign);
  EXPECT_EQ(LAB.LABEL.clip(), "Button");
  EXPECT_EQ(LAB.TYPE.str(), "Text");
}

TEST_F(DataTest, NameIsReadWhenTheFileIsOpened) {
  std::string first = path("first.tlf"), second = path("second.tlf");
  G_LANGFILE = first;
  ASSERT_EQ(ACCESS_LANGFILE->Open(), cl::Level::Benign);
  G_LANGFILE = second;  // no effect on the open file
  LTF.clear();
  LTF.LOOKUP = "One";
  ASSERT_EQ(ACCESS_LANGFILE->Insert(), cl::Level::Benign);
  // The manager took the name from G_LANGFILE at Open, so the record went into the first file.
  EXPECT_EQ(rt::clip(LANGFILE.name()), first);
  ACCESS_LANGFILE->Close();
  // Changing the global before Close did not create the second file.
  EXPECT_FALSE(std::filesystem::exists(second));

  ASSERT_EQ(ACCESS_LANGFILE->Open(), cl::Level::Benign);  // now the second name, created empty
  EXPECT_EQ(rt::clip(LANGFILE.name()), second);
  EXPECT_EQ(LANGFILE.records(), 0);
  ACCESS_LANGFILE->Close();

  G_LANGFILE = first;
  ASSERT_EQ(ACCESS_LANGFILE->Open(), cl::Level::Benign);
  // Reopening under the first name finds its one record still there.
  EXPECT_EQ(LANGFILE.records(), 1);
  ACCESS_LANGFILE->Close();

  // A blank name opens nothing (no stray file) and is reported.
  G_LANGFILE = "";
  // A blank name fails to open and is reported as OpenFailed.
  EXPECT_NE(ACCESS_LANGFILE->Open(), cl::Level::Benign);
  EXPECT_EQ(errors.LastId, cl::Msg::OpenFailed);
}

TEST_F(DataTest, CtlLiesInTheCurrentFolder) {
  ASSERT_EQ(ACCESS_CTL->Open(), cl::Level::Benign);
  CTL.clear();
  CTL.PATHTOFILES = "data";
  ASSERT_EQ(ACCESS_CTL->Insert(), cl::Level::Benign);
  ACCESS_CTL->Close();
  // CTL is created in the current folder, which SetUp entered inside the scratch folder.
  EXPECT_TRUE(std::filesystem::exists(dir / "CTL"));
}

// The password is taken in this order: the environment variable, then the Dictionary/Password
// setting in zl.INI, then a built-in default. A blank or all-space value counts as unset at its
// level.
TEST_F(DataTest, DictionaryPasswordComesFromOneSetting) {
  EXPECT_EQ(rt::dictionaryPassword(), "KWT5392M");
  ASSERT_TRUE(rt::putIni("Dictionary", "Password", "FILE1234", "zl.INI"));
  // putIni writes zl.INI into the configuration folder chosen in SetUp, not into the current
  // folder.
  EXPECT_TRUE(std::filesystem::exists(dir / "config" / "zl.INI"));
  EXPECT_EQ(rt::dictionaryPassword(), "FILE1234");
  {
    datatest::EnvVar env("ZL_DICT_PASSWORD", "ENV56789");
    EXPECT_EQ(rt::dictionaryPassword(), "ENV56789");
  }
  {
    datatest::EnvVar env("ZL_DICT_PASSWORD", "   ");  // blank: not set
    EXPECT_EQ(rt::dictionaryPassword(), "FILE1234");
  }
  ASSERT_TRUE(rt::putIni("Dictionary", "Password", "", "zl.INI"));
  EXPECT_EQ(rt::dictionaryPassword(), "KWT5392M");
}

TEST_F(DataTest, DictionaryIsEncipheredAndOpensOnlyWithItsPassword) {
  ASSERT_EQ(RELATE_DICTFILE->Open(), cl::Level::Benign);
  ASSERT_EQ(addDict("fra", "Unmistakable source text", "Texte"), cl::Level::Benign);
  RELATE_DICTFILE->Close();
  std::string before = zltest::ScratchFolder::read(dir / "dict.ldf");
  ASSERT_FALSE(before.empty());
  // The file on disk neither contains the source text nor begins with the plain SQLite header, so
  // its contents are enciphered.
  EXPECT_EQ(before.find("Unmistakable"), std::string::npos);
  EXPECT_NE(before.rfind("SQLite format 3", 0), 0u);

  {
    datatest::EnvVar env("ZL_DICT_PASSWORD", "OTHER123");
    // With the wrong password, Open fails with BadFileErr. The file stays closed and one message
    // is shown.
    EXPECT_NE(ACCESS_DICTFILE->Open(), cl::Level::Benign);
    EXPECT_EQ(rt::errorCode(), rt::BadFileErr);
    EXPECT_EQ(errors.LastId, cl::Msg::OpenFailed);
    EXPECT_FALSE(DICTFILE.isOpen());
    // The message names the file, never the password.
    ASSERT_EQ(errors.shown.size(), 1u);
    EXPECT_NE(errors.shown[0].text.find("dict.ldf"), std::string::npos);
    EXPECT_EQ(errors.shown[0].text.find("OTHER123"), std::string::npos);
    EXPECT_EQ(errors.shown[0].text.find("KWT5392M"), std::string::npos);
  }
  EXPECT_EQ(zltest::ScratchFolder::read(dir / "dict.ldf"), before);  // left untouched

  // Once the environment variable is restored, the file opens with the configured password and its
  // record is there.
  ASSERT_EQ(ACCESS_DICTFILE->Open(), cl::Level::Benign);
  EXPECT_EQ(DICTFILE.records(), 1);
  ACCESS_DICTFILE->Close();
}

TEST_F(DataTest, RetargetingKeepsOpenFilesOpen) {
  ASSERT_EQ(ACCESS_LABELS->Open(), cl::Level::Benign);
  datatest::RecordingErrors other;
  other.Init();
  // Retargeting hands every manager the new error manager without closing the files already open.
  RetargetFileManagers(&other);
  EXPECT_TRUE(ACCESS_LABELS->Opened());
  EXPECT_TRUE(LABELS.isOpen());
  EXPECT_EQ(ACCESS_CODES->Errors, &other);
  LAB.clear();
  LAB.LABEL = "MESSAGE";
  ASSERT_EQ(ACCESS_LABELS->Insert(), cl::Level::Benign);
  LAB.clear();
  LAB.LABEL = "Message";  // NOCASE, unique
  // The duplicate-label error goes only to the new error manager; the fixture's manager stays
  // empty.
  EXPECT_EQ(ACCESS_LABELS->Insert(), cl::Level::Notify);
  EXPECT_EQ(other.shown.size(), 1u);
  EXPECT_TRUE(errors.shown.empty());
  ACCESS_LABELS->Close();
  EXPECT_FALSE(LABELS.isOpen());
}
