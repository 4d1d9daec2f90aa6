// The error manager: the error table, the default errors, throwing and
// showing errors, and the per-thread procedure-name stack.
#include "platform/classlib/errorclass.h"

#include <algorithm>

#include "platform/core/errors.h"
#include "platform/core/record.h"
#include "platform/core/thread.h"

namespace cl {

// Reads the USHORT count, then per error the id, the level byte and the two length-prefixed texts,
// in the order makeErrorBlock writes them; a block shorter than its count lets the reader's
// exception escape.
std::vector<ErrorRecord> parseErrorBlock(std::string_view block) {
  rt::ByteReader r(block);
  std::vector<ErrorRecord> out;
  std::uint16_t n = r.u16();
  out.reserve(n);
  for (std::uint16_t i = 0; i < n; ++i) {
    ErrorRecord e;
    e.id = r.u16();
    e.category = r.u8();
    e.title = r.pstring();
    e.message = r.pstring();
    out.push_back(std::move(e));
  }
  return out;
}

// Writes the layout parseErrorBlock reads, so a block built here parses back to the same rows.
std::string makeErrorBlock(const std::vector<ErrorRecord>& errors) {
  rt::ByteWriter w;
  w.u16(static_cast<std::uint16_t>(errors.size()));
  for (const auto& e : errors) {
    w.u16(static_cast<std::uint16_t>(e.id)).u8(static_cast<std::uint8_t>(e.category));
    w.pstring(e.title).pstring(e.message);
  }
  return w.str();
}

const std::string& defaultErrorBlock() {
  // The function-local static is built once, on the first call, and C++ makes that first
  // initialisation thread-safe; later calls return the same string.
  static const std::string block = makeErrorBlock({
      {Msg::OpenFailed, Level::Fatal, "File Access Error",
       "Error: (%ErrorText) attempting to open the %File file.  Press OK to end this procedure."},
      {Msg::CreateFailed, Level::Fatal, "File Creation Error",
       "Error: (%ErrorText) attempting to create the %File file.  Press OK to end this procedure."},
      {Msg::CloseFailed, Level::Notify, "File Access Error", "Error: (%ErrorText) attempting to close the %File file."},
      {Msg::FetchFailed, Level::Notify, "Record Retrieval Error",
       "Error: (%ErrorText) attempting to access a record from the %File file."},
      {Msg::AddFailed, Level::Notify, "Record Insert Error",
       "Error: (%ErrorText) attempting to add a record to the %File file."},
      {Msg::PutFailed, Level::Notify, "Record Update Error",
       "Error: (%ErrorText) attempting to change a record in the %File file."},
      {Msg::DuplicateKey, Level::Notify, "Duplicate Key Error",
       "Adding this record creates a duplicate entry for the key: %Message"},
      {Msg::RetryLock, Level::User, "Record Locked",
       "The record in the %File file is in use by another user.  Try again?"},
      {Msg::AbortReading, Level::User, "Procedure Interrupted", "Procedure interrupted.  Continue?"},
      {Msg::UseClosedFile, Level::Program, "File Not Open", "The %File file is used but was not opened."},
      {Msg::DeleteFailed, Level::Notify, "Record Delete Error",
       "Record was not deleted.  Error: (%ErrorText) attempting to delete a record from the %File file."},
      {Msg::DeleteIllegal, Level::Notify, "Delete Not Allowed", "This procedure cannot delete a record."},
      {Msg::InsertIllegal, Level::Notify, "Insert Not Allowed", "This procedure cannot add a record."},
      {Msg::UpdateIllegal, Level::Notify, "Change Not Allowed", "This procedure cannot change a record."},
      {Msg::FieldNotInList, Level::Notify, "Invalid Entry", "The value entered is not in the list: %Message"},
      {Msg::FieldOutOfRange, Level::Notify, "Invalid Entry", "The value entered is out of range: %Message"},
      {Msg::ConfirmDelete, Level::User, "Confirm Delete", "Are you sure you want to delete the highlighted record?"},
      {Msg::ConfirmCancel, Level::User, "Confirm Cancel", "Are you sure you want to cancel?"},
      {Msg::ProcessNoRecords, Level::Notify, "No Records", "There are no records to process."},
      {Msg::SaveRecord, Level::User, "Save Record", "Would you like to save the changes to this record?"},
      {Msg::NoRecords, Level::Notify, "No Records", "There are no records in the %File file."},
      {Msg::RestrictDelete, Level::Notify, "Referential Integrity Delete Error",
       "Unable to delete this record: records in the %File file still refer to it."},
      {Msg::RestrictUpdate, Level::Notify, "Referential Integrity Update Error",
       "Unable to change this record: records in the %File file still refer to it."},
      {Msg::LogoutFailed, Level::Notify, "Transaction Error",
       "Error: (%ErrorText) attempting to frame a transaction on the %File file."},
      {Msg::ViewOpenFailed, Level::Fatal, "View Open Error",
       "Error: (%ErrorText) attempting to open the view on the %File file."},
      {Msg::Unknown, Level::Program, "Unknown Error", "An unknown error was posted: %Message"},
  });
  return block;
}

void ErrorClass::Init() {
  table_.clear();
  owned_.clear();
  // The defaults go through the virtual AddErrors, so a subclass that overrides it sees them too.
  initialised_ = true;
  AddErrors(defaultErrorBlock());
}

void ErrorClass::Kill() {
  table_.clear();
  owned_.clear();
  initialised_ = false;
}

void ErrorClass::AddErrors(std::string_view block) {
  // owned_ is a deque: push_back there never moves the strings already held, so the views into
  // earlier texts, and the title view taken before the message is pushed, stay valid.
  for (auto& e : parseErrorBlock(block)) {
    owned_.push_back(std::move(e.title));
    std::string_view title = owned_.back();
    owned_.push_back(std::move(e.message));
    AddError(e.id, e.category, title, owned_.back());
  }
}

void ErrorClass::AddError(int id, int category, std::string_view title, std::string_view message) {
  table_.push_back({id, category, title, message});
}

void ErrorClass::SetFatality(int id, int category) {
  // Searching from the back changes the row Find returns, the latest added with this id; an
  // unknown id changes nothing.
  for (auto it = table_.rbegin(); it != table_.rend(); ++it)
    if (it->id == id) {
      it->category = category;
      return;
    }
}

const ErrorEntry* ErrorClass::Find(int id) const {
  // Rows are only appended, so searching backwards lets a later row with the same id hide an
  // earlier one.
  for (auto it = table_.rbegin(); it != table_.rend(); ++it)
    if (it->id == id) return &*it;
  return nullptr;
}

void ErrorClass::SetErrors() {
  // ErrorCode and ErrorText are replaced on every throw with what the runtime holds at that
  // moment.
  ErrorCode = rt::errorCode();
  ErrorText = rt::errorText();
  // What stands at the file's name, or whose link it is, when the runtime
  // knows: the error's own text alone would not say it.
  if (ErrorCode != 0 && !rt::errorCause().empty()) ErrorText += ": " + rt::errorCause();
  // A file name already set, as ThrowFile sets it before calling Throw, is kept; the runtime's
  // file is used only when none was given.
  if (ErrorCode != 0 && FileName.empty()) FileName = rt::errorFile();
}

int ErrorClass::Throw(int id) {
  SetErrors();
  return TakeError(id);
}

int ErrorClass::ThrowFile(int id, const std::string& file) {
  FileName = file;
  return Throw(id);
}

int ErrorClass::ThrowMessage(int id, const std::string& message) {
  MessageText = message;
  return Throw(id);
}

std::string ErrorClass::SubsString(std::string_view text) const {
  // The number after each name picks the replacement in the switch below; a '%' that starts none
  // of the names is copied as it stands.
  static const std::pair<std::string_view, int> names[] = {
      {"%File", 0}, {"%ErrorText", 1}, {"%ErrorCode", 2}, {"%Message", 3}, {"%Procedure", 4}};
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    bool done = false;
    if (text[i] == '%') {
      for (const auto& [name, which] : names) {
        // Each name is compared in full at the '%': with FileName "CUSTOMER", "Open %File now"
        // becomes "Open CUSTOMER now", while a bare "%Fil" at the end stays as text.
        if (text.substr(i, name.size()) != name) continue;
        switch (which) {
          case 0: out += FileName; break;
          case 1: out += ErrorText; break;
          case 2: out += std::to_string(ErrorCode); break;
          case 3: out += MessageText; break;
          default: out += GetProcedureName(); break;
        }
        i += name.size();
        done = true;
        break;
      }
    }
    if (!done) out += text[i++];
  }
  return out;
}

