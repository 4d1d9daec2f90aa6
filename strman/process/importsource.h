// PRO:ImportSource, zlsmp's source import: the translatable texts of one
// source file (G_SOU) become the entries of the language file G_LANGFILE
// (mode 1) or of the string file G_STRINGS (mode 2); any other mode reads the
// file and writes nothing. Unattended (G_ISBATCH 1) it imports G_SOU; else it
// first asks for the source file. The lines are read behind a progress
// window ("Processing Records") that can be cancelled between lines, and the
// import keeps its trace files in the current folder: ".\ZLSM.LOG" (the file
// being imported) and ".\VQSM.LOG" (the lines read so far, linetrace.h).
//
// The source file is only read: it is opened read-only and a missing one is
// reported (error 2, "File Not Found") instead of being created empty. A
// target that cannot be opened (not a language file, ...) is reported by the
// data library's file managers and nothing is read. The entries of one source
// are stored by one transaction: a duplicate is skipped, any other failure to
// write (a full disk, a read-only target) ends the import with the target as
// it was before the source, and the report says why. Inside an ImportBatch
// (below) the batch's transaction stores them instead. A target another program
// keeps writing is waited for up to 30 seconds, then the import fails.
//
// Runs on a runtime thread; its window procedure follows the procedure
// libraries' protocol (procdll.h).
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>

namespace rt {
class File;
}

namespace zl {

void PRO_ImportSource(std::uint8_t mode);

// Why the file at `path` is no source text to import: a NUL byte in its
// first block means binary data (a language, string or dictionary file, a
// program), whose "texts" would be scraps of bytes. Empty when it is text,
// or when it cannot be read (its reader says why). Both ways to a source
// import pass here: PRO_ImportSource refuses such a file, unattended or
// picked on the screen, and zlsm import says so before it starts.
std::string NotASourceText(const std::filesystem::path& path);

// What the last import on this thread did, for the host's report.
struct ImportReport {
  bool opened = false;        // the source and target files were opened and the walk ran
  bool cancelled = false;     // the user cancelled the walk
  long lines = 0;             // source lines read
  long added = 0;             // entries written (duplicates not counted)
  int error = 0;              // the runtime error that kept the files from opening or from being written
  bool sourceUnread = false;  // it was the source that could not be opened (missing, unreadable): `error` says why
  std::string notText;        // the source is no text (NotASourceText): why; nothing was read or written
  std::string message;        // what went wrong writing the target (empty when nothing did)
  bool writeFailed() const { return opened && error != 0; }
};
const ImportReport& LastImport();

// Several sources imported one after another into one target that the
// caller keeps open (zlsm import): while the batch is started on the
// thread, PRO_ImportSource stores into the batch's transaction instead of
// one of its own per source. The transaction is committed at the end of a
// source once it has been open for kCommitEvery (on the runtime's clock),
// and by finish(): a durable
// commit syncs the disk several times, and with one per source that was
// much of the import's time when the sources are many and small. A killed
// import leaves the target as at its last commit.
//
// A failure to write (in a source or in a commit) rolls back everything
// since the last commit, not only that source; the source's report says it
// failed, the batch stops (later sources store by their own transactions)
// and failed() stays true: the caller takes the whole batch as not written.
class ImportBatch {
 public:
  static constexpr std::chrono::milliseconds kCommitEvery{1000};

  // `target` is the import's target, open for writing on this thread.
  explicit ImportBatch(rt::File& target) : target_(target) {}
  ~ImportBatch();  // rolls back what finish() did not commit
  ImportBatch(const ImportBatch&) = delete;
  ImportBatch& operator=(const ImportBatch&) = delete;

  // Begins the first transaction (waiting for another program writing the
  // target as a single import does); false with the runtime's error set.
  bool start();
  // Commits what is pending and ends the batch; false with the runtime's
  // error set when the commit failed (nothing since the last commit kept).
  bool finish();
  bool failed() const { return failed_; }
  // Why the batch failed: the first failure's text (empty while none).
  const std::string& failure() const { return failure_; }

  // For PRO_ImportSource: the running batch of this thread when it writes
  // `target`, else null.
  static ImportBatch* covering(const rt::File& target);
  // The source ended well: commits when due. False (error set, batch
  // stopped) when that commit failed.
  bool sourceDone();
  // The source failed to write (`why`): drops everything since the last
  // commit.
  void sourceFailed(const std::string& why);

 private:
  bool begin();
  void stop();
  void fail(const std::string& why);
  rt::File& target_;
  bool active_ = false, failed_ = false;
  std::string failure_;
  std::int64_t begunMs_ = 0;  // the runtime clock's count when the transaction began
};

}  // namespace zl
