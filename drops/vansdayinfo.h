#pragma once
// Which vans work on one day: each van in use has a default (vans.AvailableByDefault) and the
// day may override it (a row of AvailableVans). Load it for a day, then ask; it is not
// refreshed when the day's availability changes, so its owner loads it again.
#include <vector>

#include "values/datetime.h"

struct vanDayInfo_t {
  bool availableByDefault = false;
  bool availableOnDay = false;
  int vanId = -1;
};

class VansDayInfo {
 public:
  // Reads the vans in use and the day's overrides. A read that fails leaves the list empty
  // (the data module has shown why).
  void load(DateTime date);
  // The day's verdict for the van; false for a van not in use and an id that names no van.
  bool isVanAvailable(int vanId) const;
  // True when every van in use works on the day, also when no van is in use.
  bool allVansAvailable() const { return allVansAvailable_; }

  DateTime getDate() const { return date_; }
  const std::vector<vanDayInfo_t>& vans() const { return vans_; }

 private:
  DateTime date_ = DateTime::fromValue(0);
  std::vector<vanDayInfo_t> vans_;
  bool allVansAvailable_ = false;
};
