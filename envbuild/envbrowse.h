// The record browse EnvB: the stored environment records in language-code
// order, with Create File (writes the highlighted record's environment file),
// and insert, change and delete through the record form. The list sorts by
// any column (a header click; the record number from the header menu), and
// keeps its layout and the window's place in zlev.INI under "EnvB".
#pragma once

#include <functional>

#include "envbuild/envfiles.h"

namespace zlev {

// The browse's requests to the record form.
enum class FormRequest { Insert = 1, Change = 2, Delete = 3 };

// The record form as the browse calls it: the request and the highlighted
// record (a new one for Insert); true when the record was saved (or
// deleted). The browse reloads its rows afterwards.
using EnvFormProc = std::function<bool(FormRequest, EnvStore&, EnvRecord&)>;

// Runs the browse on the calling thread until the user closes it. Without a
// form procedure, Delete asks and deletes the record (and its extra error
// texts) itself, and Insert and Change do nothing.
void EnvB(EnvStore& store, const EnvFormProc& form = nullptr);

}  // namespace zlev
