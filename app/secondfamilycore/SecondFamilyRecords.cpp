/*
 * Gives the family's records their defaults, fills the shared decimal tables and tests records for
 * equality. The defaults write into an existing record and build its comments as fixed texts, the
 * form in which the comparisons read them. The tables have to be filled before a value is scaled
 * or formatted with them.
 */
#include "app/secondfamilycore/SecondFamilyRecords.h"

#include "app/secondfamilycore/SecondFamilyGlobals.h"

namespace {

// Factor A is 1000 with code 3, which is 1.000, and B is 0.000, so switching scaling on without
// further changes leaves a measured value as it is. Both alarm limits start at 0.0.
void defaultChannel(MoxxChannel& c, const QString& comment, int16_t unit, int16_t decimals,
                    int16_t range) {
  c.Comment = makeFixedText(comment, MoxxCommentWidth);
  c.Unit = unit;
  c.Decimals = decimals;
  c.Mode = 0;
  c.ScaleOn = 0;
  c.ScaleA = 1000;
  c.ScaleADec = 3;
  c.ScaleB = 0;
  c.ScaleBDec = 3;
  c.AlarmOn = 0;
  c.AlarmHi = 0;
  c.AlarmHiDec = 1;
  c.AlarmLo = 0;
  c.AlarmLoDec = 1;
  c.Range = range;
}

// Mantissa and code are compared separately: 10 with code 1 and 100 with code 2 both mean 1 but
// count as different.
bool sameChannel(const MoxxChannel& a, const MoxxChannel& b) {
  return fixedTextValue(a.Comment) == fixedTextValue(b.Comment) && a.Decimals == b.Decimals &&
         a.Mode == b.Mode && a.Range == b.Range && a.ScaleOn == b.ScaleOn && a.ScaleA == b.ScaleA &&
         a.ScaleADec == b.ScaleADec && a.ScaleB == b.ScaleB && a.ScaleBDec == b.ScaleBDec &&
         a.AlarmOn == b.AlarmOn && a.AlarmHi == b.AlarmHi && a.AlarmHiDec == b.AlarmHiDec &&
         a.AlarmLo == b.AlarmLo && a.AlarmLoDec == b.AlarmLoDec;
}

}  // namespace

void defaultMoxxCondition(MoxxCondition& r) {
  r.Model = 20;
  r.Interval = 7;
  r.RecMethod = 0;
  r.StartMode = 0;
  r.ReserveYear = 0;
  r.ReserveMonth = 0;
  r.ReserveDay = 0;
  r.ReserveHour = 0;
  r.ReserveMinute = 0;
  r.ReserveSecond = 0;
  r.ChUsage = 0;
  r.Ch1Use = 1;
  r.Ch2Use = 2;
  r.DispMode = 2;
  r.ExtraParam = 0;
  r.DispComment = makeFixedText(QStringLiteral("Mazo"), MoxxDispCommentWidth);
  defaultChannel(r.Ch[0], QStringLiteral("CH1"), 0, 0, 3);
  defaultChannel(r.Ch[1], QStringLiteral("CH2"), 2, 1, 0);
}

// Unlike the logger's defaults, these clear the serial as well.
void defaultWexaRegistry(WexaRegistry& r) {
  r.Serial = 0;
  r.LoggerSerial.fill(0);
  r.Channel = 20;
}

// The decimals code is the index into both tables: for code 2 a mantissa of 1234 becomes 12.34 and
// has the format "00.00".
void initMoxxTables() {
  MoxxDecimalFactor = {1.0f, 0.1f, 0.01f, 0.001f};
  MoxxNumberFormat = {QStringLiteral("0000"), QStringLiteral("000.0"), QStringLiteral("00.00"),
                      QStringLiteral("0.000")};
}

bool compareMoxxCondition(const MoxxCondition& a, const MoxxCondition& b) {
  return a.Serial == b.Serial && a.Model == b.Model && a.Interval == b.Interval &&
         a.RecMethod == b.RecMethod && a.StartMode == b.StartMode &&
         a.ReserveYear == b.ReserveYear && a.ReserveMonth == b.ReserveMonth &&
         a.ReserveDay == b.ReserveDay && a.ReserveHour == b.ReserveHour &&
         a.ReserveMinute == b.ReserveMinute && a.ChUsage == b.ChUsage && a.Ch1Use == b.Ch1Use &&
         a.Ch2Use == b.Ch2Use && a.DispMode == b.DispMode && a.ExtraParam == b.ExtraParam &&
         a.DispComment == b.DispComment && sameChannel(a.Ch[0], b.Ch[0]) &&
         sameChannel(a.Ch[1], b.Ch[1]);
}

// Logger serials are compared slot by slot, so the same loggers in another order count as a
// change.
bool compareWexaRegistry(const WexaRegistry& a, const WexaRegistry& b) {
  return a.Channel == b.Channel && a.Serial == b.Serial && a.LoggerSerial == b.LoggerSerial;
}
