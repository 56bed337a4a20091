/*
 * Lists the payment methods in their own colours and edits one method at a time. Colours are
 * stored as signed integers and handled as unsigned ones; asColour and asStored convert between
 * the two wherever a row is read or written. Filling the list reads the rows into entries_ and
 * gives each line the index of its entry. The delegate uses that index to colour a line, and
 * getSelectedId uses it to find the method to edit or delete. In the editor, the name and the
 * drawer tick are bound to the row, while load and beforePost carry the two colours by hand.
 */
#include "admin/paymentmethods.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/datamodule_sqlserver.h"
#include "database/recordeditor.h"
#include "platform/messagebox.h"
#include "platform/qtext.h"
#include "ui/controls.h"
#include "ui/windowplace.h"

namespace {

// A system colour has 0xFF in its top byte and its index in the low bits, so kSystem | 5 is
// 0xFF000005. Plain colours keep the top byte at 0, so the two kinds cannot collide.
constexpr std::uint32_t kSystem = 0xFF000000u;
constexpr std::uint32_t kWindow = kSystem | 5;
constexpr std::uint32_t kWindowText = kSystem | 8;

// The cast keeps the bit pattern: a stored -16777211 becomes 0xFF000005, which is kWindow, and
// asStored turns it back into -16777211. Comparing a stored value with the constants above without
// this step would set a signed number against an unsigned one.
std::uint32_t asColour(int stored) { return static_cast<std::uint32_t>(stored); }
// The toolkit keeps colours in a signed 32-bit integer: system colours are negative.
int asStored(std::uint32_t colour) { return static_cast<int>(static_cast<std::int32_t>(colour)); }

// Each line in its method's colours, as the list's draw rule says.
class PaymentMethodsDelegate : public QStyledItemDelegate {
 public:
  // The delegate keeps a plain pointer to the list window and does not own it. Its parent is the
  // window's tree widget, so it goes away together with the window.
  PaymentMethodsDelegate(const TForm_PaymentMethod_List* list, QObject* parent)
      : QStyledItemDelegate(parent), list_(list) {}

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    // The base class fills the option from the index first. The list's colours must come after it,
    // because the base call sets the background and text colours from the item's own roles.
    QStyledItemDelegate::initStyleOption(option, index);
    // The list is flat, so the index's row is also the position of the top-level item. This runs
    // for each cell, which gives both columns of a line the same colours.
    list_->ListView_PaymentMethodsCustomDrawItem(index.row(), *option);
  }

 private:
  const TForm_PaymentMethod_List* list_;
};

}  // namespace

// With a yellow background (0x00FFFF) and text 0, the line gets a yellow background and normal
// text. With the same background and red text (0x0000FF), it gets red text on the list's Base
// colour, and the yellow is not drawn.
PaymentMethodDrawColours paymentMethodDrawColours(const paymentMethodListViewEntry_t& entry, const QPalette& palette) {
  PaymentMethodDrawColours c;
  const std::uint32_t back = asColour(entry.PaymentMethodBackColour);
  c.background = toolkitColour(back != 0 ? back : kWindow, palette);
  const std::uint32_t text = asColour(entry.PaymentMethodTextColour);
  // The style's text colour is converted to the toolkit's integer form so that it can be compared
  // with the stored one. Where a style's normal text is white, a stored 0xFFFFFF therefore does
  // not count as a colour of its own, and the line keeps its method's background.
  const std::uint32_t styleText = toolkitColourOf(palette.color(QPalette::Active, QPalette::Text));
  if (text != 0 && text != kWindowText && text != styleText) {
    c.ownText = true;
    c.text = toolkitColour(text, palette);
    c.background = palette.color(QPalette::Active, QPalette::Base);
  }
  return c;
}

