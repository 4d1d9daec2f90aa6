// Scratch folder, two related files (projects and their file lists) and
// their managers, shared by the class-library tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/classlib/errorclass.h"
#include "platform/classlib/filemanager.h"
#include "platform/classlib/relationmanager.h"
#include "platform/files/file.h"
#include "tests/support/errors.h"
#include "tests/support/scratch.h"

namespace cltest {

using zltest::RecordingErrors;

// A 24-byte record: a 4-byte Long PROID at offset 0, then a 20-byte PROJECT string at offset 4.
// The id key is the primary one, and the name key ignores case, so "Alpha" and "ALPHA" collide on
// it.
inline rt::FileDecl projectsDecl() {
  rt::FileDecl d;
  d.label = "PROJECTS";
  d.prefix = "PRO";
  d.recordSize = 24;
  d.fields = {{"PROID", rt::FieldType::Long, 0, 4}, {"PROJECT", rt::FieldType::String, 4, 20}};
  rt::KeyDecl id{"PRO:KPROID", {"PROID"}};
  id.primary = true;
  rt::KeyDecl name{"PRO:KPROJECT", {"PROJECT"}};
  name.nocase = true;
  d.keys = {id, name};
  d.create = d.thread = true;
  return d;
}

// 69 bytes = 4 (PROID) + 64 (FILENAME) + 1 (TAG). Both keys are marked dup because many rows share
// a project id or a tag value.
inline rt::FileDecl fileListDecl() {
  rt::FileDecl d;
  d.label = "FILELIST";
  d.prefix = "FIL";
  d.recordSize = 69;
  d.fields = {{"PROID", rt::FieldType::Long, 0, 4},
              {"FILENAME", rt::FieldType::String, 4, 64},
              {"TAG", rt::FieldType::Byte, 68, 1}};
  rt::KeyDecl byProject{"FIL:KPROID", {"PROID"}};
  byProject.dup = true;
  rt::KeyDecl byTag{"FIL:KTAG", {"TAG"}};
  byTag.dup = true;
  d.keys = {byProject, byTag};
  d.create = d.thread = true;
  return d;
}

// Both files with their file and relation managers; `deleteRule` is the
// projects-to-file-list delete rule.
struct Data {
  // The order matters. The file managers take the files after their names are set, and the
  // relation managers take the file managers. The relation from projects to the file list uses
  // RINone on update and `deleteRule` on delete, joined PRO:PROID to FIL:PROID over FIL:KPROID.
  // The file list then gets the reverse relation back to projects.
  explicit Data(const std::filesystem::path& dir, int deleteRule = cl::RIRestrict, bool useLogout = true)
      : projects(projectsDecl()), fileList(fileListDecl()) {
    projectsName = (dir / "projects.tps").string();
    fileListName = (dir / "filelist.tps").string();
    // Each file keeps the address of a name member, and these members live exactly as long as this
    // Data object.
    projects.setName(&projectsName);
    fileList.setName(&fileListName);
    errors.Init();
    proFm.Init(projects, &errors);
    proFm.Create = true;
    proFm.AddKey("PRO:KPROID", "Pro:KProID", true);
    proFm.AddKey("PRO:KPROJECT", "Pro:KProject");
    filFm.Init(fileList, &errors);
    filFm.Create = true;
    filFm.AddKey("FIL:KPROID", "FIL:KProID");
    proRm.Init(proFm, useLogout);
    filRm.Init(filFm, useLogout);
    proRm.AddRelation(filRm, cl::RINone, deleteRule, fileList.key("FIL:KPROID"));
    proRm.AddRelationLink("PRO:PROID", "FIL:PROID");
    filRm.AddRelation(proRm);
  }
  // Adds a project (auto-numbered) and `files` file-list rows; returns its id.
  int addProject(const std::string& name, int files) {
    // The id is read from the buffer after Insert, so it is the number the insert assigned. For
    // example, addProject("A", 2) adds rows A_0.clw and A_1.clw carrying that id.
    proFm.PrimeRecord();
    projects.setText("PRO:PROJECT", name);
    EXPECT_EQ(proFm.Insert(), cl::Level::Benign);
    int id = static_cast<int>(projects.number("PRO:PROID"));
    for (int i = 0; i < files; ++i) {
      // The buffer is cleared for each row so fields from the previous row, such as TAG, do not
      // carry over.
      fileList.clear();
      fileList.setNumber("FIL:PROID", id);
      fileList.setText("FIL:FILENAME", name + "_" + std::to_string(i) + ".clw");
      EXPECT_EQ(filFm.Insert(), cl::Level::Benign);
    }
    return id;
  }
  // Reads the project with this id into the buffer.
  bool fetchProject(int id) {
    // Clearing first leaves PROID as the only value set before the primary-key fetch. The result
    // is true only for a Benign fetch.
    projects.clear();
    projects.setNumber("PRO:PROID", id);
    return proFm.TryFetch(projects.key("PRO:KPROID")) == cl::Level::Benign;
  }
  // Counts by walking the whole file in record order rather than through a key, so the file must
  // already be open.
  long rowsOf(int id) {
    long n = 0;
    fileList.set();
    while (fileList.next())
      if (fileList.number("FIL:PROID") == id) ++n;
    return n;
  }

  std::string projectsName, fileListName;
  rt::File projects, fileList;
  RecordingErrors errors;
  cl::FileManager proFm, filFm;
  cl::RelationManager proRm, filRm;
};

class ClasslibTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = scratch.path();
    ASSERT_FALSE(dir.empty());
  }
  zltest::ScratchFolder scratch{"zlclasslib"};
  std::filesystem::path dir;
};

}  // namespace cltest
