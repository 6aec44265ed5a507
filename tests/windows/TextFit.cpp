/*
 * Measures the texts of a window's controls against the room the current style gives them and
 * returns one line for each text that is too wide or too tall. cutTexts makes a Walker for a
 * single run; run goes through the window's descendants and picks a check by control type, and the
 * checks hand text, need and room to report, which collects the misfits. Menus take their own
 * path: they are measured even while closed, and can be reached from the window, a menu bar or a
 * parent entry. Sizes are read as they stand, so the window should be laid out before the call.
 */
#include "tests/windows/TextFit.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSet>
#include <QStyle>
#include <QStyleOption>
#include <QTableWidget>

#include <algorithm>

namespace windowtest {
namespace {

// What a caption shows: "&&" is one ampersand, a single one marks the
// access key and takes no room.
QString shownCaption(const QString& caption) {
  // "Save && E&xit" becomes "Save & Exit": at an ampersand the index steps on and the character
  // after it is kept, whatever it is. An ampersand at the very end has nothing after it and stays.
  QString shown;
  for (qsizetype i = 0; i < caption.size(); ++i) {
    if (caption[i] == u'&' && i + 1 < caption.size()) ++i;
    shown += caption[i];
  }
  return shown;
}

// Takes the longest line, not the sum, since a line break starts again at the left edge. Empty
// text gives 0.
int widest(const QFontMetrics& fm, const QString& text) {
  int w = 0;
  for (const QString& line : text.split(u'\n')) w = std::max(w, fm.horizontalAdvance(line));
  return w;
}

class Walker {
 public:
  explicit Walker(QWidget& window) : window_(window) {}

  QStringList run() {
    // findChildren returns descendants only, so a window that is itself a menu has to be checked
    // here.
    if (auto* menu = qobject_cast<QMenu*>(&window_)) checkMenu(*menu);
    for (QWidget* w : window_.findChildren<QWidget*>()) {
      // A menu is shown only when it pops up: its entries are looked at
      // whether it is open or not.
      if (auto* menu = qobject_cast<QMenu*>(w)) {
        checkMenu(*menu);
        continue;
      }
      // Asks whether the control would show once the window does, so it works on a window that is
      // still hidden. Controls on a tab page that is not current are skipped; a caller must select
      // each tab and call again to cover them.
      if (!w->isVisibleTo(&window_)) continue;
      // The casts also match subclasses and the first match wins, so a new type goes before any
      // base class of it. Controls of other types are passed over, but their children still come
      // up in the loop.
      if (auto* label = qobject_cast<QLabel*>(w))
        checkLabel(*label);
      else if (auto* button = qobject_cast<QPushButton*>(w))
        checkButton(*button);
      else if (auto* box = qobject_cast<QCheckBox*>(w))
        checkOption(*box, QStyle::SE_CheckBoxContents);
      else if (auto* option = qobject_cast<QRadioButton*>(w))
        checkOption(*option, QStyle::SE_RadioButtonContents);
      else if (auto* frame = qobject_cast<QGroupBox*>(w))
        checkFrame(*frame);
      else if (auto* list = qobject_cast<QComboBox*>(w))
        checkCombo(*list);
      else if (auto* edit = qobject_cast<QLineEdit*>(w))
        checkEdit(*edit);
      else if (auto* table = qobject_cast<QTableWidget*>(w))
        checkTable(*table);
      else if (auto* items = qobject_cast<QListWidget*>(w))
        checkList(*items);
      else if (auto* bar = qobject_cast<QMenuBar*>(w))
        checkMenuBar(*bar);
    }
    return cut_;
  }

 private:
  // A text exactly as large as its room fits: 80 px in 80 is fine, 81 is reported. Empty text is
  // never reported, even when the room is zero or negative.
  void report(const QWidget& w, const QString& text, int need, int room) {
    if (text.isEmpty() || need <= room) return;
    cut_ << QStringLiteral("%1: %2 (needs %3 px, has %4 px)")
                .arg(w.objectName().isEmpty() ? QString::fromLatin1(w.metaObject()->className())
                                              : w.objectName(),
                     text)
                .arg(need)
                .arg(room);
  }

  void checkLabel(const QLabel& label) {
    const QString text = label.text();
    const QRect room = label.contentsRect().adjusted(label.margin(), label.margin(),
                                                     -label.margin(), -label.margin());
    const QFontMetrics fm(label.font());
    // Wrapping already fits the lines to the room's width, so the height they take is what is
    // compared.
    if (label.wordWrap()) {
      const QRect need = fm.boundingRect(room, int(label.alignment()) | Qt::TextWordWrap, text);
      report(label, text, need.height(), room.height());
      return;
    }
    report(label, text, widest(fm, text), room.width());
    // The last line needs no leading below it: three lines with a spacing of 16 and a leading of 1
    // need 47 px. A label that is both too wide and too tall is reported twice.
    const int lines = static_cast<int>(text.count(u'\n')) + 1;
    if (lines > 1) report(label, text, lines * fm.lineSpacing() - fm.leading(), room.height());
  }

