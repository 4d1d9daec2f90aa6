// The nine data files of the string manager, their managers and their
// relation (see files.h).
#include "strman/data/files.h"

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/settings.h"
#include "strman/data/globals.h"

namespace zl {

// ---- declarations ----------------------------------------------------------------

namespace {

using FT = rt::FieldType;

// Builds a key declaration from its label and ordered field labels. The flags are positional as
// dup, opt, nocase, primary. For example, keyDecl("KPROID", {"PROID"}, false, true, true) declares
// a unique, optional, case-insensitive key that is not primary.
rt::KeyDecl keyDecl(std::string label, std::vector<std::string> fields, bool dup, bool opt, bool nocase,
                    bool primary = false) {
  rt::KeyDecl k;
  k.label = std::move(label);
  k.fields = std::move(fields);
  k.dup = dup;
  k.opt = opt;
  k.nocase = nocase;
  k.primary = primary;
  return k;
}

// Every declaration starts here, so every file is created when missing and is THREAD unless its
// own builder resets these afterwards, as sourceFileDecl does for thread. The record size is
// passed in, not summed from the fields.
rt::FileDecl fileDecl(std::string label, std::string prefix, std::size_t size, std::vector<rt::FieldDesc> fields) {
  rt::FileDecl d;
  d.label = std::move(label);
  d.prefix = std::move(prefix);
  d.recordSize = size;
  d.fields = std::move(fields);
  d.create = true;
  d.thread = true;
  return d;
}

}  // namespace

// The fields tile the record with no gap: PATHTOFILES ends at 4+52=56, FLAGS at 68 and
// COLLATINGSTRING at 292, and the three longs end at 296, 300 and 304, the record size. No keys
// are declared.
rt::FileDecl ctlDecl() {
  return fileDecl("CTL", "CTL", 304,
                  {{"USRID", FT::Long, 0, 4},
                   {"PATHTOFILES", FT::String, 4, 52},
                   {"FLAGS", FT::String, 56, 12},
                   {"COLLATINGSTRING", FT::String, 68, 224},
                   {"CODIDLANGTOEDIT", FT::Long, 292, 4},
                   {"CODID", FT::Long, 296, 4},
                   {"PROID", FT::Long, 300, 4}});
}

// SOURCE fills bytes 0 to 255 and REPLACEMENT 255 to 510. Only SOURCE is keyed, by a unique,
// case-sensitive, optional primary key.
rt::FileDecl stringsDecl() {
  rt::FileDecl d =
      fileDecl("STRINGS", "STR", 510, {{"SOURCE", FT::String, 0, 255}, {"REPLACEMENT", FT::String, 255, 255}});
  d.keys = {keyDecl("KSOURCE", {"SOURCE"}, false, true, false, true)};
  return d;
}

// The offsets trace to the size: the three flag bytes sit at 152 to 154, COLLATINGFILE runs 155 to
// 220 and FLAGS ends at 224.
rt::FileDecl projectsDecl() {
  rt::FileDecl d = fileDecl("PROJECTS", "PRO", 224,
                            {{"PROID", FT::Long, 0, 4},
                             {"PROJECT", FT::String, 4, 20},
                             {"RESOURCEFILENAME", FT::String, 24, 64},
                             {"ENVIRNMENTFILE", FT::String, 88, 64},
                             {"TAGGEDFILES", FT::Byte, 152, 1},
                             {"CLEARFILE", FT::Byte, 153, 1},
                             {"TAGGEDLANGUAGES", FT::Byte, 154, 1},
                             {"COLLATINGFILE", FT::CString, 155, 65},
                             {"FLAGS", FT::ULong, 220, 4}});
  // Both keys are unique, optional and case-insensitive; neither is primary.
  d.keys = {keyDecl("KPROID", {"PROID"}, false, true, true), keyDecl("KPROJECT", {"PROJECT"}, false, true, true)};
  return d;
}

// TAG and SOURCEFILE are single bytes at 128 and 129, which ends the record at 130.
rt::FileDecl fileListDecl() {
  rt::FileDecl d = fileDecl("FILELIST", "FIL", 130,
                            {{"PROID", FT::Long, 0, 4},
                             {"FILENAME", FT::String, 4, 64},
                             {"DESCRIPTION", FT::String, 68, 60},
                             {"TAG", FT::Byte, 128, 1},
                             {"SOURCEFILE", FT::Byte, 129, 1}});
  // All four keys allow duplicates, and only KPROID is not optional. KFILEIDNAME has PROID as its
  // first component and FILENAME as its second.
  d.keys = {keyDecl("KPROID", {"PROID"}, true, false, true), keyDecl("KSOURCECODE", {"SOURCEFILE"}, true, true, true),
            keyDecl("KTAG", {"TAG"}, true, true, true),
            keyDecl("KFILEIDNAME", {"PROID", "FILENAME"}, true, true, true)};
  return d;
}

// Each one-byte hot-key field sits right after its text, at 255 and 511, and ENTRYTYPE's eight
// bytes end the record at 520.
rt::FileDecl langFileDecl() {
  rt::FileDecl d = fileDecl("LANGFILE", "LTF", 520,
                            {{"LOOKUP", FT::String, 0, 255},
                             {"LUHOTKEY", FT::String, 255, 1},
                             {"REPLACEMENT", FT::String, 256, 255},
                             {"REPHOTKEY", FT::String, 511, 1},
                             {"ENTRYTYPE", FT::String, 512, 8}});
  // The key is unique, not optional and case-sensitive over two fields, so the same LOOKUP may
  // occur once for each ENTRYTYPE.
  d.keys = {keyDecl("LOOKUPKEY", {"LOOKUP", "ENTRYTYPE"}, false, false, false)};
  return d;
}

// The string manager's dictionary: the shared dictionary layout as a THREAD file.
rt::FileDecl stringManagerDictDecl() {
  // Only the THREAD flag is changed here; the layout, keys and other flags stay as dictFileDecl
  // gives them.
  rt::FileDecl d = dictFileDecl();
  d.thread = true;
  return d;
}

// One STRING field spans the whole 275-byte record, so each record holds one line of text as the
// ASCII driver reads it.
rt::FileDecl sourceFileDecl() {
  rt::FileDecl d = fileDecl("SOURCEFILE", "SOU", 275, {{"STR", FT::String, 0, 275}});
  d.driver = rt::Driver::Ascii;
  // This overrides fileDecl's thread flag, so SOURCEFILE has one record buffer and one open state
  // shared by all threads.
  d.thread = false;
  return d;
}

// CODID takes bytes 0 to 4, the three-character COD runs to 7, TAG sits at 7 and DESCRIPTIONS runs
// 8 to 33.
rt::FileDecl codesDecl() {
  rt::FileDecl d = fileDecl("CODES", "COD", 33,
                            {{"CODID", FT::ULong, 0, 4},
                             {"COD", FT::String, 4, 3},
                             {"TAG", FT::Byte, 7, 1},
                             {"DESCRIPTIONS", FT::String, 8, 25}});
  // KCODID is the unique primary key; KTAG and KCODE allow duplicates.
  d.keys = {keyDecl("KCODID", {"CODID"}, false, true, true, true), keyDecl("KTAG", {"TAG"}, true, true, true),
            keyDecl("KCODE", {"COD"}, true, true, true)};
  return d;
}

// LABEL takes bytes 0 to 80, FLAGS 80 to 84 and the CSTRING TYPE 84 to 104. KLABEL is unique,
// optional, case-insensitive and primary.
rt::FileDecl labelsDecl() {
  rt::FileDecl d = fileDecl("LABELS", "LAB", 104,
                            {{"LABEL", FT::String, 0, 80}, {"FLAGS", FT::ULong, 80, 4}, {"TYPE", FT::CString, 84, 20}});
  d.keys = {keyDecl("KLABEL", {"LABEL"}, false, true, true, true)};
  return d;
}

// ---- the files -------------------------------------------------------------------

namespace {
// The NAME of a file: its global's value at the moment the file is opened.
std::function<std::string()> nameOf(const rt::FixedString<255>& global) {
  // The global is captured by reference, so each call reads its current value. Assigning G_STRINGS
  // after construction changes the name the next open uses, without touching the file object.
  return [&global] { return global.str(); };
}
}  // namespace

// CTL's name is fixed rather than read from a global, so no NAME change ever moves it.
CtlFile::CtlFile() : rt::File(ctlDecl()) { setName(rt::FileName("CTL")); }
// The label passed to key() must be one declared in the decl given to the base; the base is
// initialised before the reference members, so that decl is already in place.
StringsFile::StringsFile() : rt::File(stringsDecl()), KSOURCE(key("KSOURCE")) { setName(nameOf(G_STRINGS)); }
ProjectsFile::ProjectsFile() : rt::File(projectsDecl()), KPROID(key("KPROID")), KPROJECT(key("KPROJECT")) {
  setName(nameOf(G_PROJECTS));
}
// Members initialise in their order in the class, so the four key references bind after rt::File
// has received its decl.
FileListFile::FileListFile()
    : rt::File(fileListDecl()),
      KPROID(key("KPROID")),
      KSOURCECODE(key("KSOURCECODE")),
      KTAG(key("KTAG")),
      KFILEIDNAME(key("KFILEIDNAME")) {
  setName(nameOf(G_FILELIST));
}
LangFile::LangFile() : rt::File(langFileDecl()), LOOKUPKEY(key("LOOKUPKEY")) { setName(nameOf(G_LANGFILE)); }
// Like the other files, it takes its name from a global; it alone also gets an owner callback.
DictFile::DictFile() : rt::File(stringManagerDictDecl()), LOOKUPKEY(key("LOOKUPKEY")) {
  setName(nameOf(G_DCT));
  // The password in force at each open; never kept anywhere else.
  setOwner([] { return rt::dictionaryPassword(); });
}
SourceFile::SourceFile() : rt::File(sourceFileDecl()) { setName(nameOf(G_SOU)); }
CodesFile::CodesFile() : rt::File(codesDecl()), KCODID(key("KCODID")), KTAG(key("KTAG")), KCODE(key("KCODE")) {
  setName(nameOf(G_COD));
}
LabelsFile::LabelsFile() : rt::File(labelsDecl()), KLABEL(key("KLABEL")) { setName(nameOf(G_LABELS)); }

// The objects exist for the library's whole life; this file is their one
// module, so they are built in this order when it loads and destroyed in
// the reverse order when it unloads. Nothing is done with them before
// start-up (zlsmf.h).
CtlFile CTL;
// Within this file, namespace-scope objects are initialised in order of definition, so by the time
// the managers below take addresses such as &STRINGS.KSOURCE, every file object is already built.
StringsFile STRINGS;
// STR and STRINGS denote one object; the alias adds no separate state.
StringsFile& STR = STRINGS;
ProjectsFile PROJECTS;
ProjectsFile& PRO = PROJECTS;
FileListFile FILELIST;
FileListFile& FIL = FILELIST;
LangFile LANGFILE;
LangFile& LTF = LANGFILE;
DictFile DICTFILE;
DictFile& DCT = DICTFILE;
SourceFile SOURCEFILE;
SourceFile& SOU = SOURCEFILE;
CodesFile CODES;
CodesFile& COD = CODES;
LabelsFile LABELS;
LabelsFile& LAB = LABELS;

// These are constant-initialised to null, so they read null before any code runs. Each one is then
// set and cleared through the reference its manager below holds.
cl::FileManager *ACCESS_CTL = nullptr, *ACCESS_STRINGS = nullptr, *ACCESS_PROJECTS = nullptr,
                *ACCESS_FILELIST = nullptr, *ACCESS_LANGFILE = nullptr, *ACCESS_DICTFILE = nullptr,
                *ACCESS_SOURCEFILE = nullptr, *ACCESS_CODES = nullptr, *ACCESS_LABELS = nullptr;
cl::RelationManager *RELATE_CTL = nullptr, *RELATE_STRINGS = nullptr, *RELATE_PROJECTS = nullptr,
                    *RELATE_FILELIST = nullptr, *RELATE_LANGFILE = nullptr, *RELATE_DICTFILE = nullptr,
                    *RELATE_SOURCEFILE = nullptr, *RELATE_CODES = nullptr, *RELATE_LABELS = nullptr;

// ---- the managers ------------------------------------------------------------------

namespace {

// Holds what AddKey receives for one key: the key, its description and whether it is
// auto-numbered. Auto-numbering is true only for PROJECTS.KPROID and CODES.KCODID.
struct KeySetup {
  rt::Key* key;
  const char* description;
  bool autoNumber;
};

// The file manager of one file: the class library's, set up with the file's
// keys, Create and LockRecover.
class DataFileManager : public cl::FileManager {
 public:
  // access_ binds to the exported pointer itself, so writing it publishes this manager as
  // ACCESS_<label>.
  DataFileManager(rt::File& file, std::vector<KeySetup> keys, cl::FileManager*& access)
      : file_(file), keys_(std::move(keys)), access_(access) {}

