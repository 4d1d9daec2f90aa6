// Dictionary synchronisation: SyncDictionary reconciles the language file
// (LangFileQueue) with the dictionary for the language code in use;
// SyncDifferences ("Dictionary Consolidation") shows the conflicts in two
// lists, one per direction, and CommitSyncChanges writes them on OK;
// ColorSyncLists gives the lists' rows their alternating colours.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zlta {

// One conflict: the dictionary's record and the language file's entry with
// the same lookup but different translations.
struct SyncRow {
  std::string LOOKUP;
  std::int32_t LOOKUPFG = 0, LOOKUPBG = 0, LOOKUPSF = 0, LOOKUPSB = 0;
  std::string REPLACEMENT;  // the dictionary's translation
  std::int32_t REPLACEMENTFG = 0, REPLACEMENTBG = 0, REPLACEMENTSF = 0, REPLACEMENTSB = 0;
  std::string SYNCFIELD;  // the language file's translation
  std::int32_t SYNCFG = 0, SYNCBG = 0, SYNCSF = 0, SYNCSB = 0;
  std::string SYNCFIELDHOTKEY;  // the language file's replacement hot key
  std::string LANGUAGE, LUHOTKEY, REPHOTKEY;
  std::int32_t ADDED = 0;
  std::string DICTPOSITION;      // POSITION of the dictionary record
  std::int32_t LANGPOINTER = 0;  // 1-based place of the entry in LangFileQueue
};

// The two conflict lists: toward the dictionary (its records take the
// language file's translation) and toward the translation file.
struct SyncLists {
  std::vector<SyncRow> toDictionary, toTranslationFile;
};

// A list row's text for queue field `field` (1-based, in SyncRow's order).
std::string SyncRowField(const SyncRow& row, int field);

void SyncDictionary();
void SyncDifferences(SyncLists& lists);
void CommitSyncChanges(SyncLists& lists);
void ColorSyncLists(SyncLists& lists);

// Moves row `row` (1-based) of one list into the other, kept in lookup
// order; false when there is no such row.
bool MoveSyncRow(std::vector<SyncRow>& from, std::vector<SyncRow>& to, int row);

}  // namespace zlta
