# The tests that do not pass on PostgreSQL yet, by their ctest names. Read by ctest (after the
# test programs' own lists) in every run; only a run with QUENLOW_TEST_ENGINE=postgres disables
# them. Take a name out as soon as its test passes on PostgreSQL.
set(QUENLOW_POSTGRES_PENDING
  # The engine keeps a prepared plan across a table dropped and made again ("cached plan must
  # not change result type").
  core.RemoteOptionsTest.FailuresAreReportedNotThrown
  # The text collation ignores control characters: a code with an Escape inside finds the
  # operator of the code without it.
  operators.OperatorTest.DeniedDialogEscapeInsideABurstIsPartOfTheCode
  # A conversion that fails on a later row fails the whole query before any row is read.
  ui.ComboFromDatabase.FailuresThrowAndLeaveTheComboBoxAlone
  # The stock manager's list procedures: "could not determine data type of parameter $1" for the
  # filter lists they are given.
  items.StockManager.ProceduresFilterAloneAndTogether
  items.StockManager.SnapshotGivesTheStatusOfThePastDayWithTheCurrentLocation
  items.StockManager.RefusalsLeaveTheStatementAndTheList
  items.StockManager.RowsCellsAndTotals
  items.StockManager.AReloadKeepsTheSelectedPositions
  items.StockManager.ChosenColumnsAndTheImagesPage
  items.StockManager.AFailedQueryLeavesAnEmptyUsableList
  items.StockManager.TheSectionSetsUpAtLogInAndClosesAtLogOut
)

if("$ENV{QUENLOW_TEST_ENGINE}" STREQUAL "postgres" AND QUENLOW_POSTGRES_PENDING)
  set_tests_properties(${QUENLOW_POSTGRES_PENDING} PROPERTIES DISABLED TRUE)
endif()
