// File and relation managers: counted opens, create on open, auto-numbers,
// duplicate keys, restricted and cascading deletes, update rules.
#include <gtest/gtest.h>

#include "classlib_fixture.h"
#include "platform/core/errors.h"

namespace {
// Each test here takes the fixture's dir as the folder that holds the data files, so a test's
// files do not outlast it.
class RelationTest : public cltest::ClasslibTest {};
}  // namespace

TEST_F(RelationTest, OpenCreatesMissingFilesAndFollowsTheRelations) {
  cltest::Data data(dir);
  // Only the child's relation manager is opened here, yet both files must end up open.
  ASSERT_EQ(data.filRm.Open(), cl::Level::Benign);  // opens the parent through the many-to-one relation
  EXPECT_TRUE(data.projects.isOpen());
  EXPECT_TRUE(data.fileList.isOpen());
  // This second open of the projects file adds to its open count, so closing filRm next leaves the
  // projects file open because proFm still holds it.
  ASSERT_EQ(data.proFm.Open(), cl::Level::Benign);  // counted
  data.filRm.Close();
  EXPECT_TRUE(data.projects.isOpen());
  // Closing proFm ends the last open on the projects file, and after it neither file is open.
  data.proFm.Close();
  EXPECT_FALSE(data.projects.isOpen());
  EXPECT_FALSE(data.fileList.isOpen());

  // Without Create a missing file is an error reported with its name.
  data.projectsName = (dir / "missing.tps").string();
  // With Create off, Open on a missing file returns Fatal and shows exactly one error whose text
  // contains the file name.
  data.proFm.Create = false;
  EXPECT_EQ(data.proFm.Open(), cl::Level::Fatal);
  ASSERT_EQ(data.errors.shown.size(), 1u);
  EXPECT_NE(data.errors.shown[0].text.find("missing.tps"), std::string::npos);
  // TryOpen fails on the same file with the milder Notify and adds no shown error, so the count
  // stays at one.
  EXPECT_EQ(data.proFm.TryOpen(), cl::Level::Notify);
  EXPECT_EQ(data.errors.shown.size(), 1u);  // Try... reports nothing
}

TEST_F(RelationTest, AutoNumbersFollowTheHighestNumber) {
  cltest::Data data(dir);
  ASSERT_EQ(data.proRm.Open(), cl::Level::Benign);
  // The second argument is zero, so no child rows are added; in an empty file the auto-number
  // starts at 1 and then goes to 2.
  EXPECT_EQ(data.addProject("A", 0), 1);
  EXPECT_EQ(data.addProject("B", 0), 2);
  // A number given by hand is kept; the next one follows it.
  data.projects.clear();
  // The ID 40 is set by hand; the insert keeps it, and the next auto-number is 40 + 1 = 41.
  data.projects.setNumber("PRO:PROID", 40);
  data.projects.setText("PRO:PROJECT", "C");
  ASSERT_EQ(data.proFm.Insert(), cl::Level::Benign);
  EXPECT_EQ(data.addProject("D", 0), 41);
  // A primed number taken meanwhile by another insert moves on.
  data.proFm.PrimeRecord();
  EXPECT_EQ(data.projects.number("PRO:PROID"), 42);
  std::string primed = data.proFm.SaveBuffer();
  // Another insert takes 42 while the primed copy waits.
  EXPECT_EQ(data.addProject("E", 0), 42);
  data.proFm.RestoreBuffer(primed);
  data.projects.setText("PRO:PROJECT", "F");
  // The restored buffer still holds 42, which is now taken, so the insert moves on to 43 and shows
  // no error.
  ASSERT_EQ(data.proFm.Insert(), cl::Level::Benign);
  EXPECT_EQ(data.projects.number("PRO:PROID"), 43);
  EXPECT_TRUE(data.errors.shown.empty());
  data.proRm.Close();
}

TEST_F(RelationTest, DuplicateKeyIsReportedWithTheKeyDescription) {
  cltest::Data data(dir);
  ASSERT_EQ(data.proRm.Open(), cl::Level::Benign);
  data.addProject("Same", 0);
  data.proFm.PrimeRecord();
  // ID 1 is the number that addProject gave "Same", so this key value already exists.
  data.projects.setNumber("PRO:PROID", 1);  // clashes with the primary key, which is not auto here
  // This FileManager is set up straight on the projects file with the two keys and no auto-number,
  // so the hand-set ID 1 reaches the duplicate check unchanged.
  cl::FileManager plain;
  plain.Init(data.projects, &data.errors);
  // The second argument is the key's description, and it is what the error text must contain.
  plain.AddKey("PRO:KPROID", "Pro:KProID");
  plain.AddKey("PRO:KPROJECT", "Pro:KProject");
  data.projects.setText("PRO:PROJECT", "Other");
  // The clash gives Notify, one error captioned as a duplicate key that names Pro:KProID, and no
  // new record.
  EXPECT_EQ(plain.Insert(), cl::Level::Notify);
  ASSERT_EQ(data.errors.shown.size(), 1u);
  EXPECT_EQ(data.errors.shown[0].caption, "Duplicate Key Error");
  EXPECT_NE(data.errors.shown[0].text.find("Pro:KProID"), std::string::npos);
  EXPECT_EQ(data.projects.records(), 1);
  data.proRm.Close();
}