  void checkButton(const QPushButton& button) {
    QStyleOptionButton opt;
    opt.initFrom(&button);
    opt.text = button.text();
    // initFrom knows nothing of button features, and a style may lay out a default button
    // differently.
    if (button.isDefault()) opt.features |= QStyleOptionButton::DefaultButton;
    const QRect room = button.style()->subElementRect(QStyle::SE_PushButtonContents, &opt, &button);
    const QString shown = shownCaption(button.text());
    report(button, shown, widest(QFontMetrics(button.font()), shown), room.width());
  }

  // Serves check boxes and radio buttons; the sub-element tells the style which indicator to leave
  // room for. With contents 100 px wide starting at 20 in a control of 110, the room is min(100,
  // 90) = 90.
  void checkOption(const QAbstractButton& option, QStyle::SubElement contents) {
    QStyleOptionButton opt;
    opt.initFrom(&option);
    opt.text = option.text();
    const QRect room = option.style()->subElementRect(contents, &opt, &option);
    const QString shown = shownCaption(option.text());
    // The caption also stays inside the control itself.
    report(option, shown, widest(QFontMetrics(option.font()), shown),
           std::min(room.width(), option.width() - room.left()));
  }

  void checkFrame(const QGroupBox& frame) {
    QStyleOptionGroupBox opt;
    opt.initFrom(&frame);
    opt.text = frame.title();
    opt.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    opt.lineWidth = 1;
    // Only the left edge of this rectangle is used. A title starting at 9 px and 120 px wide needs
    // 129 px of the frame's full width.
    const QRect label =
        frame.style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, &frame);
    const QString shown = shownCaption(frame.title());
    report(frame, shown, label.left() + QFontMetrics(frame.font()).horizontalAdvance(shown),
           frame.width());
  }

  void checkCombo(const QComboBox& list) {
    QStyleOptionComboBox opt;
    opt.initFrom(&list);
    opt.editable = list.isEditable();
    opt.frame = list.hasFrame();
    const QRect field = list.style()->subControlRect(QStyle::CC_ComboBox, &opt,
                                                     QStyle::SC_ComboBoxEditField, &list);
    // The shown entry is drawn one pixel in from each side; a typed one in
    // the edit field, two pixels in.
    const int room = field.width() - (list.isEditable() ? 4 : 2);
    const QFontMetrics fm(list.font());
    // All entries are measured, not just the current one, because any of them can be selected
    // later.
    for (int i = 0; i < list.count(); ++i)
      report(list, list.itemText(i), fm.horizontalAdvance(list.itemText(i)), room);
    // Typed text need not be among the entries, so it is measured separately.
    if (list.isEditable())
      report(list, list.currentText(), fm.horizontalAdvance(list.currentText()), room);
  }

  void checkEdit(const QLineEdit& edit) {
    if (qobject_cast<QComboBox*>(edit.parentWidget())) return;  // checked with its list
    // In the other echo modes the box does not simply show its text, so the text's width would say
    // nothing.
    if (edit.echoMode() != QLineEdit::Normal) return;
    QStyleOptionFrame opt;
    opt.initFrom(&edit);
    opt.lineWidth = edit.hasFrame() ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth) : 0;
    const QMargins margins = edit.textMargins();
    const QRect contents = edit.style()
                               ->subElementRect(QStyle::SE_LineEditContents, &opt, &edit)
                               .marginsRemoved(margins);
    // The box keeps two pixels clear on each side of its text.
    report(edit, edit.text(), QFontMetrics(edit.font()).horizontalAdvance(edit.text()),
           contents.width() - 4);
  }

  // Item views draw a cell's text with a margin of the focus frame plus one
  // pixel on each side.
  static int cellMargin(const QWidget& view) {
    // This is the total for both sides: a focus margin of 2 takes 2 * (2 + 1) = 6 px from the
    // cell.
    return 2 * (view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1);
  }

  void checkTable(const QTableWidget& table) {
    const QFontMetrics fm(table.font());
    for (int c = 0; c < table.columnCount(); ++c) {
      if (table.isColumnHidden(c)) continue;
      const int room = table.columnWidth(c) - cellMargin(table);
      for (int r = 0; r < table.rowCount(); ++r) {
        if (table.isRowHidden(r)) continue;
        // A cell that was never given an item yields null and has no text to measure.
        if (const QTableWidgetItem* item = table.item(r, c)) {
          const QFontMetrics cellFm(item->font());
          report(table, item->text(), cellFm.horizontalAdvance(item->text()), room);
        }
      }
      if (const QTableWidgetItem* head = table.horizontalHeaderItem(c);
          head && table.horizontalHeader()->isVisible())
        report(table, head->text(),
               QFontMetrics(table.horizontalHeader()->font()).horizontalAdvance(head->text()),
               room);
    }
  }

