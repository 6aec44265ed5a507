#pragma once
// What the parts of the condition editor share: the model codes, the
// interval positions with a rule of their own, the list and number helpers
// and the makers of the editor's controls.
#include <QString>

#include <cstdint>
#include <optional>

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QWidget;

namespace moxxeditor {

inline constexpr int16_t ModelMazo = 20;
inline constexpr int16_t ModelMebu = 21;
inline constexpr int16_t ModelMipo = 22;
inline constexpr int16_t ModelMotu = 23;
inline constexpr int16_t ModelMuvi = 24;

inline constexpr int IntervalOneDay = 15;
inline constexpr int Interval60Min = 14;

// The models with CH1 only, always in use.
inline bool isShortModel(int16_t model) {
  return model == ModelMebu || model == ModelMipo || model == ModelMuvi;
}

// A list's position when it holds that many entries; otherwise the list is
// left as it is.
void setPosition(QComboBox* box, int position);

// A text's whole number (rounded, halves to even) when it is a complete
// number that fits the range.
std::optional<int64_t> wholeNumber(const QString& text, int64_t low, int64_t high);

// The controls, placed in twips.
QGroupBox* frame(QWidget* parent, const char* name, const QString& caption, int left, int top,
                 int width, int height);
// An inner frame of a channel panel, across the panel's width; the window's
// set-up takes its border away.
QFrame* inner(QWidget* parent, const QString& name, int top, int height);
QRadioButton* option(QWidget* parent, const QString& name, const QString& caption, int left,
                     int top, int width);
QLabel* label(QWidget* parent, const QString& name, const QString& text, int left, int top,
              int width, int height);
QLineEdit* textBox(QWidget* parent, const QString& name, int left, int top, int width,
                   int maxLength);
QComboBox* list(QWidget* parent, const QString& name, int left, int top, int width,
                bool editable = false);

// The inner frames' left edge, width and tops inside a channel panel (ours
// to choose).
inline constexpr int InnerLeft = 120;
inline constexpr int InnerWidth = 4215;
inline constexpr int UseTop = 240;
inline constexpr int RangeTop = 780;
inline constexpr int ModeTop = 1200;
inline constexpr int CommentTop = 1620;
inline constexpr int AlarmTop = 2040;
inline constexpr int ScalingTop = 2820;

}  // namespace moxxeditor