std::string ErrorClass::Subst(int id, bool title) const {
  const ErrorEntry* e = Find(id);
  // An id missing from the table falls back to the Unknown row; with that gone too, the result is
  // empty.
  if (!e) e = Find(Msg::Unknown);
  if (!e) return std::string();
  // title and message are views, so the template is filled from the table's own memory on each
  // call.
  return SubsString(title ? e->title : e->message);
}

int ErrorClass::TakeError(int id) {
  LastId = id;
  const ErrorEntry* e = Find(id);
  // MessageText is put back after the texts are built, so the id written into it for an undeclared
  // error shows only in this message and does not carry into later throws.
  std::string saved = MessageText;
  if (!e) {
    // An error nobody declared still reaches the user, naming its number.
    if (MessageText.empty()) MessageText = std::to_string(id);
    e = Find(Msg::Unknown);
  }
  // With not even the Unknown row left, the error is treated as a Program error with a bare "Error
  // n" text and no title.
  int level = e ? e->category : Level::Program;
  std::string text = e ? SubsString(e->message) : "Error " + std::to_string(id);
  std::string title = e ? SubsString(e->title) : std::string();
  MessageText = saved;
  switch (level) {
    case Level::Benign:
    case Level::Cancel: return level;
    case Level::User: {
      long b = MessageBox(level, text, title, rt::icon::Question, rt::button::Yes | rt::button::No, rt::button::No, 0);
      // Any answer but Yes, including a box closed another way, counts as Cancel.
      return b == rt::button::Yes ? Level::Benign : Level::Cancel;
    }
    case Level::Notify:
      MessageBox(level, text, title, rt::icon::Asterisk, rt::button::OK, rt::button::OK, 0);
      return Level::Notify;
    case Level::Fatal:
      MessageBox(level, text, title, rt::icon::Hand, rt::button::OK, rt::button::OK, 0);
      return Level::Fatal;
    // Program and any level not listed above show the Exclamation box and report Program.
    default:
      MessageBox(level, text, title, rt::icon::Exclamation, rt::button::OK, rt::button::OK, 0);
      return Level::Program;
  }
}

