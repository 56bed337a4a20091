#pragma once
// The payment methods list and edit dialog (table `PaymentMethods`): each method's name, whether
// paying with it opens the cash drawer, and the background and text colours it is shown in, as
// the toolkit's colour integers (0x00BBGGRR, system colours 0xFF0000nn; 0 means none of its own).
// The list draws each line in its method's colours and refuses to delete the last method or one
// that payments use.
//
//   TForm_PaymentMethod_List list(panel);
//   list.fillList(false);
//   showModal(list);
#include <QColor>
#include <QPalette>

#include <cstdint>
#include <vector>

#include "admin/tableforms.h"
#include "ui/colourcombo.h"

class QCheckBox;
class QLineEdit;
class QStyleOptionViewItem;
class QToolButton;

struct paymentMethodListViewEntry_t {
  int PaymentMethodId = 0;
  int PaymentMethodBackColour = 0;
  int PaymentMethodTextColour = 0;
};

// The colours a line of the list is drawn in: its background, and its text colour when it has
// one of its own (ownText); otherwise the text keeps the list's colour.
struct PaymentMethodDrawColours {
  QColor background;
  bool ownText = false;
  QColor text;
};
// The rule of the list: the method's background (the window colour for 0) with the normal text,
// or, when it has a text colour (not 0, not the window-text colour and not the style's normal
// text colour), that text colour on the list's normal background.
PaymentMethodDrawColours paymentMethodDrawColours(const paymentMethodListViewEntry_t& entry, const QPalette& palette);

// The entries of the two colour drop-downs: "Automatic/Random" (0), the named colours and the
// system colours; the drop-downs add "Custom...".
const std::vector<ColourComboEntry>& paymentMethodColourEntries();

class TForm_PaymentMethod_Edit : public TableEditForm {
  Q_OBJECT
 public:
  explicit TForm_PaymentMethod_Edit(QWidget* owner = nullptr);

  // -1 prepares a new method ("New payment method", no colours), any other id loads that row.
  void load(int id);

  QLineEdit* DBEdit_PaymentMethodName = nullptr;
  QCheckBox* DBCheckBox1 = nullptr;
  ColourCombo* JvColorComboBox_PaymentMethodBackColour = nullptr;
  ColourCombo* JvColorComboBox_PaymentMethodTextColour = nullptr;

  static constexpr int maxNameLength = 24;

 protected:
  // Writes the two drop-downs' colours into the row.
  bool beforePost() override;
};

class TForm_PaymentMethod_List : public TableListForm {
  Q_OBJECT
 public:
  explicit TForm_PaymentMethod_List(QWidget* owner = nullptr);

  void newRecord();
  void editSelected();
  void deleteSelected();
  // The selected line's PaymentMethodId; -1 when none is selected.
  int getSelectedId() const override;
  // Sets the colours the line at that position is drawn in.
  void ListView_PaymentMethodsCustomDrawItem(int line, QStyleOptionViewItem& option) const;

  const std::vector<paymentMethodListViewEntry_t>& entries() const { return entries_; }

  QTreeWidget* ListView_PaymentMethods = nullptr;
  QToolButton* ToolButton_NewPaymentMethod = nullptr;
  QToolButton* ToolButton_EditPaymentMethod = nullptr;
  QToolButton* ToolButton_DeletePaymentMethod = nullptr;
  QToolButton* ToolButton_Refresh = nullptr;
  QToolButton* ToolButton3 = nullptr;

 protected:
  void fillRows() override;
  void sizeColumns() override;

 private:
  // One per listed line, in the list's order; a line's data is its entry's index.
  std::vector<paymentMethodListViewEntry_t> entries_;
};
