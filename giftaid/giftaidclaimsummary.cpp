// The tracker's claim summary: the fixed text the organisation copies into its Gift Aid claim,
// with the claim's period, its total net proceeds (B) and the tax on them (B1), worked out only
// from the claim's frozen rows.
#include <QFont>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTabWidget>
#include <QVBoxLayout>

#include <string>

#include "core/datamodule_sqlserver.h"
#include "core/remoteoptions.h"
#include "giftaid/giftaidtracker.h"
#include "platform/qtext.h"
#include "ui/controls.h"
#include "values/currency.h"
#include "values/currencytext.h"
#include "values/datetime.h"

namespace {

bool runSelect(DataSet& ds, const std::string& sql) {
  return DataModule_SQLServer && DataModule_SQLServer->RunSelectQuery(ds, sql);
}

// "dd/mm/yyyy"; the zero date-time (a claim without rows) reads 30/12/1899.
std::string dayMonthYear(DateTime date) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, msec = 0;
  date.decode(year, month, day, hour, minute, second, msec);
  char text[32];
  std::snprintf(text, sizeof text, "%02d/%02d/%04d", day, month, year);
  return text;
}

// A stored number of the year end as two digits.
std::string twoDigits(int number) {
  return number >= 0 && number < 10 ? "0" + std::to_string(number) : std::to_string(number);
}

// The tax on the donations at the basic rate, B x 20 / 80: B x 20 as a money product (exact on
// the ten-thousandths), then x 10000 / 800000 on its ten-thousandths, cut toward zero. The two
// steps together come to the ten-thousandths divided by 80, which cannot overflow.
Currency taxOnDonations(Currency donations) {
  const Currency timesTwenty = donations * Currency(20);
  return Currency::fromRaw(timesTwenty.raw() / 80);
}

const std::string kRule(75, '-');

}  // namespace

void TForm_GiftAid::buildClaimSummaryPage() {
  auto* layout = new QVBoxLayout(TabSheet_ClaimSummary);
  Memo_ClaimInformation = makeControl<QPlainTextEdit>(TabSheet_ClaimSummary, "Memo_ClaimInformation");
  Memo_ClaimInformation->setReadOnly(true);
  Memo_ClaimInformation->setLineWrapMode(QPlainTextEdit::NoWrap);
  // Tahoma where the system has it, else the face the font matching finds nearest.
  Memo_ClaimInformation->setFont(QFont("Tahoma", 14));
  layout->addWidget(Memo_ClaimInformation, 1);
}

void TForm_GiftAid::showClaimSummary() {
  RzPageControl_Claim->setCurrentWidget(TabSheet_ClaimSummary);
  Memo_ClaimInformation->clear();
  scheduleLoaded = false;

  const int batchId = getSelectedBatchId();
  if (batchId == -1) {
    Memo_ClaimInformation->setPlainText("(no claim selected)");
    Label_ClaimItemsSummary->hide();
    showClaimItems(-1);
    return;
  }
  Label_ClaimItemsSummary->show();

  const std::string id = std::to_string(batchId);
  int batchNumber = 0;
  DateTime batchDate;
  {
    DataSet ds;
    if (!runSelect(ds, "select * from GiftAidBatches where GiftAidBatchId=" + id)) {
      // The data layer has said why; no other claim's items stay behind this one.
      clearClaimItems();
      return;
    }
    if (!ds.eof()) {
      batchNumber = ds.fieldByName("GiftAidBatchNumber").asInteger();
      batchDate = ds.fieldByName("GiftAidBatchDate").asDateTime();
    }
  }
  int items = 0;
  Currency donations;
  DateTime earliest, latest;
  {
    DataSet ds;
    if (!runSelect(ds, "select ItemNumber, DateSold, SaleSubTotal from GiftAidBatchedItems where fkBatchId=" + id +
                           " order by ItemNumber")) {
      clearClaimItems();
      return;
    }
    const int cDateSold = ds.findField("DateSold"), cSubTotal = ds.findField("SaleSubTotal");
    for (; !ds.eof(); ds.next()) {
      const DateTime sold = ds.field(cDateSold).asDateTime();
      if (items == 0 || sold < earliest) earliest = sold;
      if (items == 0 || sold > latest) latest = sold;
      donations += ds.field(cSubTotal).asCurrency();
      ++items;
    }
  }
  // The year end as the organisation options were last loaded: a click on a claim does not
  // reload them, so the letters, the claim checks and the lists all work under one choice.
  const std::string from = dayMonthYear(earliest), to = dayMonthYear(latest);
  const QStringList lines = {
      toQ("Batch Number: " + std::to_string(batchNumber)),
      toQ("Batch Date: " + dayMonthYear(batchDate)),
      toQ("Items: " + std::to_string(items)),
      toQ("Period of Claim: From " + from + " to " + to),
      QString(),
      toQ(kRule),
      "Claim Information:-",
      // Written from the two stored numbers, so that a pair that makes no date still shows.
      toQ("  Accounting Period: " + twoDigits(remoteOptions.YearEndDay) + " " + twoDigits(remoteOptions.YearEndMonth)),
      toQ("  Total donations made from 6 April 2008 (B): " + formatCurrency(donations, true)),
      toQ("  Tax on donations from 5 April 2008 (B1): " + formatCurrency(taxOnDonations(donations), true)),
      "  Donations Made: (Open \"Donations Schedule Table\" tab and select a period)",
      toQ("  First payment date: " + from),
      toQ("  Last payment date: " + to),
      toQ(kRule),
  };
  Memo_ClaimInformation->setPlainText(lines.join('\n'));
  showClaimItems(-1);
}
