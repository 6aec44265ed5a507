#pragma once
// A simulated communication base (Vesk, Vosa, Vuri) with first-family
// loggers placed on it, or the adapter Wexa, as a peer implements the line
// protocol: command lines of printable text ending in CR LF, one reply line
// per command. Pure protocol logic: a received line goes in, the reply (its
// bytes and when to send them) comes out; the transports (pseudo-terminal,
// simulated USB device) carry the bytes.
//
// The device checks what it receives the way a real one would: a line must
// end in CR LF and hold no other control bytes, the command word and its
// arguments are separated by exactly one blank, arguments by commas without
// blanks, and numbers carry no leading zeros. It answers "CMD ERROR" to
// anything it refuses.
//
// Commands are dispatched through a table; later parts of the simulator add
// their commands with addCommand. Every line received is kept, with the time
// it came, and faults can be planned: stay silent, answer an error or
// another line, answer late, cut a reply short, or garble its bytes.
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace sim {

enum class DeviceKind { Vesk, Vosa, Vuri, Wexa };

// A first-family logger as the base sees it.
struct Logger {
  std::string memoryType = "-1";  // the answer to ":eeprom? 7f80"
  std::string ch1Func = "0";      // the answers to ":ch1_func?" and ":ch2_func?"
  std::string ch2Func = "0";
};

struct ClockSetting {
  bool set = false;
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

struct Fault {
  enum class Kind {
    Silent,  // no reply at all
    Error,   // answer `text` (default "CMD ERROR") instead of the reply
    Answer,  // answer `text` as the reply line (CR LF added)
    Late,    // the normal reply, `delayMs` late
    Cut,     // only the first `cutAt` bytes of the normal reply, no line end
    Garble,  // the normal reply with its text bytes changed (line end kept)
    Flip,    // the normal reply with the byte at `cutAt` inverted (a reply shorter is kept)
  };
  Kind kind = Kind::Silent;
  std::string match;  // the command word it applies to (any letter case); empty = every line
  int count = 1;      // how many lines it applies to; -1 = for ever
  std::string text = "CMD ERROR";
  int delayMs = 0;
  size_t cutAt = 0;
  int skip = 0;  // matching lines answered normally before it applies
};

// What the device sends back for one line: nothing when `bytes` is empty.
struct Reply {
  std::string bytes;
  int delayMs = 0;
};

struct TranscriptEntry {
  std::string line;                          // the bytes received, line end included
  std::chrono::steady_clock::time_point at;  // on the simulator's time (SimTime.h)
};

// One parsed command line.
struct Command {
  std::string word;               // as received
  std::string argText;            // everything after the blank
  std::vector<std::string> args;  // argText split at commas
  bool hasArgs = false;
};

class Instrument {
 public:
  // The reply text of a handler (without line end); nullopt = refused.
  using Handler = std::function<std::optional<std::string>(Instrument&, const Command&)>;

  explicit Instrument(DeviceKind kind);

  DeviceKind kind() const;
  // Puts a logger on the base, or takes it off.
  void placeLogger(const Logger& logger);
  void removeLogger();
  // A sleeping base answers the first line it gets with "CMD ERROR" (the
  // line was lost while it woke up) and is awake afterwards.
  void setAsleep(bool asleep);
  bool asleep() const;
  // The reply to "*IDN?".
  void setIdentity(const std::string& idn);

  void addFault(const Fault& fault);
  void clearFaults();

  // Adds (or replaces) a command of the table. `word` is matched without
  // regard to letter case. takesArgs: the word must be followed by one blank
  // and arguments; otherwise nothing may follow it.
  // padded: the argument is one number written with a sign position of its
  // own, so two blanks stand between the word and the digits (the base's
  // memory queries); that blank is required and taken off.
  void addCommand(const std::string& word, bool takesArgs, Handler handler, bool padded = false);
  // Adds a command whose arguments the handler checks itself, blanks
  // included: everything after the one blank that ends the word is argText
  // as received (it may be empty or begin with a blank), and args is argText
  // split at commas without any check. The logger's setting commands write
  // signed arguments with a blank in the sign's place.
  void addRawCommand(const std::string& word, Handler handler);

  // Handles one received line (line end included).
  Reply receive(const std::string& line);

  std::vector<TranscriptEntry> transcript() const;
  // The lines received, without their line ends.
  std::vector<std::string> lines() const;
  void clearTranscript();

  ClockSetting baseClock() const;
  ClockSetting loggerClock() const;

  // For handlers (called with the device locked).
  bool hasLogger() const { return logger_.has_value(); }
  // The reply of the handler being run goes out as it stands, without a
  // line end (a binary data stream).
  void replyRaw() { rawReply_ = true; }
  const Logger& logger() const { return *logger_; }
  // The clock commands' handling, for a handler that takes over one of
  // their words: the six clock fields of c set the base's (or adapter's)
  // clock, or the logger's.
  std::optional<std::string> setClock(const Command& c, bool logger);

 private:
  std::optional<std::string> dispatch(const std::string& body);
  void addBuiltInCommands();

  struct Entry {
    std::string word;
    bool takesArgs;
    Handler handler;
    bool padded = false;
    bool raw = false;
  };

  mutable std::recursive_mutex mutex_;
  DeviceKind kind_;
  bool asleep_ = false;
  bool rawReply_ = false;
  std::optional<Logger> logger_;
  std::string identity_;
  std::vector<Entry> table_;
  std::vector<Fault> faults_;
  std::vector<TranscriptEntry> transcript_;
  ClockSetting baseClock_;
  ClockSetting loggerClock_;
};

// The identity line a device of the kind answers by default.
std::string defaultIdentity(DeviceKind kind);

}  // namespace sim
