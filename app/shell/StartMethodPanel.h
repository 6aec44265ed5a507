#pragma once
// The start control that the condition windows of both logger families show:
// a frame with the three start options (no recording, at once, at a
// scheduled time) and the scheduled time in five editable lists (year, month,
// day, hour, minute), each with its label. A window holds these controls as
// its own (it derives from the panel) and places them in its own frame and
// places. Also what the lists offer and the time they are preset to.
#include <QString>

#include <array>

#include "app/shell/DateTime.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QRadioButton;

// The places of the panel's controls inside its frame in twips (left, top,
// width, height), in this order: optStartNon, optStartNow, optStartReserve,
// lblReserveTime, then each list followed by its label: cboYear, lblYear,
// cboMonth, lblMonth, cboDay, lblDay, cboHour, lblHour, cboMinute, lblMinute.
using StartMethodPlaces = int[14][4];

// The time a scheduled start is offered at: now with the seconds dropped and
// ten minutes on, rolling over into the next hour, day, month or year (23:55
// gives 00:05 of the next day).
DateParts scheduledStartPreset(double now);

struct StartMethodPanel {
  QGroupBox* fraStartMethod = nullptr;
  QRadioButton* optStartNon = nullptr;
  QRadioButton* optStartNow = nullptr;
  QRadioButton* optStartReserve = nullptr;
  QLabel* lblReserveTime = nullptr;
  QComboBox* cboYear = nullptr;
  QLabel* lblYear = nullptr;
  QComboBox* cboMonth = nullptr;
  QLabel* lblMonth = nullptr;
  QComboBox* cboDay = nullptr;
  QLabel* lblDay = nullptr;
  QComboBox* cboHour = nullptr;
  QLabel* lblHour = nullptr;
  QComboBox* cboMinute = nullptr;
  QLabel* lblMinute = nullptr;

  // The controls inside frame, which becomes fraStartMethod. The lists are
  // editable, never complete a typed number and take digits only: four for
  // the year, two for the others.
  void buildStartMethod(QGroupBox* frame, const StartMethodPlaces& places);
  // The frame's title, the three options', lblReserveTime's and then the
  // five list labels' texts.
  void setStartMethodTexts(const std::array<QString, 10>& texts);

  // Year, month, day, hour and minute.
  std::array<QComboBox*, 5> scheduleLists() const {
    return {cboYear, cboMonth, cboDay, cboHour, cboMinute};
  }
  std::array<QLabel*, 5> scheduleLabels() const {
    return {lblYear, lblMonth, lblDay, lblHour, lblMinute};
  }

  // Empties the lists and fills them: the years firstYear to lastYear as
  // four digits, the months 1 to 12, the days 1 to 31 (whatever the month),
  // the hours 0 to 23 and the minutes 0 to 59, as NumberStr writes them.
  void fillScheduleLists(int firstYear, int lastYear) const;
  // Selects a time in lists that fillScheduleLists filled from firstYear on.
  // A part the lists have no entry for leaves its list as it was.
  void selectScheduleTime(int firstYear, const DateParts& at) const;
};
