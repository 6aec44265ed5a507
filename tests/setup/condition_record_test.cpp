// The pure pieces of a condition send: numbers read from the boxes, the
// alarm-limit formats, the command lines and the comment as it goes to the
// logger.
#include <gtest/gtest.h>

#include <QString>

#include "app/setup/ConditionRecord.h"

namespace {

// Reading stops at the first character that cannot belong to the number, and a text without digits
// counts as 0 and still succeeds. A number too large for a double fails: 99999999999e300 is about
// 1e311, above the limit near 1.8e308, while 1e-400 sinks to 0 and passes.
TEST(ConditionRecord, ReadsTheLeadingNumberOfATextAsTheBoxesNeed) {
  struct Case {
    const char* text;
    bool ok;
    double value;
  };
  const Case cases[] = {
      {"150", true, 150.0},  {"  12.5abc", true, 12.5}, {"abc", true, 0.0},
      {"", true, 0.0},       {"-3", true, -3.0},        {"1e2", true, 100.0},
      {"1e", true, 1.0},     {".5", true, 0.5},         {"1e400", false, 0.0},
      {"1e-400", true, 0.0}, {"0e999", true, 0.0},      {"99999999999e300", false, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Starts at -1, so a call that reports success without writing the value shows up where 0 is
    // expected.
    double v = -1.0;
    EXPECT_EQ(tryReadValue(QString::fromLatin1(c.text), v), c.ok);
    if (c.ok) {
      EXPECT_DOUBLE_EQ(v, c.value);
    }
  }
  EXPECT_EQ(wholeValue(QStringLiteral("2.5")), 2);  // halves to even
  EXPECT_EQ(wholeValue(QStringLiteral("3.5")), 4);
  // Too large a number is held at 32767, the top of a 16-bit signed integer.
  EXPECT_EQ(wholeValue(QStringLiteral("99999")), 32767);
}

// The formatters rewrite the texts in place and return the number format: 1 for two decimals, 2
// for one, 3 for none. A refused entry gives -1 and keeps its texts as typed. Halves go up here,
// so 0.125 becomes 00.13, unlike wholeValue, which takes 2.5 to 2.
TEST(ConditionRecord, AlarmLimitFormats) {
  struct Case {
    const char* name;
    int kind;  // 0 clamp, 1 leak 100 mA, 2 leak 1000 mA, 3 pulse
    const char* hi;
    const char* lo;
    int code;
    const char* hiOut;
    const char* loOut;
  };
  const Case cases[] = {
      {"clamp one decimal", 0, "150", "5", 2, "150.0", "005.0"},
      {"clamp two decimals", 0, "50", "5", 1, "50.00", "05.00"},
      {"clamp rounds half up", 0, "12.345", "0.125", 1, "12.35", "00.13"},
      {"clamp top", 0, "500", "500", 2, "500.0", "500.0"},
      {"clamp upper over", 0, "500.1", "0", -1, "500.1", "0"},
      {"clamp lower above upper", 0, "10", "20", -1, "10", "20"},
      {"clamp negative", 0, "10", "-1", -1, "10", "-1"},
      {"clamp no number", 0, "abc", "0", 1, "00.00", "00.00"},
      {"leak 100 mA", 1, "100", "0", 2, "100.0", "000.0"},
      {"leak 100 mA over", 1, "101", "0", -1, "101", "0"},
      {"leak 1000 mA rounds up", 2, "999.6", "0", 3, "1000", "0000"},
      {"leak 1000 mA", 2, "250", "12.5", 3, "0250", "0013"},
      {"pulse top", 3, "9999", "", 3, "9999", ""},
      {"pulse over", 3, "10000", "", -1, "10000", ""},
      {"pulse rounds", 3, "12.4", "", 3, "0012", ""},
      {"pulse fifty", 3, "50", "", 3, "0050", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QString hi = QString::fromLatin1(c.hi);
    QString lo = QString::fromLatin1(c.lo);
    int code = 0;
    switch (c.kind) {
      case 0:
        code = formatClampAlarm(hi, lo);
        break;
      case 1:
      case 2:
        // Kinds 1 and 2 turn into range 0 (100 mA) and range 1 (1000 mA).
        code = formatLeakAlarm(hi, lo, static_cast<int16_t>(c.kind - 1));
        break;
      default:
        // The pulse limit has no lower value, so lo must come out as it went in.
        code = formatPulseAlarm(hi);
    }
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(hi, QString::fromLatin1(c.hiOut));
    EXPECT_EQ(lo, QString::fromLatin1(c.loOut));
  }
}

TEST(ConditionRecord, CommandLinesKeepTheirBlanksAndSigns) {
  // A blank stands where a minus sign would, which is why lines such as the ":sample" one below
  // show two blanks: one separates, the other holds the sign's place.
  EXPECT_EQ(signedArg(14), QStringLiteral(" 14"));
  EXPECT_EQ(signedArg(0), QStringLiteral(" 0"));
  EXPECT_EQ(signedArg(-1), QStringLiteral("-1"));
  EXPECT_EQ(dropDecimalPoint(QStringLiteral("05.00")), QStringLiteral("0500"));
  EXPECT_EQ(dropDecimalPoint(QStringLiteral("150.0")), QStringLiteral("1500"));
  EXPECT_EQ(dropDecimalPoint(QStringLiteral("0050")), QStringLiteral("0050"));
  // Just the first point is dropped.
  EXPECT_EQ(dropDecimalPoint(QStringLiteral("1.2.3")), QStringLiteral("12.3"));
  EXPECT_EQ(sampleLine(14), QStringLiteral(":sample  14"));
  EXPECT_EQ(stopModeLine(1), QStringLiteral(":stopmode  1"));
  EXPECT_EQ(dispRangeLine(1, 0), QStringLiteral(":cl:disprange  1, 0"));
  EXPECT_EQ(hiloLine(1, QStringLiteral("150.0"), QStringLiteral("005.0"), 2),
            QStringLiteral(":cl:ch1_hilo 1500,0050, 2"));
  // CH1 counts 1 and CH2 counts 2, so both together give 3.
  EXPECT_EQ(channelLine(1, 1), QStringLiteral(":cl:channel  3"));
  EXPECT_EQ(commentLine(QString()), QStringLiteral(":comment "));
  LoxxCondition c;
  c.StartType = StartQuick;
  c.RecMethod = 0;
  c.IntervalCode = 0;
  c.StartYear = 2008;
  c.StartMonth = 6;
  c.StartDay = 30;
  c.StartHour = 14;
  c.StartMinute = 5;
  // The first three fields are the start type, the recording method and the interval code. The
  // closing 00 is in the place of the seconds and comes from none of the fields set above.
  EXPECT_EQ(memSetLine(c), QStringLiteral(":MEM:SET 1,0,0,2008,6,30,14,5,00"));
  EXPECT_EQ(startTimeLine(c), QStringLiteral(":starttime 2008,6,30,14,5,00"));
}

TEST(ConditionRecord, CommentGoesToTheLoggerAsTypedWithoutControls) {
  const QString kanji = QStringLiteral("倉庫");  // two bytes each in the code page
  struct Case {
    const char* name;
    QString typed;
    QString sent;
  };
  // Nothing is cut for length: five pairs and one more character make 11 characters, 22 bytes, and
  // all of them are kept.
  const Case cases[] = {
      {"plain", QStringLiteral("LINE A"), QStringLiteral("LINE A")},
      {"line ends and tabs left out", QStringLiteral("A\r\nB\tC\x7f"), QStringLiteral("ABC")},
      {"double-byte characters beyond 20 bytes kept", kanji.repeated(5) + QStringLiteral("倉"),
       kanji.repeated(5) + QStringLiteral("倉")},
      {"twenty double-byte characters kept", kanji.repeated(10), kanji.repeated(10)},
      {"half-width katakana", QStringLiteral("ｱ").repeated(20), QStringLiteral("ｱ").repeated(20)},
      {"empty", QString(), QString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(commentForDevice(c.typed), c.sent);
  }
}

}  // namespace
