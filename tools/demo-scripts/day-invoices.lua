-- The day's invoices, from the Invoices section's "Day's invoices" tab: a grid of today's
-- invoices from the database, shown in the grid viewer, saved as a CSV file and each invoice
-- printed to a PDF file, all in a folder of the day in the documents folder.
ui.createButton(ui.getHandle(HANDLE_INVOICES_CUSTOM_TAB), "btnDayInvoices", 8, 8, 200, 32, "List and print today's")

-- The section hides its Custom tab as it is set up at every log-in; it is shown once that is done.
function onOperatorLogin()
  invoices.setCustomTabCaption("Day's invoices")
  invoices.setCustomTabEnabled(true)
end

-- Writes the grid's cells into a CSV file through a workbook of one sheet.
local function saveGrid(grid, file)
  local book = excel.create()
  for row = 1, data.getGridRowsCount(grid) do
    for column = 1, data.getGridColsCount(grid) do
      excel.setCell(book, 1, column, row, data.getCell(grid, column, row))
    end
  end
  local saved = excel.saveAs(book, file)
  excel.close(book)
  return saved
end

function printDayInvoices()
  local day = date.getCurrentDate()
  local grid = data.runSelectQuery(
    "SELECT InvoiceId, InvoiceNumber, InvoiceTotal FROM invoices WHERE DATEDIFF(day, InvoiceDate, '" ..
    data.sqlSafe(day) .. "') = 0 ORDER BY InvoiceNumber", true)
  ui.showGridViewerDialog("Invoices of " .. day, grid, true)

  local folder = io.getSpecialFolderPath(CSIDL_PERSONAL) .. "Invoices " .. day .. "/"
  io.createDirectory(folder)
  if saveGrid(grid, folder .. "invoices.csv") then app.log("Saved " .. folder .. "invoices.csv") end
  local printed = 0
  for row = 2, data.getGridRowsCount(grid) do
    local file = folder .. "Invoice " .. data.getCell(grid, 2, row) .. ".pdf"
    if invoices.printInvoiceToPDF(data.getCell(grid, 1, row), file) and io.fileExists(file) then
      printed = printed + 1
    end
  end
  app.log("Printed " .. printed .. " invoices into " .. folder)
end

function onButtonClick(name)
  if name == "btnDayInvoices" then printDayInvoices() end
end
