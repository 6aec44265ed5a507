#pragma once
// The colour palette: a small captionless window of 18 colour fields in six
// rows of three. A click on a field chooses its colour and hides the
// window; clicking elsewhere or closing it chooses nothing.
#include <QDialog>

#include <array>
#include <cstdint>

class FormSelectColor : public QDialog {
  Q_OBJECT
 public:
  // The 18 colours, row by row, red in the low byte.
  static constexpr std::array<int32_t, 18> Colors{
      0x000000, 0x808080, 0xC0C0C0, 0x0000C0, 0x0000FF, 0x0080FF, 0x00C0C0, 0x00FFFF, 0x80C0FF,
      0x008000, 0x00C000, 0x00FF00, 0x800000, 0xFF0000, 0xFFC0C0, 0x800080, 0xFF00FF, 0xFFFF00};
  // What the palette answers when it closed without a choice.
  static constexpr int32_t NoChoice = -16;

  explicit FormSelectColor(QWidget* parent = nullptr);
  ~FormSelectColor() override;

  // -1 while open, the chosen colour after a click, NoChoice without one.
  int32_t SelectColor = -1;
  // -1 once a field was clicked.
  int16_t ColorChosen = 0;

  std::array<QWidget*, 18> Picture1{};

  // The click on field k.
  void pictureClick(int k);
  // Closing (its close button, Esc, or a click elsewhere) chooses nothing.
  void reject() override;

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void closeWithoutChoice();
};
