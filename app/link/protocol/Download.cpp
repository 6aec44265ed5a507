/*
 * Runs one download from the first connection to the stored channels, over a serial or a USB line.
 * runDownload sets up the progress display and calls Download::run, which makes one or two read
 * passes and then calls store. Each pass feeds the byte stream to a StreamDecoder working on raw_;
 * store then orders, dates and saves those words. The selection, the source headers and the sums
 * are globals, so a pass must read the channel information before it asks for data. Clean-up after
 * a failure or an exception is done in one place, at the end of runDownload.
 */
#include "app/link/protocol/Download.h"

#include <algorithm>
#include <exception>
#include <span>

#include "app/link/protocol/AdapterDownload.h"
#include "app/link/protocol/DataStream.h"
#include "app/link/protocol/DownloadDates.h"
#include "app/link/protocol/DownloadSelection.h"
#include "app/link/protocol/DownloadStore.h"
#include "app/link/protocol/Identification.h"
#include "app/link/protocol/InfoReaders.h"
#include "app/link/protocol/LinkEngine.h"
#include "app/link/protocol/ReplyNumbers.h"
#include "app/link/transport/LineTransport.h"
#include "app/link/transport/SerialPort.h"
#include "app/link/transport/UsbTransport.h"
#include "app/secondfamilycore/AdapterSupport.h"
#include "app/secondfamilycore/MoxxRecords.h"
#include "app/secondfamilycore/SecondFamilyGlobals.h"
#include "app/shell/ChData.h"
#include "app/shell/DateTime.h"
#include "app/shell/Format.h"
#include "app/shell/MainGlobals.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"

namespace {

// NoData is kept apart from Failed because runDownload empties the destination slots only for
// Failed; the entry functions return false for both.
enum class Outcome { Loaded, NoData, Failed };

// Both progress functions index this with a value modulo 5, so the number of marks and that
// divisor must change together.
const char* const kProgressMarks[5] = {"  *----", "  -*---", "  --*--", "  ---*-", "  ----*"};

// The link time-out of a data read: it counts 100 ms ticks from the last
// word received and aborts the read once they pass the limit.
class DataWait {
 public:
  // The limit is held in ticks: 60 seconds become 600, and the 601st tick without a restart aborts
  // the read.
  explicit DataWait(int32_t seconds) : limit_(seconds * 10) {
    timer_.setInterval(100);
    QObject::connect(&timer_, &platform::ClockTimer::timeout, &timer_, [this] { tick(); });
    timer_.start();
  }
  ~DataWait() { timer_.stop(); }
  // The timer's lambda holds this, so the object must stay at the address where it was
  // constructed.
  DataWait(const DataWait&) = delete;
  DataWait& operator=(const DataWait&) = delete;

  void restart() { ticks_ = 0; }

 private:
  void tick() {
    // Once an abort is under way nothing more is counted, so a cancelled read is not marked as
    // timed out as well.
    if (CommAbort) return;
    if (++ticks_ > limit_) {
      LinkTimedOut = true;
      abortCommRead();
    }
  }

  platform::ClockTimer timer_;
  int32_t ticks_ = 0;
  int32_t limit_;
};

// Hands one word of the stream to the decoder, showing the progress while
// data words come.
StreamDecoder::Result takeWord(StreamDecoder& decoder, uint8_t b1, uint8_t b2) {
  // The count is taken before the decoder gets the word. ShowConnectProgress also lets events run,
  // so a cancel can arrive here; readStream checks for it before it reads the next word.
  if (decoder.inData()) ShowConnectProgress(decoder.count());
  return decoder.take(b1, b2);
}

// Reads the stream two bytes at a time until the decoder ends it: as the
// bytes come on a serial port (each read waits for its byte), from the
// transaction's reply over USB.
bool readStream(LineTransport& line, const LinkEngine& engine, StreamDecoder& decoder,
                DataWait& wait) {
  for (;;) {
    if (CommAbort || engine.DownloadCancelled) return false;
    uint8_t b1 = 0;
    uint8_t b2 = 0;
    if (!line.readByte(b1, -1) || !line.readByte(b2, -1)) return false;
    wait.restart();
    // End is the only good finish: a result that is neither More nor End counts as a failed read.
    if (const auto r = takeWord(decoder, b1, b2); r != StreamDecoder::Result::More)
      return r == StreamDecoder::Result::End;
  }
}

// The serial number is padded to nine digits and followed by 0 for source channel 1 or 1 for
// channel 2: serial 12345 with only channel 2 selected starts ":data? 0,000012345,1,".
QString adapterDataCommand() {
  return QStringLiteral(":data? 0,") +
         QStringLiteral("%1").arg(MoxxCond.Serial, 9, 10, QLatin1Char('0')) + QLatin1Char(',') +
         (LoadSourceCh[0] != 0 ? QLatin1Char('0') : QLatin1Char('1')) +
         QStringLiteral(",0,0,0,0,0,0,-1");
}

// One call of the download, over the line given.
class Download {
 public:
  explicit Download(LineTransport& line) : line_(line), engine_(linkEngine()) {}

