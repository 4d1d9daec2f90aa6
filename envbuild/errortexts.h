// The runtime error texts of an environment record: the 36 fixed texts,
// filled from their English defaults or through the dictionary, and the
// extra texts (any runtime message number) kept per environment in the
// Errors file, with their browse and form.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "envbuild/envrecord.h"
#include "platform/files/file.h"

namespace cl {
class RelationManager;
}

namespace zlev {

// The English default of each fixed text and whether the dictionary is
// asked for it (three have no translation of their own).
struct ErrorDefault {
  ErrorField field;
  const char* text;
  bool translated;
};
const std::array<ErrorDefault, ErrorFieldCount>& ErrorDefaults();

// Blank fixed texts get their English defaults; filled ones stay.
void DefaultErrorTexts(EnvRecord& record);
// Blank fixed texts that have a translation get it from `translate` (a blank
// result leaves the field blank); filled ones and the untranslated three stay.
void TranslateErrorTexts(EnvRecord& record, const std::function<std::string(std::string_view)>& translate);

// The Errors file of the calling thread (THREAD: one record buffer per
// thread) and its relation manager, both named by G().ERRORSNAME.
rt::File& ErrorsFile();
cl::RelationManager& ErrorsRelation();

// The extra texts of environment `envId` (the record the form holds); the
// form adds, changes and deletes one text. `languageCode` is the record's,
// for the dictionary lookup of Get Translation.
void BrowseErrors(std::int32_t envId, const std::string& languageCode);
void UpdateErrors(std::int32_t envId, const std::string& languageCode);

}  // namespace zlev
