/*
 * Builds the invoices browser, runs the search text held by invoicesSearch and shows its result as
 * a list, seven totals, a payment method summary and a pie. In loadInvoices each record becomes a
 * row of invoiceRows and a list line that points to it, and the ids gathered on the way drive a
 * second query for payments, whose sums in paymentsSummary feed the summary and the pie.
 * initialise has to define the fields before a load, which makes one cell for each shown field.
 * The settings handlers write to localOptions first and then redraw from it, without a new query
 * unless the fields themselves change.
 */
#include "invoices/invoiceslist.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPieSeries>
#include <QPieSlice>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <numeric>

#include "core/datamodule_sqlserver.h"
#include "core/localoptions.h"
#include "core/remoteoptions.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include "platform/qtext.h"
#include "ui/checkedcombobox.h"
#include "ui/clipboard.h"
#include "ui/colourcombo.h"
#include "ui/controls.h"
#include "ui/fieldchooser.h"
#include "ui/listviewutils.h"
#include "ui/recordlist.h"
#include "ui/topbar.h"
#include "ui/validate.h"
#include "values/currencytext.h"
#include "values/texthelpers.h"

namespace {

// The seven totals: their value labels' names and their captions, in order.
struct total_t {
  // Used as the value label's object name; its caption label gets the same name with "Caption"
  // added, so Label_TotalPaid is paired with Label_TotalPaidCaption.
  const char* name;
  const char* caption;
};
// The order is shared with the enum below and with the amounts array in loadInvoices. A row moved
// here alone would show one sum under another's caption.
constexpr total_t kTotals[7] = {
    {"Label_InvoicedSubtotal", "Invoiced Subtotal"},  {"Label_InvoicedTaxTotal", "Invoiced Tax Total"},
    {"Label_DiscountNetTotal", "Discount Net Total"}, {"Label_DiscountGrossTotal", "Discount Gross Total"},
    {"Label_TotalInvoiced", "Total Invoiced"},        {"Label_TotalPaid", "Total Paid"},
    {"Label_TotalOutstanding", "Total Outstanding"},
};
// Positions in kTotals, in totalLabels_ and in a load's totals: kPaid is 5, so totals[kPaid] is
// the figure that totalLabels_[5] shows.
enum { kSubTotal, kTaxTotal, kDiscountNet, kDiscountGross, kInvoiced, kPaid, kOutstanding };

// The pie's height: the filter page control's.
constexpr int kFilterHeight = 250;

// "dd/mm/yyyy hh:nn", without a locale call per row.
std::string listDateText(DateTime when) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, ms = 0;
  when.decode(y, mo, d, h, mi, s, ms);
  // The usual text takes 16 characters and a closing zero; snprintf would cut a longer one at the
  // buffer's end. Day comes first and seconds are dropped: 5 March 2024 at 9:07:45 gives
  // "05/03/2024 09:07".
  char text[32];
  std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d", d, mo, y, h, mi);
  return text;
}

// While a load runs, the input that would reach the search controls (or their popups) is held
// back: the captions' event runs must not let a click pick another day that the list would not
// show. Greying them does the same, at the cost of painting them twice, so a short load only
// holds their input.
class SearchInputHold : public QObject {
 public:
  explicit SearchInputHold(std::vector<QWidget*> controls) : controls_(std::move(controls)) {
    // Installed on the application object, the filter sees an event before the widget it is meant
    // for, so one object covers the listed controls, their children and their popups.
    QCoreApplication::instance()->installEventFilter(this);
  }
  // The hold lasts exactly as long as the object, so leaving the scope by a return or an exception
  // ends it.
  ~SearchInputHold() override { QCoreApplication::instance()->removeEventFilter(this); }
  // One object stands for one installed filter, so it cannot be copied.
  SearchInputHold(const SearchInputHold&) = delete;
  SearchInputHold& operator=(const SearchInputHold&) = delete;

 protected:
  // Returning true drops the event before its target sees it; false lets it go on as usual.
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Painting, timers and other events pass, so the held controls can still repaint. Objects that
    // are not widgets must leave here too, because the cast below relies on the type.
    if (!watched->isWidgetType() || !isInput(event->type())) return false;
    // Up through popups too: a control's popup is a window of its own.
    for (const QWidget* w = static_cast<QWidget*>(watched); w; w = w->parentWidget())
      if (std::find(controls_.begin(), controls_.end(), w) != controls_.end()) return true;
    // The walk reached a top-level window without meeting a listed control, so input to the rest
    // of the program goes through.
    return false;
  }

 private:
  // Both halves of a click or key stroke count as input. Shortcut is listed apart from the keys
  // because Qt delivers a triggered shortcut as an event of its own, sent to the widget that owns
  // it.
  static bool isInput(QEvent::Type type) {
    switch (type) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove:
      case QEvent::Wheel:
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::ShortcutOverride:
      case QEvent::Shortcut:
      case QEvent::ContextMenu:
      case QEvent::TouchBegin:
      case QEvent::TouchUpdate:
      case QEvent::TouchEnd:
      case QEvent::DragEnter:
      case QEvent::DragMove:
      case QEvent::Drop:
        return true;
      default:
        return false;
    }
  }
  // Compared by address only. A null entry would match nothing, since the walk up the parents
  // stops at null.
  std::vector<QWidget*> controls_;
};

// Hands out a reference to the single slot, so that the setter below can assign through it and the
// getter can read it.
TFrame_InvoicesList*& theMainWindowInvoicesList() {
  static TFrame_InvoicesList* frame = nullptr;
  return frame;
}

}  // namespace

// Null until a frame has been registered, and again once that frame is destroyed, so a caller has
// to test the result.
TFrame_InvoicesList* mainWindowInvoicesList() { return theMainWindowInvoicesList(); }
// Stores the pointer without taking ownership.
void setMainWindowInvoicesList(TFrame_InvoicesList* frame) { theMainWindowInvoicesList() = frame; }

// ---- construction ------------------------------------------------------------------------------

