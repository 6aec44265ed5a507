/*
 * Builds the start-method controls, sets their texts, and fills and presets the five schedule
 * lists. buildStartMethod has to run first, because the other methods use the control pointers it
 * stores. The lists are then filled before a time is selected, with the same firstYear in both
 * calls, since selection works by position and not by text.
 */
#include "app/shell/StartMethodPanel.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

#include <cstddef>
#include <cstdint>

#include "app/shell/FormLayout.h"
#include "app/shell/MainGlobals.h"

void StartMethodPanel::buildStartMethod(QGroupBox* frame, const StartMethodPlaces& places) {
  fraStartMethod = frame;
  // Index of the next place, shared by the three helpers below, so the order of their calls
  // decides which control gets which rectangle.
  size_t k = 0;
  // Each control takes the next place.
  const auto option = [&](const char* name) {
    const int* p = places[k++];
    return addControl<QRadioButton>(frame, QString::fromLatin1(name), p[0], p[1], p[2], p[3]);
  };
  const auto label = [&](const char* name) {
    const int* p = places[k++];
    return plainLabel(frame, QString::fromLatin1(name), p[0], p[1], p[2], p[3]);
  };
  const auto list = [&](const char* name, int16_t digits) {
    const int* p = places[k++];
    auto* box = addControl<QComboBox>(frame, QString::fromLatin1(name), p[0], p[1], p[2], p[3]);
    box->setEditable(true);
    // Typed text must not become an entry: an added one would upset the match between position and
    // value that selectScheduleTime relies on.
    box->setInsertPolicy(QComboBox::NoInsert);
    useDateKeyFilter(box, digits);
    return box;
  };
  // Keep this order in step with StartMethodPlaces: optStartNon takes places[0], cboYear places[4]
  // and lblMinute places[13].
  optStartNon = option("optStartNon");
  optStartNow = option("optStartNow");
  optStartReserve = option("optStartReserve");
  lblReserveTime = label("lblReserveTime");
  cboYear = list("cboYear", 4);
  lblYear = label("lblYear");
  cboMonth = list("cboMonth", 2);
  lblMonth = label("lblMonth");
  cboDay = list("cboDay", 2);
  lblDay = label("lblDay");
  cboHour = list("cboHour", 2);
  lblHour = label("lblHour");
  cboMinute = list("cboMinute", 2);
  lblMinute = label("lblMinute");
}

void StartMethodPanel::setStartMethodTexts(const std::array<QString, 10>& texts) {
  fraStartMethod->setTitle(texts[0]);
  optStartNon->setText(texts[1]);
  optStartNow->setText(texts[2]);
  optStartReserve->setText(texts[3]);
  lblReserveTime->setText(texts[4]);
  const std::array<QLabel*, 5> labels = scheduleLabels();
  // The labels take texts[5] (lblYear) to texts[9] (lblMinute).
  for (size_t i = 0; i < labels.size(); ++i) labels[i]->setText(texts[i + 5]);
}

DateParts scheduledStartPreset(double now) {
  DateParts t = splitDate(now);
  // Dropped before the ten minutes are added, so 10:20:45 gives 10:30:00.
  t.second = 0;
  return splitDate(addSeconds(makeDateTime(t), 600.0));
}

void StartMethodPanel::fillScheduleLists(int firstYear, int lastYear) const {
  for (QComboBox* list : scheduleLists()) list->clear();
  for (int y = firstYear; y <= lastYear; ++y)
    cboYear->addItem(QStringLiteral("%1").arg(y, 4, 10, QLatin1Char('0')));
  // Only hours and minutes have a 0 entry; the loop from 1 then serves all four lists. NumberStr
  // must already be filled, see initNumberList.
  cboHour->addItem(NumberStr[0]);
  cboMinute->addItem(NumberStr[0]);
  for (int n = 1; n <= 59; ++n) {
    const QString& text = NumberStr[static_cast<size_t>(n)];
    cboMinute->addItem(text);
    if (n <= 12) cboMonth->addItem(text);
    if (n <= 23) cboHour->addItem(text);
    if (n <= 31) cboDay->addItem(text);
  }
}

void StartMethodPanel::selectScheduleTime(int firstYear, const DateParts& at) const {
  // Each position is the value less its list's first entry: with firstYear 2020, the year 2024
  // gives 4 and March gives 2.
  const std::array<int, 5> positions = {at.year - firstYear, at.month - 1, at.day - 1, at.hour,
                                        at.minute};
  const std::array<QComboBox*, 5> lists = scheduleLists();
  for (size_t i = 0; i < lists.size(); ++i)
    if (positions[i] >= 0 && positions[i] < lists[i]->count())
      lists[i]->setCurrentIndex(positions[i]);
}
