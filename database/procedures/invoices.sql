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
SELECT l.[InvoiceLineId], l.[LineDescription], l.[qty], l.[price], l.[fkPriceVatCodeId], l.[PriceVatCalcMethod], l.[DiscountType],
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

-- The invoices browser's search: the invoices that every given filter keeps (an absent one keeps
-- all), the placeholder invoice never, in date order and then by id. Dates are whole days, both
-- included, and @startDate alone is that one day. @daysOfWeek counts Sunday as 1; the id lists
-- are comma lists (an empty one keeps nothing); the three texts are found anywhere in their
-- columns, as typed; @invoiceNumber finds only a whole number of digits. A number is read through
-- the invoice number's index, every other search through the date index.
CREATE PROCEDURE sp_invoices_selectInvoicesData @startDate datetime = NULL, @locationId int = NULL,
  @endDate datetime = NULL, @daysOfWeek varchar(max) = NULL, @contactTypeIdsList varchar(max) = NULL,
  @addressSearchText nvarchar(max) = NULL, @referenceSearchText nvarchar(max) = NULL,
  @locationIdsList varchar(max) = NULL, @invoiceStatusIdsList varchar(max) = NULL, @vatType varchar(50) = NULL,
  @paymentStatus varchar(50) = NULL, @discountFilter varchar(50) = NULL, @lineDescriptionSearch nvarchar(max) = NULL,
  @categoryIdsList varchar(max) = NULL, @invoiceNumber varchar(50) = NULL,
  @paymentMethodIdsList varchar(max) = NULL AS
  DECLARE @from datetime, @to datetime, @number int, @vat int, @paid int, @discounted int,
    @addressPattern nvarchar(max), @referencePattern nvarchar(max), @linePattern nvarchar(max)
  SET @from = '1753-01-01'
  SET @to = '9999-12-31'
  IF @startDate IS NOT NULL SET @from = CAST(CONVERT(varchar(10), @startDate, 120) AS datetime)
  IF @endDate IS NOT NULL
    SET @to = DATEADD(day, 1, CAST(CONVERT(varchar(10), @endDate, 120) AS datetime))
  ELSE IF @startDate IS NOT NULL
    SET @to = DATEADD(day, 1, @from)
  IF @invoiceNumber IS NOT NULL
  BEGIN
    SET @number = CAST(CASE WHEN LEN(@invoiceNumber) BETWEEN 1 AND 9 AND @invoiceNumber NOT LIKE '%[^0-9]%'
      THEN @invoiceNumber END AS int)
    -- A text that is no whole number finds no invoice.
    IF @number IS NULL SET @to = @from
  END
  IF UPPER(@vatType) = 'VAT' SET @vat = 1
  IF UPPER(@vatType) = 'NOVAT' SET @vat = 0
  IF UPPER(@paymentStatus) = 'PAID' SET @paid = 1
  IF UPPER(@paymentStatus) = 'UNPAID' SET @paid = 0
  IF UPPER(@discountFilter) = 'DISCOUNTED' SET @discounted = 1
  IF UPPER(@discountFilter) = 'NOT-DISCOUNTED' SET @discounted = 0
  IF @addressSearchText IS NOT NULL
    SET @addressPattern = '%' + REPLACE(REPLACE(REPLACE(@addressSearchText, '[', '[[]'), '%', '[%]'), '_', '[_]') + '%'
  IF @referenceSearchText IS NOT NULL
    SET @referencePattern = '%' + REPLACE(REPLACE(REPLACE(@referenceSearchText, '[', '[[]'), '%', '[%]'), '_', '[_]') + '%'
  IF @lineDescriptionSearch IS NOT NULL
    SET @linePattern = '%' + REPLACE(REPLACE(REPLACE(@lineDescriptionSearch, '[', '[[]'), '%', '[%]'), '_', '[_]') + '%'
  -- A number is read through the invoice number's index; the other filters apply to its row.
  IF @number IS NOT NULL
    SELECT i.[InvoiceId], i.[InvoiceNumber], i.[InvoiceDate], i.[SubTotal], i.[TaxTotal], i.[DiscountNetTotal],
      i.[DiscountGrossTotal], i.[InvoiceTotal], i.[OutstandingBalance], i.[fkInvoiceAddressId] AS [AddressId],
      i.[fkCustomerAddressId] AS [CustomerAddressId], ia.[calc_FullName], ia.[address], ia.[PostCode],
      ca.[calc_FullName] AS [Customer_calc_FullName], ca.[address] AS [Customer_address],
      ca.[PostCode] AS [Customer_PostCode], st.[InvoiceStatusName], ct.[ContactTypeName],
      COALESCE((SELECT STRING_AGG(pm.[PaymentMethodName], ', ') FROM [InvoicePayments] p
        JOIN [PaymentMethods] pm ON pm.[PaymentMethodId] = p.[fkPaymentMethodId]
        WHERE p.[fkInvoiceId] = i.[InvoiceId]), '') AS [PaymentMethodNames],
      loc.[LocationName], i.[InvoiceReference], i.[calc_InvoiceItemNumbers]
    FROM [invoices] i
      LEFT JOIN [addresses] ia ON ia.[AddressId] = i.[fkInvoiceAddressId]
      LEFT JOIN [contacts] ic ON ic.[ContactId] = ia.[fkContactId]
      LEFT JOIN [ContactTypes] ct ON ct.[ContactTypeId] = ic.[fkContactTypeId]
      LEFT JOIN [addresses] ca ON ca.[AddressId] = i.[fkCustomerAddressId]
      LEFT JOIN [InvoiceStatus] st ON st.[InvoiceStatusId] = i.[fkInvoiceStatusId]
      LEFT JOIN [ItemLocations] loc ON loc.[LocationId] = i.[fkLocationId]
    WHERE i.[InvoiceNumber] = @number AND i.[system] = 0 AND i.[InvoiceDate] >= @from AND i.[InvoiceDate] < @to
      AND (@locationId IS NULL OR i.[fkLocationId] = @locationId)
      AND (@locationIdsList IS NULL OR i.[fkLocationId] IN (SELECT value FROM STRING_SPLIT(@locationIdsList, ',')))
      AND (@invoiceStatusIdsList IS NULL
        OR i.[fkInvoiceStatusId] IN (SELECT value FROM STRING_SPLIT(@invoiceStatusIdsList, ',')))
      AND (@contactTypeIdsList IS NULL
        OR ic.[fkContactTypeId] IN (SELECT value FROM STRING_SPLIT(@contactTypeIdsList, ',')))
      AND (@daysOfWeek IS NULL OR DATEPART(weekday, i.[InvoiceDate]) IN (SELECT value FROM STRING_SPLIT(@daysOfWeek, ',')))
      AND (@addressPattern IS NULL OR ia.[calc_NameAndAddress] LIKE @addressPattern
        OR ca.[calc_NameAndAddress] LIKE @addressPattern)
      AND (@referencePattern IS NULL OR i.[InvoiceReference] LIKE @referencePattern)
      AND (@vat IS NULL OR (@vat = 1 AND i.[TaxTotal] <> 0) OR (@vat = 0 AND i.[TaxTotal] = 0))
      AND (@paid IS NULL OR (@paid = 1 AND COALESCE(i.[OutstandingBalance], 0) = 0)
        OR (@paid = 0 AND COALESCE(i.[OutstandingBalance], 0) <> 0))
      AND (@discounted IS NULL OR (@discounted = 1 AND i.[DiscountGrossTotal] <> 0)
        OR (@discounted = 0 AND i.[DiscountGrossTotal] = 0))
      AND (@linePattern IS NULL OR EXISTS (SELECT 1 FROM [InvoiceLines] l
        WHERE l.[fkInvoiceId] = i.[InvoiceId] AND l.[LineDescription] LIKE @linePattern))
      AND (@categoryIdsList IS NULL OR EXISTS (SELECT 1 FROM [InvoiceLines] l
        JOIN [items] it ON it.[ItemId] = l.[fkItemId]
        JOIN [weights] w ON w.[WeightId] = it.[fkItemTypeId]
        WHERE l.[fkInvoiceId] = i.[InvoiceId]
          AND w.[fkCategoryId] IN (SELECT value FROM STRING_SPLIT(@categoryIdsList, ','))))
      AND (@paymentMethodIdsList IS NULL OR EXISTS (SELECT 1 FROM [InvoicePayments] p
        WHERE p.[fkInvoiceId] = i.[InvoiceId]
          AND p.[fkPaymentMethodId] IN (SELECT value FROM STRING_SPLIT(@paymentMethodIdsList, ','))))
    ORDER BY i.[InvoiceDate], i.[InvoiceId]
  ELSE
    SELECT i.[InvoiceId], i.[InvoiceNumber], i.[InvoiceDate], i.[SubTotal], i.[TaxTotal], i.[DiscountNetTotal],
      i.[DiscountGrossTotal], i.[InvoiceTotal], i.[OutstandingBalance], i.[fkInvoiceAddressId] AS [AddressId],
      i.[fkCustomerAddressId] AS [CustomerAddressId], ia.[calc_FullName], ia.[address], ia.[PostCode],
      ca.[calc_FullName] AS [Customer_calc_FullName], ca.[address] AS [Customer_address],
      ca.[PostCode] AS [Customer_PostCode], st.[InvoiceStatusName], ct.[ContactTypeName],
      COALESCE((SELECT STRING_AGG(pm.[PaymentMethodName], ', ') FROM [InvoicePayments] p
        JOIN [PaymentMethods] pm ON pm.[PaymentMethodId] = p.[fkPaymentMethodId]
        WHERE p.[fkInvoiceId] = i.[InvoiceId]), '') AS [PaymentMethodNames],
      loc.[LocationName], i.[InvoiceReference], i.[calc_InvoiceItemNumbers]
    FROM [invoices] i
      LEFT JOIN [addresses] ia ON ia.[AddressId] = i.[fkInvoiceAddressId]
      LEFT JOIN [contacts] ic ON ic.[ContactId] = ia.[fkContactId]
      LEFT JOIN [ContactTypes] ct ON ct.[ContactTypeId] = ic.[fkContactTypeId]
      LEFT JOIN [addresses] ca ON ca.[AddressId] = i.[fkCustomerAddressId]
      LEFT JOIN [InvoiceStatus] st ON st.[InvoiceStatusId] = i.[fkInvoiceStatusId]
      LEFT JOIN [ItemLocations] loc ON loc.[LocationId] = i.[fkLocationId]
    WHERE i.[system] = 0 AND i.[InvoiceDate] >= @from AND i.[InvoiceDate] < @to
      AND (@number IS NULL OR i.[InvoiceNumber] = @number)
      AND (@locationId IS NULL OR i.[fkLocationId] = @locationId)
      AND (@locationIdsList IS NULL OR i.[fkLocationId] IN (SELECT value FROM STRING_SPLIT(@locationIdsList, ',')))
      AND (@invoiceStatusIdsList IS NULL
        OR i.[fkInvoiceStatusId] IN (SELECT value FROM STRING_SPLIT(@invoiceStatusIdsList, ',')))
      AND (@contactTypeIdsList IS NULL
        OR ic.[fkContactTypeId] IN (SELECT value FROM STRING_SPLIT(@contactTypeIdsList, ',')))
      AND (@daysOfWeek IS NULL OR DATEPART(weekday, i.[InvoiceDate]) IN (SELECT value FROM STRING_SPLIT(@daysOfWeek, ',')))
      AND (@addressPattern IS NULL OR ia.[calc_NameAndAddress] LIKE @addressPattern
        OR ca.[calc_NameAndAddress] LIKE @addressPattern)
      AND (@referencePattern IS NULL OR i.[InvoiceReference] LIKE @referencePattern)
      AND (@vat IS NULL OR (@vat = 1 AND i.[TaxTotal] <> 0) OR (@vat = 0 AND i.[TaxTotal] = 0))
      AND (@paid IS NULL OR (@paid = 1 AND COALESCE(i.[OutstandingBalance], 0) = 0)
        OR (@paid = 0 AND COALESCE(i.[OutstandingBalance], 0) <> 0))
      AND (@discounted IS NULL OR (@discounted = 1 AND i.[DiscountGrossTotal] <> 0)
        OR (@discounted = 0 AND i.[DiscountGrossTotal] = 0))
      AND (@linePattern IS NULL OR EXISTS (SELECT 1 FROM [InvoiceLines] l
        WHERE l.[fkInvoiceId] = i.[InvoiceId] AND l.[LineDescription] LIKE @linePattern))
      AND (@categoryIdsList IS NULL OR EXISTS (SELECT 1 FROM [InvoiceLines] l
        JOIN [items] it ON it.[ItemId] = l.[fkItemId]
        JOIN [weights] w ON w.[WeightId] = it.[fkItemTypeId]
        WHERE l.[fkInvoiceId] = i.[InvoiceId]
          AND w.[fkCategoryId] IN (SELECT value FROM STRING_SPLIT(@categoryIdsList, ','))))
      AND (@paymentMethodIdsList IS NULL OR EXISTS (SELECT 1 FROM [InvoicePayments] p
        WHERE p.[fkInvoiceId] = i.[InvoiceId]
          AND p.[fkPaymentMethodId] IN (SELECT value FROM STRING_SPLIT(@paymentMethodIdsList, ','))))
    ORDER BY i.[InvoiceDate], i.[InvoiceId]
