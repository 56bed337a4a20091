#pragma once
// "Donor Claim Details": every item a donor supplied, from any of the donor's addresses, with
// its status, sale and Gift Aid status, and below them the donor's sales per UK tax year with
// the Gift Aid claim on each. Made for one showing:
//
//   TForm_DonorClaimDetails dialog(owner);
//   if (dialog.loadDonor(addressId)) showModal(dialog);
#include <QDialog>

class QLabel;
class QPushButton;
class QTreeWidget;

class TForm_DonorClaimDetails : public QDialog {
  Q_OBJECT
 public:
  explicit TForm_DonorClaimDetails(QWidget* owner = nullptr);

  // Fills the heading and both lists for the contact owning the address; false, with the lists
  // left empty, when the address (or its contact) is not found or a query cannot run: the
  // caller then does not show the dialog.
  bool loadDonor(int addressId);
  void Button_CloseClick();

  QLabel* Label_Top = nullptr;
  QLabel* Label1 = nullptr;
  QTreeWidget* ListView_Donations = nullptr;
  QLabel* Label_TaxYearBreakdown = nullptr;
  QTreeWidget* ListView_TaxYearBreakdown = nullptr;
  QPushButton* Button_Close = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
};
