// The contacts anonymiser over a database made by the creation code with 100,000 contacts and
// 150,000 addresses: 1,000 contacts (half of them with two addresses) handed over as the
// contacts manager hands its rows, all selected and anonymised with every option but the
// documents, from the click through the question and the operator's number to the refilled
// list; against the same statements run straight through the data module, one transaction per
// contact. Seven runs in turns on fresh contacts each; prints the processor and elapsed times of
// each (best of seven) and the median processor ratio (aim: at most 1.5).
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "bench/processortime.h"
#include "contacts/contactsanonymiser.h"
#include "contacts/contactsdata.h"
#include "bench/support/benchsupport.h"
#include "core/datamodule_sqlserver.h"
#include "core/remoteoptions.h"
#include "database/databasecreation.h"
#include "database/engine.h"
#include "database/session.h"
#include "operators/operator.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include "platform/qtext.h"
#include "ui/eposwidgets.h"
#include "ui/operatordenied.h"
#include "ui/recordlist.h"
#include "values/datetimetext.h"
#include "values/sqlbuilders.h"
#include "values/texthelpers.h"

namespace {

constexpr int kRuns = 7;
constexpr int kContacts = 1000;

using bench::numbers;

// The contact ids of one batch: 500 consecutive contacts with two addresses from the first, and
// as many with one address 50,000 further on. Batch b starts at 2 + b * 500.
constexpr int kHalf = kContacts / 2;
std::vector<int> batch(int b) {
  std::vector<int> ids;
  for (int i = 0; i < kHalf; ++i) {
    ids.push_back(2 + b * kHalf + i);
    ids.push_back(2 + 50000 + b * kHalf + i);
  }
  return ids;
}

// Through the form: rows handed over, the list filled, then the timed click.
double anonymiseThroughTheForm(const std::vector<int>& ids, double& elapsedMs) {
  TForm_ContactsAnonymiser form;
  DataSet ds;
  for (int id : ids) {
    DataModule_SQLServer->RunSelectQuery(
        ds,
        "select contacts.ContactNumber, contacts.LastInteractionDate, contacts.LastInteractionType, "
        "contacts.fkGiftAidDonorTypeId, addresses.title, addresses.FirstName, addresses.surname, "
        "addresses.CompanyName, addresses.address, addresses.PostCode from addresses join contacts on "
        "contacts.ContactId=addresses.fkContactId where addresses.fkContactId=? order by addresses.SortOrder",
        {db::Value(id)});
    for (; !ds.eof(); ds.next())
      form.addContactRow(id, ds.field(0).asInteger(), ds.field(1).asDateTime(), ds.field(2).asInteger(),
                         composeFullName(ds.field(4).asString(), ds.field(5).asString(), ds.field(6).asString()),
                         ds.field(7).asString(), addressToSingleLine(ds.field(8).asString()), ds.field(9).asString(),
                         "Individual", ds.field(3).asInteger());
  }
  form.prepareList();
  form.ListView1->selectAll();
  QElapsedTimer wall;
  wall.start();
  const double cpu = processorMilliseconds([&] { form.Button_AnonymiseSelectedContacts->click(); });
  elapsedMs = static_cast<double>(wall.nsecsElapsed()) / 1e6;
  if (form.ListView1->rowCount() != 0) {
    std::fprintf(stderr, "the form left %d contacts\n", form.ListView1->rowCount());
    std::exit(1);
  }
  return cpu;
}

// The same statements straight through the data module.
double anonymiseStraight(const std::vector<int>& ids, double& elapsedMs) {
  TDataModule_SQLServer& database = *DataModule_SQLServer;
  QElapsedTimer wall;
  wall.start();
  const double cpu = processorMilliseconds([&] {
    const std::string longAgo = dateToSqlConvert(DateTime::emptyDate());
    for (int contactId : ids) {
      const std::string id = std::to_string(contactId);
      database.beginTransaction();
      database.RunExecQuery(
          "UPDATE addresses SET address='',PostCode='',CompanyName='',title='',FirstName='',surname='',"
          "calc_FullName='' WHERE fkContactId=" + id);
      std::vector<std::pair<int, std::string>> composed;
      {
        DataSet ds;
        database.RunSelectQuery(ds, "SELECT AddressId, CompanyName, address, PostCode FROM addresses WHERE fkContactId=" + id);
        for (; !ds.eof(); ds.next())
          composed.emplace_back(ds.field(0).asInteger(), composeNameAndAddress("", ds.field(1).asString(),
                                                                               ds.field(2).asString(), ds.field(3).asString()));
      }
      for (const auto& [addressId, text] : composed)
        database.RunExecQuery("UPDATE addresses SET calc_NameAndAddress='" + escapeSqlText(text) +
                              "' WHERE AddressId=" + std::to_string(addressId));
      database.RunExecQuery(
          "UPDATE contacts SET NiNumber='',DOB=" + longAgo +
          ",gender='',MaritalStatus='',NoOfDependants=0,AsylumSeeker=0,refugee=0,fkBenefitId=1,fkBenefit2Id=1,"
          "fkBenefit3Id=1,ReferredByContactName='',ReferredByPhone='',DateReferred=" + longAgo +
          ",fkCountryOfOriginId=1,fkReferredByAgencyId=1,fkEthnicityId=1,notes='',RestrictedNotes='',"
          "fkContactGDPRStatusId=1,phone='',mobile='',email='' WHERE ContactId=" + id);
      database.commitTransaction();
    }
  });
  elapsedMs = static_cast<double>(wall.nsecsElapsed()) / 1e6;
  return cpu;
}

using bench::median;

}  // namespace

