// The file manager: counted opens, reads and writes with errors reported
// through the error manager, and auto-numbered keys.
#include "platform/classlib/filemanager.h"

#include <limits>

#include "platform/classlib/windowmanager.h"
#include "platform/core/errors.h"
#include "platform/core/record.h"
#include "platform/core/text.h"
#include "platform/core/thread.h"

namespace cl {

void FileManager::Init(rt::File& file, ErrorClass* errors) {
  File = &file;
  Errors = errors;
  keys_.clear();
  opens_.clear();
  History.clear();
}

void FileManager::Kill() {
  keys_.clear();
  opens_.clear();
  History.clear();
}

void FileManager::AddKey(rt::Key& key, const std::string& description, bool autoNumber) {
  keys_.push_back({&key, description, autoNumber});
}

void FileManager::AddKey(const std::string& keyLabel, const std::string& description, bool autoNumber) {
  AddKey(File->key(keyLabel), description, autoNumber);
}

ErrorClass& FileManager::errors() const { return Errors ? *Errors : defaultErrorManager(); }

std::string FileManager::GetName() const {
  if (!File) return std::string();
  std::string n = rt::clip(File->name());
  return n.empty() ? File->decl().label : n;
}

int FileManager::Report(int id) {
  // ThrowFile sets the error manager's FileName first, so SetErrors keeps this name rather than
  // the runtime's own.
  std::string name = GetName();
  return errors().ThrowFile(id, name);
}

// ---- opening ----

bool FileManager::Opened() const {
  auto it = opens_.find(rt::threadNumber());
  return it != opens_.end() && it->second > 0;
}

int FileManager::TryOpen() {
  // operator[] creates a zero count for a thread that has not opened yet; n refers into the map,
  // so every assignment below updates this thread's count.
  int& n = opens_[rt::threadNumber()];
  // A positive count whose file is no longer open falls through to a real open, which resets the
  // count to 1.
  if (n > 0 && File->isOpen()) {
    ++n;
    rt::clearError();
    return Level::Benign;
  }
  if (!File->open(OpenMode)) {
    int code = rt::errorCode();
    if (code == rt::IsOpenErr) {
      // Opened already (by the program itself, or process-wide by another thread).
      n = 1;
      rt::clearError();
      return Level::Benign;
    }
    bool created = false;
    if (Create && (code == rt::FileNotFoundErr || code == rt::PathNotFoundErr)) {
      // Another program may be creating it at the same moment: its file is
      // then opened rather than replaced.
      if (!File->createIfAbsent()) return Level::Notify;
      created = File->open(OpenMode);
    }
    if (!created) return Level::Notify;
  }
  n = 1;
  return Level::Benign;
}

int FileManager::Open() {
  int rv = TryOpen();
  if (rv == Level::Benign) return rv;
  return Report(rt::errorCode() == rt::NoCreateErr ? Msg::CreateFailed : Msg::OpenFailed);
}

int FileManager::Close() {
  auto it = opens_.find(rt::threadNumber());
  if (it == opens_.end() || it->second == 0) return Level::Benign;
  // The file closes only when the count reaches 0, so two Opens need two Closes; a Close with no
  // open on this thread does nothing and still returns Benign.
  if (--it->second == 0) File->close();
  return Level::Benign;
}

int FileManager::UseFile() {
  if (Opened() && File->isOpen()) return Level::Benign;
  return Open();
}

// ---- reads ----

int FileManager::TryFetch(rt::Key& key) { return File->get(key) ? Level::Benign : Level::Notify; }

int FileManager::Fetch(rt::Key& key) {
  if (TryFetch(key) == Level::Benign) return Level::Benign;
  return Report(Msg::FetchFailed);
}

// ---- auto-numbers ----

namespace {
// The largest value a number field holds.
double fieldMax(const rt::FieldDesc& f) {
  switch (f.type) {
    case rt::FieldType::Byte: return 255;
    case rt::FieldType::Short: return std::numeric_limits<std::int16_t>::max();
    case rt::FieldType::UShort: return std::numeric_limits<std::uint16_t>::max();
    case rt::FieldType::ULong: return std::numeric_limits<std::uint32_t>::max();
    default: return std::numeric_limits<std::int32_t>::max();
  }
}
}  // namespace

// The highest number of the auto-number key `k` among the records whose
// leading components equal the buffer's (0 when none). Leaves the buffer as it was.
double FileManager::topNumber(const KeyInfo& k) {
  const rt::KeyDecl& kd = k.key->decl();
  const rt::FieldDesc* last = File->field(kd.fields.back());
  if (!last) return 0;
  std::string image = SaveBuffer();
  // Position after the highest possible number under the same leading
  // components, then step back to the highest one there is.
  File->setNumber(kd.fields.back(), fieldMax(*last));
  File->set(*k.key, *k.key);
  double top = 0;
  if (File->previous()) {
    bool same = true;
    rt::ConstBytes was = rt::asBytes(image);
    // All components but the last are compared with the saved image, since the buffer now holds
    // the record previous() read.
    for (std::size_t i = 0; i + 1 < kd.fields.size(); ++i) {
      const rt::FieldDesc* f = File->field(kd.fields[i]);
      if (f && rt::compareField(was, File->buffer(), *f, kd.nocase) != 0) same = false;
    }
    if (same) top = File->number(kd.fields.back());
  }
  RestoreBuffer(image);
  // Clears any error a failed previous() left, so an empty key range gives top 0 with no error in
  // force.
  rt::clearError();
  return top;
}

// Whether another record holds the buffer's value of a unique key. The
// buffer and the current record are left as they were.
bool FileManager::clashes(rt::Key& key, bool excludeCurrent) {
  if (key.decl().dup) return false;
  std::string image = SaveBuffer();
  std::string current = File->position();
  bool found = File->get(key);
  // When updating, the record being rewritten holds its own key value; finding it at the current
  // position is no clash.
  bool clash = found && !(excludeCurrent && File->position() == current);
  // The record read before is read again and the buffer put back, so the caller sees neither move.
  if (!current.empty()) File->get(current);
  RestoreBuffer(image);
  return clash;
}

void FileManager::PrimeAutoInc() {
  for (const KeyInfo& k : keys_) {
    if (!k.autoNumber || k.key->decl().fields.empty()) continue;
    const std::string& field = k.key->decl().fields.back();
    // Only a number still 0 is assigned: with 41 the highest, the field becomes 42; a number the
    // caller set is kept.
    if (File->number(field) == 0) File->setNumber(field, topNumber(k) + 1);
  }
}

int FileManager::PrimeRecord(bool suppressClear) {
  if (!suppressClear) File->clear();
  PrimeAutoInc();
  PrimeFields();
  return Level::Benign;
}

// ---- writes ----

int FileManager::TryInsert() {
  PrimeAutoInc();
  for (int attempt = 0; attempt < 10; ++attempt) {
    if (File->add()) {
      History = SaveBuffer();
      return Level::Benign;
    }
    // Only a duplicate key is retried; any other failure returns with its error in force.
    if (rt::errorCode() != rt::DupKeyErr) return Level::Notify;
    // Another writer took the number: take the next one, when the clash is on an auto-number key.
    bool renumbered = false;
    for (const KeyInfo& k : keys_) {
      if (!k.autoNumber || k.key->decl().fields.empty()) continue;
      const std::string& field = k.key->decl().fields.back();
      double top = topNumber(k);
      // Example: the buffer holds 42 and another writer has just added 42; topNumber gives 42, so
      // the number becomes 43 and the add is retried, at most ten times in all.
      if (File->number(field) <= top) {
        File->setNumber(field, top + 1);
        renumbered = true;
      }
    }
    if (!renumbered) {
      // topNumber cleared the runtime error, so the duplicate is set again for Insert to see when
      // no auto-number key was behind it.
      rt::setError(rt::DupKeyErr, File->name());
      return Level::Notify;
    }
  }
  return Level::Notify;
}

std::string FileManager::DuplicateKeyName(bool updating) {
  // Registered keys come first so the message can show their description; the file's other keys
  // show their label.
  for (const KeyInfo& k : keys_)
    if (clashes(*k.key, updating)) return k.description;
  for (std::size_t i = 0; i < File->keyCount(); ++i) {
    rt::Key& k = File->key(i);
    if (clashes(k, updating)) return k.decl().label;
  }
  return std::string();
}

int FileManager::Insert() {
  if (TryInsert() == Level::Benign) return Level::Benign;
  if (rt::errorCode() == rt::DupKeyErr) {
    std::string key = DuplicateKeyName(false);
    // The clash search reads records and may replace the error in force, so the duplicate is set
    // again before ThrowMessage records it.
    rt::setError(rt::DupKeyErr, File->name());
    errors().FileName = GetName();
    return errors().ThrowMessage(Msg::DuplicateKey, key);
  }
  return Report(Msg::AddFailed);
}

int FileManager::TryUpdate() {
  if (!File->put()) return Level::Notify;
  History = SaveBuffer();
  return Level::Benign;
}

int FileManager::Update() {
  if (TryUpdate() == Level::Benign) return Level::Benign;
  if (rt::errorCode() == rt::DupKeyErr) {
    std::string key = DuplicateKeyName(true);
    rt::setError(rt::DupKeyErr, File->name());
    errors().FileName = GetName();
    return errors().ThrowMessage(Msg::DuplicateKey, key);
  }
  return Report(Msg::PutFailed);
}

int FileManager::TryDelete() { return File->deleteRecord() ? Level::Benign : Level::Notify; }

int FileManager::Delete() {
  if (TryDelete() == Level::Benign) return Level::Benign;
  return Report(Msg::DeleteFailed);
}

// ---- buffers ----

std::string FileManager::SaveBuffer() {
  auto b = File->buffer();
  return std::string(reinterpret_cast<const char*>(b.data()), b.size());
}

void FileManager::RestoreBuffer(const std::string& image) {
  auto b = File->buffer();
  // An image shorter than the buffer restores only its own bytes and leaves the rest of the buffer
  // as it is.
  std::size_t n = std::min(b.size(), image.size());
  std::copy(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(n), reinterpret_cast<char*>(b.data()));
}

std::string FileManager::HistoryText(const std::string& field) const {
  const rt::FieldDesc* f = File ? File->field(field) : nullptr;
  // The field is read from the saved image, not the live buffer; the result is empty when nothing
  // has been inserted or updated yet or the field is unknown.
  if (!f || History.empty()) return std::string();
  return rt::getText(rt::asBytes(History), *f);
}

}  // namespace cl
