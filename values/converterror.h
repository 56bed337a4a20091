#pragma once
// The error that text-to-number and text-to-date readers raise for text they cannot convert,
// and that the date encoder raises for numbers that make no date.
#include <stdexcept>

class ConvertError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