int main(int argc, char** argv) {
  bench::Application app(argc, argv);
  const auto database = bench::Database::sqlite("anonymiser.db", false);
  TDataModule_SQLServer& module = database->module();
  resetSystemPlaceholderIds();
  // Contact x + 1 owns address x + 1, and the first 50,000 also address x + 100,001.
  module.session()->engine().runScript(
      numbers(100000) +
      "INSERT INTO contacts (ContactId, ContactNumber, phone, mobile, AlternatePhone, email, notes, RestrictedNotes, "
      "NiNumber, gender, DOB) SELECT x + 1, x, '01632 ' || (100000 + x), '07700 ' || (900000 + x), '01632 960999', "
      "'c' || x || '@example.com', 'Notes of ' || x, 'Restricted ' || x, 'AB' || x, 'F', '1970-01-01 00:00:00' FROM n;" +
      numbers(150000) +
      "INSERT INTO addresses (AddressId, fkContactId, SortOrder, title, FirstName, surname, CompanyName, address, "
      "PostCode, calc_FullName) SELECT x + 1, ((x - 1) % 100000) + 2, 1 + (x > 100000), 'Mrs', 'Ann', "
      "'Surname ' || x, '', x || ' High Street' || char(10) || 'Kestlebury', 'QX1 1AA', 'Mrs Ann Surname ' || x "
      "FROM n;"
      "INSERT INTO operators (OperatorName, OperatorPassword, UserLevel) VALUES ('Bench', '4321', 5);"
      "UPDATE GDPROptions SET RemoveContactAddress=1, RemoveContactPostCode=1, RemoveContactCompanyName=1, "
      "RemoveContactRestrictedData=1, RemoveContactNotes=1, DeleteContactAttachments=0, DontAnonymiseCompanies=0, "
      "DontAnonymiseGiftAidDonors=0, ChangeContactGDPRStatus=1, fkNewContactGDPRStatusId=1;"
      "PRAGMA wal_checkpoint(TRUNCATE)");
  if (!currentOperator.login("4321")) {
    std::fprintf(stderr, "the operator did not log in\n");
    return 1;
  }
  // The question is answered Yes and the operator's number typed in its dialog.
  setMessageBoxPresenter([](const MessageBoxRequest& r) {
    if (r.caption != "Confirm Anonymise") std::fprintf(stderr, "box: %s: %s\n", r.caption.c_str(), r.text.c_str());
    return MsgYes;
  });
  setModalPresenter([](QDialog& d) {
    if (auto* confirm = qobject_cast<TForm_OperatorDenied*>(&d)) {
      confirm->EPOS_Frame_NumberEdit1->Edit_Value->setText("4321");
      confirm->SpeedButton_Login->click();
      return confirm->result();
    }
    std::fprintf(stderr, "unexpected dialog %s\n", d.metaObject()->className());
    return static_cast<int>(QDialog::Rejected);
  });

  // Warming up, not counted.
  double ignored = 0;
  anonymiseThroughTheForm(batch(0), ignored);
  anonymiseStraight(batch(1), ignored);
  int next = 2;

  std::vector<double> formCpu, formWall, straightCpu, straightWall, ratios;
  for (int run = 0; run < kRuns; ++run) {
    double wallA = 0, wallB = 0;
    // Fresh contacts for each, the batches alternating between the two.
    const int first = run % 2 == 0 ? next : next + 1;
    const int second = run % 2 == 0 ? next + 1 : next;
    const double a = anonymiseThroughTheForm(batch(first), wallA);
    const double b = anonymiseStraight(batch(second), wallB);
    next += 2;
    formCpu.push_back(a);
    formWall.push_back(wallA);
    straightCpu.push_back(b);
    straightWall.push_back(wallB);
    ratios.push_back(a / b);
  }
  auto best = [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); };
  std::printf("Anonymising 1,000 contacts of 100,000 (processor / elapsed time, best of %d):\n", kRuns);
  std::printf("  through the anonymiser, click to refilled list: %8.1f / %8.1f ms\n", best(formCpu), best(formWall));
  std::printf("  the same statements through the data module:    %8.1f / %8.1f ms\n", best(straightCpu),
              best(straightWall));
  std::printf("  median processor ratio: %.2f (aim: at most 1.5)\n", median(ratios));
  setModalPresenter({});
  setMessageBoxPresenter({});
  currentOperator.reset();
  DataModule_SQLServer = nullptr;
  return 0;
}
