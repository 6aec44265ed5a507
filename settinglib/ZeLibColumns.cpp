/*
 * Column names, units and attributes of a module's log are derived here from the data type, the
 * module type and the module's parameter record. Fixed tables describe types 103 to 117, while
 * type 118 takes its columns from a bit-packed layout word. The text exports first replace a null
 * record by zeros, gather a comma-separated list in a string and copy it into the caller's buffer.
 * Names, units and attributes are built by separate passes, so they must agree on the number and
 * order of columns. The exports at the end decode big-endian bytes and need no record. Nothing is
 * kept between calls.
 */
#include "ZeLibColumns.h"

#include <cstdio>
#include <cstring>

#include "ZeLib.h"
#include "ZeLibFrame.h"
#include "ZeLibRecords.h"
#include "ZeLibTextFile.h"

namespace zelib {

namespace {

// Big enough for the largest record with its channels (an output I/O head
// with eight channels).
constexpr size_t kZeroRecordSize = 1024;
const uint8_t kZeroRecord[kZeroRecordSize] = {};

// Includes the closing NUL. The text exports are given no buffer length, so their callers must
// provide this many bytes.
constexpr size_t kTextBufferSize = 4096;

// Indexed by group number, in the order of the groups within a record; decode() takes groups 0 to
// 3 from bits 31 down to 28 in the same order.
const char* const kGroupSuffix[4] = {"(AVE)", "(MAX)", "(MIN)", "(INST)"};
const char* const kGroupAttribute[4] = {"AVE", "MAX", "MIN", "INST"};

// Indexed by data type minus 103. For the power types each entry equals size * groups + 1 of
// powerShape(), the last column being the energy: type 108 has 5 * 4 + 1 = 21. Type 115 has no
// columns. A change here must go along with appendColumnNames() and the quantity functions.
constexpr int kCounts[] = {2, 6, 8, 6, 16, 21, 8, 22, 29, 10, 28, 37, 0, 32, 21};  // 103 to 117

// Keeps a column's name next to its quantity, so that the header and the units list, which both
// read these tables, cannot drift apart.
struct Base {
  const char* name;
  Quantity quantity;
};
// Base names of the power data types: [group size 5, 7, 9][power set 0, 1].
const Base kBase5[2][5] = {{{"U1", Quantity::Voltage},
                            {"I1", Quantity::Current},
                            {"P", Quantity::Power},
                            {"PF", Quantity::PowerFactor},
                            {"FREQ", Quantity::Frequency}},
                           {{"U1", Quantity::Voltage},
                            {"I1", Quantity::Current},
                            {"P1", Quantity::Power},
                            {"P2", Quantity::Power},
                            {"P3", Quantity::Power}}};
const Base kBase7[2][7] = {{{"U1", Quantity::Voltage},
                            {"U2", Quantity::Voltage},
                            {"I1", Quantity::Current},
                            {"I2", Quantity::Current},
                            {"P", Quantity::Power},
                            {"PF", Quantity::PowerFactor},
                            {"FREQ", Quantity::Frequency}},
                           {{"U1", Quantity::Voltage},
                            {"U2", Quantity::Voltage},
                            {"I1", Quantity::Current},
                            {"I2", Quantity::Current},
                            {"P1", Quantity::Power},
                            {"P2", Quantity::Power},
                            {"P3", Quantity::Power}}};
const Base kBase9[2][9] = {{{"U1", Quantity::Voltage},
                            {"U2", Quantity::Voltage},
                            {"U3", Quantity::Voltage},
                            {"I1", Quantity::Current},
                            {"I2", Quantity::Current},
                            {"I3", Quantity::Current},
                            {"P", Quantity::Power},
                            {"PF", Quantity::PowerFactor},
                            {"FREQ", Quantity::Frequency}},
                           {{"U1", Quantity::Voltage},
                            {"U2", Quantity::Voltage},
                            {"U3", Quantity::Voltage},
                            {"I1", Quantity::Current},
                            {"I2", Quantity::Current},
                            {"I3", Quantity::Current},
                            {"P1", Quantity::Power},
                            {"P2", Quantity::Power},
                            {"P3", Quantity::Power}}};

// The power data types 106 to 114: group size, groups and base names.
struct PowerShape {
  // Stays 0 for a data type outside 106 to 114, which callers test or rely on to loop zero times.
  int size = 0;    // base names per group
  int groups = 0;  // 1 without suffix, 3 (AVE, MAX, MIN) or 4 (and INST)
  // Points at a row of the static tables, with size entries; nothing to free.
  const Base* base = nullptr;
};
// powerSet indexes the tables directly and must be 0 or 1, as powerSetOf() returns it.
PowerShape powerShape(int dataType, int powerSet) {
  PowerShape s;
  if (dataType < 106 || dataType > 114) return s;
  // Three consecutive types share a group size and differ in their groups. Type 113 gives family 2
  // and variant 1: nine base names in three groups.
  const int family = (dataType - 106) / 3, variant = (dataType - 106) % 3;
  // Variants 0, 1 and 2 give 1, 3 and 4 groups; there is no form with two.
  s.groups = variant == 0 ? 1 : variant + 2;
  switch (family) {
    case 0:
      s.size = 5, s.base = kBase5[powerSet];
      break;
    case 1:
      s.size = 7, s.base = kBase7[powerSet];
      break;
    // Only family 2 gets here, since the range check above limits the family to 0 to 2.
    default:
      s.size = 9, s.base = kBase9[powerSet];
      break;
  }
  return s;
}

const char* unitOfQuantity(Quantity q) {
  switch (q) {
    case Quantity::Voltage:
      return "V";
    case Quantity::Current:
      return "A";
    case Quantity::Power:
      return "W";
    case Quantity::Frequency:
      return "Hz";
    case Quantity::Energy:
      return "Wh";
    default:
      return "";
  }
}

// ",<name><suffix>".
void appendName(std::string& out, const char* name, const char* suffix = "") {
  out += ',';
  out += name;
  out += suffix;
}

// The names passed in are short literals and the numbers at most two digits, so the text fits the
// 32 bytes; a longer one would be cut by snprintf.
void appendNumbered(std::string& out, const char* name, int number, const char* suffix) {
  char text[32];
  std::snprintf(text, sizeof text, ",%s%d%s", name, number, suffix);
  out += text;
}

// Layout word fields.
struct Layout {
  // Whether the AVE, MAX, MIN and INST groups are present, in that order.
  bool group[4];
  // How many voltages, currents, power circuits and energy circuits there are; n also counts the
  // power factors.
  int u, i, n, m;
  bool p, q, s, pf, freq, wpPlus, wpMinus;
};
// Takes the word apart by fixed bit positions; bits 13, 11 to 8 and 2 to 0 are ignored. For
// example 0x82460000 has bit 31 (AVE), u = 1, i = 1, n = 1 and the P flag, which makes the columns
// U1(AVE), I1(AVE) and P1(AVE).
Layout decode(uint32_t w) {
  Layout l;
  for (int g = 0; g < 4; ++g) l.group[g] = (w >> (31 - g)) & 1u;
  l.u = (w >> 25) & 7u;
  l.i = (w >> 22) & 7u;
  l.n = (w >> 18) & 15u;
  l.p = (w >> 17) & 1u;
  l.q = (w >> 16) & 1u;
  l.s = (w >> 15) & 1u;
  l.pf = (w >> 14) & 1u;
  l.freq = (w >> 12) & 1u;
  l.m = (w >> 5) & 7u;
  l.wpPlus = (w >> 4) & 1u;
  l.wpMinus = (w >> 3) & 1u;
  return l;
}

// Walks the columns of a layout word: each(name, number, suffix, unit,
// attribute); number 0 for FREQ.
template <typename Each>
void forEachLayoutColumn(uint32_t word, Each each) {
  // The order of the calls is the column order. The log conversion writes a record's values in
  // stored order below these names, so reordering the loops would put names over the wrong values.
  const Layout l = decode(word);
  for (int g = 0; g < 4; ++g) {
    if (!l.group[g]) continue;
    const char* suffix = kGroupSuffix[g];
    const char* attribute = kGroupAttribute[g];
    for (int k = 1; k <= l.u; ++k) each("U", k, suffix, "V", attribute);
    for (int k = 1; k <= l.i; ++k) each("I", k, suffix, "A", attribute);
    if (l.p)
      for (int k = 1; k <= l.n; ++k) each("P", k, suffix, "W", attribute);
    if (l.q)
      for (int k = 1; k <= l.n; ++k) each("Q", k, suffix, "var", attribute);
    if (l.s)
      for (int k = 1; k <= l.n; ++k) each("S", k, suffix, "VA", attribute);
    if (l.pf)
      for (int k = 1; k <= l.n; ++k) each("PF", k, suffix, "", attribute);
    if (l.freq) each("FREQ", 0, suffix, "Hz", attribute);
  }
  // Energies stand outside the group loop: they come once, after the groups, without a suffix, and
  // even when no group bit is set.
  if (l.wpPlus)
    for (int k = 1; k <= l.m; ++k) each("WP+", k, "", "Wh", "INTEG");
  if (l.wpMinus)
    for (int k = 1; k <= l.m; ++k) each("WP-", k, "", "Wh", "INTEG");
}

bool isIoModule(uint32_t moduleType) {
  return moduleType == MODULE_IO_INPUT || moduleType == MODULE_IO_OUTPUT;
}
// Relies on the lowpower module types having the lowest numbers, up to MODULE_INSTRUMENTATION. The
// type is unsigned, so a negative number from a caller becomes a large one and does not match.
bool isLowpowerModule(uint32_t moduleType) { return moduleType <= MODULE_INSTRUMENTATION; }

// A channel comment or unit text of a record field, up to its NUL.
std::string field(const uint8_t* record, size_t at, size_t width) {
  return std::string(fieldText(record + at, width));
}

// The comment of lowpower channel c, read only from a lowpower record.
std::string lowpowerComment(uint32_t moduleType, const uint8_t* record, int c) {
  if (!isLowpowerModule(moduleType)) return {};
  return field(record, low::Comment + kNameField * static_cast<size_t>(c), kNameField);
}

// Copies a text into a caller's buffer of kTextBufferSize bytes.
void toBuffer(char* buffer, const std::string& text) {
  if (buffer == nullptr) return;
  // A longer text is cut to 4095 bytes to leave room for the NUL, possibly in the middle of a
  // name.
  const size_t length = text.size() < kTextBufferSize ? text.size() : kTextBufferSize - 1;
  std::memcpy(buffer, text.data(), length);
  buffer[length] = '\0';
}

// The layout word for the text exports, which have no log record at hand:
// built from the parameter record, which only a multi-circuit module has.
uint32_t exportLayout(uint32_t moduleType, const uint8_t* record) {
  // A word of 0 has no groups and no energies, so type 118 gives an empty text for the other
  // modules.
  return moduleType == MODULE_POWER_XCH ? layoutOfPowerXch(record) : 0;
}

// The channel's own unit text wins, even when it is empty; the module's default applies only to a
// channel left at its neutral settings.
std::string lowpowerUnit(uint32_t moduleType, const uint8_t* record, int c) {
  if (lowpowerHasOwnUnit(record, c))
    return field(record, low::UnitText + kUnitField * static_cast<size_t>(c), kUnitField);
  switch (moduleType) {
    case MODULE_HUMIDITY:
      return c == 0 ? "C" : "%rh";
    case MODULE_PT:
    case MODULE_TC:
      return "C";
    case MODULE_INSTRUMENTATION: {
      // Read as a signed byte, so a value of 128 or more turns negative and falls through to the
      // empty unit.
      const int range = getI8(record, low::RangeIndex + static_cast<size_t>(c));
      if (range == 0) return "A";
      if (range >= 1 && range <= 4) return "V";
      return "";  // no such range
    }
    default:
      return "";
  }
}

}  // namespace

// The result is borrowed, either the caller's record or the static zeros, and must not be freed.
// Passing through here is what lets the functions below read a record without null checks.
const uint8_t* recordOrZeros(const void* record) {
  return record != nullptr ? static_cast<const uint8_t*>(record) : kZeroRecord;
}

// Types 118 and 119 are outside the table and give 0 like type 115, so callers must handle the
// layout type before asking for a count.
int columnCount(int dataType) {
  if (dataType < 103 || dataType > 117) return 0;
  return kCounts[dataType - 103];
}

// Builds the word from what the record asks to save, limited to what its wiring can deliver. The S
// and WP- bits are not set, so the text exports list no such columns, although a word read from a
// log may carry them.
uint32_t layoutOfPowerXch(const uint8_t* x) {
  const int8_t saveAve = getI8(x, xch::SaveAve), saveMax = getI8(x, xch::SaveAve + 1),
               saveMin = getI8(x, xch::SaveAve + 2), saveInst = getI8(x, xch::SaveAve + 3),
               saveU = getI8(x, xch::SaveAve + 4), saveI = getI8(x, xch::SaveAve + 5),
               savePow = getI8(x, xch::SaveAve + 6), saveP = getI8(x, xch::SaveAve + 7),
               saveQ = getI8(x, xch::SaveAve + 8), savePf = getI8(x, xch::SaveAve + 9),
               saveFreq = getI8(x, xch::SaveAve + 10), saveInteg = getI8(x, xch::SaveAve + 11),
               saveWhPlus = getI8(x, xch::SaveAve + 12);
  const int8_t wiringType = getI8(x, xch::WiringType), wiringCircuit = getI8(x, xch::WiringCircuit);
  // Wiring types 1 and 2 have two currents per circuit: three circuits then allow six currents,
  // the other types three.
  const int circuits = (wiringType == 1 || wiringType == 2) ? wiringCircuit * 2 : wiringCircuit;
  // Without a wired circuit there is no voltage to list either.
  const int u = wiringCircuit != 0 ? saveU : 0;
  const int i = saveI < circuits ? saveI : circuits;
  // The smaller of the two numbers counts: a setting of 6 with 3 circuits wired gives 3 power
  // columns. The energies below follow the same rule.
  const int n = savePow < wiringCircuit ? savePow : wiringCircuit;
  const int m = saveInteg < wiringCircuit ? saveInteg : wiringCircuit;
  uint32_t w = 0;
  w |= (saveAve & 1u) << 31 | (saveMax & 1u) << 30 | (saveMin & 1u) << 29 | (saveInst & 1u) << 28;
  // The masks keep a number within its own field; the shifts must mirror those of decode().
  w |= (static_cast<uint32_t>(u) & 7u) << 25 | (static_cast<uint32_t>(i) & 7u) << 22 |
       (static_cast<uint32_t>(n) & 15u) << 18;
  w |= (saveP & 1u) << 17 | (saveQ & 1u) << 16 | (savePf & 1u) << 14 | (saveFreq & 1u) << 12;
  w |= (static_cast<uint32_t>(m) & 7u) << 5 | (saveWhPlus & 1u) << 4;
  return w;
}

int powerSetOf(uint32_t moduleType, const uint8_t* record) {
  // Only the power meters' records hold byte D; any value but 0 selects the
  // three-power set, as the event names do.
  if (moduleType != MODULE_POWER_METER && moduleType != MODULE_POWER_METER_01) return 0;
  return getI8(record, pwr::ByteA + 3) != 0 ? 1 : 0;
}

// The floats are compared exactly, as neutral means precisely 1.0 and 0.0. An all-zero record
// therefore counts as having its own unit, because its first scaling value is 0.0, and a missing
// record gives empty units instead of the module's default.
bool lowpowerHasOwnUnit(const uint8_t* r, int c) {
  const size_t scaling = low::Scaling + 8 * static_cast<size_t>(c);
  return !(getF32(r, scaling) == 1.0f && getF32(r, scaling + 4) == 0.0f) ||
         getI8(r, low::UnitExponent + static_cast<size_t>(c)) != 0 ||
         r[low::UnitText + kUnitField * static_cast<size_t>(c)] != 0;
}

Quantity powerColumn(int dataType, int column, int powerSet) {
  const PowerShape s = powerShape(dataType, powerSet);
  // One energy column follows the groups.
  const int count = s.size * s.groups + 1;
  // The test for size 0 is needed: count would be 1 for a type without a shape, column 0 would
  // pass the range check and be taken for the energy column.
  if (s.size == 0 || column < 0 || column >= count) return Quantity::None;
  if (column == count - 1) return Quantity::Energy;
  // The groups repeat the same base names, so the remainder finds the quantity: column 7 of type
  // 107 is 7 % 5 = 2, the power of the second group.
  return s.base[column % s.size].quantity;
}

// The ranges follow the order in which appendColumnNames() lists these types. Type 116 has 1 + 6 +
// 12 + 6 + 1 + 6 = 32 columns and type 117 has 2 + 6 + 6 + 3 + 1 + 3 = 21, as in kCounts. Active
// and reactive powers share one quantity here and unitOfColumn() tells them apart.
Quantity powerXchColumn(int dataType, int c) {
  if (dataType == 116) {
    if (c == 0) return Quantity::Voltage;
    if (c >= 1 && c <= 6) return Quantity::Current;
    if (c >= 7 && c <= 18) return Quantity::Power;
    if (c >= 19 && c <= 24) return Quantity::PowerFactor;
    if (c == 25) return Quantity::Frequency;
    if (c >= 26 && c <= 31) return Quantity::Energy;
  } else if (dataType == 117) {
    if (c == 0 || c == 1) return Quantity::Voltage;
    if (c >= 2 && c <= 7) return Quantity::Current;
    if (c >= 8 && c <= 13) return Quantity::Power;
    if (c >= 14 && c <= 16) return Quantity::PowerFactor;
    if (c == 17) return Quantity::Frequency;
    if (c >= 18 && c <= 20) return Quantity::Energy;
  }
  return Quantity::None;
}

void appendColumnNames(std::string& out, uint32_t moduleType, const uint8_t* record, int dataType,
                       uint32_t layout) {
  // Tested before the module type, because here the layout word alone decides the columns.
  if (dataType == kLayoutDataType) {
    forEachLayoutColumn(
        layout, [&](const char* name, int number, const char* suffix, const char*, const char*) {
          // Number 0 marks a column without a number, such as FREQ(AVE).
          if (number == 0)
            appendName(out, name, suffix);
          else
            appendNumbered(out, name, number, suffix);
        });
    return;
  }
  // An I/O module's columns are named by its channels whatever the data type. Each name is the
  // text at the start of a channel's block behind the common head, and input and output blocks
  // differ in size.
  if (isIoModule(moduleType)) {
    const size_t channelSize = moduleType == MODULE_IO_INPUT ? inch::kSize : outch::kSize;
    for (int k = 0; k < io::kChannelCount; ++k)
      appendName(
          out, field(record, io::kSize + channelSize * static_cast<size_t>(k), kNameField).c_str());
    return;
  }
  if (dataType >= 103 && dataType <= 105) {
    // Both comments are empty for a module that is not lowpower. The columns are still appended,
    // nameless, so their number stays right.
    const std::string c1 = lowpowerComment(moduleType, record, 0),
                      c2 = lowpowerComment(moduleType, record, 1);
    if (dataType == 103) {
      appendName(out, c1.c_str());
      appendName(out, c2.c_str());
      return;
    }
    const int groups = dataType == 104 ? 3 : 4;
    // The two channels alternate within each group: first and second with (AVE), then both with
    // (MAX), and so on. unitOfColumn() depends on this when it takes the channel as column % 2.
    for (int g = 0; g < groups; ++g) {
      appendName(out, c1.c_str(), kGroupSuffix[g]);
      appendName(out, c2.c_str(), kGroupSuffix[g]);
    }
    return;
  }
  if (dataType >= 106 && dataType <= 114) {
    const PowerShape s = powerShape(dataType, powerSetOf(moduleType, record));
    for (int g = 0; g < s.groups; ++g)
      for (int k = 0; k < s.size; ++k)
        appendName(out, s.base[k].name, s.groups == 1 ? "" : kGroupSuffix[g]);
    // The energy is a single column after the groups, with no suffix, matching the last column in
    // powerColumn().
    appendName(out, "WP+");
    return;
  }
  if (dataType == 116 || dataType == 117) {
    // Type 116 has one voltage and six circuits, type 117 two voltages and three circuits; both
    // have six currents.
    const int voltages = dataType == 116 ? 1 : 2, circuits = dataType == 116 ? 6 : 3;
    for (int k = 1; k <= voltages; ++k) appendNumbered(out, "U", k, "");
    for (int k = 1; k <= 6; ++k) appendNumbered(out, "I", k, "");
    for (const char* name : {"P", "Q", "PF"})
      for (int k = 1; k <= circuits; ++k) appendNumbered(out, name, k, "");
    appendName(out, "FREQ");
    for (int k = 1; k <= circuits; ++k) appendNumbered(out, "WP+", k, "");
  }
}

std::string unitOfColumn(uint32_t moduleType, const uint8_t* record, int dataType, int column) {
  // Also ends the call for types without a fixed table entry, whose count is 0.
  if (column < 0 || column >= columnCount(dataType)) return {};
  if (isLowpowerModule(moduleType)) return lowpowerUnit(moduleType, record, column % 2);
  if (moduleType == MODULE_POWER_METER || moduleType == MODULE_RS_LINK) {
    // An RS link module's columns are those of a power meter with an all-zero record.
    const int set = moduleType == MODULE_POWER_METER ? powerSetOf(moduleType, record) : 0;
    return unitOfQuantity(powerColumn(dataType, column, set));
  }
  if (moduleType == MODULE_POWER_XCH) {
    const Quantity q = powerXchColumn(dataType, column);
    if (q == Quantity::Power) {
      // The first half of the power columns are active powers, the rest reactive.
      const int first = dataType == 116 ? 7 : 8, circuits = dataType == 116 ? 6 : 3;
      // In type 116 columns 7 to 12 are in W and 13 to 18 in var; in type 117 columns 8 to 10 and
      // 11 to 13.
      return column < first + circuits ? "W" : "var";
    }
    return unitOfQuantity(q);
  }
  return {};
}

}  // namespace zelib

