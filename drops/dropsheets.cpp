// Drop sheets: the drops of the diary's list printed for the drivers, one job per van or one for
// all vans. A job opens with a header for the van and day (and the day list's "DL-" barcode),
// gives one section per drop (who and where, phones, slot, contact type, the Gift Aid reminder,
// the drop's "DR-" barcode, options, instructions and the items) and closes with the footer
// text, which a script may replace.
#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QLocale>

#include <string>
#include <unordered_set>
#include <vector>

#include "contacts/contactsdata.h"
#include "core/datamodule_sqlserver.h"
#include "core/localoptions.h"
#include "core/remoteoptions.h"
#include "drops/dropslist.h"
#include "drops/jobinfo.h"
#include "operators/operator.h"
#include "platform/messagebox.h"
#include "platform/qtext.h"
#include "printing/printjob.h"
#include "ui/recordlist.h"
#include "ui/scripthost.h"
#include "values/currencytext.h"

namespace {

// Has to match the id the database keeps in fkGiftAidDonorTypeId, as printDrop compares the two to
// recognise a donor.
constexpr int kGiftAidDonorTypeId = 3;

// Built on the first call and then shared. It keeps day and month names English whatever the
// desktop's language.
const QLocale& english() {
  static const QLocale locale(QLocale::English, QLocale::UnitedKingdom);
  return locale;
}

// Ids 3, 8 and 12 give "3,8,12"; no ids give an empty text.
std::string joinIds(const std::vector<int>& ids) {
  std::string text;
  for (int id : ids) text += (text.empty() ? "" : ",") + std::to_string(id);
  return text;
}

// A full-width row of one heading: bold on a silver ground, alignment as printColumnHeadings
// takes it (1 left, 2 right, else centred).
void printHeadingRow(PrintJobClass& job, const std::string& text, int alignment) {
  // The columns are cleared before and after, so the heading neither inherits the columns of the
  // previous table nor leaves its own to the next.
  job.clearColumns();
  job.addAlignedColumn(text, 100, alignment);
  job.printColumnHeadings();
  job.clearColumns();
}

// The text word-wrapped between the margins in one full-width cell: shaded (silver, bold) or
// bordered.
void printWrappedBlock(PrintJobClass& job, const std::string& text, bool shaded) {
  job.clearColumns();
  job.addColumn("", 100);
  // The wrap limits are the page margins, matching the single column of 100 percent. The text is
  // collected first and drawn as one cell by printWrappedCell.
  job.beginWrappedText(static_cast<int>(job.leftMargin), static_cast<int>(job.rightEdge));
  job.addWrappedText(text);
  job.printWrappedCell(0, shaded);
  job.clearColumns();
}

// Opens ds on the read; one that fails throws the database's error, which abandons the job:
// a sheet is never printed with a part missing.
void readOrThrow(DataSet& ds, const std::string& sql) {
  TDataModule_SQLServer& database = mainDatabase();
  if (!database.RunSelectQuery(ds, sql)) throw DatabaseError(database.getLastError());
}

// One item of a drop, copied out of the data set so that the read is finished before the drop is
// drawn. isScrap and isView affect only collections.
struct DropSheetItem {
  bool delivery = false;
  int itemId = -1;
  std::string number, name, status, location, model, serial;
  Currency weight;
  bool isScrap = false, isView = false;
};

// Draws the parts of one job, to be called in page order: header, list barcode, each drop, footer.
// The parts share the job's y as their cursor, starting where the last one stopped. The job is
// held by reference and must outlive the printer. Reads that fail throw DatabaseError through
// these methods, and the caller then aborts the job.
class DropSheetPrinter {
 public:
  DropSheetPrinter(PrintJobClass& job, bool isDayList) : job_(job), isDayList_(isDayList) {}

