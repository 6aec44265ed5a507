#pragma once
// Recordings of the simulated instruments and the commands that read them:
// a first-family logger's recording on a base (its channels, header, comment,
// serial, clamp settings, data stream and reported sum), the 16 memory
// entries of a base, the memory entries of the adapter and the wireless
// loggers the adapter reaches. Streams go out as the instruments send them:
// 16-bit words low byte first from a base, high byte first from the adapter
// with its word sum behind the end marker (and, on a direct download, the
// start time in BCD before the data).
//
// Construct a Memory on an Instrument to register its commands; fill the
// records before the program asks.
#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "tests/sim/SimInstrument.h"

namespace sim {

inline constexpr uint16_t kEndMarker = 0x8888;

// A one-time stream: the data words (two channels: CH1, CH2 alternately),
// then the end marker.
std::vector<uint16_t> oneTimeStream(const std::vector<uint16_t>& data);
// The stream of a ring memory of wordLimit words that has wrapped: `data`
// holds wordLimit words in time order; the last `newest` of them were written
// after the wrap and stand before the marker. Two channels add one filler
// word after the marker (newest must then be even).
std::vector<uint16_t> ringStream(const std::vector<uint16_t>& data, int channels, int wordLimit,
                                 int newest);
// A word as the logger stores a count (a negative count in two's complement).
inline uint16_t countWord(int count) { return static_cast<uint16_t>(count & 0xFFFF); }

// Bytes of words, low byte first / high byte first.
std::string lowFirstBytes(const std::vector<uint16_t>& words);
std::string highFirstBytes(const std::vector<uint16_t>& words);
// Sum of every byte mod 256, and of every word mod 65536.
int byteSum(const std::vector<uint16_t>& words);
int wordSum(const std::vector<uint16_t>& words);

// A first-family logger's recording, as the logger on the base answers.
struct LoggerRecording {
  std::string chCount = "1";
  std::string ch1Point = "2", ch2Point = "2";
  std::string ch1Unit = "0", ch2Unit = "2";
  std::string serial = "71234567";
  std::string comment = "Warehouse";
  // ":header?": method, year (two digits), month, day, hour, minute, second, interval code.
  std::vector<std::string> header = {"0", "07", "3", "14", "9", "30", "0", "2"};
  // Clamp-type loggers.
  std::string clChannel = "1";
  std::string clAve = "0";
  std::string clDispRange = "1,2";
  std::string clCh1Hilo = "1234,-50,1,0";
  std::string clCh2Hilo = "800,100,2,1";
  std::vector<uint16_t> stream;
  // When not empty: the stream of every request after the first (a
  // recording that changed between two reads).
  std::vector<uint16_t> laterStream;
  std::string sumOk = "1";
  // The sum ":cl:sum?" reports; by default the stream's byte sum as a
  // signed byte (a sum above 127 is reported negative).
  std::optional<int> reportedSum;
};

// One memory entry of a base.
struct BaseEntry {
  int kind = 0;                           // in the ":mem?" reply
  std::string channel = "1,0,2,0,0,0,0";  // ":mem:channel?" reply
  std::vector<std::string> header = {"0", "07", "3", "14", "9", "30", "0", "2"};
  std::string comment = "Entry";
  std::string serial = "81234567";
  std::string ch1Hilo = "0,0,0,0";
  std::string ch2Hilo = "0,0,0,0";
  std::vector<uint16_t> stream;
  int sumError = 0;  // added to the sum ":mem:data:count?" reports
};

// One memory entry of the adapter.
struct AdapterEntry {
  std::vector<std::string> header;  // the 24 fields of ":mem:header?"
  std::string comment = "Moxx entry";
  std::vector<uint16_t> data;  // data words; the stream adds marker, sum and line end
  int sumError = 0;            // added to the word sum sent
};

// The 47 fields of a wireless logger's header: count samples per channel,
// 10 s, both channels used, CH1 in degrees with one decimal, CH2 in %rh with
// one.
std::vector<std::string> wirelessHeader(int count);

// A memory header of the adapter with its usual fields: serial, start date
// (two-digit year), interval index, unit, decimals, no scaling, no alarm.
std::vector<std::string> adapterEntryHeader(const std::string& serial,
                                            const std::array<int, 6>& date, int interval, int unit,
                                            int decimals);

// A wireless logger the adapter reaches.
struct AdapterLogger {
  int serial = 0;
  std::vector<std::string> header;            // the 47 fields of ":header? 0,<serial>"
  std::array<int, 6> start{};                 // year (two digits), month, day, hour, minute, second
  std::array<std::vector<uint16_t>, 2> data;  // CH1, CH2 data words
  bool errorHeader = false;                   // answers the error form instead of the stream
  int sumError = 0;
};

class Memory {
 public:
  explicit Memory(Instrument& instrument);

  LoggerRecording logger;
  std::array<BaseEntry, 16> entries;
  std::vector<AdapterEntry> adapterEntries;
  std::vector<AdapterLogger> adapterLoggers;

  // The data commands answered so far.
  int dataRequests() const;

 private:
  void addBaseCommands();
  void addAdapterCommands();
  const BaseEntry* entry(const Command& c) const;

  Instrument& instrument_;
  mutable std::recursive_mutex mutex_;
  int dataRequests_ = 0;
  int loggerRequests_ = 0;
  // What ":mem:data:count?" reports: the last memory stream's word count and sum.
  int lastCount_ = 0;
  int lastSum_ = 0;
};

}  // namespace sim