using namespace zelib;

ZELIB_API void GetHeader(char* buffer, int32_t moduleType, const void* parameter,
                         int32_t dataType) {
  const uint8_t* record = recordOrZeros(parameter);
  const auto type = static_cast<uint32_t>(moduleType);
  std::string names;
  appendColumnNames(names, type, record, dataType,
                    dataType == kLayoutDataType ? exportLayout(type, record) : 0);
  // Drops the comma that precedes the first name. The empty case is kept apart because substr(1)
  // throws on an empty string.
  toBuffer(buffer, names.empty() ? names : names.substr(1));
}

ZELIB_API void GetUnit(char* buffer, int32_t moduleType, const void* parameter, int32_t dataType) {
  const uint8_t* record = recordOrZeros(parameter);
  const auto type = static_cast<uint32_t>(moduleType);
  std::string units;
  // The layout type has no fixed count, so its units come from the same walk that gives its names.
  if (dataType == kLayoutDataType) {
    forEachLayoutColumn(exportLayout(type, record),
                        [&](const char*, int, const char*, const char* unit, const char*) {
                          units += ',';
                          units += unit;
                        });
    toBuffer(buffer, units.empty() ? units : units.substr(1));
    return;
  }
  const int count = columnCount(dataType);
  for (int c = 0; c < count; ++c) {
    // Commas go between columns, and an empty unit keeps its place: type 106 of a power meter with
    // power set 0 gives "V,A,W,,Hz,Wh".
    if (c > 0) units += ',';
    units += unitOfColumn(type, record, dataType, c);
  }
  toBuffer(buffer, units);
}