// Built on the first call and kept for the program's life, so the returned reference stays valid.
// The low byte is red: Maroon is 0x000080 and Navy blue 0x800000. The system colours do not all
// stand in index order (27, 28, 26, 30, 29 at the end), so identify an entry by its colour value
// and not by its position.
const std::vector<ColourComboEntry>& paymentMethodColourEntries() {
  static const std::vector<ColourComboEntry> entries = {
      {0x000000, "Automatic/Random"},
      {0x000080, "Maroon"},
      {0x008000, "Green"},
      {0x008080, "Olive green"},
      {0x800000, "Navy blue"},
      {0x800080, "Purple"},
      {0x808000, "Teal"},
      {0x808080, "Gray"},
      {0xC0C0C0, "Silver"},
      {0x0000FF, "Red"},
      {0x00FF00, "Lime"},
      {0x00FFFF, "Yellow"},
      {0xFF0000, "Blue"},
      {0xFF00FF, "Fuchsia"},
      {0xFFFF00, "Aqua"},
      {0xFFFFFF, "White"},
      {0xC0DCC0, "Money green"},
      {0xF0CAA6, "Sky blue"},
      {0xF0FBFF, "Cream"},
      {0xA4A0A0, "Medium gray"},
      {kSystem | 0, "Scrollbar"},
      {kSystem | 1, "Desktop background"},
      {kSystem | 2, "Active window title bar"},
      {kSystem | 3, "Inactive window title bar"},
      {kSystem | 4, "Menu background"},
      {kSystem | 5, "Window background"},
      {kSystem | 6, "Window frame"},
      {kSystem | 7, "Menu text"},
      {kSystem | 8, "Window text"},
      {kSystem | 9, "Active window title bar text"},
      {kSystem | 10, "Active window border"},
      {kSystem | 11, "Inactive window border"},
      {kSystem | 12, "Application workspace"},
      {kSystem | 13, "Selection background"},
      {kSystem | 14, "Selection text"},
      {kSystem | 15, "Button face"},
      {kSystem | 16, "Button shadow"},
      {kSystem | 17, "Dimmed text"},
      {kSystem | 18, "Button text"},
      {kSystem | 19, "Inactive window title bar text"},
      {kSystem | 20, "Button highlight"},
      {kSystem | 21, "Dark shadow 3D elements"},
      {kSystem | 22, "Highlight 3D elements"},
      {kSystem | 23, "Tooltip text"},
      {kSystem | 24, "Tooltip background"},
      {kSystem | 27, "Gradient Active Caption"},
      {kSystem | 28, "Gradient Inactive Caption"},
      {kSystem | 26, "Hot Light"},
      {kSystem | 30, "Menu Bar"},
      {kSystem | 29, "Menu Highlight"},
  };
  return entries;
}

// ---- edit dialog ----

TForm_PaymentMethod_Edit::TForm_PaymentMethod_Edit(QWidget* owner) : TableEditForm(owner, "TForm_PaymentMethod_Edit") {
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
  DBEdit_PaymentMethodName = makeControl<QLineEdit>(this, "DBEdit_PaymentMethodName");
  // Stops typing at the limit. The "(24 chars max)" label below is separate text and has to be
  // changed together with maxNameLength.
  DBEdit_PaymentMethodName->setMaxLength(maxNameLength);
  DBCheckBox1 = makeControl<QCheckBox>(this, "DBCheckBox1", "Open Cash Drawer");
  JvColorComboBox_PaymentMethodBackColour = new ColourCombo(paymentMethodColourEntries(), true, this);
  JvColorComboBox_PaymentMethodBackColour->setObjectName("JvColorComboBox_PaymentMethodBackColour");
  JvColorComboBox_PaymentMethodTextColour = new ColourCombo(paymentMethodColourEntries(), true, this);
  JvColorComboBox_PaymentMethodTextColour->setObjectName("JvColorComboBox_PaymentMethodTextColour");

  auto* grid = new QGridLayout;
  auto* nameLabel = new QLabel("Name", this);
  nameLabel->setBuddy(DBEdit_PaymentMethodName);
  grid->addWidget(nameLabel, 0, 0);
  grid->addWidget(DBEdit_PaymentMethodName, 0, 1);
  grid->addWidget(new QLabel("(24 chars max)", this), 0, 2);
  grid->addWidget(DBCheckBox1, 1, 1, 1, 2);
  auto* backLabel = new QLabel("Background Colour", this);
  backLabel->setBuddy(JvColorComboBox_PaymentMethodBackColour);
  grid->addWidget(backLabel, 2, 0);
  grid->addWidget(JvColorComboBox_PaymentMethodBackColour, 2, 1, 1, 2);
  auto* textLabel = new QLabel("Text Colour", this);
  textLabel->setBuddy(JvColorComboBox_PaymentMethodTextColour);
  grid->addWidget(textLabel, 3, 0);
  grid->addWidget(JvColorComboBox_PaymentMethodTextColour, 3, 1, 1, 2);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addStretch(1);
  layout->addLayout(buttonRow());
  resize(430, 188);
  centreOverOwner(this, owner);

  // Only the name and the tick are bound to the row. The colour drop-downs are not, so a change to
  // them reaches the row only through beforePost.
  binder_.bindText(DBEdit_PaymentMethodName, "PaymentMethodName");
  binder_.bindCheck(DBCheckBox1, "OpenCashDrawer");
  firstEdit_ = DBEdit_PaymentMethodName;
}

