// The environment builder's translation dictionary: the lookup that fills
// button captions and error texts of an environment record, the frame's Open
// Dictionary File action, the setup window's create-or-open dialog, and the
// dictionary's browse and form. The file is the dictionary layout that every
// program of the tool set shares, owned and enciphered with the dictionary
// password setting, named by the DictFile setting (G().DICTFILE); each
// thread reads it through its own record buffer.
#pragma once

#include <string>
#include <string_view>

#include "platform/files/file.h"

namespace zlev {

// The dictionary file (DCT), named by G().DICTFILE.
rt::File& DictFile();

// Lookups for one language code, with the dictionary opened once for all of
// them. A missing dictionary setting, a blank language code or a dictionary
// that does not open (wrong password, not a dictionary, no such file) is
// said once, in a message box, when the lookup is made; every lookup then
// gives a blank text.
class DictionaryLookup {
 public:
  explicit DictionaryLookup(std::string languageCode);
  ~DictionaryLookup();
  DictionaryLookup(const DictionaryLookup&) = delete;
  DictionaryLookup& operator=(const DictionaryLookup&) = delete;

  bool ready() const { return ready_; }
  // The translation of `text` (a '&' marks its hot key) for the language
  // code, else for its first two letters and "_"; the marker is put back
  // before the replacement's hot key when both have one. Blank when none.
  std::string operator()(std::string_view text);

 private:
  std::string code_;
  bool ready_ = false;
};

// One lookup (TranslateViaDictionary of the record form and the error form).
std::string TranslateViaDictionary(std::string_view text, std::string_view languageCode);

// The frame's "Open Dictionary File": asks for a dictionary until one opens
// or the user cancels; the dictionary counts as loaded (G().SETUPLOADED)
// only when one opened. The chosen file is kept in zlev.INI.
void OpenDictionary();

// Asks for a dictionary to create (dialogFlags bit 1) or to open into
// `fileName`; creating never replaces an existing file without asking.
// True when a dictionary was created or opened.
bool CreateOrOpenDictFile(int kind, std::string& fileName, int dialogFlags, bool* opened = nullptr);

// The dictionary's browse (on a thread of its own) and form.
void BrowseDictionary();
void UpdateDictFile();

}  // namespace zlev
