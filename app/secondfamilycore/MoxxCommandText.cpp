/*
 * Turns a logger condition into the comma-separated text of the condition and scaling commands,
 * and checks its values before they go there. The check functions and the builders do not call
 * each other: a builder formats what it is given, so a caller runs the matching check first and
 * goes on only when the returned message is empty. A check stops at the first value that does not
 * fit. Building the condition parameters can change the record passed in and depends on the shared
 * WexaFirmVer, so that number has to be read from the adapter beforehand.
 */
#include "app/secondfamilycore/MoxxCommandText.h"

#include <QStringList>

#include <array>

#include "app/secondfamilycore/SecondFamilyGlobals.h"
#include "app/secondfamilycore/SerialCheck.h"
#include "app/shell/DateTime.h"
#include "app/shell/InputHelpers.h"
#include "platform/CodePage.h"

namespace {

constexpr int16_t ModelMazo = 20;
constexpr int16_t ModelMebu = 21;

QString num(int v) { return QString::number(v); }

// The code of one character in the code page as the family's checks read
// it: a single byte as its value 0..255, a double-byte character as -1
// (it never counts as a katakana or an allowed comment character).
int codeOf(QChar c) {
  const QByteArray bytes = platform::charToCodePage(c);
  if (bytes.size() != 1) return -1;
  // Where char is signed, a katakana byte such as 177 would come out as -79 without this cast and
  // be taken for a double-byte character.
  return static_cast<uint8_t>(bytes[0]);
}

// The limits of the numbers a logger takes in its condition and scaling
// commands.
struct Limit {
  int16_t low;
  int16_t high;
};
constexpr Limit Flag{0, 1};
constexpr Limit DecimalCode{0, 3};
constexpr Limit Mantissa{-9999, 9999};

struct NumberField {
  const char* label;
  int16_t value;
  Limit limit;
};

QString loggerPrefix(const MoxxCondition& r) {
  return QStringLiteral("子機 ") + serialText9(r.Serial) +
         QStringLiteral(" の設定を送信できません。\r\n");
}

// Both limits are themselves allowed. Fields are tested in list order and the first one outside
// its limits gives the message, so the order of a caller's list decides which error the user sees.
QString checkNumbers(const MoxxCondition& r, std::initializer_list<NumberField> fields) {
  for (const NumberField& f : fields) {
    if (f.value < f.limit.low || f.value > f.limit.high)
      return loggerPrefix(r) + QString::fromUtf8(f.label) +
             QStringLiteral(" の値 %1 が範囲 %2～%3 を外れています。")
                 .arg(f.value)
                 .arg(f.limit.low)
                 .arg(f.limit.high);
  }
  return QString();
}

// A fixed text whose text goes on a line: it must end in its carriage return
// and hold no control character and no comma, which would end the line or
// split the field.
QString checkLineText(const MoxxCondition& r, const char* label, const QString& field) {
  // A text that fills its whole field has no carriage return, and fixedTextValue would send it as
  // empty; it is refused here instead of being lost silently. Only the part before the carriage
  // return is tested below, because the padding behind it does not go out.
  const qsizetype cr = field.indexOf(QLatin1Char('\r'));
  if (cr < 0)
    return loggerPrefix(r) + QString::fromUtf8(label) +
           QStringLiteral(" が終わりの CR を持っていません。");
  for (const QChar c : field.left(cr)) {
    if (c.unicode() < 32 || c.unicode() == 127 || c == QLatin1Char(','))
      return loggerPrefix(r) + QString::fromUtf8(label) +
             QStringLiteral(" に制御文字または , が含まれています。");
  }
  return QString();
}

// ch is the index 0 or 1, not the channel number. The scaling factors are left to
// checkScaleFields, since they travel in the other command.
QString checkChannelNumbers(const MoxxCondition& r, int ch) {
  const MoxxChannel& c = r.Ch[static_cast<size_t>(ch)];
  const bool one = ch == 0;
  return checkNumbers(
      r, {
             {one ? "CH1 単位" : "CH2 単位", c.Unit, {0, 5}},
             {one ? "CH1 小数点" : "CH2 小数点", c.Decimals, DecimalCode},
             {one ? "CH1 記録モード" : "CH2 記録モード", c.Mode, {0, 5}},
             {one ? "CH1 スケーリング" : "CH2 スケーリング", c.ScaleOn, Flag},
             {one ? "CH1 アラーム" : "CH2 アラーム", c.AlarmOn, Flag},
             {one ? "CH1 上限値" : "CH2 上限値", c.AlarmHi, Mantissa},
             {one ? "CH1 上限値の小数点" : "CH2 上限値の小数点", c.AlarmHiDec, DecimalCode},
             {one ? "CH1 下限値" : "CH2 下限値", c.AlarmLo, Mantissa},
             {one ? "CH1 下限値の小数点" : "CH2 下限値の小数点", c.AlarmLoDec, DecimalCode},
         });
}

}  // namespace

