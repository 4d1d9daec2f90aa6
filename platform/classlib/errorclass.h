// ErrorClass: the class library's error manager. It keeps a table of
// numbered errors (id, level, title and message template), shows an error
// when one is thrown and keeps, per runtime thread, the stack of procedure
// names that the window procedures push and pop.
//
// Message templates may name:
//   %File       the file the error concerns (ThrowFile, the file managers)
//   %ErrorText  the runtime's error text when the error was thrown (ERROR())
//   %ErrorCode  the runtime's error number then (ERRORCODE())
//   %Message    the extra text given to ThrowMessage (key names, ...)
//   %Procedure  the procedure name in force on this thread
//
// What the user sees depends on the error's level (its category):
//   Benign   nothing is shown;                       TakeError returns Benign
//   User     a Yes/No question;                      Yes gives Benign, No gives Cancel
//   Notify   a message with OK;                      returns Notify
//   Program  a message with OK;                      returns Program
//   Fatal    a message with OK;                      returns Fatal (the caller ends)
//   Cancel   nothing is shown;                       returns Cancel
// Every box goes through the virtual MessageBox, which a translating error
// manager overrides.
//
// Error blocks (AddErrors) are byte strings: USHORT count, then per error a
// USHORT id, a BYTE level, the title as a length byte plus characters and
// the message as a length byte plus characters (numbers little-endian).
#pragma once

#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/classlib/levels.h"
#include "platform/ui/dialogs.h"

namespace cl {

// The numbers of the default errors.
namespace Msg {
constexpr int OpenFailed = 1;
constexpr int CreateFailed = 2;
constexpr int CloseFailed = 3;
constexpr int FetchFailed = 4;
constexpr int AddFailed = 5;
constexpr int PutFailed = 6;
constexpr int DuplicateKey = 7;
constexpr int RetryLock = 8;
constexpr int AbortReading = 9;
constexpr int UseClosedFile = 10;
constexpr int DeleteFailed = 11;
constexpr int DeleteIllegal = 12;
constexpr int InsertIllegal = 13;
constexpr int UpdateIllegal = 14;
constexpr int FieldNotInList = 15;
constexpr int FieldOutOfRange = 16;
constexpr int ConfirmDelete = 20;
constexpr int ConfirmCancel = 21;
constexpr int ProcessNoRecords = 22;
constexpr int SaveRecord = 23;
constexpr int NoRecords = 24;
constexpr int RestrictDelete = 30;
constexpr int RestrictUpdate = 31;
constexpr int LogoutFailed = 32;
constexpr int ViewOpenFailed = 33;
constexpr int Unknown = 99;
}  // namespace Msg

// A row of the error table. Title and message refer to memory that whoever
// added the row keeps alive (the base keeps its own copies).
struct ErrorEntry {
  int id = 0;
  int category = Level::Program;
  std::string_view title;
  std::string_view message;
};

// An error as an error block holds it.
struct ErrorRecord {
  int id = 0;
  int category = Level::Program;
  std::string title;
  std::string message;
};

// Reads an error block; throws std::out_of_range when it is cut short.
std::vector<ErrorRecord> parseErrorBlock(std::string_view block);
// Builds an error block; throws std::length_error for a title or message over 255 bytes.
std::string makeErrorBlock(const std::vector<ErrorRecord>& errors);
// The default errors as a block.
const std::string& defaultErrorBlock();

class ErrorClass {
 public:
  ErrorClass() = default;
  virtual ~ErrorClass() = default;
  ErrorClass(const ErrorClass&) = delete;
  ErrorClass& operator=(const ErrorClass&) = delete;

  // Empties the table and fills it with the default errors through AddErrors.
  virtual void Init();
  // Empties the table. The procedure names stay: they belong to the
  // procedures still running, which may see their error manager set up anew.
  virtual void Kill();
  bool Initialised() const { return initialised_; }

  // Adds the errors of a block (copies are kept). A later row with the same
  // id takes the place of an earlier one.
  virtual void AddErrors(std::string_view block);
  // Adds one row whose texts the caller keeps alive.
  void AddError(int id, int category, std::string_view title, std::string_view message);
  // Changes the level of an error.
  void SetFatality(int id, int category);
  // The row with this id (the latest added), nullptr when there is none.
  const ErrorEntry* Find(int id) const;
  std::size_t Count() const { return table_.size(); }

  // Records the runtime error in force (ERRORCODE, ERROR, ERRORFILE), then shows error `id`.
  virtual int Throw(int id);
  virtual int ThrowFile(int id, const std::string& file);
  virtual int ThrowMessage(int id, const std::string& message);
  // Shows error `id` with what is recorded now; returns the level (see the top).
  virtual int TakeError(int id);
  // The runtime error in force becomes the recorded one.
  void SetErrors();

  // The message of error `id` (or title, when `title`), templates filled in.
  std::string Subst(int id, bool title = false) const;
  std::string SubsString(std::string_view text) const;

  // The one place a box is shown; returns the button pressed.
  virtual long MessageBox(int level, const std::string& text, const rt::Opt& caption, const rt::Opt& icon, long buttons,
                          long defaultButton, long style);

  // The procedure-name stack of the current runtime thread.
  void SetProcedureName(const std::string& name);
  void SetProcedureName();               // pops
  std::string GetProcedureName() const;  // "" when none
  std::size_t ProcedureDepth() const;

  // What the last throw recorded.
  std::string FileName;
  std::string MessageText;
  int ErrorCode = 0;
  std::string ErrorText;
  int LastId = 0;  // the error last taken

 private:
  std::vector<ErrorEntry> table_;
  std::deque<std::string> owned_;  // texts of the rows added through the base AddErrors
  bool initialised_ = false;
  mutable std::mutex namesMutex_;
  std::map<int, std::vector<std::string>> names_;  // runtime thread -> names, innermost last
};

}  // namespace cl