GO

-- The payments of the listed invoices ("1,2,3"; an empty list gives none), one row each.
CREATE PROCEDURE sp_InvoicePayments_selectPaymentsForInvoiceIds @invoiceIds varchar(max) = '' AS
SELECT p.[fkPaymentMethodId], p.[PaymentAmount] FROM [InvoicePayments] p
WHERE p.[fkInvoiceId] IN (SELECT value FROM STRING_SPLIT(@invoiceIds, ','))
GO

-- The invoice statuses by name.
CREATE PROCEDURE sp_itemLocations_selectInvoiceStatuses AS
SELECT [InvoiceStatusId], [InvoiceStatusName] FROM [InvoiceStatus] ORDER BY [InvoiceStatusName]
GO

-- The lines of the listed invoices ("1,2,3"; an empty list gives none), the lines of one invoice
-- together, in invoice date order, each with its invoice's number, date and reference, the
-- invoice address with its contact type, and its item's number, category, type code and name
-- (NULL where the line has no item).
CREATE PROCEDURE sp_InvoiceLines_selectInvoicesItemsData @invoiceIds varchar(max) = '' AS
SELECT l.[fkItemId] AS [ItemId], l.[cSubTotal], l.[cTaxTotal], l.[cLineTotal], l.[cDiscountNetTotal],
  l.[cDiscountGrossTotal], l.[LineDescription], i.[InvoiceId], i.[InvoiceNumber], i.[InvoiceDate],
  i.[InvoiceReference], ct.[ContactTypeName], a.[calc_FullName], a.[address], a.[PostCode], it.[ItemNumber],
  c.[CategoryName], w.[TypeCode], it.[ItemName]
