#include "ui/controls.h"

OkCancelRow makeOkCancelRow(QWidget* dialog) {
  OkCancelRow row;
  row.ok = makeControl<QPushButton>(dialog, "Button_OK", "OK");
  row.ok->setDefault(true);
  row.cancel = makeControl<QPushButton>(dialog, "Button_Cancel", "Cancel");
  row.cancel->setAutoDefault(false);
  row.layout = new QHBoxLayout;
  row.layout->addStretch();
  row.layout->addWidget(row.ok);
  row.layout->addWidget(row.cancel);
  return row;
}
