#include "app/link/transport/SerialPort.h"

#include <QByteArray>
#include <QSocketNotifier>
#include <QTimer>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>

#include "app/link/transport/ReplyFields.h"
#include "app/shell/MainGlobals.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"

namespace {

// The user's line of the last failed open.
QString g_openFailure;

SerialReadTally g_readTally;

speed_t speedOf(int32_t baud) {
  switch (baud) {
    case 1200:
      return B1200;
    case 2400:
      return B2400;
    case 4800:
      return B4800;
    case 9600:
      return B9600;
    case 38400:
      return B38400;
    case 57600:
      return B57600;
    case 115200:
      return B115200;
    default:
      return B19200;
  }
}

// Applies CommSettings to an open descriptor.
bool applySettings(int fd) {
  termios tio{};
  if (tcgetattr(fd, &tio) != 0) return false;
  cfmakeraw(&tio);
  tio.c_cflag |= CLOCAL | CREAD;
  tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS | HUPCL);
  tio.c_cflag |= CommSettings.ByteSize == 7 ? CS7 : CS8;
  if (CommSettings.Parity != 0) tio.c_cflag |= PARENB;
  if (CommSettings.StopBits != 0) tio.c_cflag |= CSTOPB;
  if (CommSettings.OutX) tio.c_iflag |= IXON;
  if (CommSettings.InX) tio.c_iflag |= IXOFF;
  tio.c_cc[VSTART] = static_cast<cc_t>(CommSettings.XonChar);
  tio.c_cc[VSTOP] = static_cast<cc_t>(CommSettings.XoffChar);
  tio.c_cc[VMIN] = 0;
  tio.c_cc[VTIME] = 0;
  const speed_t speed = speedOf(CommSettings.BaudRate);
  if (cfsetispeed(&tio, speed) != 0 || cfsetospeed(&tio, speed) != 0) return false;
  if (tcsetattr(fd, TCSANOW, &tio) != 0) return false;
  // Modem lines: RTS held on, DTR off. A pseudo-terminal has no modem lines;
  // it refuses these requests, which is no failure of the port.
  int rts = TIOCM_RTS;
  int dtr = TIOCM_DTR;
  ioctl(fd, CommSettings.RtsEnabled ? TIOCMBIS : TIOCMBIC, &rts);
  ioctl(fd, CommSettings.DtrEnabled ? TIOCMBIS : TIOCMBIC, &dtr);
  return true;
}

// Writes all bytes within the write time-out: 2 ms per byte plus 2000 ms.
// The wait for room in the output queue blocks in poll, not in the event
// loop, so it is timed on the system's clock.
bool writeAll(const QByteArray& bytes) {
  if (!CommPortOpen || CommHandle < 0) return false;
  platform::noteClockActivity();
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::milliseconds(2000 + 2 * static_cast<int64_t>(bytes.size()));
  qsizetype done = 0;
  while (done < bytes.size()) {
    const ssize_t n =
        ::write(CommHandle, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
    if (n > 0) {
      done += n;
      continue;
    }
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) return false;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd p{CommHandle, POLLOUT, 0};
    ::poll(&p, 1, static_cast<int>(std::min<int64_t>(left.count(), 100)));
  }
  return true;
}

void purgeOutput() {
  if (CommHandle >= 0) tcflush(CommHandle, TCOFLUSH);
}

// Input is read in blocks of what waits into this buffer, and the readers
// take their bytes from it: one system call for many bytes instead of one
// per byte. It is filled only when empty, so it never holds more than one
// block; a purge, an open and a close empty it with the kernel's queue.
class InputBuffer {
 public:
  static constexpr int32_t Capacity = 4096;

  int32_t size() const { return end_ - begin_; }
  bool empty() const { return begin_ == end_; }
  uint8_t take() { return bytes_[static_cast<size_t>(begin_++)]; }
  void clear() { begin_ = end_ = 0; }

