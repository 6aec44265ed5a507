#pragma once
// The destination list of a load window's row: CH1 to CH16 in the window's
// own font, 855 twips wide at its place and as high as the list itself asks.
#include <QString>

class QComboBox;
class QWidget;

QComboBox* addDestinationList(QWidget* parent, const QString& name, int leftTwips, int topTwips);
