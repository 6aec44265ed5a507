#pragma once
// What the processing windows share: the deriving window's life (busy flag,
// close refused while busy, rescaling the graph when it closes), the channel
// lists, number boxes and the progress of a run.
#include <QDialog>
#include <QString>

#include <array>
#include <cstdint>
#include <initializer_list>

#include "app/processing/DerivedChannel.h"
#include "app/processing/RegisteredSettings.h"

#include "app/shell/FormLayout.h"

class QComboBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QProgressBar;

// A box's number: the leading number of its text (blanks skipped, "." as
// decimal point, 0 when there is none) as a Single, kept within the range of
// a Single.
float boxSingle(const QLineEdit* box);
// A number as a box shows it: the Single's text with a blank before it when
// it is not negative.
QString numberBoxText(float value);

// True for a key press that would type a character into the box.
bool typesCharacter(const QKeyEvent* key);
// True when a typed character would make the box's text longer than
// maxLength. Only typing is limited: a number written into the box by the
// window keeps all its digits.
bool overTypedLength(const QLineEdit* box, const QKeyEvent* key, int maxLength);

// A plain-text label with its text, placed in twips.
QLabel* textLabel(QWidget* parent, const QString& name, const QString& text, int left, int top,
                  int width, int height, const ControlFont& font = {});

// Fills a list with "CH1" to "CH16", position = slot.
void fillChannelList(QComboBox* list);
// Adds "CH n" to every list for each channel that holds data, in slot order,
// and notes in positions which slot each position shows (-1 behind the last).
// Returns how many were added.
int fillSourceLists(std::array<int16_t, 17>& positions, std::initializer_list<QComboBox*> lists);
// The lowest empty slot, else 0 (CH1).
int defaultDestination();

// The progress panel of a run: a frame (hidden until a run) with a caption
// and a bar without text, both innerWidth wide at labelTop and barTop inside
// it. A panel that covers other controls paints its own background.
struct ProgressPanel {
  QGroupBox* frame;
  QLabel* caption;
  QProgressBar* bar;
};
ProgressPanel addProgressPanel(QWidget* parent, int left, int top, int width, int height,
                               int labelTop, int barTop, int innerWidth, bool covers);

// The progress of a run shown on a bar: value 0, the source's sample count as
// maximum and the frame's update step; each update moves the bar and lets
// pending events run.
DerivationProgress barProgress(QProgressBar* bar, int maximum);
// Lets pending events run n times.
void letEventsRun(int n = 1);
// The end of a run: the screen no longer busy, the bar shown full while
// pending events run once, the panel that carried it (if any) hidden, the
// bar back at 0.
void endRunProgress(QProgressBar* bar, QWidget* panel = nullptr);

// A modal processing window: fixed size, centred on its owner. While Busy is
// set it refuses to close (title-bar button, Esc, Cancel). When it closes it
// hides, lets events run nine times and fits the graph's axes, when
// rescalesOnClose says so.
class DerivingWindow : public QDialog {
  Q_OBJECT
 public:
  DerivingWindow(const char* name, QWidget* owner);
  bool busy() const { return Busy; }
  void done(int result) override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  virtual bool rescalesOnClose() const { return true; }
  // Sizes the window in twips and fixes that size.
  void setFormSize(int widthTwips, int heightTwips);

  bool Busy = false;
};
