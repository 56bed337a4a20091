#pragma once
// A script function that writes a grid (or an id list) as one text, for tests to compare:
// gridText({{'a', 'b'}, {'c'}}) is "[a|b][c]", each cell as tostring gives it, so that floats
// show as "12.0"; a list that is no grid gives its values, "12.0,15.0".
namespace scriptTest {

inline const char* const gridTextFunction = R"(
function gridText(g)
  local out = {}
  for i = 1, #g do
    local row = g[i]
    if type(row) == 'table' then
      local cells = {}
      for j = 1, #row do cells[j] = tostring(row[j]) end
      out[#out + 1] = '[' .. table.concat(cells, '|') .. ']'
    else
      out[#out + 1] = (i > 1 and ',' or '') .. tostring(row)
    end
  end
  return table.concat(out)
end
)";

}  // namespace scriptTest
