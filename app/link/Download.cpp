/*
 * Downloads a recording from a logger, a base's memory or an adapter, over serial or USB, into the
 * destination channels. runDownload frames one Download object: it shows the link window, runs the
 * passes, empties the destinations after a failure, then restores the time-out and closes the
 * link. A pass wakes the link, reads the channel information, sends one data command and feeds the
 * reply word by word to a StreamDecoder. The words are ordered and stored after a second pass or a
 * received sum has confirmed them. Selection and sums travel through globals, so two downloads
 * must not overlap.
 */
#include "app/link/Download.h"

#include <QLabel>
#include <QTimer>

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <exception>
#include <span>
#include <thread>

#include "app/link/AdapterDownload.h"
#include "app/link/DataStream.h"
#include "app/link/DownloadDates.h"
#include "app/link/DownloadSelection.h"
#include "app/link/DownloadStore.h"
#include "app/link/EventPump.h"
#include "app/link/Identification.h"
#include "app/link/InfoReaders.h"
#include "app/link/ReplyNumbers.h"
#include "app/link/SerialPort.h"
#include "app/link/UsbTransport.h"
#include "app/link/frmConnectVesk.h"
#include "app/secondfamily/core/SecondFamilyGlobals.h"
#include "app/shell/ChData.h"
#include "app/shell/DateTime.h"
#include "app/shell/Format.h"
#include "app/shell/MainGlobals.h"
#include "platform/MessageBox.h"

// Sums of the pass read last. A second pass overwrites them, which is why run() first copies them
// to FirstPassSum.
DataSumRecord DataSumInfo;
DataSumRecord FirstPassSum;
double LoadStartTime = 0;

namespace {

// NoData is kept apart from Failed because a failure empties the destination channels, while a
// source without data leaves them as they were.
enum class Outcome { Loaded, NoData, Failed };

const char* const kProgressMarks[5] = {"  *----", "  -*---", "  --*--", "  ---*-", "  ----*"};

bool usbSelected() { return CommPortNo == CommPortUsb; }

// The link time-out of a serial data read: it counts 100 ms ticks from the
// last word received and aborts the read once they pass the limit.
class DataWait {
 public:
  // The limit is held in ticks, ten to the second: 30 seconds give 300, and the abort comes on
  // tick 301 because the test is "greater than".
  explicit DataWait(int32_t seconds) : limit_(seconds * 10) {
    timer_.setInterval(100);
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] { tick(); });
    timer_.start();
  }
  ~DataWait() { timer_.stop(); }
  DataWait(const DataWait&) = delete;
  DataWait& operator=(const DataWait&) = delete;

  void restart() { ticks_ = 0; }

 private:
  void tick() {
    // After an abort from elsewhere the count stands still, so that abort is not reported as a
    // time-out as well.
    if (CommAbort) return;
    if (++ticks_ > limit_) {
      LinkTimedOut = true;
      abortCommRead();
    }
  }

  QTimer timer_;
  int32_t ticks_ = 0;
  int32_t limit_;
};

