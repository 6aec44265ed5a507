/*
 * Fills five combo boxes with the parts of a start time and selects a given time in them. Entries
 * are found by position, not by text, so fillScheduleLists must run before selectScheduleTime,
 * with the same firstYear.
 */
#include "app/shell/ScheduleLists.h"

#include <QComboBox>
#include <QString>

#include <cstddef>

#include "app/shell/MainGlobals.h"

namespace {

void selectEntry(QComboBox* list, int position) {
  if (position >= 0 && position < list->count()) list->setCurrentIndex(position);
}

}  // namespace

DateParts scheduledStartPreset(double now) {
  DateParts t = splitDate(now);
  t.second = 0;
  // Adding to the joined date and time carries over hours and days: 23:55:40 becomes 00:05:00 the
  // next day.
  return splitDate(addSeconds(makeDateTime(t), 600.0));
}

void fillScheduleLists(const ScheduleLists& lists, int firstYear, int lastYear) {
  for (QComboBox* list : {lists.year, lists.month, lists.day, lists.hour, lists.minute})
    list->clear();
  for (int y = firstYear; y <= lastYear; ++y)
    lists.year->addItem(QStringLiteral("%1").arg(y, 4, 10, QLatin1Char('0')));
  // Hours and minutes start at 0, so position equals value; months and days start at 1 and need
  // one subtracted.
  lists.hour->addItem(NumberStr[0]);
  lists.minute->addItem(NumberStr[0]);
  for (int n = 1; n <= 59; ++n) {
    const QString& text = NumberStr[static_cast<size_t>(n)];
    lists.minute->addItem(text);
    if (n <= 12) lists.month->addItem(text);
    if (n <= 23) lists.hour->addItem(text);
    if (n <= 31) lists.day->addItem(text);
  }
}

void selectScheduleTime(const ScheduleLists& lists, int firstYear, const DateParts& at) {
  selectEntry(lists.year, at.year - firstYear);
  selectEntry(lists.month, at.month - 1);
  selectEntry(lists.day, at.day - 1);
  selectEntry(lists.hour, at.hour);
  selectEntry(lists.minute, at.minute);
}
