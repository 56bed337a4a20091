#include "platform/modal.h"

#include <QDialog>

namespace {
ModalPresenter& presenter() {
  static ModalPresenter p;
  return p;
}
}  // namespace

int showModal(QDialog& dialog) {
  if (presenter()) return presenter()(dialog);
  return dialog.exec();
}

ModalPresenter setModalPresenter(ModalPresenter p) {
  ModalPresenter old = std::move(presenter());
  presenter() = std::move(p);
  return old;
}
