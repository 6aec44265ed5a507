// Record initialisers and byte-order converters.
#include <cfloat>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "ZeLib.h"
#include "ZeLibFrame.h"
#include "ZeLibRecords.h"

namespace zelib {
namespace {

// Writes a lower and an upper limit as two adjacent floats, 8 bytes in all, so callers step by 8
// from pair to pair. The defaults span the whole finite float range, so no finite value lies
// outside them.
void putLimitPair(uint8_t* p, size_t at) {
  putF32(p, at, -FLT_MAX);
  putF32(p, at + 4, FLT_MAX);
}

// Takes the number as printed, counted from 1, so callers pass their index plus one. The 8-byte
// buffer leaves room for five digits between CH and the NUL.
void putChannelComment(uint8_t* p, size_t at, int channel) {
  char text[8];
  std::snprintf(text, sizeof text, "CH%d", channel);
  putText(p, at, kNameField, text);
}

// Only the low 8 bits of a module type count.
uint8_t typeByte(int32_t moduleType) { return static_cast<uint8_t>(moduleType & 0xFF); }

void defaultRecord(uint8_t* r) {
  std::memset(r, 0, rec::kSize);
  putU32(r, rec::StartTime, 0xFFFFFFFFu);
  putU32(r, rec::StopTime, 0xFFFFFFFFu);
  r[rec::Interval] = 7;
}

void defaultLowpower(uint8_t* p, uint8_t type) {
  std::memset(p, 0, low::kSize);
  putText(p, low::Name, kNameField, moduleName(type));
  for (int ch = 0; ch < 2; ++ch) {
    // Each channel owns 8 bytes in both tables: channel 0 has its floats at offsets 0 and 4,
    // channel 1 at 8 and 12. ConvLittleBigLowpower walks the same 16 bytes as four single floats.
    putLimitPair(p, low::Limits + 8 * ch);
    putF32(p, low::Scaling + 8 * ch, 0.0f);
    putF32(p, low::Scaling + 8 * ch + 4, 1.0f);
    putChannelComment(p, low::Comment + kNameField * ch, ch + 1);
    p[low::RangeIndex + ch] = 2;
  }
}

void defaultPower(uint8_t* p, uint8_t type) {
  std::memset(p, 0, pwr::kSize);
  putText(p, pwr::Name, kNameField, moduleName(type));
  for (int i = 0; i < pwr::kLimitCount / 2; ++i) putLimitPair(p, pwr::Limits + 8 * i);
  p[pwr::ByteA + 4] = 2;  // byte E
  p[pwr::ByteA + 6] = 2;  // byte G
  putU16(p, pwr::WordA, 1);
  putU16(p, pwr::WordB, 1);
}

void defaultCom(uint8_t* p, uint8_t type) {
  std::memset(p, 0, com::kSize);
  putText(p, com::Name, kNameField, moduleName(type));
  std::memset(p + com::Table, 0xFF, com::kTableCount);
  // Two tables of 2-byte words make 4 bytes per count. One fill reaches both only if the second
  // table directly follows the first; ConvLittleBigCom relies on the same layout.
  std::memset(p + com::WordTable1, 0xFF, 4 * com::kWordTableCount);  // both word tables
}

void defaultLan(uint8_t* p) {
  std::memset(p, 0, lan::kSize);
  std::memcpy(p + lan::Mac, kDefaultMac, sizeof kDefaultMac);
  // The addresses are stored byte by byte in the order they are written, 192 first, so
  // ConvLittleBigLan has nothing to swap in them.
  const uint8_t ip[4] = {192, 168, 1, 200};
  const uint8_t mask[4] = {255, 255, 255, 0};
  std::memcpy(p + lan::Ip, ip, 4);
  std::memcpy(p + lan::Subnet, mask, 4);
  putText(p, lan::HostName, kLanTextField, kDefaultHostName);
}

void defaultPowerXch(uint8_t* p) {
  std::memset(p, 0, xch::kSize);
  putText(p, xch::Comment, kNameField, moduleName(MODULE_POWER_XCH));
  for (int i = 0; i < xch::kAlarmCount / 2; ++i) putLimitPair(p, xch::Alarms + 8 * i);
  p[xch::AlarmParameter] = 10;
  p[xch::WiringCircuit] = 6;
  for (int i = 0; i < 3; ++i) putU16(p, xch::Ct + 2 * i, 1);
  putU16(p, xch::Vt, 1);
  // Save Ave, Max, Min, Inst, U, I, POW, P, Q, PF, Freq, Integ, Wh+, Wh-.
  const uint8_t save[xch::kSaveCount] = {0, 0, 0, 1, 1, 6, 6, 1, 1, 1, 1, 6, 1, 0};
  // One copy fills consecutive one-byte fields from SaveAve on, so the array must keep the order
  // of the fields: Inst, at index 3, gets 1, and I, at index 5, gets 6.
  std::memcpy(p + xch::SaveAve, save, sizeof save);
  for (int ch = 0; ch < xch::kChannelCount; ++ch)
    putChannelComment(p, xch::ChComment + kNameField * ch, ch + 1);
}

void defaultRsLink(uint8_t* p) {
  static const uint8_t kSettingData[rs::kSettingSize] = {
      0x01, 0x00, 0x00, 0xFF, 0x3F, 0x00, 0x00, 0x02, 0x01, 0x00, 0x00, 0x3F, 0x00, 0x00, 0x80,
      0x3F, 0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x80, 0x3F, 0x01, 0x00, 0x10, 0x27, 0x00, 0x00,
      0x00, 0x00, 0x03, 0x03, 0x00, 0xA4, 0x04, 0x00, 0xA7, 0x01, 0x00, 0x00, 0x00, 0x00, 0x18};
  std::memset(p, 0, rs::kSize);
  p[rs::BaudRate] = 1;
  p[rs::SendDelimiter] = 1;
  p[rs::ReceiveDelimiter] = 1;
  putU16(p, rs::CommandEndTime, 300);
  putU16(p, rs::IntervalByte, 50);
  // Only the five characters are copied, without a NUL; the bytes behind them rely on the memset
  // above, which therefore has to run first.
  std::memcpy(p + rs::MeasCommand, "MEAS?", 5);
  p[rs::MeasCommand + 23] = 5;
  std::memcpy(p + rs::SettingData, kSettingData, sizeof kSettingData);
  putText(p, rs::Comment, kNameField, moduleName(MODULE_RS_LINK));
}

// Fills the head, then kChannelCount channel records lying back to back. The output flag chooses
// the stride as well as the defaults, so it has to match the kind of channel buffer passed.
void defaultIo(uint8_t* head, uint8_t* channels, bool output) {
  std::memset(head, 0, io::kSize);
  putText(head, io::Comment, kNameField, moduleName(output ? MODULE_IO_OUTPUT : MODULE_IO_INPUT));
  head[io::ChNumber] = io::kChannelCount;
  head[io::ChClassId] = output ? 149 : 148;
  const size_t size = output ? outch::kSize : inch::kSize;
  for (int n = 0; n < io::kChannelCount; ++n) {
    uint8_t* ch = channels + size * n;
    std::memset(ch, 0, size);
    if (output) {
      putLimitPair(ch, outch::Alarm);
      ch[outch::AlarmOut] = 2;
      ch[outch::WatchModuleId] = 1;
      ch[outch::FilterTime] = 1;
      ch[outch::Reserved5] = 103;
    }
    putChannelComment(ch, 0, n + 1);
  }
}

}  // namespace
}  // namespace zelib

