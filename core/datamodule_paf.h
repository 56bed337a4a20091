#pragma once
// The postcode database's data module: opening, closing and its own select call (not traced).
#include <QObject>

#include <memory>
#include <string>

#include "database/databaseerror.h"
#include "database/dataset.h"
#include "database/value.h"

namespace db {
class Session;
}

class TDataModule_PAF : public QObject {
  Q_OBJECT
 public:
  explicit TDataModule_PAF(QObject* owner = nullptr);
  ~TDataModule_PAF() override;

  bool openDatabase(const std::string& server, const std::string& instance, const std::string& database);
  void closeDatabase();
  bool isOpen() const { return open_; }
  std::string getLastError() const { return lastError_; }
  bool RunSelectQuery(DataSet& ds, const std::string& sql, int warnAbove = 0);
  // The same with values for the ? placeholders of the SQL, bound as parameters.
  bool RunSelectQuery(DataSet& ds, const std::string& sql, const db::Values& params, int warnAbove = 0);

 private:
  std::unique_ptr<db::Session> session_;
  std::string lastError_;
  bool open_ = false;
};

extern TDataModule_PAF* DataModule_PAF;
