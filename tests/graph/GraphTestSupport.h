#pragma once
// Channels in the slots and a graph engine with a plot of a given size, for
// the graph's tests.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDropEvent>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QUrl>

#include <memory>
#include <ostream>
#include <vector>

#include "app/graph/FormGraph.h"
#include "app/graph/GraphCore.h"
#include "app/graph/GraphGlobals.h"
#include "app/shell/ChData.h"
#include "app/shell/DateTime.h"
#include "app/shell/FileService.h"
#include "app/shell/GraphRecordIO.h"
#include "app/shell/GraphRecords.h"
#include "app/shell/MainGlobals.h"

// Readable failure output for boxes.
inline void PrintTo(const QRect& r, std::ostream* os) {
  *os << "(" << r.x() << ", " << r.y() << ") " << r.width() << "x" << r.height();
}

namespace graphtest {

// A channel in slot ch: sample i at start + seconds[i] with values[i].
inline ClassData& putChannel(int ch, double start, const std::vector<int32_t>& seconds,
                             const std::vector<float>& values) {
  auto data = std::make_unique<ClassData>();
  for (size_t i = 0; i < values.size(); ++i) {
    data->setDataX(static_cast<int>(i), seconds[i]);
    data->setDataY(static_cast<int>(i), values[i]);
    data->setDataDate(static_cast<int>(i), addSeconds(start, seconds[i]));
  }
  data->DataNum = static_cast<int16_t>(values.size());
  data->Interval = 1;
  data->setTimeData();
  ChData[static_cast<size_t>(ch)] = std::move(data);
  return *ChData[static_cast<size_t>(ch)];
}

// A channel of n samples every interval seconds, value(i).
template <class F>
ClassData& putRegular(int ch, double start, int n, int interval, F value) {
  std::vector<int32_t> s;
  std::vector<float> v;
  for (int i = 0; i < n; ++i) {
    s.push_back(i * interval);
    v.push_back(value(i));
  }
  return putChannel(ch, start, s, v);
}

// Midnight of a fixed day: clock-aligned grids start at the origin.
inline double day0() { return makeDate(2024, 5, 6); }

inline int countColor(const QImage& image, QRgb color, QRect area = QRect()) {
  if (area.isNull()) area = image.rect();
  area = area.intersected(image.rect());
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if ((image.pixel(x, y) & 0xFFFFFFu) == (color & 0xFFFFFFu)) ++n;
  return n;
}

// The smallest box around the pixels of area darker than mid grey (the ink
// of black text, its smoothed edges included); empty when there are none.
inline QRect inkBox(const QImage& image, QRect area) {
  area = area.intersected(image.rect());
  QRect box;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (qGray(image.pixel(x, y)) < 128) box |= QRect(x, y, 1, 1);
  return box;
}

// The ink of text written in font with its top-left corner at (0, 0), as
// the labels write it (the baseline one ascent down), on a picture like
// the one given (which sets the pixels per point), on the background it is
// written on there (a half-covered pixel of a letter's edge reads as ink on
// a grey background and not on a white one).
inline QRect textInk(const QString& text, const QFont& font, const QImage& like,
                     QColor background = Qt::white) {
  constexpr int kPad = 30;
  const QFontMetrics metrics(font, &like);
  QImage picture(metrics.horizontalAdvance(text) + 2 * kPad, metrics.height() + 2 * kPad,
                 like.format());
  picture.setDotsPerMeterX(like.dotsPerMeterX());
  picture.setDotsPerMeterY(like.dotsPerMeterY());
  picture.fill(background);
  {
    QPainter painter(&picture);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(kPad, kPad + metrics.ascent(), text);
  }
  return inkBox(picture, picture.rect()).translated(-kPad, -kPad);
}

inline bool isColor(const QImage& image, int x, int y, QRgb color) {
  return (image.pixel(x, y) & 0xFFFFFFu) == (color & 0xFFFFFFu);
}

// The shell's and the graph's globals at their start values (empty slots, a
// zero origin) before each test, with drawing enabled and the saved view's
// grid on; put back again after it.
class GraphFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    resetShellState();
    resetGraphState();
    GraphDrawEnabled = -1;
    SavedGraphSettings.GridOn = -1;
  }
  void TearDown() override {
    resetShellState();
    resetGraphState();
  }

  // An engine with a plot of w x h pixels, 1 pixel per second and per unit,
  // grid off, the given channels shown.
  static void prepare(GraphCore& core, int w, int h, std::initializer_list<int> shown) {
    core.setPlotSize(w, h);
    GraphView& v = core.view;
    v.TimeScale = v.BaseTimeScale = 1.0f;
    v.YScale = v.BaseYScale = 1.0f;
    v.TimeZoom = v.YZoom = 1.0f;
    v.GridOn = 0;
    for (int ch : shown) {
      core.traces[static_cast<size_t>(ch)].Enabled = -1;
      core.traces[static_cast<size_t>(ch)].Color = getDefaultColor(ch);
    }
    core.chSetJob(0);
    v.YPosition = 0.0f;
    v.IndexTime = 0;
  }
};

// The file module as a drop on the graph window reaches it: the files it is
// asked to open.
class DropRecorder : public QuietFileService {
 public:
  QStringList opened;
  void openAfterDrop(const QString& name) override { opened.push_back(name); }
};

// The graph fixture with the file module recording what is dropped.
class DropFixture : public GraphFixture {
 protected:
  void SetUp() override {
    GraphFixture::SetUp();
    installFileService(&files);
  }
  void TearDown() override {
    installFileService(nullptr);
    GraphFixture::TearDown();
  }
  // Drops the urls on target; a drop reaches a widget that took the drag
  // when it entered.
  static void drop(QObject* target, const QList<QUrl>& urls) {
    QMimeData data;
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    QDropEvent event(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
  }

  DropRecorder files;
};

}  // namespace graphtest
