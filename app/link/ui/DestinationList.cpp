/*
 * Builds a combo box whose index is the channel number less one, so index 0 is CH1 and index 15 is
 * CH16; callers use that index directly as a slot in ChData.
 */
#include "app/link/ui/DestinationList.h"

#include <QComboBox>
#include <QStringList>

#include "app/shell/ChData.h"
#include "app/shell/FormLayout.h"

QComboBox* addDestinationList(QWidget* parent, const QString& name, int leftTwips, int topTwips) {
  auto* list = addControl<QComboBox>(parent, name, kInheritedFont);
  QStringList channels;
  for (int c = 1; c <= ChannelCount; ++c) channels << QStringLiteral("CH%1").arg(c);
  list->addItems(channels);
  list->setGeometry(twipsToPixelsX(leftTwips), twipsToPixelsY(topTwips), twipsToPixelsX(855),
                    list->sizeHint().height());
  return list;
}
