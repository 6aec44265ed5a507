/*
 * Shows an image that belongs to its creator: the widget keeps only a pointer, so the surface must
 * outlive it, and each paint reads the pixels afresh.
 */
#include "app/graph/GamenWidget.h"

#include <QPainter>

GamenWidget::GamenWidget(const QImage* surface, QWidget* parent)
    : QFrame(parent), surface_(surface) {
  setObjectName(QStringLiteral("gamen"));
  setFrameStyle(QFrame::Panel | QFrame::Sunken);
  setLineWidth(Border);
  // Qt no longer clears the background first, so paintEvent fills the inner area itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAcceptDrops(true);
}

void GamenWidget::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  QPainter painter(this);
  const QRect inner(Border, Border, scaleWidth(), scaleHeight());
  painter.fillRect(inner, Qt::white);
  if (surface_ && !surface_->isNull())
    painter.drawImage(QPoint(Border, Border), *surface_,
                      QRect(0, 0, std::min(inner.width(), surface_->width()),
                            std::min(inner.height(), surface_->height())));
}
