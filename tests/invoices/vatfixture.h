#pragma once
// The demo database with its reduced-rate code made the default, so that the default code, the
// first code and a zero-rated code each have a rate of their own:
//   1 "S" Standard rate 20 % (the first code), 2 "Z" Zero rate 0 %, 3 "R" Reduced rate 5 %
//   (the default), 4 "E" Exempt 0 %.
// The organisation options are loaded, which fills the VAT code cache.
#include <gtest/gtest.h>

#include <string>

#include "core/datamodule_sqlserver.h"
#include "core/remoteoptions.h"
#include "invoices/vathelpers.h"
#include "support/programstate.h"
#include "support/testdatabase.h"
#include "values/currencytext.h"

namespace vattest {

inline Currency money(const char* text) { return parseCurrency(text); }

class VatCodesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mainDatabase().RunExecQuery("update VatCodes set VatCodeDefault=0");
    mainDatabase().RunExecQuery("update VatCodes set VatCodeDefault=1 where VatCodeId=3");
    ASSERT_TRUE(loadServerOptions()) << getServerOptionsError();
    ASSERT_EQ(vatHelpers::vatCodes.size(), 4u);
    ASSERT_EQ(vatHelpers::defaultVatCodeId, 3);
  }
  void TearDown() override {
    vatHelpers::vatCodes.clear();
    vatHelpers::defaultVatCodeIndex = -1;
    vatHelpers::defaultVatCodeId = -1;
  }

  testsupport::ProgramState state;  // first: put back after everything below
  testsupport::TestDatabase db{testsupport::TestDatabase::WithDemo};
};

}  // namespace vattest