TFrame_InvoicesList::TFrame_InvoicesList(QWidget* parent) : QWidget(parent) {
  // Builds from top to bottom: the bar, the toolbar, the filter row, then the list pages.
  // buildAnalysisTabs has to follow buildLowerPages, which creates the pages it fills.
  setObjectName("Frame_InvoicesList1");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);

  Frame_TopBar_Invoices = makeControl<TFrame_TopBar>(this, "Frame_TopBar_Invoices");
  Frame_TopBar_Invoices->setColours(kTopBarHostColour, Qt::white);
  Frame_TopBar_Invoices->setCaption("Invoices");
  layout->addWidget(Frame_TopBar_Invoices);

  ToolBar_Top = makeControl<QToolBar>(this, "ToolBar_Top");
  ToolBar_Top->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  // Adds a toolbar button and lets caption and hint stand in for each other: with an empty caption
  // the hint becomes the text, with an empty hint the caption becomes the tool tip.
  // ToolButton_SelectAll therefore reads "Select All" in both places, while
  // ToolButton_PrintInvoice keeps two different texts.
  auto add = [this](const char* name, const char* caption, const char* hint) {
    QAction* a = ToolBar_Top->addAction(caption[0] ? caption : hint);
    a->setObjectName(name);
    a->setToolTip(hint[0] ? hint : caption);
    // Buttons start disabled. RzPageControl_InvoicesListChange walks toolButtons_ and enables
    // those that are in service and fit the tab on show.
    a->setEnabled(false);
    toolButtons_.push_back(a);
    return a;
  };
  ToolButton_NewInvoice = add("ToolButton_NewInvoice", "New Invoice", "");
  ToolButton_EditInvoice = add("ToolButton_EditInvoice", "Edit Invoice", "");
  ToolButton_SelectAll = add("ToolButton_SelectAll", "", "Select All");
  ToolButton_PrintInvoice = add("ToolButton_PrintInvoice", "Print Invoice", "Print Selected Invoices");
  ToolButton_DeleteSelectedInvoices = add("ToolButton_DeleteSelectedInvoices", "", "Delete Selected Invoices");
  ToolBar_Top->addSeparator();
  ToolButton_RefreshList = add("ToolButton_RefreshList", "Refresh List", "");
  ToolButton_ResetList = add("ToolButton_ResetList", "Reset List", "");
  ToolButton_PrintList = add("ToolButton_PrintList", "Print List", "");
  ToolButton_ExportCSV = add("ToolButton_ExportCSV", "Export List to Excel CSV", "");
  connect(ToolButton_RefreshList, &QAction::triggered, this, [this] { ToolButton_RefreshListClick(); });
  connect(ToolButton_ResetList, &QAction::triggered, this, [this] { ToolButton_ResetListClick(); });
  // The list pages do not exist yet, so these two calls only record the buttons in inService_;
  // they are enabled by a later run of RzPageControl_InvoicesListChange.
  setToolButtonInService(ToolButton_RefreshList, true);
  setToolButtonInService(ToolButton_ResetList, true);
  layout->addWidget(ToolBar_Top);

  // The filters, the payment-method filter, the summary and the pie side by side, level at the
  // top and as high as the filter pages.
  auto* top = new QHBoxLayout;
  top->setContentsMargins(2, 0, 2, 0);
  QWidget* filters = buildFilterPages();
  filters->setFixedHeight(kFilterHeight);
  top->addWidget(filters, 3, Qt::AlignTop);
  top->addWidget(buildPaymentMethodsFilter(), 0, Qt::AlignTop);
  top->addWidget(buildSummary(), 2, Qt::AlignTop);
  top->addSpacing(16);
  auto* chart = new QChart;
  // "Payment Methods Percentages", its title hidden.
  chart->setBackgroundRoundness(0);
  chart->setMargins(QMargins(0, 0, 0, 0));
  chart->legend()->setAlignment(Qt::AlignRight);
  // The chart owns the series once it has been added, and gives it up whenever refreshPaymentsPie
  // takes it out. It must be added back each time, or nothing would own or draw it.
  pieSeries_ = new QPieSeries;
  pieSeries_->setName("Payment Methods Percentages");
  chart->addSeries(pieSeries_);
  Chart_PaymentMethodsPie = new QChartView(chart, this);
  Chart_PaymentMethodsPie->setObjectName("Chart_PaymentMethodsPie");
  Chart_PaymentMethodsPie->setRenderHint(QPainter::Antialiasing);
  // As high as the filters; up to 500 wide, narrower where the window has less room.
  Chart_PaymentMethodsPie->setFixedHeight(kFilterHeight);
  Chart_PaymentMethodsPie->setMinimumWidth(200);
  Chart_PaymentMethodsPie->setMaximumWidth(500);
  Chart_PaymentMethodsPie->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // Stays hidden until refreshPaymentsPie has at least one slice to show.
  Chart_PaymentMethodsPie->setVisible(false);
  top->addWidget(Chart_PaymentMethodsPie, 0, Qt::AlignTop);
  layout->addLayout(top);

  // The stretch of 1 gives the pages the height that the rows above leave over.
  layout->addWidget(buildLowerPages(), 1);
  buildAnalysisTabs();
  connectActions();
}

TFrame_InvoicesList::~TFrame_InvoicesList() {
  // Clears the slot only while it still points here; another frame may have been registered in the
  // meantime and must stay registered.
  if (mainWindowInvoicesList() == this) setMainWindowInvoicesList(nullptr);
}

// Makes the page and connects its controls, but neither adds it to the tabs nor sets its values:
// the page is returned to the caller, and showPieSettings fills in the stored options.
// RzPageControl_Filter must exist already, as it is the parent.
QWidget* TFrame_InvoicesList::buildSettingsPage() {
  auto* page = makeControl<QWidget>(RzPageControl_Filter, "TabSheet_Settings");
  auto* column = new QVBoxLayout(page);
  column->addWidget(makeControl<QLabel>(page, "Label_SettingsNote", "These settings affect this computer only."));
  CheckBox_showPaymentsPie = makeControl<QCheckBox>(page, "CheckBox_showPaymentsPie", "Show Payments Pie Chart");
  // clicked fires for the user's own clicks and not for setChecked, so showPieSettings can set the
  // boxes without running the handlers. With toggled, showing the settings would also redraw the
  // pie.
  connect(CheckBox_showPaymentsPie, &QCheckBox::clicked, this, [this] { CheckBox_showPaymentsPieClick(); });
  column->addWidget(CheckBox_showPaymentsPie);

  // The pie's options sit in a panel of their own so that a single setVisible shows or hides them
  // together with the box above.
  Panel_PaymentsPieOptions = makeControl<QWidget>(page, "Panel_PaymentsPieOptions");
  auto* options = new QGridLayout(Panel_PaymentsPieOptions);
  options->setContentsMargins(16, 0, 0, 0);
  CheckBox_SortPaymentsPieDesc =
      makeControl<QCheckBox>(Panel_PaymentsPieOptions, "CheckBox_SortPaymentsPieDesc", "Sort by percentage descending");
  connect(CheckBox_SortPaymentsPieDesc, &QCheckBox::clicked, this, [this] { CheckBox_SortPaymentsPieDescClick(); });
  options->addWidget(CheckBox_SortPaymentsPieDesc, 0, 0, 1, 3);
  CheckBox_ShowPaymentsPieLegend =
      makeControl<QCheckBox>(Panel_PaymentsPieOptions, "CheckBox_ShowPaymentsPieLegend", "Show Legend");
  connect(CheckBox_ShowPaymentsPieLegend, &QCheckBox::clicked, this, [this] { CheckBox_ShowPaymentsPieLegendClick(); });
  options->addWidget(CheckBox_ShowPaymentsPieLegend, 1, 0, 1, 3);
  options->addWidget(makeControl<QLabel>(Panel_PaymentsPieOptions, "Label_PaymentsPie3DPercentage", "3D %"), 2, 0);
  TrackBar_PaymentsPie3DPercentage = makeControl<QSlider>(Panel_PaymentsPieOptions, "TrackBar_PaymentsPie3DPercentage");
  TrackBar_PaymentsPie3DPercentage->setOrientation(Qt::Horizontal);
  TrackBar_PaymentsPie3DPercentage->setRange(0, 100);
  // Unlike clicked, valueChanged also fires when the program sets the value, which is why
  // showPieSettings blocks the slider's signals.
  connect(TrackBar_PaymentsPie3DPercentage, &QSlider::valueChanged, this,
          [this] { TrackBar_PaymentsPie3DPercentageChange(); });
  options->addWidget(TrackBar_PaymentsPie3DPercentage, 2, 1);
  Label_PaymentsPie3DPercentageValue =
      makeControl<QLabel>(Panel_PaymentsPieOptions, "Label_PaymentsPie3DPercentageValue", "0");
  options->addWidget(Label_PaymentsPie3DPercentageValue, 2, 2);
  column->addWidget(Panel_PaymentsPieOptions);

  Button2 = makeControl<QPushButton>(page, "Button2", "Invoices Fields Chooser");
  connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
  column->addWidget(Button2, 0, Qt::AlignLeft);
  column->addStretch(1);
  return page;
}

