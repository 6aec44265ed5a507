#pragma once
// Whether the texts of a window show whole: every caption, label, option,
// check box, list and table entry and text in a box measured in its control's
// own font against the room the control's style leaves for it.
#include <QString>
#include <QStringList>

class QWidget;

namespace windowtest {

// One text that does not fit: "control: text (needs N px, has M px)".
QStringList cutTexts(QWidget& window);

}  // namespace windowtest
