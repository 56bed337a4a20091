// quenlow-db: makes databases and runs statements on them as the client does.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>
#include <iostream>
#include <string>

#include "database/databasecreation.h"
#include "database/databaseerror.h"
#include "database/dataset.h"
#include "database/session.h"
#include "database/sqliteengine.h"

namespace {

const char* const usage =
    "Usage: quenlow-db COMMAND FILE [STATEMENT]\n"
    "\n"
    "Commands (FILE is the database file):\n"
    "  create FILE             make a new main database: its tables, the rows every database needs and\n"
    "                          its identity (the procedures are part of the program)\n"
    "  demo FILE               add the demo organisation (makes the database first when FILE is missing)\n"
    "  create-paf FILE         make a new postcode database with its made-up addresses\n"
    "  query FILE \"STATEMENT\"  run one T-SQL statement or procedure call, as the client sends it, and\n"
    "                          print the rows as CSV (a header line, every field in double quotes)\n"
    "  --help                  show this text\n";

std::string csvField(const std::string& s) {
  std::string r = "\"";
  for (char c : s) {
    if (c == '"') r += '"';
    r += c;
  }
  return r + "\"";
}

int query(const std::string& path, const std::string& sql) {
  // The postcode database answers its own procedures; the main database the rest.
  auto engine = std::make_unique<db::SqliteEngine>();
  db::ConnectionParams p;
  p.database = path;
  engine->open(p);
  const bool paf = !engine->columnNames("paf_addresses").empty() && engine->columnNames("_info").empty();
  db::Session s(std::move(engine), paf ? db::ProcedureCatalogue::pafCatalogue() : db::ProcedureCatalogue::mainCatalogue());
  DataSet ds;
  ds.assign(s.run(sql));
  if (ds.fieldCount() == 0) {
    std::cerr << ds.rowsAffected() << " row(s) affected\n";
    return 0;
  }
  std::string line;
  for (int c = 0; c < ds.fieldCount(); ++c) line += (c ? "," : "") + csvField(ds.fieldName(c));
  std::cout << line << "\n";
  while (!ds.eof()) {
    line.clear();
    for (int c = 0; c < ds.fieldCount(); ++c) line += (c ? "," : "") + csvField(ds.field(c).asString());
    std::cout << line << "\n";
    ds.next();
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = QCoreApplication::arguments();
  if (args.size() >= 2 && (args[1] == "--help" || args[1] == "-h" || args[1] == "help")) {
    std::cout << usage;
    return 0;
  }
  if (args.size() < 3) {
    std::cerr << usage;
    return 2;
  }
  const std::string command = args[1].toStdString();
  const std::string path = QFileInfo(args[2]).absoluteFilePath().toStdString();
  auto progress = [](const std::string& step) { std::cerr << step << "\n"; };
  try {
    if (command == "create" && args.size() == 3) {
      db::createMainDatabase(path, progress);
    } else if (command == "demo" && args.size() == 3) {
      db::loadDemoData(path, progress);
    } else if (command == "create-paf" && args.size() == 3) {
      db::createPafDatabase(path, progress);
    } else if (command == "query" && args.size() == 4) {
      if (!QFileInfo::exists(QString::fromStdString(path))) throw DatabaseError("No database file " + path);
      return query(path, args[3].toStdString());
    } else {
      std::cerr << usage;
      return 2;
    }
  } catch (const std::exception& e) {
    std::cerr << "quenlow-db: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
