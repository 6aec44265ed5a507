// The simulated instrument refuses what a real device refuses, so that the
// end-to-end tests catch a program that frames its lines wrongly.
#include <gtest/gtest.h>

#include "tests/sim/SimInstrument.h"

namespace {

std::string answer(sim::Instrument& device, const std::string& line) {
  return device.receive(line).bytes;
}

TEST(SimInstrument, RefusesBadlyFramedLines) {
  sim::Instrument base(sim::DeviceKind::Vesk);
  base.placeLogger(sim::Logger{});
  struct Case {
    const char* line;
    const char* reply;
  };
  const Case cases[] = {
      {"*IDN?\r\n", "Veldo,Vesk,012345678,1.10\r\n"},
      {"*idn?\r\n", "Veldo,Vesk,012345678,1.10\r\n"},  // command words in any case
      {"*IDN?\n", "CMD ERROR\r\n"},                    // LF alone
      {"*IDN?\r\r\n", "CMD ERROR\r\n"},                // a stray CR
      {"*IDN? \r\n", "CMD ERROR\r\n"},                 // trailing blank
      {" *IDN?\r\n", "CMD ERROR\r\n"},                 // leading blank
      {"*IDN? x\r\n", "CMD ERROR\r\n"},                // arguments where none belong
      {":system:time 2005,3,4,5,6,7\r\n", "OK\r\n"},
      {":system:time  2005,3,4,5,6,7\r\n", "CMD ERROR\r\n"},  // two blanks
      {":system:time 2005,03,4,5,6,7\r\n", "CMD ERROR\r\n"},  // leading zero
      {":system:time 2005,3,4,5,6\r\n", "CMD ERROR\r\n"},     // a field missing
      {":system:time 05,3,4,5,6,7\r\n", "CMD ERROR\r\n"},     // a base wants four digits
      {":system:time 2005,2,30,5,6,7\r\n", "CMD ERROR\r\n"},  // no such day
      {":system:time 2005,3,4,5,6,7 \r\n", "CMD ERROR\r\n"},
      {":time 2005,3,4,5,6,7\r\n", "OK\r\n"},
      {":eeprom? 7f80\r\n", "-1\r\n"},
      {":eeprom?\r\n", "CMD ERROR\r\n"},
      {":nosuch?\r\n", "CMD ERROR\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(answer(base, c.line), c.reply) << c.line;
  EXPECT_EQ(base.transcript().size(), std::size(cases));
}

TEST(SimInstrument, AdapterTakesTwoDigitYearsAndNoLoggerCommands) {
  sim::Instrument wexa(sim::DeviceKind::Wexa);
  EXPECT_EQ(answer(wexa, ":system:time 05,3,4,5,6,7\r\n"), "OK\r\n");
  EXPECT_EQ(answer(wexa, ":system:time 2005,3,4,5,6,7\r\n"), "CMD ERROR\r\n");
  EXPECT_EQ(answer(wexa, ":time 0,05,3,4,5,6,7\r\n"), "OK\r\n");
  EXPECT_EQ(answer(wexa, ":time 05,3,4,5,6,7\r\n"), "CMD ERROR\r\n");
  EXPECT_EQ(answer(wexa, ":sensor?\r\n"), "CMD ERROR\r\n");
  EXPECT_EQ(wexa.loggerClock().year, 2005);
}

TEST(SimInstrument, SleepingBaseAndPlannedFaults) {
  sim::Instrument base(sim::DeviceKind::Vosa);
  base.setAsleep(true);
  EXPECT_EQ(answer(base, "*WAKEUP\r\n"), "CMD ERROR\r\n");
  EXPECT_EQ(answer(base, "*WAKEUP\r\n"), "OK\r\n");

  base.addFault({sim::Fault::Kind::Silent, ":sensor?", 2});
  base.addFault({sim::Fault::Kind::Late, "", 1, "", 300});
  EXPECT_EQ(answer(base, "*IDN?\r\n").substr(0, 11), "Veldo,Vosa,");  // late, not silent
  EXPECT_EQ(answer(base, ":SENSOR?\r\n"), "");
  EXPECT_EQ(answer(base, ":sensor?\r\n"), "");
  EXPECT_EQ(answer(base, ":sensor?\r\n"), "0\r\n");

  base.addFault({sim::Fault::Kind::Cut, "*IDN?", 1, "", 0, 3});
  EXPECT_EQ(answer(base, "*IDN?\r\n"), "Vel");
  base.addFault({sim::Fault::Kind::Garble, "*WAKEUP"});
  EXPECT_EQ(answer(base, "*WAKEUP\r\n"), "NJ\r\n");
  base.addFault({sim::Fault::Kind::Late, "*WAKEUP", 1, "", 250});
  EXPECT_EQ(base.receive("*WAKEUP\r\n").delayMs, 250);

  // A fault that passes over the first matching line, then inverts one byte.
  base.addFault({sim::Fault::Kind::Flip, "*IDN?", 1, "", 0, 1, 1});
  EXPECT_EQ(answer(base, "*IDN?\r\n").substr(0, 3), "Vel");
  EXPECT_EQ(answer(base, "*IDN?\r\n").substr(0, 3), std::string("V\x9Al"));
  EXPECT_EQ(answer(base, "*IDN?\r\n").substr(0, 3), "Vel");
}

}  // namespace
