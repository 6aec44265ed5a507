// The simulated logger reads the condition commands as a logger does: the
// lines the window sends are accepted, and near misses (a blank too few or
// too many, a leading zero, a value out of range, a comment of more than 20
// characters or cut inside a double-byte character, a setting the logger
// lacks) are refused, so that the transcript tests catch a wrong line.
#include <gtest/gtest.h>

#include <string>

#include "platform/CodePage.h"
#include "tests/sim/SimConditionCommands.h"
#include "tests/sim/SimInstrument.h"
#include "tests/sim/SimLoadCommands.h"
#include "tests/sim/SimMemory.h"

namespace {

std::string answer(sim::Instrument& device, const std::string& line) {
  std::string bytes = device.receive(line + "\r\n").bytes;
  while (!bytes.empty() && (bytes.back() == '\n' || bytes.back() == '\r')) bytes.pop_back();
  return bytes;
}

TEST(SimConditionCommands, AcceptsTheLoggersLinesAndRefusesNearMisses) {
  // Twenty double-byte characters: the most a comment holds, in 40 bytes.
  const std::string kanji20 =
      platform::toCodePage(QStringLiteral("倉庫").repeated(10)).toStdString();
  struct Case {
    std::string line;
    bool accepted;
  };
  const Case cases[] = {
      {":sample  14", true},
      {":sample 14", false},
      {":sample   14", false},
      {":sample  014", false},
      {":sample  128", false},
      {":stopmode  1", true},
      {":stopmode  2", false},
      {":comment ", true},
      {":comment LINE A, 2", true},
      {":comment " + kanji20, true},
      {":comment " + kanji20 + "A", false},
      {":comment " + kanji20.substr(0, 19), false},
      {":comment", false},
      {":CL:AVE  1", true},
      {":cl:disprange  1, 0", true},
      {":cl:disprange  1,0", false},
      {":cl:ch1_hilo 1500,0050, 2", true},
      {":cl:ch1_hilo 500,0,-1", true},
      {":cl:ch1_hilo 1500,0050,2", false},
      {":cl:ch2_hilo 1500,0050, 0", false},
      {":cl:channel  3", true},
      {":cl:channel  0", false},
      {":eeprom 7dc0,1", true},
      {":eeprom 7dc0,  3", true},
      {":eeprom 7dc0, -1", true},
      {":eeprom 7dc0, 3", false},
      {":EEPROM 7fb6, 1", true},
      {":EEPROM 7fb6,1", false},
      {":starttime 2008,6,30,14,5,00", true},
      {":starttime 2008,6,31,14,5,00", false},
      {":starttime 2008,06,30,14,5,00", false},
      {":starttime 2008,6,30,14,5,0", false},
      {":MEM:SET 1,0,0,2008,6,30,14,5,00", true},
      {":MEM:SET 1,0,0,2008,6,30,14,5", false},
  };
  sim::Instrument device(sim::DeviceKind::Vosa);
  sim::Memory memory(device);
  sim::LoadCommands load(device, memory);
  sim::ConditionCommands conditions(device, load);
  device.placeLogger({"2", "0", "0"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(answer(device, c.line), c.accepted ? "OK" : "CMD ERROR");
  }
  EXPECT_EQ(conditions.state().sample, 14);
  EXPECT_EQ(conditions.state().hilo.at(1), "500,0,-1");
  EXPECT_EQ(*conditions.state().comment, kanji20);

  // The Lapz group has no clamp-type settings; no logger takes nothing.
  device.placeLogger({"-1", "0", "0"});
  EXPECT_EQ(answer(device, ":CL:AVE  1"), "CMD ERROR");
  EXPECT_EQ(answer(device, ":sample  0"), "OK");
  device.removeLogger();
  EXPECT_EQ(answer(device, ":sample  0"), "CMD ERROR");
  EXPECT_EQ(answer(device, ":start"), "CMD ERROR");

  // Vesk records only with a start and at 2 s or slower.
  sim::Instrument vesk(sim::DeviceKind::Vesk);
  sim::Memory veskMemory(vesk);
  sim::LoadCommands veskLoad(vesk, veskMemory);
  sim::ConditionCommands veskConditions(vesk, veskLoad);
  EXPECT_EQ(answer(vesk, ":MEM:SET 2,0,0,2008,6,30,14,5,00"), "CMD ERROR");
  EXPECT_EQ(answer(vesk, ":MEM:SET 1,0,14,2008,6,30,14,5,00"), "CMD ERROR");
  EXPECT_EQ(answer(vesk, ":MEM:SET 0,1,13,2008,6,30,14,5,00"), "OK");
}

TEST(SimConditionCommands, StartCommandsChangeTheLoggersStatus) {
  sim::Instrument device(sim::DeviceKind::Vuri);
  sim::Memory memory(device);
  sim::LoadCommands load(device, memory);
  sim::ConditionCommands conditions(device, load);
  device.placeLogger({"-1", "0", "0"});
  EXPECT_EQ(answer(device, ":starttime 2030,1,2,3,4,00"), "OK");
  EXPECT_EQ(load.status(), "5");
  EXPECT_EQ(answer(device, ":start"), "OK");
  EXPECT_EQ(load.status(), "3");
  EXPECT_TRUE(conditions.state().started);
}

}  // namespace
