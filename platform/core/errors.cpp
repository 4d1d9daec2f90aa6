/*
 * Holds the error state of each thread in a thread_local record of code, file and cause.
 * setError() and clearError() write it, and the accessors read it. errorText() and errorTextOf()
 * turn a number into text by first looking for a CLAMSGn locale setting, then the built-in table,
 * then a fixed fallback.
 */
#include "platform/core/errors.h"

#include "platform/core/environment.h"

#include <string_view>

namespace rt {

namespace {

struct ThreadError {
  int code = 0;
  std::string file;
  std::string cause;
};
// Each thread has its own copy, so an error set on one thread is never seen by errorCode() on
// another.
thread_local ThreadError t_error;

struct Text {
  int code;
  std::string_view text;
};

// Built-in texts, in the runtime's wording and capitalisation.
constexpr Text kTexts[] = {
    {FileNotFoundErr, "File Not Found"},
    {PathNotFoundErr, "Path Not Found"},
    {TooManyFilesErr, "Too Many Open Files"},
    {AccessDeniedErr, "Access Denied"},
    {InsufficientMemoryErr, "Insufficient Memory"},
    {NoEntryErr, "Entry Not Found"},
    {IsLockedErr, "File Is Already Locked"},
    {RecordNotAvailErr, "Record Not Available"},
    {RecordNotFoundErr, "Record Not Found"},
    {BadFileErr, "Invalid Data File"},
    {NotOpenErr, "File Not Open"},
    {BadKeyErr, "Invalid Key Length"},
    {DupKeyErr, "Creates Duplicate Key"},
    {HeldErr, "Record Is Already Held"},
    {BadNameErr, "Invalid Filename"},
    {KeyRebuildErr, "Keys Must Be Rebuilt"},
    {BadRecErr, "Invalid Record Declaration"},
    {LogoutErr, "Unable To Log Transaction"},
    {IsOpenErr, "File Already Open"},
    {NoCreateErr, "Unable To Create File"},
    {LogoutActiveErr, "LOGOUT Already Active"},
    {NoDriverSupport, "Function Not Supported"},
    {UnknownErr, "Unknown Error Posted"},
    {RecordChangedErr, "Record Changed By Another Station"},
    {FileSystemErr, "File System Error"},
    {NoLogoutActiveErr, "No LOGOUT Active"},
};

}  // namespace

int errorCode() { return t_error.code; }

std::string errorText() { return t_error.code == 0 ? std::string() : errorTextOf(t_error.code); }

std::string errorFile() { return t_error.file; }

std::string errorCause() { return t_error.cause; }

void setError(int code, const std::string& file, const std::string& cause) {
  // Code 0 also empties the file and the cause, so no stale file name outlives a success.
  if (code == 0) {
    clearError();
    return;
  }
  t_error.code = code;
  t_error.file = file;
  // The cause is replaced even when empty, so the cause of an earlier error never sticks to a
  // later one.
  t_error.cause = cause;
}

void clearError() {
  t_error.code = 0;
  t_error.file.clear();
  t_error.cause.clear();
}

std::string errorTextOf(int code) {
  // For example, LOCALE('CLAMSG35', text) makes errorTextOf(35) return that text. A value of
  // WINDOWS is hidden by localeSetting(), so the built-in text is used instead.
  if (auto custom = localeSetting("CLAMSG" + std::to_string(code))) return *custom;
  for (const Text& t : kTexts)
    if (t.code == code) return std::string(t.text);
  return "Unknown Error";
}

}  // namespace rt
