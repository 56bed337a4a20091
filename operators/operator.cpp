/*
 * Keeps who is logged in and decides what that operator may do. login fills an Operator from its
 * row in the operators table, and the check methods test a right, the user level or the
 * invoice-editing level. When an interactive check fails, overrideOperatorLogin asks for another
 * operator's number and loads that row into the global overrideOperator, whose rights then decide
 * this one call. logActivity shows an activity locally and also sends it to the application server
 * when logging is on and the connection is up.
 */
#include "operators/operator.h"

#include <QDate>
#include <QRandomGenerator>
#include <QSysInfo>

#include <exception>
#include <utility>

#include "core/datamodule_datasnap.h"
#include "core/datamodule_sqlserver.h"
#include "values/datetime.h"
#include "database/value.h"
#include "core/servermodule_qvxclient.h"
#include "platform/qtext.h"
#include "database/dataset.h"
#include "core/remoteoptions.h"
#include "platform/outputsink.h"
#include "platform/statusline.h"

Operator currentOperator;
Operator overrideOperator;

namespace {
OperatorPrompts& prompts() {
  static OperatorPrompts p;
  return p;
}

void showOperatorError(const std::string& text, const std::string& caption) {
  if (prompts().showError)
    prompts().showError(text, caption);
  else
    writeOutputColoured(caption + ": " + text, clRed);
}
}  // namespace

void setOperatorPrompts(OperatorPrompts newPrompts) { prompts() = std::move(newPrompts); }

const OperatorPrompts& operatorPrompts() { return prompts(); }

const std::array<OperatorRightInfo, kOperatorRightCount>& operatorRights() {
  // The same macro list builds this table and the OperatorRight enum, so a right's enum value is
  // its index both here and in rights. The enumerator's spelling is also the column name that
  // login reads, so a rename in the list needs the same rename in the database.
  static const std::array<OperatorRightInfo, kOperatorRightCount> table = {{
#define QUENLOW_RIGHT_INFO(column, caption) {#column, caption},
      QUENLOW_OPERATOR_RIGHTS(QUENLOW_RIGHT_INFO)
#undef QUENLOW_RIGHT_INFO
  }};
  return table;
}

namespace {

// Reads the operators row whose column equals the value; the value is bound, never pasted
// into the statement, and neither the value nor the statement with it reaches a trace.
bool selectOperatorRow(const char* column, const std::string& value, DataSet& ds) {
  if (!DataModule_SQLServer) return false;
  // A bound parameter can stand for a value but not for a column, so the column name is joined
  // into the text; pass only constant names.
  return DataModule_SQLServer->RunSelectQuery(
      ds, std::string("select * from operators where ") + column + "=?", db::Values{db::Value(value)});
}

}  // namespace

Operator::Operator() { reset(); }

// Leaves nobody logged in: no rights, user level 1, and invoice-editing level 2, which allows only
// records dated today.
void Operator::reset() {
  lastError.clear();
  operatorCode.clear();
  OperatorName.clear();
  OperatorId = -1;
  UserLevel = 1;
  rights.fill(false);
  EditExistingInvoices = 2;
}