// The select for a new method asks for id -1, and the one for an existing method ends in "=",
// ready for the id. The colours are read back from the row even for a new method, after its
// presets are set, so both cases share one path to the drop-downs.
void TForm_PaymentMethod_Edit::load(int id) {
  openRow(id, "PaymentMethods", "PaymentMethodId", "select * from PaymentMethods where PaymentMethodId=-1",
          "select * from PaymentMethods where PaymentMethodId=", "New Payment Method", "Edit Payment Method");
  // These zeros stay in place when openRow leaves no record, and both drop-downs then show
  // "Automatic/Random".
  int back = 0;
  int text = 0;
  if (record_) {
    if (id == -1) {
      record_->setValue("PaymentMethodName", db::Value("New payment method"));
      record_->setValue("PaymentMethodBackColour", db::Value(0));
      record_->setValue("PaymentMethodTextColour", db::Value(0));
    }
    back = static_cast<int>(record_->asLargeInt("PaymentMethodBackColour"));
    text = static_cast<int>(record_->asLargeInt("PaymentMethodTextColour"));
  }
  JvColorComboBox_PaymentMethodBackColour->setColour(asColour(back));
  JvColorComboBox_PaymentMethodTextColour->setColour(asColour(text));
  showRow();
}

// Writes both colours at every save, changed or not, and returns true without a check of its own.
// It uses record_ directly, so a row must be open when it is called.
bool TForm_PaymentMethod_Edit::beforePost() {
  record_->setValue("PaymentMethodBackColour", db::Value(asStored(JvColorComboBox_PaymentMethodBackColour->colour())));
  record_->setValue("PaymentMethodTextColour", db::Value(asStored(JvColorComboBox_PaymentMethodTextColour->colour())));
  return true;
}

// ---- list ----

TForm_PaymentMethod_List::TForm_PaymentMethod_List(QWidget* owner)
    : TableListForm(owner, "TForm_PaymentMethod_List", "Payment Methods", -1) {
  setSizeGripEnabled(true);
  ToolButton_NewPaymentMethod =
      addToolButton("ToolButton_NewPaymentMethod", "New Payment Method", nullptr, QStyle::SP_FileIcon);
  ToolButton_EditPaymentMethod =
      addToolButton("ToolButton_EditPaymentMethod", nullptr, "Edit Payment Method", QStyle::SP_FileDialogDetailedView);
  ToolButton_DeletePaymentMethod =
      addToolButton("ToolButton_DeletePaymentMethod", nullptr, "Delete Payment Method", QStyle::SP_TrashIcon);
  addToolSeparator();
  ToolButton_Refresh = addToolButton("ToolButton_Refresh", nullptr, "Refresh Current List", QStyle::SP_BrowserReload);
  addToolSeparator();
  ToolButton3 = addToolButton("ToolButton3", nullptr, "Exit", QStyle::SP_DialogCloseButton);
  ListView_PaymentMethods = addListView("ListView_PaymentMethods", {"Name", "Open Drawer"});
  // The delegate is handed this window because the colours come from entries_, which the tree
  // widget itself does not know.
  ListView_PaymentMethods->setItemDelegate(new PaymentMethodsDelegate(this, ListView_PaymentMethods));
  resize(374, 383);
  centreOverOwner(this, owner);

  connect(ToolButton_NewPaymentMethod, &QToolButton::clicked, this, [this] { newRecord(); });
  connect(ToolButton_EditPaymentMethod, &QToolButton::clicked, this, [this] { editSelected(); });
  connect(ListView_PaymentMethods, &QTreeWidget::itemDoubleClicked, this, [this] { editSelected(); });
  connect(ToolButton_DeletePaymentMethod, &QToolButton::clicked, this, [this] { deleteSelected(); });
  connect(ToolButton_Refresh, &QToolButton::clicked, this, [this] { fillList(true); });
  connect(ToolButton3, &QToolButton::clicked, this, [this] { reject(); });
}

