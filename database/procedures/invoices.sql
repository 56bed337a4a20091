-- Invoices: number, id and contact of one invoice; the invoice editor's lines and PAT numbers.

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

-- The lines of the invoice in the order they were written, each with its item's number,
-- location, status and two prices (NULL where the line's item does not exist).
CREATE PROCEDURE sp_invoiceEditor_selectInvoiceLines @invoiceId int AS
SELECT l.[LineDescription], l.[qty], l.[price], l.[fkPriceVatCodeId], l.[PriceVatCalcMethod], l.[DiscountType],
  l.[DiscountPercentage], l.[DiscountAmount], l.[fkDiscountReasonId], l.[fkItemId], i.[ItemNumber],
  loc.[LocationName], s.[ItemStatusName], s.[discarded] AS [ItemStatusDiscarded], i.[ItemPrice], i.[ItemPrice2],
  i.[ItemPriceVatCalcMethod], i.[ItemPrice2VatCalcMethod]
FROM [InvoiceLines] l
LEFT JOIN [items] i ON i.[ItemId] = l.[fkItemId]
LEFT JOIN [ItemStatus] s ON s.[ItemStatusId] = i.[fkItemStatusId]
LEFT JOIN [ItemLocations] loc ON loc.[LocationId] = i.[fkLocationId]
WHERE l.[fkInvoiceId] = @invoiceId
ORDER BY l.[InvoiceLineId]
GO

-- The PAT numbers of the listed items ("1,2,3") and whether their item types warn when it is
-- empty, by item number.
CREATE PROCEDURE sp_invoiceEditor_selectItemPatNumbers @itemIds varchar(max) AS
SELECT i.[ItemNumber], i.[PATNumber], w.[PATEmptyWarning] FROM [items] i
LEFT JOIN [weights] w ON w.[WeightId] = i.[fkItemTypeId]
WHERE i.[ItemId] IN (SELECT value FROM STRING_SPLIT(@itemIds, ','))
ORDER BY i.[ItemNumber]
GO
