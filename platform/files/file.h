// FILE and KEY: the runtime's data files for the programs above.
//
// A File is built from a declaration (FileDecl: label, prefix, driver, record
// size, fields, keys, attributes). Its record buffer and open state belong to
// the process, or to each thread when the declaration says THREAD. Every
// operation sets the calling thread's runtime error (rt::errorCode()) the way
// the runtime does: 0 after a success, the runtime's number after a failure;
// the operations that can fail also return true on success.
//
// The indexed driver (Driver::TopSpeed) keeps one SQLite database (SQLCipher
// build) per data file: each record as its exact byte image, each key as an
// index over values taken from the image. Exact keys compare bytes with
// trailing blanks ignored, NOCASE keys compare through the active case table,
// numeric fields compare as numbers; all components ascending. OPT leaves a
// record out of the key when all its key fields are blank or zero; a key
// without DUP refuses a duplicate with 40. The file records the case table
// its NOCASE keys were ordered by and keeps comparing through it, so a change
// of the active table (LOCALE, CLACASE) never leaves an index out of order;
// the keys move to the active table when a writer opens the file while no
// one else has it open, or at BUILD (46 when the active table would make two
// values of a unique key equal; the keys then stay as they were).
//
// The file stores its own declaration. Opening it with a declaration of a
// different layout (record size, field types, offsets and sizes, key
// components and attributes, OWNER and ENCRYPT) fails with 47; a file that
// is not one of ours, or an owner that does not match, fails with 36. A
// failed open never changes the file. Names of fields and keys are kept for
// tools but not compared: programs declare the same file under their own
// prefixes.
//
// STREAM...FLUSH and LOGOUT...COMMIT are transactions: a process killed at
// any moment leaves every file readable and as of its last FLUSH or COMMIT.
// CREATE writes the new empty file beside the old one and puts it in place
// only when complete. A blank NAME opens nothing (45) rather than a stray
// file. RECLAIM needs nothing: freed space is always reused.
//
// OWNER: the file opens only with the same owner text (trailing blanks do not
// count). With ENCRYPT the whole file is enciphered by SQLCipher with that
// text as its key; without ENCRYPT only a salted hash (PBKDF2-SHA256) of it
// is stored. The owner text is never logged, shown or stored in clear.
//
// The text-line driver (Driver::Ascii) reads a text file one line per record,
// blank-padded to the record size, through a buffer of its own (1 MiB), so
// that a file of any size takes no more memory. LF, CR/LF and a CR alone end
// a line; a run of Ctrl-Z at the end of the file is ignored; tabs are kept
// as they are (byte 9, no expansion). A line longer than the record is not
// cut: it comes in several records of the record's width, the later ones
// flagged by continued(). ADD appends the buffer as a line without its
// trailing blanks. POSITION is the record's byte offset in the file.
//
// Example:
//
//   std::string langFileName;                 // the NAME variable
//   rt::FileDecl d;
//   d.label = "LANGFILE"; d.prefix = "LTF"; d.recordSize = 520;
//   d.fields = {{"LOOKUP", rt::FieldType::String, 0, 255}, {"LUHOTKEY", rt::FieldType::String, 255, 1},
//               {"REPLACEMENT", rt::FieldType::String, 256, 255}, {"REPHOTKEY", rt::FieldType::String, 511, 1},
//               {"ENTRYTYPE", rt::FieldType::String, 512, 8}};
//   d.keys = {{"LOOKUPKEY", {"LOOKUP", "ENTRYTYPE"}}};   // unique, exact
//   d.create = d.thread = true;
//   rt::File langFile(d);
//   langFile.setName(&langFileName);          // read at each OPEN and CREATE
//
//   langFileName = "fr.tlf";
//   if (!langFile.open(0x42)) {               // read/write, deny none
//     if (rt::errorCode() == rt::FileNotFoundErr) langFile.create(), langFile.open(0x42);
//   }
//   langFile.clear();
//   langFile.setText("LTF:LOOKUP", "Open");
//   langFile.setText("LTF:ENTRYTYPE", "String");
//   langFile.stream();
//   if (!langFile.add() && rt::errorCode() == rt::DupKeyErr) { /* already there */ }
//   langFile.flush();
//
//   rt::Key& byLookup = langFile.key("LTF:LOOKUPKEY");
//   langFile.set(byLookup);                   // key order, from the start
//   while (langFile.next()) use(langFile.text("LTF:REPLACEMENT"));
//   // rt::errorCode() == 33 now: the end of the file
//   langFile.close();
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/paths.h"
#include "platform/core/record.h"

