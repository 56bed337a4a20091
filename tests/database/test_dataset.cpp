// Reading a result as the toolkit's data set reads it.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "values/currency.h"
#include "values/currencytext.h"
#include "values/datetime.h"
#include "values/datetimetext.h"
#include "core/datamodule_sqlserver.h"
#include "support/testdatabase.h"

namespace {

// Results are selected through the data module into a DataSet, and its fields are read back as
// display text and as typed values. The fixture fills a small table with one column of each kind
// and leaves the data set on the first row, so a test moves through the rows in id order with
// next(). Later tests cover valid dates, exact money sums and the limits of the money range. The
// rest compares the same statements read whole and read in blocks, where a callback receives one
// DataSet per block, and checks what a failure part way through leaves behind.
class DataSetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& m = db.module();
    db.changeSchema("create table [reads] ([id] int, [m] money, [b] bit, [d] datetime, [f] float, [t] varchar(20))");
    m.RunExecQuery("insert into reads values (1, 0, 1, '2024-05-01', 0.1, 'True')");
    m.RunExecQuery("insert into reads values (2, 12.50, 0, '2024-05-01 10:20:30', 2.5, '12')");
    m.RunExecQuery("insert into reads values (3, -3.25, NULL, NULL, NULL, NULL)");
    // The fifth decimal is there to be rounded: money keeps four, so 1234.56789 is read back as
    // 1234.5679.
    m.RunExecQuery("insert into reads values (4, 1234.56789, 1, '1980-01-01', 1e20, 'x')");
    ASSERT_TRUE(m.RunSelectQuery(ds, "select * from reads order by id"));
  }
  testsupport::TestDatabase db;
  DataSet ds;
};

TEST_F(DataSetTest, FieldsReadAsTheToolkitGivesThem) {
  struct Row {
    const char *m, *b, *d, *f, *t;
  };
  // The display forms to keep: a bit reads True or False, a date at midnight shows no time, money
  // drops trailing zeros, and NULL is an empty text.
  const Row expected[] = {{"0", "True", "01/05/2024", "0.1", "True"},
                          {"12.5", "False", "01/05/2024 10:20:30", "2.5", "12"},
                          {"-3.25", "", "", "", ""},
                          {"1234.5679", "True", "01/01/1980", "1E20", "x"}};
  ASSERT_EQ(ds.recordCount(), 4);
  for (const Row& r : expected) {
    ASSERT_FALSE(ds.eof());
    // The column was created as "m"; field names are found whatever their letter case.
    EXPECT_EQ(ds.fieldByName("M").asString(), r.m);
    EXPECT_EQ(ds.fieldByName("b").asString(), r.b);
    EXPECT_EQ(ds.fieldByName("d").asString(), r.d);
    EXPECT_EQ(ds.fieldByName("f").asString(), r.f);
    EXPECT_EQ(ds.fieldByName("t").asString(), r.t);
    // A text is read without a copy only where that is what asString gives.
    for (const char* name : {"id", "m", "b", "d", "f", "t"}) {
      std::string_view plain;
      // plainText() may decline by returning false, but when it accepts, its view has to equal
      // asString().
      if (ds.fieldByName(name).plainText(plain)) {
        EXPECT_EQ(plain, ds.fieldByName(name).asString()) << name;
      }
    }
    std::string_view plain;
    EXPECT_TRUE(ds.fieldByName("t").plainText(plain));
    // A date is stored in another form than the one shown, so no plain text can be given for it
    // unless it is NULL, where the empty text serves.
    EXPECT_EQ(ds.fieldByName("d").plainText(plain), ds.fieldByName("d").isNull());
    ds.next();
  }
  EXPECT_TRUE(ds.eof());
}

