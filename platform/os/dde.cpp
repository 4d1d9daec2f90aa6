// DDE client calls over Unix-domain sockets; see dde.h for the folder, the
// socket names and the wire protocol.
#include "platform/os/dde.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/core/errors.h"
#include "platform/core/text.h"

namespace rt {

namespace {

// Guards g_channels and g_nextChannel. ddeClient, takeChannel and ddeClose hold it only while they
// touch the map, so socket reads and writes run without it and one slow server does not hold up
// calls on other channels.
std::mutex g_mutex;
// Each entry owns its socket until ddeClose erases the entry and closes the descriptor; ddeExecute
// only borrows it.
std::map<long, int> g_channels;  // channel -> socket
// Starts at 1 and only ever counts up, so 0 stays free as ddeClient's failure value and a closed
// channel's number is not handed out again.
long g_nextChannel = 1;

// Turns hundredths of a second into milliseconds, with 0 or less read as 100. For example, 250
// gives 2500 ms and 0 gives 1000 ms.
long timeoutMs(long hundredths) { return (hundredths > 0 ? hundredths : 100) * 10; }

std::int64_t nowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Waits until fd is ready for `events` or the deadline passes.
bool waitFor(int fd, short events, std::int64_t deadline) {
  // The time left is recomputed on every pass, so a poll interrupted by a signal (EINTR) resumes
  // with what remains of the deadline instead of starting the wait over. Once the deadline has
  // passed, poll runs once with a zero wait.
  for (;;) {
    std::int64_t left = deadline - nowMs();
    if (left < 0) left = 0;
    pollfd p{fd, events, 0};
    int r = ::poll(&p, 1, static_cast<int>(left));
    if (r > 0) return true;
    if (r == 0) return false;
    if (errno != EINTR) return false;
  }
}

// The socket is non-blocking, so each chunk waits for writability first. MSG_NOSIGNAL makes a peer
// that has closed produce an error return rather than SIGPIPE.
bool sendAll(int fd, std::string_view data, std::int64_t deadline) {
  while (!data.empty()) {
    if (!waitFor(fd, POLLOUT, deadline)) return false;
    ssize_t n = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
    if (n < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

enum class Reply { Line, TimedOut, Closed };

// Reads one short reply line (without its LF).
Reply readLine(int fd, std::string& line, std::int64_t deadline) {
  // Reads one byte at a time so nothing past the LF is taken from the socket. A later reply then
  // stays queued for the next call. More than 64 bytes without an LF counts as a closed
  // connection.
  line.clear();
  while (line.size() < 64) {
    if (!waitFor(fd, POLLIN, deadline)) return Reply::TimedOut;
    char c;
    ssize_t n = ::recv(fd, &c, 1, 0);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) return Reply::Closed;
    if (c == '\n') return Reply::Line;
    line.push_back(c);
  }
  return Reply::Closed;  // no such reply in the protocol
}

// lstat does not follow a symbolic link, so a link to a folder fails the S_ISDIR test.
bool ownPrivateFolder(const std::filesystem::path& dir) {
  struct stat st {};
  if (::lstat(dir.c_str(), &st) != 0) return false;
  return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

// The peer of a connected socket runs under this user.
bool sameUser(int fd) {
  ucred cred{};
  socklen_t len = sizeof cred;
  if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0) return false;
  return cred.uid == ::geteuid();
}

// The socket is non-blocking, so connect may report that it is still in progress. In that case the
// code waits for writability before the deadline and reads SO_ERROR to learn the outcome; any
// failure closes the descriptor and returns -1.
int connectTo(const std::filesystem::path& path, std::int64_t deadline) {
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::string p = path.string();
  // Rejects a path that leaves no room for the terminating zero. The zero-initialised address
  // supplies that zero after the memcpy.
  if (p.size() >= sizeof addr.sun_path) return -1;
  std::memcpy(addr.sun_path, p.data(), p.size());
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return -1;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    bool pending = errno == EINPROGRESS || errno == EAGAIN;
    int err = 0;
    socklen_t len = sizeof err;
    if (!pending || !waitFor(fd, POLLOUT, deadline) || ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0 ||
        err != 0) {
      ::close(fd);
      return -1;
    }
  }
  return fd;
}

// Looks the channel up without removing it; -1 means the channel is not open.
int takeChannel(long channel) {
  std::lock_guard lock(g_mutex);
  auto it = g_channels.find(channel);
  return it == g_channels.end() ? -1 : it->second;
}

}  // namespace

std::filesystem::path ddeRuntimeDir() {
  std::filesystem::path dir;
  const char* own = std::getenv("ZL_RUNTIME_DIR");
  const char* xdg = std::getenv("XDG_RUNTIME_DIR");
  if (own && *own)
    dir = own;
  else if (xdg && *xdg)
    dir = std::filesystem::path(xdg) / "zl";
  else
    dir = "/tmp/zl-" + std::to_string(::geteuid());
  // mkdir creates only the last folder. An existing folder (EEXIST) is accepted, and
  // ownPrivateFolder then decides whether it may be used.
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return {};
  return ownPrivateFolder(dir) ? dir : std::filesystem::path();
}

std::filesystem::path ddeSocketPath(std::string_view service) {
  service = clipped(service);
  if (service.empty()) return {};
  std::filesystem::path dir = ddeRuntimeDir();
  if (dir.empty()) return {};
  std::string name = "dde-";
  static const char* hex = "0123456789ABCDEF";
  // Each byte is lower-cased when it is A-Z, then either kept or written as %XX. For example, "My
  // Srv" becomes "dde-my%20srv", because the space (0x20) is split into nibbles 2 and 0.
  for (unsigned char c : service) {
    if (c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c - 'A' + 'a');
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-') {
      name.push_back(static_cast<char>(c));
    } else {
      name.push_back('%');
      name.push_back(hex[c >> 4]);
      name.push_back(hex[c & 15]);
    }
  }
  std::filesystem::path p = dir / name;
  if (p.string().size() >= sizeof(sockaddr_un{}.sun_path)) return {};
  return p;
}

long ddeClient(std::string_view service, std::string_view topic, long timeoutHundredths) {
  std::filesystem::path path = ddeSocketPath(service);
  if (path.empty()) {
    setError(DdeNoChannelErr);
    return 0;
  }
  // One deadline covers the connect, the hello and the reply, so the whole opening takes at most
  // the time-out.
  std::int64_t deadline = nowMs() + timeoutMs(timeoutHundredths);
  int fd = connectTo(path, deadline);
  if (fd < 0) {
    setError(DdeNoChannelErr);
    return 0;
  }
  std::string reply;
  std::string hello = "DDE 1 " + std::to_string(topic.size()) + "\n";
  hello.append(topic);
  // The peer's user is checked before any bytes are sent. A missing or different reply than
  // exactly "OK" closes the socket.
  if (!sameUser(fd) || !sendAll(fd, hello, deadline) || readLine(fd, reply, deadline) != Reply::Line || reply != "OK") {
    ::close(fd);
    setError(DdeNoChannelErr);
    return 0;
  }
  // The lock is taken only once the conversation is open, just to register the socket under a new
  // number.
  std::lock_guard lock(g_mutex);
  long channel = g_nextChannel++;
  g_channels[channel] = fd;
  clearError();
  return channel;
}

bool ddeExecute(long channel, std::string_view command, long timeoutHundredths) {
  int fd = takeChannel(channel);
  if (fd < 0) {
    setError(DdeNoChannelErr);
    return false;
  }
  std::int64_t deadline = nowMs() + timeoutMs(timeoutHundredths);
  std::string request = "EXECUTE " + std::to_string(command.size()) + "\n";
  request.append(command);
  std::string reply;
  if (!sendAll(fd, request, deadline)) {
    setError(DdeNoChannelErr);
    return false;
  }
  // A reply that does not come before the deadline gives 605, and an end of stream gives 601. Any
  // complete line other than "ACK" is treated as a refusal (602).
  switch (readLine(fd, reply, deadline)) {
    case Reply::TimedOut: setError(DdeTimeOutErr); return false;
    case Reply::Closed: setError(DdeNoChannelErr); return false;
    case Reply::Line: break;
  }
  if (reply != "ACK") {
    setError(DdeRefusedErr);
    return false;
  }
  clearError();
  return true;
}

// The entry is erased under the lock and the socket closed after it, so a concurrent ddeExecute
// finds the channel either still open or gone.
void ddeClose(long channel) {
  int fd = -1;
  {
    std::lock_guard lock(g_mutex);
    auto it = g_channels.find(channel);
    if (it == g_channels.end()) return;
    fd = it->second;
    g_channels.erase(it);
  }
  ::close(fd);
}

}  // namespace rt
