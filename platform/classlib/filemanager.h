// FileManager: the class library's manager of one data file. Each file gets
// a subclass (or an instance) set up in Init with the file and the error
// manager; every failure is reported through that error manager with the
// file's name, except by the Try... methods, which only return a level.
//
// Opening is counted per runtime thread: Open opens the file the first time
// and Close closes it when every Open has been matched. With Create set, a
// missing file is created on open. The file's name is whatever the File's
// NAME source gives at the moment of opening (rt::File::setName).
//
// Keys are added with a description (shown in the duplicate-key message)
// and an auto-number flag. An auto-number key numbers its last component:
// PrimeRecord and Insert give a record whose number is 0 the highest number
// in the key (among records with the same leading components) plus one; an
// insert that loses the number to another writer takes the next one.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/classlib/errorclass.h"
#include "platform/classlib/levels.h"
#include "platform/files/file.h"

namespace cl {

class FileManager {
 public:
  struct KeyInfo {
    rt::Key* key = nullptr;
    std::string description;
    bool autoNumber = false;
  };

  FileManager() = default;
  virtual ~FileManager() = default;
  FileManager(const FileManager&) = delete;
  FileManager& operator=(const FileManager&) = delete;

  virtual void Init(rt::File& file, ErrorClass* errors);
  virtual void Kill();
  void AddKey(rt::Key& key, const std::string& description, bool autoNumber = false);
  void AddKey(const std::string& keyLabel, const std::string& description, bool autoNumber = false);
  const std::vector<KeyInfo>& Keys() const { return keys_; }
  ErrorClass& errors() const;
  // The name errors show: the file's current name, else its label.
  std::string GetName() const;

  // ---- opening ----
  virtual int Open();
  virtual int TryOpen();
  virtual int Close();
  // Opens the file if this thread has not yet (the file is about to be used).
  virtual int UseFile();
  bool Opened() const;

  // ---- records ----
  // Reads the record whose key value the buffer holds.
  virtual int Fetch(rt::Key& key);
  virtual int TryFetch(rt::Key& key);
  virtual int Insert();
  virtual int TryInsert();
  // Rewrites the current record (the one last read).
  virtual int Update();
  virtual int TryUpdate();
  virtual int Delete();
  virtual int TryDelete();
  // A new record in the buffer: cleared, auto-numbers assigned, PrimeFields.
  virtual int PrimeRecord(bool suppressClear = false);
  virtual void PrimeFields() {}
  // Assigns the next number of every auto-number key whose number is 0.
  virtual void PrimeAutoInc();

  // The buffer's image, and back.
  std::string SaveBuffer();
  void RestoreBuffer(const std::string& image);
  // The last record this manager inserted or updated (field history).
  std::string History;
  std::string HistoryText(const std::string& field) const;

  // ---- settings ----
  rt::File* File = nullptr;
  ErrorClass* Errors = nullptr;
  bool Create = false;
  int LockRecover = 0;  // seconds a framed delete or update waits for other writers (at least 1)
  int OpenMode = rt::ReadWrite | rt::DenyNone;

 protected:
  // Reports the runtime error in force for operation error `id`; returns the level.
  int Report(int id);
  // Which unique key the buffer duplicates ("" when none).
  std::string DuplicateKeyName(bool updating);

 private:
  double topNumber(const KeyInfo& k);
  bool clashes(rt::Key& key, bool excludeCurrent);

  std::vector<KeyInfo> keys_;
  std::map<int, int> opens_;  // runtime thread -> open count
};

}  // namespace cl
