#pragma once
// Shared set-up of the processing tests: the shell's globals and the
// registered settings put back before and after every test, the shared tables
// filled, channels made to measure, and a graph window that records the calls
// the processing windows make on it.
#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>

#include <memory>
#include <ostream>
#include <vector>

#include "app/processing/ProcessingGlobals.h"
#include "app/processing/RegisteredSettings.h"
#include "app/shell/ChData.h"
#include "app/shell/DateTime.h"
#include "app/shell/GraphService.h"
#include "app/shell/MainGlobals.h"
#include "app/shell/SampleValues.h"
#include "app/shell/Tables.h"
#include "tests/support/FileBytes.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/Services.h"

using testsupport::fileBytes;
using testsupport::writeBytes;

inline void PrintTo(const QString& text, std::ostream* os) {
  *os << '"' << text.toStdString() << '"';
}

// Records every call as a short text ("initGraphCh 3 0", "chSetJob 0",
// "autosetTYAxis", "loadGraph").
class RecordingGraph : public QuietGraphService {
 public:
  bool isGraphLoaded() override { return loaded; }
  void loadGraph() override {
    loaded = true;
    calls << QStringLiteral("loadGraph");
  }
  void initGraphCh(int16_t ch, int16_t mode) override {
    calls << QStringLiteral("initGraphCh %1 %2").arg(ch).arg(mode);
  }
  void showGraph() override { calls << QStringLiteral("showGraph"); }
  void chSetJob(int16_t mode) override { calls << QStringLiteral("chSetJob %1").arg(mode); }
  void autosetTYAxis() override { calls << QStringLiteral("autosetTYAxis"); }
  bool loaded = true;
  QStringList calls;
};

class ProcessingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetAll();
    installGraphService(&graph);
  }
  void TearDown() override { resetAll(); }

  static void resetAll() {
    resetShellState();
    resetProcessingState();
    testsupport::resetServices();
    initRecordingTables();
    AppTitle = QStringLiteral("Telvyra");
  }

  static double startDate() { return makeDate(2024, 3, 5) + makeTime(10, 20, 30); }

  // A measured channel of the given values, interval seconds apart from
  // start, in slot ch; the graph's time origin at startDate().
  static ClassData& putChannel(int ch, const std::vector<float>& values, int16_t interval = 60,
                               double start = startDate()) {
    auto data = std::make_unique<ClassData>();
    data->DataNum = static_cast<int16_t>(values.size());
    data->Interval = interval;
    data->IntervalNo = interval == 60 ? 6 : 14;
    data->MeasureStartDate = start;
    data->MeasureUnit = 0;
    data->MeasureUnitStr = UnitStr[0];
    data->ScaleUnitStr = UnitStr[0];
    data->ScaleA = 1.0f;
    data->Title = QStringLiteral("Room %1").arg(ch + 1);
    data->SerialNoStr = QStringLiteral("52D81234");
    data->SensorKind = 2;
    data->AlarmDp = 1;
    for (size_t i = 0; i < values.size(); ++i) data->setDataY(static_cast<int>(i), values[i]);
    if (!values.empty()) makeTimeData(*data);
    data->setTimeData();
    GraphStartDate = startDate();
    ClassData& ref = *data;
    ChData[static_cast<size_t>(ch)] = std::move(data);
    return ref;
  }

  static std::vector<float> valuesOf(int ch) {
    const ClassData& c = *ChData[static_cast<size_t>(ch)];
    std::vector<float> v;
    for (int i = 0; i < c.DataNum; ++i) v.push_back(c.getDataY(i));
    return v;
  }

  RecordingGraph graph;
};
