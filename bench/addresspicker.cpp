// A text search of the Quick Find or Add Address dialog over 100,000 addresses in a database
// made by the creation code: the name and address LIKE the typed text, at most 200 rows, ordered
// by surname, from the end of the typing wait to the filled list. Prints the median time per
// search for a text most addresses match (the list fills with 200 rows) and for one that only a
// single address matches (read through the trigram index of the addresses, which a new database
// has). The aims: below 200 ms, and one match below 30 ms.
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTreeWidget>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/support/benchsupport.h"
#include "contacts/addresspicker.h"
#include "core/datamodule_sqlserver.h"
#include "core/localoptions.h"

namespace {

constexpr int kAddresses = 100000;
constexpr int kSearches = 21;

double medianSearchMs(TForm_AddressPicker& picker, const char* text, int& rows) {
  picker.Edit_SearchText->setText(text);
  std::vector<double> times;
  for (int i = 0; i < kSearches; ++i) {
    QElapsedTimer timer;
    timer.start();
    picker.findAddresses(false);
    times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
  }
  rows = picker.ListView_Addresses->topLevelItemCount();
  return bench::median(times);
}

}  // namespace

int main(int argc, char** argv) {
  bench::Application app(argc, argv);
  const auto database = bench::Database::sqlite("addresses.db", false);
  // Contact and address x + 1 belong together (row 1 of each is the placeholder).
  const std::string rows = bench::numbers(kAddresses);
  database->run(
      rows + "INSERT INTO contacts (ContactId, ContactNumber, FlagUpContact) SELECT x + 1, x, x % 7 = 0 FROM n;" + rows +
      "INSERT INTO addresses (AddressId, fkContactId, SortOrder, surname, address, PostCode, calc_FullName, "
      "calc_NameAndAddress) SELECT x + 1, x + 1, 1, 'Surname' || (x % 997), x || ' Mill Lane', 'QX1 1AA', "
      "'Mr Surname' || (x % 997), 'Mr Surname' || (x % 997) || ', ' || x || ' Mill Lane, Kestlebury, QX1 1AA' "
      "FROM n");
  database->settle();

  localOptions.contactSearch = {false, 3};
  localOptions.addressPickerSortField = 0;
  TForm_AddressPicker picker;
  picker.initialise("Benchmark");
  int manyRows = 0;
  int oneRow = 0;
  const double many = medianSearchMs(picker, "Mill Lane", manyRows);
  const double one = medianSearchMs(picker, "54321 Mill", oneRow);
  std::printf("text search over %d addresses, median of %d:\n", kAddresses, kSearches);
  std::printf("  most match (%d rows listed):  %8.2f ms\n", manyRows, many);
  std::printf("  one matches (%d row listed):  %8.2f ms\n", oneRow, one);
  std::printf("trigram index: %s\n", database->module().hasTrigramIndex() ? "yes" : "no");
  std::printf("aims: below 200 ms; one match below 30 ms\n");
  return 0;
}