// An empty text counts as true, so buildSetParams also replaces a field of no characters by a
// proper empty one with its carriage return. Code 161 itself does not count; 162 is the first that
// does.
bool hasHalfWidthKana(const QString& text) {
  if (text.isEmpty()) return true;
  for (const QChar c : text) {
    if (codeOf(c) > 161) return true;
  }
  return false;
}

QString buildSetParams(MoxxCondition& r) {
  // This has to come before the parameters are collected, since the comment is read from the
  // record at the end. The whole comment is given up, not just its katakana, and the caller's
  // record keeps the empty comment afterwards.
  if (WexaFirmVer < WexaNewFirmware && hasHalfWidthKana(r.DispComment))
    r.DispComment = makeFixedText(QString(), MoxxDispCommentWidth);
  const MoxxChannel& c1 = r.Ch[0];
  const MoxxChannel& c2 = r.Ch[1];
  const bool mazo = r.Model == ModelMazo;
  QStringList p;
  // The year goes out as two digits with a leading zero: 2025 gives "25", 2005 gives "05" and the
  // unset year 0 gives "00". The last of these twelve values is 0 for models other than Mebu, so
  // that the later positions do not shift.
  p << num(r.RecMethod) << num(r.Interval) << num(r.StartMode)
    << QStringLiteral("%1").arg(r.ReserveYear % 100, 2, 10, QLatin1Char('0')) << num(r.ReserveMonth)
    << num(r.ReserveDay) << num(r.ReserveHour) << num(r.ReserveMinute) << num(r.ReserveSecond)
    << num(r.ChUsage) << num(r.DispMode) << num(r.Model == ModelMebu ? r.ExtraParam : 0);
  // An unused channel still sends its nine values, with only the unit forced to 0: CH1's when
  // ChUsage is 2, CH2's when it is 1. For Mazo the scaling flag goes out as 0 whatever the record
  // says; the record itself is not changed.
  p << num(r.ChUsage == 2 ? 0 : c1.Unit) << num(c1.Decimals) << num(c1.Mode)
    << num(mazo ? 0 : c1.ScaleOn) << num(c1.AlarmOn) << num(c1.AlarmHi) << num(c1.AlarmHiDec)
    << num(c1.AlarmLo) << num(c1.AlarmLoDec);
  p << num(r.ChUsage == 1 ? 0 : c2.Unit) << num(c2.Decimals) << num(c2.Mode)
    << num(mazo ? 0 : c2.ScaleOn) << num(c2.AlarmOn) << num(c2.AlarmHi) << num(c2.AlarmHiDec)
    << num(c2.AlarmLo) << num(c2.AlarmLoDec);
  p << fixedTextValue(r.DispComment);
  return p.join(QLatin1Char(','));
}

QString buildSetCommand(MoxxCondition& r) {
  return QStringLiteral(":set 0,") + serialText9(r.Serial) + QLatin1Char(',') + buildSetParams(r);
}

// Both channels go out whatever ChUsage says. With serial 123 and the default factors the line is
// ":scale 0,000000123,1000,3,0,3,1000,3,0,3".
QString buildScaleCommand(const MoxxCondition& r) {
  QStringList p;
  for (const MoxxChannel& c : r.Ch)
    p << num(c.ScaleA) << num(c.ScaleADec) << num(c.ScaleB) << num(c.ScaleBDec);
  return QStringLiteral(":scale 0,") + serialText9(r.Serial) + QLatin1Char(',') +
         p.join(QLatin1Char(','));
}

QString moxxTimeText(double now, int16_t yearForm) {
  // Every part comes from the one value, so that date and time of day can
  // never come from two sides of midnight.
  return clockFieldsText(splitDate(now), yearForm == 3);
}

// Works by position alone: "V1.10" gives 1 x 100 + 1 x 10 = 110, just enough for WexaNewFirmware,
// while "V1.05" gives 100 because the fifth character is not read. The largest result is 990, so
// 16 bits suffice.
int16_t wexaFirmwareNumber(const QString& text) {
  auto digit = [&text](qsizetype i) -> int16_t {
    if (i >= text.size()) return 0;
    const char16_t c = text[i].unicode();
    return c >= u'0' && c <= u'9' ? static_cast<int16_t>(c - u'0') : int16_t{0};
  };
  return static_cast<int16_t>(digit(1) * 100 + digit(3) * 10);
}

