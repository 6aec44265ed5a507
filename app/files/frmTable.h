#pragma once
// The data-table window of one channel slot: an information panel over a
// four-column grid (sample number, date, time, value) that holds only the
// rows that fit the window; a separate scroll bar pages through the samples.
// The keys and the mouse wheel move through all samples as in a grid of every
// row: the window keeps the current sample and scrolls the rows to show it.
// On request the rows holding the channel's minimum or maximum are coloured.
#include <QWidget>

#include <array>
#include <cstdint>
#include <vector>

class QGroupBox;
class QKeyEvent;
class QLabel;
class QScrollBar;
class QTableWidget;

class frmTable : public QWidget {
  Q_OBJECT
 public:
  // The window of slot ch (0..15); the set-up runs here.
  explicit frmTable(int16_t ch, QWidget* parent = nullptr);
  ~frmTable() override;

  int16_t ChNo() const { return ChNo_; }
  // A value outside 0 to 15 is ignored.
  void setChNo(int16_t ch);
  bool DispNow() const { return DispNow_; }

  // Caption, panel, value heading, scroll range and the rows at the current
  // scroll position; also what refreshAllTables asks of every open window.
  void dispMeasData();
  // As dispMeasData with the short caption separator, scrolled to the end.
  void refreshTableData();
  // The first shown sample from the scroll bar, then the rows.
  void dispTableVScroll();
  // The rows from sample `first` on, without and with colouring.
  void dispTable(int16_t first);
  void dispTable2(int16_t first);

  // Grid rows (the heading row included) and the data rows shown.
  int rows() const;

  QGroupBox* Frame1 = nullptr;
  std::array<QLabel*, 3> Label1{};
  std::array<QLabel*, 3> Label2{};
  QTableWidget* MSFlexGrid1 = nullptr;
  QScrollBar* VScrollTable = nullptr;

  // Marks of the last colouring pass, entry k for grid row k + 1.
  std::vector<bool> MaxMarks;
  std::vector<bool> MinMarks;
  bool MaxMarked = false;
  bool MinMarked = false;
  int16_t LastGridTop = 0;
  int16_t LastGridLeft = 0;
  int16_t LastGridHeight = 0;
  int16_t LastGridRow = 0;

  // The layout of the window (the resize event).
  void layoutWindow();
  // The design size of the window.
  QSize sizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  // The grid's arrow and page keys and its wheel go through the samples.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Form_Load();
  void setValueHeading();
  void setScrollRange();
  void setCaption(const QString& separator);
  void setCell(int row, int column, const QString& text);
  void paintMark(int k, bool minimum, int16_t mode);
  void resetMark(int k, bool toWindowColours, int16_t mode);
  // A navigation key pressed in the grid; false when it is not one.
  bool navigationKey(const QKeyEvent& key);
  // Makes `sample` current, the first shown sample `first` unless that
  // leaves the sample out of sight (both clamped to the channel).
  void moveToSample(int sample, int first);
  // Puts the grid's current cell on the current sample, or on no cell while
  // that sample is scrolled out of sight.
  void showCurrentSample();

  int16_t ChNo_ = 0;
  bool DispNow_ = false;
  bool unloaded_ = false;
  // The grid's width at the design width of the window.
  int designGridWidth_ = 0;
  // The sample in grid row 1, and the sample and column of the current cell.
  int firstShown_ = 0;
  int currentSample_ = 0;
  int currentColumn_ = 1;
  // Set while the window itself moves the grid's current cell.
  bool placingCurrent_ = false;
};

// Fills the information panel of a table window from a channel slot.
void dispChInfo(frmTable& window, int16_t ch);
