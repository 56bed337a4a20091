// The claim summary of the tracker's Claims page: the fourteen lines of a claim, an empty claim
// and "(no claim)", no claim chosen, a year end that makes no date, and B1 on B.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>

#include <string>

#include "claimbatchfixture.h"
#include "core/remoteoptions.h"
#include "platform/qtext.h"

namespace {

using namespace giftAidTest;

class ClaimSummary : public ClaimBatchTest {
 protected:
  // The whole memo is read as one plain string, so a test that compares it also checks the line
  // breaks and the two leading spaces of the detail lines.
  std::string summary() const { return fromQ(tracker->Memo_ClaimInformation->toPlainText()); }
};

// The parentheses matter: with braces the initializer-list constructor would be chosen, giving a
// string of two characters in place of seventy-five hyphens.
const std::string kRule(75, '-');

TEST_F(ClaimSummary, TheFourteenLinesOfAClaim) {
  openClaims();
  chooseBatch(2);
  // Batch id 2 is the claim numbered 7, so the id given to chooseBatch is not the number shown. B1
  // is a quarter of B: 1,247.58 / 4 = 311.895, shown as 311.90. The period repeats the first and
  // last payment dates, and no line break follows the closing rule.
  EXPECT_EQ(summary(),
            "Batch Number: 7\n"
            "Batch Date: 01/08/2024\n"
            "Items: 8\n"
            "Period of Claim: From 06/04/2024 to 20/08/2024\n"
            "\n" +
                kRule +
                "\n"
                "Claim Information:-\n"
                "  Accounting Period: 31 03\n"
                "  Total donations made from 6 April 2008 (B): £1,247.58\n"
                "  Tax on donations from 5 April 2008 (B1): £311.90\n"
                "  Donations Made: (Open \"Donations Schedule Table\" tab and select a period)\n"
                "  First payment date: 06/04/2024\n"
                "  Last payment date: 20/08/2024\n" +
                kRule);
  EXPECT_TRUE(tracker->Memo_ClaimInformation->isReadOnly());
  EXPECT_EQ(tracker->RzPageControl_Claim->currentWidget(), tracker->TabSheet_ClaimSummary);
  EXPECT_FALSE(tracker->Label_ClaimItemsSummary->isHidden());
  EXPECT_EQ(fromQ(tracker->Label_ClaimItemsSummary->text()), "Items: 8 | Donations: £1,247.58")
      << "the claim items follow the summary";
  EXPECT_EQ(tracker->RzListView_ClaimItems->topLevelItemCount(), 8);
}

TEST_F(ClaimSummary, AClaimWithoutItemsAndTheNoClaimRowShowTheZeroDate) {
  openClaims();
  // Id 3 is a claim with its own number and date but no items; id 1 is the "(no claim)" row,
  // number 0, dated 1980. With no payment to take a first or last date from, both show 30/12/1899,
  // which is the zero DateTime written out.
  for (const auto& [batchId, head] : {std::pair<int, std::string>{3, "Batch Number: 8\nBatch Date: 02/08/2024\n"},
                                      std::pair<int, std::string>{1, "Batch Number: 0\nBatch Date: 01/01/1980\n"}}) {
    // Both rounds fail on the same expectation, so the trace tells which claim it was.
    SCOPED_TRACE(batchId);
    chooseBatch(batchId);
    EXPECT_EQ(summary(), head +
                             "Items: 0\n"
                             "Period of Claim: From 30/12/1899 to 30/12/1899\n"
                             "\n" +
                             kRule +
                             "\n"
                             "Claim Information:-\n"
                             "  Accounting Period: 31 03\n"
                             "  Total donations made from 6 April 2008 (B): £0.00\n"
                             "  Tax on donations from 5 April 2008 (B1): £0.00\n"
                             "  Donations Made: (Open \"Donations Schedule Table\" tab and select a period)\n"
                             "  First payment date: 30/12/1899\n"
                             "  Last payment date: 30/12/1899\n" +
                             kRule);
  }
}

TEST_F(ClaimSummary, NoClaimChosen) {
  openClaims();
  EXPECT_EQ(summary(), "(no claim selected)");
  EXPECT_TRUE(tracker->Label_ClaimItemsSummary->isHidden());
  EXPECT_EQ(fromQ(tracker->Panel_ClaimItemsTitle->text()), "No claim selected");
  // A claim is chosen first so that there are items and a summary to take away again; without it
  // the checks below would pass on a page that was never filled.
  chooseBatch(2);
  tracker->RzListView_Claims_ClaimList->clearSelection();
  // The selection was cleared by code and not by a mouse click, so the click handler is called
  // directly.
  tracker->RzListView_Claims_ClaimListClick();
  EXPECT_EQ(summary(), "(no claim selected)");
  EXPECT_TRUE(tracker->Label_ClaimItemsSummary->isHidden());
  EXPECT_EQ(tracker->RzListView_ClaimItems->topLevelItemCount(), 0);
}

// A year end that makes no date still gives the whole summary, written as stored; the year end
// is read afresh for each summary.
// The year end is the one of the options as last loaded; a click on a claim does not load them
// again, so another workstation's change (of the year end or of the choices the letters and the
// claim checks read) waits for the next load.
TEST_F(ClaimSummary, AYearEndOfTheThirtyFirstOfFebruary) {
  exec("update options set YearEndDay=31, YearEndMonth=2");
  // The update changes the database row alone; the options in memory take the new year end here,
  // and this must come before the summary is written.
  ASSERT_TRUE(loadServerOptions());
  openClaims();
  chooseBatch(2);
  const QStringList lines = tracker->Memo_ClaimInformation->toPlainText().split('\n');
  // Stops the test on a wrong count, since lines[7] and lines[13] below would otherwise read past
  // the end of the list.
  ASSERT_EQ(lines.size(), 14);
  EXPECT_EQ(fromQ(lines[7]), "  Accounting Period: 31 02");
  EXPECT_EQ(fromQ(lines[13]), kRule);
  // The present choice is kept so that the update can write its opposite. The column is then sure
  // to differ from the loaded value, whichever way the fixture starts.
  const bool firstInvoice = remoteOptions.GiftAidUseFirstInvoice;
  exec(std::string("update options set YearEndDay=5, YearEndMonth=4, GiftAidUseFirstInvoice=") +
       (firstInvoice ? "0" : "1"));
  // Going to another claim and back has the summary of claim 2 written anew, and it still shows 31
  // 02 although the row now holds 5 and 4.
  chooseBatch(3);
  chooseBatch(2);
  EXPECT_EQ(fromQ(tracker->Memo_ClaimInformation->toPlainText().split('\n')[7]), "  Accounting Period: 31 02");
  EXPECT_EQ(remoteOptions.YearEndDay, 31);
  EXPECT_EQ(remoteOptions.GiftAidUseFirstInvoice, firstInvoice);
  // Only after this load does the new year end appear; day 5 and month 4 are padded to two digits,
  // "05 04".
  ASSERT_TRUE(loadServerOptions());
  chooseBatch(3);
  chooseBatch(2);
  EXPECT_EQ(fromQ(tracker->Memo_ClaimInformation->toPlainText().split('\n')[7]), "  Accounting Period: 05 04");
}

// The net amount goes into the SQL as it stands; b and b1 are the shown texts, pound sign and
// minus sign included.
struct TaxCase {
  const char* net;
  const char* b;
  const char* b1;
};

TEST_F(ClaimSummary, TheTaxOnTheDonationsIsAQuarterCutThenShownToPence) {
  // The quarter keeps four decimals and is rounded to pence only for show. In the last case -10.01
  // / 4 = -2.5025 becomes -£2.50, with the minus sign ahead of the pound sign.
  const TaxCase cases[] = {{"10.01", "£10.01", "£2.50"},   // 2.5025
                           {"0.02", "£0.02", "£0.01"},     // 0.005, half up
                           {"0.01", "£0.01", "£0.00"},     // 0.0025
                           {"0.0003", "£0.00", "£0.00"},   // 0.000075, cut to 0.0000
                           {"-10.01", "-£10.01", "-£2.50"}};
  // Ids from 10 upwards keep clear of claims 1 to 3, which the other tests here use.
  int batchId = 10;
  for (const TaxCase& c : cases) {
    exec("insert into GiftAidBatches (GiftAidBatchId, GiftAidBatchNumber, GiftAidBatchDate) values (" +
         std::to_string(batchId) + ", " + std::to_string(batchId + 100) + ", '2024-09-01')");
    // Each claim gets a single donation, so its B is that one net amount.
    frozen(batchId, 10, "Hollis", 2000 + batchId, c.net, "2024-09-01");
    ++batchId;
  }
  openClaims();
  // Starts again at the first id, so the second loop meets the claims in the order in which the
  // first loop made them.
  batchId = 10;
  for (const TaxCase& c : cases) {
    SCOPED_TRACE(c.net);
    chooseBatch(batchId++);
    const QStringList lines = tracker->Memo_ClaimInformation->toPlainText().split('\n');
    ASSERT_EQ(lines.size(), 14);
    EXPECT_EQ(fromQ(lines[8]), std::string("  Total donations made from 6 April 2008 (B): ") + c.b);
    EXPECT_EQ(fromQ(lines[9]), std::string("  Tax on donations from 5 April 2008 (B1): ") + c.b1);
  }
}

}  // namespace
