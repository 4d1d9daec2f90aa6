// Importing the texts a source file passes to TRANSLATESTRING: every call
// whose argument is one plain quoted literal on one line gives an entry of
// type "String" in the loaded language file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zlta {

// The literals of the TRANSLATESTRING calls on one source line, in order,
// with doubled quotes made single (before "%%" is reduced).
std::vector<std::string> ScanSourceLine(std::string_view line);

// Adds a literal to LangFileQueue as a "String" entry in sorted place ("%%"
// reduced to "%"), unless it is there already; sets G:CHANGED when added.
void AddSourceString(const std::string& literal);

// The frame's Import Strings command: picks a source file and imports it.
void ImportSourceStrings();

}  // namespace zlta
