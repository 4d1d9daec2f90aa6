// The string manager's nine data files: their declarations, record buffers
// and keys, their file and relation managers, and the one relation between
// them (PROJECTS 1:n FILELIST, delete restricted).
//
// Each file is an rt::File whose fields and keys are members, so a file is
// used by its label (PROJECTS.open()) and its record by its prefix
// (PRO.PROJECT = "Demo", PRO.KPROJECT); both names denote the same object.
// Every file but SOURCEFILE is THREAD: each thread has its own record buffer
// and open state, while the NAME globals (globals.h) and the managers are one
// copy for the process. A file's name is read from its NAME global each time
// the file is opened; CTL is always "CTL" in the current folder.
//
// The managers are reached through ACCESS_<label> and RELATE_<label>, null
// while they are not set up (before InitFileManagers, after
// KillFileManagers). Every file manager creates a missing file when opening
// it and reports through the error manager given to InitFileManagers.
//
// DICTFILE, the dictionary, is OWNER and ENCRYPT: it is opened under the
// dictionary password in force (rt::dictionaryPassword()), enciphered with
// it, and fails to open (36) under any other password, without being changed.
#pragma once

#include "library/dictionary_file.h"
#include "platform/classlib/errorclass.h"
#include "platform/classlib/filemanager.h"
#include "platform/classlib/relationmanager.h"
#include "platform/files/file.h"
#include "strman/data/fields.h"

