# The tests that do not pass on PostgreSQL yet, by their ctest names. Read by ctest (after the
# test programs' own lists) in every run; only a run with QUENLOW_TEST_ENGINE=postgres disables
# them. Take a name out as soon as its test passes on PostgreSQL.
set(QUENLOW_POSTGRES_PENDING
)

if("$ENV{QUENLOW_TEST_ENGINE}" STREQUAL "postgres" AND QUENLOW_POSTGRES_PENDING)
  set_tests_properties(${QUENLOW_POSTGRES_PENDING} PROPERTIES DISABLED TRUE)
endif()
