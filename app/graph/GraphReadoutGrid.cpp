/*
 * Runs the readout grid of the graph window: it fills the cursor and statistics columns, shows,
 * hides and centres channels on clicks, edits comments in an overlaid line editor and changes
 * trace colours through swatches. Input arrives through the grid's signals and through one event
 * filter, which passes keys, focus changes and presses to the handlers. Grid rows are turned into
 * channel slots by rowToChannel on each use, since empty slots have no row. An edit runs from
 * beginCommentEdit to commitCommentEdit, which may be reached several times for one edit and acts
 * only while the editor is open.
 */
#include "app/graph/GraphReadoutGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>

#include "app/graph/ClassCursor.h"
#include "app/graph/FormGraph.h"
#include "app/graph/FormSelectColor.h"
#include "app/graph/GraphReadoutCells.h"
#include "app/shell/ChData.h"
#include "app/shell/DateTime.h"
#include "app/shell/FormLayout.h"
#include "app/shell/Format.h"
#include "app/shell/GraphRecordIO.h"
#include "app/shell/InputHelpers.h"
#include "app/shell/MainGlobals.h"
#include "platform/MessageBox.h"
#include "platform/Modal.h"

GraphReadoutGrid::GraphReadoutGrid(FormGraph& form, GraphCursors& cursors)
    : QObject(&form), form_(form), cursors_(cursors) {
  QTableWidget* grid = form_.CurDataTable;
  // Qt emits cellPressed before cellClicked, so the position is in place when gridClick runs. Rows
  // are kept counting from 1, which leaves 0 to mean no row.
  connect(grid, &QTableWidget::cellPressed, this, [this](int row, int col) {
    GridMouseRow = static_cast<int16_t>(row + 1);
    GridMouseCol = static_cast<int16_t>(col);
  });
  connect(grid, &QTableWidget::cellClicked, this, [this] { gridClick(); });
  connect(grid, &QTableWidget::cellDoubleClicked, this,
          [this](int row, int col) { gridDblClick(row + 1, col); });
  // A scroll of the grid closes the editor (the swatches follow the rows
  // through the window's own handler).
  connect(grid->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { endCommentEdit(); });
  grid->installEventFilter(this);
  form_.Text1->installEventFilter(this);
  for (QWidget* swatch : form_.PictureLine) swatch->installEventFilter(this);
  form_.installEventFilter(this);
}