// Waits a little for more bytes of the stream without holding the processor.
void waitForBytes(int32_t waiting) {
  // With one byte already waiting, poll would return at once and the loop would spin, so the
  // second half of a word is awaited by a short sleep instead.
  if (waiting <= 0 && CommHandle >= 0) {
    pollfd p{CommHandle, POLLIN, 0};
    ::poll(&p, 1, 1);
  } else {
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
}

// Hands one word of the stream to the decoder, showing the progress while
// data words come.
StreamDecoder::Result takeWord(StreamDecoder& decoder, uint8_t b1, uint8_t b2) {
  if (decoder.inData()) ShowConnectProgress(decoder.count());
  return decoder.take(b1, b2);
}

// Reads two-byte words until the decoder reports the end. True means a complete stream; a cancel,
// an abort, a port error or a decoder result other than End gives false.
bool readSerialStream(StreamDecoder& decoder, DataWait& wait) {
  int32_t emptyPolls = 0;
  for (;;) {
    if (CommAbort || linkWindow().DownloadCancelled) return false;
    const int32_t waiting = getCommInQueue();
    if (waiting == -1) return false;
    // Nothing is taken until both bytes of a word are there, so the high and low halves cannot
    // drift apart across two polls.
    if (waiting < 2) {
      // The time-out timer ticks only while events run. An empty poll lasts about 1 ms, so pumping
      // on each hundredth lets ticks and a cancel in roughly every 0.1 s without slowing the read.
      if (++emptyPolls % 100 == 0) pumpEvents();
      waitForBytes(waiting);
      continue;
    }
    uint8_t b1 = 0;
    uint8_t b2 = 0;
    if (!readCommByte(b1) || !readCommByte(b2)) return false;
    wait.restart();
    if (const auto r = takeWord(decoder, b1, b2); r != StreamDecoder::Result::More)
      return r == StreamDecoder::Result::End;
  }
}

// The USB counterpart needs no DataWait: it ends when the transport leaves its complete state, a
// byte cannot be read, or the decoder stops.
bool readUsbStream(StreamDecoder& decoder) {
  resetUsbReadPos();
  for (;;) {
    if (UsbStatus != UsbStateComplete) return false;
    uint8_t b1 = 0;
    uint8_t b2 = 0;
    if (!usbReadByte(b1) || !usbReadByte(b2)) return false;
    if (const auto r = takeWord(decoder, b1, b2); r != StreamDecoder::Result::More)
      return r == StreamDecoder::Result::End;
  }
}

// The serial number is padded to nine digits and the next field tells the source, 0 for the first
// slot and 1 for the second. Serial 1234 with the first slot chosen gives ":data?
// 0,000001234,0,0,0,0,0,0,0,-1".
QString adapterDataCommand() {
  return QStringLiteral(":data? 0,") +
         QStringLiteral("%1").arg(MoxxCond.Serial, 9, 10, QLatin1Char('0')) + QLatin1Char(',') +
         (LoadSourceCh[0] != 0 ? QLatin1Char('0') : QLatin1Char('1')) +
         QStringLiteral(",0,0,0,0,0,0,-1");
}

// One call of the download, over either transport.
class Download {
 public:
  explicit Download(bool usb) : usb_(usb), window_(linkWindow()) {}

  // Reads one or two passes and stores the data once they are confirmed. Where a sum from the
  // device is used, one pass is enough; otherwise the recording is read twice and the two computed
  // sums must be equal. An empty recording or a failed pass ends the run at once with that
  // outcome.
  Outcome run() {
    for (int pass = 1;; ++pass) {
      const Outcome read = readPass();
      if (read != Outcome::Loaded) return read;
      if (cancelled()) return Outcome::Failed;
      if (pass == 2) {
        if (DataSumInfo.ComputedSum != FirstPassSum.ComputedSum) return Outcome::Failed;
        break;
      }
      FirstPassSum = DataSumInfo;
      // This base kind goes straight to the second pass, as does a direct download of a sensor
      // kind without function codes.
      if (BaseKind == BaseKindVesk) continue;
      if (LoadFromMemory == 0 && !isFunctionCodeKind(LoadSensorKind)) continue;
      // The adapter's sum arrived inside the data stream and readPass has already put it in
      // ReceivedSum; other bases must be asked for theirs.
      if (BaseKind != BaseKindWexa && !ReadDataChecksum()) return Outcome::Failed;
      if (!sumsAgree(DataSumInfo.ComputedSum, DataSumInfo.ReceivedSum)) return Outcome::Failed;
      break;
    }
    return store();
  }

 private:
  bool adapter() const { return BaseKind == BaseKindWexa; }
  // A cancel may come while no read runs to see its abort: every step
  // checks it.
  bool cancelled() const { return window_.DownloadCancelled; }
  bool adapterDirect() const { return adapter() && LoadFromMemory == 0; }

  // Steps of one pass, up to the sums of what was read.
  Outcome readPass() {
    if (cancelled()) return Outcome::Failed;
    // Repeated for the second pass too, so both passes start from a woken link and freshly read
    // channel information.
    if (!window_.OpenCommAndWakeUpVesk() || !ReadChInfo() || cancelled()) return Outcome::Failed;
    QString command;
    if (LoadFromMemory != 0) {
      command = QStringLiteral(":mem:data? ") + QString::number(MemoryEntryNo);
    } else if (adapter()) {
      command = adapterDataCommand();
      // The new time-out outlives this pass; runDownload puts the saved one back when the download
      // ends.
      setLinkTimeout(estimateLoadTime());
    } else {
      command = QStringLiteral(":data?");
      if (usb_) setLinkTimeout(60);
    }
    // Must follow ReadChInfo and come before the layout, because the decoder and the USB request
    // size both depend on this limit.
    wordLimit_ = wordLimitFor(LoadSensorKind, BaseKind, LoadFromMemory);
    StreamLayout layout;
    layout.adapter = adapter();
    layout.adapterDirect = adapterDirect();
    layout.ring = LoadRingMode != 0;
    layout.twoChannels = LoadChCount == 2;
    layout.usb = usb_;
    layout.wordLimit = wordLimit_;
    StreamDecoder decoder(layout, raw_);

    if (usb_) {
      window_.Timer2->start();
      LoadStartTime = nowDate();
      // Two bytes for each word plus 2 more for one channel or 4 for two: a limit of 16000 words
      // gives 32002 or 32004 bytes.
      const int32_t expected = 2 * wordLimit_ + (LoadChCount == 1 ? 2 : 4);
      if (!usbRequestData(command, LoadRingMode != 0, expected) || cancelled())
        return Outcome::Failed;
      if (!readUsbStream(decoder)) return Outcome::Failed;
    } else {
      purgeComm();
      if (!window_.RS_PrintVesk(command)) return Outcome::Failed;
      // An abort left standing from an earlier read would end the new one at its first check and
      // also stop DataWait from counting.
      CommAbort = false;
      bool ok = false;
      {
        // The inner scope stops the timer as soon as the read ends, so no later tick can raise the
        // abort flag while the words are processed.
        DataWait wait(getLinkTimeout());
        if (adapter()) window_.Timer2->start();
        LoadStartTime = nowDate();
        ok = readSerialStream(decoder, wait);
      }
      if (!ok || CommAbort) return Outcome::Failed;
    }

    count_ = decoder.dataCount();
    markerPos_ = decoder.markerPos();
    if (adapterDirect()) {
      header_ = decoder.headerTexts();
      convBcdTime2Str(header_);
    }
    // An answer without data words is a valid one: the user is told here and the caller gets
    // NoData rather than a failure.
    if (count_ == 0) {
      platform::messageBox(
          LoadFromMemory != 0
              ? QStringLiteral("No data found in specified channel in COMMUNICATION BASE.")
              : QStringLiteral("No data found in LOGGER."),
          platform::Buttons::Ok, platform::Icon::Exclamation, 0, AppTitle);
      return Outcome::NoData;
    }
    DataSumInfo.ComputedSum = decoder.sum();
    DataSumInfo.WordCount = count_;
    if (adapter()) DataSumInfo.ReceivedSum = decoder.receivedSum();
    return Outcome::Loaded;
  }

  // Puts the words in time order, works out the start date and fills the destination channels. The
  // steps build on one another: the date needs the marker, and the channel headers are copied from
  // LoggerChInfo only after it has been corrected.
  Outcome store() {
    window_.Timer2->stop();
    window_.Label2[0]->clear();
    window_.Label2[1]->clear();
    window_.Label1->setText(QStringLiteral("Processing data!  -----"));
    pumpEvents();

    const bool ring = LoadRingMode != 0;
    orderWords(raw_, ordered_, count_, markerPos_, ring, wordLimit_);
    if (adapterDirect()) {
      ParseMemoryDate(LoggerChInfo[0].MeasureStartDate, std::span<QString, 6>(header_), 0);
    }
    // The last sample of a recording whose date is not valid falls on the
    // stop date. The adapter's data carry one channel per download, and a
    // one-time stream without a marker holds as many words as were kept.
    int32_t marker = markerPos_;
    int32_t chCount = LoadChCount;
    if (adapter()) {
      marker = count_;
      chCount = 1;
    } else if (!ring && marker == 0) {
      // 500 words with a limit of 16000 give marker 500; a count above the limit is held at 16000.
      marker = std::min<int32_t>(count_, wordLimit_);
    }
    LoggerChInfo[0].MeasureStartDate =
        CalcStartDate(LoggerChInfo[0].MeasureStartDate, LoggerChInfo[0].Interval, marker, chCount,
                      LoadRingMode, 0, wordLimit_);
    LoggerChInfo[1].MeasureStartDate = LoggerChInfo[0].MeasureStartDate;

    if (adapter()) {
      if (LoadFromMemory != 0 && !ReadInfoWexa(static_cast<uint8_t>(MemoryEntryNo)))
        return Outcome::Failed;
      if (!StoreWexaData(ordered_, count_, wordLimit_)) return Outcome::Failed;
      // The same choice of slot as in adapterDataCommand: the first if it has a source, otherwise
      // the second. Scaling must go to the slot that was requested.
      const int16_t k = LoadSourceCh[0] != 0 ? 0 : 1;
      applyScalingAndAlarm(static_cast<int16_t>(LoadDestCh[static_cast<size_t>(k)] - 1), k,
                           static_cast<int16_t>(count_));
    } else if (!StoreLoggerData(ordered_, count_, wordLimit_)) {
      return Outcome::Failed;
    }

    for (size_t k = 0; k < 2; ++k) {
      if (LoadSourceCh[k] == 0) continue;
      // Destinations are numbered from 1 and the arrays from 0, so destination 3 is index 2. An
      // index out of range fails the whole download, which then empties the chosen destinations.
      const int d = LoadDestCh[k] - 1;
      if (!isChIndex(d)) return Outcome::Failed;
      ChHeader[static_cast<size_t>(d)] = LoggerChInfo[k];
      headerToChData(d);
      // Only the adapter's channels carry a scaling of their own; a channel
      // of another source never takes one from an earlier adapter download.
      if (adapter())
        setMoxxScaling(static_cast<int16_t>(d), static_cast<int16_t>(k));
      else
        setUnscaledMarks(static_cast<int16_t>(d));
    }
    return Outcome::Loaded;
  }

  bool usb_;
  frmConnectVesk& window_;
  DataWords raw_ = makeDataWords();
  DataWords ordered_ = makeDataWords();
  int16_t wordLimit_ = 16000;
  int32_t count_ = 0;
  int32_t markerPos_ = 0;
  std::array<QString, 6> header_;
};

// Drops the data of the chosen destinations after a failure, so neither half-stored nor older data
// can be taken for the result. Slots without a source are skipped, since their destination was not
// part of the request.
void emptyDestinations() {
  for (size_t k = 0; k < 2; ++k) {
    if (LoadSourceCh[k] == 0) continue;
    const int d = LoadDestCh[k] - 1;
    if (isChIndex(d)) ChData[static_cast<size_t>(d)].reset();
  }
}

bool runDownload(bool usb) {
  frmConnectVesk& window = linkWindow();
  window.Label1->setText(QStringLiteral("Connecting!") + QStringLiteral("     -----"));
  window.show();
  SetBusyPointer(false);
  // Saved before the run because a pass may set a time-out of its own.
  const int16_t savedTimeout = getLinkTimeout();
  // The progress star moves every 500 ms while the link window waits.
  const QMetaObject::Connection animation =
      QObject::connect(window.Timer2, &QTimer::timeout, &window, [&window] {
        // The phase moves in thousands because ShowConnectProgress ignores other values. From 4000
        // it goes to 5000, which shows the first mark; the next tick resets it to 0 and adds 1000,
        // which shows the second.
        if (window.ConnectProgressPhase < 0 || window.ConnectProgressPhase > 4000)
          window.ConnectProgressPhase = 0;
        window.ConnectProgressPhase = static_cast<int16_t>(window.ConnectProgressPhase + 1000);
        ShowConnectProgress(window.ConnectProgressPhase);
      });

  Outcome outcome = Outcome::Failed;
  try {
    Download download(usb);
    outcome = download.run();
  } catch (const std::exception&) {
    // A standard exception becomes an ordinary failure, so the clean-up below still runs.
    outcome = Outcome::Failed;
  }
  if (outcome == Outcome::Failed) {
    emptyDestinations();
    purgeComm();
  }
  // Lowered after the run has ended, as its steps test the flag; left standing, it would make the
  // next download fail at its first check.
  window.DownloadCancelled = false;

  // The connection belongs to this call alone. Without this, a later download in the same window
  // would have two handlers and move the star twice a tick.
  QObject::disconnect(animation);
  window.Timer2->stop();
  setLinkTimeout(savedTimeout);
  window.hide();
  SetBusyPointer(true);
  if (isCommPortOpen() || usbSelected()) window.RS_CommCloseVesk();
  return outcome == Outcome::Loaded;
}

}  // namespace

