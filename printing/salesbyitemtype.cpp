/*
 * Builds the form in code: rows of a label and its control in a grid, the buttons below, and the
 * settings of the category query. The constructor does not fill the category list; the caller does
 * that with loadCategories before showing the form. Closing ends in reject, so the dialog's result
 * is the same as after Escape.
 */
#include "printing/salesbyitemtype.h"

#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/datamodule_sqlserver.h"
#include "ui/checkedcombobox.h"
#include "ui/controls.h"
#include "ui/windowplace.h"

namespace {

// Both pickers start at today, so the range is the current day until the user changes it.
QDateEdit* datePicker(QWidget* parent, const char* name) {
  auto* d = makeControl<QDateEdit>(parent, name);
  d->setCalendarPopup(true);
  d->setDisplayFormat("dd/MM/yyyy");
  d->setDate(QDate::currentDate());
  return d;
}

}  // namespace

TForm_SalesByItemType::TForm_SalesByItemType(QWidget* owner) : QDialog(owner) {
  setObjectName("Form_SalesByItemType");
  setWindowTitle("Sales by Item Type");

  Label_Category = makeControl<QLabel>(this, "Label_Category", "Category");
  ComboBox_Category = makeControl<QComboBox>(this, "ComboBox_Category");
  ComboBox_Category->setEditable(false);
  // Keeps room for about 24 characters, so the box has a usable width while it is still empty.
  ComboBox_Category->setMinimumContentsLength(24);
  Label_Locations = makeControl<QLabel>(this, "Label_Locations", "Locations");
  JvCheckedComboBox1 = makeControl<TCheckedComboBox>(this, "JvCheckedComboBox1");
  JvCheckedComboBox1->setToolTip("Right click drop down list for options.");
  Label_StartDate = makeControl<QLabel>(this, "Label_StartDate", "Start Date");
  DateTimePicker_Stock_DateAdded_Start = datePicker(this, "DateTimePicker_Stock_DateAdded_Start");
  Label_EndDate = makeControl<QLabel>(this, "Label_EndDate", "End Date");
  DateTimePicker_Stock_DateAdded_End = datePicker(this, "DateTimePicker_Stock_DateAdded_End");
  BitBtn_RunReport = makeControl<QPushButton>(this, "BitBtn_RunReport", "Run Report");
  BitBtn_RunReport->setDefault(true);
  Button_Close = makeControl<QPushButton>(this, "Button_Close", "Close");
  // Push buttons in a QDialog are auto-default, and one with the focus would take Enter from the
  // default button.
  Button_Close->setAutoDefault(false);

  auto* grid = new QGridLayout;
  const std::pair<QLabel*, QWidget*> rows[] = {{Label_Category, ComboBox_Category},
                                               {Label_Locations, JvCheckedComboBox1},
                                               {Label_StartDate, DateTimePicker_Stock_DateAdded_Start},
                                               {Label_EndDate, DateTimePicker_Stock_DateAdded_End}};
  int row = 0;
  for (const auto& [label, control] : rows) {
    label->setBuddy(control);
    grid->addWidget(label, row, 0);
    // row moves on only after the second widget, so a label and its control share a row: both go
    // to 0, the next pair to 1.
    grid->addWidget(control, row++, 1);
  }
  grid->setColumnStretch(1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(BitBtn_RunReport);
  buttons->addWidget(Button_Close);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  // Takes up the spare height, so that the grid rows stay together when the form is made taller.
  layout->addStretch(1);
  layout->addLayout(buttons);
  resize(420, 220);

  // Run Report has no report to run: the default button only keeps Enter from closing the form.
  connect(Button_Close, &QPushButton::clicked, this, [this] { Button_CloseClick(); });
  // Both names must be columns that the query below returns.
  categories_.setIdFieldName("CategoryId");
  categories_.setTextFieldName("CategoryName");
  categories_.setQuery("select * from ItemCategories where system=0 order by CategoryName");
  // Comes after resize, since centring depends on the final size.
  centreOverOwner(this, owner);
}

void TForm_SalesByItemType::loadCategories() {
  // The pointer is dereferenced here, so the data module must exist before this call.
  categories_.loadFromQuery(*DataModule_SQLServer, true, *ComboBox_Category, false);
}

void TForm_SalesByItemType::Button_CloseClick() { reject(); }
