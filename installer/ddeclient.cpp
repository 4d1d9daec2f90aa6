// The installer's DDE client and its step log.
#include "installer/ddeclient.h"

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/core/clock.h"
#include "platform/core/errors.h"
#include "platform/core/ini.h"
#include "platform/os/dde.h"
#include "platform/os/spawn.h"
#include "platform/ui/props.h"
#include "platform/ui/window.h"

namespace vq {

namespace {

// A function-local static, so the hook is in place on first use; while it is empty, pause sleeps
// on the real clock.
std::function<void(long)>& pauseHook() {
  static std::function<void(long)> hook;
  return hook;
}

void pause(long ms) {
  if (pauseHook())
    pauseHook()(ms);
  else
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

std::atomic<bool> g_cancel{false};
// The build fails unless this atomic is lock-free, which is what lets cancelConnect set it from a
// signal handler.
static_assert(std::atomic<bool>::is_always_lock_free);

// Text that is no number reads as 0 through atol.
long systemTimeOut() { return std::atol(rt::systemProp(rt::prop::DDETimeOut).c_str()); }

}  // namespace

void cancelConnect() { g_cancel = true; }
void resetConnectCancel() { g_cancel = false; }
bool connectCancelled() { return g_cancel; }

void setConnectPause(std::function<void(long ms)> pause) { pauseHook() = std::move(pause); }

int DdeErrorCode() { return rt::errorCode(); }

bool templateNameSendable(std::string_view name) {
  // Bytes are compared as unsigned, so characters above 0x7F pass; an empty name passes too.
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7F || c == '[' || c == ']' || c == '(' || c == ')' || c == ',' || c == '"') return false;
  return true;
}

void DDELOGCT::LOG(std::string_view section, std::string_view key, std::string_view value) {
  // Filled only when blank, so a FILE the caller set beforehand is kept.
  if (rt::isBlank(FILE)) FILE = ".\\VQDE.LOG";
  rt::putIni(section, key, value, FILE);
}

void DDECLIENTCT::INITCLARION(std::string_view exe) {
  DDE.APP = "ClarionWin";
  DDE.EXE = std::string(exe);
  DDE.TIMEOUT = 100;
  // TIMEOUT 100 hundredths is one second; MODE and TOPIC stay as DDE already held them.
  DDEGROUP own = DDE;
  INIT(own);
}

void DDECLIENTCT::INIT(const DDEGROUP& dde) {
  DDE.APP = dde.APP;
  DDE.EXE = dde.EXE;
  DDE.MODE = dde.MODE;
  DDE.TIMEOUT = dde.TIMEOUT;
  // A null topic keeps the current pointer; only the pointer is stored, so the string it points to
  // must outlive the client's use of it.
  if (dde.TOPIC) DDE.TOPIC = dde.TOPIC;
  if (DDE.TIMEOUT == 0) DDE.TIMEOUT = 100;
}

std::uint8_t DDECLIENTCT::CONNECT() {
  DDELOGCT& log = ddeLog();
  log.LOG("Connect", "App", DDE.APP);
  rt::setSystemProp(rt::prop::DDETimeOut, std::to_string(DDE.TIMEOUT ? DDE.TIMEOUT : 100));
  log.LOG("Connect", "Before Open Channel", DDE.APP);
  // The budget runs on the monotonic clock, so an attempt that begins just
  // before midnight still ends 30 seconds later.
  const std::int64_t start = rt::clock().monotonicMs();
  bool started = false;
  for (;;) {
    OPEN();
    // Only the first failed open starts the program; later failures just wait and try again.
    if (CHANNEL == 0 && !started) {
      log.LOG("Connect", "Before Run", DDE.APP);
      std::uint8_t r = RUN();
      log.LOG("Connect", "Run Error", r);
      started = true;
      continue;
    }
    // Cancel is checked only after RUN, so a give-up asked for before the first attempt still lets
    // the one start happen.
    if (CHANNEL != 0 || g_cancel) break;
    // 3000 hundredths times 10 is 30000 ms; with 200 ms pauses that is at most about 150 attempts.
    if (rt::clock().monotonicMs() - start > kConnectBudgetHundredths * 10) break;
    // Nothing answered: wait a little before the next attempt rather than
    // spinning for the whole budget.
    pause(kConnectPauseMs);
  }
  if (CHANNEL != 0) log.LOG("Connect", "Run Error", CHANNEL);
  // Only the lowest byte is returned: channel 0x1234 gives 0x34.
  return static_cast<std::uint8_t>(CHANNEL & 0xFF);
}

int DDECLIENTCT::OPEN() {
  if (CHANNEL != 0) CLOSE();
  std::string topic = DDE.TOPIC ? rt::clip(*DDE.TOPIC) : std::string();
  CHANNEL = rt::ddeClient(rt::clip(DDE.APP), topic, systemTimeOut());
  return DdeErrorCode();
}

std::uint8_t DDECLIENTCT::RUN() {
  int code = 0;
  if (!rt::isBlank(DDE.EXE)) {
    code = rt::run(rt::clip(DDE.EXE));
    // Only a start that failed records its text; other run codes leave DDEERROR as it was.
    if (code == rt::RunNotStarted) {
      DDEERROR = rt::errorText();
      DDEERRORCODE = code;
    }
  }
  OPEN();
  return static_cast<std::uint8_t>(code & 0xFF);
}

short DDECLIENTCT::EXECUTE(std::string_view command) {
  // Without a channel nothing is sent and the runtime's earlier error code is returned as it
  // stands.
  if (CHANNEL != 0) rt::ddeExecute(CHANNEL, "[" + rt::clip(command) + "]", systemTimeOut());
  return static_cast<short>(DdeErrorCode());
}

short DDECLIENTCT::REGISTERTEMPLATECHAIN(std::string_view templateName, std::uint8_t n) {
  std::string name = rt::clip(templateName);
  if (!templateNameSendable(name)) {
    rt::setError(rt::DdeRefusedErr);
    return static_cast<short>(DdeErrorCode());
  }
  // Name "ABC" and n 2 send "[RegisterTemplateChain(ABC,2)]".
  return EXECUTE("RegisterTemplateChain(" + name + "," + std::to_string(n) + ")");
}

void DDECLIENTCT::CLOSE() {
  if (CHANNEL != 0) rt::ddeClose(CHANNEL);
  CHANNEL = 0;
}

void DDECLIENTCT::KILL() {
  if (CHANNEL != 0) CLOSE();
}

DDECLIENTCT& ddeClient() {
  static DDECLIENTCT client;
  return client;
}

DDELOGCT& ddeLog() {
  static DDELOGCT log;
  return log;
}

}  // namespace vq
