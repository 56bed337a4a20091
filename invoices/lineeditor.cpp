/*
 * Runs the modal dialog in which one invoice line is edited, and writes the result back to the
 * caller's line only when Save succeeds. loadLine copies that line into workingLine and fills the
 * controls from it. From then on a change of quantity, price, VAT or discount goes through
 * updateTotals, which applies the controls to a further copy, keeps that copy if its totals can be
 * calculated, and shows them. The linked item is looked up separately and supplies the two prices
 * behind the "Use Full Price" and "Use Discounted Price" buttons. Save checks the controls again,
 * logs what changed and assigns workingLine to the caller's line; Cancel and Escape leave that
 * line as it was.
 */
#include "invoices/lineeditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextCursor>
#include <QVBoxLayout>

#include <charconv>
#include <cfloat>
#include <cmath>

#include "core/remoteoptions.h"
#include "invoices/invoicerecords.h"
#include "invoices/linediscount.h"
#include "invoices/pricebox.h"
#include "invoices/vatcodeframes.h"
#include "invoices/vathelpers.h"
#include "items/itemeditor.h"
#include "items/items.h"
#include "operators/operator.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include "platform/qtext.h"
#include "ui/controls.h"
#include "ui/entrydialogs.h"
#include "ui/pickers.h"
#include "ui/validate.h"
#include "values/converterror.h"
#include "values/currencytext.h"

namespace {

// A quantity as the line counts it, to four decimals without trailing zeros.
std::string heldQuantityText(float quantity) {
  // Large enough for any finite float: at most 39 digits before the point, plus a sign, the point
  // and four decimals, 45 characters in all.
  char buffer[64];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(quantity), std::chars_format::fixed, 4);
  std::string text(buffer, result.ptr);
  while (!text.empty() && text.back() == '0') text.pop_back();
  // Zeros are stripped only as far as the point, so whole numbers keep theirs: "2.5000" becomes
  // "2.5", and "100.0000" becomes "100." and then "100".
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

// Counted in QString's UTF-16 units, so a character outside the basic plane, such as most emoji,
// takes two.
constexpr int kMaxDescriptionLength = 2048;

QLabel* boldLabel(QWidget* parent, const char* name) {
  auto* label = makeControl<QLabel>(parent, name);
  QFont font = label->font();
  font.setBold(true);
  label->setFont(font);
  return label;
}

// A coloured strip holding one button or two texts.
QWidget* panel(QWidget* parent, const char* name, const char* colour) {
  auto* p = makeControl<QFrame>(parent, name);
  p->setAutoFillBackground(true);
  // The selector names this one frame. QLabel is itself a QFrame, so a plain "QFrame" rule would
  // also paint the labels inside the strip.
  p->setStyleSheet(QString("QFrame#%1 { background-color: %2; border-radius: 3px; }").arg(name, colour));
  return p;
}

// Two values stand for "no item": -1 and the configured NoItemId. Both have to be tested before an
// item id is used for a lookup.
bool hasItem(const InvoiceLine& line) {
  return line.getItemId() != -1 && line.getItemId() != remoteOptions.NoItemId;
}

// The gross of an item price line, with the rate its VAT code adds when that is not zero.
std::string itemPriceText(const InvoiceLine& line) {
  std::string code;
  Currency rate;
  vatHelpers::getVatCodeRate(line.getVatCodeId(), code, rate);
  std::string text = formatCurrency(line.getLineTotal(), true);
  if (!rate.isZero()) text += " (includes " + formatCurrency1dp(rate) + "% VAT)";
  return text;
}

// The text reaches the operator only through Save; updateTotals gets it too, but just shows zero
// totals.
std::string amountTooLarge(const MoneyOverflowError& e) { return std::string("Amount too large.  ") + e.what(); }

}  // namespace

