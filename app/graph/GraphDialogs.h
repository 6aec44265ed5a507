#pragma once
// The graph window's modal dialogs: the grid size (FormGridSize), moving the
// time axis (FormGraphMove) or a cursor (FormCurMove) to a typed date and
// time, the channel settings (FormCHSet) and the value axis's display range
// (FormDispRange). Each is shown through the platform's modal seam.
#include <QDialog>

#include <array>
#include <cstdint>
#include <optional>

class FormGraph;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;

// ---- Grid size ----
// GridSize of a slider position (0..21) and the position of a GridSize.
float gridSizeOfPosition(int v);
int positionOfGridSize(float g);

class FormGridSize : public QDialog {
  Q_OBJECT
 public:
  explicit FormGridSize(FormGraph& graph);
  QSlider* Slider1 = nullptr;
  std::array<QLabel*, 2> Label1{};
  QPushButton* Command1 = nullptr;
  QPushButton* Command2 = nullptr;

 private:
  FormGraph& graph_;
  int openedAt_ = 0;
  bool beyondRange_ = false;
};

// ---- Typed date and time to graph seconds ----
// The whole second from GraphStartDate of the typed date and time (seconds
// 0), clamped to GraphStartDate .. GraphStopDate; or the refusal text when
// the year is not four characters, outside 1999..2098, or the whole is no
// date and time (checked in this order).
struct TypedTime {
  std::optional<int32_t> t;
  QString refusal;
};
TypedTime typedGraphTime(const QString& year, const QString& month, const QString& day,
                         const QString& hour, const QString& minute);

// The five date boxes of the two move dialogs.
class DateMoveDialog : public QDialog {
  Q_OBJECT
 public:
  QComboBox* cboYear = nullptr;
  QComboBox* cboMonth = nullptr;
  QComboBox* cboDay = nullptr;
  QComboBox* cboHour = nullptr;
  QComboBox* cboMinute = nullptr;
  std::array<QLabel*, 5> lblDateSeparate{};
  QPushButton* Command1 = nullptr;
  QPushButton* Command2 = nullptr;

 protected:
  explicit DateMoveDialog(QWidget* parent);
  // The boxes in two rows (year, month, day at rowTop; hour, minute below),
  // each with its label above it.
  void makeDateBoxes(int rowTop);
  void fillDateCombos();
  // The checked time of the boxes; a refusal is shown and gives nothing.
  std::optional<int32_t> checkedTime();
};

class FormGraphMove : public DateMoveDialog {
  Q_OBJECT
 public:
  explicit FormGraphMove(FormGraph& graph);
  ~FormGraphMove() override;
  QLabel* Label1 = nullptr;
  std::array<QRadioButton*, 3> Option1{};

 private:
  void optionClicked();
  void okClicked();
  FormGraph& graph_;
};

class FormCurMove : public DateMoveDialog {
  Q_OBJECT
 public:
  explicit FormCurMove(QWidget* parent);
  QLabel* Label1 = nullptr;
  int32_t setCurTime = 0;
  int16_t ButtonData = 1;
};

// ---- Channel settings ----
class FormCHSet : public QDialog {
  Q_OBJECT
 public:
  explicit FormCHSet(FormGraph& graph);
  // The longest comment, in code-page bytes, that the file field holds.
  static constexpr int TitleBytes = 49;

  std::array<QCheckBox*, 16> Check1{};
  std::array<QLabel*, 16> LabelCHName{};
  std::array<QLineEdit*, 16> TextCHTitle{};
  std::array<QWidget*, 16> CHColor{};
  std::array<QCheckBox*, 16> Check2{};
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QPushButton* Command1 = nullptr;
  QPushButton* Command2 = nullptr;
  std::array<int32_t, 16> CHColorValue{};

  int32_t getColor(int ch) const;
  int16_t getEnabled(int ch) const;
  int16_t getGraphMode(int ch) const;
  // The palette beside colour box i; its choice (when it made one) becomes
  // the colour of channel i.
  void colorClick(int i);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void fillColor(int i);
  void okClicked();
  FormGraph& graph_;
};

// ---- Display range ----
class FormDispRange : public QDialog {
  Q_OBJECT
 public:
  explicit FormDispRange(FormGraph& graph);
  std::array<QLineEdit*, 2> Text1{};
  std::array<QLabel*, 4> Label1{};  // 1, 2 units (blank), 3 the separator
  QPushButton* Command1 = nullptr;
  QPushButton* Command2 = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool clampDispRange();
  void orderDispRange();
  void okClicked();
  FormGraph& graph_;
};

// The commands of the Graph menu that show them.
void showGridSizeDialog(FormGraph& graph);
void showGraphMoveDialog(FormGraph& graph);
void moveCursorByDialog(FormGraph& graph, int n);
void showChSetDialog(FormGraph& graph);
void showDispRangeDialog(FormGraph& graph);