// Makes the totals in kTotals order with the payment methods beside them and the yellow notice
// underneath. The labels have to exist before showTotals or a load can run, since both write to
// them unchecked.
QWidget* TFrame_InvoicesList::buildSummary() {
  auto* panel = makeControl<QWidget>(this, "Panel_Summary");
  auto* column = new QVBoxLayout(panel);
  column->setContentsMargins(0, 0, 0, 0);
  auto* grid = new QGridLayout;
  for (int i = 0; i < 7; ++i) {
    grid->addWidget(makeControl<QLabel>(panel, (std::string(kTotals[i].name) + "Caption").c_str(), kTotals[i].caption),
                    i, 0);
    // Starts as a formatted zero, so the panel is complete before the first load.
    totalLabels_[i] = makeControl<QLabel>(panel, kTotals[i].name, toQ(formatCurrency(Currency(), true)));
    totalLabels_[i]->setToolTip("Click to copy value to clipboard");
    totalLabels_[i]->setCursor(Qt::PointingHandCursor);
    totalLabels_[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Room for a total in the millions, whatever the window's width, so that none is cut.
    totalLabels_[i]->setMinimumWidth(totalLabels_[i]->fontMetrics().horizontalAdvance("-£99,999,999.99") + 4);
    // A QLabel has no clicked signal, so clicks on a total arrive through this frame's
    // eventFilter.
    totalLabels_[i]->installEventFilter(this);
    grid->addWidget(totalLabels_[i], i, 1);
  }
  // Second names for the labels already held in totalLabels_, not labels of their own; a text set
  // through one is seen through the other.
  Label_InvoicedSubtotal = totalLabels_[kSubTotal];
  Label_InvoicedTaxTotal = totalLabels_[kTaxTotal];
  Label_DiscountNetTotal = totalLabels_[kDiscountNet];
  Label_DiscountGrossTotal = totalLabels_[kDiscountGross];
  Label_TotalInvoiced = totalLabels_[kInvoiced];
  Label_TotalPaid = totalLabels_[kPaid];
  Label_TotalOutstanding = totalLabels_[kOutstanding];
  // Stays hidden until a load has counted the addresses.
  Label_UniqueAddresses = makeControl<QLabel>(panel, "Label_UniqueAddresses", "0 unique addresses");
  Label_UniqueAddresses->setVisible(false);
  // Row 7 is the first one below the totals, which occupy rows 0 to 6; it spans both columns.
  grid->addWidget(Label_UniqueAddresses, 7, 0, 1, 2);

  auto* row = new QHBoxLayout;
  row->addLayout(grid);
  auto* methods = new QVBoxLayout;
  methods->addWidget(makeControl<QLabel>(panel, "Label_PaymentMethodTotals", "Payment Method Totals"));
  ListView_PaymentMethodsSummary = makeControl<QTreeWidget>(panel, "ListView_PaymentMethodsSummary");
  ListView_PaymentMethodsSummary->setColumnCount(2);
  ListView_PaymentMethodsSummary->setHeaderLabels({"Method", "Amount"});
  ListView_PaymentMethodsSummary->setHeaderHidden(true);
  ListView_PaymentMethodsSummary->setFrameShape(QFrame::NoFrame);
  ListView_PaymentMethodsSummary->setRootIsDecorated(false);
  ListView_PaymentMethodsSummary->setToolTip("Click to copy value to clipboard");
  ListView_PaymentMethodsSummary->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The name takes what the amount leaves.
  ListView_PaymentMethodsSummary->setMinimumWidth(220);
  // The last section would stretch by default and take the width meant for the name column.
  ListView_PaymentMethodsSummary->header()->setStretchLastSection(false);
  ListView_PaymentMethodsSummary->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  ListView_PaymentMethodsSummary->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
  connect(ListView_PaymentMethodsSummary, &QTreeWidget::itemClicked, this,
          [this](QTreeWidgetItem* item) { ListView_PaymentMethodsSummaryClick(item); });
  methods->addWidget(ListView_PaymentMethodsSummary, 1);
  row->addLayout(methods, 1);
  column->addLayout(row);

  Panel_PaymentsOutstandingInfo = makeControl<QFrame>(panel, "Panel_PaymentsOutstandingInfo");
  // The # selector ties the yellow to the panel by its object name, so the rule does not colour
  // the labels inside it directly. The name here must stay equal to the one given to makeControl.
  Panel_PaymentsOutstandingInfo->setStyleSheet("#Panel_PaymentsOutstandingInfo { background-color: #ffff00; }");
  Panel_PaymentsOutstandingInfo->setAttribute(Qt::WA_StyledBackground, true);
  auto* info = new QHBoxLayout(Panel_PaymentsOutstandingInfo);
  info->setContentsMargins(4, 2, 4, 2);
  auto* picture = makeControl<QLabel>(Panel_PaymentsOutstandingInfo, "Image_PaymentsOutstanding");
  picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(16, 16));
  info->addWidget(picture);
  auto* text = makeControl<QLabel>(Panel_PaymentsOutstandingInfo, "Label_PaymentsOutstandingInfo",
                                   "            The list below contains invoices which are not paid in full.  These "
                                   "invoices are shown in red.");
  text->setWordWrap(true);
  info->addWidget(text, 1);
  // loadInvoices shows the panel when the paid and invoiced totals differ.
  Panel_PaymentsOutstandingInfo->setVisible(false);
  column->addWidget(Panel_PaymentsOutstandingInfo);
  column->addStretch(1);
  panel->setFixedHeight(kFilterHeight);
  return panel;
}

