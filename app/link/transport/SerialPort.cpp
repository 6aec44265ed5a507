#include "app/link/transport/SerialPort.h"

#include <QByteArray>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "app/link/transport/EventPump.h"
#include "app/link/transport/LineTimeout.h"
#include "app/link/transport/ReplyFields.h"
#include "app/link/transport/UsbTransport.h"
#include "app/shell/MainGlobals.h"
#include "platform/CodePage.h"

int CommHandle = -1;
bool CommPortOpen = false;
int16_t CommOpenedPortNo = 0;
CommSettingsRecord CommSettings;
bool CommAbort = false;

namespace {

// The user's line of the last failed open.
QString g_openFailure;

bool usbSelected() { return CommPortNo == CommPortUsb; }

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
bool writeAll(const QByteArray& bytes) {
  if (!CommPortOpen || CommHandle < 0) return false;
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

// Reads one waiting byte; false when the read fails.
bool readOneByte(uint8_t& byte) {
  for (;;) {
    const ssize_t n = ::read(CommHandle, &byte, 1);
    if (n == 1) return true;
    if (n < 0 && errno == EINTR) continue;
    return false;
  }
}

// Sleeps about a millisecond, or less when input arrives meanwhile.
void waitForInput() {
  pollfd p{CommHandle, POLLIN, 0};
  const int rc = ::poll(&p, 1, 1);
  // A hung-up line reports at once; sleep instead of spinning.
  if (rc > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// The polling loop shared by the line and field readers: hands every byte to
// `take` until it reports the end of the line. Pumps events once per poll.
template <typename Take>
bool pollBytes(Take take) {
  for (;;) {
    const int32_t waiting = getCommInQueue();
    if (waiting < 0) return false;
    if (waiting > 0) {
      uint8_t byte = 0;
      if (!readOneByte(byte)) return false;
      if (take(byte)) return true;
    }
    pumpEvents();
    if (CommAbort) {
      purgeComm();
      return false;
    }
    if (waiting == 0) waitForInput();
  }
}

}  // namespace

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
  // Not shared: no other process may open the line while we hold it.
  if (ioctl(fd, TIOCEXCL) != 0 || !applySettings(fd)) {
    g_openFailure = commOpenFailureText(device, errno);
    ioctl(fd, TIOCNXCL);
    ::close(fd);
    return -1;
  }
  tcflush(fd, TCIOFLUSH);
  CommHandle = fd;
  CommPortOpen = true;
  CommOpenedPortNo = port;
  return 1;
}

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
}

bool isCommPortOpen() { return CommPortOpen; }

int16_t getCommPortNo() { return CommOpenedPortNo; }

bool writeCommLine(const QString& text) {
  const QByteArray bytes = platform::toCodePage(platform::withoutControlChars(text)) + "\r\n";
  if (writeAll(bytes)) return true;
  purgeOutput();
  return false;
}

bool writeCommLineByChar(const QString& text) {
  const QString clean = platform::withoutControlChars(text);
  if (usbSelected()) {
    QString line = clean;
    return usbPrint(line);
  }
  for (const QChar c : clean) {
    if (!writeAll(platform::charToCodePage(c))) purgeOutput();
  }
  if (writeAll(QByteArrayLiteral("\r\n"))) return true;
  purgeOutput();
  return false;
}

void purgeComm() {
  if (CommHandle < 0) return;
  tcflush(CommHandle, TCOFLUSH);
  tcflush(CommHandle, TCIFLUSH);
}

bool readCommLine(QString& text) {
  if (usbSelected()) return usbReadLine(text);
  CommAbort = false;
  text.clear();
  return pollBytes([&text](uint8_t byte) {
    if (byte == 10) return true;
    if (byte > 31) text.append(platform::codePageByteChar(byte));
    return false;
  });
}

bool readCommFields(ReplyFieldArray& fields) {
  if (usbSelected()) return usbReadFields(fields);
  CommAbort = false;
  ReplyFieldSplitter splitter(fields);
  return pollBytes([&splitter](uint8_t byte) { return splitter.feed(byte); });
}

bool readCommByte(uint8_t& byte) {
  if (usbSelected()) return usbReadByte(byte);
  CommAbort = false;
  int32_t waiting = getCommInQueue();
  if (waiting < 0) return false;
  for (;;) {
    if (waiting > 0) return readOneByte(byte);
    pumpEvents();
    if (CommAbort) {
      purgeComm();
      return false;
    }
    waitForInput();
    waiting = getCommInQueue();
    if (waiting < 0) return false;
  }
}

bool readCommTextLine(QString& text) {
  if (usbSelected()) return usbReadTextLine(text);
  // A silent device must not hold the read for ever: it runs under the
  // link's line time-out like every other reply read.
  LineTimeoutScope timeout;
  CommAbort = false;
  QByteArray stored;
  stored.reserve(TextLineMaxBytes);
  bool sawCr = false;
  bool complete = false;
  // The shared loop lets events run after every byte: the time-out fires
  // even while bytes keep coming faster than they are read (a flood of CRs,
  // which are never stored, would otherwise hold the read for as long as it
  // lasts).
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

void abortCommRead() {
  CommAbort = true;
  UsbStatus = UsbStateAborted;
}

int32_t getCommInQueue() {
  if (!CommPortOpen || CommHandle < 0) return -1;
  int n = 0;
  if (ioctl(CommHandle, FIONREAD, &n) != 0) return -1;
  return n;
}

int32_t getCommOutQueue() {
  if (!CommPortOpen || CommHandle < 0) return -1;
  int n = 0;
  if (ioctl(CommHandle, TIOCOUTQ, &n) != 0) return -1;
  return n;
}
