#include "app/setup/frmStart.h"

#include <QDialogButtonBox>
#include <QVBoxLayout>

#include "app/shell/ConditionWindowService.h"
#include "app/shell/Tables.h"
#include "platform/Modal.h"

frmStart::frmStart(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("frmStart"));
  setWindowTitle(QStringLiteral("Set Measurement Conditions"));
  // The window fills its own lists again when it loads.
  initIntervalTable();
  initNumberList();
  initPreheatTable();
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addStretch(1);
  layout->addWidget(buttons);
  resize(420, 300);
}

namespace {

class ConditionWindow final : public ConditionWindowService {
 public:
  void showConditionWindow(QWidget* owner) override {
    frmStart window(owner);
    platform::execModal(window);
  }
};

}  // namespace

void installConditionWindow() {
  static ConditionWindow service;
  installConditionWindowService(&service);
}