// The base ignores the level and passes everything to rt::message; an override can use it to
// choose or translate the box.
long ErrorClass::MessageBox(int /*level*/, const std::string& text, const rt::Opt& caption, const rt::Opt& icon,
                            long buttons, long defaultButton, long style) {
  return rt::message(text, caption, icon, static_cast<int>(buttons), defaultButton, style);
}

void ErrorClass::SetProcedureName(const std::string& name) {
  std::lock_guard lk(namesMutex_);
  // The map is shared by every runtime thread, hence the mutex; each thread pushes onto its own
  // vector, the innermost procedure last.
  names_[rt::threadNumber()].push_back(name);
}

void ErrorClass::SetProcedureName() {
  std::lock_guard lk(namesMutex_);
  auto it = names_.find(rt::threadNumber());
  // A pop with nothing pushed on this thread does nothing.
  if (it == names_.end() || it->second.empty()) return;
  it->second.pop_back();
  // An emptied stack is erased, so a thread whose procedures have all returned leaves no entry
  // behind.
  if (it->second.empty()) names_.erase(it);
}

std::string ErrorClass::GetProcedureName() const {
  std::lock_guard lk(namesMutex_);
  auto it = names_.find(rt::threadNumber());
  return it == names_.end() || it->second.empty() ? std::string() : it->second.back();
}

std::size_t ErrorClass::ProcedureDepth() const {
  std::lock_guard lk(namesMutex_);
  auto it = names_.find(rt::threadNumber());
  // Only this thread's pushed names are counted; other threads' stacks are not included.
  return it == names_.end() ? 0 : it->second.size();
}

}  // namespace cl