  void printHeader(const std::string& title, const std::string& jobInfoTitle) {
    // The right-hand column starts at 60 percent of the printable width: margins at 50 and 1050
    // put it at 650.
    const float at60 = job_.leftMargin + 0.6f * (job_.rightEdge - job_.leftMargin);
    job_.setBold(true);
    job_.setFontSize(16);
    job_.printText(job_.leftMargin, job_.y, title);
    job_.setFontSize(12);
    job_.printText(at60, job_.y, "Driver ......................................");
    job_.y += job_.getTextHeight();
    job_.setFontSize(10);
    job_.printText(job_.leftMargin, job_.y, jobInfoTitle);
    // Measured while the 10 point font is still set. The "Printed" text beside it is 8 point, and
    // moving down by that smaller height would let the next part run into the job title.
    const float height10 = job_.getTextHeight();
    job_.setBold(false);
    job_.setFontSize(8);
    job_.printText(at60, job_.y,
                   "Printed " + fromQ(english().toString(QDateTime::currentDateTime(), "dddd dd/MM/yyyy hh:mm")) +
                       " by " + currentOperator.getOperatorName());
    job_.y += height10;
    // Without this the drops would be printed in the 8 point font of the line above.
    job_.setDefaultFontSize();
  }

  void printListBarcode(const std::string& code) {
    job_.printBarcode(static_cast<int>(job_.leftMargin), static_cast<int>(job_.y), code);
    // Moves below the bars and one text line further, so that what follows stays clear of the
    // code.
    job_.y += job_.getTextHeight() + static_cast<float>(job_.barHeight);
  }

  void printDrop(DataSet& drop) {
    // A drop starts only where at least seven text lines are left, so its heading is not stranded
    // at the foot of a page. With lines of 20 and a bottom edge of 1000, a drop at 850 stays
    // (990), while one at 870 (1010) goes to a new page.
    if (job_.y + 7.0f * job_.getTextHeight() > job_.bottomEdge) job_.newPage(true, true);
    const int dropId = drop.fieldByName("DropId").asInteger();
    // Read before the first row of the drop is drawn; the list may be empty, which printItems
    // handles.
    const std::vector<DropSheetItem> items = readItems(dropId);

    // A day list names its day in the header. Other lists can span several days, so there each
    // drop carries its own date.
    if (!isDayList_)
      printHeadingRow(job_, fromQ(drop.fieldByName("DropDate").asDateTime().toQDate().toString("dd/MM/yyyy")), 0);

    // A contact without a row gives empty phones, contact type and number; a read that fails
    // abandons the job.
    DataSet contact;
    readOrThrow(contact, "EXEC sp_drops_selectDropSheetContactData @contactId=" +
                             std::to_string(drop.fieldByName("ContactId").asInteger()));
    const bool hasContact = !contact.eof();
    // Gives empty text when the contact has no row, so a field is never read from an empty data
    // set.
    auto contactText = [&](const char* name) { return hasContact ? contact.fieldByName(name).asString() : ""; };
    const bool donor = hasContact && contact.fieldByName("fkGiftAidDonorTypeId").asInteger() == kGiftAidDonorTypeId;

    printWrappedBlock(job_,
                      composeNameAndAddress(drop.fieldByName("calc_FullName").asString(),
                                            drop.fieldByName("CompanyName").asString(),
                                            drop.fieldByName("address").asString(),
                                            drop.fieldByName("PostCode").asString()),
                      true);

    // Starts as a blank that the main phone replaces; the other numbers are appended with their
    // labels. Phone 111 and mobile 222 give "111 Mob: 222".
    std::string phones = " ";
    if (!contactText("phone").empty()) phones = contactText("phone");
    if (!contactText("mobile").empty()) phones += " Mob: " + contactText("mobile");
    if (!contactText("alternatePhone").empty()) phones += " Alt: " + contactText("alternatePhone");
    // Put together as type, donor mark and number, for example "Trade (Gift Aid) 1234".
    std::string contactType = contactText("ContactTypeName");
    if (donor) contactType += " (Gift Aid)";
    contactType += " " + contactText("ContactNumber");
    job_.clearColumns();
    // The widths 40, 30 and 30 fill the row; the contact type is right-aligned, the other two
    // left-aligned.
    job_.addAlignedColumn(phones, 40, 1);
    job_.addAlignedColumn(drop.fieldByName("DropSlotName").asString(), 30, 1);
    job_.addAlignedColumn(contactType, 30, 2);
    job_.printColumnHeadings();
    job_.clearColumns();

    // donor is true only when the contact has a row, so testing it first makes the field read
    // after it valid.
    if (remoteOptions.DropSheetGiftAidDeclarationReminders && donor &&
        !contact.fieldByName("GiftAidDeclarationScanned").asBoolean())
      printHeadingRow(job_, "*** Gift Aid Declaration Required ***", 0);

    if (remoteOptions.DropSheetsPrintBarcodes) printDropBarcode(dropId);

    const std::string options = drop.fieldByName("DropOptionsText").asString();
    if (!options.empty()) {
      // Bold covers the options alone and has to be switched off again, or the instructions and
      // items would be bold too.
      job_.setBold(true);
      printWrappedBlock(job_, "Options: " + options, false);
      job_.setBold(false);
    }
    const std::string instructions = drop.fieldByName("DropInstructions").asString();
    if (!instructions.empty()) printWrappedBlock(job_, "Instructions: " + instructions, false);

    printItems(items);
    job_.clearColumns();
    // Leaves two blank lines between this drop and whatever comes next.
    job_.y += 2.0f * job_.getTextHeight();
  }

