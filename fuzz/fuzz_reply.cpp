// A device's reply on any bytes: the link layer's readers of a USB reply
// buffer (a line, the fields, a text line, single bytes), the field splitter
// both transports share, and the parsers that take reply fields (numbers and
// codes, the second family's header reply into a download header, units,
// serial numbers, firmware numbers, BCD and header dates).
//
// Input: a byte of flags (bit 0: the library reports a count that is not
// the reply's length, off by the signed next byte), then the reply.
//
// Properties: no reader reads past the reply; the USB field reader and the
// serial one split a reply alike; a number field is finite and a whole one
// lies in its range; a header reply that parses gives a download header
// whose codes index their tables.
#include <QString>

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <span>

#include "app/link/protocol/AdapterDownload.h"
#include "app/link/protocol/DataStream.h"
#include "app/link/protocol/DownloadDates.h"
#include "app/link/protocol/Identification.h"
#include "app/link/protocol/InfoReaders.h"
#include "app/link/protocol/LinkGlobals.h"
#include "app/link/protocol/ReplyNumbers.h"
#include "app/link/transport/ReplyFields.h"
#include "app/link/transport/TransportGlobals.h"
#include "app/link/transport/UsbTransport.h"
#include "app/secondfamily/DownloadSupport.h"
#include "app/secondfamilycore/MoxxCommandText.h"
#include "app/secondfamilycore/SecondFamilyGlobals.h"
#include "app/secondfamilycore/SecondFamilyRecords.h"
#include "app/shell/MainGlobals.h"
#include "app/shell/Tables.h"
#include "fuzz/FuzzSupport.h"

namespace {

void numbers(const QString& field) {
  if (const auto v = replyNumber(field); v && !std::isfinite(*v))
    fuzzsupport::fail("a reply number that is not finite");
  if (const auto w = replyWhole(field, -5, 70000); w && (*w < -5 || *w > 70000))
    fuzzsupport::fail("a whole reply number out of its range");
  try {
    const int16_t i = replyInteger(field);
    (void)i;
  } catch (const BadReply&) {
  }
  try {
    const uint8_t unit = unitCodeFromReply(field);
    if (unit > 8) fuzzsupport::fail("a unit code past the units");
    (void)unitTextOf(unit);
  } catch (const BadReply&) {
  }
  (void)formatSerialNo(field);
  (void)wexaFirmwareNumber(field);
}

void dates(const ReplyFieldArray& fields) {
  std::array<QString, 6> six;
  std::copy_n(fields.begin() + 1, 6, six.begin());
  double date = 0;
  std::array<QString, 6> a = six;
  ParseLoggerDate(date, std::span<QString, 6>(a), 0);
  std::array<QString, 6> b = six;
  ParseMemoryDate(date, std::span<QString, 6>(b), 0);
  std::array<QString, 6> c = six;
  try {
    convBcdTime2Str(c);
    for (const QString& t : c)
      if (t.size() > 3) fuzzsupport::fail("a BCD field of more than two digits");
  } catch (const BadReply&) {
  }
}

// The header reply of a second-family logger into the download's header.
void header(const ReplyFieldArray& fields) {
  MoxxDownloadInfo info;
  MoxxCondition condition;
  defaultMoxxCondition(condition);
  condition.Serial = 123456789;
  if (!parseHeaderReply(fields, info, condition)) return;
  MoxxCond = condition;
  LoggerChInfo = {};
  if (!fillMoxxDataHeader()) return;
  for (const ChannelHeader& h : LoggerChInfo) {
    if (h.MeasureDot >= DotTableCount) fuzzsupport::fail("a decimals code past its table");
    if (h.IntervalNo >= IntervalCount) fuzzsupport::fail("an interval code past its table");
    if (h.MeasureUnit >= UnitCount) fuzzsupport::fail("a unit code past its table");
  }
  if (LoadChCount < 1 || LoadChCount > 3) fuzzsupport::fail("a channel count out of range");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::prepare();
  static const bool tables = [] {
    initRecordingTables();
    initMoxxTables();
    return true;
  }();
  (void)tables;
  if (size < 1) return 0;
  const uint8_t flags = data[0];
  ++data;
  --size;
  int32_t countOffset = 0;
  if ((flags & 1) != 0 && size >= 1) {
    countOffset = static_cast<int8_t>(data[0]);
    ++data;
    --size;
  }

  // The reply as the library leaves it in the buffer.
  const size_t n = std::min<size_t>(size, UsbReplyBufSize);
  std::fill(UsbReplyBuf.begin(), UsbReplyBuf.end(), uint8_t{0xEE});
  std::copy_n(data, n, UsbReplyBuf.begin());
  UsbReplyCount = static_cast<int32_t>(n) + countOffset;
  const int32_t valid = std::clamp<int32_t>(UsbReplyCount, 0, UsbReplyBufSize);

  QString line;
  usbReadLine(line);
  if (line.size() > valid) fuzzsupport::fail("a line longer than the reply");
  for (const QChar c : line)
    if (c.unicode() < 32) fuzzsupport::fail("a control character in a reply line");
  QString text;
  usbReadTextLine(text);
  if (text.size() > valid) fuzzsupport::fail("a text line longer than the reply");
  rewindUsbReply();
  for (int32_t i = 0;; ++i) {
    uint8_t b = 0;
    if (!usbReadByte(b)) {
      if (i != valid) fuzzsupport::fail("bytes read other than the reply's");
      break;
    }
    if (i >= valid || b != UsbReplyBuf[static_cast<size_t>(i)])
      fuzzsupport::fail("a byte read that the reply does not hold");
  }

  // Both transports split a reply alike: the serial reader hands the
  // splitter the bytes as they come, the USB reader those of its buffer.
  ReplyFieldArray usbFields;
  usbFields.fill(QStringLiteral("stale"));
  usbReadFields(usbFields);
  ReplyFieldArray serialFields;
  serialFields.fill(QStringLiteral("stale"));
  ReplyFieldSplitter splitter(serialFields);
  qsizetype chars = 0;
  for (int32_t i = 0; i < valid; ++i)
    if (splitter.feed(UsbReplyBuf[static_cast<size_t>(i)])) break;
  if (splitter.index() < 0 || splitter.index() > ReplyFieldCount)
    fuzzsupport::fail("a field index out of range");
  if (usbFields != serialFields) fuzzsupport::fail("the transports split a reply differently");
  for (int i = 0; i <= std::min(splitter.index(), ReplyFieldCount - 1); ++i)
    chars += serialFields[static_cast<size_t>(i)].size();
  if (chars > valid) fuzzsupport::fail("fields longer than the reply");

  // The fields the reply filled (a raised BadReply costs much under the
  // sanitizers: a dozen fields show every parser's paths).
  for (int i = 0; i <= std::min(splitter.index(), 11); ++i)
    numbers(usbFields[static_cast<size_t>(i)]);
  numbers(line);
  dates(usbFields);
  header(usbFields);
  std::array<uint8_t, 6> six{};
  std::copy_n(UsbReplyBuf.begin(), 6, six.begin());
  (void)isAdapterErrorHeader(six);
  return 0;
}
