#pragma once
// The second binary format (.rqt): time-stamped samples of up to 16 channels
// of the other instrument kind, only ever read. The file (as much of it as
// the format can use) is read into memory and taken apart field by field;
// every count and offset is checked against the file's size before it is
// used. The samples are grouped into one run per channel, the runs become
// channel records for the load dialog, and each chosen run fills its
// destination slot.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "app/files/FilesGlobals.h"

// The layout of the file.
inline constexpr int ImportFileHeaderSize = 104;  // bytes 0..103
inline constexpr int ImportInfoSize = 138;        // bytes 104..241
inline constexpr int ImportHeadSize = ImportFileHeaderSize + ImportInfoSize;
inline constexpr int ImportCommentSize = 38;
inline constexpr int ImportSampleSize = 17;
inline constexpr int ImportMagicSize = 50;
inline constexpr int ImportModelNameOffset = 124;
inline constexpr int ImportSerialNoOffset = 144;
inline constexpr int ImportTextFieldSize = 20;
inline constexpr int ImportCountsOffset = 234;
// The text the magic field starts with (case matters).
inline constexpr char ImportMagicText[] = "VELDO PLOSKAVIN QUIN BINARY FILE";
inline constexpr int ImportMagicTextLength = 32;
// More sample records than this do not fit the reader's 16-bit index.
inline constexpr int32_t ImportMaxSamples = 32768;
// The most of a file the reader can use: the head, two full comment lists
// (16-bit counts) and the most sample records. What lies behind is never
// read, so a huge file costs no more memory than the largest sound one.
inline constexpr int64_t ImportMaxFileSize = ImportHeadSize +
                                             2 * int64_t(32767) * ImportCommentSize +
                                             int64_t(ImportMaxSamples) * ImportSampleSize;
// Raw sample values that stand for the over-range marks.
inline constexpr int16_t ImportRawMinusOver = 32765;
inline constexpr int16_t ImportRawOverLow = 32766;

struct ImportComment {
  QByteArray ShortText;  // 13 bytes
  QByteArray LongText;   // 25 bytes
};

struct ImportTime {
  int16_t Year = 0;
  uint8_t Month = 0;
  uint8_t Day = 0;
  uint8_t Hour = 0;
  uint8_t Minute = 0;
  uint8_t Second = 0;
};

// The sample records of the file being imported, kept as the file holds them
// (17 bytes each) inside the bytes read from it: the samples are held once and
// go from there into their channels, each field taken from its offset when
// asked for. Every record lies inside the bytes (the parser checks the count
// against the file's size before it builds the holder).
class ImportSampleRecords {
 public:
  ImportSampleRecords() = default;
  ImportSampleRecords(QByteArray file, qsizetype firstRecord, int32_t count)
      : file_(std::move(file)), first_(firstRecord), count_(count) {}

  size_t size() const { return static_cast<size_t>(count_); }
  bool empty() const { return count_ == 0; }
  // Gives the bytes back.
  void release() { *this = ImportSampleRecords(); }

  ImportTime time(int32_t j) const {
    const uint8_t* r = record(j);
    ImportTime t;
    t.Year = le16(r);
    t.Month = r[2];
    t.Day = r[3];
    t.Hour = r[4];
    t.Minute = r[5];
    t.Second = r[6];
    return t;
  }
  // 1-based record of the first comment list, 0 none.
  int16_t commentNo(int32_t j) const { return le16(record(j) + 9); }
  // 1..16; 0 belongs to no channel.
  uint8_t channel(int32_t j) const { return record(j)[16]; }
  // Where the raw field (tenths; 32765 -OVER, 32766 and 32767 +OVER) of
  // record j starts; those of the records after it follow ImportSampleSize
  // bytes apart.
  const uint8_t* rawField(int32_t j) const { return record(j) + 7; }
  static int16_t le16(const uint8_t* p) {
    return static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8)));
  }

 private:
  const uint8_t* record(int32_t j) const {
    return reinterpret_cast<const uint8_t*>(file_.constData()) + first_ +
           static_cast<qsizetype>(j) * ImportSampleSize;
  }

  QByteArray file_;
  qsizetype first_ = 0;
  int32_t count_ = 0;
};

// The samples of one channel: one stretch of consecutive sample records.
struct ImportRun {
  int32_t Count = 0;       // 0: no run
  int32_t FirstIndex = 0;  // record number of the first sample
  ImportTime FirstTime;
  ImportTime SecondTime;
  ImportTime LastTime;
  int16_t CommentNo = 0;  // of the first sample
  // Stretches of this channel in the file; only the last one is kept, the
  // samples of the earlier ones are not loaded.
  int32_t Stretches = 0;
};

// The header texts the channel records are built from.
struct ImportHeaderTexts {
  QString ModelName;
  QString SerialNo;
};

// Results of ParseImportFile.
inline constexpr int16_t ImportParsed = 0;
inline constexpr int16_t ImportNotThisFormat = 1;
inline constexpr int16_t ImportNoSamples = 2;
inline constexpr int16_t ImportNoRuns = 3;

// Takes a whole file apart into ImportSamples, ImportComments1/2, ImportRuns
// and ImportHeader; on ImportParsed also runs ConvImportHeader. A file that
// is cut short, a negative or oversized count, a channel number above 16 or a
// run's comment number outside a non-empty first list raise ChannelDataError
// (nothing outside the import's own buffers is changed).
int16_t parseImportBytes(const QByteArray& bytes);
// The same for the open job file fileNo (read whole first).
int16_t ParseImportFile(int16_t fileNo);
// Builds MeasChHeads from ImportRuns: the records of the channels that have a
// run, in channel order, from record 0 on; DataNum 0 after them. Version of
// MeasFileHead becomes 200.
void ConvImportHeader();
// Fills slot `slot` from run `run` (channel run + 1) and its channel record.
// Raises ChannelDataError when the run cannot become a channel.
void SetImportChData(int16_t run, int16_t slot);
// Releases the sample and comment buffers.
void freeImportBuffers();
// The load job for the second format: 0 loaded, 1 failed (message shown),
// 2 nothing chosen. Closes the job file on every path.
int16_t LoadFromImportFile(int16_t fileNo);

// The serial number text of a channel record for the header's serial field.
QString importSerialText(const QString& serialField);
// The interval code of a run whose first two samples lie `span` days apart
// (the 0.1 s tolerance not yet added).
uint8_t importIntervalCode(double spanDays);
// The calendar value of a sample's time parts.
double importDate(const ImportTime& t);