  // An empty footer setting prints nothing and does not ask the script either. Otherwise the
  // script receives the configured text and the ids of the job's drops, and its answer replaces
  // the text only when the call returns true.
  void printFooter(const std::vector<int>& dropIds) {
    if (remoteOptions.DropSheetFooter.empty()) return;
    std::string footer = remoteOptions.DropSheetFooter;
    std::string answer;
    if (callScriptEventString("onPrintDropSheetFooter", answer,
                              {remoteOptions.DropSheetFooter, ScriptIdList{dropIds}}))
      footer = answer;
    printWrappedBlock(job_, footer, false);
  }

 private:
  std::vector<DropSheetItem> readItems(int dropId) {
    std::vector<DropSheetItem> items;
    DataSet ds;
    readOrThrow(ds, "EXEC sp_drops_selectDropSheetData @dropId=" + std::to_string(dropId));
    for (; !ds.eof(); ds.next()) {
      // Rows that belong to another drop are skipped, so the section lists this drop's items alone
      // whatever else the procedure returns.
      if (ds.fieldByName("fkDropId").asInteger() != dropId) continue;
      DropSheetItem item;
      item.delivery = ds.fieldByName("delivery").asBoolean();
      item.itemId = ds.fieldByName("ItemId").asInteger();
      item.number = ds.fieldByName("ItemNumber").asString();
      item.name = ds.fieldByName("ItemName").asString();
      item.status = ds.fieldByName("ItemStatusName").asString();
      item.location = ds.fieldByName("LocationName").asString();
      item.model = ds.fieldByName("ModelNumber").asString();
      item.serial = ds.fieldByName("SerialNumber").asString();
      item.weight = ds.fieldByName("ItemWeight").asCurrency();
      item.isScrap = ds.fieldByName("IsScrap").asBoolean();
      item.isView = ds.fieldByName("IsView").asBoolean();
      items.push_back(std::move(item));
    }
    return items;
  }

  // The drop's barcode in a cell of its own, 1.2 barcode heights high.
  void printDropBarcode(int dropId) {
    job_.clearColumns();
    job_.addColumn("", 100);
    // The height is changed for this one cell and put back at the end; otherwise the rows that
    // follow would be as tall as the barcode.
    const float keptLineHeight = job_.lineHeight;
    job_.lineHeight = 1.2f * static_cast<float>(job_.barHeight);
    job_.rowHeight = job_.lineHeight;
    const int x = static_cast<int>(job_.leftMargin + job_.unitX);
    // Centres the bars in the cell: bars of 50 make a cell of 60, and the code starts 5 below its
    // top. The position is taken before printCell, so it does not depend on where the cell leaves
    // the cursor.
    const int y = static_cast<int>(job_.y + (job_.lineHeight - static_cast<float>(job_.barHeight)) / 2.0f);
    job_.printCell(0, " ");
    job_.printBarcode(x, y, "DR-" + std::to_string(dropId));
    job_.clearColumns();
    job_.lineHeight = keptLineHeight;
    job_.rowHeight = keptLineHeight;
  }