QWidget* TFrame_InvoicesList::buildLowerPages() {
  RzPageControl_InvoicesList = makeControl<QTabWidget>(this, "RzPageControl_InvoicesList");
  TabSheet_Invoices = makeControl<QWidget>(RzPageControl_InvoicesList, "TabSheet_Invoices");
  auto* listLayout = new QVBoxLayout(TabSheet_Invoices);
  listLayout->setContentsMargins(0, 0, 0, 0);
  RzListView_Invoices = makeControl<RecordListView>(TabSheet_Invoices, "RzListView_Invoices");
  RzListView_Invoices->setSelectionMode(QAbstractItemView::ExtendedSelection);
  RzListView_Invoices->setSortByHeadingClicks(true);
  listLayout->addWidget(RzListView_Invoices);
  RzPageControl_InvoicesList->addTab(TabSheet_Invoices, "Invoices");
  // The analysis tabs: their contents are built by buildAnalysisTabs.
  const struct {
    // The address of the frame's own member, filled in the loop below. Other methods tell the tabs
    // apart by comparing these pointers, so no tab index is stored anywhere here.
    QWidget** page;
    const char* name;
    const char* caption;
  } tabs[] = {
      {&TabSheet_DailyTotals, "TabSheet_DailyTotals", "Daily Totals"},
      {&TabSheet_DailyTotalsGraph, "TabSheet_DailyTotalsGraph", "Daily Totals Graph"},
      {&TabSheet_InvoicesItems, "TabSheet_InvoicesItems", "Invoices Items"},
      {&TabSheet_InvoicesBreakdown, "TabSheet_InvoicesBreakdown", "Invoices Breakdown"},
      {&TabSheet_BreakdownGraph, "TabSheet_BreakdownGraph", "Breakdown Graph"},
      {&TabSheet_PaymentMethodsBreakdown, "TabSheet_PaymentMethodsBreakdown", "Payment Methods Breakdown"},
      {&TabSheet_PaymentMethodsGraph, "TabSheet_PaymentMethodsGraph", "Payment Methods Graph"},
  };
  for (const auto& t : tabs) {
    *t.page = makeControl<QWidget>(RzPageControl_InvoicesList, t.name);
    RzPageControl_InvoicesList->addTab(*t.page, t.caption);
  }
  // Connected after the tabs are in place: adding the first tab to an empty QTabWidget already
  // emits currentChanged, at a time when the later pages would not have been made.
  connect(RzPageControl_InvoicesList, &QTabWidget::currentChanged, this,
          [this] { RzPageControl_InvoicesListChange(); });
  return RzPageControl_InvoicesList;
}

// Handles the keys and clicks of the objects this frame watches. Returning true consumes the
// event, so each branch that acts ends with it and the later branches are not tried.
bool TFrame_InvoicesList::eventFilter(QObject* watched, QEvent* event) {
  if (listKeyPressed(watched, event)) return true;
  // A click on a total copies its text.
  if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    // The watched object tells which total was clicked, and its text is copied just as it is
    // shown.
    for (QLabel* label : totalLabels_)
      if (watched == label) {
        copyToClipboard(fromQ(label->text()));
        return true;
      }
  }
  // Enter in the line description searches, once.
  if (event->type() == QEvent::KeyPress && ComboBox_LineDescription &&
      watched == ComboBox_LineDescription->lineEdit() && keyEventChar(static_cast<QKeyEvent*>(event)) == 13) {
    // The key is consumed afterwards, so the combo box does not act on the same Enter as well.
    Button_Advanced_SearchClick();
    return true;
  }
  // The invoice number: Enter finds, keys a number cannot hold are dropped.
  if (watched == Edit_InvoiceNumber && event->type() == QEvent::KeyPress) {
    // The code 13 is the carriage return, which stands for Enter in both key tests.
    const char key = keyEventChar(static_cast<QKeyEvent*>(event));
    if (key == 13) {
      Button_FindInvoiceNumberClick();
      return true;
    }
    // A key value of 0 is let through untested; any other must satisfy isNumericEntryKey or it is
    // swallowed here and never reaches the edit.
    if (key != 0 && !isNumericEntryKey(key)) return true;
  }
  // The base class answers false, so whatever was not handled goes on to its target.
  return QWidget::eventFilter(watched, event);
}

// ---- life cycle --------------------------------------------------------------------------------

void TFrame_InvoicesList::initialise() {
  // Brings the frame to its empty starting state: old lines out, fields defined and laid out,
  // settings shown, filter lists loaded. The controls must have been built, as they are used here
  // without a test.
  clearInvoicesList();
  ListView_PaymentMethodsSummary->clear();
  dateRangeText.clear();

  // Emptied first, so that a second call does not add each field twice.
  fieldList.clear();
  fieldList.setDescription(fieldListSets::invoicesList.description);
  fieldList.setRegistryKey(fieldListKeyPath(fieldListSets::invoicesList));
  // The id at the end ties a field to its case in the switch of loadInvoices. A field added here
  // without a case there would get a heading and only empty cells.
  fieldList.addField("Number", true, 60, kFieldNumber);
  fieldList.addField("Date and Time", true, 90, kFieldDateAndTime);
  fieldList.addField("Name", true, 180, kFieldName);
  fieldList.addField("Address", true, 240, kFieldAddress);
  fieldList.addField("Post Code", true, 75, kFieldPostCode);
  fieldList.addField("Status", true, 90, kFieldStatus);
  fieldList.addField("Contact Type", true, 70, kFieldContactType);
  fieldList.addField("Disc Net", true, 70, kFieldDiscNet);
  fieldList.addField("Disc Gross", true, 70, kFieldDiscGross);
  fieldList.addField("Subtotal", true, 70, kFieldSubtotal);
  fieldList.addField("Tax Total", true, 70, kFieldTaxTotal);
  fieldList.addField("Invoice Total", true, 70, kFieldInvoiceTotal);
  fieldList.addField("Paid Total", true, 80, kFieldPaidTotal);
  fieldList.addField("Unpaid Total", true, 60, kFieldUnpaidTotal);
  fieldList.addField("Payment Methods", true, 120, kFieldPaymentMethods);
  fieldList.addField("Site", true, 50, kFieldSite);
  fieldList.addField("Reference", true, 50, kFieldReference);
  fieldList.addField("Invoice Ident", true, 50, kFieldInvoiceIdent);
  fieldList.addField("Items", true, 50, kFieldItems);
  // Comes after the fields have been added, so the saved layout is laid over a complete set, and
  // before applyListColumns, which hands the outcome to the list.
  fieldList.loadFromRegistry();
  applyListColumns();

  // The page is looked up by pointer and only hidden, so the other tabs keep their indexes.
  RzPageControl_Filter->setTabVisible(RzPageControl_Filter->indexOf(TabSheet_Custom), false);
  Frame_TopBar_Invoices->setCaption("Invoices");

  showPieSettings();
  clearPie();
  Chart_PaymentMethodsPie->setVisible(false);

  loadFilterLists();
  // Marks the data behind the analysis tabs as not loaded; loadInvoices does the same after each
  // successful load.
  breakdownLoaded = false;
  itemsLoaded = false;
}

void TFrame_InvoicesList::finalise() {
  // The counterpart of initialise: the field layout goes back under the registry key set there, so
  // initialise must have run before.
  fieldList.saveToRegistry();
  clearInvoicesList();
  clearBreakdownList();
  clearItemsList();
}

// ---- the list ----------------------------------------------------------------------------------

void TFrame_InvoicesList::applyListColumns() { fieldList.applyColumns(RzListView_Invoices); }

// Lines and rows are emptied together because a line's payload is an index into invoiceRows. Lines
// left behind would point past the end or at a row of another load.
void TFrame_InvoicesList::clearInvoicesList() {
  RzListView_Invoices->clear();
  invoiceRows.clear();
}