bool LoadDataFromVesk() {
  if (usbSelected()) return LoadDataFromVesk_USB();
  return runDownload(false);
}

bool LoadDataFromVesk_USB() { return runDownload(true); }

// Fetches the device's own sum into DataSumInfo. A logger is first asked whether its sum is ready,
// and a reply other than "1" fails. A memory entry answers with two fields, the count and then the
// sum; a logger answers with the sum alone, so its count is set to 0.
bool ReadDataChecksum() {
  frmConnectVesk& window = linkWindow();
  if (LoadFromMemory == 0) {
    if (!window.PrintAndInputVesk(QStringLiteral(":cl:sum:ok?"))) return false;
    if (ReplyStr != QLatin1String("1")) return false;
  }
  const bool memory = LoadFromMemory == 1;
  if (!window.PrintAndLineInputVesk(memory ? QStringLiteral(":mem:data:count?")
                                           : QStringLiteral(":cl:sum?"))) {
    return false;
  }
  const std::optional<int32_t> first = replyWhole(ReplyField[0], INT32_MIN, INT32_MAX);
  if (!first) return false;
  if (memory) {
    const std::optional<int32_t> second = replyWhole(ReplyField[1], INT32_MIN, INT32_MAX);
    if (!second) return false;
    DataSumInfo.ReportedCount = *first;
    DataSumInfo.ReceivedSum = *second;
  } else {
    DataSumInfo.ReceivedSum = *first;
    DataSumInfo.ReportedCount = 0;
  }
  // Brings a sum sent as a signed byte into the range 0 to 255: -56 becomes 200.
  if (DataSumInfo.ReceivedSum < 0) DataSumInfo.ReceivedSum += 256;
  return true;
}