using namespace zelib;

namespace {
uint8_t* bytes(void* p) { return static_cast<uint8_t*>(p); }
}  // namespace

ZELIB_API int32_t InitStructRecord(void* record) {
  if (record == nullptr) return 0;
  defaultRecord(bytes(record));
  return 1;
}

ZELIB_API int32_t InitStructLowpower(void* lowpower, int32_t moduleType) {
  const uint8_t type = typeByte(moduleType);
  // Because only the low byte counts, 258 is taken as type 2, while -1 becomes 255 and is refused.
  // A refused call returns 0 and leaves the record untouched.
  if (lowpower == nullptr || type > MODULE_INSTRUMENTATION) return 0;
  defaultLowpower(bytes(lowpower), type);
  return 1;
}

ZELIB_API int32_t InitStructPower(void* power, int32_t moduleType) {
  const uint8_t type = typeByte(moduleType);
  if (power == nullptr || type < MODULE_POWER_METER || type > MODULE_POWER_METER_01) return 0;
  defaultPower(bytes(power), type);
  return 1;
}

ZELIB_API int32_t InitStructCom(void* comParam, int32_t moduleType) {
  const uint8_t type = typeByte(moduleType);
  if (comParam == nullptr || type < MODULE_AIR || type > MODULE_LAN) return 0;
  defaultCom(bytes(comParam), type);
  return 1;
}

ZELIB_API int32_t InitStructLan(void* lanParam) {
  if (lanParam == nullptr) return 0;
  defaultLan(bytes(lanParam));
  return 1;
}

ZELIB_API int32_t InitStructPowerXCH(void* powerXch) {
  if (powerXch == nullptr) return 0;
  defaultPowerXch(bytes(powerXch));
  return 1;
}

