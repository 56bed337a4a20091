#pragma once
// The drop creator: before a new drop is booked for an address, it lists the drops already
// booked from today on to that address and to addresses in the same post-code district, with
// the job capacity of the highlighted one, so that the operator can add the new work to a visit
// already planned.
//
//   TForm_DropCreate matcher(owner);
//   if (matcher.setup(addressId)) {          // false: nothing to choose from (it said so)
//     showModal(matcher);
//     if (matcher.wasDropChosen()) use(matcher.getChosenDropId(), matcher.getChosenAddressId());
//   }
#include <QColor>
#include <QDialog>

#include <string>
#include <vector>

#include "ui/comboboxdata.h"
#include "values/datetime.h"

class DataSet;
class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class TFrame_AddressPicker;
class TFrame_JobInfo;
class TFrame_TopBar;

// One row of the list, in the order the rows were added; each list row holds its index here.
struct exitingDropsListViewEntryData_t {
  int dropId = -1;
  bool sameAddress = false;
  QColor textColour;
};

class TForm_DropCreate : public QDialog {
  Q_OBJECT
 public:
  explicit TForm_DropCreate(QWidget* owner = nullptr);

  // Shows the address (read-only), loads the van filter, searches and resets the result; false
  // after the "No Matches" message when neither search found a drop.
  bool setup(int addressId);

  bool wasDropChosen() const { return chosen; }
  int getChosenDropId() const { return chosenDropId; }
  DateTime getChosenDropDate() const { return chosenDropDate; }
  int getChosenVanId() const { return chosenVanId; }
  int getChosenDropSlotId() const { return chosenDropSlotId; }
  int getChosenAddressId() const { return chosenAddressId; }

  // Both searches again, with the van filter's van.
  void findMatchingDrops();
  // The texts of the two searches from today on, vanId -1 for every van: the drops to the
  // address, and those to other addresses of the district (the post code up to and including
  // its first blank).
  static std::string sameAddressQuery(int addressId, int vanId, DateTime today);
  static std::string nearbyQuery(const std::string& district, int addressId, int vanId, DateTime today);
  // The district of a post code; empty when it has no blank or the part up to and including
  // the first blank is shorter than three characters.
  static std::string postCodeDistrict(const std::string& postCode);
  // The hint, the OK button and the job panel of the highlighted row.
  void RzListView_ExistingDropsClick();
  void Button_OKClick();

  TFrame_TopBar* Frame_TopBar1 = nullptr;
  TFrame_AddressPicker* Frame_AddressPicker1 = nullptr;
  QLabel* Label_ShowMatchesForVan = nullptr;
  QComboBox* ComboBox_Van = nullptr;
  TFrame_JobInfo* Frame_JobInfo1 = nullptr;
  QLabel* Label_ExactMatches = nullptr;
  QLabel* Label_NearbyMatches = nullptr;
  QTreeWidget* RzListView_ExistingDrops = nullptr;
  QLabel* Label_OK = nullptr;
  QPushButton* Button_OK = nullptr;
  QPushButton* Button_SkipMatching = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  // Runs one search and adds its rows; the number of rows, or -1 when the query failed.
  int addMatches(const std::string& sql, bool sameAddress);
  void addMatchRow(const DataSet& ds, bool sameAddress);
  // The row vector's index of the highlighted list row; -1 when none is highlighted.
  int highlightedEntry() const;
  void clearList();

  ComboBoxData vans;
  std::vector<exitingDropsListViewEntryData_t> entries;
  bool chosen = false;
  int chosenDropId = -1;
  DateTime chosenDropDate;
  int chosenVanId = -1;
  int chosenDropSlotId = -1;
  int chosenAddressId = -1;
};