// Shows one of five star positions for multiples of 1000: n = 3000 gives phase 3, the fourth mark.
// It also pumps events, which lets a cancel or a timer tick in while data stream without a pause.
void ShowConnectProgress(int32_t n) {
  if (n % 1000 != 0) return;
  const int32_t phase = (n / 1000) % 5;
  QString text = QStringLiteral("Connecting!") + QLatin1String(kProgressMarks[phase]);
  if (BaseKind == BaseKindWexa) {
    text += QStringLiteral("  経過時間 ") + formatTime(nowDate() - LoadStartTime);
  }
  linkWindow().Label1->setText(text);
  pumpEvents();
}

void ShowProcessProgress(int32_t n, int32_t stepSize) {
  // The first test also guards the division. With a step of 200, n = 600 gives phase 3 and n = 650
  // shows nothing.
  if (stepSize <= 0 || n % stepSize != 0) return;
  const int32_t phase = (n / stepSize) % 5;
  linkWindow().Label1->setText(QStringLiteral("Processing data!") +
                               QLatin1String(kProgressMarks[phase]));
  pumpEvents();
}

// The argument says that the work is over: true gives the normal pointer back, false shows the
// wait pointer.
void SetBusyPointer(bool done) {
  frmConnectVesk& window = linkWindow();
  if (done)
    window.unsetCursor();
  else
    window.setCursor(Qt::WaitCursor);
}

void runAutomaticDownload() {
  if (AutoStartLoad == 0) return;
  frmConnectVesk& window = linkWindow();
  // Stopped before anything else, because the download pumps events and another tick could
  // otherwise start a second one inside it.
  window.tmrStart->stop();
  waitCommFree();
  LoadSucceeded = LoadDataFromVesk();
  window.hide();
  // The window goes once its timer tick has returned.
  QTimer::singleShot(0, &window, [] { unloadLinkWindow(); });
}
