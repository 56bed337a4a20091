/*
 * Lets the user enter a discount for invoice lines, as nothing, a percentage or a fixed amount
 * with a reason, in a frame that the dialog at the end wraps with OK and Cancel. The chosen tab is
 * the discount's type, and the typed texts stay unparsed until a getter reads them. A caller first
 * gives the frame a discount, which also loads the reasons, then asks for a refusal text, and
 * takes the discount once that text is empty. Key filtering keeps most bad input out while typing,
 * but the check on the parsed value is what decides.
 */
#include "invoices/linediscount.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/datamodule_sqlserver.h"
#include "core/remoteoptions.h"
#include "operators/operator.h"
#include "platform/messagebox.h"
#include "platform/qtext.h"
#include "ui/controls.h"
#include "ui/validate.h"
#include "values/converterror.h"
#include "values/currencytext.h"

namespace {

// The typed value; false (and 0) for text that is no number. Empty text is 0.
bool readAmount(const QLineEdit* edit, Currency& value) {
  // The conversion throws on text it cannot read. Catching that here gives callers a plain yes or
  // no and a zero value, never a half-read one.
  try {
    value = textToCurrency(fromQ(edit->text()));
    return true;
  } catch (const ConvertError&) {
    value = Currency();
    return false;
  }
}

// Lets negative lines be compared by size: a discount of -5 on a line of -20 compares 5 with 20
// and is accepted, while -25 is too large.
Currency magnitude(Currency value) { return value < Currency() ? -value : value; }

// A whole percentage without decimals, any other with three ("12.500").
std::string percentageText(Currency percentage) {
  std::string text = formatCurrency3dp(percentage);
  // The size test comes first because size() is unsigned: for a text shorter than four characters
  // the subtraction would wrap round and compare would throw.
  if (text.size() >= 4 && text.compare(text.size() - 4, 4, ".000") == 0) text.resize(text.size() - 4);
  return text;
}

}  // namespace

// ---- the discount frame ----

