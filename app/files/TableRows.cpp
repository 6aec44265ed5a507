// The rows of a data-table window: plain, and with the minimum and maximum
// marks coloured.
#include <QDate>
#include <QLocale>
#include <QTableWidget>

#include <cmath>

#include "app/files/frmTable.h"
#include "app/shell/ChData.h"
#include "app/shell/DateTime.h"
#include "app/shell/Format.h"
#include "app/shell/MainGlobals.h"

namespace {

// Mark colours, given as 0x00BBGGRR: the minimum blue, the maximum red.
const QColor kMinimumColour(0, 0, 255);
const QColor kMaximumColour(255, 0, 0);

// The date of a time stamp in the system's long date format.
QString longDate(double date) {
  const DateParts p = splitDate(date);
  return QLocale::system().toString(QDate(p.year, p.month, p.day), QLocale::LongFormat);
}

}  // namespace

// Grid row r shows sample first + r - 1, so first = 100 puts sample 100 in row 1, numbered 101.
// Row 0 is left alone, and rows past DataNum are blanked so that no text of an earlier position
// stays.
void frmTable::dispTable(int16_t first) {
  if (!isChIndex(ChNo())) return;
  const ClassData* data = ChData[static_cast<size_t>(ChNo())].get();
  if (data == nullptr) return;
  const int gridRows = rows();
  for (int r = 1; r < gridRows; ++r) {
    const int i = first + r - 1;
    if (i < data->DataNum) {
      setCell(r, 0, QString::number(i + 1));
      setCell(r, 1, formatTableDate(data->getDataDate0(i)));
      setCell(r, 2, data->getDataTime(i));
      float value = data->getDataY(i);
      setCell(r, 3,
              value == OverValue ? QStringLiteral("OVER") : formatValue(value, data->MeasureDot));
    } else {
      for (int c = 0; c < 4; ++c) setCell(r, c, QString());
    }
  }
}

// k counts rows from 0 below the heading row, hence k + 1. Mode 1 colours the text; other modes
// fill the cell and turn its text white. The call also moves the grid's current cell.
void frmTable::paintMark(int k, bool minimum, int16_t mode) {
  MSFlexGrid1->setCurrentCell(k + 1, 3);
  QTableWidgetItem* item = MSFlexGrid1->item(k + 1, 3);
  if (item == nullptr) return;
  const QColor& colour = minimum ? kMinimumColour : kMaximumColour;
  if (mode == 1) {
    item->setForeground(colour);
  } else {
    item->setBackground(colour);
    item->setForeground(QColor(255, 255, 255));
  }
}

// Undoes paintMark. In mode 2, or when window colours are asked for, background and text both
// return to the palette; otherwise the text alone turns black, since mode 1 never touched the
// background.
void frmTable::resetMark(int k, bool toWindowColours, int16_t mode) {
  MSFlexGrid1->setCurrentCell(k + 1, 3);
  QTableWidgetItem* item = MSFlexGrid1->item(k + 1, 3);
  if (item == nullptr) return;
  if (toWindowColours || mode == 2) {
    item->setBackground(MSFlexGrid1->palette().base());
    item->setForeground(MSFlexGrid1->palette().text());
  } else {
    item->setForeground(QColor(0, 0, 0));
  }
}

void frmTable::dispTable2(int16_t first) {
  if (!isChIndex(ChNo())) return;
  const ClassData* data = ChData[static_cast<size_t>(ChNo())].get();
  if (data == nullptr) return;

  const float min = data->MeasureMin;
  const float max = data->MeasureMax;
  // The limits widen the extremes by a hundred-thousandth, so float rounding cannot hide a match:
  // min 20 gives 20.0002, max 50 gives 49.9995. Zero has no relative margin and is handled apart.
  const float minLimit = min == 0.0f ? 0.00001f : min + std::fabs(min) / 100000.0f;
  const float maxLimit = max == 0.0f ? 0.0f : max - std::fabs(max) / 100000.0f;

  // Taken before the marks are rebuilt below, so that old and new can be compared row by row. With
  // no earlier marks prevLast is -1.
  const std::vector<bool> prevMax = MaxMarks;
  const std::vector<bool> prevMin = MinMarks;
  const int prevLast = static_cast<int>(prevMax.size()) - 1;
  const bool prevAny = MaxMarked || MinMarked;
  MaxMarked = false;
  MinMarked = false;

  const int gridRows = rows();
  if (gridRows < 2) {
    MaxMarks.assign(1, false);
    MinMarks.assign(1, false);
    return;
  }
  MaxMarks.assign(static_cast<size_t>(gridRows - 1), false);
  MinMarks.assign(static_cast<size_t>(gridRows - 1), false);

  for (int r = 1; r < gridRows; ++r) {
    const int i = first + r - 1;
    const auto k = static_cast<size_t>(r - 1);
    if (i >= data->DataNum) {
      for (int c = 0; c < 4; ++c) setCell(r, c, QString());
      continue;
    }
    setCell(r, 0, QString::number(i + 1));
    setCell(r, 1, longDate(data->getDataDate0(i)));
    setCell(r, 2, data->getDataTime(i));
    float value = data->getDataY(i);
    // Leaving here keeps an over-range cell out of the marks.
    if (value == OverValue) {
      setCell(r, 3, QStringLiteral("OVER"));
      continue;
    }
    // The test uses the value as the formatter leaves it (nudged).
    setCell(r, 3, formatValue(value, data->MeasureDot));
    // The minimum is tested first, so a value meeting both limits, as in a channel of equal
    // values, is marked as minimum.
    if (value <= minLimit) {
      MinMarks[k] = true;
      MinMarked = true;
    } else if (value >= maxLimit) {
      MaxMarks[k] = true;
      MaxMarked = true;
    }
  }

  const int16_t mode = TableColorMode;
  const auto was = [](const std::vector<bool>& marks, int k) {
    return k < static_cast<int>(marks.size()) && marks[static_cast<size_t>(k)];
  };
  const int count = gridRows - 1;
  // With no mark in view there is nothing to paint, but cells coloured by the previous call still
  // have to be cleared.
  if (!MaxMarked && !MinMarked) {
    if (prevAny) {
      for (int k = 0; k < count; ++k) {
        if (k <= prevLast && (was(prevMax, k) || was(prevMin, k))) resetMark(k, true, mode);
      }
    }
    return;
  }
  // Just the cells whose mark changed are recoloured. Rows beyond prevLast have no earlier state
  // and are painted if marked.
  for (int k = 0; k < count; ++k) {
    const bool isMin = MinMarks[static_cast<size_t>(k)];
    const bool isMax = MaxMarks[static_cast<size_t>(k)];
    if (!prevAny || k > prevLast) {
      if (isMin || isMax) paintMark(k, isMin, mode);
      continue;
    }
    if (isMin) {
      if (!was(prevMin, k)) paintMark(k, true, mode);
    } else if (isMax) {
      if (!was(prevMax, k)) paintMark(k, false, mode);
    } else if (was(prevMax, k) || was(prevMin, k)) {
      resetMark(k, false, mode);
    }
  }
}