// Rebuilds entries_ and the lines together. The entries are cleared before the query, so a failed
// select leaves no entry from the previous fill behind.
void TForm_PaymentMethod_List::fillRows() {
  entries_.clear();
  DataSet ds;
  // A select that fails leaves the list empty.
  if (!DataModule_SQLServer ||
      !DataModule_SQLServer->RunSelectQuery(ds, "EXEC sp_paymentMehods_selectPaymentMethods @includeDisabled=1"))
    return;
  // Sized once before the loop, so the reference e stays valid while a row is read. The loop stops
  // at whichever ends first, the rows or the entries.
  entries_.resize(static_cast<size_t>(ds.recordCount()));
  QList<QTreeWidgetItem*> items;
  for (size_t i = 0; !ds.eof() && i < entries_.size(); ++i, ds.next()) {
    paymentMethodListViewEntry_t& e = entries_[i];
    e.PaymentMethodId = ds.fieldByName("PaymentMethodId").asInteger();
    e.PaymentMethodBackColour = ds.fieldByName("PaymentMethodBackColour").asInteger();
    e.PaymentMethodTextColour = ds.fieldByName("PaymentMethodTextColour").asInteger();
    auto* item = new QTreeWidgetItem;
    item->setText(0, toQ(ds.fieldByName("PaymentMethodName").asString()));
    item->setText(1, ds.fieldByName("OpenCashDrawer").asBoolean() ? "True" : "False");
    // The line carries the index of its entry and not the PaymentMethodId: the third line holds 2,
    // whatever id that method has.
    item->setData(0, Qt::UserRole, static_cast<int>(i));
    items.push_back(item);
  }
  ListView_PaymentMethods->addTopLevelItems(items);
}

void TForm_PaymentMethod_List::sizeColumns() {
  ListView_PaymentMethods->setColumnWidth(0, 120);
  ListView_PaymentMethods->setColumnWidth(1, 100);
}

// The base class returns the selected line's data, which here is an index into entries_. This
// override turns it into the PaymentMethodId. No selection, or an index outside the entries, gives
// -1, which callers must test before using the id.
int TForm_PaymentMethod_List::getSelectedId() const {
  const int entry = TableListForm::getSelectedId();
  if (entry < 0 || static_cast<size_t>(entry) >= entries_.size()) return -1;
  return entries_[static_cast<size_t>(entry)].PaymentMethodId;
}

void TForm_PaymentMethod_List::ListView_PaymentMethodsCustomDrawItem(int line, QStyleOptionViewItem& option) const {
  const QTreeWidgetItem* item = ListView_PaymentMethods->topLevelItem(line);
  if (!item) return;
  const int entry = item->data(0, Qt::UserRole).toInt();
  // A line whose index has no entry is left in the colours the base delegate gave it.
  if (entry < 0 || static_cast<size_t>(entry) >= entries_.size()) return;
  const PaymentMethodDrawColours c = paymentMethodDrawColours(entries_[static_cast<size_t>(entry)], option.palette);
  option.backgroundBrush = c.background;
  if (c.ownText) option.palette.setColor(QPalette::Text, c.text);
}

// Id -1 makes the editor's load prepare a new row.
void TForm_PaymentMethod_List::newRecord() { openEditor<TForm_PaymentMethod_Edit>(-1); }

void TForm_PaymentMethod_List::editSelected() { editSelectedIn<TForm_PaymentMethod_Edit>(); }

// The checks run in order and the first that fails ends the deletion: a selection, more than one
// listed method, no invoice payment using it, then the user's Yes. The list is filled again only
// after the delete has gone through.
void TForm_PaymentMethod_List::deleteSelected() {
  const int id = getSelectedId();
  if (id == -1) return;
  // Counted over the listed lines, hidden methods included.
  if (ListView_PaymentMethods->topLevelItemCount() <= 1) {
    showMessageBox(this, "Cannot Delete", "At least one payment method must exist", MsgIcon::Error, MsgOk);
    return;
  }
  DataSet ds;
  // Only the existence of a payment matters here, so finding a single row is enough to refuse.
  if (mainDatabase().selectRow(ds, "select fkPaymentMethodId from InvoicePayments where fkPaymentMethodId=" +
                                       std::to_string(id))) {
    showMessageBox(this, "Cannot Delete", "This payment method cannot be deleted because it is being used by 1 or more invoices",
                   MsgIcon::Error, MsgOk);
    return;
  }
  if (showMessageBox(this, "Confirm", "If a payment method is in use, deletion will fail.\n\nAttempt to delete now?",
                     MsgIcon::None, MsgYes | MsgNo) != MsgYes)
    return;
  // A method still referred to elsewhere is refused by the database: the error leaves here.
  mainDatabase().RunExecQuery("delete from PaymentMethods where PaymentMethodId=" + std::to_string(id));
  fillList(true);
}