TEST_F(RelationTest, RestrictedDeleteIsRefusedWithError30AndChangesNothing) {
  cltest::Data data(dir);
  ASSERT_EQ(data.proRm.Open(), cl::Level::Benign);
  // Judging by the rowsOf check below, the second argument is how many file-list rows are added
  // under the new project.
  int withRows = data.addProject("WithRows", 3);
  int without = data.addProject("Empty", 0);

  ASSERT_TRUE(data.fetchProject(withRows));
  // Deleting a project that has child rows is refused: one error with the integrity caption and
  // RestrictDelete as LastId. The project and its three rows are still there afterwards.
  EXPECT_NE(data.proRm.Delete(false), cl::Level::Benign);
  ASSERT_EQ(data.errors.shown.size(), 1u);
  EXPECT_EQ(data.errors.shown[0].caption, "Referential Integrity Delete Error");
  EXPECT_EQ(data.errors.LastId, cl::Msg::RestrictDelete);
  EXPECT_TRUE(data.fetchProject(withRows));
  EXPECT_EQ(data.rowsOf(withRows), 3);

  ASSERT_TRUE(data.fetchProject(without));
  // A project with no child rows deletes normally, which leaves one project in the file.
  EXPECT_EQ(data.proRm.Delete(false), cl::Level::Benign);
  EXPECT_FALSE(data.fetchProject(without));
  EXPECT_EQ(data.projects.records(), 1);
  data.proRm.Close();
}

TEST_F(RelationTest, DeleteAsksFirstWhenTold) {
  cltest::Data data(dir);
  ASSERT_EQ(data.proRm.Open(), cl::Level::Benign);
  int id = data.addProject("Ask", 0);
  ASSERT_TRUE(data.fetchProject(id));
  // errors.reply is the answer given to the confirmation that Delete(true) asks. No gives Cancel
  // and keeps the record.
  data.errors.reply = rt::button::No;
  EXPECT_EQ(data.proRm.Delete(true), cl::Level::Cancel);
  EXPECT_TRUE(data.fetchProject(id));
  data.errors.reply = rt::button::Yes;
  // With Yes, the same call deletes the record.
  EXPECT_EQ(data.proRm.Delete(true), cl::Level::Benign);
  EXPECT_FALSE(data.fetchProject(id));
  data.proRm.Close();
}

TEST_F(RelationTest, CascadeDeleteRemovesTheChildrenAndClearEmptiesTheirLinks) {
  {
    // The second argument sets the delete rule that the relation uses.
    cltest::Data data(dir, cl::RICascade);
    ASSERT_EQ(data.proRm.Open(), cl::Level::Benign);
    int a = data.addProject("A", 3);
    int b = data.addProject("B", 2);
    ASSERT_TRUE(data.fetchProject(a));
    // Under the cascade rule, deleting A removes its three rows, leaves B's two rows alone, and
    // shows no error.
    EXPECT_EQ(data.proRm.Delete(false), cl::Level::Benign);
    EXPECT_FALSE(data.fetchProject(a));
    EXPECT_EQ(data.rowsOf(a), 0);
    EXPECT_EQ(data.rowsOf(b), 2);
    EXPECT_TRUE(data.errors.shown.empty());
    data.proRm.Close();
  }
  // Removing both files gives the RIClear block empty files, so its counts see only the rows it
  // adds itself.
  std::filesystem::remove(dir / "projects.tps");
  std::filesystem::remove(dir / "filelist.tps");
  {
    cltest::Data data(dir, cl::RIClear);
    ASSERT_EQ(data.proRm.Open(), cl::Level::Benign);
    int a = data.addProject("A", 2);
    ASSERT_TRUE(data.fetchProject(a));
    // Under the clear rule, A's two rows survive the delete with their link set to 0, so rowsOf(0)
    // counts them.
    EXPECT_EQ(data.proRm.Delete(false), cl::Level::Benign);
    EXPECT_EQ(data.rowsOf(a), 0);
    EXPECT_EQ(data.rowsOf(0), 2);
    data.proRm.Close();
  }
}