// A refused number changes only lastError and leaves the fields of an earlier log-in in place.
// Call reset first where a refusal must leave nobody logged in, as overrideOperatorLogin does.
bool Operator::login(const std::string& operatorNumber) {
  if (operatorNumber.empty()) {
    lastError = "No operator code entered";
    return false;
  }
  DataSet ds;
  if (!selectOperatorRow("OperatorPassword", operatorNumber, ds)) {
    lastError = DataModule_SQLServer ? DataModule_SQLServer->getLastError() : "Database is not open";
    return false;
  }
  if (ds.eof()) {
    lastError = "No such operator";
    return false;
  }
  if (ds.fieldByName("OperatorDisabled").asBoolean()) {
    lastError = "Operator account disabled, please contact your system administrator";
    return false;
  }
  operatorCode = operatorNumber;
  OperatorId = ds.fieldByName("OperatorId").asInteger();
  OperatorName = ds.fieldByName("OperatorName").asString();
  UserLevel = ds.fieldByName("UserLevel").asInteger();
  const auto& table = operatorRights();
  for (int i = 0; i < kOperatorRightCount; ++i) {
    // Index 22 is the 23rd right, so the level is read after rights 1 to 22 (indices 0 to 21) and
    // just before AllowDeleteInvoices. It is a number and not a yes or no, so it has no entry in
    // the table.
    if (i == 22) EditExistingInvoices = ds.fieldByName("EditExistingInvoices").asInteger();
    rights[i] = ds.fieldByName(table[i].column).asBoolean();
  }
  ds.close();
  logActivity("Operator logged in");
  return true;
}

void Operator::logout() {
  // Must come before reset, because the activity line carries the operator's name and id.
  logActivity("Operator logged out");
  reset();
}

// Only looks up and logs nobody in: operatorNumber receives the value that login expects. The
// outputs are cleared first and filled after the last test, so on false they are -1 and empty
// whatever the caller passed.
bool Operator::findOperatorByBarcode(const std::string& code, int& operatorId, std::string& operatorNumber) {
  lastError.clear();
  operatorNumber.clear();
  operatorId = -1;
  if (code.empty()) {
    lastError = "No such operator barcode supplied.";
    return false;
  }
  DataSet ds;
  if (!selectOperatorRow("LoginBarcode", code, ds)) {
    lastError = DataModule_SQLServer ? DataModule_SQLServer->getLastError() : "Database is not open";
    return false;
  }
  if (ds.eof()) {
    lastError = "No such operator or barcode expired.";
    return false;
  }
  if (ds.fieldByName("OperatorDisabled").asBoolean()) {
    lastError = "Operator account disabled.";
    return false;
  }
  const std::string number = ds.fieldByName("OperatorPassword").asString();
  // login refuses an empty number, so such an account is turned down here with a reason of its
  // own.
  if (number.empty()) {
    lastError = "Operator account has no password set.";
    return false;
  }
  operatorId = ds.fieldByName("OperatorId").asInteger();
  operatorNumber = number;
  return true;
}

// Builds "OP-", six random letters and the id, for example OP-QKZMTB-12 for id 12. The id at the
// end keeps the codes of two operators apart even if their letters agree. Nothing is stored here;
// the caller has to save the code.
std::string Operator::makeLoginBarcode(int operatorId) {
  std::string code = "OP-";
  QRandomGenerator* random = QRandomGenerator::system();
  // bounded(26) gives 0 to 25, which makes the letters A to Z.
  for (int i = 0; i < 6; ++i) code += static_cast<char>('A' + random->bounded(26));
  return code + "-" + std::to_string(operatorId);
}

std::string Operator::getComputerName() {
  const std::string name = fromQ(QSysInfo::machineHostName());
  // A name that is too long is left out and not cut: 127 characters pass, 128 give an empty
  // string.
  return name.size() > 127 ? std::string() : name;
}

void Operator::logActivity(const std::string& text) {
  // The output window takes the text only when the status line did not. This happens before the
  // server is considered, so the activity is shown locally even without a connection.
  if (!showStatusLine(text)) writeOutputBold(text);
  if (!remoteOptions.LogActivity || !DataModule_DataSnap || !DataModule_DataSnap->isConnected()) return;
  // A failure of the server must not reach the caller, which may have just saved its work.
  try {
    if (TServerModule_QVXClient* proxy = DataModule_DataSnap->getServerProxy())
      proxy->logOperatorAction(getComputerName(), OperatorName, OperatorId, text);
  } catch (const std::exception& e) {
    writeOutputColoured(std::string("Could not send the activity line to the application server: ") + e.what(),
                        clRed);
  } catch (...) {
    writeOutputColoured("Could not send the activity line to the application server", clRed);
  }
}