void GraphReadoutGrid::putCell(int row, int col, const QString& text, bool right) {
  QTableWidget* grid = form_.CurDataTable;
  if (row < 1 || row > grid->rowCount()) return;
  QTableWidgetItem* item = grid->item(row - 1, col);
  if (!item) {
    // An item is created only once there is text to show; clearing a cell that never had one costs
    // nothing.
    if (text.isEmpty()) return;
    item = new QTableWidgetItem;
    grid->setItem(row - 1, col, item);
  }
  if (item->text() != text) item->setText(text);
  item->setTextAlignment((right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop);
}

void GraphReadoutGrid::refreshCursorValues() {
  for (int j = 0; j < 2; ++j) {
    const double date = addSeconds(GraphStartDate, cursors_.cursor(j).Time());
    form_.LabelCursor[static_cast<size_t>(j)]->setText(formatDate(date) + u' ' + formatTime(date));
  }
  form_.placeCursorLabels();
  CursorCells cells;
  fillCursorCells(form_.core(), cursors_.cursor(0), cursors_.cursor(1), cells);
  for (int r = 0; r < 16; ++r) {
    putCell(r + 1, 3, cells[static_cast<size_t>(r)][0], true);
    putCell(r + 1, 4, cells[static_cast<size_t>(r)][1], true);
  }
}

void GraphReadoutGrid::refreshStatistics() {
  const int32_t ta = cursors_.getCursorATime();
  const int32_t tb = cursors_.getCursorBTime();
  const bool between = form_.CheckStatMode && form_.CheckStatMode->isChecked();
  int row = 0;
  for (int i = 0; i < ChannelCount && row < 16; ++i) {
    if (!ChData[static_cast<size_t>(i)]) continue;
    // row is raised before use because putCell counts from 1. It ends on the last filled row, and
    // the loop at the end clears the rest so that no figures of removed channels remain.
    ++row;
    const StatCells s =
        statisticsCells(form_.core(), i, between, std::min(ta, tb), std::max(ta, tb));
    putCell(row, 5, s.max, true);
    putCell(row, 6, s.min, true);
    putCell(row, 7, s.ave, true);
  }
  for (++row; row <= 16; ++row)
    for (int c = 5; c <= 7; ++c) putCell(row, c, QString(), true);
}

// ---- Showing and hiding a channel, centring on it ----

void GraphReadoutGrid::gridClick() {
  // processEvents below can deliver another click while this one is still being handled; the flag
  // makes that nested call return.
  if (ToggleBusy != 0) return;
  ToggleBusy = -1;
  if (GridMouseRow != 0 && GridMouseCol == 0) {
    const int16_t ch = rowToChannel(GridMouseRow - 1);
    if (ch >= 0 && ch < ChannelCount) {
      GraphCore& core = form_.core();
      ClassGraph& trace = core.traces[static_cast<size_t>(ch)];
      const ClassData* d = ChData[static_cast<size_t>(ch)].get();
      // -1 means shown. A hidden channel with TimeRangeErrFlg set also takes this branch, so a
      // click cannot show it.
      if (trace.Enabled == -1 || (d && d->TimeRangeErrFlg != 0))
        trace.Enabled = 0;
      else
        trace.Enabled = -1;
      QCoreApplication::processEvents();
      core.chSetJob(0);
      core.gamenRefreshJob();
    }
  }
  ToggleBusy = 0;
}

void GraphReadoutGrid::gridDblClick(int row, int col) {
  if (row <= 0 || col <= 0) return;
  if (col == 1) {
    beginCommentEdit();
    return;
  }
  const int16_t ch = rowToChannel(row - 1);
  if (!channelExists(ch)) return;
  GraphCore& core = form_.core();
  // A hidden channel is not centred on, and channelShownMinMax would give no range for it.
  if (core.getWaveEnabled(ch) != -1) return;
  float lo = 0.0f;
  float hi = 0.0f;
  channelShownMinMax(core, ch, lo, hi);
  if (lo == NoValue || hi == NoValue) return;
  const GraphView& v = core.view;
  int32_t keepT = KeepMarker;
  // Puts the middle of the channel's values half a view height above y1. With lo = 10, hi = 30 and
  // a height of 40, y1 is 20 - 20 = 0. The other three arguments carry KeepMarker, so y1 is the
  // one new value.
  float y1 = (lo + hi) / 2.0f - (v.infYAxis(0) - v.YPosition) / 2.0f;
  int32_t keepSpan = KeepMarker;
  float keepHeight = static_cast<float>(KeepMarker);
  core.setWave(keepT, y1, keepSpan, keepHeight);
}

// ---- The comment editor ----

void GraphReadoutGrid::beginCommentEdit() {
  QTableWidget* grid = form_.CurDataTable;
  const int row = grid->currentRow();
  const int col = grid->currentColumn();
  // Without a current cell the row is -1, which rowToChannel answers with 16, so this test ends
  // the call before the row is used.
  if (!channelExists(rowToChannel(row))) return;
  if (col != 1) return;
  QTableWidgetItem* item = grid->item(row, col);
  const QRect cell = grid->visualRect(grid->model()->index(row, col));
  // visualRect is relative to the grid's viewport, while the editor is placed in window
  // coordinates.
  const QPoint topLeft = grid->viewport()->mapTo(&form_, cell.topLeft());
  QLineEdit* editor = form_.Text1;
  editor->setGeometry(topLeft.x(), topLeft.y(), grid->columnWidth(col), grid->rowHeight(row));
  // Typing is limited to 20 characters; a longer comment from a file is
  // shown whole, not cut.
  setLimitedText(editor, item ? item->text() : QString());
  editor->show();
  editor->raise();
  editor->setFocus();
  editor->selectAll();
  // The edited cell is remembered because the arrow keys move the current cell before the text is
  // stored.
  EditCol = static_cast<int16_t>(col);
  EditRow = static_cast<int16_t>(row + 1);
}

void GraphReadoutGrid::commitCommentEdit() {
  QLineEdit* editor = form_.Text1;
  // Showing the refusal takes the focus from the editor; that must not store
  // or refuse a second time.
  if (editor->isHidden() || committing_) return;
  committing_ = true;
  const int16_t ch = rowToChannel(EditRow - 1);
  if (channelExists(ch)) {
    const QString text = editor->text();
    if (checkNoQuote(text)) {
      ClassData& d = *ChData[static_cast<size_t>(ch)];
      d.Title = text;
      d.SaveStatus = 0;
      putCell(EditRow, EditCol, text, false);
    } else {
      platform::messageBox(
          QStringLiteral("Cannot use the character of double quotation in comment."),
          platform::Buttons::Ok, platform::Icon::Exclamation);
    }
  }
  // The editor closes after a refusal too: the typed text is dropped and Title keeps its former
  // value.
  editor->hide();
  // Reset only after hide, which itself takes the focus away and can call this method again
  // through the event filter.
  committing_ = false;
  refreshAllTables();
}

void GraphReadoutGrid::endCommentEdit() {
  // Scrolling and presses on the window come here as well; without an open editor they must not
  // move the focus to the grid.
  if (form_.Text1->isHidden()) return;
  commitCommentEdit();
  focusGrid();
}

void GraphReadoutGrid::focusGrid() { form_.CurDataTable->setFocus(); }

void GraphReadoutGrid::gridRowUp() {
  QTableWidget* grid = form_.CurDataTable;
  const int row = grid->currentRow();
  if (row > 0) grid->setCurrentCell(row - 1, std::max(0, grid->currentColumn()));
}

void GraphReadoutGrid::gridRowDown() {
  QTableWidget* grid = form_.CurDataTable;
  const int row = grid->currentRow();
  // With no current cell, row and column are -1; the step then selects row 0, and max keeps the
  // column at 0.
  if (row < grid->rowCount() - 1) grid->setCurrentCell(row + 1, std::max(0, grid->currentColumn()));
}

bool GraphReadoutGrid::gridKey(int key) {
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Stores an edit still open in another row before beginCommentEdit loads the editor with new
      // text. With the editor hidden it does nothing.
      commitCommentEdit();
      beginCommentEdit();
      return true;
    case Qt::Key_Up:
      // Moving first is harmless, since the commit writes to EditRow and not to the current row.
      gridRowUp();
      commitCommentEdit();
      return true;
    case Qt::Key_Down:
      gridRowDown();
      commitCommentEdit();
      return true;
    default:
      return false;
  }
}

