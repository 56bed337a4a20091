/*
 * Each logged action becomes one row of an SQLite table, with an event type that classify() works
 * out from the text when the row is added. queryJson() builds a SELECT from the filters that are
 * set, walks the rows in time order and turns each stored type into a colour through colourOf().
 * Both work through Statement, which turns prepare, bind and step failures into ActivityLogError.
 * The stored type is an index into operatorlogeventtypes::kRows, so reordering that table changes
 * what rows already written mean.
 */
#include "server/activitylog.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <sqlite3.h>

#include <cstdio>
#include <vector>

#include "values/operatorlogeventtypes.h"

namespace qvxserver {
namespace {

// Every statement carries IF NOT EXISTS because the schema runs each time the log is opened. The
// index has the same columns as the ORDER BY of queryJson(), so a date range can be read in order
// without a sort.
const char* kSchema =
    "CREATE TABLE IF NOT EXISTS activity ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " entryDateTime TEXT NOT NULL,"
    " computerName TEXT NOT NULL,"
    " operatorName TEXT NOT NULL,"
    " operatorId INTEGER NOT NULL,"
    " eventDescription TEXT NOT NULL,"
    " eventType INTEGER NOT NULL);"
    "CREATE INDEX IF NOT EXISTS activity_when ON activity(entryDateTime, id);";

// Fixed width with the largest unit first, so comparing the stored texts compares the times.
// queryJson() must format its bounds the same way.
const char* kTimeFormat = "yyyy-MM-ddTHH:mm:ss";

class Statement {
 public:
  // When the prepare fails SQLite leaves st_ null, so throwing here leaks nothing although the
  // destructor will not run.
  Statement(sqlite3* db, const std::string& sql) : db_(db) {
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st_, nullptr) != SQLITE_OK)
      throw ActivityLogError(std::string("Activity log: ") + sqlite3_errmsg(db));
  }
  ~Statement() { sqlite3_finalize(st_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  void bind(int i, const std::string& v) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so a caller may pass a temporary such as the
    // result of containsPattern().
    check(sqlite3_bind_text(st_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT));
  }
  void bind(int i, int v) { check(sqlite3_bind_int(st_, i, v)); }
  // True while a row is ready to be read, false once the statement has finished. An INSERT does
  // its work in the single call that returns false.
  bool step() {
    const int rc = sqlite3_step(st_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    throw ActivityLogError(std::string("Activity log: ") + sqlite3_errmsg(db_));
  }
  std::string text(int col) const {
    // The text is fetched before its byte count, since the count then refers to the UTF-8 form. A
    // NULL column becomes the empty text.
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st_, col));
    return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(st_, col))) : std::string();
  }
  int integer(int col) const { return sqlite3_column_int(st_, col); }

 private:
  void check(int rc) {
    if (rc != SQLITE_OK) throw ActivityLogError(std::string("Activity log: ") + sqlite3_errmsg(db_));
  }
  sqlite3* db_;
  sqlite3_stmt* st_ = nullptr;
};

// A LIKE pattern that finds the text anywhere, its own wildcards taken literally.
std::string containsPattern(const std::string& text) {
  // The backslash matches the ESCAPE clause in queryJson(). For example 50%_a becomes %50\%\_a%,
  // which finds those five characters anywhere.
  std::string out = "%";
  for (char c : text) {
    if (c == '%' || c == '_' || c == '\\') out += '\\';
    out += c;
  }
  return out + "%";
}

// Goes through QString so that letters outside ASCII are lowered too.
std::string lower(const std::string& s) { return QString::fromStdString(s).toLower().toStdString(); }

}  // namespace

ActivityLog::ActivityLog(const std::string& file) {
  if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                      nullptr) != SQLITE_OK) {
    // SQLite usually hands back a handle even when opening fails. The message is copied out of it
    // before it is closed, and it is closed here because the destructor does not run when a
    // constructor throws.
    const std::string msg = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    db_ = nullptr;
    throw ActivityLogError("Cannot open the activity log " + file + ": " + msg);
  }
  // A lock held by another connection is waited for up to 5 seconds before a call fails.
  sqlite3_busy_timeout(db_, 5000);
  char* err = nullptr;
  // A refusal of WAL mode is tolerated: the log then works on in the journal mode it has.
  if (sqlite3_exec(db_, "PRAGMA journal_mode=WAL;", nullptr, nullptr, &err) != SQLITE_OK) sqlite3_free(err);
  err = nullptr;
  if (sqlite3_exec(db_, kSchema, nullptr, nullptr, &err) != SQLITE_OK) {
    const std::string msg = err ? err : "unknown error";
    sqlite3_free(err);
    sqlite3_close(db_);
    db_ = nullptr;
    throw ActivityLogError("Cannot prepare the activity log " + file + ": " + msg);
  }
}

ActivityLog::~ActivityLog() { sqlite3_close(db_); }