// Finds the invoice through the line's payload, not through its position: sorting by a heading
// moves the lines while invoiceRows keeps the query's order. If sorting brings the line with
// payload 7 to the top, index 0 gives invoiceRows[7].invoiceId.
int TFrame_InvoicesList::getInvoiceIdOfRow(int index) const {
  // An index outside the list, -1 included, gives -1, so callers can pass on an index without
  // testing it first.
  if (index < 0 || index >= RzListView_Invoices->rowCount()) return -1;
  const std::int64_t at = RzListView_Invoices->payload(index);
  // Compared as a signed number: a negative payload is refused before the cast to size_t could
  // turn it into a huge index.
  return at >= 0 && at < static_cast<std::int64_t>(invoiceRows.size()) ? invoiceRows[static_cast<size_t>(at)].invoiceId
                                                                       : -1;
}

// Gives -1 when the list has no line at the index found, as getInvoiceIdOfRow does.
int TFrame_InvoicesList::getSelectedInvoiceId() const {
  return getInvoiceIdOfRow(listViewItemIndex(RzListView_Invoices));
}

// Holds one entry for each selected line, in the order selectedRows reports them, and is empty
// when nothing is selected.
std::vector<int> TFrame_InvoicesList::getSelectedInvoiceIds() const {
  std::vector<int> ids;
  for (int row : RzListView_Invoices->selectedRows()) ids.push_back(getInvoiceIdOfRow(row));
  return ids;
}

// Being in service is the lasting state; being enabled follows from it and from the tab on show.
// The call therefore changes only the set and lets RzPageControl_InvoicesListChange work out the
// rest, which also runs analysisTabShown once the pages exist. Repeating a call leaves the set as
// it is.
void TFrame_InvoicesList::setToolButtonInService(QAction* button, bool inService) {
  if (inService)
    inService_.insert(button);
  else
    inService_.erase(button);
  RzPageControl_InvoicesListChange();
}

void TFrame_InvoicesList::RzPageControl_InvoicesListChange() {
  // Null while the constructor puts its first buttons into service, before buildLowerPages has
  // run.
  if (!RzPageControl_InvoicesList) return;
  QWidget* tab = RzPageControl_InvoicesList->currentWidget();
  const bool onList = tab == TabSheet_Invoices;
  // A button needs both conditions. On the Daily Totals tab ToolButton_NewInvoice goes off but
  // stays in inService_, so returning to the list brings it back.
  for (QAction* button : toolButtons_) button->setEnabled(onList && inService_.count(button) > 0);
  // The export also serves these four tabs. The loop above has just switched it off for them, so
  // this has to come second.
  if (tab == TabSheet_InvoicesItems || tab == TabSheet_DailyTotals || tab == TabSheet_InvoicesBreakdown ||
      tab == TabSheet_PaymentMethodsBreakdown)
    ToolButton_ExportCSV->setEnabled(inService_.count(ToolButton_ExportCSV) > 0);
  analysisTabShown();
}

// The amounts must be in kTotals order. An array parameter is a plain pointer in C++, so the 7 is
// not enforced and a shorter array would be read past its end.
void TFrame_InvoicesList::showTotals(const Currency totals[7]) {
  for (int i = 0; i < 7; ++i) totalLabels_[i]->setText(toQ(formatCurrency(totals[i], true)));
}

void TFrame_InvoicesList::showLoadCaption(const std::string& text) {
  // Each progress caption doubles as the point where a long load is noticed. The test comes before
  // the text is set because the caption lets events run: controls greyed first are painted grey in
  // that same pause.
  if (loadTimer_.isValid() && loadTimer_.elapsed() >= kGreySearchControlsAfterMs) greySearchControls();
  Frame_TopBar_Invoices->setCaptionSuffix(text);
}

void TFrame_InvoicesList::greySearchControls() {
  // Acts only during a load and at most once in it. The flag is what tells loadInvoices on its way
  // out that the controls have to be enabled again.
  if (!loading_ || searchControlsGreyed_) return;
  setSearchControlsEnabled(false);
  searchControlsGreyed_ = true;
}

// Ends a failed load with nothing listed instead of part of a result: lines, ids, totals, summary
// and pie are all emptied, then the reason is shown. The caller has to return straight afterwards.
void TFrame_InvoicesList::abandonLoad(const std::string& caption, const std::string& reason) {
  // The message box runs events of its own while the search input is still held back, so the
  // controls are greyed to show that they will not respond.
  greySearchControls();
  // The emptied list shows behind the message.
  RzListView_Invoices->setUpdatesEnabled(true);
  clearInvoicesList();
  invoiceIds.clear();
  invoiceNumbers.clear();
  uniqueAddressIds.clear();
  const Currency zero[7];
  showTotals(zero);
  Panel_PaymentsOutstandingInfo->setVisible(false);
  ListView_PaymentMethodsSummary->clear();
  clearPie();
  Chart_PaymentMethodsPie->setVisible(false);
  // Removes the progress text, which would otherwise stay in the bar after the failure.
  Frame_TopBar_Invoices->restoreBaseCaption();
  // Comes last because it waits for the user; by then the frame is already consistent.
  showMessageBox(caption, reason, MsgIcon::Error);
}

