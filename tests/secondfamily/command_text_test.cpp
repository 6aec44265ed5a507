// The texts of the second family's commands and the checks of what goes into
// them, without a link: condition and scaling builders, time text, firmware
// number, the input checks, the display-comment conversion and the adapter
// record's slot order.
#include <gtest/gtest.h>

#include <QString>

#include <array>
#include <vector>

#include "app/secondfamilycore/DisplayComment.h"
#include "app/secondfamilycore/MoxxCommandText.h"
#include "app/secondfamilycore/SecondFamilyGlobals.h"
#include "app/secondfamilycore/SecondFamilyRecords.h"
#include "app/secondfamilycore/SerialCheck.h"
#include "app/secondfamilycore/WexaSlots.h"
#include "app/shell/DateTime.h"

namespace {

// A half-width katakana character (code 0xB1 in the code page).
const QString Kana = QString(QChar(0xFF71));

// The serial goes in before the defaults are filled and the model after them. The commands
// expected below carry 000000123, so the fill leaves the serial alone, while setting the model
// last means no default can replace it.
MoxxCondition defaults(int16_t model, int32_t serial = 123) {
  MoxxCondition r;
  r.Serial = serial;
  defaultMoxxCondition(r);
  r.Model = model;
  return r;
}

// The builders read globals such as WexaFirmVer. They are reset before a test so that it starts
// without a firmware number, and again after it so that the 110 set here does not reach tests
// elsewhere in the same program.
class CommandTextTest : public ::testing::Test {
 protected:
  void SetUp() override { resetSecondFamilyState(); }
  void TearDown() override { resetSecondFamilyState(); }
};

TEST_F(CommandTextTest, ConditionCommandOfTheDefaultRecordOfEachModel) {
  WexaFirmVer = 110;
  // Only Mebu carries ExtraParam in place 12; Mazo sends no scaling flag.
  const char* const tail = ",0,0,0,1,0,1,2,1,0,0,0,0,1,0,1,Mazo";
  struct Case {
    int16_t model;
    std::string expected;
  };
  const Case cases[] = {
      {20, std::string(":set 0,000000123,0,7,0,00,0,0,0,0,0,0,2,0,0,0,0") + tail},
      {21, std::string(":set 0,000000123,0,7,0,00,0,0,0,0,0,0,2,5,0,0,0") + tail},
      {22, std::string(":set 0,000000123,0,7,0,00,0,0,0,0,0,0,2,0,0,0,0") + tail},
      {23, std::string(":set 0,000000123,0,7,0,00,0,0,0,0,0,0,2,0,0,0,0") + tail},
      {24, std::string(":set 0,000000123,0,7,0,00,0,0,0,0,0,0,2,0,0,0,0") + tail},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    MoxxCondition r = defaults(c.model);
    // Setting 5 for all five models gives the zeros their meaning: place 12 is 5 for model 21 and
    // 0 for the others because the builder leaves the value out, not because the record held 0.
    r.ExtraParam = 5;
    EXPECT_EQ(buildSetCommand(r).toStdString(), c.expected);
    // The default factors go out for CH1 and then CH2. 1000 with code 3 reads as 1.000 and 0 with
    // code 3 as 0.000, so each channel contributes 1000,3,0,3.
    EXPECT_EQ(buildScaleCommand(r).toStdString(), ":scale 0,000000123,1000,3,0,3,1000,3,0,3");
  }
}

TEST_F(CommandTextTest, ConditionParametersAtEdgeValues) {
  WexaFirmVer = 110;
  // Mazo, CH1 only, alarms off, scaling on: places 16 and 25 are 0, CH2's unit 0.
  MoxxCondition mazo = defaults(20);
  mazo.ChUsage = 1;
  mazo.Ch[0].Unit = 1;
  mazo.Ch[0].ScaleOn = 1;
  // Both flags are set although CH2 is not in use, so the two zeros in the expected text can only
  // come from the builder's rules for this model and not from an untouched record.
  mazo.Ch[1].ScaleOn = 1;
  EXPECT_EQ(buildSetParams(mazo).toStdString(),
            "0,7,0,00,0,0,0,0,0,1,2,0,1,0,0,0,0,0,1,0,1,0,1,0,0,0,0,1,0,1,Mazo");

  // A Motu logger on CH2 only with a reserved start in 2009, scaling and
  // negative limits.
  MoxxCondition motu = defaults(23, 987654321);
  motu.StartMode = 2;
  motu.RecMethod = 1;
  motu.Interval = 15;
  motu.ReserveYear = 2009;
  motu.ReserveMonth = 3;
  motu.ReserveDay = 31;
  motu.ReserveHour = 23;
  motu.ReserveMinute = 59;
  // With CH2 alone in use, CH1's unit goes out as 0 in place 13 although the record holds 5. CH2's
  // own unit 5 appears in place 22.
  motu.ChUsage = 2;
  motu.Ch[0].Unit = 5;
  // The values follow the order in which MoxxChannel declares its fields. The scaling pairs are
  // -9999 with code 3 and 9999 with code 0, the limits 9999 with code 2 and -9999 with code 1, so
  // a builder that mixed up limits and factors or their codes would change the expected text.
  motu.Ch[1] = {makeFixedText(QStringLiteral("x"), MoxxCommentWidth),
                5,
                2,
                3,
                1,
                -9999,
                3,
                9999,
                0,
                1,
                9999,
                2,
                -9999,
                1,
                1};
  motu.DispComment = makeFixedText(QStringLiteral("AZaz09()[]@?"), MoxxDispCommentWidth);
  EXPECT_EQ(buildSetCommand(motu).toStdString(),
            ":set 0,987654321,1,15,2,09,3,31,23,59,0,2,2,0,0,0,0,0,0,0,1,0,1,5,2,3,1,1,9999,2,"
            "-9999,1,AZaz09()[]@?");
  // The scaling command carries both channels whatever the use. CH1 is off here and still sends
  // its default factors in front of CH2's.
  EXPECT_EQ(buildScaleCommand(motu).toStdString(), ":scale 0,987654321,1000,3,0,3,-9999,3,9999,0");

  // A year of the next century still goes out as two digits.
  MoxxCondition y2000 = defaults(20);
  y2000.ReserveYear = 2000;
  EXPECT_TRUE(buildSetParams(y2000).startsWith(QStringLiteral("0,7,0,00,")));
}

TEST_F(CommandTextTest, OldFirmwareEmptiesAKatakanaDisplayComment) {
  struct Case {
    int16_t firmware;
    QString comment;
    QString sent;
  };
  // Firmware 0 and 100 count as old and 110 as new. The last row shows that the old firmware loses
  // the comment because of the katakana and not in general: plain ABC passes with 100.
  const Case cases[] = {
      {0, QStringLiteral("AB") + Kana, QString()},  // before any registration
      {100, QStringLiteral("AB") + Kana, QString()},
      {110, QStringLiteral("AB") + Kana, QStringLiteral("AB") + Kana},
      {100, QStringLiteral("ABC"), QStringLiteral("ABC")},
  };
  for (const Case& c : cases) {
    WexaFirmVer = c.firmware;
    MoxxCondition r = defaults(20);
    r.DispComment = makeFixedText(c.comment, MoxxDispCommentWidth);
    // The builder takes the record by reference and may change its display comment, which is why a
    // named record is passed and looked at again afterwards.
    const QString params = buildSetParams(r);
    // Sections are counted from 0, so 30 is the thirty-first value, the display comment at the end
    // of the line. Without an end index the section runs to the end of the text.
    EXPECT_EQ(params.section(QLatin1Char(','), 30), c.sent) << c.firmware;
    // The caller's record keeps what went out.
    EXPECT_EQ(fixedTextValue(r.DispComment), c.sent);
    // An emptied comment is still a field of full width. Assigning a bare empty text instead would
    // break the length that the record keeps.
    EXPECT_EQ(r.DispComment.size(), MoxxDispCommentWidth);
  }
}

TEST_F(CommandTextTest, HalfWidthKanaFromCode162On) {
  // The empty text answers true as well. A caller that empties the comment on true loses nothing
  // by it, but one that wants to know whether katakana is present has to test for empty text
  // itself.
  EXPECT_TRUE(hasHalfWidthKana(QString()));
  EXPECT_FALSE(hasHalfWidthKana(QStringLiteral("Abc 123 xyz")));
  EXPECT_FALSE(hasHalfWidthKana(QString(QChar(0xFF61))));      // code 161, the full stop
  EXPECT_TRUE(hasHalfWidthKana(QString(QChar(0xFF62))));       // code 162
  // Half-width characters run in the same order in Unicode and in the code page, from 0xFF61 at
  // code 161. 0xFF9F lies 62 places further on, which gives 161 + 62 = 223, the last of them.
  EXPECT_TRUE(hasHalfWidthKana(QString(QChar(0xFF9F))));       // code 223
  EXPECT_FALSE(hasHalfWidthKana(QStringLiteral("全角カナ")));  // double-byte
}

TEST_F(CommandTextTest, TimeTextTakesEveryPartFromOneReading) {
  const double t = makeDateTime({2008, 3, 7, 9, 5, 0});
  // The second argument chooses the year's form: 3 gives two digits, padded as in 08, and 1 gives
  // four. The other parts go out without leading zeros in both forms.
  EXPECT_EQ(moxxTimeText(t, 3), QStringLiteral("08,3,7,9,5,0"));
  EXPECT_EQ(moxxTimeText(t, 1), QStringLiteral("2008,3,7,9,5,0"));
  EXPECT_EQ(moxxTimeText(makeDateTime({2024, 12, 31, 23, 59, 59}), 3),
            QStringLiteral("24,12,31,23,59,59"));
}

TEST_F(CommandTextTest, FirmwareNumberFromItsSecondAndFourthCharacters) {
  // The second character counts hundreds and the fourth tens: V1.10 gives 100 + 10, and V1.05
  // gives 100 because its 5 stands fifth. A place that is absent or no digit adds nothing, so V1
  // is 100, and 1.10 is 0 since its second character is the point.
  const std::pair<const char*, int16_t> cases[] = {
      {"V1.10", 110}, {"V1.05", 100}, {"V2.3x", 230}, {"V1", 100},
      {"", 0},        {"1.10", 0},    {"Vx.y0", 0},
  };
  for (const auto& [text, number] : cases)
    EXPECT_EQ(wexaFirmwareNumber(QString::fromLatin1(text)), number) << text;
}

TEST_F(CommandTextTest, ModelNames) {
  EXPECT_EQ(wexaModelText(20), QStringLiteral("Mazo"));
  EXPECT_EQ(wexaModelText(21), QStringLiteral("Mebu"));
  EXPECT_EQ(wexaModelText(22), QStringLiteral("Mipo"));
  EXPECT_EQ(wexaModelText(23), QStringLiteral("Motu"));
  EXPECT_EQ(wexaModelText(24), QStringLiteral("Muvi"));
  // A number outside the five models falls back to the first name instead of an empty text.
  EXPECT_EQ(wexaModelText(7), QStringLiteral("Mazo"));
}

TEST_F(CommandTextTest, InputChecks) {
  const QString wrong = QStringLiteral("シリアル番号が正しくありません。");
  // Length is tested before content and zero comes last. Eight or ten digits get the length
  // message, nine characters with a letter or a blank get the digits message, and nine zeros get
  // the general sentence alone. An empty answer means the number passes.
  const std::pair<QString, QString> serials[] = {
      {QStringLiteral("040222930"), QString()},
      {QStringLiteral("12345678"),
       wrong + QStringLiteral("シリアル番号は９桁で入力してください。")},
      {QStringLiteral("1234567890"),
       wrong + QStringLiteral("シリアル番号は９桁で入力してください。")},
      {QStringLiteral("12345678a"),
       wrong + QStringLiteral("シリアル番号には数字しか使用できません。")},
      {QStringLiteral("1234 5678"),
       wrong + QStringLiteral("シリアル番号には数字しか使用できません。")},
      {QStringLiteral("000000000"), wrong},
  };
  for (const auto& [text, message] : serials)
    EXPECT_EQ(checkSerialNumber(text), message) << text.toStdString();

  const QString charsMessage = QStringLiteral(
      "表示コメントに使用できない文字が指定されています。\r\n"
      "表示コメントに使用できる文字は次の文字です。\r\n\r\n"
      "()*+-./:;<=>?@[\\]\r\n0～9\r\na～Z\r\nA～Z\r\n半角カタカナ");
  // Empty text passes, and so does half-width katakana. That is wider than convertDisplayComment,
  // which drops katakana, so text accepted here may still be changed there.
  for (const QString& ok : {QString(), QStringLiteral("Az09()*+-./:;<=>?@[\\]"), Kana})
    EXPECT_EQ(checkDispCommentChars(ok), QString()) << ok.toStdString();
  for (const QString& bad : {QStringLiteral("a b"), QStringLiteral("a,b"), QStringLiteral("a_b"),
                             QStringLiteral("全"), QStringLiteral("{")})
    EXPECT_EQ(checkDispCommentChars(bad), charsMessage) << bad.toStdString();

  // Blanks and semicolons are allowed in a channel comment. The comma is refused because it
  // separates the values on a command line.
  EXPECT_EQ(checkChCommentComma(QStringLiteral("Room 1; east")), QString());
  EXPECT_EQ(checkChCommentComma(QStringLiteral("a,b")),
            QStringLiteral("コメントには , を使用できません。"));
}

// Every value that goes on a line is checked first, and the message names
// the logger and the field.
TEST_F(CommandTextTest, FieldChecksNameTheLoggerAndTheField) {
  struct Case {
    const char* name;
    // Plain function pointers are enough because none of the lambdas captures anything; a row that
    // needs a captured value would need another type here.
    void (*change)(MoxxCondition&);
    QString (*check)(const MoxxCondition&);
    const char* field;  // empty: the record passes
  };
  const Case cases[] = {
      {"defaults", [](MoxxCondition&) {}, checkSetFields, ""},
      {"defaults comments", [](MoxxCondition&) {}, checkCommentFields, ""},
      {"defaults scaling", [](MoxxCondition&) {}, checkScaleFields, ""},
      {"serial 0", [](MoxxCondition& r) { r.Serial = 0; }, checkSetFields, "シリアル番号"},
      {"serial of ten digits", [](MoxxCondition& r) { r.Serial = 1000000000; }, checkSetFields,
       "シリアル番号"},
      {"interval 16", [](MoxxCondition& r) { r.Interval = 16; }, checkSetFields, "記録間隔"},
      {"start mode 3", [](MoxxCondition& r) { r.StartMode = 3; }, checkSetFields, "スタート制御"},
      {"year 1998", [](MoxxCondition& r) { r.ReserveYear = 1998; }, checkSetFields, "予約開始の年"},
      {"minute 60", [](MoxxCondition& r) { r.ReserveMinute = 60; }, checkSetFields, "予約開始の分"},
      {"negative extra", [](MoxxCondition& r) { r.ExtraParam = -1; }, checkSetFields, "拡張設定"},
      {"CH2 unit 6", [](MoxxCondition& r) { r.Ch[1].Unit = 6; }, checkSetFields, "CH2 単位"},
      {"CH1 limit 10000", [](MoxxCondition& r) { r.Ch[0].AlarmHi = 10000; }, checkSetFields,
       "CH1 上限値"},
      {"CH2 low code 4", [](MoxxCondition& r) { r.Ch[1].AlarmLoDec = 4; }, checkSetFields,
       "CH2 下限値の小数点"},
      {"comma in the display comment",
       [](MoxxCondition& r) { r.DispComment = makeFixedText(QStringLiteral("a,b"), 15); },
       checkSetFields, "表示コメント"},
      {"display comment without CR",
       [](MoxxCondition& r) { r.DispComment = QStringLiteral("ABCDEFGHIJKLMNO"); }, checkSetFields,
       "表示コメント"},
      {"tab in CH1's comment",
       [](MoxxCondition& r) { r.Ch[0].Comment = makeFixedText(QStringLiteral("a\tb"), 50); },
       checkCommentFields, "CH1 コメント"},
      {"comma in CH2's comment",
       [](MoxxCondition& r) { r.Ch[1].Comment = makeFixedText(QStringLiteral("a,b"), 50); },
       checkCommentFields, "CH2 コメント"},
      {"CH2's comment not sent",
       [](MoxxCondition& r) {
         // With CH1 alone in use CH2's comment is not sent, so its comma must not stop the record.
         r.ChUsage = 1;
         r.Ch[1].Comment = makeFixedText(QStringLiteral("a,b"), 50);
       },
       checkCommentFields, ""},
      {"factors of any 16-bit value",
       [](MoxxCondition& r) {
         // Both ends of the check matter: -32768 and 20000 lie outside the -9999 to 9999 of the
         // limits and still pass, because a factor is bound by its 16-bit field alone. Its
         // decimals code is bound to 0 to 3, as the next row shows.
         r.Ch[0].ScaleB = -32768;
         r.Ch[1].ScaleA = 20000;
       },
       checkScaleFields, ""},
      {"CH2 factor A code 4", [](MoxxCondition& r) { r.Ch[1].ScaleADec = 4; }, checkScaleFields,
       "CH2 係数Aの小数点"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MoxxCondition r = defaults(21, 4567);
    c.change(r);
    const QString m = c.check(r);
    // An empty field name marks a row that has to pass; the return text must then be empty too.
    if (*c.field == 0) {
      EXPECT_EQ(m, QString());
      continue;
    }
    // rightJustified pads short numbers and does not cut long ones. Serial 0 is therefore named as
    // 000000000 and the ten-digit serial appears with its ten digits.
    EXPECT_TRUE(m.startsWith(QStringLiteral("子機 ") +
                             QString::number(r.Serial).rightJustified(9, QLatin1Char('0')) +
                             QStringLiteral(" の設定を送信できません。\r\n")))
        << m.toStdString();
    EXPECT_TRUE(m.contains(QString::fromUtf8(c.field))) << m.toStdString();
  }
}

TEST_F(CommandTextTest, DisplayCommentConversion) {
  struct Case {
    QString in;
    QString out;
    int16_t flags;
  };
  const QString twelve = QStringLiteral("ABCDEFGHIJKL");
  // Characters are dropped first and the rest is cut to twelve. Twelve letters with !! lose the
  // marks and need no cut, while twelve letters with !M still hold thirteen and report both flags.
  // é turns into ?, which is allowed, so that row reports nothing.
  const Case cases[] = {
      {QString(), QString(), 0},
      {QStringLiteral("Room-12"), QStringLiteral("Room-12"), 0},
      {QStringLiteral("()*+-./:;<=>"), QStringLiteral("()*+-./:;<=>"), 0},
      {QStringLiteral("?@[\\]az09AZ"), QStringLiteral("?@[\\]az09AZ"), 0},
      {QStringLiteral("big room"), QStringLiteral("bigroom"), DisplayCommentDropped},
      {QStringLiteral("ABCDEFGHIJKLMNOPQRST"), twelve, DisplayCommentCut},
      {twelve + QStringLiteral("!!"), twelve, DisplayCommentDropped},
      {twelve + QStringLiteral("!M"), twelve, DisplayCommentCut | DisplayCommentDropped},
      {QStringLiteral("a全b"), QStringLiteral("ab"), DisplayCommentDropped},
      {QStringLiteral("aＡb"), QStringLiteral("ab"), DisplayCommentDropped},  // full-width
      {QStringLiteral("a") + Kana + QStringLiteral("b"), QStringLiteral("ab"),
       DisplayCommentDropped},
      {QStringLiteral("a_b,c{d}e^f`g~h|i'j\"k!"), QStringLiteral("abcdefghijk"),
       DisplayCommentDropped},
      {QStringLiteral("tab\there"), QStringLiteral("tabhere"), DisplayCommentDropped},
      // A character the code page lacks counts as "?".
      {QStringLiteral("aéb"), QStringLiteral("a?b"), 0},
  };
  for (const Case& c : cases) {
    // The conversion works on the text it is given and returns what it did as flags, so it gets a
    // copy of the table's text.
    QString text = c.in;
    EXPECT_EQ(convertDisplayComment(text), c.flags) << c.in.toStdString();
    EXPECT_EQ(text, c.out) << c.in.toStdString();
  }
}

TEST_F(CommandTextTest, SlotsCompactKeepOrderAndSortAscending) {
  WexaRegistry w;
  defaultWexaRegistry(w);
  w.LoggerSerial[0] = 5;
  w.LoggerSerial[2] = 3;
  w.LoggerSerial[31] = 9;
  // The three used slots 0, 2 and 31 move to the front in their old order, 5, 3, 9, and their
  // number is returned. The place left behind must become 0, or serial 9 would be registered
  // twice.
  EXPECT_EQ(compactWexaSlots(w), 3);
  EXPECT_EQ((std::vector<int32_t>(w.LoggerSerial.begin(), w.LoggerSerial.begin() + 4)),
            (std::vector<int32_t>{5, 3, 9, 0}));
  EXPECT_EQ(w.LoggerSerial[31], 0);

  defaultWexaRegistry(w);
  w.LoggerSerial[0] = 30;
  w.LoggerSerial[1] = 10;
  w.LoggerSerial[2] = 20;
  // Zero marks an empty slot, so it stays behind the serials although it is the smallest value.
  sortWexaSlots(w);
  EXPECT_EQ((std::vector<int32_t>(w.LoggerSerial.begin(), w.LoggerSerial.begin() + 4)),
            (std::vector<int32_t>{10, 20, 30, 0}));

  std::vector<int32_t> many;
  // 37 and 50 share no factor, so the products modulo 50 run through 0 to 49 once each in mixed
  // order, and less 20 they give -20 to 29. The first three are -20, 17 and 4.
  for (int i = 0; i < 50; ++i) many.push_back((i * 37) % 50 - 20);
  std::vector<int32_t> sorted = many;
  std::sort(sorted.begin(), sorted.end());
  shellSortVariants(many);
  EXPECT_EQ(many, sorted);
  // A single element is the smallest list tried; it must come back as it was.
  std::vector<int32_t> one{4};
  shellSortVariants(one);
  EXPECT_EQ(one, std::vector<int32_t>{4});
}

}  // namespace
