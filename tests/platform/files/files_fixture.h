// Shared declarations and a scratch folder for the file-layer tests.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/core/errors.h"
#include "platform/files/file.h"
#include "tests/support/scratch.h"

namespace zltest {

// Each test gets its own scratch folder from `scratch`, and SetUp copies its path into `dir`, so
// `scratch` must be declared before `dir` and used only after SetUp.
class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = scratch.path();
    // A fatal assertion in SetUp stops the test before its body runs, so no test works against an
    // empty folder path.
    ASSERT_FALSE(dir.empty());
  }
  std::string path(const std::string& leaf) const { return (dir / leaf).string(); }
  // Reads the file in binary so no bytes change; a file that can't be opened reads as an empty
  // string.
  static std::string slurp(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  ScratchFolder scratch{"zlfiles"};
  std::filesystem::path dir;
};

// The typed translation file: 520 bytes, one unique exact key of two components.
inline rt::FileDecl langDecl() {
  rt::FileDecl d;
  d.label = "LANGFILE";
  d.prefix = "LTF";
  d.recordSize = 520;
  // Offsets and sizes run end to end without gaps: 0+255=255, 255+1=256, 256+255=511, 511+1=512,
  // 512+8=520, which is the record size.
  d.fields = {{"LOOKUP", rt::FieldType::String, 0, 255},
              {"LUHOTKEY", rt::FieldType::String, 255, 1},
              {"REPLACEMENT", rt::FieldType::String, 256, 255},
              {"REPHOTKEY", rt::FieldType::String, 511, 1},
              {"ENTRYTYPE", rt::FieldType::String, 512, 8}};
  // Its components are two fields, LOOKUP then ENTRYTYPE, so two records clash only when both
  // match.
  d.keys = {{"LTF:LOOKUPKEY", {"LOOKUP", "ENTRYTYPE"}}};
  d.create = d.thread = true;
  return d;
}

// Language codes: OPT NOCASE PRIMARY number key, DUP keys on a byte and a string.
inline rt::FileDecl codesDecl() {
  rt::FileDecl d;
  d.label = "CODES";
  d.prefix = "COD";
  d.recordSize = 33;
  // CODID, COD, TAG and DESCRIPTIONS take 4+3+1+25=33 bytes, the record size.
  d.fields = {{"CODID", rt::FieldType::ULong, 0, 4},
              {"COD", rt::FieldType::String, 4, 3},
              {"TAG", rt::FieldType::Byte, 7, 1},
              {"DESCRIPTIONS", rt::FieldType::String, 8, 25}};
  rt::KeyDecl id{"COD:KCODID", {"COD:CODID"}};
  id.opt = id.nocase = id.primary = true;
  rt::KeyDecl tag{"COD:KTAG", {"COD:TAG"}};
  tag.dup = tag.opt = tag.nocase = true;
  rt::KeyDecl code{"COD:KCODE", {"COD:COD"}};
  code.dup = code.opt = code.nocase = true;
  d.keys = {id, tag, code};
  d.create = d.thread = true;
  return d;
}

// Labels: one OPT NOCASE PRIMARY unique string key.
inline rt::FileDecl labelsDecl() {
  rt::FileDecl d;
  d.label = "LABELS";
  d.prefix = "LAB";
  d.recordSize = 104;
  // 80+4=84 and 84+20=104, so TYPE ends exactly at the record's end.
  d.fields = {{"LABEL", rt::FieldType::String, 0, 80},
              {"FLAGS", rt::FieldType::ULong, 80, 4},
              {"TYPE", rt::FieldType::CString, 84, 20}};
  rt::KeyDecl k{"LAB:KLABEL", {"LABEL"}};
  k.opt = k.nocase = k.primary = true;
  d.keys = {k};
  d.create = d.thread = true;
  return d;
}

// The dictionary: OWNER, ENCRYPT, one OPT unique exact key of two components.
inline rt::FileDecl dictDecl(bool encrypt = true) {
  rt::FileDecl d;
  d.label = "DICTFILE";
  d.prefix = "DCT";
  d.recordSize = 519;
  // The field ranges are contiguous: 3+255=258, +1=259, +255=514, +1=515, +4=519, the record size.
  d.fields = {{"LANGUAGE", rt::FieldType::String, 0, 3},    {"LOOKUP", rt::FieldType::String, 3, 255},
              {"LUHOTKEY", rt::FieldType::String, 258, 1},  {"REPLACEMENT", rt::FieldType::String, 259, 255},
              {"REPHOTKEY", rt::FieldType::String, 514, 1}, {"ADDED", rt::FieldType::Long, 515, 4}};
  rt::KeyDecl k{"DCT:LOOKUPKEY", {"LANGUAGE", "LOOKUP"}};
  k.opt = true;
  d.keys = {k};
  d.owner = true;
  // Encryption is on by default, and callers pass false to get a file without it.
  d.encrypt = encrypt;
  d.create = d.reclaim = d.thread = true;
  return d;
}

// The project file list: four keys, two of them with several components.
inline rt::FileDecl fileListDecl() {
  rt::FileDecl d;
  d.label = "FILELIST";
  d.prefix = "FIL";
  d.recordSize = 130;
  // The field ranges are contiguous: 4+64=68, +60=128, +1=129, +1=130, the record size.
  d.fields = {{"PROID", rt::FieldType::Long, 0, 4},
              {"FILENAME", rt::FieldType::String, 4, 64},
              {"DESCRIPTION", rt::FieldType::String, 68, 60},
              {"TAG", rt::FieldType::Byte, 128, 1},
              {"SOURCEFILE", rt::FieldType::Byte, 129, 1}};
  rt::KeyDecl byProject{"FIL:KPROID", {"PROID"}};
  byProject.dup = byProject.nocase = true;
  rt::KeyDecl bySource{"FIL:KSOURCECODE", {"SOURCEFILE"}};
  bySource.dup = bySource.opt = bySource.nocase = true;
  rt::KeyDecl byTag{"FIL:KTAG", {"TAG"}};
  byTag.dup = byTag.opt = byTag.nocase = true;
  // This key orders by project first and by file name within it; its components are the same PROID
  // field that byProject uses alone.
  rt::KeyDecl byName{"FIL:KFILEIDNAME", {"PROID", "FILENAME"}};
  byName.dup = byName.opt = byName.nocase = true;
  d.keys = {byProject, bySource, byTag, byName};
  d.create = d.thread = true;
  return d;
}

// Projects, reduced to the fields the tests read.
inline rt::FileDecl projectsDecl() {
  rt::FileDecl d;
  d.label = "PROJECTS";
  d.prefix = "PRO";
  d.recordSize = 224;
  // Only the first 24 of the 224 bytes are given fields, and this file declares no keys.
  d.fields = {{"PROID", rt::FieldType::Long, 0, 4}, {"PROJECT", rt::FieldType::String, 4, 20}};
  d.create = d.thread = true;
  return d;
}

}  // namespace zltest