QString wexaModelText(int16_t model) {
  switch (model) {
    case 21:
      return QStringLiteral("Mebu");
    case 22:
      return QStringLiteral("Mipo");
    case 23:
      return QStringLiteral("Motu");
    case 24:
      return QStringLiteral("Muvi");
    default:
      return QStringLiteral("Mazo");
  }
}

// The negative code of a double-byte character is sorted out before isCommentChar sees it. An
// empty text passes.
QString checkDispCommentChars(const QString& text) {
  for (const QChar c : text) {
    const int code = codeOf(c);
    if (code < 0 || !isCommentChar(static_cast<int16_t>(code)))
      return QStringLiteral(
          "表示コメントに使用できない文字が指定されています。\r\n"
          "表示コメントに使用できる文字は次の文字です。\r\n\r\n"
          "()*+-./:;<=>?@[\\]\r\n0～9\r\na～Z\r\nA～Z\r\n半角カタカナ");
  }
  return QString();
}

QString checkChCommentComma(const QString& text) {
  if (text.contains(QLatin1Char(','))) return QStringLiteral("コメントには , を使用できません。");
  return QString();
}

QString checkSetFields(const MoxxCondition& r) {
  // The upper limit keeps the serial at the nine digits that serialText9 pads to; a larger one
  // would make the address longer.
  if (r.Serial < 1 || r.Serial > 999999999)
    return loggerPrefix(r) +
           QStringLiteral("シリアル番号が範囲 000000001～999999999 を外れています。");
  // A reserved start of 0 is "none"; a set one is a year the editor allows.
  if (r.ReserveYear != 0 && (r.ReserveYear < 1999 || r.ReserveYear > 2098))
    return loggerPrefix(r) +
           QStringLiteral("予約開始の年 の値 %1 が範囲 1999～2098 を外れています。")
               .arg(r.ReserveYear);
  QString m = checkNumbers(r, {
                                  {"記録方式", r.RecMethod, Flag},
                                  {"記録間隔", r.Interval, {0, 15}},
                                  {"スタート制御", r.StartMode, {0, 2}},
                                  {"予約開始の月", r.ReserveMonth, {0, 12}},
                                  {"予約開始の日", r.ReserveDay, {0, 31}},
                                  {"予約開始の時", r.ReserveHour, {0, 23}},
                                  {"予約開始の分", r.ReserveMinute, {0, 59}},
                                  {"予約開始の秒", r.ReserveSecond, {0, 59}},
                                  {"使用チャンネル", r.ChUsage, {0, 2}},
                                  {"表示モード", r.DispMode, {0, 2}},
                                  {"拡張設定", r.ExtraParam, {0, 32767}},
                              });
  // An empty m means that everything so far fits, so a later check cannot overwrite an earlier
  // message. Both channels are checked even when one is unused, because buildSetParams writes the
  // values of both.
  if (m.isEmpty()) m = checkChannelNumbers(r, 0);
  if (m.isEmpty()) m = checkChannelNumbers(r, 1);
  if (m.isEmpty()) m = checkLineText(r, "表示コメント", r.DispComment);
  return m;
}

// ChUsage 0 checks both comments, 1 only CH1's and 2 only CH2's. A faulty comment of an unused
// channel therefore does not block the send.
QString checkCommentFields(const MoxxCondition& r) {
  if (r.ChUsage != 2) {
    const QString m = checkLineText(r, "CH1 コメント", r.Ch[0].Comment);
    if (!m.isEmpty()) return m;
  }
  if (r.ChUsage != 1) return checkLineText(r, "CH2 コメント", r.Ch[1].Comment);
  return QString();
}

QString checkScaleFields(const MoxxCondition& r) {
  // A factor's mantissa may be any value of its 16 bits (no range limits a
  // scaling factor); only the decimal codes have their four values.
  const MoxxChannel& c1 = r.Ch[0];
  const MoxxChannel& c2 = r.Ch[1];
  return checkNumbers(r, {
                             {"CH1 係数Aの小数点", c1.ScaleADec, DecimalCode},
                             {"CH1 係数Bの小数点", c1.ScaleBDec, DecimalCode},
                             {"CH2 係数Aの小数点", c2.ScaleADec, DecimalCode},
                             {"CH2 係数Bの小数点", c2.ScaleBDec, DecimalCode},
                         });
}
