#pragma once
// The one way every modal dialog of the program is shown. Tests install a driver that
// receives the dialog, works it by its control names and closes it, without a modal loop.
#include <functional>

class QDialog;

using ModalPresenter = std::function<int(QDialog&)>;

// Shows the dialog modally and returns its result (QDialog::Accepted or Rejected, or the
// value given to done()).
int showModal(QDialog& dialog);

// Installs a presenter in place of QDialog::exec; an empty function restores it.
// Returns the presenter installed before.
ModalPresenter setModalPresenter(ModalPresenter presenter);
