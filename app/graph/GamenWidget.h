#pragma once
// The plot picture `gamen`: a white area with a thin sunken border whose
// inner area shows the graph's plot surface. Painting only copies the
// surface; everything is drawn on the surface by the graph's code.
#include <QFrame>
#include <QImage>

class GamenWidget : public QFrame {
  Q_OBJECT
 public:
  static constexpr int Border = 2;

  explicit GamenWidget(const QImage* surface, QWidget* parent = nullptr);

  // The inner (scale) size in pixels.
  int scaleWidth() const { return std::max(0, width() - 2 * Border); }
  int scaleHeight() const { return std::max(0, height() - 2 * Border); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const QImage* surface_;
};