// One pass over the four rows, so each next() matters to the lines below it. raw() counts
// ten-thousandths: 12.50 is 125000 and -3.25 is -32500.
TEST_F(DataSetTest, TypedReads) {
  EXPECT_TRUE(ds.fieldByName("t").asBoolean());
  EXPECT_EQ(ds.fieldByName("m").asCurrency().raw(), 0);
  EXPECT_EQ(ds.fieldByName("d").asDateTime(), DateTime(2024, 5, 1));
  ds.next();
  EXPECT_EQ(ds.fieldByName("m").asCurrency().raw(), 125000);
  EXPECT_EQ(ds.fieldByName("t").asInteger(), 12);
  EXPECT_FALSE(ds.fieldByName("b").asBoolean());
  EXPECT_DOUBLE_EQ(ds.fieldByName("f").asFloat(), 2.5);
  EXPECT_EQ(ds.fieldByName("d").asDateTime(), DateTime(2024, 5, 1, 10, 20, 30));
  ds.next();
  EXPECT_TRUE(ds.fieldByName("d").isNull());
  EXPECT_EQ(ds.fieldByName("d").asDateTime().value(), 0.0);  // NULL: the zero date-time
  // Unlike a text that is no number, a NULL read as an integer does not throw but gives 0.
  EXPECT_EQ(ds.fieldByName("b").asInteger(), 0);
  EXPECT_EQ(ds.fieldByName("m").asCurrency().raw(), -32500);
  ds.next();
  EXPECT_THROW(ds.fieldByName("t").asInteger(), DatabaseError);
  // An unknown column is an error, not an empty field.
  EXPECT_THROW(ds.fieldByName("nothing"), DatabaseError);
  ds.next();
  EXPECT_THROW(ds.fieldByName("t").asString(), DatabaseError);  // past the end
  ds.close();
  EXPECT_FALSE(ds.active());
  EXPECT_THROW(ds.fieldByName("t"), DatabaseError);
}

TEST_F(DataSetTest, ATextReadsAsADateOnlyWhenItsDayIsInItsMonth) {
  struct Case {
    const char* text;
    bool valid;
  };
  // The February cases follow the Gregorian rule: 2000 divides by 400 and is a leap year, while
  // 1900 divides by 100 only and is not.
  const Case cases[] = {{"2024-02-29", true},  {"2023-02-29", false}, {"2000-02-29 23:59:59", true},
                        {"1900-02-29", false}, {"2100-02-28", true},  {"2024-04-31", false},
                        {"2024-04-30", true},  {"2024-12-31", true},  {"2024-01-32", false},
                        {"2024-06-31 10:00", false}};
  for (const Case& c : cases) {
    DataSet texts;
    // The column is a plain text, so the select succeeds even for an impossible date; the refusal
    // has to come from asDateTime().
    ASSERT_TRUE(db.module().RunSelectQuery(texts, std::string("select '") + c.text + "' as [d]"));
    if (c.valid) {
      const DateTime read = texts.fieldByName("d").asDateTime();
      // Only the ten characters of the date are compared, since one valid case also has a time.
      EXPECT_EQ(dateToIsoText(read).substr(0, 10), std::string(c.text).substr(0, 10)) << c.text;
    } else {
      EXPECT_THROW(texts.fieldByName("d").asDateTime(), DatabaseError) << c.text;
    }
  }
}

TEST_F(DataSetTest, MoneySumsAreExactToTheTenThousandth) {
  auto& m = db.module();
  // Ten times 0.10 is 10 x 1000 = 10000 in raw units. Added up as binary doubles, the same amounts
  // would fall just short of 1.
  for (int i = 0; i < 10; ++i) m.RunExecQuery("insert into reads (id, m) values (9, 0.10)");
  DataSet sum;
  ASSERT_TRUE(m.RunSelectQuery(sum, "select sum(m) as total from reads where id = 9"));
  EXPECT_EQ(sum.fieldByName("total").asCurrency().raw(), 10000);
  EXPECT_EQ(sum.fieldByName("total").asString(), "1");
}

// The ends of the money range (922,337,203,685,477.5807 either way) are stored, read back and
// shown whole on either engine; a sum past them is refused in the database's words.
TEST_F(DataSetTest, TheEndsOfTheMoneyRangeAreStoredReadAndShown) {
  auto& m = db.module();
  const Currency top = Currency::fromRaw(INT64_MAX);
  // Negating the top gives one more than the smallest 64-bit integer, so the negation itself
  // cannot overflow.
  const Currency bottom = -top;
  m.RunExecQuery("insert into reads (id, m) values (20, " + formatCurrencyPlain4dp(top) + ")");
  // The top was written into the statement and the bottom is bound as a text parameter, so both
  // routes have to keep all 19 digits.
  m.RunExecQuery("insert into reads (id, m) values (21, ?)", {db::Value(formatCurrencyPlain4dp(bottom))});
  m.RunExecQuery("insert into reads (id, m) values (22, 1)");
  DataSet ends;
  ASSERT_TRUE(m.RunSelectQuery(ends, "select m from reads where id in (20, 21) order by id"));
  EXPECT_EQ(ends.field(0).asCurrency(), top);
  EXPECT_EQ(ends.field(0).asString(), "922337203685477.5807");
  EXPECT_EQ(formatCurrency(ends.field(0).asCurrency(), true), "\u00a3922,337,203,685,477.58");
  ends.next();
  EXPECT_EQ(ends.field(0).asCurrency(), bottom);
  EXPECT_EQ(ends.field(0).asString(), "-922337203685477.5807");
  EXPECT_EQ(formatCurrency(ends.field(0).asCurrency(), true), "-\u00a3922,337,203,685,477.58");
  ends.close();

  DataSet sum;
  ASSERT_TRUE(m.selectRow(sum, "select sum(m) as total from reads where id in (20, 21)"));
  // The two ends cancel out exactly; a total kept as a double could not be relied on for that many
  // digits.
  EXPECT_EQ(sum.field(0).asCurrency(), Currency());
  const std::string overflow = "Arithmetic overflow error converting expression to data type money.";
  // Stays empty if nothing throws, in which case the search for the overflow text fails the test.
  std::string refusal;
  try {
    DataSet past;
    // The top plus 1 is out of range. The total is also read, because an engine may return it and
    // the refusal then comes only from asCurrency().
    if (m.selectRow(past, "select sum(m) as total from reads where id in (20, 22)")) past.field(0).asCurrency();
  } catch (const std::exception& e) {  // the engine's aggregate refuses, or the total read back does
    refusal = e.what();
  }
  EXPECT_NE(refusal.find(overflow), std::string::npos) << refusal;
}

