/*
 * Defines the shared title as a mutable global, not a constant.
 */
#include "app/shell/AppTitle.h"

QString AppTitle = QStringLiteral("Telvyra");