void ActivityLog::add(const QDateTime& when, const std::string& computerName, const std::string& operatorName,
                      int operatorId, const std::string& actionText) {
  // Taken before the statement is made, so the statement is finalized before the lock is released.
  std::lock_guard lock(mutex_);
  Statement st(db_,
               "INSERT INTO activity (entryDateTime, computerName, operatorName, operatorId, "
               "eventDescription, eventType) VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
  st.bind(1, when.toString(QLatin1String(kTimeFormat)).toStdString());
  st.bind(2, computerName);
  st.bind(3, operatorName);
  st.bind(4, operatorId);
  st.bind(5, actionText);
  st.bind(6, classify(actionText));
  st.step();
}

std::string ActivityLog::queryJson(const Query& q) const {
  std::string sql =
      "SELECT entryDateTime, computerName, operatorName, eventDescription, eventType FROM activity"
      " WHERE entryDateTime >= ?1 AND entryDateTime < ?2";
  // The placeholders have fixed numbers, so a filter left out does not shift the others. Each
  // condition here must be repeated at its bind below: binding a number higher than any in the
  // text fails.
  if (q.eventType != -1) sql += " AND eventType = ?3";
  if (!q.operatorName.empty()) sql += " AND operatorName LIKE ?4 ESCAPE '\\'";
  if (!q.itemNumber.empty()) sql += " AND eventDescription LIKE ?5 ESCAPE '\\'";
  if (!q.invoiceNumber.empty()) sql += " AND eventDescription LIKE ?6 ESCAPE '\\'";
  // Times are kept to the second, so id puts entries of the same second in the order they were
  // added.
  sql += " ORDER BY entryDateTime, id";
  if (q.maxEntries > 0) sql += " LIMIT ?7";

  std::lock_guard lock(mutex_);
  Statement st(db_, sql);
  st.bind(1, q.startDate.startOfDay().toString(QLatin1String(kTimeFormat)).toStdString());
  // The end is the start of the following day, left out by the <. A query from 5 March to 5 March
  // covers 5 March 00:00:00 up to, but not including, 6 March 00:00:00.
  st.bind(2, q.endDate.addDays(1).startOfDay().toString(QLatin1String(kTimeFormat)).toStdString());
  if (q.eventType != -1) st.bind(3, q.eventType);
  if (!q.operatorName.empty()) st.bind(4, containsPattern(q.operatorName));
  if (!q.itemNumber.empty()) st.bind(5, containsPattern(q.itemNumber));
  if (!q.invoiceNumber.empty()) st.bind(6, containsPattern(q.invoiceNumber));
  if (q.maxEntries > 0) st.bind(7, q.maxEntries);

  QJsonArray records;
  while (st.step()) {
    QJsonObject e;
    e.insert(QLatin1String("entryDateTime"), QString::fromStdString(st.text(0)));
    e.insert(QLatin1String("computerName"), QString::fromStdString(st.text(1)));
    e.insert(QLatin1String("operatorName"), QString::fromStdString(st.text(2)));
    e.insert(QLatin1String("eventDescription"), QString::fromStdString(st.text(3)));
    e.insert(QLatin1String("colour"), QString::fromStdString(colourOf(st.integer(4))));
    records.append(e);
  }
  QJsonObject root;
  root.insert(QLatin1String("records"), records);
  return QJsonDocument(root).toJson(QJsonDocument::Compact).toStdString();
}

int ActivityLog::classify(const std::string& actionText) {
  const std::string text = lower(actionText);
  int best = -1;
  std::size_t bestLength = 0;
  const auto& rows = operatorlogeventtypes::kRows;
  // The first pass accepts only wordings at the start of the text; the second, run when the first
  // found none, accepts them anywhere.
  for (int pass = 0; pass < 2 && best < 0; ++pass) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const std::string wording = rows[i].pastTenseText;
      const std::size_t at = text.find(wording);
      const bool hit = pass == 0 ? at == 0 : at != std::string::npos;
      // The strict comparison keeps the earlier row when two wordings are equally long, and an
      // empty wording can never win.
      if (hit && wording.size() > bestLength) {
        best = static_cast<int>(i);
        bestLength = wording.size();
      }
    }
  }
  return best;
}

std::string ActivityLog::colourOf(int eventType) {
  const auto& rows = operatorlogeventtypes::kRows;
  // Covers -1 and also a number stored under a longer table than the present one.
  if (eventType < 0 || eventType >= static_cast<int>(rows.size())) return "#FFFFFF";
  const std::uint32_t c = rows[static_cast<std::size_t>(eventType)].colour;
  // Seven characters and the closing zero.
  char buf[8];
  // Red sits in the lowest byte and blue in the third, so 0x00FF8000 gives #0080FF.
  std::snprintf(buf, sizeof buf, "#%02X%02X%02X", c & 0xFFu, (c >> 8) & 0xFFu, (c >> 16) & 0xFFu);
  return buf;
}

}  // namespace qvxserver
