#pragma once
// The registered settings of a processing window: the list box (or one per
// kind of entry) of the registered names, Regist (Command1) and Delete
// (Command4) beneath it, and the name panel (Frame2) that Regist opens over
// the list. It runs what every such window shares: opening and closing the
// name panel, the name rules and the store of a new entry, recalling the
// clicked entry into the window's boxes, deleting the selected entry and
// compacting the lists. The window tells it which of its controls wait while
// the name panel is open, its input check and, per list, how an entry maps
// to its boxes.
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

#include "app/processing/RegisteredSettings.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;

// The controls of a window's registered settings, under the names the
// window's code and its tests use. A window derives from it and hands it to
// its RegisteredListPanel, which makes them (List1 excepted: the window makes
// its lists with addList where they stand in its order of controls).
struct RegisteredControls {
  QListWidget* List1 = nullptr;
  QPushButton* Command1 = nullptr;  // Regist: opens the name panel
  QPushButton* Command4 = nullptr;  // Delete
  QGroupBox* Frame2 = nullptr;      // the name panel
  QLabel* Label4 = nullptr;         // its prompt
  QLineEdit* Text2 = nullptr;       // the name box
  QPushButton* Command6 = nullptr;  // the panel's Regist
  QPushButton* Command5 = nullptr;  // the panel's Cancel
};

class RegisteredListPanel : public QObject {
  Q_OBJECT
 public:
  explicit RegisteredListPanel(RegisteredControls& controls) : c_(controls) {}

  // When the name panel closes after a registration.
  enum class CloseRule {
    // After a successful one, whether Regist or the Enter key started it.
    OnSuccess,
    // Regist always closes it, registered or refused; the Enter key never.
    ByButtonOnly,
  };

  // A list box of registered names, placed in twips.
  QListWidget* addList(QWidget* parent, const QString& name, const QRect& twips);
  // Regist and Delete (1100 by 372 twips at their corners) and the name panel
  // over the lists: the prompt (Label4, wrapped), the name box (Text2),
  // Regist (Command6) and Cancel (Command5). The panel is hidden and paints
  // its background, so that while it is open it covers what lies beneath.
  void addButtons(QWidget* parent, QPoint registTwips, QPoint deleteTwips, const QRect& panelTwips);

  // The window's controls disabled while the name panel is open, in the
  // order they are disabled; Regist and Delete are among them.
  void setWaiting(std::initializer_list<QWidget*> controls) { waiting_ = controls; }
  // The window's input check before a registration (it may rewrite the
  // boxes); a refusal has shown its message.
  void setInputCheck(std::function<bool()> check) { check_ = std::move(check); }
  // Which list Regist and Delete act on (by the order lists were bound).
  void setCurrentList(std::function<int()> current) { current_ = std::move(current); }
  void setCloseRule(CloseRule rule) { closeRule_ = rule; }
  // The name box is a tab stop only while the name panel is open.
  void setNameTabStopWhileOpen(bool on) { nameTabStopWhileOpen_ = on; }

  // Binds a list box to its registered list: count is the window's count of
  // named entries, store fills a new entry's fields (its Name is set) from
  // the boxes, recall fills the boxes from a clicked entry, and unit (when
  // given) is the unit text the new entry keeps, which the name rules check.
  // A click on an item of the list recalls its entry.
  template <class Entry>
  void bind(QListWidget* list, RegList<Entry>& entries, int16_t& count,
            std::function<void(Entry&)> store, std::function<void(const Entry&)> recall,
            std::function<QString()> unit = {}) {
    Bound b;
    b.list = list;
    b.count = &count;
    b.unit = std::move(unit);
    b.names = [&entries] {
      QStringList names;
      for (const Entry& e : entries) {
        if (!e.Name.isEmpty()) names << e.Name;
      }
      return names;
    };
    b.store = [&entries, store = std::move(store)](int slot, const QString& name) {
      Entry& e = entries[static_cast<size_t>(slot)];
      e.Name = name;
      store(e);
    };
    b.recall = [&entries, recall = std::move(recall)](int slot) {
      recall(entries[static_cast<size_t>(slot)]);
    };
    b.forget = [&entries](int slot) { entries[static_cast<size_t>(slot)].Name.clear(); };
    b.pack = [&entries] { return packList(entries); };
    addBound(std::move(b));
  }

  // Every bound list box shows the names of its list's named entries, in
  // slot order, and the counts are set.
  void showNames();

  // Regist (Command1): the name panel opens, the waiting controls are
  // disabled and the focus goes to the name box.
  void open();
  // Cancel (Command5): the name panel closes and the waiting controls are
  // enabled again.
  void close();
  // Registers the boxes' values under the name box's text in the given list:
  // the window's input check, the name rules, the store in the slot behind
  // the named ones and the name at the end of the list box. False after a
  // refusal.
  bool regist(int list);
  // Registers in the current list, as the Enter key in the name box does.
  bool registCurrent() { return regist(current()); }
  // The name panel's Regist (Command6).
  void registByButton();
  // Delete (Command4): the selected entry of the current list is deleted and
  // every bound list compacted; nothing without a selection.
  void deleteSelected();
  // Compacts every bound list and recounts its entries.
  void packAll();
  // The clicked entry of a list into the window's boxes.
  void recall(int list);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Bound {
    QListWidget* list = nullptr;
    int16_t* count = nullptr;
    std::function<QString()> unit;
    std::function<QStringList()> names;
    std::function<void(int, const QString&)> store;
    std::function<void(int)> recall;
    std::function<void(int)> forget;
    std::function<int16_t()> pack;
  };
  void addBound(Bound b);
  int current() const { return current_ ? current_() : 0; }
  void setWaitingEnabled(bool enabled);

  RegisteredControls& c_;
  std::vector<Bound> lists_;
  std::vector<QWidget*> waiting_;
  std::function<bool()> check_;
  std::function<int()> current_;
  CloseRule closeRule_ = CloseRule::OnSuccess;
  bool nameTabStopWhileOpen_ = false;
};
