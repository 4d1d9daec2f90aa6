// The file selection of the string manager's utility library (resource
// module "zlsmu"): its window name and control equates.
#pragma once

namespace zlsmures {

inline constexpr const char* kModule = "zlsmu";
inline constexpr const char* kSelectFile = "SELECTFILE$WINDOW";  // title follows the kind of file

namespace SELECTFILE {
constexpr int FILEGRP = 1, FILE_PROMPT = 2, FILENAME = 3, BROWSEBTN = 4, NOTE = 5, OK = 6, CANCEL = 7;
}

}  // namespace zlsmures
