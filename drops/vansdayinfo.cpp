/*
 * Takes the vans in use at their defaults first and then lays the day's stored overrides over
 * them, so a van without a row for the day keeps its default.
 */
#include "drops/vansdayinfo.h"

#include "core/datamodule_sqlserver.h"
#include "values/datetimetext.h"

void VansDayInfo::load(DateTime date) {
  date_ = date;
  vans_.clear();
  DataSet ds;
  if (mainDatabase().RunSelectQuery(ds, "EXEC sp_vans_selectVans @excludeDisabled=1")) {
    for (; !ds.eof(); ds.next()) {
      vanDayInfo_t van;
      van.vanId = ds.fieldByName("VanId").asInteger();
      van.availableByDefault = ds.fieldByName("AvailableByDefault").asBoolean();
      van.availableOnDay = van.availableByDefault;
      vans_.push_back(van);
    }
  }
  ds.close();
  // When this second read returns false, the vans loaded above stay in the list at their defaults.
  if (mainDatabase().RunSelectQuery(
          ds, "select fkVanId,vanAvailableOverride from AvailableVans where DayDate=" + dateToSqlConvert(date))) {
    for (; !ds.eof(); ds.next()) {
      const int vanId = ds.fieldByName("fkVanId").asInteger();
      for (vanDayInfo_t& van : vans_)
        if (van.vanId == vanId) {
          // A van available by default with a stored 0 ends as false; a row for a van not in the
          // list changes nothing.
          van.availableOnDay = ds.fieldByName("vanAvailableOverride").asBoolean();
          break;
        }
    }
  }
  allVansAvailable_ = true;
  for (const vanDayInfo_t& van : vans_)
    if (!van.availableOnDay) allVansAvailable_ = false;
}

bool VansDayInfo::isVanAvailable(int vanId) const {
  for (const vanDayInfo_t& van : vans_)
    if (van.vanId == vanId) return van.availableOnDay;
  return false;
}