  using cl::FileManager::Init;
  // The keys are added in vector order after the base set-up, and the ACCESS_ pointer is written
  // last. As a result, ACCESS_ turns non-null only once the keys are in place.
  void Init(cl::ErrorClass* errors) {
    cl::FileManager::Init(file_, errors);
    Create = true;
    LockRecover = 10;
    for (const KeySetup& k : keys_) AddKey(*k.key, k.description, k.autoNumber);
    access_ = this;
  }
  // ACCESS_ is cleared after the base release, so the pointer goes null only once the manager has
  // been released.
  void Kill() override {
    cl::FileManager::Kill();
    access_ = nullptr;
  }
  // This is true only between Init and Kill, since Init writes this object into the exported
  // pointer and Kill writes null.
  bool IsSetUp() const { return access_ == this; }

 private:
  rt::File& file_;
  std::vector<KeySetup> keys_;
  cl::FileManager*& access_;
};

// The relation manager of one file, over its file manager, with
// transaction framing on; `relations` adds the file's relations.
class DataRelationManager : public cl::RelationManager {
 public:
  // relations is optional; an empty function adds nothing, which is the case for every file except
  // PROJECTS and FILELIST.
  DataRelationManager(DataFileManager& fm, cl::RelationManager*& relate,
                      std::function<void(DataRelationManager&)> relations = {})
      : fm_(fm), relate_(relate), relations_(std::move(relations)) {}