ZELIB_API void GetAttribute(char* buffer, int32_t moduleType, const void* parameter,
                            int32_t dataType) {
  const uint8_t* record = recordOrZeros(parameter);
  const auto type = static_cast<uint32_t>(moduleType);
  std::string attributes;
  auto add = [&](const char* a) {
    attributes += ',';
    attributes += a;
  };
  if (dataType == 103) {
    // A pulse module's values are reported as integrated, those of the other modules as
    // instantaneous.
    add(type == MODULE_PULSE ? "INTEG" : "INST");
    add(type == MODULE_PULSE ? "INTEG" : "INST");
  } else if (dataType == 104 || dataType == 105) {
    for (int g = 0; g < (dataType == 104 ? 3 : 4); ++g) {
      add(kGroupAttribute[g]);
      add(kGroupAttribute[g]);
    }
  } else if (dataType >= 106 && dataType <= 114) {
    // Either power set will do, as both have the same size and groups and only the names differ.
    const PowerShape s = powerShape(dataType, 0);
    // A type with a single group has no suffix in its names and counts as instantaneous.
    for (int g = 0; g < s.groups; ++g)
      for (int k = 0; k < s.size; ++k) add(s.groups == 1 ? "INST" : kGroupAttribute[g]);
    add("INTEG");
  } else if (dataType == kLayoutDataType) {
    forEachLayoutColumn(exportLayout(type, record), [&](const char*, int, const char*, const char*,
                                                        const char* attribute) { add(attribute); });
  }
  toBuffer(buffer, attributes.empty() ? attributes : attributes.substr(1));
}

