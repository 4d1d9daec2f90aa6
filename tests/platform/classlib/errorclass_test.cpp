// The error manager: table, templates, error blocks, levels and MessageBox.
#include <gtest/gtest.h>

#include "classlib_fixture.h"
#include "platform/classlib/errorclass.h"
#include "platform/core/errors.h"

using cltest::RecordingErrors;

// Kill empties the table, so Find returns null. The procedure name pushed before Kill survives
// both Kill and a fresh Init. The final pop keeps "StartUp" from reaching later tests.
TEST(ErrorClass, DefaultTableHoldsTheNumberedErrors) {
  cl::ErrorClass e;
  e.Init();
  ASSERT_NE(e.Find(30), nullptr);
  EXPECT_EQ(e.Find(30)->title, "Referential Integrity Delete Error");
  ASSERT_NE(e.Find(11), nullptr);
  EXPECT_EQ(e.Find(11)->message.substr(0, 22), "Record was not deleted");
  for (int id : {cl::Msg::DeleteIllegal, cl::Msg::ProcessNoRecords, cl::Msg::DuplicateKey, cl::Msg::OpenFailed,
                 cl::Msg::AddFailed, cl::Msg::PutFailed})
    EXPECT_NE(e.Find(id), nullptr) << id;
  e.SetProcedureName("StartUp");
  e.Kill();
  EXPECT_EQ(e.Find(30), nullptr);
  // Set up anew under a running procedure: its name is still in force.
  e.Init();
  EXPECT_NE(e.Find(30), nullptr);
  EXPECT_EQ(e.GetProcedureName(), "StartUp");
  e.SetProcedureName();
}

TEST(ErrorClass, ThrowFillsTheTemplatesAndShowsThroughMessageBox) {
  RecordingErrors e;
  e.Init();
  // The pending runtime error set here supplies the error text that the delete template shows. The
  // '%' check proves that every placeholder in the template was filled.
  rt::setError(rt::AccessDeniedErr, "x.tps");
  EXPECT_EQ(e.ThrowFile(cl::Msg::DeleteFailed, "Process:View"), cl::Level::Notify);
  ASSERT_EQ(e.shown.size(), 1u);
  EXPECT_EQ(e.shown[0].caption, "Record Delete Error");
  EXPECT_NE(e.shown[0].text.find("Process:View"), std::string::npos);
  EXPECT_NE(e.shown[0].text.find(rt::errorTextOf(rt::AccessDeniedErr)), std::string::npos);
  EXPECT_EQ(e.shown[0].text.find('%'), std::string::npos);

  // DupKeyErr appears as 40 in both the caption and the text, so %ErrorCode is filled in the title
  // template too. %Message takes the argument given to ThrowMessage.
  e.AddError(500, cl::Level::Program, "T %ErrorCode", "code %ErrorCode in %Procedure: %Message");
  e.SetProcedureName("ProB");
  rt::setError(rt::DupKeyErr);
  e.ThrowMessage(500, "KEY1");
  EXPECT_EQ(e.shown.back().text, "code 40 in ProB: KEY1");
  EXPECT_EQ(e.shown.back().caption, "T 40");
}

TEST(ErrorClass, LevelsDecideWhatIsShownAndReturned) {
  RecordingErrors e;
  e.Init();
  struct Case {
    int level;
    long reply;
    int result;
    bool shown;
  } cases[] = {
      {cl::Level::Benign, 0, cl::Level::Benign, false},
      {cl::Level::Cancel, 0, cl::Level::Cancel, false},
      {cl::Level::User, rt::button::Yes, cl::Level::Benign, true},
      {cl::Level::User, rt::button::No, cl::Level::Cancel, true},
      {cl::Level::Notify, rt::button::OK, cl::Level::Notify, true},
      {cl::Level::Fatal, rt::button::OK, cl::Level::Fatal, true},
  };
  // Number 600 is re-added on each pass with a new level, and the new row replaces the old one.
  // Benign and Cancel never show a box. For User, a Yes reply becomes Benign and a No reply
  // becomes Cancel.
  for (const Case& c : cases) {
    e.AddError(600, c.level, "t", "m");
    e.reply = c.reply;
    std::size_t before = e.shown.size();
    EXPECT_EQ(e.Throw(600), c.result) << c.level;
    EXPECT_EQ(e.shown.size() - before, c.shown ? 1u : 0u) << c.level;
  }
  // An undeclared number still reaches the user.
  e.Throw(4242);
  EXPECT_NE(e.shown.back().text.find("4242"), std::string::npos);
}

TEST(ErrorClass, ErrorBlocksAddTheirRowsAndLaterRowsWin) {
  RecordingErrors e;
  e.Init();
  // The block both overrides the built-in row 30 and adds a new row 700.
  std::string block = cl::makeErrorBlock(
      {{30, cl::Level::Notify, "Titre", "Suppression refusee: %File"}, {700, cl::Level::Program, "New", "Row"}});
  e.AddErrors(block);
  EXPECT_EQ(e.Find(30)->title, "Titre");
  EXPECT_EQ(e.Find(700)->message, "Row");
  // A block cut short is refused as a whole read error.
  EXPECT_THROW(cl::parseErrorBlock(block.substr(0, block.size() - 2)), std::out_of_range);
  auto parsed = cl::parseErrorBlock(cl::defaultErrorBlock());
  EXPECT_GT(parsed.size(), 20u);
}
