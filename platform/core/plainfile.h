// "A plain file of this user": the one check every program makes before it
// opens a file to read or to write (data files, logs, traces, INI and NLS
// files, reports, version files).
//
//  - Only a regular file is opened. A folder, a FIFO, a device or a socket
//    at the name is refused before it is opened (a FIFO would block the
//    open or the first read forever, a device would be read without end),
//    and the open itself never blocks: it is made non-blocking and checked
//    again on the descriptor, so that nothing swapped in between is used.
//  - For writing, the shared-folder rule of replace.h applies: a file, or a
//    symbolic link on the way to it, that is another user's and lies in a
//    folder other users may write is refused (a link planted there leads
//    wherever its owner chose: to a file of ours, or to a name it wants us
//    to create).
//  - A refusal says what stands there and why, for the message that names
//    the file: "it is a folder", "it is a FIFO (a named pipe)", "the
//    symbolic link /tmp/s/x is another user's, in a folder other users may
//    write", or the system's own text ("Permission denied").
//
// Example:
//
//   std::string why;
//   int fd = rt::openPlainFile(path, O_RDONLY, why);
//   if (fd < 0) say("cannot read " + path + ": " + why);
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace rt {

// What a node that is no regular file is, said as a person would: "a
// folder", "a FIFO (a named pipe)", "a device", "a socket", "no regular file".
std::string kindOfNode(mode_t mode);

// Whether the bytes of a file meant to hold text lines (an INI or NLS file,
// a version file) are binary data instead: a NUL byte, which no text line of
// these files holds and every data file does. Such a file is no file of that
// kind: rewriting it with a line or a section added would damage it, so its
// readers and writers refuse it with kBinaryDataCause.
bool holdsBinaryData(std::string_view bytes);
inline constexpr const char* kBinaryDataCause = "it holds binary data, as a data file does";

enum class PlainUse { Read, Write };

// Why `path` may not be opened for `use` as a plain file of this user;
// empty when it may, or when there is nothing at the name (the caller
// decides whether a missing file is a fault; a dangling link of our own is
// nothing there too). `err`, when given, gets the errno that fits
// (EISDIR for a folder, EINVAL for another kind of node, EPERM for another
// user's file or link in a shared folder). Opens nothing.
std::string notAPlainFile(const std::string& path, PlainUse use, int* err = nullptr);

// Opens `path` with `flags` (O_RDONLY, O_WRONLY, O_RDWR, with O_CREAT,
// O_TRUNC, O_APPEND as wanted; O_CLOEXEC is added) after notAPlainFile(),
// without blocking, and checks the descriptor it got: a regular file, or
// -1 with errno set and `why` saying the cause (never a bare errno: see the
// top of this file). The descriptor is blocking again when returned.
int openPlainFile(const std::string& path, int flags, std::string& why, mode_t mode = 0666);

// Reads the plain file `path` whole into `out` (at most `limit` bytes: a
// longer file is refused, "it is longer than N bytes"). False with `why`
// set ("it is a FIFO (a named pipe)", "No such file or directory") and
// errno set when it is no plain file or cannot be read.
bool readPlainFile(const std::string& path, std::string& out, std::string& why,
                   std::size_t limit = std::size_t(1) << 30);

}  // namespace rt