ZELIB_API int32_t InitStructRSLink(void* rsLink) {
  if (rsLink == nullptr) return 0;
  defaultRsLink(bytes(rsLink));
  return 1;
}

ZELIB_API int32_t InitStructSebe(void* ioHead, void* inChannels) {
  // Both pointers are checked before either buffer is written, so a refused call leaves no
  // half-initialised pair.
  if (ioHead == nullptr || inChannels == nullptr) return 0;
  defaultIo(bytes(ioHead), bytes(inChannels), false);
  return 1;
}

ZELIB_API int32_t InitStructSici(void* ioHead, void* outChannels) {
  if (ioHead == nullptr || outChannels == nullptr) return 0;
  defaultIo(bytes(ioHead), bytes(outChannels), true);
  return 1;
}

// Converts in place and leaves no mark of the current byte order, so the caller has to keep track
// of it; a second call undoes the first.
ZELIB_API void ConvLittleBigRecord(void* record) {
  if (record == nullptr) return;
  swap32(bytes(record), rec::StartTime);
  swap32(bytes(record), rec::StopTime);
}

ZELIB_API void ConvLittleBigLowpower(void* lowpower) {
  if (lowpower == nullptr) return;
  // The limit pairs and the scaling pairs of both channels; the single bytes
  // between them (byte A of each channel, bytes B and C) keep their order.
  for (int i = 0; i < 4; ++i) {
    swap32(bytes(lowpower), low::Limits + 4 * i);
    swap32(bytes(lowpower), low::Scaling + 4 * i);
  }
}

ZELIB_API void ConvLittleBigPower(void* power) {
  if (power == nullptr) return;
  for (int i = 0; i < pwr::kLimitCount; ++i) swap32(bytes(power), pwr::Limits + 4 * i);
  swap16(bytes(power), pwr::WordA);
  swap16(bytes(power), pwr::WordB);
}

ZELIB_API void ConvLittleBigCom(void* comParam) {
  if (comParam == nullptr) return;
  uint8_t* p = bytes(comParam);
  swap16(p, com::WordA);
  swap16(p, com::WordB);
  swap16(p, com::WordC);
  for (int i = 0; i < 2 * com::kWordTableCount; ++i) swap16(p, com::WordTable1 + 2 * i);
}

// The LAN record and the input I/O records hold no multi-byte field.
ZELIB_API void ConvLittleBigLan(void*) {}
ZELIB_API void ConvLittleBigSebe(void*, void*) {}

ZELIB_API void ConvLittleBigPowerXCH(void* powerXch) {
  if (powerXch == nullptr) return;
  uint8_t* p = bytes(powerXch);
  for (int i = 0; i < xch::kAlarmCount; ++i) swap32(p, xch::Alarms + 4 * i);
  for (int i = 0; i < 3; ++i) swap16(p, xch::Ct + 2 * i);
  swap16(p, xch::Vt);
  swap32(p, xch::FixedU);
  swap32(p, xch::FixedPf);
}

ZELIB_API void ConvLittleBigRSLink(void* rsLink) {
  if (rsLink == nullptr) return;
  uint8_t* p = bytes(rsLink);
  swap16(p, rs::CommandEndTime);
  swap16(p, rs::IntervalByte);
  swap16(p, rs::Tag);
  // Model Type is a single byte, so the same call converts both ways.
  const int8_t model = getI8(p, rs::ModelType);
  // The layout of this block depends on the model, so Model Type has to be set before the call and
  // stay the same until the record is converted back. For models other than 0, 1 and 2 the block
  // is left as it is.
  uint8_t* data = p + rs::SettingData;
  if (model == 0 || model == 1) {
    // Offsets count from the start of the block: the 16-bit fields take bytes 0 to 1 and 26 to 31,
    // the 32-bit fields bytes 12 to 23.
    for (size_t at : {0, 26, 28, 30}) swap16(data, at);
    for (size_t at : {12, 16, 20}) swap32(data, at);
  } else if (model == 2) {
    swap16(data, 2);
    swap16(data, 0);
  }
}

// The head is ignored and may be null. outChannels must hold all kChannelCount records, since the
// loop does not look for unused ones.
ZELIB_API void ConvLittleBigSici(void*, void* outChannels) {
  if (outChannels == nullptr) return;
  for (int n = 0; n < io::kChannelCount; ++n) {
    uint8_t* ch = bytes(outChannels) + outch::kSize * n;
    // The two alarm limits are swapped separately; reversing all 8 bytes as one value would also
    // exchange the lower limit with the upper.
    swap32(ch, outch::Alarm);
    swap32(ch, outch::Alarm + 4);
    swap32(ch, outch::CompBit);
    swap16(ch, outch::DelayTime);
  }
}