namespace rt {

enum class Driver { TopSpeed, Ascii };

struct KeyDecl {
  std::string label;                // "LOOKUPKEY" or "LTF:LOOKUPKEY"
  std::vector<std::string> fields;  // component field names, in order
  bool dup = false;
  bool opt = false;
  bool nocase = false;
  bool primary = false;
};

struct FileDecl {
  std::string label;   // "LANGFILE"
  std::string prefix;  // "LTF"
  Driver driver = Driver::TopSpeed;
  std::size_t recordSize = 0;
  std::vector<FieldDesc> fields;  // names without the prefix ("LOOKUP")
  std::vector<KeyDecl> keys;
  bool owner = false;
  bool encrypt = false;
  bool create = false;
  bool reclaim = false;
  bool thread = false;
};

// OPEN modes: an access right plus a sharing mode, e.g. ReadWrite | DenyWrite
// (22h). A sharing nibble of 0 (the old compatibility mode) counts as
// DenyWrite. A mode that conflicts with an open anywhere (this process or
// another) fails with 5. A key of another file given to SET or GET gives 38.
enum OpenMode : int {
  ReadOnly = 0x00,
  WriteOnly = 0x01,
  ReadWrite = 0x02,
  DenyAll = 0x10,
  DenyWrite = 0x20,
  DenyRead = 0x30,
  DenyNone = 0x40,
};

class File;

class Key {
 public:
  File& file() const { return *file_; }
  std::size_t index() const { return index_; }
  const KeyDecl& decl() const;
  // RECORDS(key): the records in the key (OPT leaves some out).
  long records();
  // DUPLICATE(key): true when the buffer's value is already in this key
  // (the current record itself does not count).
  bool duplicate();

 private:
  friend class File;
  Key(File* f, std::size_t i) : file_(f), index_(i) {}
  File* file_;
  std::size_t index_;
};

class File {
 public:
  explicit File(FileDecl decl);
  ~File();
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  const FileDecl& decl() const;

  // ---- NAME and OWNER: read at the moment of OPEN and CREATE --------------
  // A runtime name (ANSI code page, Windows-style), turned into an OS path
  // at each OPEN and CREATE; the variable and the source hold such names.
  void setName(FileName constant);
  void setName(const std::string* variable);
  void setName(std::function<std::string()> source);
  // A name on disk, used as it is (a scratch file a program made beside
  // another): never converted again. NAME(file) gives its runtime form.
  void setName(OsPath path);
  // NAME(file): the name the file was opened under, else the current name.
  std::string name() const;
  void setOwner(const std::string* variable);
  void setOwner(std::function<std::string()> source);

  // ---- The record buffer (this thread's, for a THREAD file) ---------------
  std::span<std::uint8_t> buffer();
  // CLEAR(record): strings blank, numbers zero.
  void clear();
  // A field by name, with or without the prefix ("LTF:LOOKUP", "lookup");
  // nullptr when there is none. The accessors below throw
  // std::invalid_argument for an unknown name (a programming error).
  const FieldDesc* field(std::string_view name) const;
  std::string text(std::string_view field);  // strings with full width
  void setText(std::string_view field, std::string_view value);
  double number(std::string_view field);
  void setNumber(std::string_view field, double value);

  Key& key(std::size_t index);
  Key& key(std::string_view label);  // with or without the prefix
  std::size_t keyCount() const;

  // ---- Opening -------------------------------------------------------------
  bool create();  // replaces an existing file (it must be closed everywhere)
  // CREATE only when no file of the name exists, atomically with respect to
  // every other creator: of two processes creating the same file at once,
  // one creates it and the other finds it made (`existed`, also true when it
  // was there before). Either way the file is left for OPEN.
  bool createIfAbsent(bool* existed = nullptr);
  bool open(int mode = ReadWrite | DenyWrite);
  void close();  // closing a closed file does nothing
  bool isOpen();

  // ---- Sequence and reading ------------------------------------------------
  void set();                                     // physical order, from the start
  void set(Key& key);                             // key order, from the start
  void set(Key& key, Key& sameKey);               // key order, from the buffer's key value
  void set(Key& key, std::string_view position);  // key order, from a POSITION
  bool next();                                    // 33 past the end
  bool previous();                                // 33 before the start
  bool get(Key& key);                             // by the buffer's key value; 35 when absent
  bool get(std::string_view position);            // by POSITION; 35 when absent
  bool reget(std::string_view position) { return get(position); }
  // POSITION(file) / POSITION(key): the current record's position (blank
  // when there is none). Positions taken from one file fit any of its keys.
  std::string position();
  std::string position(Key& key);
  // RESET(key, position): the next NEXT (or PREVIOUS) reads that record, or
  // the one after (before) where it was when it has gone.
  void reset(Key& key, std::string_view position) { set(key, position); }
  void reset(std::string_view position);
  bool continued() const;  // text-line driver: this record goes on the previous line