TFrame_LineDiscount::TFrame_LineDiscount(QWidget* parent) : QFrame(parent) {
  setObjectName("TFrame_LineDiscount");
  PageControl_DiscountType = makeControl<QTabWidget>(this, "PageControl_DiscountType");
  // Tabs drawn as a row of buttons, the chosen one pressed.
  PageControl_DiscountType->setDocumentMode(true);
  PageControl_DiscountType->setStyleSheet(
      "QTabBar::tab { border: 1px solid palette(mid); border-radius: 3px; padding: 4px 14px; margin: 2px; "
      "background: palette(button); }"
      "QTabBar::tab:selected { background: palette(highlight); color: palette(highlighted-text); }");
  TabSheet_None = makeControl<QWidget>(PageControl_DiscountType, "TabSheet_None");
  TabSheet_Percentage = makeControl<QWidget>(PageControl_DiscountType, "TabSheet_Percentage");
  TabSheet_Amount = makeControl<QWidget>(PageControl_DiscountType, "TabSheet_Amount");
  // The order of these three tabs is a rule: setDiscount and getDiscountType translate between
  // types and the indexes 0, 1 and 2.
  PageControl_DiscountType->addTab(TabSheet_None, "None");
  PageControl_DiscountType->addTab(TabSheet_Percentage, "Percentage");
  PageControl_DiscountType->addTab(TabSheet_Amount, "Fixed Amount");

  Label_DiscountPercentage = makeControl<QLabel>(TabSheet_Percentage, "Label_DiscountPercentage", "Discount Percentage");
  Edit_DiscountPercentage = makeControl<QLineEdit>(TabSheet_Percentage, "Edit_DiscountPercentage");
  Label_DiscountPercentage->setBuddy(Edit_DiscountPercentage);
  auto* quick = new QGridLayout;
  // Each row holds the address of the member that receives the button, so one loop can create the
  // buttons and still fill the named fields.
  const struct {
    QPushButton** button;
    const char* name;
    const char* caption;
    const char* text;
  } quickButtons[] = {{&Button_Discount5, "Button_Discount5", "5%", "5"},
                      {&Button_Discount10, "Button_Discount10", "10%", "10"},
                      {&Button_Discount15, "Button_Discount15", "15%", "15"},
                      {&Button_Discount20, "Button_Discount20", "20%", "20"},
                      {&Button_Discount25, "Button_Discount25", "25%", "25"},
                      {&Button_Discount30, "Button_Discount30", "30%", "30"},
                      {&Button_Discount50, "Button_Discount50", "50%", "50"},
                      {&Button_ClearDiscount, "Button_ClearDiscount", "Clear Discount", "0"}};
  int column = 0;
  for (const auto& b : quickButtons) {
    *b.button = makeControl<QPushButton>(TabSheet_Percentage, b.name, b.caption);
    (*b.button)->setAutoDefault(false);
    // Copied into a QString that the lambda captures by value, because the table is local to the
    // constructor and gone by the time a button is clicked.
    const QString text = b.text;
    connect(*b.button, &QPushButton::clicked, this, [this, text] { Edit_DiscountPercentage->setText(text); });
    if (b.button == &Button_ClearDiscount) {
      // Takes a row of its own below the others, across the four columns, and does not advance the
      // counter.
      quick->addWidget(*b.button, 2, 0, 1, 4);
    } else {
      // Fills rows of four from left to right. The 50% button is the seventh, with column 6, and
      // lands in row 1, column 2.
      quick->addWidget(*b.button, column / 4, column % 4);
      ++column;
    }
  }
  auto* percentage = new QVBoxLayout(TabSheet_Percentage);
  auto* percentageRow = new QHBoxLayout;
  percentageRow->addWidget(Label_DiscountPercentage);
  percentageRow->addWidget(Edit_DiscountPercentage);
  percentageRow->addWidget(new QLabel("%", TabSheet_Percentage));
  percentage->addLayout(percentageRow);
  percentage->addLayout(quick);

  Label_DiscountAmount = makeControl<QLabel>(TabSheet_Amount, "Label_DiscountAmount", "Gross Discount");
  Edit_DiscountAmount = makeControl<QLineEdit>(TabSheet_Amount, "Edit_DiscountAmount");
  Label_DiscountAmount->setBuddy(Edit_DiscountAmount);
  auto* amount = new QHBoxLayout(TabSheet_Amount);
  amount->addWidget(Label_DiscountAmount);
  amount->addWidget(Edit_DiscountAmount);
  amount->addStretch();

  Label_DiscountReason = makeControl<QLabel>(this, "Label_DiscountReason", "Discount Reason");
  ComboBox_DiscountReasons = makeControl<QComboBox>(this, "ComboBox_DiscountReasons");
  Label_DiscountReason->setBuddy(ComboBox_DiscountReasons);
  reasons.setIdFieldName("DiscountReasonId");
  reasons.setTextFieldName("DiscountReasonName");

  auto* reasonRow = new QHBoxLayout;
  reasonRow->addWidget(Label_DiscountReason);
  reasonRow->addWidget(ComboBox_DiscountReasons, 1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(PageControl_DiscountType);
  layout->addLayout(reasonRow);

  // Sends the key presses of both edits through eventFilter below before the edits see them.
  Edit_DiscountPercentage->installEventFilter(this);
  Edit_DiscountAmount->installEventFilter(this);
  // Connected only now because QTabWidget already emits currentChanged when its first tab is
  // added, and the handler needs the reason label and box, which did not exist then.
  connect(PageControl_DiscountType, &QTabWidget::currentChanged, this, [this] { updateReasonVisibility(); });
  updateReasonVisibility();
}

void TFrame_LineDiscount::setDiscount(const Discount& discount) {
  // Offers the enabled reasons the operator's level allows, plus the discount's own reason even if
  // it is disabled or above that level. Without the second part, opening an existing discount
  // could lose its reason.
  reasons.setQuery("select * from DiscountReasons where (disabled=0 and UserLevel<=" +
                   std::to_string(currentOperator.getUserLevel()) + ") or (DiscountReasonId=" +
                   std::to_string(discount.getReasonId()) + ") order by SortOrder");
  reasons.loadFromQuery(mainDatabase(), false, *ComboBox_DiscountReasons, false);
  ComboBox_DiscountReasons->setMaxVisibleItems(std::max(1, reasons.count()));
  const int type = discount.getType();
  PageControl_DiscountType->setCurrentIndex(type == Discount::kPercentage ? 1 : type == Discount::kAmount ? 2 : 0);
  Edit_DiscountPercentage->setText(toQ(percentageText(discount.getPercentage())));
  Edit_DiscountAmount->setText(toQ(formatCurrency(discount.getAmount(), false)));
  // Has to follow the load above, since the index refers to the lines just read.
  ComboBox_DiscountReasons->setCurrentIndex(reasons.indexOfId(discount.getReasonId()));
  // Needed besides the signal, which QTabWidget does not emit when the new discount has the same
  // tab as the last.
  updateReasonVisibility();
}

int TFrame_LineDiscount::getDiscountType() const {
  const int index = PageControl_DiscountType->currentIndex();
  return index == 1 ? Discount::kPercentage : index == 2 ? Discount::kAmount : Discount::kNone;
}

int TFrame_LineDiscount::getReasonId() const {
  // A reason may still be chosen in the hidden box after switching to None; it is ignored so that
  // no discount carries no reason.
  if (getDiscountType() == Discount::kNone) return remoteOptions.NoDiscountReasonId;
  // No reason chosen is a discount without a reason.
  const int id = reasons.getSelectedId(*ComboBox_DiscountReasons);
  return id == -1 ? remoteOptions.NoDiscountReasonId : id;
}

Discount TFrame_LineDiscount::getDiscount() const {
  Currency percentage;
  Currency amount;
  // Both edits are read whichever tab is in front, and the results are ignored, so unreadable text
  // counts as 0. Callers that must tell a typed 0 from bad text ask hasValidDiscount first.
  readAmount(Edit_DiscountPercentage, percentage);
  readAmount(Edit_DiscountAmount, amount);
  Discount discount;
  discount.set(getDiscountType(), percentage, amount, getReasonId());
  return discount;
}

bool TFrame_LineDiscount::hasValidDiscount() const {
  Currency value;
  // Only the edit of the chosen tab counts; bad text left on the other one does not block the
  // discount. Empty text passes as 0.
  switch (getDiscountType()) {
    case Discount::kPercentage:
      return readAmount(Edit_DiscountPercentage, value);
    case Discount::kAmount:
      return readAmount(Edit_DiscountAmount, value);
    default:
      return true;
  }
}

// Returns the message to show, or an empty string when the discount may be taken. The text is
// checked first because getDiscount turns unreadable text into 0, which would pass the size test.
std::string TFrame_LineDiscount::getRefusal(const Currency* undiscountedGross) const {
  if (!hasValidDiscount()) return "Please enter a valid discount";
  const Discount discount = getDiscount();
  if (discount.getType() == Discount::kNone) return "";
  if (remoteOptions.RequireReasonForDiscounts && discount.getReasonId() == remoteOptions.NoDiscountReasonId)
    return "Please select a Discount Reason";
  // A percentage of exactly 100 is allowed. A fixed amount is measured against the line's gross,
  // and with a null pointer that test is skipped, for callers that have no single line to compare
  // with.
  const bool tooLarge = discount.getType() == Discount::kPercentage
                            ? discount.getPercentage() > Currency(100)
                            : undiscountedGross && magnitude(discount.getAmount()) > magnitude(*undiscountedGross);
  return tooLarge ? "The discount cannot be larger than the line" : "";
}

void TFrame_LineDiscount::updateReasonVisibility() {
  const bool visible = getDiscountType() != Discount::kNone;
  Label_DiscountReason->setVisible(visible);
  ComboBox_DiscountReasons->setVisible(visible);
}

bool TFrame_LineDiscount::percentageKeyPasses(const std::string& text, char key) {
  // Backspace passes before the length test; otherwise a full edit could not be shortened with it.
  if (key == 8) return true;
  if (text.size() >= 6) return false;
  if (!isNumericEntryKey(key)) return false;
  const size_t point = text.find('.');
  if (point == std::string::npos) return true;
  if (key == '.') return false;
  // Allows one digit after the point: "12." takes a 5, but "12.5" takes no further digit.
  if (key >= '0' && key <= '9') return point == text.size() - 1;
  return true;
}

bool TFrame_LineDiscount::eventFilter(QObject* watched, QEvent* event) {
  if ((watched == Edit_DiscountPercentage || watched == Edit_DiscountAmount) && event->type() == QEvent::KeyPress) {
    const char c = keyEventChar(static_cast<QKeyEvent*>(event));
    // Keys that type nothing, Tab, Enter and Escape belong to the window.
    if (c != 0 && c != 9 && c != 13 && c != 27) {
      const bool passes = watched == Edit_DiscountPercentage
                              ? percentageKeyPasses(fromQ(Edit_DiscountPercentage->text()), c)
                              : isNumericEntryKey(c);
      // Returning true swallows the key, so the edit never receives it. Text set by other means,
      // such as the quick buttons, does not come through here.
      if (!passes) return true;
    }
  }
  return QFrame::eventFilter(watched, event);
}

// ---- the lines discount dialog ----

TForm_LinesDiscount::TForm_LinesDiscount(QWidget* owner) : QDialog(owner) {
  setObjectName("TForm_LinesDiscount");
  setWindowTitle("Discount Selected Invoice Lines");
  Frame_LineDiscount1 = makeControl<TFrame_LineDiscount>(this, "Frame_LineDiscount1");
  const OkCancelRow row = makeOkCancelRow(this);
  Button_OK = row.ok;
  Button_Cancel = row.cancel;
  connect(Button_OK, &QPushButton::clicked, this, &TForm_LinesDiscount::Button_OKClick);
  connect(Button_Cancel, &QPushButton::clicked, this, &TForm_LinesDiscount::Button_CancelClick);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Frame_LineDiscount1);
  layout->addStretch();
  layout->addLayout(row.layout);
  resize(420, 240);
}

void TForm_LinesDiscount::setDiscount(const Discount& discount) {
  Frame_LineDiscount1->setDiscount(discount);
  // Cleared for every new discount, so that a dialog used again does not still report the OK of
  // its last use.
  confirmed = false;
}

void TForm_LinesDiscount::Button_OKClick() {
  // A fixed amount is bounded by each line it is given to, when the invoice editor gives it.
  const std::string refusal = Frame_LineDiscount1->getRefusal(nullptr);
  // On a refusal the dialog stays open with the input intact, and confirmed is not set.
  if (!refusal.empty()) {
    showMessageBox(this, "", refusal, MsgIcon::Error);
    return;
  }
  confirmed = true;
  accept();
}

// Closes without touching confirmed, which stays false from setDiscount.
void TForm_LinesDiscount::Button_CancelClick() { reject(); }
