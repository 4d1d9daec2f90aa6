/*
 * Builds the dictionary file's declaration: six fields packed into a 519-byte record, one optional
 * key on language and lookup text, and the file's attributes.
 */
#include "library/dictionary_file.h"

namespace zl {

rt::FileDecl dictFileDecl() {
  using FT = rt::FieldType;
  rt::FileDecl d;
  d.label = "DICTFILE";
  d.prefix = "DCT";
  // The fields lie back to back, 3+255+1+255+1+4 = 519, so ADDED ends on the record's last byte.
  d.recordSize = 519;
  d.fields = {{"LANGUAGE", FT::String, 0, 3},    {"LOOKUP", FT::String, 3, 255},
              {"LUHOTKEY", FT::String, 258, 1},  {"REPLACEMENT", FT::String, 259, 255},
              {"REPHOTKEY", FT::String, 514, 1}, {"ADDED", FT::Long, 515, 4}};
  rt::KeyDecl k;
  k.label = "LOOKUPKEY";
  k.fields = {"LANGUAGE", "LOOKUP"};
  k.opt = true;
  d.keys = {k};
  d.owner = d.encrypt = d.reclaim = d.create = true;
  return d;
}

}  // namespace zl
