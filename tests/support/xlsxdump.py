#!/usr/bin/python3
"""Prints an .xlsx file as openpyxl reads it, for the tests to compare with what the program
wrote: one line "sheet NAME" per sheet in order, each followed by one line per cell that holds a
value or a formula, with the cell's reference, the value's kind, the value and, for a formula,
its text, separated by tabs."""
import sys

import openpyxl

sys.stdout.reconfigure(encoding="utf-8")
values = openpyxl.load_workbook(sys.argv[1], data_only=True)
formulas = openpyxl.load_workbook(sys.argv[1], data_only=False)
for value_sheet, formula_sheet in zip(values.worksheets, formulas.worksheets):
    print("sheet", value_sheet.title)
    # The cells the file holds, row by row: a sheet's whole range may be millions of cells.
    for (row, column), cell in sorted(formula_sheet._cells.items()):
        value = value_sheet.cell(row, column).value
        formula = cell.value if cell.data_type == "f" else None
        if value is None and formula is None:
            continue
        fields = [cell.coordinate, type(value).__name__, "" if value is None else str(value)]
        if formula is not None:
            fields.append(formula)
        print("\t".join(fields))