// Reads four big-endian bytes as an IEEE float: 3F 80 00 00 gives 1.0. The bits are put together
// in an integer and copied with memcpy, so the result depends neither on the host's byte order nor
// on the alignment of bytes. The pointer must not be null.
ZELIB_API float GetFloat(const void* bytes) {
  const auto* b = static_cast<const uint8_t*>(bytes);
  const uint32_t bits = static_cast<uint32_t>(b[0]) << 24 | static_cast<uint32_t>(b[1]) << 16 |
                        static_cast<uint32_t>(b[2]) << 8 | b[3];
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// Big-endian and signed: FF FF FF FE gives -2. The shifts are done unsigned so that a high first
// byte is not shifted into the sign bit of an int.
ZELIB_API int32_t GetLong(const void* bytes) {
  const auto* b = static_cast<const uint8_t*>(bytes);
  return static_cast<int32_t>(static_cast<uint32_t>(b[0]) << 24 |
                              static_cast<uint32_t>(b[1]) << 16 | static_cast<uint32_t>(b[2]) << 8 |
                              b[3]);
}

ZELIB_API uint16_t GetWord(const void* bytes) {
  const auto* b = static_cast<const uint8_t*>(bytes);
  return static_cast<uint16_t>(b[0] << 8 | b[1]);
}

// Unpacks a block of two single bytes, a 16-bit big-endian length and that many bytes of data.
// Each output may be null, so a first call without words can fetch the count needed to size the
// array; words must have room for length / 4 entries.
ZELIB_API int32_t GetMeas(const void* block, uint32_t* words, uint16_t* first, uint16_t* second,
                          int32_t* count) {
  const auto* b = static_cast<const uint8_t*>(block);
  if (first != nullptr) *first = b[0];
  if (second != nullptr) *second = b[1];
  const int32_t length = b[2] << 8 | b[3];
  if (count != nullptr) *count = length / 4;
  if (words != nullptr)
    for (int32_t k = 0; k < length / 4; ++k)
      words[k] = static_cast<uint32_t>(GetLong(b + 4 + 4 * k));
  // The size of the whole block with its four-byte head. Bytes left over after the last full word
  // are included: a length of 10 gives 2 words and returns 14.
  return length + 4;
}