// Runs the current search and refills whatever shows its result. With keepSelection the list's
// state is saved before and restored after, which suits running the same search again; without it
// the list scrolls to the top. Nothing happens while another load runs or when the search text is
// empty. The clean-up sits in destructors, so the early returns need none of their own.
void TFrame_InvoicesList::loadInvoices(bool keepSelection) {
  // The progress texts let events run: a click meanwhile must not start a second load.
  if (loading_ || invoicesSearch.getText().empty()) return;
  loading_ = true;
  loadTimer_.start();
  searchControlsGreyed_ = false;
  // Declared before done and so destroyed after it: the controls are enabled again first, and only
  // then does input reach them.
  const SearchInputHold hold(
      {MonthCalendar_InvoiceDate, Button_Advanced_Search, Button_FindInvoiceNumber, JvCheckedComboBox_PaymentMethods});
  struct Done {
    TFrame_InvoicesList& frame;
    // Runs on each way out, the returns after abandonLoad and exceptions included. A loading_ left
    // set would block all later loads. The controls are enabled only if this load greyed them, so
    // a short load does not repaint them.
    ~Done() {
      frame.loading_ = false;
      if (frame.searchControlsGreyed_) frame.setSearchControlsEnabled(true);
      frame.searchControlsGreyed_ = false;
    }
  } done{*this};

  TDataModule_SQLServer& db = mainDatabase();
  paymentsSummary.loadPaymentMethods();
  ListViewState state(RzListView_Invoices);
  // Has to happen while the former lines are still there; clearInvoicesList below removes them.
  if (keepSelection) state.save();

  showLoadCaption("Loading invoices...");
  DataSet ds;
  const bool found = db.RunSelectQuery(ds, invoicesSearch.getText());
  // The list is emptied, filled, given back its selection and fitted out of sight as one update,
  // and painted once, with its final rows and widths, when the load has shown its last caption:
  // the captions' pauses for events repaint the bar, not the whole list each time.
  struct ListUpdate {
    QWidget* list;
    // Covers the early ways out. Where updates have already been switched on, by abandonLoad or
    // after the last caption, doing it again changes nothing.
    ~ListUpdate() { list->setUpdatesEnabled(true); }
  } listUpdate{RzListView_Invoices};
  RzListView_Invoices->setUpdatesEnabled(false);
  if (!found) {
    abandonLoad("Error", db.getLastError());
    return;
  }
  const int count = ds.recordCount();
  showLoadCaption("Processing " + std::to_string(count) + " invoices...");
  // Emptied after the caption's event run, so that the empty list is never laid out between
  // its former lines and the new ones.
  clearInvoicesList();

  // The running sums, in kTotals order, starting from zero.
  Currency totals[7];
  invoiceIds.clear();
  invoiceNumbers.clear();
  uniqueAddressIds.clear();
  std::unordered_set<int> addressesSeen;

  // Switches name, address and post code as a set, so a line does not mix the fields of two
  // sources.
  const bool customer = remoteOptions.ShowCustomerAddressInInvoicesList;
  // The columns are looked up once here instead of once per record. A negative index stands for a
  // column that the result does not have.
  const int cId = ds.findField("InvoiceId"), cNumber = ds.findField("InvoiceNumber"),
            cDate = ds.findField("InvoiceDate"), cSubTotal = ds.findField("SubTotal"),
            cTaxTotal = ds.findField("TaxTotal"), cDiscountNet = ds.findField("DiscountNetTotal"),
            cDiscountGross = ds.findField("DiscountGrossTotal"), cTotal = ds.findField("InvoiceTotal"),
            cOutstanding = ds.findField("OutstandingBalance"), cAddressId = ds.findField("AddressId"),
            cName = ds.findField(customer ? "Customer_calc_FullName" : "calc_FullName"),
            cAddress = ds.findField(customer ? "Customer_address" : "address"),
            cPostCode = ds.findField(customer ? "Customer_PostCode" : "PostCode"),
            cStatus = ds.findField("InvoiceStatusName"), cContactType = ds.findField("ContactTypeName"),
            cMethods = ds.findField("PaymentMethodNames"), cSite = ds.findField("LocationName"),
            cReference = ds.findField("InvoiceReference"), cItems = ds.findField("calc_InvoiceItemNumbers");
  // With the next line, turns a missing column into an empty text or a zero amount, so a result
  // without, say, LocationName still loads and leaves that field blank.
  auto text = [&ds](int column) { return column < 0 ? std::string() : ds.field(column).asString(); };
  auto money = [&ds](int column) { return column < 0 ? Currency() : ds.field(column).asCurrency(); };

  // Taken once before the loop, so that each line gets the same cells in the same order.
  const std::vector<showField_t> shown = fieldList.getShownFields();
  RecordListRows lines;
  // The count only sizes the buffers; the loop runs to the end of the data and does not rely on
  // it.
  lines.reserve(static_cast<size_t>(count), shown.size());
  invoiceRows.reserve(static_cast<size_t>(count));
  invoiceIds.values.reserve(static_cast<size_t>(count));
  invoiceNumbers.values.reserve(static_cast<size_t>(count));
  // Reading a field and adding an amount can both throw. The lines gathered so far are then given
  // up as a whole, so no total is ever shown for part of the invoices.
  try {
    for (; !ds.eof(); ds.next()) {
      invoicesListViewEntryData_t row;
      row.invoiceId = cId < 0 ? -1 : ds.field(cId).asInteger();
      row.invoiceNumber = cNumber < 0 ? 0 : ds.field(cNumber).asInteger();
      invoiceIds.add(row.invoiceId);
      invoiceNumbers.add(row.invoiceNumber);

      const Currency subTotal = money(cSubTotal), taxTotal = money(cTaxTotal), discountNet = money(cDiscountNet),
                     discountGross = money(cDiscountGross), invoiceTotal = money(cTotal);
      // Keeps its zero when the balance is null: the invoice is reported, its line is not
      // coloured, and its paid amount below equals its total.
      Currency outstanding;
      if (cOutstanding >= 0 && ds.field(cOutstanding).isNull()) {
        greySearchControls();
        showMessageBox("Invalid Invoice",
                       "Invoice " + std::to_string(row.invoiceNumber) +
                           " is invalid.  Re-open and save the invoice to correct this.  This problem can be caused by "
                           "network interruption when saving an invoice.  If the problem persists contact Ardmere IT "
                           "support.",
                       MsgIcon::Error);
      } else {
        outstanding = money(cOutstanding);
        // Any balance other than zero colours the line, so an overpaid invoice with -5.00
        // outstanding turns red too.
        if (!outstanding.isZero()) row.textColour = Qt::red;
      }
      // Derived, not read: a total of 120.00 with 20.00 outstanding gives 100.00 paid. The
      // comparison with the recorded payments at the end of the load rests on this figure.
      const Currency paid = invoiceTotal - outstanding;

      row.dateText = cDate < 0 ? std::string() : listDateText(ds.field(cDate).asDateTime());
      // These texts are stored in the row whether or not their fields are shown, so they can be
      // used without asking the list for a cell.
      row.nameText = text(cName);
      row.postCodeText = text(cPostCode);
      row.subTotalText = formatCurrency(subTotal, true);
      row.taxTotalText = formatCurrency(taxTotal, true);
      row.invoiceTotalText = formatCurrency(invoiceTotal, true);
      const int addressId = cAddressId < 0 ? -1 : ds.field(cAddressId).asInteger();
      // insert tells whether the id is new, so each address is kept once, in order of first
      // appearance: 7, 9, 7 gives 7, 9.
      if (addressesSeen.insert(addressId).second) uniqueAddressIds.push_back(addressId);

      // The first shown field is the line's caption, the others follow in display order.
      lines.addRow(row.invoiceId, static_cast<std::int64_t>(invoiceRows.size()));
      for (const showField_t& f : shown) {
        switch (f.fieldId) {
          case kFieldNumber:
            lines.addCell(std::to_string(row.invoiceNumber));
            break;
          case kFieldDateAndTime:
            lines.addCell(row.dateText);
            break;
          case kFieldName:
            lines.addCell(row.nameText);
            break;
          case kFieldAddress:
            lines.addCell(addressToSingleLine(text(cAddress)));
            break;
          case kFieldPostCode:
            lines.addCell(row.postCodeText);
            break;
          case kFieldStatus:
            lines.addCell(text(cStatus));
            break;
          case kFieldContactType:
            lines.addCell(text(cContactType));
            break;
          case kFieldDiscNet:
            lines.addCell(formatCurrency(discountNet, true));
            break;
          case kFieldDiscGross:
            lines.addCell(formatCurrency(discountGross, true));
            break;
          case kFieldSubtotal:
            lines.addCell(row.subTotalText);
            break;
          case kFieldTaxTotal:
            lines.addCell(row.taxTotalText);
            break;
          case kFieldInvoiceTotal:
            lines.addCell(row.invoiceTotalText);
            break;
          case kFieldPaidTotal:
            lines.addCell(formatCurrency(paid, true));
            break;
          case kFieldUnpaidTotal:
            lines.addCell(formatCurrency(outstanding, true));
            break;
          case kFieldPaymentMethods:
            lines.addCell(text(cMethods));
            break;
          case kFieldSite:
            lines.addCell(text(cSite));
            break;
          case kFieldReference:
            lines.addCell(text(cReference));
            break;
          case kFieldInvoiceIdent:
            lines.addCell(std::to_string(row.invoiceId));
            break;
          case kFieldItems:
            lines.addCell(text(cItems));
            break;
          default:
            // An unknown field still gets a cell; without it the cells that follow would slip one
            // column to the left.
            lines.addCell(std::string_view());
            break;
        }
      }
      // A QColor that was never given a colour is not valid, so a line without a balance keeps the
      // list's normal colour.
      if (row.textColour.isValid()) lines.setTextColour(row.textColour);
      // Stores the row at the very index that addRow was given as payload above, since that was
      // the vector's size before this call. row is spent afterwards.
      invoiceRows.push_back(std::move(row));

      // Must list the amounts in kTotals order, as the loop adds them by position.
      const Currency amounts[7] = {subTotal, taxTotal, discountNet, discountGross, invoiceTotal, paid, outstanding};
      for (int i = 0; i < 7; ++i) totals[i] += amounts[i];
    }
  } catch (const MoneyOverflowError& e) {
    abandonLoad("Amount too large", e.what());
    return;
  } catch (const std::exception& e) {
    abandonLoad("Error", e.what());
    return;
  }
  ds.close();
  RzListView_Invoices->setRows(std::move(lines));
  // A new search shows its first lines (the list was not laid out empty in between).
  if (!keepSelection) RzListView_Invoices->verticalScrollBar()->setValue(0);

  // The payments of every listed invoice in one query.
  DataSet payments;
  const bool paymentsRead = db.RunSelectQuery(
      payments, "EXEC sp_InvoicePayments_selectPaymentsForInvoiceIds @invoiceIds='" + invoiceIds.toCommaText() + "'");
  // A failed payments query does not abandon the load: the list itself is complete, so the failure
  // is only reported at the end.
  if (paymentsRead) {
    const int cMethod = payments.findField("fkPaymentMethodId"), cAmount = payments.findField("PaymentAmount");
    try {
      for (; !payments.eof(); payments.next())
        paymentsSummary.addPayment(payments.field(cMethod).asInteger(), payments.field(cAmount).asCurrency());
    } catch (const std::exception& e) {
      abandonLoad("Amount too large", e.what());
      return;
    }
    payments.close();
  }

  // Only possible now that setRows has put the new lines in place.
  if (keepSelection) state.restore();
  showLoadCaption("Formatting view...");
  autoSizeListViewColumns(RzListView_Invoices, 1.0f, -1);

  const int listed = static_cast<int>(invoiceRows.size());
  showLoadCaption(listed == 0   ? std::string("No invoices found")
                  : listed == 1 ? std::string("1 invoice found")
                                : std::to_string(listed) + " invoices found");
  RzListView_Invoices->setUpdatesEnabled(true);
  showTotals(totals);
  // Paid is the total less the balance, so the two sums differ when the outstanding balances add
  // up to anything but zero.
  Panel_PaymentsOutstandingInfo->setVisible(totals[kPaid] != totals[kInvoiced]);
  const size_t addresses = uniqueAddressIds.size();
  Label_UniqueAddresses->setText(addresses == 1 ? QString("1 unique address")
                                                : QString::number(addresses) + " unique addresses");
  Label_UniqueAddresses->setVisible(true);

  RzPageControl_InvoicesList->setCurrentWidget(TabSheet_Invoices);
  // Called directly as well, because setCurrentWidget emits no signal when the list was already
  // the current tab, and the buttons still have to be brought up to date.
  RzPageControl_InvoicesListChange();
  // What the breakdown and items tabs hold belongs to the former list, so both count as not loaded
  // from here on.
  breakdownLoaded = false;
  itemsLoaded = false;

  // Summary and pie both read paymentsSummary, so they have to wait until the payments have been
  // added to it.
  fillPaymentMethodsSummary();
  refreshPaymentsPie();

  // The messages come last, when the rest is already on show, because they wait for the user. The
  // sums are compared only if the payments were read, as a failed query would make them differ by
  // itself. If an invoice of 120.00 has a stored balance of 20.00, 100.00 counts as paid; recorded
  // payments of 90.00 then bring up the mismatch message.
  if (!paymentsRead) {
    greySearchControls();
    showMessageBox("Error", db.getLastError(), MsgIcon::Error);
  } else if (paymentsSummary.getGrandTotal() != totals[kPaid]) {
    greySearchControls();
    showMessageBox("Payments total mismatch",
                   "The payment methods breakdown total does not match the payments total.  This could mean that an "
                   "invoice's stored outstanding balance is out of sync and needs to be opened and resaved (each "
                   "invoice stores a copy of it's oustanding balance for fast access).  If this problem persists "
                   "contact Ardmere IT support.",
                   MsgIcon::Error);
  }
}

