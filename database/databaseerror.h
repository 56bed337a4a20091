#pragma once
// The error every part of the database layer raises: a statement the engine refused, a text the
// T-SQL translator cannot carry, an unknown stored procedure, a failed open.
#include <stdexcept>
#include <string>

class DatabaseError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
