# The tests that do not pass on PostgreSQL yet, by their ctest names. Read by ctest (after the
# test programs' own lists) in every run; only a run with QUENLOW_TEST_ENGINE=postgres disables
# them. Take a name out as soon as its test passes on PostgreSQL.
set(QUENLOW_POSTGRES_PENDING
  # The text collation ignores control characters: a code with an Escape inside finds the
  # operator of the code without it. No option of the server's ICU collations counts them
  # (alternate=non-ignorable touches blanks and punctuation only); it needs an exact,
  # case-folded comparison of the blank-keeping columns.
  operators.OperatorTest.DeniedDialogEscapeInsideABurstIsPartOfTheCode
)

if("$ENV{QUENLOW_TEST_ENGINE}" STREQUAL "postgres" AND QUENLOW_POSTGRES_PENDING)
  set_tests_properties(${QUENLOW_POSTGRES_PENDING} PROPERTIES DISABLED TRUE)
endif()
