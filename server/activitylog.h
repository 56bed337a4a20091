#pragma once
// The operator activity log of the server: one SQLite file of its own (sqlite3 C API), one row
// per logged action with the kind of event the server finds in its text. Safe to use from the
// server's worker threads: one connection, guarded by a mutex.
#include <QDate>
#include <QDateTime>

#include <mutex>
#include <stdexcept>
#include <string>

struct sqlite3;

namespace qvxserver {

class ActivityLogError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ActivityLog {
 public:
  // Opens the file, creating it and its table when missing; throws ActivityLogError.
  explicit ActivityLog(const std::string& file);
  ~ActivityLog();
  ActivityLog(const ActivityLog&) = delete;
  ActivityLog& operator=(const ActivityLog&) = delete;

  // Adds one entry stamped with the given local time.
  void add(const QDateTime& when, const std::string& computerName, const std::string& operatorName,
           int operatorId, const std::string& actionText);

  struct Query {
    QDate startDate;               // whole days, both included
    QDate endDate;
    int eventType = -1;            // -1: every kind
    std::string operatorName;      // empty: no filter; else part of the operator's name
    std::string itemNumber;        // empty: no filter; else part of the action text
    std::string invoiceNumber;     // the same
    int maxEntries = 0;            // the most entries returned, oldest first; 0 or less: no cut
  };
  // {"records":[{"entryDateTime":"yyyy-mm-ddThh:nn:ss","computerName":..,"operatorName":..,
  //  "eventDescription":..,"colour":"#RRGGBB"},...]} in chronological order.
  std::string queryJson(const Query& q) const;

  // The event type of an action text: the kind whose past-tense wording begins the text
  // (letter case aside; the longest such wording wins), else the kind whose wording it holds;
  // -1 when none matches.
  static int classify(const std::string& actionText);
  // "#RRGGBB" of an event type; white for -1.
  static std::string colourOf(int eventType);

 private:
  mutable std::mutex mutex_;
  sqlite3* db_ = nullptr;
};

}  // namespace qvxserver
