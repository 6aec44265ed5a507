#pragma once
// The modules' parameter records as byte images: offsets, sizes and the
// little-endian field access that every reader, writer, initialiser and
// byte-order converter uses. Records live in the caller's memory and are
// never overlaid with a struct; every field is read and written at its offset.
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace zelib {

// Little-endian field access at an offset of a byte image.
inline uint16_t getU16(const uint8_t* p, size_t at) {
  return static_cast<uint16_t>(p[at] | (p[at + 1] << 8));
}
inline int16_t getI16(const uint8_t* p, size_t at) { return static_cast<int16_t>(getU16(p, at)); }
inline uint32_t getU32(const uint8_t* p, size_t at) {
  return static_cast<uint32_t>(p[at]) | (static_cast<uint32_t>(p[at + 1]) << 8) |
         (static_cast<uint32_t>(p[at + 2]) << 16) | (static_cast<uint32_t>(p[at + 3]) << 24);
}
inline int32_t getI32(const uint8_t* p, size_t at) { return static_cast<int32_t>(getU32(p, at)); }
inline float getF32(const uint8_t* p, size_t at) {
  const uint32_t bits = getU32(p, at);
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}
inline int8_t getI8(const uint8_t* p, size_t at) { return static_cast<int8_t>(p[at]); }

inline void putU16(uint8_t* p, size_t at, uint16_t v) {
  p[at] = static_cast<uint8_t>(v);
  p[at + 1] = static_cast<uint8_t>(v >> 8);
}
inline void putU32(uint8_t* p, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
inline void putF32(uint8_t* p, size_t at, float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  putU32(p, at, bits);
}

// Reverses the bytes of a 16- or 32-bit field in place.
inline void swap16(uint8_t* p, size_t at) {
  const uint8_t t = p[at];
  p[at] = p[at + 1];
  p[at + 1] = t;
}
inline void swap32(uint8_t* p, size_t at) {
  uint8_t t = p[at];
  p[at] = p[at + 3];
  p[at + 3] = t;
  t = p[at + 1];
  p[at + 1] = p[at + 2];
  p[at + 2] = t;
}

// Module names, comments and unit texts: NUL-terminated in a fixed field.
constexpr size_t kNameField = 44;
constexpr size_t kUnitField = 24;
constexpr size_t kLanTextField = 20;

// Stores text (NUL included) at the start of a field of width bytes, cutting
// it to width - 1 bytes; the bytes after the NUL are left as they were.
inline void putText(uint8_t* p, size_t at, size_t width, const char* text) {
  const size_t length = strnlen(text, width - 1);
  std::memcpy(p + at, text, length);
  p[at + length] = 0;
}

namespace rec {  // RecordParam
constexpr size_t kSize = 16;
constexpr size_t StartTime = 0, StopTime = 4, State = 8, Interval = 9, RecordMode = 10,
                 MemoryFull = 11, Reserved1 = 12;
}  // namespace rec

namespace low {  // LowpowerParam, two channels; CH2's field follows CH1's
constexpr size_t kSize = 232;
constexpr size_t Name = 0, Limits = 44, ByteA = 60, ByteB = 62, ByteC = 63, Scaling = 64,
                 UnitExponent = 80, ByteD = 82, ByteE = 83, UnitText = 84, Comment = 132,
                 ByteF = 220, ByteG = 222, ByteH = 224, RangeIndex = 226, ByteI = 228;
static_assert(ByteI + 4 == kSize);
}  // namespace low

namespace pwr {  // PowerParam
constexpr size_t kSize = 140;
constexpr size_t Name = 0, Limits = 44, ByteA = 124, WordA = 132, WordB = 134, ByteI = 136;
constexpr int kLimitCount = 20;
static_assert(Limits + 4 * kLimitCount == ByteA && ByteI + 4 == kSize);
}  // namespace pwr

namespace com {  // ComParam
constexpr size_t kSize = 208;
constexpr size_t Name = 0, ByteA = 44, ByteE = 48, Table = 49, ByteF = 112, WordA = 114,
                 ByteH = 116, WordB = 120, WordC = 122, WordTable1 = 124, WordTable2 = 164,
                 ByteL = 204;
constexpr int kTableCount = 63, kWordTableCount = 20;
static_assert(Table + kTableCount == ByteF && WordTable1 + 2 * kWordTableCount == WordTable2);
static_assert(WordTable2 + 2 * kWordTableCount == ByteL && ByteL + 4 == kSize);
}  // namespace com

namespace lan {  // LanParam
constexpr size_t kSize = 108;
constexpr size_t Mac = 0, RotarySw = 6, Reserved2 = 7, Ip = 8, Subnet = 12, Dns = 16, Gateway = 20,
                 HostName = 24, GatewayName = 44, UseDhcp = 64, UseDns = 65, UseGateway = 66,
                 Reserved3 = 67, Reserved4 = 68;
constexpr int kReserved4Count = 40;
static_assert(Reserved4 + kReserved4Count == kSize);
}  // namespace lan

namespace xch {  // PowerXCHParam
constexpr size_t kSize = 440;
constexpr size_t Comment = 0, Alarms = 44, AlarmMode = 124, AlarmParameter = 125, AlarmOut = 126,
                 Reserved1 = 127, Voltage = 128, Clamp = 129, ZeroSuppress = 132, MoniMode = 133,
                 IMode = 134, Reserved2 = 135, WiringType = 136, WiringCircuit = 137, Ct = 138,
                 Vt = 144, Reserved3 = 146, Reserved4 = 147, SaveAve = 148, Reserved5 = 162,
                 FixedU = 164, FixedPf = 168, Reserved7 = 172, ChComment = 176;
constexpr int kAlarmCount = 20, kSaveCount = 14, kChannelCount = 6;
static_assert(Alarms + 4 * kAlarmCount == AlarmMode && SaveAve + kSaveCount == Reserved5);
static_assert(ChComment + kNameField * kChannelCount == kSize);
}  // namespace xch

namespace rs {  // RSLinkParam
constexpr size_t kSize = 240;
constexpr size_t Comment = 0, BaudRate = 44, Parity = 45, DataLength = 46, StopBit = 47,
                 SendDelimiter = 48, ReceiveDelimiter = 49, CommandEndTime = 50, IntervalByte = 52,
                 Reserved1 = 54, Reserved2 = 55, ModelType = 56, SaveMode = 57, Tag = 58,
                 MeasCommand = 60, PingCommand = 156, SettingData = 180;
constexpr size_t kMeasSize = 96, kPingSize = 24, kSettingSize = 60;
static_assert(MeasCommand + kMeasSize == PingCommand && PingCommand + kPingSize == SettingData);
static_assert(SettingData + kSettingSize == kSize);
}  // namespace rs

namespace io {  // IOParam, the head of an I/O module's settings
constexpr size_t kSize = 48;
constexpr size_t Comment = 0, ChNumber = 44, ChClassId = 45, Reserved1 = 46, Reserved2 = 47;
constexpr int kChannelCount = 8;
}  // namespace io

namespace inch {  // InChParam
constexpr size_t kSize = 52;
constexpr size_t Comment = 0, Use = 44, Logic = 45, Reserved1 = 46;
constexpr int kReservedCount = 6;
static_assert(Reserved1 + kReservedCount == kSize);
}  // namespace inch

namespace outch {  // OutChParam
constexpr size_t kSize = 80;
constexpr size_t Comment = 0, Use = 44, Logic = 45, Reserved1 = 46, Reserved2 = 47, Alarm = 48,
                 AlarmOut = 56, AlarmWatch = 57, WatchModuleId = 58, DataOffset = 59, DataType = 60,
                 Reserved3 = 61, Reserved4 = 62, AndOr = 63, CompBit = 64, DelayTime = 68,
                 FilterTime = 70, RelateCh = 71, ResetLock = 72, Reserved5 = 73;
constexpr size_t kAlarmSize = 8;
constexpr int kTrailingReserved = 7;  // Reserved5 to Reserved11
static_assert(Reserved5 + kTrailingReserved == kSize);
}  // namespace outch

// Default LAN settings that the implementation chooses.
inline constexpr uint8_t kDefaultMac[6] = {0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
inline constexpr const char* kDefaultHostName = "Tihi";

}  // namespace zelib