  // Builds the second line of the item name cell, empty when no option applies. Four blanks
  // separate the parts, as in "Invoice: 12    Model: X    S/N: 9". The invoice number costs one
  // query for each delivered item and is left out when the item has none.
  std::string extraText(const DropSheetItem& item) {
    std::string extra;
    if (item.delivery && remoteOptions.PrintInvoiceNumbersOnDropSheets) {
      DataSet invoice;
      readOrThrow(invoice, "EXEC sp_drops_selectDropItemInvoiceNumber @itemId=" + std::to_string(item.itemId));
      if (!invoice.eof())
        extra += "Invoice: " + invoice.fieldByName("InvoiceNumber").asString() + "    ";
    }
    if (remoteOptions.PrintModelSerialNumbersOnDropSheets) {
      if (!item.model.empty()) extra += "Model: " + item.model + "    ";
      if (!item.serial.empty()) extra += "S/N: " + item.serial;
    }
    return extra;
  }

  // The four columns take 8, 10, 64 and 18 percent, together the full width; keep the sum at 100
  // when changing one. A drop without items gets a notice in place of the table.
  void printItems(const std::vector<DropSheetItem>& items) {
    job_.clearColumns();
    if (items.empty()) {
      printWrappedBlock(job_, "No items have been added to this drop", false);
      return;
    }
    // The table has no heading row.
    job_.addColumn("Drop Type", 8);
    job_.addColumn("Item Number", 10);
    job_.addColumn("Item Name", 64);
    job_.addColumn("Info", 18);
    for (const DropSheetItem& item : items) {
      job_.rowHeight = 1.5f * job_.lineHeight;
      std::string kind = "Deliver";
      // Collections stand out in bold, which stays on for the first three cells of the row and
      // ends before the info cell.
      if (!item.delivery) {
        job_.setBold(true);
        // Scrap is tested before view, so an item marked as both prints the scrap text.
        kind = item.isScrap ? remoteOptions.ScrapText : item.isView ? remoteOptions.ViewText : "Collect";
      }
      // Fetched before the first cell is drawn, since it may query the database and throw.
      const std::string extra = extraText(item);
      job_.printCell(0, kind);
      job_.printCell(1, item.number);
      job_.printCell(2, extra.empty() ? item.name : item.name + "\n" + extra);
      job_.setBold(false);
      // Status, location and weight share a narrow cell, hence the small font. It is restored
      // before the next item, whose first cells need the normal size.
      job_.setFontSize(6);
      std::string info = item.status + "\n" + item.location;
      if (remoteOptions.PrintItemWeightsOnDropSheets) info += "    " + formatCurrency(item.weight, false) + " KG";
      job_.printCell(3, info);
      job_.restoreFontSize();
    }
  }

  PrintJobClass& job_;
  bool isDayList_;
};

}  // namespace

// Reads the diary's query again, keeps the selected drops if asked, and prints them as one job or
// as one for each van. The order of the query is kept within each job.
void TFrame_DropsList::printDropsLists(bool perVan, bool selectedOnly) {
  if (selectedOnly && RzListView_Drops->selectedCount() == 0) {
    showMessageBox(this, "",
                   "No drops selected, select one or more drops from the list or press \"Print All Drops\".",
                   MsgIcon::Error);
    return;
  }
  if (RzListView_Drops->rowCount() == 0) {
    showMessageBox(this, "", "There are no drops in the list", MsgIcon::Error);
    return;
  }
  // Filled from the selected lines; a drop shown on several lines goes in once. It is consulted
  // only when selectedOnly is set.
  std::unordered_set<int> selected;
  for (int row : RzListView_Drops->selectedRows()) selected.insert(getDropIdAt(row));

  struct Listed {
    int dropId, vanId;
  };
  std::vector<Listed> listed;
  {
    DataSet ds;
    // Reading again supplies the van id of each drop and takes in changes made since the list was
    // filled.
    if (!mainDatabase().RunSelectQuery(ds, dropsQuery.getText())) {
      showMessageBox(this, "Error", mainDatabase().getLastError(), MsgIcon::Error);
      return;
    }
    for (; !ds.eof(); ds.next()) {
      const int dropId = ds.fieldByName("DropId").asInteger();
      if (selectedOnly && !selected.count(dropId)) continue;
      listed.push_back({dropId, ds.fieldByName("VanId").asInteger()});
    }
  }

  if (!perVan) {
    std::vector<int> ids;
    for (const Listed& l : listed) ids.push_back(l.dropId);
    // The one job is the last step, so its result is not needed. The title follows the van
    // selector, where -1 stands for all vans.
    printDropSheets(getSelectedVanId() == -1 ? "All vans" : fromQ(ComboBox_Vans->currentText()), ids, selectedOnly);
    return;
  }
  struct Van {
    int id;
    std::string name;
  };
  std::vector<Van> vans;
  {
    DataSet ds;
    // Disabled vans are asked for as well, so that drops still booked on one are printed.
    if (!mainDatabase().RunSelectQuery(ds, "EXEC sp_vans_selectVans @excludeDisabled=0")) {
      showMessageBox(this, "Error", mainDatabase().getLastError(), MsgIcon::Error);
      return;
    }
    for (; !ds.eof(); ds.next()) vans.push_back({ds.fieldByName("VanId").asInteger(), ds.fieldByName("VanName").asString()});
  }
  // Jobs come out in the order of the van list, and a van without drops gets none. Drops 5 and 7
  // on van 1 and drop 6 on van 2 give a job with 5 and 7, then one with 6.
  for (const Van& van : vans) {
    std::vector<int> ids;
    for (const Listed& l : listed)
      if (l.vanId == van.id) ids.push_back(l.dropId);
    // The database failed: the other vans' sheets would fail the same way.
    if (!ids.empty() && !printDropSheets(van.name, ids, selectedOnly)) return;
  }
}

