#pragma once
// The texts of the readout grid's cursor and statistics columns, apart from
// any widget: row n of the grid (1..16) belongs to the n-th occupied channel
// slot in slot order.
#include <QString>

#include <array>
#include <cstdint>

class ClassCursor;
class GraphCore;

// The slot of zero-based grid row n: the (n+1)-th occupied slot; 16 when
// fewer slots are occupied or n is negative. Every caller checks for 16
// before it touches a slot.
int16_t rowToChannel(int n);
// True when ch lies in 0..15 and the slot holds a channel.
bool channelExists(int ch);

// "yy/mm/dd hh:nn:ss " (or an empty time part), blanks, then the value, so
// that the cell is 27 characters long with the value at its right; a longer
// value is appended without blanks.
QString formatStatCell(const QString& dateText, const QString& valueText);

// Value at a cursor: empty for an empty or hidden channel, "*" for a shown
// channel without a sample at the cursor, else the formatted sample.
QString cursorCellText(const GraphCore& core, const ClassCursor& cursor, int ch);

struct StatCells {
  QString max;
  QString min;
  QString ave;
};
// The Max, Min and Ave cells of a channel: empty when the channel is empty
// or hidden; over the whole record, or (between) over the samples whose graph
// times lie in t1..t2 (t1 <= t2; both cursors in one gap: the samples on
// either side of it), "*" when the span misses the channel's data and "-"
// for an average without a normal sample. A maximum or minimum without a
// qualifying sample reads "ERROR" with an empty time part.
StatCells statisticsCells(const GraphCore& core, int ch, bool between, int32_t t1, int32_t t2);

// Columns 3 and 4 (cursor A and B) of the 16 rows.
using CursorCells = std::array<std::array<QString, 2>, 16>;
void fillCursorCells(const GraphCore& core, const ClassCursor& a, const ClassCursor& b,
                     CursorCells& cells);

// The lowest and highest normal sample of a shown channel over the time
// window of the last drawing (StartTime..StopTime), limited to the value
// range of all data (YMinGraph..YMaxGraph); a window with only special
// samples gives that range. lo stays 999999 and hi -999999 for an empty or
// hidden channel.
void channelShownMinMax(const GraphCore& core, int ch, float& lo, float& hi);
