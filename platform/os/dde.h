// The runtime's DDE client calls (DDECLIENT, DDEEXECUTE, DDECLOSE) over a
// local socket transport. Linux has no DDE: a program that offers a DDE
// service here listens on a Unix-domain stream socket in the user's runtime
// folder, named after the service, and a client holds one connection per
// conversation (channel).
//
// Runtime folder (ddeRuntimeDir()): $ZL_RUNTIME_DIR when set and not empty,
// else $XDG_RUNTIME_DIR/zl, else /tmp/zl-<uid>. It is created (mode 0700)
// when missing, its parent must exist. It is used only when it is a real
// folder (not a link) owned by the user with no access for group or others;
// otherwise no service can be reached.
//
// Socket name: "dde-" and the service name in lower case (DDE service names
// ignore case); bytes other than a-z, 0-9, '.', '_' and '-' are written as
// %XX (two upper-case hex digits). A name whose path would not fit a socket
// address reaches no service.
//
// Wire protocol (lengths are decimal; every line ends in LF):
//   client: "DDE 1 <n>\n" and the n bytes of the topic (n may be 0)
//   server: "OK\n" opens the conversation; anything else, or closing the
//           connection, refuses it
//   client: "EXECUTE <n>\n" and the n bytes of the command
//   server: "ACK\n" when done, "NAK\n" when refused
//   client: closes the connection to end the conversation.
// Before it sends anything the client checks that the peer runs under the
// same user (SO_PEERCRED); a socket served by another user is never used.
// Every wait for the server's answer lasts at most the time-out given (in
// hundredths of a second, the unit of SYSTEM{PROP:DDETimeOut}; 0 or less
// stands for 100).
//
// Errors (ERRORCODE()): 601 when no conversation could be opened or the
// channel is not open, 602 when the server refused a command, 605 when it did
// not answer in time. A success clears the error.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace rt {

inline constexpr int DdeNoChannelErr = 601;
inline constexpr int DdeRefusedErr = 602;
inline constexpr int DdeTimeOutErr = 605;

// The runtime folder, or an empty path when it cannot be used safely.
std::filesystem::path ddeRuntimeDir();

// The socket of a service, or an empty path when it cannot be reached.
std::filesystem::path ddeSocketPath(std::string_view service);

// DDECLIENT(service, topic): a channel number (never reused within a
// process), or 0 when no server of that name answered.
long ddeClient(std::string_view service, std::string_view topic = {}, long timeoutHundredths = 0);

// DDEEXECUTE(channel, command): true when the server acknowledged it.
bool ddeExecute(long channel, std::string_view command, long timeoutHundredths = 0);

// DDECLOSE(channel): ends the conversation; an unknown channel does nothing.
void ddeClose(long channel);

}  // namespace rt
