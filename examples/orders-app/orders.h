// The order-entry example as an application of zl's translation library: the
// program of examples/orders (its frame, Browse Customers, Update Customer,
// Print Invoices and their message boxes), translated as it runs.
//
// At start the language chooser lists English and the language translation
// files found beside the program (or in the folders given), each named by
// its Windows language code ("fra.typ" is French), or takes the language
// saved as the default. The chosen file is loaded into a typed engine with a
// picture engine, so every window is translated as it opens (message boxes
// and standard dialogs through the runtime's hooks, dates and numbers in the
// chosen locale's pictures). The texts shown that have no translation are
// written at exit into the misses file beside the language file
// ("fra.missing.typ"), for the translator. With --edit-controls each window
// offers the control property editor; the per-procedure controller keeps its
// edits in the control file of the data folder and applies them on the next
// start.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/paths.h"
#include "platform/files/file.h"

namespace orders {

// Every folder and file name here is a name as the OS gives it (argv, the
// environment, std::filesystem: UTF-8); the program turns each into the code
// page's where it hands it to the library, and refuses, saying so, a name
// the code page cannot hold.
struct Options {
  // Folders searched for language files (*.typ), in order; the program's
  // own folder is searched first unless `besideProgram` is false.
  std::vector<rt::OsPath> languageFolders;
  bool besideProgram = true;
  // Offer the control property editor on every window.
  bool editControls = false;
  // Where the program keeps its data, its control file and its misses log:
  // blank means $XDG_DATA_HOME/zl/orders (else ~/.local/share/zl/orders).
  rt::OsPath dataFolder;
};

// A language the chooser offers.
struct Language {
  std::string code;  // the Windows language code, lower case ("fra")
  std::string name;  // shown in the chooser ("French")
  rt::OsPath file;   // the language translation file; empty for English
  std::uint32_t lcid = 0;
};

// The language files of the folders that are language translation files
// named by a known language code, each once (the first found wins), by name.
// Each file left out is reported in `refused` with the reason.
// A file whose name the code page cannot hold is left out too: the library
// would load another file, or none.
std::vector<Language> FindLanguages(const std::vector<rt::OsPath>& folders, std::vector<std::string>* refused);

// Where the misses of a language file are exported: "fra.typ" gives
// "fra.missing.typ" beside it.
rt::OsPath MissesFileOf(const rt::OsPath& languageFile);

// The data folder the options name (created when missing), absolute; empty
// when it cannot be made, with the reason in `why` when given.
rt::OsPath DataFolder(const Options& options, std::string* why = nullptr);

// The data files of the data folder: the customers (CUSTOMER.tps) and
// their open invoices (INVOICE.tps, keyed by customer).
rt::FileDecl CustomerFileDecl();
rt::FileDecl InvoiceFileDecl();

// Runs the program on the runtime's first thread: the start-up, the frame,
// the shut-down. Returns the exit status.
int RunOrders(const Options& options);

// The language the running program chose (its code; "enu" for English).
std::string ChosenLanguage();

}  // namespace orders