// ---- reading a result a block at a time ----------------------------------------------------------

// One row as its fields read: kind, NULL, value and text of each.
using ReadRow = std::vector<std::tuple<int, bool, db::Value, std::string>>;

// Takes the current row without moving the cursor. Kind and NULL are kept beside the text because
// different values can show the same text, such as NULL and an empty string.
ReadRow readRow(const DataSet& ds) {
  ReadRow row;
  for (int c = 0; c < ds.fieldCount(); ++c) {
    const Field f = ds.field(c);
    row.emplace_back(static_cast<int>(f.kind()), f.isNull(), f.value(), f.asString());
  }
  return row;
}

std::vector<std::string> fieldNames(const DataSet& ds) {
  std::vector<std::string> names;
  for (int c = 0; c < ds.fieldCount(); ++c) names.push_back(ds.fieldName(c));
  return names;
}

class BlockReadTest : public DataSetTest {
 protected:
  // Adds to the four rows of the base fixture. The divisors decide where NULLs fall: id 100
  // divides by 5, so its money is NULL, while its bit is 0, its float 12.5 and its text "300". Id
  // 143 divides by both 11 and 13; the test for 11 comes first, so its text is empty and not NULL.
  void SetUp() override {
    DataSetTest::SetUp();
    ds.close();
    // Rows 100 to 152: every kind, with NULLs in turn.
    for (int id = 100; id < 153; ++id)
      db.module().RunExecQuery("insert into reads values (?, ?, ?, ?, ?, ?)",
                               {db::Value(id), id % 5 == 0 ? db::Value() : db::Value(std::to_string(id) + ".1250"),
                                id % 7 == 0 ? db::Value() : db::Value(id % 2), db::Value("2024-06-" + std::to_string(1 + id % 28) + " 08:30:00"),
                                id % 3 == 0 ? db::Value() : db::Value(id / 8.0),
                                id % 11 == 0 ? db::Value("") : id % 13 == 0 ? db::Value() : db::Value(std::to_string(id * 3))});
    // The ends of the integers, an empty text beside NULL.
    db.module().RunExecQuery("insert into reads values (-2147483648, -0.0001, 0, NULL, -1e-300, '')");
    // The last insert brings the table to 4 + 53 + 2 = 59 rows, a total that later tests rely on.
    db.module().RunExecQuery("insert into reads values (2147483647, 922337203685477.5807, 1, NULL, NULL, NULL)");
  }
};

