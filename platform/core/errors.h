// Runtime errors: ERRORCODE(), ERROR() and ERRORFILE() of the current thread.
//
// Every runtime operation that can fail sets the thread's error state; a
// successful one clears it. The text of an error comes from the runtime
// environment when it holds a CLAMSGn setting for that number (LOCALE), else
// from the built-in table.
#pragma once

#include <string>

namespace rt {

// The runtime's error numbers that the system tests or the file layer raises.
enum ErrorCode : int {
  NoError = 0,
  FileNotFoundErr = 2,
  PathNotFoundErr = 3,
  TooManyFilesErr = 4,
  AccessDeniedErr = 5,
  InsufficientMemoryErr = 8,
  NoEntryErr = 30,
  IsLockedErr = 32,
  RecordNotAvailErr = 33,
  RecordNotFoundErr = 35,
  BadFileErr = 36,
  NotOpenErr = 37,
  BadKeyErr = 38,
  DupKeyErr = 40,
  HeldErr = 43,
  BadNameErr = 45,
  KeyRebuildErr = 46,
  BadRecErr = 47,
  LogoutErr = 48,
  IsOpenErr = 52,
  NoCreateErr = 54,
  LogoutActiveErr = 56,
  NoDriverSupport = 80,
  UnknownErr = 81,
  RecordChangedErr = 89,
  FileSystemErr = 90,
  NoLogoutActiveErr = 91,
};

// ERRORCODE(): the last error of this thread, 0 after a success.
int errorCode();
// ERROR(): the text of errorCode(); empty when it is 0.
std::string errorText();
// ERRORFILE(): the name of the file the last file error concerned.
std::string errorFile();
// Why that file could not be used, when more is known than the error's
// number says: what stands at its name ("it is a folder", "it is a FIFO (a
// named pipe)"), another user's link in a shared folder, the system's own
// text. Empty when nothing more is known. For the messages that name the
// file and the cause; it never changes the error's number or text.
std::string errorCause();

// Set by runtime operations. setError with code 0 is clearError(); each
// setError sets the cause (empty unless given).
void setError(int code, const std::string& file = std::string(), const std::string& cause = std::string());
void clearError();

// The text of any error number: the CLAMSGn environment setting when present,
// else the built-in text, else "Unknown Error".
std::string errorTextOf(int code);

}  // namespace rt
