/*
 * Builds and reads fixed text fields; a text that fills its width gets no carriage return and so
 * reads back as empty.
 */
#include "app/secondfamilycore/MoxxRecords.h"

QString makeFixedText(const QString& text, int width) {
  QString field = text.left(width);
  if (field.size() < width) field.append(QLatin1Char('\r'));
  while (field.size() < width) field.append(QLatin1Char(' '));
  return field;
}

QString fixedTextValue(const QString& field) {
  const qsizetype cr = field.indexOf(QLatin1Char('\r'));
  return cr < 0 ? QString() : field.left(cr);
}