  // ---- Writing -------------------------------------------------------------
  bool add();  // 40 for a duplicate in a unique key
  // APPEND keeps the keys up to date and refuses duplicates like ADD: a key
  // is never left out of step with the records.
  bool append() { return add(); }
  bool put();           // rewrites the current record; 33 when there is none
  bool deleteRecord();  // DELETE; 33 when there is no current record
  bool duplicate();     // DUPLICATE(file): any unique key
  long records();       // RECORDS(file)
  bool emptyFile();     // EMPTY: needs the file to be open by nobody else
  // The records counted as a check of the file rather than fast: in its
  // records and again in each of its keys, which agree in a sound file. A
  // disk that dropped a write can leave a key holding more or fewer entries
  // than the records, every page readable (records() may count a key's).
  // On disagreement 0, with BadFileErr (the file damaged).
  long recordsChecked();

  // ---- Batches, locks, maintenance ------------------------------------------
  bool stream();  // STREAM: one transaction until FLUSH or CLOSE
  bool flush();
  // A scratch file, which its writer syncs and puts in place itself once
  // done (the batch jobs' staged copies): LOGOUT transactions over it commit
  // without syncing the disk. A process killed at any moment still leaves
  // it as of its last COMMIT; a crash of the machine may not, and the
  // writer then never puts it in place.
  void setScratch(bool scratch);
  bool lock(int seconds = 0);  // 32 when another open holds it after `seconds`
  void unlock();
  bool build();  // recomputes and rebuilds every key
  // Reads every page of the file and checks that it is whole: false, with
  // 36 and FileFault::Damaged, when a page is broken.
  bool verify();
  // SEND: "FULLBUILD=on|off" and "QUICKSCAN=on|off" are accepted (80 for
  // anything else); returns the driver's answer (blank). "MAPPED=off" has
  // the next opens read the file's pages by read calls into the
  // connection's small page cache instead of through a mapping of the whole
  // file ("MAPPED=on", the default, again): a walk over every record that
  // happens once (the engines' LOAD) then keeps no more of the file
  // resident than that cache, rather than every page it touched.
  std::string send(std::string_view option);

  struct Impl;

 private:
  friend class Key;
  friend class View;
  friend bool logout(int, std::initializer_list<File*>);
  friend bool commit();
  friend bool rollback();
  std::shared_ptr<Impl> impl_;
  std::vector<std::unique_ptr<Key>> keys_;
};

// What lay behind the last failed file operation of this thread, finer than
// its error number, for programs that must tell the user why a file could
// not be read. Set by every failure of OPEN, the reads and
// readStoredDeclaration; None after a success.
enum class FileFault {
  None,
  NotFound,  // 2 or 3
  Busy,      // another program kept it locked past the wait, or has it open denying this open
  // A writer was stopped in the middle of a write and left its journal, and
  // this open may not undo it (the file or its folder is read-only to it).
  // The next open that may write the file puts back its last committed
  // state; the unfinished write is never kept.
  Unfinished,
  Damaged,  // one of ours, but pages of it are broken (36)
  Foreign,  // not a data file of ours (36)
  // The owner is missing or does not open it (36). A file enciphered by its
  // owner cannot be told from a foreign one without the owner: this then.
  Owner,
  Layout,  // 47: another declaration
  Denied,  // 5: no permission
  Other,
};
FileFault lastFileFault();
// The exit status a program ends with for a file it could not read for
// `fault` (platform/core/exitstatus.h).
int exitCodeOf(FileFault fault);

// LOGOUT(seconds, files...): one transaction over several open files of this
// thread until COMMIT or ROLLBACK; COMMIT is atomic over all of them (a
// process killed at any moment leaves either every change or none). 56 when
// one is already active, 32 when another process keeps writing a file for
// longer than `seconds`, 48 when the transaction cannot start otherwise.
bool logout(int seconds, std::initializer_list<File*> files);
bool commit();    // 91 without LOGOUT
bool rollback();  // 91 without LOGOUT

// The declaration a data file keeps (for tools). Sets 2, 36 or 47 as OPEN
// would; the owner is needed for a file declared OWNER.
bool readStoredDeclaration(const std::string& runtimeName, const std::string& owner, FileDecl& out);

// Copies the data file at `fromPath` to `toPath` (paths of the OS), with
// its mode, as of
// its last commit, whatever its writers are doing meanwhile: a writer
// stopped in the middle of a write has its last committed state put back
// first, and a writer at work is waited for (a while) rather than copied
// halfway. A file with broken pages is not copied (36, Damaged). A file that
// is no database as it stands (not ours, or enciphered) is copied as it is.
// False with the runtime error and lastFileFault() set; `toPath` is then
// removed.
bool copyCommitted(const std::string& fromPath, const std::string& toPath);

}  // namespace rt