TEST_F(RelationTest, UpdateRulesFollowAChangedLink) {
  cltest::Data data(dir);
  ASSERT_EQ(data.proRm.Open(), cl::Level::Benign);
  int a = data.addProject("A", 2);
  // Update rule none (the default set-up): the children stay where they are.
  ASSERT_TRUE(data.fetchProject(a));
  // Renaming the project leaves PRO:PROID as it was, so the link does not change and the children
  // stay.
  data.projects.setText("PRO:PROJECT", "A2");
  EXPECT_EQ(data.proRm.Update(), cl::Level::Benign);
  ASSERT_TRUE(data.fetchProject(a));
  // Only the first two characters are compared, so whatever follows the new name in the field does
  // not matter.
  EXPECT_EQ(data.projects.text("PRO:PROJECT").substr(0, 2), "A2");

  // This is a second relation manager over the same proFm. AddRelation takes the child manager,
  // then the update rule, then the delete rule, then the child key.
  cl::RelationManager cascading;
  cascading.Init(data.proFm, true);
  cascading.AddRelation(data.filRm, cl::RICascade, cl::RIRestrict, data.fileList.key("FIL:KPROID"));
  // The link pairs the parent's PRO:PROID with the child's FIL:PROID. A change to the first is
  // what the update rule acts on.
  cascading.AddRelationLink("PRO:PROID", "FIL:PROID");
  ASSERT_TRUE(data.fetchProject(a));
  // When the key changes from a to 77, Update under the cascade rule moves both child rows to 77.
  data.projects.setNumber("PRO:PROID", 77);
  EXPECT_EQ(cascading.Update(), cl::Level::Benign);
  EXPECT_EQ(data.rowsOf(a), 0);
  EXPECT_EQ(data.rowsOf(77), 2);

  cl::RelationManager restricting;
  restricting.Init(data.proFm, true);
  restricting.AddRelation(data.filRm, cl::RIRestrict, cl::RIRestrict, data.fileList.key("FIL:KPROID"));
  restricting.AddRelationLink("PRO:PROID", "FIL:PROID");
  ASSERT_TRUE(data.fetchProject(77));
  // With a restrict update rule, changing 77 to 78 while rows point at 77 is refused with
  // RestrictUpdate. The record and its two rows stay at 77.
  data.projects.setNumber("PRO:PROID", 78);
  EXPECT_NE(restricting.Update(), cl::Level::Benign);
  EXPECT_EQ(data.errors.LastId, cl::Msg::RestrictUpdate);
  EXPECT_TRUE(data.fetchProject(77));
  EXPECT_EQ(data.rowsOf(77), 2);
  data.proRm.Close();
}

TEST_F(RelationTest, RefusalAfterACascadeRollsTheCascadeBack) {
  cltest::Data data(dir, cl::RICascade);
  // A second child file whose rows restrict the delete.
  std::string notesName = (dir / "notes.tps").string();
  // notes uses the file-list declaration, so it has FIL:PROID and FIL:KPROID, but it gets its own
  // file name.
  rt::File notes(cltest::fileListDecl());
  notes.setName(&notesName);
  cl::FileManager notesFm;
  notesFm.Init(notes, &data.errors);
  // Create is on so that proRm.Open can make notes.tps when it is not there yet.
  notesFm.Create = true;
  cl::RelationManager notesRm;
  notesRm.Init(notesFm, true);
  // Because this relation is added to proRm, proRm.Open also opens notes and proRm.Close also
  // closes it. Its delete rule restricts, while the file list under this Data cascades.
  data.proRm.AddRelation(notesRm, cl::RINone, cl::RIRestrict, notes.key("FIL:KPROID"));
  data.proRm.AddRelationLink("PRO:PROID", "FIL:PROID");

  ASSERT_EQ(data.proRm.Open(), cl::Level::Benign);
  ASSERT_TRUE(notes.isOpen());
  int id = data.addProject("A", 3);
  notes.clear();
  notes.setNumber("FIL:PROID", id);
  ASSERT_TRUE(notes.add());

  ASSERT_TRUE(data.fetchProject(id));
  // The cascade on the file list runs before notes refuses. The refusal names notes.tps, and the
  // checks below find the project, its three rows and the note all back in place.
  EXPECT_NE(data.proRm.Delete(false), cl::Level::Benign);
  EXPECT_EQ(data.errors.LastId, cl::Msg::RestrictDelete);
  EXPECT_NE(data.errors.shown.back().text.find("notes.tps"), std::string::npos);
  // The cascade on the file list had already run; the transaction undid it.
  EXPECT_TRUE(data.fetchProject(id));
  EXPECT_EQ(data.rowsOf(id), 3);
  EXPECT_EQ(notes.records(), 1);
  data.proRm.Close();
  EXPECT_FALSE(notes.isOpen());
}

TEST_F(RelationTest, OpeningAFileTheProgramOpenedItselfSucceeds) {
  cltest::Data data(dir);
  ASSERT_EQ(data.proFm.Open(), cl::Level::Benign);
  data.proFm.Close();
  // The file is opened directly here and not through proFm.
  ASSERT_TRUE(data.projects.open());
  // UseFile accepts the file that was opened directly without an error and marks it as opened, so
  // the Close that follows closes it.
  EXPECT_EQ(data.proFm.UseFile(), cl::Level::Benign);
  EXPECT_TRUE(data.errors.shown.empty());
  EXPECT_TRUE(data.proFm.Opened());
  data.proFm.Close();
  EXPECT_FALSE(data.projects.isOpen());
}