  void checkList(const QListWidget& list) {
    // The viewport leaves out the frame and any scroll bar in view, so a scroll bar narrows the
    // room.
    const int room = list.viewport()->width() - cellMargin(list);
    for (int i = 0; i < list.count(); ++i) {
      const QListWidgetItem* item = list.item(i);
      report(list, item->text(), QFontMetrics(item->font()).horizontalAdvance(item->text()), room);
    }
  }

  // A top entry the bar has no room for goes into the bar's overflow button
  // and does not show.
  void checkMenuBar(const QMenuBar& bar) {
    const QFontMetrics fm(bar.font());
    for (QAction* entry : bar.actions()) {
      if (!entry->isVisible() || entry->isSeparator()) continue;
      const QString shown = shownCaption(entry->text());
      const QRect r = bar.actionGeometry(entry);
      // right() is the last pixel inside the rectangle: on a bar 300 px wide an entry ending at
      // 299 is on the bar, one ending at 300 is not. An entry off the bar gets a room of 0, so any
      // caption is reported.
      const bool onBar = r.isValid() && r.right() < bar.width();
      report(bar, shown, fm.horizontalAdvance(shown), onBar ? r.width() : 0);
      if (QMenu* menu = entry->menu()) checkMenu(*menu);
    }
  }

  // A menu is as wide as its widest entry needs, but it cannot be wider than
  // the screen it opens on: an entry has the room the style leaves in its
  // row within the screen, beside the check column, the submenu arrow and
  // the shortcut column.
  void checkMenu(const QMenu& menu) {
    // The same menu can turn up as a descendant of the window and again through its entry. This
    // keeps its cuts from being listed twice and ends the recursion should menus lead back to each
    // other.
    if (menus_.contains(&menu)) return;
    menus_.insert(&menu);
    const QFontMetrics fm(menu.font());
    const QList<QAction*> entries = menu.actions();
    // The rows share one shortcut column, so the widest shortcut is taken off the room of entries
    // without one too.
    int shortcuts = 0;
    for (const QAction* entry : entries)
      if (!entry->shortcut().isEmpty())
        shortcuts = std::max(
            shortcuts, fm.horizontalAdvance(entry->shortcut().toString(QKeySequence::NativeText)));
    const int screen = menu.screen()->availableGeometry().width();
    for (QAction* entry : entries) {
      if (!entry->isVisible() || entry->isSeparator()) continue;
      QStyleOptionMenuItem opt;
      opt.initFrom(&menu);
      opt.menuItemType =
          entry->menu() ? QStyleOptionMenuItem::SubMenu : QStyleOptionMenuItem::Normal;
      opt.checkType = entry->isCheckable() ? QStyleOptionMenuItem::NonExclusive
                                           : QStyleOptionMenuItem::NotCheckable;
      const int frame = menu.style()->pixelMetric(QStyle::PM_MenuPanelWidth, nullptr, &menu) +
                        menu.style()->pixelMetric(QStyle::PM_MenuHMargin, nullptr, &menu);
      // What the style adds to a text of any width (a width past the
      // style's least row width).
      constexpr int kWide = 1000;
      // If the style answers 1042 for a text of 1000, the row spends 42 px on things other than
      // the text.
      const int besides =
          menu.style()
              ->sizeFromContents(QStyle::CT_MenuItem, &opt, QSize(kWide, fm.height()), &menu)
              .width() -
          kWide;
      const QRect r = menu.actionGeometry(entry);
      // The left edge already holds the left border, so frame is taken off once, for the right. On
      // a screen of 1920 with a frame of 4 and a left edge of 4 the row ends up at most 1912 wide.
      // A row of 250 with 42 besides and 60 for shortcuts leaves 148 px for the caption.
      const int row = std::min(r.width(), screen - frame - r.left());
      // Text after a tab belongs in the shortcut column, so "Save\tCtrl+S" is measured as "Save".
      const QString shown = shownCaption(entry->text().section(u'\t', 0, 0));
      report(menu, shown, fm.horizontalAdvance(shown), row - besides - shortcuts);
      if (QMenu* sub = entry->menu()) checkMenu(*sub);
    }
  }

  QWidget& window_;
  QStringList cut_;
  // Menus already measured in this run, held only for comparison and not owned.
  QSet<const QMenu*> menus_;
};

}  // namespace

// A new Walker per call means no visited menus or earlier findings carry over, so a window can be
// measured again after its state changes.
QStringList cutTexts(QWidget& window) { return Walker(window).run(); }

}  // namespace windowtest
