/*
 * Checks the SQL text that three builders assemble step by step, and the quoting they rely on.
 * StoredProc writes an EXEC call with named parameters, Query adds conditions, groups and an order
 * to a statement, and ExecQuery collects fields for an INSERT. Each builder keeps state between
 * calls, so the order of calls decides commas, joining words and column positions.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "values/sqlbuilders.h"

namespace {

TEST(SqlQuoting, EscapeSqlTextAndBooleans) {
  // Only the apostrophe changes, and each one is doubled without regard to its neighbours: two
  // become four, so text escaped twice is altered twice.
  const struct { const char* in; const char* out; } cases[] = {
      {"", ""},
      {"O'Neil", "O''Neil"},
      {"say \"hi\"", "say \"hi\""},
      {"'\"", "''\""},
      {"O\"Neill [brass]", "O\"Neill [brass]"},
      {"[a] %_", "[a] %_"},
      {"''", "''''"},
  };
  for (const auto& c : cases) EXPECT_EQ(escapeSqlText(c.in), c.out) << c.in;
  EXPECT_EQ(boolToSqlText(true), "1");
  EXPECT_EQ(boolToSqlText(false), "0");
}

TEST(SqlBuilders, StoredProcTexts) {
  StoredProc sp;
  sp.setProcedure("sp_options_selectOptions");
  EXPECT_EQ(sp.getText(), "EXEC sp_options_selectOptions");

  sp.setProcedure("sp_addresses_updateAddress");
  sp.addInteger("addressId", 12);
  sp.addString("title", "Mr");
  EXPECT_EQ(sp.getText(), "EXEC sp_addresses_updateAddress @addressId=12,  @title='Mr'");

  // Setting a procedure discards the earlier text and parameters, so one object can serve for
  // several statements.
  sp.setProcedure("sp_x");
  sp.addString("name", std::string("O'Neil [x]"));
  sp.addString("plain", "a\"b");
  sp.addInteger("neg", -7);
  sp.addBoolean("on", true);
  sp.addBoolean("off", false);
  // A list travels as one quoted, comma-separated string; an empty list gives an empty string, not
  // a missing parameter.
  sp.addIntegerList("ids", {3, -1, 20});
  sp.addIntegerList("none", {});
  sp.addDate("when", DateTime(2024, 3, 7, 14, 5, 9));
  EXPECT_EQ(sp.getText(),
            "EXEC sp_x @name='O''Neil [x]',  @plain='a\"b',  @neg=-7,  @on=1,  @off=0,  @ids='3,-1,20',  "
            "@none='',  @when='2024-03-07'");

  sp.setProcedure("sp_y");
  sp.addInteger("a", 1);
  EXPECT_EQ(sp.getText(), "EXEC sp_y @a=1") << "a restarted statement has no leading comma";
}

TEST(SqlBuilders, QueryTails) {
  Query q;
  q.append("SELECT * FROM addresses");
  // The flag picks the joining word, true for and, false for or. It has no effect on the first
  // condition, where the word "where" is written, nor directly after an opening bracket.
  q.openGroup(false);
  q.addLikeCondition("addresses.calc_FullName", "O'N", false);
  q.addLikeCondition("addresses.address", "50%", false);
  q.closeGroup();
  q.addCondition("addresses.system=0", true);
  q.addOrderBy("addresses.surname, addresses.CompanyName");
  // The typed values stay out of the text: each like condition is a placeholder, its pattern
  // kept beside the text as typed, apostrophes and wildcards included.
  EXPECT_EQ(q.getText(),
            "SELECT * FROM addresses where (addresses.calc_FullName like ? or "
            "addresses.address like ? ) and addresses.system=0 order by addresses.surname, "
            "addresses.CompanyName");
  EXPECT_EQ(q.getLikeValues(), (std::vector<std::string>{"%O'N%", "%50%%"}));
  EXPECT_TRUE(q.isLikeAdded());

  q.clear();
  // clear() must reset the flags and the like values along with the text; a leftover where flag
  // would make the next condition start with a joining word.
  EXPECT_FALSE(q.hasText());
  EXPECT_TRUE(q.getLikeValues().empty());
  EXPECT_FALSE(q.isWhereAdded() || q.isLikeAdded() || q.isGroupOpen());
  q.addOrderBy("a");
  EXPECT_EQ(q.getText(), " order by a");

  q.clear();
  q.append("x");
  q.append("y");
  EXPECT_EQ(q.getText(), "x y");

  // A group opened and closed at once keeps groupOpen: the next condition has no joining word.
  q.clear();
  q.addCondition("a=1", true);
  q.openGroup(true);
  q.closeGroup();
  q.addCondition("b=2", false);
  EXPECT_EQ(q.getText(), " where a=1 and ( )b=2");

  q.clear();
  q.openGroup(true);
  q.addCondition("a=1", true);
  q.addCondition("b=2", true);
  q.closeGroup();
  q.openGroup(false);
  q.addCondition("c=3", false);
  q.closeGroup();
  EXPECT_EQ(q.getText(), " where (a=1 and b=2 ) or (c=3 )");
}

TEST(SqlBuilders, ExecQueryInsertTexts) {
  ExecQuery empty;
  EXPECT_EQ(empty.getInsertText("t"), "INSERT INTO t () VALUES() ");

  ExecQuery e;
  e.addString("Name", "[O'Neil] \"x\"");
  e.addInteger("qty", -3);
  // Amounts are written unquoted, with two decimals and no grouping: 1234.5678 becomes 1234.57.
  e.addCurrency("price", Currency::fromRaw(12345678));
  e.addCurrency("refund", Currency::fromRaw(-5000));
  e.addBoolean("paid", true);
  e.addDate("day", DateTime(2024, 3, 7, 14, 5, 9));
  e.addDateTime("stamp", DateTime(2024, 3, 7, 14, 5, 9));
  e.addInteger("NAME", 5);  // the same column in other letter case: first position and spelling kept
  EXPECT_EQ(e.getInsertText("sales"),
            "INSERT INTO sales (Name,qty,price,refund,paid,day,stamp) "
            "VALUES(5,-3,1234.57,-0.50,1,'2024-03-07','2024-03-07 14:05:09') ");
  // Eight adds leave seven fields, because the last one replaced the value of the first.
  ASSERT_EQ(e.fields().size(), 7u);
  EXPECT_EQ(e.fields()[0].type, 1);
  EXPECT_EQ(e.fields()[2].type, 2);
  EXPECT_EQ(e.fields()[5].type, 4);
  EXPECT_EQ(e.fields()[6].type, 5);
  // With false the call only looks up, ignoring letter case, and returns the index or -1.
  EXPECT_EQ(e.findOrAddField("STAMP", false), 6);
  EXPECT_EQ(e.findOrAddField("missing", false), -1);

  ExecQuery s;
  s.addString("Caf\u00c9", "[O'Neil] \"x\"");
  s.addString("caf\u00e9", "a]b[c");
  EXPECT_EQ(s.getInsertText("t"), "INSERT INTO t (Caf\u00c9) VALUES('a]b[c') ") << "letter case ignored beyond ASCII";
  // Typed text reaches the database as typed: brackets and double quotes kept.
  EXPECT_EQ(ExecQuery::escapeValue("[O'Neil] \"x\""), "[O''Neil] \"x\"");
}

}  // namespace