  Outcome run() {
    // What the first pass read is confirmed either by a second pass with the same ComputedSum or
    // by a sum from the device. Pass 2 either returns or breaks, so there is no third.
    for (int pass = 1;; ++pass) {
      const Outcome read = readPass();
      if (read != Outcome::Loaded) return read;
      if (cancelled()) return Outcome::Failed;
      if (pass == 2) {
        if (DataSumInfo.ComputedSum != FirstPassSum.ComputedSum) return Outcome::Failed;
        break;
      }
      FirstPassSum = DataSumInfo;
      // This test comes before the one on LoadFromMemory, so this kind of base gets a second pass
      // for memory entries too.
      if (BaseKind == BaseKindVesk) continue;
      // A direct read of a logger kind without a checksum is read twice: kind 9 goes round again,
      // while kind 10 goes on to the sum check.
      if (LoadFromMemory == 0 && !isFunctionCodeKind(LoadSensorKind)) continue;
      // The adapter's ReceivedSum came with the stream in readPass. A base has to be asked for it
      // first, or the comparison would use a value left from earlier.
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
  bool cancelled() const { return engine_.DownloadCancelled; }
  // header_ is filled in readPass and used in store under this same test, so the two places must
  // keep agreeing on it.
  bool adapterDirect() const { return adapter() && LoadFromMemory == 0; }

  // Steps of one pass, up to the sums of what was read.
  Outcome readPass() {
    if (cancelled()) return Outcome::Failed;
    // Everything below depends on what ReadChInfo completes: sensor kind, ring mode and channel
    // count decide the word limit, the stream layout and the expected length.
    if (!engine_.OpenCommAndWakeUpVesk() || !ReadChInfo() || cancelled()) return Outcome::Failed;
    // A line that delivers the stream whole times the whole transfer: the
    // progress star moves meanwhile, and a logger's stream has a minute.
    const bool whole = line_.wholeReplies();
    QString command;
    if (LoadFromMemory != 0) {
      command = QStringLiteral(":mem:data? ") + QString::number(MemoryEntryNo);
    } else if (adapter()) {
      command = adapterDataCommand();
      setLinkTimeout(estimateLoadTime());
    } else {
      command = QStringLiteral(":data?");
      if (whole) setLinkTimeout(60);
    }
    wordLimit_ = wordLimitFor(LoadSensorKind, BaseKind, LoadFromMemory);
    StreamLayout layout;
    layout.adapter = adapter();
    layout.adapterDirect = adapterDirect();
    layout.ring = LoadRingMode != 0;
    layout.twoChannels = LoadChCount == 2;
    layout.usb = whole;
    layout.wordLimit = wordLimit_;
    // Each pass starts a new decoder on the same raw_ buffer, so store works with the words of the
    // last pass.
    StreamDecoder decoder(layout, raw_);

    if (whole) {
      engine_.Timer2->start();
      LoadStartTime = nowDate();
    }
    DataRequest request;
    request.byLength = LoadRingMode != 0;
    // Two bytes for each word up to the limit, plus one more word per channel: a limit of 16000
    // gives 32002 bytes for one channel and 32004 for two.
    request.expectedLength = 2 * wordLimit_ + (LoadChCount == 1 ? 2 : 4);
    request.adapter = adapter();
    if (!line_.requestData(command, request) || cancelled()) return Outcome::Failed;
    // An abort flag left set would end readStream before its first byte and keep DataWait from
    // counting.
    CommAbort = false;
    bool ok = false;
    {
      // The enclosing block ends the wait together with the read, so its timer cannot abort
      // anything while the message box below is open.
      DataWait wait(getLinkTimeout());
      if (!whole) {
        if (adapter()) engine_.Timer2->start();
        LoadStartTime = nowDate();
      }
      ok = readStream(line_, engine_, decoder, wait);
    }
    if (!ok || CommAbort) return Outcome::Failed;

    count_ = decoder.dataCount();
    markerPos_ = decoder.markerPos();
    if (adapterDirect()) {
      header_ = decoder.headerTexts();
      convBcdTime2Str(header_);
    }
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

  Outcome store() {
    // The star animation hangs on this timer and would write "Connecting!" over the processing
    // text.
    engine_.Timer2->stop();
    if (LinkView* view = engine_.view()) {
      view->clearProgressNotices();
      view->setProgressText(QStringLiteral("Processing data!  -----"));
    }
    platform::letEventsRun();

    const bool ring = LoadRingMode != 0;
    orderWords(raw_, ordered_, count_, markerPos_, ring, wordLimit_);
    if (adapterDirect()) {
      // The result can be ignored because the call also sets HeaderDateValid[0], which
      // CalcStartDate reads below through its index 0.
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
      marker = std::min<int32_t>(count_, wordLimit_);
    }
    // This must precede the store, which stamps every sample from MeasureStartDate. It may open
    // the stop-date question.
    LoggerChInfo[0].MeasureStartDate =
        CalcStartDate(LoggerChInfo[0].MeasureStartDate, LoggerChInfo[0].Interval, marker, chCount,
                      LoadRingMode, 0, wordLimit_);
    // storeWexaWords takes its clock from the second header when only source channel 2 is
    // selected, so both need the date.
    LoggerChInfo[1].MeasureStartDate = LoggerChInfo[0].MeasureStartDate;

    if (adapter()) {
      if (LoadFromMemory != 0 && !ReadInfoWexa(static_cast<uint8_t>(MemoryEntryNo)))
        return Outcome::Failed;
      if (!StoreWexaData(ordered_, count_, wordLimit_)) return Outcome::Failed;
      // The same choice of source as in storeWexaWords. That store has already refused a
      // destination out of range, so the index below is valid.
      const int16_t k = LoadSourceCh[0] != 0 ? 0 : 1;
      applyScalingAndAlarm(static_cast<int16_t>(LoadDestCh[static_cast<size_t>(k)] - 1), k,
                           static_cast<int16_t>(count_));
    } else if (!StoreLoggerData(ordered_, count_, wordLimit_)) {
      return Outcome::Failed;
    }

    // The headers are copied only after the store because the store sets their DataNum.
    // Destination numbers count from 1, slots from 0: destination 3 is slot 2.
    for (size_t k = 0; k < 2; ++k) {
      if (LoadSourceCh[k] == 0) continue;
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

  LineTransport& line_;
  LinkEngine& engine_;
  DataWords raw_ = makeDataWords();
  DataWords ordered_ = makeDataWords();
  int16_t wordLimit_ = 16000;
  int32_t count_ = 0;
  int32_t markerPos_ = 0;
  std::array<QString, 6> header_;
};

// A destination out of range is skipped without an error, since it may be the very reason why the
// download failed.
void emptyDestinations() {
  for (size_t k = 0; k < 2; ++k) {
    if (LoadSourceCh[k] == 0) continue;
    const int d = LoadDestCh[k] - 1;
    if (isChIndex(d)) ChData[static_cast<size_t>(d)].reset();
  }
}

bool runDownload(LineTransport& line) {
  LinkEngine& engine = linkEngine();
  if (LinkView* view = engine.view()) {
    view->setProgressText(QStringLiteral("Connecting!") + QStringLiteral("     -----"));
    view->showProgressWindow();
  }
  SetBusyPointer(false);
  // readPass may set a time-out of its own for the transfer, so the value in force is kept here
  // and put back at the end.
  const int16_t savedTimeout = getLinkTimeout();
  // The progress star moves every 500 ms while the link waits.
  const QMetaObject::Connection animation =
      QObject::connect(engine.Timer2, &platform::ClockTimer::timeout, &engine, [&engine] {
        // The phase runs 1000, 2000, up to 5000 and then starts again at 1000. It moves in whole
        // thousands because ShowConnectProgress ignores other values.
        if (engine.ConnectProgressPhase < 0 || engine.ConnectProgressPhase > 4000)
          engine.ConnectProgressPhase = 0;
        engine.ConnectProgressPhase = static_cast<int16_t>(engine.ConnectProgressPhase + 1000);
        ShowConnectProgress(engine.ConnectProgressPhase);
      });

  Outcome outcome = Outcome::Failed;
  // An exception becomes an ordinary failure here, so that the time-out, the pointer and the
  // progress window are still restored below.
  try {
    Download download(line);
    outcome = download.run();
  } catch (const std::exception&) {
    outcome = Outcome::Failed;
  }
  if (outcome == Outcome::Failed) {
    emptyDestinations();
    // Bytes left over from a broken stream could otherwise be taken for the reply to the next
    // command.
    line.purge();
  }
  // A cancel holds for one download only; if the flag stayed set, the next readPass would fail at
  // its first check.
  engine.DownloadCancelled = false;

  // Every call makes its own connection. Without this, a later download would move the star
  // several steps per tick.
  QObject::disconnect(animation);
  engine.Timer2->stop();
  setLinkTimeout(savedTimeout);
  if (LinkView* view = engine.view()) view->hideProgressWindow();
  SetBusyPointer(true);
  if (line.isOpen()) engine.RS_CommCloseVesk();
  return outcome == Outcome::Loaded;
}

}  // namespace

bool LoadDataFromVesk() { return runDownload(linkTransport()); }

bool LoadDataFromVesk_USB() { return runDownload(usbTransport()); }

// For a logger, the sum is fetched only after the base has answered "1" to the ok query. A memory
// entry answers with two fields, the word count and then the sum; a logger's reply has no count,
// so ReportedCount becomes 0. The adapter does not come through here.
bool ReadDataChecksum() {
  LinkEngine& link = linkEngine();
  if (LoadFromMemory == 0) {
    if (!link.PrintAndInputVesk(QStringLiteral(":cl:sum:ok?"))) return false;
    if (ReplyStr != QLatin1String("1")) return false;
  }
  const bool memory = LoadFromMemory == 1;
  if (!link.PrintAndLineInputVesk(memory ? QStringLiteral(":mem:data:count?")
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
  // The sum may arrive as a signed byte: -56 becomes 200.
  if (DataSumInfo.ReceivedSum < 0) DataSumInfo.ReceivedSum += 256;
  return true;
}

// Other values of n return before the events run, which keeps the call cheap enough to make for
// every word. 7000 gives phase 2, the star in the middle. n must not be negative, or the index
// would be negative too. For the adapter, LoadStartTime must already be set.
void ShowConnectProgress(int32_t n) {
  if (n % 1000 != 0) return;
  const int32_t phase = (n / 1000) % 5;
  QString text = QStringLiteral("Connecting!") + QLatin1String(kProgressMarks[phase]);
  if (BaseKind == BaseKindWexa) {
    text += QStringLiteral("  経過時間 ") + formatTime(nowDate() - LoadStartTime);
  }
  if (LinkView* view = linkEngine().view()) view->setProgressText(text);
  platform::letEventsRun();
}

// A step of zero or less is refused before it can be a divisor. With a step of 500, n = 1500 gives
// phase 3, the fourth mark.
void ShowProcessProgress(int32_t n, int32_t stepSize) {
  if (stepSize <= 0 || n % stepSize != 0) return;
  const int32_t phase = (n / stepSize) % 5;
  if (LinkView* view = linkEngine().view())
    view->setProgressText(QStringLiteral("Processing data!") +
                          QLatin1String(kProgressMarks[phase]));
  platform::letEventsRun();
}

void SetBusyPointer(bool done) {
  if (LinkView* view = linkEngine().view()) view->setBusyPointer(!done);
}