TEST_F(BlockReadTest, RowsReadInBlocksAreTheRowsOfTheWholeRead) {
  struct Case {
    const char* sql;
    db::Values params;
    int blockRows;
  };
  // The last two columns are computed, so they have no declared column type for the reader to go
  // by.
  const char* every = "select id, m, b, d, f, t, m * 2 as twice, id + 0.5 as half from reads order by id";
  const Case cases[] = {
      {every, {}, 1},
      {every, {}, 7},
      {every, {}, 59},  // exactly one full block
      {every, {}, 1000},
      {"select id, t, d from reads where id >= ? and t is not null order by t desc", {db::Value(120)}, 4},
      {"select id, t from reads where id < 0", {}, 3},  // no row: one empty block that names the columns
      {"select id from reads order by id; select t from reads", {}, 10},  // read whole, then in blocks
      {"EXEC sp_info_selectDatabaseInfo", {}, 1},
  };
  auto& m = db.module();
  // The values themselves as either read gives them: the ends of the integers, an empty text
  // that is no NULL.
  DataSet ends;
  // The condition leaves just the two rows at the ends of the integer range, as the other ids run
  // from 1 to 152.
  ASSERT_TRUE(m.RunSelectQuery(ends, "select id, t from reads where id < 0 or id > 1000 order by id"));
  EXPECT_EQ(ends.field(0).asLargeInt(), -2147483648LL);
  EXPECT_FALSE(ends.field(1).isNull());
  EXPECT_EQ(ends.field(1).asString(), "");
  ends.next();
  EXPECT_EQ(ends.field(0).asLargeInt(), 2147483647LL);
  EXPECT_TRUE(ends.field(1).isNull());
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.sql) + " in blocks of " + std::to_string(c.blockRows));
    DataSet whole;
    ASSERT_TRUE(m.RunSelectQuery(whole, c.sql, c.params)) << m.getLastError();
    std::vector<ReadRow> expected;
    // Reads to the end but leaves the data set open, since the callback below still asks it for
    // the column names.
    for (; !whole.eof(); whole.next()) expected.push_back(readRow(whole));

    std::vector<ReadRow> got;
    int blocks = 0;
    bool namesAgree = true, withinBlock = true;
    // The callback runs during the call, once per block, and collects results by reference. Its
    // checks are gathered into flags and asserted once afterwards.
    ASSERT_TRUE(m.RunSelectInBlocks(c.sql, c.params, [&](DataSet& block) {
      ++blocks;
      namesAgree &= fieldNames(block) == fieldNames(whole);
      // An empty block is accepted only when the whole result is empty.
      withinBlock &= block.recordCount() <= c.blockRows && (block.recordCount() > 0 || expected.empty());
      for (; !block.eof(); block.next()) got.push_back(readRow(block));
    }, c.blockRows)) << m.getLastError();
    EXPECT_TRUE(namesAgree);
    EXPECT_TRUE(withinBlock);
    // Rounds up: 59 rows in blocks of 7 give (59 + 6) / 7 = 9 blocks, the last holding 3 rows. A
    // result without rows still gives one block.
    EXPECT_EQ(blocks, expected.empty() ? 1 : static_cast<int>((expected.size() + c.blockRows - 1) / c.blockRows));
    EXPECT_EQ(got, expected);
  }
}

TEST_F(BlockReadTest, AReadThatFailsPartWayIsAFailureNotAShorterResult) {
  auto& m = db.module();
  m.RunExecQuery("update reads set t = 'x' where id = 140");
  // Makes the remaining texts convertible, so that id 140 is the only row the cast can fail on.
  m.RunExecQuery("update reads set t = '1' where id >= 100 and (t is null or t = '')");
  // Without an order the rows stream in the order they were written: the fortieth fails.
  const std::string sql = "select id, CAST(t AS int) as n from reads where id >= 100";
  for (const bool inTransaction : {false, true}) {
    SCOPED_TRACE(inTransaction ? "in a transaction" : "on its own");
    // Held by pointer so that a transaction exists only in the second pass and lasts until the end
    // of that pass.
    std::unique_ptr<TransactionGuard> guard;
    if (inTransaction) guard = std::make_unique<TransactionGuard>(m);
    int rows = 0;
    EXPECT_FALSE(m.RunSelectInBlocks(sql, {}, [&](DataSet& block) { rows += block.recordCount(); }, 10));
    // Rows 100 to 139 come before the bad one, so at least one full block of 10 arrives. The upper
    // limit allows for the 54 matching rows.
    EXPECT_GE(rows, 10);  // blocks were handed over before the failure
    EXPECT_LT(rows, 55);
    EXPECT_EQ(m.getLastError(),
              "Failed to execute query\nConversion failed when converting the varchar value 'x' to data type int.");
    // The connection, and the transaction, go on.
    EXPECT_EQ(m.selectInteger("select count(*) from reads where id >= 100"), 54);
    if (guard) guard->commit();
  }
  // What the block's reader throws fails the read the same way, and the rest of the rows is
  // passed over.
  int blocks = 0;
  EXPECT_FALSE(m.RunSelectInBlocks("select id from reads order by id", {}, [&](DataSet&) {
    if (++blocks == 2) throw DatabaseError("The reader gave up");
  }, 5));
  // The 59 rows would fill twelve blocks of 5; after the throw in the second, the callback is not
  // called again.
  EXPECT_EQ(blocks, 2);
  // The reader's own text follows the same first line that a database failure gets, so callers
  // handle both alike.
  EXPECT_EQ(m.getLastError(), "Failed to execute query\nThe reader gave up");
  EXPECT_EQ(m.selectInteger("select count(*) from reads"), 59);
}

}  // namespace