FROM [InvoiceLines] l
  JOIN [invoices] i ON i.[InvoiceId] = l.[fkInvoiceId]
  LEFT JOIN [addresses] a ON a.[AddressId] = i.[fkInvoiceAddressId]
  LEFT JOIN [contacts] co ON co.[ContactId] = a.[fkContactId]
  LEFT JOIN [ContactTypes] ct ON ct.[ContactTypeId] = co.[fkContactTypeId]
  LEFT JOIN [items] it ON it.[ItemId] = l.[fkItemId]
  LEFT JOIN [weights] w ON w.[WeightId] = it.[fkItemTypeId]
  LEFT JOIN [ItemCategories] c ON c.[CategoryId] = w.[fkCategoryId]
WHERE l.[fkInvoiceId] IN (SELECT value FROM STRING_SPLIT(@invoiceIds, ','))
ORDER BY i.[InvoiceDate], i.[InvoiceId], l.[InvoiceLineId]
GO

-- The lines of the listed invoices ("1,2,3"; an empty list gives none) for their breakdown, in
-- invoice date order, each with its invoice's number and the category of its item's type (NULL
-- when the item or its type row is missing).
CREATE PROCEDURE sp_InvoiceLines_selectInvoicesBreakdownData @invoiceIds varchar(max) = '' AS
SELECT l.[fkInvoiceId], i.[InvoiceNumber], l.[fkItemId], l.[LineDescription], l.[cSubTotal], l.[cTaxTotal],
  l.[cLineTotal], w.[fkCategoryId]