// hasRight gives the stored flag alone. The checks come through here, so the bulk-edit rule binds
// the override operator as well.
bool Operator::holds(OperatorRight right) const {
  if (right == OperatorRight::AllowBulkEditItemProperties)
    return hasRight(OperatorRight::AllowBulkEditItemProperties) && hasRight(OperatorRight::AllowEditItemNames);
  return hasRight(right);
}

bool Operator::checkRight(OperatorRight right, bool interactive) {
  if (holds(right)) return true;
  if (!interactive) return false;
  const std::string caption = operatorRights()[static_cast<int>(right)].caption;
  // The override operator must hold the right too; a valid number alone is not enough. This
  // operator's own rights stay as they are, so the next check asks again.
  if (overrideOperatorLogin(caption) && overrideOperator.holds(right)) return true;
  showAccessDenied(caption);
  return false;
}

bool Operator::checkUserLevel(int level, bool interactive) {
  if (UserLevel >= level) return true;
  if (!interactive) return false;
  const std::string caption = "Set User Level >=" + std::to_string(level);
  if (overrideOperatorLogin(caption) && overrideOperator.UserLevel >= level) return true;
  showAccessDenied(caption);
  return false;
}

// Level 0 allows any record, 2 one dated today, 3 one dated today or later; 1 and other values
// allow none. On the 10th, a record dated the 12th passes at level 3 but not at 2.
bool Operator::editLevelAllows(int recordId, bool isInvoice) const {
  switch (EditExistingInvoices) {
    case 0: return true;
    case 2:
    case 3: {
      // Stays the empty date when the database is not open, the query fails or no row has the id;
      // the comparisons below then work on that.
      DateTime stored = DateTime::emptyDate();
      if (DataModule_SQLServer) {
        DataSet ds;
        const std::string sql = isInvoice
                                    ? "select InvoiceDate from invoices where InvoiceId=" + std::to_string(recordId)
                                    : "select TransDate from transactions where TransId=" + std::to_string(recordId);
        if (DataModule_SQLServer->RunSelectQuery(ds, sql) && !ds.eof())
          stored = ds.fieldByName(isInvoice ? "InvoiceDate" : "TransDate").asDateTime();
      }
      const DateTime now = DateTime::now();
      // Compares days, because a record from 09:00 today is already earlier than now. Past this
      // line, stored > now can only mean a later day.
      if (stored.date() == now.date()) return true;
      return EditExistingInvoices == 3 && stored > now;
    }
    default: return false;
  }
}

bool Operator::checkEditExistingInvoice(bool interactive, int recordId, bool isInvoice) {
  if (editLevelAllows(recordId, isInvoice)) return true;
  if (!interactive) return false;
  const std::string caption = "Edit Invoices/Transactions Setting";
  // The override operator's own level is tested against the same record, so a level 2 override
  // does not open yesterday's invoice.
  if (overrideOperatorLogin(caption) && overrideOperator.editLevelAllows(recordId, isInvoice)) return true;
  showAccessDenied(caption);
  return false;
}

bool Operator::overrideOperatorLogin(const std::string& caption) {
  // Clears the previous override first, so that a cancelled prompt or a refused number cannot
  // leave its rights in force.
  overrideOperator.reset();
  if (!prompts().askOverride) return false;
  const std::optional<std::string> code = prompts().askOverride(caption);
  // No value means cancelled and ends without an error text here; an empty number goes on to login
  // and is refused with a message.
  if (!code) return false;
  if (!overrideOperator.login(*code)) {
    showOperatorError(overrideOperator.getLastError(), "Override Operator Login Failed");
    return false;
  }
  return true;
}

void Operator::showAccessDenied(const std::string& caption) {
  showOperatorError(
      "Access denied to current operator, please contact your network administrator or supervisor.\r\n\r\n"
      "Required Permission: " +
          caption,
      "Access Denied");
}