// Prints one job for the given drops. False means that the database failed and further jobs are
// pointless. True covers a printed job, nothing to print and printer trouble alike, so the caller
// goes on to the next van.
bool TFrame_DropsList::printDropSheets(const std::string& title, const std::vector<int>& dropIds, bool selectedOnly) {
  if (RzListView_Drops->rowCount() == 0) {
    showMessageBox(this, "", "There are no drops in the list", MsgIcon::Error);
    return true;
  }
  if (dropIds.empty()) return true;
  // Names the job for the printer and the activity log, for example "Drops for Monday 3 June 2024
  // - Van 1 (selected drops only)".
  const std::string jobTitle = "Drops for " + fromQ(english().toString(getDisplayedDate().toQDate(), "dddd d MMMM yyyy")) +
                               " - " + title + (selectedOnly ? " (selected drops only)" : "");
  // The drops are read before the job begins: a read that fails prints and logs nothing.
  StoredProc drops = dropsQuery;
  // The ids are added to a copy of the query, so the diary's own query keeps its filters for the
  // next refresh.
  drops.addString("dropIdsList", joinIds(dropIds));
  DataSet ds;
  if (!mainDatabase().RunSelectQuery(ds, drops.getText())) {
    showMessageBox(this, "Error", mainDatabase().getLastError(), MsgIcon::Error);
    return false;
  }
  PrintJobClass job;
  job.setBarcodeScale(static_cast<float>(localOptions.barcodeThinWidthMultiplier),
                      static_cast<float>(localOptions.barcodeThickWidthMultiplier));
  if (!job.beginJob(localOptions.regularPrinterName, localOptions.regularPrinterAsk, jobTitle, true, true,
                    localOptions.regularPrinterLandscape)) {
    showMessageBox(this, "Cannot Print", job.getLastError(), MsgIcon::Error);
    // A printer that cannot start is no database failure, so the result is true.
    return true;
  }
  DropSheetPrinter sheet(job, isDayList);
  try {
    sheet.printHeader(title, Frame_JobInfo1->getTitle());
    // The list barcode needs both the option and a code; a list without a day list code goes
    // straight on to its drops.
    if (remoteOptions.DropSheetsPrintBarcodes && !dayListCode.empty()) sheet.printListBarcode(dayListCode);

    // The data set already stands on its first row after the query, so each row is printed before
    // the step to the next.
    for (; !ds.eof(); ds.next()) sheet.printDrop(ds);
    sheet.printFooter(dropIds);
  } catch (const DatabaseError& e) {
    // A read of a drop failed: the whole job is abandoned, nothing printed and nothing logged.
    job.abortJob();
    showMessageBox(this, "Error", e.what(), MsgIcon::Error);
    // Tells printDropsLists to stop before the remaining vans.
    return false;
  }

  // Only a document that ended was printed: a job the printer failed is not logged.
  if (job.endJob()) currentOperator.logActivity("Printed drops list: " + jobTitle);
  return true;
}