  // Reads what waits on the port, the buffer being empty: 1 when bytes came,
  // 0 when none waits, -1 when the port fails (it cannot be asked, or a read
  // fails although bytes wait). A program that reads is not idle, which a
  // fake clock of the tests wants to know.
  int fill() {
    clear();
    for (int attempt = 0; attempt < 2;) {
      const ssize_t n = ::read(CommHandle, bytes_.data(), bytes_.size());
      ++g_readTally.reads;
      if (n > 0) {
        g_readTally.bytes += n;
        end_ = static_cast<int32_t>(n);
        platform::noteClockActivity();
        return 1;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return -1;
      const int32_t waiting = kernelInQueue();
      if (waiting <= 0) return waiting;
      ++attempt;  // bytes came after the read looked: once more
    }
    return -1;
  }

  // Bytes in the kernel's input queue, -1 when the port cannot be asked.
  static int32_t kernelInQueue() {
    if (!CommPortOpen || CommHandle < 0) return -1;
    int n = 0;
    if (ioctl(CommHandle, FIONREAD, &n) != 0) return -1;
    return n;
  }

 private:
  std::array<uint8_t, Capacity> bytes_{};
  int32_t begin_ = 0;
  int32_t end_ = 0;
};

InputBuffer g_input;

// A hung-up line reports itself readable for ever without holding a byte.
bool lineHungUp() {
  pollfd p{CommHandle, POLLIN, 0};
  return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

// The time-out a read sets itself: when it passes, the read is aborted as
// the link's line time-out aborts it.
class ReadTimeout {
 public:
  explicit ReadTimeout(int32_t milliseconds) {
    if (milliseconds < 0) return;
    timer_.emplace();
    timer_->setSingleShot(true);
    QObject::connect(&*timer_, &platform::ClockTimer::timeout, [] {
      if (!CommAbort) abortCommRead();
    });
    timer_->start(milliseconds);
  }

 private:
  std::optional<platform::ClockTimer> timer_;
};

// Waits in the event loop until input waits on the port, the read is
// aborted, or the port cannot be asked any more; other events run meanwhile.
// The port's descriptor wakes the wait when input comes. A hung-up line
// wakes it too, without a byte: with `hangUpEnds` that ends the wait, so
// that a read can ask the line what became of it. True when the line
// reported a hang-up.
bool waitForInput(bool hangUpEnds) {
  bool hungUp = false;
  QSocketNotifier input(static_cast<qintptr>(CommHandle), QSocketNotifier::Read);
  // A hung-up line would wake the wait at once for ever: it is looked at
  // again now and then instead.
  QTimer retry;
  retry.setInterval(10);
  QObject::connect(&input, &QSocketNotifier::activated, [&] {
    if (InputBuffer::kernelInQueue() == 0 && lineHungUp()) {
      hungUp = true;
      input.setEnabled(false);
      retry.start();
    }
  });
  platform::waitUntil(
      [&] { return CommAbort || (hangUpEnds && hungUp) || InputBuffer::kernelInQueue() != 0; });
  platform::noteClockActivity();
  return hungUp;
}

// Input that waits while more of it is due (the rest of a line, the rest
// of a data block) is left to gather first when only a little of it waits
// yet, for as long as the line takes to carry a block, at most 25 ms: a line
// at 19,200 baud brings about two bytes a millisecond, so a read then takes
// some fifty bytes instead of one or two, and the program wakes a few dozen
// times a second instead of once for every byte. A reply that came whole is
// read at once.
constexpr int32_t GatherBytes = 48;

int gatherMs() {
  // Ten bits a byte.
  const int32_t baud = CommSettings.BaudRate > 0 ? CommSettings.BaudRate : 19200;
  return std::clamp(static_cast<int>(int64_t{GatherBytes} * 10 * 1000 / baud), 1, 25);
}

void gatherInput() {
  platform::waitUntil([] { return CommAbort || InputBuffer::kernelInQueue() >= GatherBytes; },
                      gatherMs());
}

// The next byte for a reader: from the buffer, else from a block read of
// what waits, else after a wait in the event loop. The port is read only
// when input waits (or a hung-up line is asked what became of it). False
// when the port fails or the read is aborted (which empties the input).
// Bytes in the buffer are handed out without a wait. With `gather` more
// input is due and a little of it is left to gather first. `blockRead`
// runs after a block was read, before its bytes are handed out.
template <typename BlockRead>
bool nextByte(uint8_t& byte, bool gather, BlockRead blockRead) {
  bool hungUp = false;
  bool askedAfterHangUp = false;
  bool gathered = false;
  for (;;) {
    if (!g_input.empty()) {
      byte = g_input.take();
      return true;
    }
    if (!CommPortOpen || CommHandle < 0) return false;
    const int32_t waiting = InputBuffer::kernelInQueue();
    if (waiting < 0) return false;
    if (waiting > 0 || (hungUp && !askedAfterHangUp)) {
      if (waiting == 0) askedAfterHangUp = true;
      if (gather && !gathered && waiting > 0 && waiting < GatherBytes) {
        gathered = true;
        gatherInput();
      }
      const int filled = g_input.fill();
      if (filled < 0) return false;
      if (filled > 0) {
        blockRead();
        continue;
      }
    }
    if (CommAbort) {
      purgeComm();
      return false;
    }
    // Due input that has not come yet gathers the same way: on a line the
    // next bytes are on their way, and a wake for each of them would cost
    // more than the few milliseconds.
    if (gather && !gathered) {
      gathered = true;
      gatherInput();
      continue;
    }
    hungUp = waitForInput(!askedAfterHangUp);
  }
}

// The read loop shared by the line readers: hands every byte to `take`
// until it reports the end of the line. Events run after every block read,
// so that a time-out fires even while bytes keep coming faster than they
// are read; an abort is seen before the next byte is taken.
template <typename Take>
bool pollBytes(Take take) {
  bool afterBlock = false;
  bool started = false;
  for (;;) {
    uint8_t byte = 0;
    // Once the line has begun, its end is still to come.
    if (!nextByte(byte, started, [&afterBlock] { afterBlock = true; })) return false;
    started = true;
    if (afterBlock) {
      afterBlock = false;
      platform::letEventsRun();
      if (CommAbort) {
        purgeComm();
        return false;
      }
    }
    if (take(byte)) return true;
  }
}

bool serialReadLine(QString& text, int32_t timeoutMs) {
  CommAbort = false;
  const ReadTimeout timeout(timeoutMs);
  text.clear();
  return pollBytes([&text](uint8_t byte) {
    if (byte == 10) return true;
    if (byte > 31) text.append(platform::codePageByteChar(byte));
    return false;
  });
}

bool serialReadFields(ReplyFieldArray& fields, int32_t timeoutMs) {
  CommAbort = false;
  const ReadTimeout timeout(timeoutMs);
  ReplyFieldSplitter splitter(fields);
  return pollBytes([&splitter](uint8_t byte) { return splitter.feed(byte); });
}

bool serialReadByte(uint8_t& byte, int32_t timeoutMs) {
  CommAbort = false;
  const ReadTimeout timeout(timeoutMs);
  // Bytes read one at a time are a data block's: more of it is due.
  return nextByte(byte, true, [] {});
}

bool serialReadTextLine(QString& text, int32_t timeoutMs) {
  CommAbort = false;
  const ReadTimeout timeout(timeoutMs);
  QByteArray stored;
  stored.reserve(TextLineMaxBytes);
  bool sawCr = false;
  bool complete = false;
  const bool ended = pollBytes([&](uint8_t byte) {
    if (byte == 13) {
      sawCr = true;
      return false;
    }
    if (byte == 10 && sawCr) {
      complete = true;
      return true;
    }
    if (stored.size() >= TextLineMaxBytes) return true;
    stored.append(static_cast<char>(byte));
    return false;
  });
  if (!ended || !complete) return false;
  text = stored.isEmpty() ? QString() : platform::fromCodePage(stored);
  return true;
}

bool serialWriteLineByChar(const QString& text) {
  for (const QChar c : platform::withoutControlChars(text)) {
    if (!writeAll(platform::charToCodePage(c))) purgeOutput();
  }
  if (writeAll(QByteArrayLiteral("\r\n"))) return true;
  purgeOutput();
  return false;
}

class SerialLine final : public LineTransport {
 public:
  bool open() override { return openCommPort(CommPortNo) == 1; }
  bool isOpen() const override { return isCommPortOpen(); }
  void close() override { closeCommPort(); }
  void waitFree(const std::function<bool()>& busy) override {
    platform::waitUntil([&busy] { return !busy(); });
  }
  bool needsWakeUp() const override { return true; }
  bool wholeReplies() const override { return false; }
  bool deviceMissing() const override { return false; }
  QString noResponseText() const override {
    return QStringLiteral(
        " No response from Vesk or Vosa or Wexa.  Check the following.\r\n\r\n"
        "Is the cable properly connected?\r\n"
        "Are you using the Cross Cable (reverse cable)?");
  }

  bool writeLine(const QString& text) override {
    purgeComm();
    return writeCommLine(text);
  }
  bool writeLineByChar(const QString& text) override { return serialWriteLineByChar(text); }
  bool requestData(const QString& command, const DataRequest&) override {
    return writeLine(command);
  }

  bool readLine(QString& text, int32_t timeoutMs) override {
    return serialReadLine(text, timeoutMs);
  }
  bool readFields(ReplyFieldArray& fields, int32_t timeoutMs) override {
    return serialReadFields(fields, timeoutMs);
  }
  bool readByte(uint8_t& byte, int32_t timeoutMs) override {
    return serialReadByte(byte, timeoutMs);
  }
  bool readTextLine(QString& text, int32_t timeoutMs) override {
    return serialReadTextLine(text, timeoutMs);
  }

  int32_t bytesWaitingIn() const override { return getCommInQueue(); }
  int32_t bytesWaitingOut() const override { return getCommOutQueue(); }
  void purge() override { purgeComm(); }
};

}  // namespace

LineTransport& serialTransport() {
  static SerialLine line;
  return line;
}

QString commDeviceName(int16_t port) {
  if (port < 0 || port > 5) return QString();
  const QByteArray variable = "TELVYRA_COM" + QByteArray::number(port + 1);
  const QString named = qEnvironmentVariable(variable.constData());
  if (!named.isEmpty()) return named;
  return QStringLiteral("/dev/ttyS%1").arg(port);
}

void initCommState() {
  CommSettings = CommSettingsRecord{};
  CommSettings.RecordLength = 28;
  CommSettings.BaudRate = 19200;
  CommSettings.Binary = true;
  CommSettings.RtsEnabled = true;
  CommSettings.XonLim = 200;
  CommSettings.XoffLim = 400;
  CommSettings.ByteSize = 8;
  CommSettings.Parity = 0;
  CommSettings.StopBits = 0;
  CommSettings.XonChar = 17;
  CommSettings.XoffChar = 19;
  CommSettings.ErrorCharValue = 0;
  CommSettings.EofChar = 26;
  CommSettings.EvtChar = 0;
}

int16_t openCommPort(int16_t port) {
  if (CommPortOpen) {
    CommOpenedPortNo = port;
    return 1;
  }
  g_openFailure.clear();
  const QString device = commDeviceName(port);
  if (device.isEmpty()) {
    g_openFailure = QStringLiteral("COM%1 is no serial port.").arg(port + 1);
    return -1;
  }
  if (CommSettings.BaudRate == 0) initCommState();
  const int fd =
      ::open(device.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    g_openFailure = commOpenFailureText(device, errno);
    return -1;
  }
  // Not shared: no other copy of the program may use the line while we hold
  // it. The terminal's exclusive mode keeps out other openers, but not one
  // with the superuser's rights, so the line is locked as well; a line that
  // another holds is given up at once, before anything of it is changed
  // (its exclusive mode is the holder's).
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    g_openFailure = commOpenFailureText(device, errno == EWOULDBLOCK ? EBUSY : errno);
    ::close(fd);
    return -1;
  }
  if (ioctl(fd, TIOCEXCL) != 0 || !applySettings(fd)) {
    g_openFailure = commOpenFailureText(device, errno);
    ioctl(fd, TIOCNXCL);
    ::close(fd);
    return -1;
  }
  tcflush(fd, TCIOFLUSH);
  g_input.clear();
  CommHandle = fd;
  CommPortOpen = true;
  CommOpenedPortNo = port;
  return 1;
}

