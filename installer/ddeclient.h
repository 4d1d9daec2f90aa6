// The installer's DDE client: connects to a DDE service (starting the
// service's program once when nobody answers), sends execute commands and
// closes; every connection step goes to the step log .\VQDE.LOG.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/text.h"

namespace vq {

// The connection settings.
struct DDEGROUP {
  std::string APP;                     // DDE service name
  std::string EXE;                     // command that starts the server's program
  std::uint8_t MODE = 0;               // kept, not used
  const std::string* TOPIC = nullptr;  // DDE topic, none when null
  long TIMEOUT = 0;                    // hundredths of a second; 0 stands for 100
};

// The step log: INI form, in the current folder.
class DDELOGCT {
 public:
  std::string FILE;  // blank until the first LOG

  void LOG(std::string_view section, std::string_view key, std::string_view value);
  template <class N>
  requires std::is_arithmetic_v<N>
  void LOG(std::string_view section, std::string_view key, N value) {
    LOG(section, key, std::string_view(rt::numText(value)));
  }
};

class DDECLIENTCT {
 public:
  long CHANNEL = 0;       // the open conversation, 0 when none
  std::string DDEERROR;   // text of the last start failure of the server's program
  long DDEERRORCODE = 0;  // its run code
  long SAVTIMEOUT = 0;    // not used by the installer
  DDEGROUP DDE;
  std::string TOPIC, ITEM, VAL;  // not used by the installer

  virtual ~DDECLIENTCT() = default;

  virtual bool UNUSED() { return false; }
  virtual long GETERRORCODE() { return DDEERRORCODE; }
  virtual std::string GETERROR() { return DDEERROR; }
  // A server-side acknowledgement; this process serves no DDE, so it does nothing.
  virtual void ACKNOWLEDGE(std::uint8_t) {}
  // Opens the conversation, starting the program once when nobody answers;
  // gives up 30 seconds after it began. Returns the channel's lowest byte.
  virtual std::uint8_t CONNECT();
  // Closes an open conversation and opens one; returns the runtime's error code.
  virtual int OPEN();
  // Starts DDE.EXE without waiting (when not blank), then OPEN. Returns the
  // run code's lowest byte: 0 started (or nothing to start), 252 not started.
  virtual std::uint8_t RUN();

  void INITCLARION(std::string_view exe);
  void INIT(const DDEGROUP& dde);
  // Sends "[command]"; the runtime's error code (unchanged without a channel).
  short EXECUTE(std::string_view command);
  // EXECUTE of "RegisterTemplateChain(template,n)". A template name that
  // could end the command or add to it is not sent (error 602).
  short REGISTERTEMPLATECHAIN(std::string_view templateName, std::uint8_t n);
  void CLOSE();
  void KILL();
};

// The runtime's current error code.
int DdeErrorCode();

// True when a template name can go into a DDE command as one argument: no
// brackets, parentheses, commas, quotes or control characters.
bool templateNameSendable(std::string_view name);

// How CONNECT waits between two attempts (the real clock by default). Tests
// install one that moves their fake clock; nullptr restores the default.
void setConnectPause(std::function<void(long ms)> pause);
inline constexpr long kConnectPauseMs = 200;
inline constexpr long kConnectBudgetHundredths = 3000;

// Asks a CONNECT that is under way to give up before its next attempt; safe
// to call from a signal handler. resetConnectCancel() clears the request.
void cancelConnect();
void resetConnectCancel();
// Whether a give-up was asked for (and not cleared since).
bool connectCancelled();

// The installer's one instance of each.
DDECLIENTCT& ddeClient();
DDELOGCT& ddeLog();

}  // namespace vq
