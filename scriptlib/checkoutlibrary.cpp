// The checkout table: the till's basket and the day its transactions list shows.
#include <QDate>
#include <QVariant>
#include <QWidget>

#include <string>

#include "scriptlib/librarytables.h"
#include "scriptlib/scriptconventions.h"
#include "till/basket.h"
#include "ui/scripthost.h"

namespace {

using namespace scriptlib;

int addService(lua_State* L) {
  const int serviceId = checkInteger(L, 1);
  TFrame_Basket* basket = mainWindowBasket();
  if (!basket || !basket->addServiceToBasket(serviceId))
    luaPrintError("Unable to add serviceID " + std::to_string(serviceId) + " to checkout");
  return noResult();
}

// The day the till's transactions list shows on its page of one day's transactions; 1980-01-01
// while another page (or none) is shown.
int getSelectedDayDate(lua_State* L) {
  TFrame_Basket* basket = mainWindowBasket();
  QWidget* page = basket ? basket->findChild<QWidget*>("TabSheet_TransactionsByDay") : nullptr;
  if (page && page->isVisibleTo(basket)) {
    if (QWidget* calendar = basket->findChild<QWidget*>("MonthCalendar_DayDate")) {
      const QVariant chosen = calendar->property("selectedDate");
      if (chosen.isValid()) return pushDate(L, DateTime::fromQDate(chosen.toDate()));
    }
  }
  return pushDate(L, DateTime::emptyDate());
}

}  // namespace

const luaL_Reg checkoutFunctions[] = {
    {"addService", scriptFunction<addService>},
    {"getSelectedDayDate", scriptFunction<getSelectedDayDate>},
    {nullptr, nullptr},
};