bool GraphReadoutGrid::editorKey(int key) {
  switch (key) {
    case Qt::Key_Up:
      // Taking the focus away normally stores the comment already, through the FocusOut branch of
      // eventFilter. The commit below then finds the editor hidden and returns; it covers the case
      // where no such event came.
      focusGrid();
      gridRowUp();
      commitCommentEdit();
      return true;
    case Qt::Key_Down:
    case Qt::Key_Return:
    case Qt::Key_Enter:
      focusGrid();
      gridRowDown();
      commitCommentEdit();
      return true;
    case Qt::Key_Escape:
      // Hidden first, so the focus leaving it stores nothing.
      form_.Text1->hide();
      focusGrid();
      return true;
    default:
      return false;
  }
}

// ---- Colour swatches ----

void GraphReadoutGrid::swatchClick(int k) {
  if (k < 0 || k >= static_cast<int>(form_.PictureLine.size())) return;
  QWidget* swatch = form_.PictureLine[static_cast<size_t>(k)];
  FormSelectColor palette(&form_);
  // Beside the swatch, 400 twips to its right, and kept 800 twips above the
  // screen's bottom.
  const QPoint at = swatch->mapToGlobal(QPoint(0, 0));
  int left = at.x() + roundTwipsToPixelsX(400);
  int top = at.y();
  if (const QScreen* screen = form_.screen()) {
    // QRect::bottom is the last row inside the rectangle: a screen 1080 pixels high from 0 gives
    // 1079, so 1 is added to get the edge.
    const int bottom = screen->geometry().bottom() + 1;
    const int limit = bottom - palette.height() - roundTwipsToPixelsY(800);
    if (top > limit) top = limit;
  }
  palette.move(left, top);
  platform::execModal(palette);
  const int32_t c = palette.SelectColor;
  form_.activateWindow();
  QCoreApplication::processEvents();
  if (c == FormSelectColor::NoChoice || c < 0) return;
  QTableWidget* grid = form_.CurDataTable;
  // Swatches belong to visible rows, not to channels. With the grid scrolled down 3 rows, swatch 2
  // stands for zero-based row 5. rowAt gives -1 when no row is there, which max turns into 0.
  const int16_t ch = rowToChannel(std::max(0, grid->rowAt(0)) + k);
  if (ch < 0 || ch >= ChannelCount) return;
  QPalette pal = swatch->palette();
  pal.setColor(QPalette::Window, QColor(rgbFromLong(c)));
  swatch->setPalette(pal);
  GraphCore& core = form_.core();
  core.traces[static_cast<size_t>(ch)].Color = c;
  core.gamenRefreshJob();
}

bool GraphReadoutGrid::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  // Returning true swallows a handled key, so the table does not move its current cell a second
  // time; other keys go on to the grid.
  if (watched == form_.CurDataTable && type == QEvent::KeyPress) {
    if (gridKey(static_cast<QKeyEvent*>(event)->key())) return true;
  } else if (watched == form_.Text1) {
    if (type == QEvent::KeyPress) {
      if (editorKey(static_cast<QKeyEvent*>(event)->key())) return true;
    } else if (type == QEvent::FocusOut) {
      // Leaving the editor for another control stores the comment; a switch
      // to another window or a menu does not end the edit.
      const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
      if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
        commitCommentEdit();
    }
  } else if (watched == &form_ && type == QEvent::MouseButtonPress) {
    // A press on the window's own background does not by itself take the focus from the editor, so
    // the edit is ended here.
    endCommentEdit();
  } else if (type == QEvent::MouseButtonPress &&
             static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    for (size_t k = 0; k < form_.PictureLine.size(); ++k)
      if (watched == form_.PictureLine[k]) {
        swatchClick(static_cast<int>(k));
        return true;
      }
  }
  return QObject::eventFilter(watched, event);
}