SerialReadTally serialReadTally() { return g_readTally; }

QString commOpenFailure() { return g_openFailure; }

QString commOpenFailureText(const QString& device, int error) {
  QString text = device + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error));
  if (error == EACCES || error == EPERM)
    text += QStringLiteral(" (the user must be in the dialout group to use serial ports)");
  return text;
}

void closeCommPort() {
  if (ForceCommClose == 0) return;
  if (CommHandle >= 0) {
    ioctl(CommHandle, TIOCNXCL);
    ::close(CommHandle);
  }
  CommHandle = -1;
  CommPortOpen = false;
  g_input.clear();
}

bool isCommPortOpen() { return CommPortOpen; }

int16_t getCommPortNo() { return CommOpenedPortNo; }

bool writeCommLine(const QString& text) {
  const QByteArray bytes = platform::toCodePage(platform::withoutControlChars(text)) + "\r\n";
  if (writeAll(bytes)) return true;
  purgeOutput();
  return false;
}

void purgeComm() {
  g_input.clear();
  if (CommHandle < 0) return;
  tcflush(CommHandle, TCOFLUSH);
  tcflush(CommHandle, TCIFLUSH);
}

int32_t getCommInQueue() {
  const int32_t queued = InputBuffer::kernelInQueue();
  return queued < 0 ? -1 : queued + g_input.size();
}

int32_t getCommOutQueue() {
  if (!CommPortOpen || CommHandle < 0) return -1;
  int n = 0;
  if (ioctl(CommHandle, TIOCOUTQ, &n) != 0) return -1;
  return n;
}