namespace zl {

// The declarations, for programs that open these files with their own
// rt::File (the dictionary's is shared by every program that reads one).
rt::FileDecl ctlDecl();
rt::FileDecl stringsDecl();
rt::FileDecl projectsDecl();
rt::FileDecl fileListDecl();
rt::FileDecl langFileDecl();
rt::FileDecl stringManagerDictDecl();  // dictFileDecl() (library/dictionary_file.h) as a THREAD file
rt::FileDecl sourceFileDecl();
rt::FileDecl codesDecl();
rt::FileDecl labelsDecl();

// CTL: the string manager's settings record (one record, no key), 304 bytes.
class CtlFile : public rt::File {
 public:
  CtlFile();
  LongField USRID{*this, "USRID"};
  TextField PATHTOFILES{*this, "PATHTOFILES"};  // the data folder
  TextField FLAGS{*this, "FLAGS"};
  TextField COLLATINGSTRING{*this, "COLLATINGSTRING"};
  LongField CODIDLANGTOEDIT{*this, "CODIDLANGTOEDIT"};
  LongField CODID{*this, "CODID"};
  LongField PROID{*this, "PROID"};
};

// STRINGS: a string translation file, 510 bytes.
class StringsFile : public rt::File {
 public:
  StringsFile();
  TextField SOURCE{*this, "SOURCE"};
  TextField REPLACEMENT{*this, "REPLACEMENT"};
  rt::Key& KSOURCE;  // OPT, PRIMARY, unique, exact
};

// PROJECTS: one record per project, 224 bytes.
class ProjectsFile : public rt::File {
 public:
  ProjectsFile();
  LongField PROID{*this, "PROID"};  // auto-numbered
  TextField PROJECT{*this, "PROJECT"};
  TextField RESOURCEFILENAME{*this, "RESOURCEFILENAME"};  // the project's language file
  TextField ENVIRNMENTFILE{*this, "ENVIRNMENTFILE"};
  ByteField TAGGEDFILES{*this, "TAGGEDFILES"};
  ByteField CLEARFILE{*this, "CLEARFILE"};
  ByteField TAGGEDLANGUAGES{*this, "TAGGEDLANGUAGES"};
  TextField COLLATINGFILE{*this, "COLLATINGFILE"};  // CSTRING(65)
  ULongField FLAGS{*this, "FLAGS"};                 // 20h: pictures are imported
  rt::Key& KPROID;                                  // OPT, NOCASE, unique
  rt::Key& KPROJECT;                                // OPT, NOCASE, unique
};

// FILELIST: the source files of the projects, 130 bytes.
class FileListFile : public rt::File {
 public:
  FileListFile();
  LongField PROID{*this, "PROID"};
  TextField FILENAME{*this, "FILENAME"};
  TextField DESCRIPTION{*this, "DESCRIPTION"};
  ByteField TAG{*this, "TAG"};
  ByteField SOURCEFILE{*this, "SOURCEFILE"};  // 1: a source file, 0: a typed text file
  rt::Key& KPROID;                            // DUP, NOCASE
  rt::Key& KSOURCECODE;                       // DUP, OPT, NOCASE
  rt::Key& KTAG;                              // DUP, OPT, NOCASE
  rt::Key& KFILEIDNAME;                       // PROID + FILENAME: DUP, OPT, NOCASE
};

// LANGFILE: a typed translation file (the project's language file), 520 bytes.
class LangFile : public rt::File {
 public:
  LangFile();
  TextField LOOKUP{*this, "LOOKUP"};
  TextField LUHOTKEY{*this, "LUHOTKEY"};
  TextField REPLACEMENT{*this, "REPLACEMENT"};
  TextField REPHOTKEY{*this, "REPHOTKEY"};
  TextField ENTRYTYPE{*this, "ENTRYTYPE"};
  rt::Key& LOOKUPKEY;  // LOOKUP + ENTRYTYPE: unique, exact, every record
};

// DICTFILE: the dictionary, 519 bytes; OWNER, ENCRYPT, RECLAIM.
class DictFile : public rt::File {
 public:
  DictFile();
  TextField LANGUAGE{*this, "LANGUAGE"};  // language code, lower case
  TextField LOOKUP{*this, "LOOKUP"};
  TextField LUHOTKEY{*this, "LUHOTKEY"};
  TextField REPLACEMENT{*this, "REPLACEMENT"};
  TextField REPHOTKEY{*this, "REPHOTKEY"};
  LongField ADDED{*this, "ADDED"};  // standard date
  rt::Key& LOOKUPKEY;               // LANGUAGE + LOOKUP: OPT, unique, exact
};

// SOURCEFILE: a source or text file read line by line (not THREAD).
class SourceFile : public rt::File {
 public:
  SourceFile();
  TextField STR{*this, "STR"};  // STRING(275)
};

// CODES: the language codes, 33 bytes.
class CodesFile : public rt::File {
 public:
  CodesFile();
  ULongField CODID{*this, "CODID"};  // auto-numbered
  TextField COD{*this, "COD"};       // three lower-case letters
  ByteField TAG{*this, "TAG"};
  TextField DESCRIPTIONS{*this, "DESCRIPTIONS"};
  rt::Key& KCODID;  // OPT, NOCASE, PRIMARY
  rt::Key& KTAG;    // DUP, OPT, NOCASE
  rt::Key& KCODE;   // DUP, OPT, NOCASE
};

// LABELS: extra keywords for the source import, 104 bytes.
class LabelsFile : public rt::File {
 public:
  LabelsFile();
  TextField LABEL{*this, "LABEL"};
  ULongField FLAGS{*this, "FLAGS"};  // bit 0: remove the keyword instead of adding it
  TextField TYPE{*this, "TYPE"};     // CSTRING(20): entry type of its literals
  rt::Key& KLABEL;                   // OPT, NOCASE, PRIMARY
};

// The files by label, and their records by prefix.
extern CtlFile CTL;
extern StringsFile STRINGS;
extern StringsFile& STR;
extern ProjectsFile PROJECTS;
extern ProjectsFile& PRO;
extern FileListFile FILELIST;
extern FileListFile& FIL;
extern LangFile LANGFILE;
extern LangFile& LTF;
extern DictFile DICTFILE;
extern DictFile& DCT;
extern SourceFile SOURCEFILE;
extern SourceFile& SOU;
extern CodesFile CODES;
extern CodesFile& COD;
extern LabelsFile LABELS;
extern LabelsFile& LAB;

// The managers in force (null while not set up).
extern cl::FileManager* ACCESS_CTL;
extern cl::FileManager* ACCESS_STRINGS;
extern cl::FileManager* ACCESS_PROJECTS;
extern cl::FileManager* ACCESS_FILELIST;
extern cl::FileManager* ACCESS_LANGFILE;
extern cl::FileManager* ACCESS_DICTFILE;
extern cl::FileManager* ACCESS_SOURCEFILE;
extern cl::FileManager* ACCESS_CODES;
extern cl::FileManager* ACCESS_LABELS;
extern cl::RelationManager* RELATE_CTL;
extern cl::RelationManager* RELATE_STRINGS;
extern cl::RelationManager* RELATE_PROJECTS;
extern cl::RelationManager* RELATE_FILELIST;
extern cl::RelationManager* RELATE_LANGFILE;
extern cl::RelationManager* RELATE_DICTFILE;
extern cl::RelationManager* RELATE_SOURCEFILE;
extern cl::RelationManager* RELATE_CODES;
extern cl::RelationManager* RELATE_LABELS;

// Sets every RELATE_ reference, then sets up the relation managers (each
// first its file manager, which sets its ACCESS_ reference last) in the
// order CTL, STRINGS, PROJECTS, FILELIST, LANGFILE, DICTFILE, SOURCEFILE,
// CODES, LABELS, all reporting through `errors`.
void InitFileManagers(cl::ErrorClass* errors);
// Releases them in the same order, each file manager first (its ACCESS_
// reference cleared), then its relation manager (RELATE_ cleared).
void KillFileManagers();
// Makes every file manager that is set up report through `errors` from now
// on, leaving everything else as it is: files other threads have open
// through the managers stay open and counted.
void RetargetFileManagers(cl::ErrorClass* errors);

// CLEAR of the calling thread's record buffer of every file.
void ClearRecordBuffers();

}  // namespace zl