  // Publishes the manager as RELATE_<label> before it is set up; InitFileManagers binds all nine
  // before any Init.
  void Bind() { relate_ = this; }
  using cl::RelationManager::Init;
  // The file manager is set up first because the base set-up is handed it. The relations come
  // last, once the base is ready.
  void Init(cl::ErrorClass* errors) {
    fm_.Init(errors);
    cl::RelationManager::Init(fm_, true);
    if (relations_) relations_(*this);
  }
  // The file manager is released first and then the relation manager, and RELATE_ is cleared last.
  void Kill() override {
    fm_.Kill();
    cl::RelationManager::Kill();
    relate_ = nullptr;
  }
  DataFileManager& fileManager() { return fm_; }

 private:
  DataFileManager& fm_;
  cl::RelationManager*& relate_;
  std::function<void(DataRelationManager&)> relations_;
};

// There is one manager per file, each given the addresses of its file's key objects; CTL and
// SOURCEFILE have no keys to add.
DataFileManager accessCtl(CTL, {}, ACCESS_CTL);
DataFileManager accessStrings(STRINGS, {{&STRINGS.KSOURCE, "STR:KSOURCE", false}}, ACCESS_STRINGS);
DataFileManager accessProjects(PROJECTS,
                               {{&PROJECTS.KPROID, "Pro:KProID", true}, {&PROJECTS.KPROJECT, "Pro:KProject", false}},
                               ACCESS_PROJECTS);
DataFileManager accessFileList(FILELIST,
                               {{&FILELIST.KPROID, "FIL:KProID", false},
                                {&FILELIST.KSOURCECODE, "FIL:KSourceCode", false},
                                {&FILELIST.KTAG, "Tagged files", false},
                                {&FILELIST.KFILEIDNAME, "Two Part id and Name key", false}},
                               ACCESS_FILELIST);
DataFileManager accessLangFile(LANGFILE, {{&LANGFILE.LOOKUPKEY, "Ltf:LOOKUPKEY", false}}, ACCESS_LANGFILE);
DataFileManager accessDictFile(DICTFILE, {{&DICTFILE.LOOKUPKEY, "Dct:LookupKey", false}}, ACCESS_DICTFILE);
DataFileManager accessSourceFile(SOURCEFILE, {}, ACCESS_SOURCEFILE);
DataFileManager accessCodes(
    CODES, {{&CODES.KCODID, "Code Key", true}, {&CODES.KTAG, "Tagged codes", false}, {&CODES.KCODE, "by Code", false}},
    ACCESS_CODES);
DataFileManager accessLabels(LABELS, {{&LABELS.KLABEL, "By Label", false}}, ACCESS_LABELS);

// Declared ahead so that relateProjects' lambda can name relateFileList. The lambda runs only
// during Init, by which time both objects exist.
extern DataRelationManager relateFileList;

DataRelationManager relateCtl(accessCtl, RELATE_CTL);
DataRelationManager relateStrings(accessStrings, RELATE_STRINGS);
// A project owns its file-list rows: changing a project leaves them alone,
// a project that still has rows cannot be deleted.
DataRelationManager relateProjects(accessProjects, RELATE_PROJECTS, [](DataRelationManager& rm) {
  // The relation runs through FILELIST.KPROID, and the link below pairs the PROID of PROJECTS with
  // the PROID of FILELIST.
  rm.AddRelation(relateFileList, cl::RINone, cl::RIRestrict, FILELIST.KPROID);
  rm.AddRelationLink("PRO:PROID", "FIL:PROID");
});
// FILELIST records the relation from its own side, back to PROJECTS, with no rules given.
DataRelationManager relateFileList(accessFileList, RELATE_FILELIST,
                                   [](DataRelationManager& rm) { rm.AddRelation(relateProjects); });
DataRelationManager relateLangFile(accessLangFile, RELATE_LANGFILE);
DataRelationManager relateDictFile(accessDictFile, RELATE_DICTFILE);
DataRelationManager relateSourceFile(accessSourceFile, RELATE_SOURCEFILE);
DataRelationManager relateCodes(accessCodes, RELATE_CODES);
DataRelationManager relateLabels(accessLabels, RELATE_LABELS);

// In the file order.
DataRelationManager* const kRelationManagers[] = {&relateCtl,        &relateStrings,  &relateProjects,
                                                  &relateFileList,   &relateLangFile, &relateDictFile,
                                                  &relateSourceFile, &relateCodes,    &relateLabels};

std::mutex managersMutex;  // set-up, release and re-targeting of the managers

}  // namespace

// Binding all nine first makes every RELATE_ pointer non-null while any Init runs. The set-ups
// then follow kRelationManagers order, so PROJECTS adds its relation to FILELIST before FILELIST's
// own Init.
void InitFileManagers(cl::ErrorClass* errors) {
  std::lock_guard<std::mutex> g(managersMutex);
  for (DataRelationManager* rm : kRelationManagers) rm->Bind();
  for (DataRelationManager* rm : kRelationManagers) rm->Init(errors);
}

// Each relation manager's Kill releases its file manager first, so the nine pairs go in file order
// and each pair clears ACCESS_ before RELATE_.
void KillFileManagers() {
  std::lock_guard<std::mutex> g(managersMutex);
  for (DataRelationManager* rm : kRelationManagers) rm->Kill();
}

// Only managers whose ACCESS_ pointer holds them get the new error manager. Called before
// InitFileManagers, it therefore changes nothing, and it never releases or re-creates a manager.
void RetargetFileManagers(cl::ErrorClass* errors) {
  std::lock_guard<std::mutex> g(managersMutex);
  for (DataRelationManager* rm : kRelationManagers)
    if (rm->fileManager().IsSetUp()) rm->fileManager().Errors = errors;
}

// Takes no mutex: it touches only record buffers, and for THREAD files only the calling thread's.
void ClearRecordBuffers() {
  for (rt::File* f : std::initializer_list<rt::File*>{&CTL, &STRINGS, &PROJECTS, &FILELIST, &LANGFILE, &DICTFILE,
                                                      &SOURCEFILE, &CODES, &LABELS})
    f->clear();
}

}  // namespace zl