void TFrame_InvoicesList::fillPaymentMethodsSummary() {
  ListView_PaymentMethodsSummary->clear();
  // Decides whether methods with a zero amount are listed. refreshPaymentsPie applies the same
  // test, so the summary and the pie show the same methods.
  const bool unused = remoteOptions.invoicesListUnusedPaymentMethods;
  for (int i = 0; i < paymentsSummary.getCount(); ++i) {
    const Currency amount = paymentsSummary.getAmount(i);
    if (amount.isZero() && !unused) continue;
    // Given the tree as its parent, the item adds itself to it and belongs to it; the clear above
    // deletes it at the next fill.
    auto* line = new QTreeWidgetItem(ListView_PaymentMethodsSummary);
    line->setText(0, toQ(paymentsSummary.getMethodName(i)));
    line->setText(1, toQ(formatCurrency(amount, true)));
    line->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
  }
}

void TFrame_InvoicesList::ListView_PaymentMethodsSummaryClick(QTreeWidgetItem* item) {
  // Copies the method's name, a space and the amount as shown, whichever of the two columns was
  // clicked.
  if (item) copyToClipboard(fromQ(item->text(0)) + " " + fromQ(item->text(1)));
}

// ---- the payments pie --------------------------------------------------------------------------

void TFrame_InvoicesList::clearPie() {
  // pieSlicesMade_ describes the slices now in the series, so the two are emptied together;
  // otherwise the next refresh would compare against slices that are gone.
  pieSeries_->clear();
  pieSlicesMade_.clear();
}