// Creates the controls, lays them out and connects the signals last, so nothing done to the
// controls during construction reaches this class's handlers. The dialog holds no line until
// loadLine is called.
TForm_EditLine::TForm_EditLine(QWidget* owner) : QDialog(owner) {
  setObjectName("TForm_EditLine");
  setWindowTitle("Edit Invoice Line");

  // The line itself.
  Label_LineDescription = makeControl<QLabel>(this, "Label_LineDescription", "Line Description");
  Memo_LineDescription = makeControl<QPlainTextEdit>(this, "Memo_LineDescription");
  // Tab moves on to the next control instead of typing a tab character into the description.
  Memo_LineDescription->setTabChangesFocus(true);
  Memo_LineDescription->setMinimumHeight(60);
  Label_LineDescription->setBuddy(Memo_LineDescription);
  Label_Qty = makeControl<QLabel>(this, "Label_Qty", "Qty");
  Edit_Qty = makeControl<QLineEdit>(this, "Edit_Qty");
  // The decimal point counts as well: "1234.567" just fits. The limit alone does not make a
  // quantity exact, which is why Save compares it with its single precision value.
  Edit_Qty->setMaxLength(8);
  Edit_Qty->setMaximumWidth(90);
  Label_Qty->setBuddy(Edit_Qty);
  Frame_PriceBox_Price = makeControl<TFrame_PriceBox>(this, "Frame_PriceBox_Price");
  Frame_VatCode1 = makeControl<TFrame_VatCode>(this, "Frame_VatCode1");

  GroupBox_ManualDiscount = makeControl<QGroupBox>(this, "GroupBox_ManualDiscount");
  GroupBox_ManualDiscount->setTitle("Manual Discount");
  Frame_LineDiscount1 = makeControl<TFrame_LineDiscount>(GroupBox_ManualDiscount, "Frame_LineDiscount1");
  (new QVBoxLayout(GroupBox_ManualDiscount))->addWidget(Frame_LineDiscount1);

  // The linked item.
  GroupBox_LinkedItem = makeControl<QGroupBox>(this, "GroupBox_LinkedItem");
  GroupBox_LinkedItem->setTitle("Linked Item");
  Label_ItemNumber = makeControl<QLabel>(GroupBox_LinkedItem, "Label_ItemNumber", "Item Number Link");
  Edit_ItemNumber = makeControl<QLineEdit>(GroupBox_LinkedItem, "Edit_ItemNumber");
  // Shows the link and is not typed in. Its text doubles as the mark for "an item is linked":
  // updateStatusVisibility and Save test whether it is empty, so whatever changes the link must
  // set this text too.
  Edit_ItemNumber->setReadOnly(true);
  Label_ItemNumber->setBuddy(Edit_ItemNumber);
  Button_ChangeItem = makeControl<QPushButton>(GroupBox_LinkedItem, "Button_ChangeItem", "Change");
  Button_ViewItem = makeControl<QPushButton>(GroupBox_LinkedItem, "Button_ViewItem", "View");
  Label_ItemPriceCaption = makeControl<QLabel>(GroupBox_LinkedItem, "Label_ItemPriceCaption", "Item Price:");
  Label_ItemPrice = makeControl<QLabel>(GroupBox_LinkedItem, "Label_ItemPrice");
  Label_ItemPrice2Caption = makeControl<QLabel>(GroupBox_LinkedItem, "Label_ItemPrice2Caption", "Item Price 2:");
  Label_ItemPrice2 = makeControl<QLabel>(GroupBox_LinkedItem, "Label_ItemPrice2");
  auto* linked = new QGridLayout(GroupBox_LinkedItem);
  linked->addWidget(Label_ItemNumber, 0, 0);
  linked->addWidget(Edit_ItemNumber, 0, 1);
  linked->addWidget(Button_ChangeItem, 0, 2);
  linked->addWidget(Button_ViewItem, 0, 3);
  linked->addWidget(Label_ItemPriceCaption, 1, 0);
  linked->addWidget(Label_ItemPrice, 1, 1, 1, 3);
  linked->addWidget(Label_ItemPrice2Caption, 2, 0);
  linked->addWidget(Label_ItemPrice2, 2, 1, 1, 3);

  // The status the item is to get.
  GroupBox_NewItemStatus = makeControl<QGroupBox>(this, "GroupBox_NewItemStatus");
  GroupBox_NewItemStatus->setTitle("New Item Status");
  CheckBox_ChangeItemStatus = makeControl<QCheckBox>(GroupBox_NewItemStatus, "CheckBox_ChangeItemStatus",
                                                     "Set New Item Status When Invoice is Saved");
  Frame_StatusPicker1 = makeControl<TFrame_StatusPicker>(GroupBox_NewItemStatus, "Frame_StatusPicker1");
  Frame_StatusPicker1->setLabel("Change Status To");
  auto* status = new QVBoxLayout(GroupBox_NewItemStatus);
  status->addWidget(CheckBox_ChangeItemStatus);
  status->addWidget(Frame_StatusPicker1);

  // The totals, the discount they include and the dual-price buttons.
  GroupBox_LineTotals = makeControl<QGroupBox>(this, "GroupBox_LineTotals");
  GroupBox_LineTotals->setTitle("Line Totals");
  Label_SubTotal = makeControl<QLabel>(GroupBox_LineTotals, "Label_SubTotal");
  Label_VatTotal = makeControl<QLabel>(GroupBox_LineTotals, "Label_VatTotal");
  Label_LineTotal = boldLabel(GroupBox_LineTotals, "Label_LineTotal");
  auto* lineTotalCaption = boldLabel(GroupBox_LineTotals, "Label_LineTotalCaption");
  lineTotalCaption->setText("Line Total");
  for (QLabel* value : {Label_SubTotal, Label_VatTotal, Label_LineTotal})
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  Panel_Discount_Summary = panel(GroupBox_LineTotals, "Panel_Discount_Summary", "rgb(192, 64, 0)");
  Label_DiscountSummary = boldLabel(Panel_Discount_Summary, "Label_DiscountSummary");
  Label_FullPriceSummary = boldLabel(Panel_Discount_Summary, "Label_FullPriceSummary");
  for (QLabel* text : {Label_DiscountSummary, Label_FullPriceSummary}) text->setStyleSheet("color: white;");
  auto* summary = new QVBoxLayout(Panel_Discount_Summary);
  summary->setContentsMargins(6, 3, 6, 3);
  summary->addWidget(Label_DiscountSummary);
  summary->addWidget(Label_FullPriceSummary);
  Panel_UseFullPrice = panel(GroupBox_LineTotals, "Panel_UseFullPrice", "rgb(0, 160, 0)");
  Button_UseFullPrice = makeControl<QPushButton>(Panel_UseFullPrice, "Button_UseFullPrice", "Use Full Price");
  (new QVBoxLayout(Panel_UseFullPrice))->addWidget(Button_UseFullPrice);
  Panel_UseDiscountedPrice = panel(GroupBox_LineTotals, "Panel_UseDiscountedPrice", "rgb(230, 160, 0)");
  Button_UseDiscountedPrice = makeControl<QPushButton>(Panel_UseDiscountedPrice, "Button_UseDiscountedPrice",
                                                       "Use Discounted Price (apply discount)");
  (new QVBoxLayout(Panel_UseDiscountedPrice))->addWidget(Button_UseDiscountedPrice);
  auto* totals = new QGridLayout(GroupBox_LineTotals);
  totals->addWidget(new QLabel("Subtotal", GroupBox_LineTotals), 0, 0);
  totals->addWidget(Label_SubTotal, 0, 1);
  totals->addWidget(new QLabel("VAT", GroupBox_LineTotals), 1, 0);
  totals->addWidget(Label_VatTotal, 1, 1);
  totals->addWidget(lineTotalCaption, 2, 0);
  totals->addWidget(Label_LineTotal, 2, 1);
  totals->addWidget(Panel_Discount_Summary, 3, 0, 1, 2);
  totals->addWidget(Panel_UseFullPrice, 4, 0, 1, 2);
  totals->addWidget(Panel_UseDiscountedPrice, 5, 0, 1, 2);

  Button_Save = makeControl<QPushButton>(this, "Button_Save", "Save");
  Button_Cancel = makeControl<QPushButton>(this, "Button_Cancel", "Cancel");
  // Buttons in a QDialog are auto-default unless told otherwise, and Enter would press whichever
  // has the focus. findChildren searches all levels, so the buttons inside the embedded frames are
  // covered as well; this must therefore come after every button has been made.
  for (QPushButton* b : findChildren<QPushButton*>()) b->setAutoDefault(false);
  Button_Save->setDefault(true);

  auto* left = new QVBoxLayout;
  left->addWidget(Label_LineDescription);
  left->addWidget(Memo_LineDescription, 1);
  auto* qty = new QHBoxLayout;
  qty->addWidget(Label_Qty);
  qty->addWidget(Edit_Qty);
  qty->addStretch();
  left->addLayout(qty);
  left->addWidget(Frame_PriceBox_Price);
  left->addWidget(Frame_VatCode1);
  left->addWidget(GroupBox_ManualDiscount);
  auto* right = new QVBoxLayout;
  right->addWidget(GroupBox_LinkedItem);
  right->addWidget(GroupBox_NewItemStatus);
  right->addWidget(GroupBox_LineTotals);
  right->addStretch();
  auto* columns = new QHBoxLayout;
  columns->addLayout(left, 1);
  columns->addLayout(right, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(Button_Save);
  buttons->addWidget(Button_Cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(columns, 1);
  layout->addLayout(buttons);
  resize(820, 560);

  Edit_Qty->installEventFilter(this);
  connect(Memo_LineDescription, &QPlainTextEdit::textChanged, this, [this] {
    // Setting the shortened text emits textChanged again; the nested call finds the length at the
    // limit and returns here, which ends the recursion.
    if (Memo_LineDescription->toPlainText().size() <= kMaxDescriptionLength) return;
    Memo_LineDescription->setPlainText(Memo_LineDescription->toPlainText().left(kMaxDescriptionLength));
    // setPlainText puts the cursor at the start, so it is moved back to the end, where typing can
    // go on.
    Memo_LineDescription->moveCursor(QTextCursor::End);
  });
  connect(Edit_Qty, &QLineEdit::textChanged, this, &TForm_EditLine::Edit_QtyChange);
  // After the frames' own handlers: they have refreshed their displays by then.
  connect(Frame_PriceBox_Price->Edit_Price, &QLineEdit::textChanged, this, &TForm_EditLine::Frame_PriceBox_PriceChange);
  connect(Frame_PriceBox_Price->ComboBox_VatCalcMethod, &QComboBox::currentIndexChanged, this,
          &TForm_EditLine::Frame_PriceBox_VatCalcMethodChange);
  connect(Frame_VatCode1->Button1, &QPushButton::clicked, this, &TForm_EditLine::Frame_VatCode1Change);
  connect(Frame_LineDiscount1->PageControl_DiscountType, &QTabWidget::currentChanged, this, [this] {
    if (!loading) updateTotals();
  });
  for (QLineEdit* edit : {Frame_LineDiscount1->Edit_DiscountPercentage, Frame_LineDiscount1->Edit_DiscountAmount})
    connect(edit, &QLineEdit::textChanged, this, [this] {
      if (!loading) updateTotals();
    });
  // Needs no loading guard: it reads only the item number text and the check box, and loadLine
  // calls it again once both are filled.
  connect(CheckBox_ChangeItemStatus, &QCheckBox::toggled, this, [this] { updateStatusVisibility(); });
  connect(Button_ChangeItem, &QPushButton::clicked, this, &TForm_EditLine::Button_ChangeItemClick);
  connect(Button_ViewItem, &QPushButton::clicked, this, &TForm_EditLine::Button_ViewItemClick);
  connect(Button_UseFullPrice, &QPushButton::clicked, this, &TForm_EditLine::Button_UseFullPriceClick);
  connect(Button_UseDiscountedPrice, &QPushButton::clicked, this, &TForm_EditLine::Button_UseDiscountedPriceClick);
  connect(Button_Save, &QPushButton::clicked, this, &TForm_EditLine::Button_SaveClick);
  connect(Button_Cancel, &QPushButton::clicked, this, &TForm_EditLine::Button_CancelClick);
}

// Returns true only when Save has written to line; after Cancel or Escape line is unchanged. isNew
// affects the window title and whether the description may be edited without the operator's right
// to do so.
bool TForm_EditLine::editLine(QWidget* owner, InvoiceLine& line, bool isNew) {
  TForm_EditLine editor(owner);
  editor.loadLine(line, isNew);
  showModal(editor);
  return editor.wasSaved();
}

// Must be called before the dialog is shown. The caller's line is kept by address, because Save
// writes through it, so it has to outlive the editing.
void TForm_EditLine::loadLine(InvoiceLine& line, bool isNew) {
  // Filling the controls emits their change signals. Without this guard the first of them would
  // run updateTotals while later controls still hold old contents, and those would be taken into
  // workingLine.
  loading = true;
  saved = false;
  callerLine = &line;
  workingLine = line;
  setWindowTitle(isNew ? "New Invoice Line" : "Edit Invoice Line");
  Frame_VatCode1->setVatCodeId(line.getVatCodeId(), true);
  Frame_PriceBox_Price->setPrice(line.getPrice(), line.getVatCodeId(), line.getVatCalcMethod());
  Edit_Qty->setText(toQ(invoices::quantityText(line.getQuantity())));
  Memo_LineDescription->clear();
  Memo_LineDescription->setPlainText(toQ(line.getDescription()));
  Frame_LineDiscount1->setDiscount(line.getDiscount());
  // An item that is gone shows no number, as a line without an item.
  const int itemNumber = hasItem(line) ? getItemNumber(line.getItemId()) : -1;
  Edit_ItemNumber->setText(itemNumber > 0 ? QString::number(itemNumber) : QString());
  CheckBox_ChangeItemStatus->setChecked(line.getChangeItemStatus());
  Frame_StatusPicker1->setLabel("Change Status To");
  Frame_StatusPicker1->load(line.getNewItemStatusId());
  // A status that is not listed is not chosen: Save then asks for one rather than taking
  // whichever status happens to be first.
  if (Frame_StatusPicker1->getSelectedStatusId() != line.getNewItemStatusId())
    Frame_StatusPicker1->ComboBox_Status->setCurrentIndex(-1);
  // The handlers were held back until now, so the totals, the status controls and the linked item
  // are each brought up to date once, from the completely filled controls.
  loading = false;
  updateTotals();
  updateStatusVisibility();
  updateLinkedItem();
  // For a new line the right is not asked at all, since the description still has to be written.
  Memo_LineDescription->setEnabled(isNew || currentOperator.checkAllowEditInvoiceLineDescriptions(false));
  const bool statusAllowed = currentOperator.checkAllowChangeInvoiceItemStatus(false);
  // Disabling only stops the operator from changing them. Save still reads both controls, so the
  // loaded values of a line with a linked item survive an edit by someone without this right.
  CheckBox_ChangeItemStatus->setEnabled(statusAllowed);
  Frame_StatusPicker1->setEnabled(statusAllowed);
}

// ---- the totals ----

bool TForm_EditLine::readQuantity(double& quantity) const {
  quantity = 0;
  const std::string text = fromQ(Edit_Qty->text().trimmed());
  if (text.empty()) return true;
  double value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it cannot use, so "12x" would pass as 12 without the
  // comparison of the end pointer. It also accepts "inf" and "nan", which isfinite turns away. A
  // value such as 1e39 is a good double but beyond FLT_MAX, and the later conversion to float
  // could not hold it.
  if (result.ec != std::errc() || result.ptr != text.data() + text.size() || !std::isfinite(value) ||
      std::fabs(value) > FLT_MAX)
    return false;
  quantity = value;
  return true;
}

// Copies quantity, price, VAT and discount from the controls into line and recalculates it. On
// overflow it returns false with the reason in error, and line may be left partly changed, so
// callers pass a copy. Description, item link and item status are not touched here.
bool TForm_EditLine::applyControls(InvoiceLine& line, std::string& error) const {
  double quantity = 0;
  // The result is not needed: quantity is 0 for unreadable text, and the totals then show a line
  // of quantity 0. Save makes its own call beforehand to refuse such text.
  readQuantity(quantity);
  try {
    line.setQuantity(static_cast<float>(quantity));
    line.setPrice(Frame_PriceBox_Price->getPrice());
    line.setVatCalcMethod(Frame_PriceBox_Price->getVatCalcMethod());
    line.setVatCodeId(Frame_VatCode1->getVatCodeId());
    line.setDiscount(Frame_LineDiscount1->getDiscount());
    // Comes last because the totals depend on all the values set above.
    line.recalculate();
  } catch (const MoneyOverflowError& e) {
    error = amountTooLarge(e);
    return false;
  }
  return true;
}

void TForm_EditLine::updateTotals() {
  // Applied to a copy: a line whose totals money cannot hold shows zero totals, and Save
  // refuses it with the reason.
  InvoiceLine line = workingLine;
  std::string error;
  const bool valid = applyControls(line, error);
  // On overflow workingLine keeps the last values that could be calculated, including its item
  // link, and the next change starts from there.
  if (valid) workingLine = line;
  showTotals(valid);
}

// With valid false the amounts read zero and the discount strip is hidden, so totals from an
// earlier state do not stay beside controls that no longer match them.
void TForm_EditLine::showTotals(bool valid) {
  const InvoiceLine none;
  const InvoiceLine& line = valid ? workingLine : none;
  Label_SubTotal->setText(toQ(formatCurrency(valid ? line.getSubTotal() : Currency(), true)));
  Label_VatTotal->setText(toQ(formatCurrency(valid ? line.getTaxTotal() : Currency(), true)));
  Label_LineTotal->setText(toQ(formatCurrency(valid ? line.getLineTotal() : Currency(), true)));
  const Currency discount = valid ? line.getDiscountGrossTotal() : Currency();
  if (discount.isZero()) {
    Panel_Discount_Summary->hide();
    Label_DiscountSummary->clear();
    Label_FullPriceSummary->clear();
    return;
  }
  Label_DiscountSummary->setText(toQ("Includes gross discount of " + formatCurrency(discount, true)));
  // The line total already has the discount taken off, so adding it back gives the full price: a
  // total of 90.00 with a discount of 10.00 shows 100.00.
  Label_FullPriceSummary->setText(toQ("Full price " + formatCurrency(line.getLineTotal() + discount, true)));
  Panel_Discount_Summary->show();
}

// ---- the change handlers ----

void TForm_EditLine::Edit_QtyChange() {
  if (!loading) updateTotals();
}

void TForm_EditLine::Frame_PriceBox_PriceChange() {
  if (!loading) updateTotals();
}

void TForm_EditLine::Frame_PriceBox_VatCalcMethodChange() {
  if (!loading) updateTotals();
}

void TForm_EditLine::Frame_VatCode1Change() {
  if (loading) return;
  // Whatever the frame holds after its own Change (the right refused or the picker cancelled
  // leave it as it was).
  Frame_PriceBox_Price->setVatCodeId(Frame_VatCode1->getVatCodeId());
  // Follows the call above because applyControls reads the price and the calculation method from
  // the price box, which must know the new VAT code by then.
  updateTotals();
}

// ---- status and linked item ----

void TForm_EditLine::updateStatusVisibility() {
  // Without a linked item there is no status to change, so both controls go, whatever the check
  // box holds. With one, the picker appears only while the box is ticked.
  if (Edit_ItemNumber->text().isEmpty()) {
    CheckBox_ChangeItemStatus->hide();
    Frame_StatusPicker1->hide();
    return;
  }
  CheckBox_ChangeItemStatus->show();
  Frame_StatusPicker1->setVisible(CheckBox_ChangeItemStatus->isChecked());
}

void TForm_EditLine::hideLinkedItemPrices() {
  for (QWidget* w : std::initializer_list<QWidget*>{Label_ItemPriceCaption, Label_ItemPrice, Label_ItemPrice2Caption,
                                                    Label_ItemPrice2, Panel_UseFullPrice, Panel_UseDiscountedPrice})
    w->hide();
}

// Reads the item's two prices afresh, so it is called after loading, after another item is linked
// and after the item has been viewed. It also sets fullGross, discountedGross, difference and
// fullUnitPrice, from which the two price buttons work. Each path that returns before setting them
// hides those buttons, so they cannot be pressed with values left from another item.
void TForm_EditLine::updateLinkedItem() {
  if (workingLine.getItemId() == remoteOptions.NoItemId || workingLine.getItemId() == -1) {
    hideLinkedItemPrices();
    return;
  }
  InvoiceLine first;
  InvoiceLine second;
  try {
    loadItemPriceLines(workingLine.getItemId(), first, second);
  } catch (const MoneyOverflowError&) {
    // Prices whose totals money cannot hold offer nothing to charge.
    hideLinkedItemPrices();
    return;
  }
  Label_ItemPrice->setText(toQ(itemPriceText(first)));
  Label_ItemPrice2->setText(toQ(itemPriceText(second)));
  for (QWidget* w :
       std::initializer_list<QWidget*>{Label_ItemPriceCaption, Label_ItemPrice, Label_ItemPrice2Caption, Label_ItemPrice2})
    w->show();
  if (!remoteOptions.ShowDualPriceDiscountButtons) {
    Panel_UseFullPrice->hide();
    Panel_UseDiscountedPrice->hide();
    return;
  }
  // Neither price is the full one by position; the higher gross total decides. With totals of
  // 80.00 and 100.00 the second is full and difference is 20.00. Equal totals take the first as
  // full and give a difference of zero. The difference is therefore never negative.
  const bool firstIsFull = first.getLineTotal() >= second.getLineTotal();
  const InvoiceLine& full = firstIsFull ? first : second;
  const InvoiceLine& discounted = firstIsFull ? second : first;
  fullGross = full.getLineTotal();
  discountedGross = discounted.getLineTotal();
  difference = fullGross - discountedGross;
  fullUnitPrice = full.getPrice();
  Button_UseFullPrice->setText(toQ("Use Full Price " + formatCurrency(fullGross, true)));
  Panel_UseFullPrice->show();
  // With equal prices there is no discount to offer, and the full price button stays alone.
  if (difference.isZero()) {
    Panel_UseDiscountedPrice->hide();
    return;
  }
  Button_UseDiscountedPrice->setText(toQ("Use Discounted Price " + formatCurrency(discountedGross, true) + " (apply " +
                                         formatCurrency(difference, true) + " discount)"));
  Panel_UseDiscountedPrice->show();
}

void TForm_EditLine::Button_ChangeItemClick() {
  TForm_EnterItemNumber dialog(this);
  dialog.setup();
  showModal(dialog);
  if (!dialog.wasConfirmed()) return;
  // Price, description and VAT code stay as they are.
  workingLine.setItemId(dialog.getItemId());
  // Set before the two calls below, as updateStatusVisibility goes by this text. Choosing no item
  // empties it.
  Edit_ItemNumber->setText(workingLine.getItemId() == remoteOptions.NoItemId ? QString()
                                                                             : QString::number(dialog.getItemNumber()));
  updateStatusVisibility();
  updateLinkedItem();
}

void TForm_EditLine::Button_ViewItemClick() {
  if (!hasItem(workingLine)) return;
  {
    // The enclosing block destroys the item editor before the prices are read again, so a price
    // changed there shows in the labels and buttons.
    TForm_EditItem editor(this);
    if (editor.loadItem(workingLine.getItemId(), false)) showModal(editor);
  }
  updateLinkedItem();
}

// Replaces the typed price by the item's full unit price and removes any discount. Setting the
// price text can already trigger updateTotals while the old discount is still in the frame; the
// call at the end settles the totals with both in place.
void TForm_EditLine::Button_UseFullPriceClick() {
  Frame_PriceBox_Price->Edit_Price->setText(toQ(formatCurrency(fullUnitPrice, false)));
  Frame_LineDiscount1->setDiscount(Discount());
  updateTotals();
}

void TForm_EditLine::Button_UseDiscountedPriceClick() {
  Frame_PriceBox_Price->Edit_Price->setText(toQ(formatCurrency(fullUnitPrice, false)));
  Discount discount;
  // The line is charged at the full price less a fixed amount, so the reduction stays visible as a
  // discount: for item prices of 100.00 and 80.00 the amount is 20.00. No reason is filled in;
  // where the organisation asks for one, Save refuses the line until the operator picks it.
  discount.set(Discount::kAmount, Currency(), difference, remoteOptions.NoDiscountReasonId);
  Frame_LineDiscount1->setDiscount(discount);
  updateTotals();
}

// ---- saving ----

void TForm_EditLine::Button_SaveClick() {
  const auto refuse = [this](const std::string& text) { showMessageBox(this, "", text, MsgIcon::Error); };
  workingLine.setDiscount(Frame_LineDiscount1->getDiscount());
  if (Memo_LineDescription->toPlainText().isEmpty()) return refuse("Please enter a description");
  if (Frame_PriceBox_Price->Edit_Price->text().isEmpty()) return refuse("Please enter a price");
  if (!Frame_PriceBox_Price->hasValidPrice()) return refuse("Please enter a valid price");
  // Must be tested on its own, because readQuantity accepts empty text as 0.
  if (Edit_Qty->text().isEmpty()) return refuse("Please enter a quantity");
  double typedQuantity = 0;
  Currency quantity;
  try {
    if (!readQuantity(typedQuantity)) return refuse("Please enter a valid quantity");
    // The same text is read a second time as an exact decimal. That value is the yardstick below
    // for what single precision makes of the number.
    quantity = textToCurrency(fromQ(Edit_Qty->text()));
  } catch (const ConvertError&) {
    return refuse("Please enter a valid quantity");
  }
  if (quantity <= Currency()) return refuse("Quantity must be greater than zero");
  // The line keeps its quantity in single precision and counts it to four decimals: a quantity
  // that comes out otherwise would be charged for another amount than the one typed.
  const float held = static_cast<float>(typedQuantity);
  // Typing 16777217 gives a float of 16777216, so the two differ and the message names 16777216 as
  // what the line would hold. 0.1 is not exact in a float either, but to four decimals it is still
  // 0.1000 and passes.
  if (Currency::fromDouble(static_cast<double>(held)) != quantity)
    return refuse("A quantity of " + fromQ(Edit_Qty->text().trimmed()) +
                  " cannot be kept exactly; the line would hold " + heldQuantityText(held) +
                  ".  Please enter a quantity of fewer digits.");
  InvoiceLine line = workingLine;
  std::string error;
  // The controls are applied once more because workingLine may be behind them: choosing only
  // another discount reason does not run updateTotals, and an overflow leaves the older values in
  // place.
  if (!applyControls(line, error)) return refuse(error);
  // A fixed discount has to be measured against the gross before any discount. With 30.00 off a
  // line of 50.00, line itself already totals 20.00, and comparing with that would refuse a
  // discount that is allowed. The discount is taken off a copy, so line keeps it.
  const Currency gross = [&line] {
    InvoiceLine undiscounted = line;
    undiscounted.setDiscount(Discount());
    undiscounted.recalculate();
    return undiscounted.getLineTotal();
  }();
  if (const std::string refusal = Frame_LineDiscount1->getRefusal(&gross); !refusal.empty()) return refuse(refusal);
  // Goes by the number shown, not by the item id. A line whose item is gone shows no number and
  // hides the check box, so a tick left in it is saved as false.
  const bool linked = !Edit_ItemNumber->text().isEmpty();
  const bool changeStatus = linked && CheckBox_ChangeItemStatus->isChecked();
  const int statusId = Frame_StatusPicker1->getSelectedStatusId();
  // -1 means that nothing is selected in the picker. That matters only when the status is really
  // to be changed.
  if (changeStatus && statusId == -1) return refuse("Please select the new item status");

  line.setChangeItemStatus(changeStatus);
  // Without a status chosen (and none asked for) the line keeps its own.
  if (statusId != -1) line.setNewItemStatusId(statusId);
  line.setDescription(fromQ(Memo_LineDescription->toPlainText()));
  workingLine = line;

  const std::string number = workingLine.getItemNumberText();
  currentOperator.logActivity("Edited invoice line for item " + number + ".");
  // This comparison and the next need the caller's line as it was before editing, so they have to
  // stay ahead of the assignment that overwrites it.
  if (workingLine.getChangeItemStatus() != callerLine->getChangeItemStatus())
    currentOperator.logActivity(workingLine.getChangeItemStatus()
                                    ? "Enabled 'change item status' for item " + number + " in invoice line."
                                    : "Disabled 'change item status' for item " + number +
                                          " in invoice line.  This item's status will not be changed when invoice "
                                          "is saved.");
  if (workingLine.getNewItemStatusId() != callerLine->getNewItemStatusId())
    currentOperator.logActivity("Changed 'new item status' for item " + number +
                                " in invoice line.  This item's status will be changed to " +
                                Frame_StatusPicker1->getSelectedStatusName() + " when the invoice is saved.");
  *callerLine = workingLine;
  // editLine reports this flag to its caller, so it is set only once the caller's line has been
  // written.
  saved = true;
  accept();
}

void TForm_EditLine::Button_CancelClick() { reject(); }

// ---- keys ----

bool TForm_EditLine::eventFilter(QObject* watched, QEvent* event) {
  // Returning true swallows the key, so a letter never reaches the edit. Only key presses are
  // filtered; text pasted from the context menu does not pass here, which is one reason why Save
  // checks the quantity again.
  if (watched == Edit_Qty && event->type() == QEvent::KeyPress) {
    const char c = keyEventChar(static_cast<QKeyEvent*>(event));
    // Keys that type nothing, Tab, Enter and Escape belong to the window.
    if (c != 0 && c != 9 && c != 13 && c != 27 && !isNumericEntryKey(c)) return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TForm_EditLine::keyPressEvent(QKeyEvent* event) {
  // Escape anywhere closes without saving.
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    reject();
    return;
  }
  // Enter is handled by QDialog, which clicks the default button, Save. In the description Enter
  // starts a new line instead, as the text box uses the key itself.
  QDialog::keyPressEvent(event);
}
