#pragma once
// The columns of a module log's data types: their names, units, attributes
// and the display form of each power quantity. Shared by the column exports,
// the value texts and the log conversion. Records may be null (read as all
// zero bytes); a record is read only for the module types it belongs to.
#include <cstdint>
#include <string>

namespace zelib {

constexpr int kFirstDataType = 103;
constexpr int kLastDataType = 119;
constexpr int kLayoutDataType = 118;  // columns laid out by a word in each record
constexpr int kFlagsDataType = 119;   // 32 flags, no named columns

// Columns of a data type by the fixed table (types 103 to 117); 0 otherwise.
int columnCount(int dataType);

// Appends the column names, each preceded by ','. For type 118 the names
// follow layout.
void appendColumnNames(std::string& out, uint32_t moduleType, const uint8_t* record, int dataType,
                       uint32_t layout);

// The layout word that a multi-circuit module's record describes.
uint32_t layoutOfPowerXch(const uint8_t* powerXch);

// 0 for the set with one power and its factor and frequency, 1 for the set
// with three powers.
int powerSetOf(uint32_t moduleType, const uint8_t* record);

// Display quantity of a column.
enum class Quantity { None, Voltage, Current, Power, PowerFactor, Frequency, Energy };
// Quantity of column of the power data types 106 to 114 (None outside them).
Quantity powerColumn(int dataType, int column, int powerSet);
// Quantity of column of the multi-circuit data types 116 and 117.
Quantity powerXchColumn(int dataType, int column);

// The unit of one column as the units list gives it ("" past the columns).
std::string unitOfColumn(uint32_t moduleType, const uint8_t* record, int dataType, int column);

// True when a lowpower channel (0 or 1) carries its own unit: its scaling
// pair is not 1.0 then 0.0, its prefix exponent is not 0 or its unit text is
// not empty.
bool lowpowerHasOwnUnit(const uint8_t* lowpower, int channel);

// A record to read in place of a missing one.
const uint8_t* recordOrZeros(const void* record);

}  // namespace zelib