// Draws the pie from paymentsSummary and the stored options, without a query, so the settings
// handlers can call it at every change. The slices are rebuilt only when the methods, their order
// or their colours differ from the last time; otherwise just the values are updated.
void TFrame_InvoicesList::refreshPaymentsPie() {
  QChart* chart = Chart_PaymentMethodsPie->chart();
  const invoiceListOptions_t& options = localOptions.invoiceListOptions;
  if (!options.showPaymentsPie) {
    // The series is emptied outside the chart and put back empty, so the next refresh finds it
    // where it expects it.
    if (pieSeries_->chart()) chart->removeSeries(pieSeries_);
    clearPie();
    chart->addSeries(pieSeries_);
    Chart_PaymentMethodsPie->setVisible(false);
    return;
  }
  const bool unused = remoteOptions.invoicesListUnusedPaymentMethods;
  // Holds positions in paymentsSummary, so that entries[s] leads from slice s back to its method.
  // Amounts of 0, 40 and 60 give {1, 2} when unused methods are left out, and {2, 1} once sorted.
  std::vector<int> entries;
  for (int i = 0; i < paymentsSummary.getCount(); ++i)
    if (unused || !paymentsSummary.getAmount(i).isZero()) entries.push_back(i);
  // The stable sort keeps methods with equal amounts in their former order, so a mere redraw does
  // not swap them and force a rebuild.
  if (options.sortPaymentsPieDesc)
    std::stable_sort(entries.begin(), entries.end(),
                     [this](int a, int b) { return paymentsSummary.getAmount(a) > paymentsSummary.getAmount(b); });
  // Name and colour of each slice in drawing order, without the amounts: a change of amount alone
  // must not count as a difference.
  std::vector<std::pair<std::string, int32_t>> wanted;
  wanted.reserve(entries.size());
  for (int i : entries) wanted.emplace_back(paymentsSummary.getMethodName(i), paymentsSummary.getBackColour(i));

  if (wanted.empty() || wanted != pieSlicesMade_ || !pieSeries_->chart() ||
      pieSeries_->count() != static_cast<int>(wanted.size())) {
    // Out of the chart while its slices change: added back, the chart gives every slice its own
    // colour, and a method's stored colour then replaces it.
    if (pieSeries_->chart()) chart->removeSeries(pieSeries_);
    pieSeries_->clear();
    for (size_t e = 0; e < entries.size(); ++e) {
      // The conversion to double serves the drawing only; the sums themselves stay exact Currency
      // values.
      QPieSlice* slice = pieSeries_->append(toQ(wanted[e].first), paymentsSummary.getAmount(entries[e]).toDouble());
      slice->setLabelVisible(false);
    }
    chart->addSeries(pieSeries_);
    const QList<QPieSlice*> slices = pieSeries_->slices();
    for (qsizetype s = 0; s < slices.size(); ++s) {
      // A stored colour of 0 means none, and the slice keeps the one the chart gave it.
      const int32_t colour = wanted[static_cast<size_t>(s)].second;
      if (colour != 0) slices[s]->setColor(toolkitColour(static_cast<std::uint32_t>(colour), palette()));
    }
    // wanted is moved from here and must not be read below; entries remains usable.
    pieSlicesMade_ = std::move(wanted);
  } else {
    // The same methods in the same order, with the same colours: only the amounts change.
    const QList<QPieSlice*> slices = pieSeries_->slices();
    for (qsizetype s = 0; s < slices.size(); ++s)
      slices[s]->setValue(paymentsSummary.getAmount(entries[static_cast<size_t>(s)]).toDouble());
  }
  // The 3D depth is kept as a setting; the pie is drawn flat.
  chart->legend()->setVisible(options.showPaymentsPieLegend);
  // Read again, because the lists in the branches above are out of scope and one of them was made
  // from a rebuilt series.
  const QList<QPieSlice*> slices = pieSeries_->slices();
  // The share is written to the legend's marker and not to the slice, whose label stays the plain
  // method name; otherwise each refresh would add another percentage to it. Amounts of 30 and 10
  // give shares of 75.0% and 25.0%. This is repeated at every refresh because one changed amount
  // alters all the shares.
  const QList<QLegendMarker*> markers = chart->legend()->markers(pieSeries_);
  for (qsizetype s = 0; s < slices.size() && s < markers.size(); ++s)
    markers[s]->setLabel(QString("%1 %2%").arg(slices[s]->label()).arg(slices[s]->percentage() * 100.0, 0, 'f', 1));
  // With no method to show, the whole chart is hidden instead of standing empty.
  Chart_PaymentMethodsPie->setVisible(!slices.isEmpty());
}

// ---- the settings page -------------------------------------------------------------------------

void TFrame_InvoicesList::showPieSettings() {
  // Copies the stored options into the controls, the reverse of the click handlers below, and
  // should leave the options themselves untouched.
  const invoiceListOptions_t& options = localOptions.invoiceListOptions;
  CheckBox_showPaymentsPie->setChecked(options.showPaymentsPie);
  Panel_PaymentsPieOptions->setVisible(options.showPaymentsPie);
  CheckBox_SortPaymentsPieDesc->setChecked(options.sortPaymentsPieDesc);
  CheckBox_ShowPaymentsPieLegend->setChecked(options.showPaymentsPieLegend);
  {
    // Without the block, setting the slider would run its change handler, which writes the option
    // back and redraws the pie.
    const QSignalBlocker quiet(TrackBar_PaymentsPie3DPercentage);
    TrackBar_PaymentsPie3DPercentage->setValue(options.paymentsPie3DPercentage);
  }
  // Read back from the slider and not from the option, because the slider limits its value to 0 to
  // 100: a stored 130 is shown as 100.
  Label_PaymentsPie3DPercentageValue->setText(QString::number(TrackBar_PaymentsPie3DPercentage->value()));
}

void TFrame_InvoicesList::CheckBox_showPaymentsPieClick() {
  // The option has to be written first, since refreshPaymentsPie reads it there and not from the
  // check box. The other handlers below follow the same order.
  localOptions.invoiceListOptions.showPaymentsPie = CheckBox_showPaymentsPie->isChecked();
  Panel_PaymentsPieOptions->setVisible(CheckBox_showPaymentsPie->isChecked());
  refreshPaymentsPie();
}

void TFrame_InvoicesList::CheckBox_SortPaymentsPieDescClick() {
  localOptions.invoiceListOptions.sortPaymentsPieDesc = CheckBox_SortPaymentsPieDesc->isChecked();
  // Where the new setting changes the order of the methods, the slices no longer match
  // pieSlicesMade_ and are rebuilt.
  refreshPaymentsPie();
}

void TFrame_InvoicesList::CheckBox_ShowPaymentsPieLegendClick() {
  localOptions.invoiceListOptions.showPaymentsPieLegend = CheckBox_ShowPaymentsPieLegend->isChecked();
  // The legend is not part of that comparison, so the slices stay and only its visibility changes.
  refreshPaymentsPie();
}

// By default a QSlider reports each step while it is dragged, so this can run many times in a row.
// The value is not part of the slice comparison, which keeps these refreshes to updating values.
void TFrame_InvoicesList::TrackBar_PaymentsPie3DPercentageChange() {
  localOptions.invoiceListOptions.paymentsPie3DPercentage = TrackBar_PaymentsPie3DPercentage->value();
  Label_PaymentsPie3DPercentageValue->setText(QString::number(TrackBar_PaymentsPie3DPercentage->value()));
  refreshPaymentsPie();
}

void TFrame_InvoicesList::Button2Click() {
  TForm_FieldChooser chooser(window());
  chooser.setFieldList(fieldList);
  showModal(chooser);
  // fieldList is replaced only after a confirmed choice, so cancelling leaves the columns and the
  // list as they were.
  if (!chooser.wasConfirmed()) return;
  fieldList = chooser.getFieldList();
  applyListColumns();
  // The cells were made for the fields shown at the last load, so new columns need the lines built
  // again; true keeps the user's selection. If no search has been made yet, the call returns at
  // once and only the headings change.
  loadInvoices(true);
}
