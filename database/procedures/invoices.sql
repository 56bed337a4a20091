-- Invoices: number, id and contact of one invoice.

-- The number of the invoice with that id; no row when there is none.
CREATE PROCEDURE sp_invoices_selectInvoiceNumber @invoiceId int AS
SELECT [InvoiceNumber] FROM [invoices] WHERE [InvoiceId] = @invoiceId
GO

-- The id of the invoice with that number; no row when there is none.
CREATE PROCEDURE sp_invoices_selectInvoiceIdForNumber @invoiceNumber int AS
SELECT [InvoiceId] FROM [invoices] WHERE [InvoiceNumber] = @invoiceNumber
GO

-- The contact of the invoice's invoice address; no row when there is no such invoice.
CREATE PROCEDURE sp_invoices_selectInvoiceContactId @invoiceId int AS
SELECT a.[fkContactId] FROM [invoices] i JOIN [addresses] a ON a.[AddressId] = i.[fkInvoiceAddressId]
WHERE i.[InvoiceId] = @invoiceId
GO

-- The stored lines of an invoice as its print shows them, in line order.
CREATE PROCEDURE sp_InvoiceLines_selectInvoiceLinesForInvoice @invoiceId int AS
SELECT [LineDescription], [qty], [cLineTotal], [cDiscountGrossTotal], [cSubTotal], [cTaxTotal], [fkPriceVatCodeId], [fkItemId]
FROM [InvoiceLines] WHERE [fkInvoiceId] = @invoiceId ORDER BY [InvoiceLineId]
GO