FROM [InvoiceLines] l
  JOIN [invoices] i ON i.[InvoiceId] = l.[fkInvoiceId]
  LEFT JOIN [items] it ON it.[ItemId] = l.[fkItemId]
  LEFT JOIN [weights] w ON w.[WeightId] = it.[fkItemTypeId]
WHERE l.[fkInvoiceId] IN (SELECT value FROM STRING_SPLIT(@invoiceIds, ','))
ORDER BY i.[InvoiceDate], i.[InvoiceId], l.[InvoiceLineId]
GO

-- The items of the invoice's lines, each once (lines without an item left out).
CREATE PROCEDURE sp_invoices_selectInvoiceItemIds @invoiceId int AS
SELECT DISTINCT l.[fkItemId] FROM [InvoiceLines] l
  JOIN [items] it ON it.[ItemId] = l.[fkItemId]
WHERE l.[fkInvoiceId] = @invoiceId AND it.[system] = 0
ORDER BY l.[fkItemId]
GO

-- Deletes the invoice and its lines; its payments must be gone first.
CREATE PROCEDURE sp_invoices_deleteInvoice @invoiceId int AS
DELETE FROM [InvoiceLines] WHERE [fkInvoiceId] = @invoiceId
DELETE FROM [invoices] WHERE [InvoiceId] = @invoiceId AND [system] = 0
GO

-- Deletes every payment row of the invoice.
CREATE PROCEDURE sp_InvoicePayments_deletePaymentsForInvoice @invoiceId int AS
DELETE FROM [InvoicePayments] WHERE [fkInvoiceId] = @invoiceId
GO
