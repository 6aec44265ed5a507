#pragma once
// The readout grid's working side: the cursor times and values, the Max, Min
// and Ave columns, showing and hiding a channel from its row, the in-place
// comment editor with its keys, and the colour swatches that open the
// palette. Rows and columns are counted as the grid shows them: row 0 is the
// header, row n (1..16) the n-th occupied channel slot.
#include <QObject>

#include <cstdint>

class FormGraph;
class GraphCursors;

class GraphReadoutGrid : public QObject {
  Q_OBJECT
 public:
  GraphReadoutGrid(FormGraph& form, GraphCursors& cursors);

  int16_t GridMouseRow = 0;
  int16_t GridMouseCol = 0;
  int16_t EditRow = 0;
  int16_t EditCol = 0;
  int16_t ToggleBusy = 0;

  // The cursor labels and the cursor columns; the statistics columns.
  void refreshCursorValues();
  void refreshStatistics();

  // The comment editor.
  void beginCommentEdit();
  void commitCommentEdit();
  void endCommentEdit();
  void gridRowUp();
  void gridRowDown();

  // A click on the grid (show or hide the channel of a channel row's first
  // column), a double click, and a click on swatch k.
  void gridClick();
  void gridDblClick(int row, int col);
  void swatchClick(int k);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void putCell(int row, int col, const QString& text, bool right);
  bool gridKey(int key);
  bool editorKey(int key);
  void focusGrid();

  FormGraph& form_;
  GraphCursors& cursors_;
  bool committing_ = false;
};
