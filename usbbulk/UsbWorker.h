#pragma once
// The library's state: 32 port records, one worker thread that does every
// read and write on the devices, and the one transfer that a caller starts
// and polls. The caller's side is in UsbTransactions.cpp, the worker's in
// UsbWorker.cpp.
//
// Hand-over between the caller's thread and the worker:
// - Requests travel as bits under requestMutex_; the worker takes them at the
//   start of a round and acknowledges them (ackSeq_), waking the caller.
// - The caller writes the transfer set-up (command, mode, cleared buffers,
//   count, state -1, current port) and sets busy_ before it posts the
//   transfer request, so the worker sees all of it.
// - The worker writes the reply and its count before it clears busy_
//   (release); the caller copies the reply only after it has seen busy_ clear
//   (acquire) and a state other than -1.
// - A final state is written only while the state is still -1 (compare and
//   exchange), so that neither an abort nor a result is overwritten.
// - The port records' flags that the caller reads are atomics; their pipes
//   and paths belong to the worker and, while one runs, to a port's opener.
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "TransferRule.h"
#include "UsbBackend.h"

namespace zeusbb {

inline constexpr int kPortCount = 32;
inline constexpr size_t kCommandSize = 1024;
inline constexpr size_t kReplySize = 65536;
inline constexpr size_t kPacketSize = 64;

struct PortRecord {
  std::atomic<int32_t> inUse{0};
  std::atomic<uint16_t> productId{0};
  std::atomic<uint32_t> serial{0};
  std::atomic<int32_t> opened{0};
  std::string devicePath;
  // Pipes 0 (commands out), 1 (replies in), 3 and 4 (held with the others).
  std::array<std::shared_ptr<Pipe>, 4> pipes;
  // Set by an abort, so that a waiting read of pipe 1 returns.
  ManualEvent readEvent;
};

struct PortConfigEntry {
  uint16_t productId = 0;
  uint32_t serial = 0;
};

class UsbLibrary {
 public:
  static UsbLibrary& instance();
  ~UsbLibrary();

  // Caller's side (UsbTransactions.cpp).
  int32_t init(int16_t multiPortMode);
  int32_t end();
  int32_t initPort(const uint8_t* config);
  int32_t startTransfer(uint16_t productId, uint32_t serial, const char* command,
                        TransferMode mode);
  int32_t check(uint8_t* buffer, int32_t* count, int16_t* state);
  void setPump(void (*pump)()) { pump_.store(pump, std::memory_order_release); }

 private:
  enum RequestBit : uint32_t { kConfigure = 1, kTransfer = 2, kRescan = 4, kQuit = 8 };

  UsbLibrary() = default;

  // Caller's side.
  template <class Done>
  void waitPumping(Done done);
  void postRequest(uint32_t code);
  int findPortIndex(uint16_t productId, uint32_t serial) const;
  void copyReply(uint8_t* buffer, int32_t* count) const;

  // Worker's side (UsbWorker.cpp).
  void workerMain();
  void configure(const std::array<PortConfigEntry, kPortCount>& table);
  void rescanSingle();
  void rescanMulti();
  void runOpeners(const std::array<bool, kPortCount>& toOpen);
  int32_t openPortPipes(PortRecord& port);
  void closePort(PortRecord& port);
  int16_t runTransfer();
  bool readReply(PortRecord& port, bool& ioError);
  bool drainReply(PortRecord& port);
  bool finishState(int16_t state);
  void notifyCaller();

  // Set up by init, read by the worker.
  bool running_ = false;
  bool multiPort_ = false;
  int waitMs_ = 2000;
  std::shared_ptr<Backend> backend_;
  std::thread worker_;
  std::atomic<void (*)()> pump_{nullptr};

  std::array<PortRecord, kPortCount> ports_;

  // Requests and their acknowledgement.
  std::mutex requestMutex_;
  std::condition_variable wakeCv_;
  uint32_t posted_ = 0;
  uint64_t postSeq_ = 0;
  std::atomic<uint64_t> ackSeq_{0};
  std::array<PortConfigEntry, kPortCount> config_{};

  // Wakes the caller when a flag it waits for has changed.
  std::mutex notifyMutex_;
  std::condition_variable notifyCv_;

  std::atomic<bool> workerAlive_{false};
  std::atomic<bool> scanDone_{false};
  std::atomic<bool> busy_{false};

  // The transfer.
  std::array<uint8_t, kCommandSize> command_{};
  size_t commandLength_ = 0;
  std::array<uint8_t, kReplySize> reply_{};
  int32_t count_ = 0;
  std::atomic<int16_t> state_{0};
  int currentPort_ = 0;
  TransferMode mode_;
};

}  // namespace zeusbb
