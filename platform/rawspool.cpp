/*
 * Hands out the installed spool or, when none is installed, one CupsSpool created at first use and
 * then kept.
 */
#include "platform/rawspool.h"

#include "platform/cupsspool.h"

namespace rawspool {
namespace {

Spool*& installed() {
  static Spool* s = nullptr;
  return s;
}

}  // namespace

Spool& spool() {
  static CupsSpool cups;
  return installed() ? *installed() : cups;
}

Spool* setSpool(Spool* s) {
  Spool* old = installed();
  installed() = s;
  return old;
}

}  // namespace rawspool
