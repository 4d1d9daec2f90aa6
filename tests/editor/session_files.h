// What zlta's session tests share: a small source file to import strings
// from, and the records of a language file as text.
#pragma once

#include <string>
#include <vector>

#include "library/translation_files.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/files/file.h"

namespace zltatest {

inline const char* const kSource =
    "Main PROCEDURE\n"
    "Window WINDOW('Customer'),AT(,,200,100)\n"
    "         PROMPT('&Name:'),AT(5,5),USE(?Prompt1)\n"
    "         ENTRY(@s20),AT(50,5),USE(Name)\n"
    "         BUTTON('&OK'),AT(5,50),USE(?Ok),TIP('Save the customer')\n"
    "         BUTTON('&Cancel'),AT(50,50),USE(?Cancel)\n"
    "       END\n"
    "  CODE\n"
    "  MESSAGE('Saved')\n";

// The language file's records, "lookup=replacement/hot key:type", in key order.
inline std::vector<std::string> dumpLangFile(const std::string& path) {
  rt::File f(zl::typedFileDecl());
  f.setName(rt::FileName(path));
  if (!f.open(0x40)) return {"<cannot open: " + std::to_string(rt::errorCode()) + ">"};
  std::vector<std::string> rows;
  f.set(f.key(0));
  while (f.next())
    rows.push_back(rt::clip(f.text("SOURCE")) + "=" + rt::clip(f.text("REPLACEMENT")) + "/" +
                   rt::clip(f.text("REPHOTKEY")) + ":" + rt::clip(f.text("TYPE")));
  f.close();
  return rows;
}

}  // namespace zltatest
