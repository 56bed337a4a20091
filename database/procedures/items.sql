-- Items: the template a new item is made from, and single facts about an item.

-- The item type's template row: name, weight, prices with their VAT codes and methods,
-- default batch number and parts count. No row for an unknown type.
CREATE PROCEDURE sp_weights_selectNewItemTemplateData @weightId int AS
SELECT [WeightDescription], [weight], [DefaultPrice], [DefaultPrice2], [DefaultCostPrice],
  [fkDefaultPriceVatCodeId], [DefaultPriceVatCalcMethod], [DefaultPrice2VatCalcMethod],
  [fkDefaultCostPriceVatCodeId], [DefaultCostPriceVatCalcMethod], [DefaultBatchNumber], [DefaultPartsCount]
FROM [weights] WHERE [WeightId] = @weightId
GO

-- The number of the item with that id; no row when there is none.
CREATE PROCEDURE sp_items_selectItemNumber @itemId int AS
SELECT [ItemNumber] FROM [items] WHERE [ItemId] = @itemId
GO

-- The name of the item with that id; no row when there is none.
CREATE PROCEDURE sp_items_selectItemName @itemId int AS
SELECT [ItemName] FROM [items] WHERE [ItemId] = @itemId
GO

-- The number and name of the item with that id; no row when there is none.
CREATE PROCEDURE sp_items_selectItemNameAndNumber @itemId int AS
SELECT [ItemNumber], [ItemName] FROM [items] WHERE [ItemId] = @itemId
GO

-- The Gift Aid donor type of the contact an address belongs to; no row for an unknown address.
CREATE PROCEDURE sp_addresses_getGiftAidDonorType @addressId int AS
SELECT c.[fkGiftAidDonorTypeId] FROM [addresses] a JOIN [contacts] c ON c.[ContactId] = a.[fkContactId]
WHERE a.[AddressId] = @addressId
GO

-- Filter lookups of the stock manager.

-- The site locations, built-in ones left out.
CREATE PROCEDURE sp_itemLocations_selectLocationNames AS
SELECT [LocationId], [LocationName] FROM [ItemLocations] WHERE [system] = 0 ORDER BY [LocationName]
GO

-- The item categories, built-in ones left out.
CREATE PROCEDURE sp_ItemCategories_selectCategories AS
SELECT [CategoryId], [CategoryName] FROM [ItemCategories] WHERE [system] = 0 ORDER BY [CategoryName]
GO

-- Every item status, in the organisation's order.
CREATE PROCEDURE sp_itemStatus_selectStatusNames AS
SELECT [ItemStatusId], [ItemStatusName] FROM [ItemStatus] ORDER BY [SortOrder], [ItemStatusName]
GO

-- Every Gift Aid status, in its order.
CREATE PROCEDURE sp_giftAidStatus_selectStatuses AS
SELECT [GiftAidStatusId], [GiftAidStatusDescription] FROM [GiftAidStatus] ORDER BY [SortOrder], [GiftAidStatusId]
GO

-- The item types of one category, built-in ones left out.
CREATE PROCEDURE sp_weights_selectWeightDescriptions @categoryId int AS
SELECT [WeightId], [WeightDescription] FROM [weights] WHERE [fkCategoryId] = @categoryId AND [system] = 0
ORDER BY [WeightDescription]
GO

-- The stock manager's rows: the items of one batch (@batchId alone), or the items matching every
-- filter sent. An absent filter does not restrict; id lists are comma-joined; date ranges
-- include their end day; the date-discarded range lists discarded items only. @searchText is
-- contained in the name, notes, model or serial number; @itemNumber is the item number when it
-- is a whole number of digits, and with both an item matches if either does. @searchItemIds, sent
-- with @searchText, are the only items that may match it (every match among them, and the item
-- of @itemNumber): they are read by their key, the filters and the text deciding the rows as
-- without them. Built-in items are never listed.
CREATE PROCEDURE sp_stockman_selectItemsList @batchId int = NULL, @locationIds varchar(max) = NULL,
  @itemTypeIds varchar(max) = NULL, @itemStatusIds varchar(max) = NULL, @giftAidStatusId int = NULL,
  @dateAddedStart datetime = NULL, @dateAddedEnd datetime = NULL,
  @dateDiscardedStart datetime = NULL, @dateDiscardedEnd datetime = NULL,
  @searchText nvarchar(max) = NULL, @itemNumber varchar(50) = NULL, @searchItemIds varchar(max) = NULL AS
  DECLARE @number int, @pattern nvarchar(max), @textFilter bit
  SET @textFilter = 0
  IF @searchText IS NOT NULL OR @itemNumber IS NOT NULL SET @textFilter = 1
  -- A whole number of up to nine digits, worked out in one statement: the text is cast only
  -- where the test let it through.
  IF @itemNumber IS NOT NULL
    SET @number = CAST(CASE WHEN LEN(@itemNumber) BETWEEN 1 AND 9 AND @itemNumber NOT LIKE '%[^0-9]%'
      THEN @itemNumber END AS int)
  IF @searchText IS NOT NULL
    SET @pattern = '%' + REPLACE(REPLACE(REPLACE(@searchText, '[', '[[]'), '%', '[%]'), '_', '[_]') + '%'
  -- A number alone is read through the item number's index; the other filters apply to its row.
  IF @number IS NOT NULL AND @pattern IS NULL
    SELECT i.[ItemId], i.[ItemNumber], w.[TypeCode], c.[CategoryName], i.[ItemName], s.[ItemStatusName],
      i.[DateAdded], a.[calc_NameAndAddress], l.[LocationName], i.[ItemWeight], b.[BatchId], b.[BatchNumber],
      i.[ItemPrice], i.[fkItemPriceVatCodeId], i.[ItemPriceVatCalcMethod], i.[ItemPrice2],
      i.[ItemPrice2VatCalcMethod], i.[CostPrice], i.[fkCostPriceVatCodeId], i.[CostPriceVatCalcMethod]
    FROM [items] i
      JOIN [weights] w ON w.[WeightId] = i.[fkItemTypeId]
      LEFT JOIN [ItemCategories] c ON c.[CategoryId] = w.[fkCategoryId]
      JOIN [ItemStatus] s ON s.[ItemStatusId] = i.[fkItemStatusId]
      JOIN [ItemLocations] l ON l.[LocationId] = i.[fkLocationId]
      JOIN [batches] b ON b.[BatchId] = i.[fkBatchId]
      JOIN [addresses] a ON a.[AddressId] = i.[fkSupplierAddressId]
    WHERE i.[ItemNumber] = @number AND i.[system] = 0
      AND (@batchId IS NULL OR i.[fkBatchId] = @batchId)
      AND (@locationIds IS NULL OR i.[fkLocationId] IN (SELECT value FROM STRING_SPLIT(@locationIds, ',')))
      AND (@itemTypeIds IS NULL OR i.[fkItemTypeId] IN (SELECT value FROM STRING_SPLIT(@itemTypeIds, ',')))
      AND (@itemStatusIds IS NULL OR i.[fkItemStatusId] IN (SELECT value FROM STRING_SPLIT(@itemStatusIds, ',')))
      AND (@giftAidStatusId IS NULL OR i.[fkGiftAidStatusId] = @giftAidStatusId)
      AND (@dateAddedStart IS NULL OR i.[DateAdded] >= @dateAddedStart)
      AND (@dateAddedEnd IS NULL OR i.[DateAdded] < DATEADD(day, 1, @dateAddedEnd))
      AND ((@dateDiscardedStart IS NULL AND @dateDiscardedEnd IS NULL) OR s.[discarded] = 1)
      AND (@dateDiscardedStart IS NULL OR i.[DateDiscarded] >= @dateDiscardedStart)
      AND (@dateDiscardedEnd IS NULL OR i.[DateDiscarded] < DATEADD(day, 1, @dateDiscardedEnd))
    ORDER BY i.[ItemNumber], i.[ItemId]
  -- The candidates of the text's index are read by their key; the same terms keep the rows.
  ELSE IF @searchItemIds IS NOT NULL AND @pattern IS NOT NULL
    SELECT i.[ItemId], i.[ItemNumber], w.[TypeCode], c.[CategoryName], i.[ItemName], s.[ItemStatusName],
      i.[DateAdded], a.[calc_NameAndAddress], l.[LocationName], i.[ItemWeight], b.[BatchId], b.[BatchNumber],
      i.[ItemPrice], i.[fkItemPriceVatCodeId], i.[ItemPriceVatCalcMethod], i.[ItemPrice2],
      i.[ItemPrice2VatCalcMethod], i.[CostPrice], i.[fkCostPriceVatCodeId], i.[CostPriceVatCalcMethod]
    FROM [items] i
      JOIN [weights] w ON w.[WeightId] = i.[fkItemTypeId]
      LEFT JOIN [ItemCategories] c ON c.[CategoryId] = w.[fkCategoryId]
      JOIN [ItemStatus] s ON s.[ItemStatusId] = i.[fkItemStatusId]
      JOIN [ItemLocations] l ON l.[LocationId] = i.[fkLocationId]
      JOIN [batches] b ON b.[BatchId] = i.[fkBatchId]
      JOIN [addresses] a ON a.[AddressId] = i.[fkSupplierAddressId]
    WHERE i.[ItemId] IN (SELECT value FROM STRING_SPLIT(@searchItemIds, ',')) AND i.[system] = 0
      AND (@batchId IS NULL OR i.[fkBatchId] = @batchId)
      AND (@locationIds IS NULL OR i.[fkLocationId] IN (SELECT value FROM STRING_SPLIT(@locationIds, ',')))
      AND (@itemTypeIds IS NULL OR i.[fkItemTypeId] IN (SELECT value FROM STRING_SPLIT(@itemTypeIds, ',')))
      AND (@itemStatusIds IS NULL OR i.[fkItemStatusId] IN (SELECT value FROM STRING_SPLIT(@itemStatusIds, ',')))
      AND (@giftAidStatusId IS NULL OR i.[fkGiftAidStatusId] = @giftAidStatusId)
      AND (@dateAddedStart IS NULL OR i.[DateAdded] >= @dateAddedStart)
      AND (@dateAddedEnd IS NULL OR i.[DateAdded] < DATEADD(day, 1, @dateAddedEnd))
      AND ((@dateDiscardedStart IS NULL AND @dateDiscardedEnd IS NULL) OR s.[discarded] = 1)
      AND (@dateDiscardedStart IS NULL OR i.[DateDiscarded] >= @dateDiscardedStart)
      AND (@dateDiscardedEnd IS NULL OR i.[DateDiscarded] < DATEADD(day, 1, @dateDiscardedEnd))
      AND (@textFilter = 0
        OR (@pattern IS NOT NULL AND (i.[ItemName] LIKE @pattern OR i.[ItemNotes] LIKE @pattern
          OR i.[ModelNumber] LIKE @pattern OR i.[SerialNumber] LIKE @pattern))
        OR (@number IS NOT NULL AND i.[ItemNumber] = @number))
    ORDER BY i.[ItemNumber], i.[ItemId]
  ELSE
    SELECT i.[ItemId], i.[ItemNumber], w.[TypeCode], c.[CategoryName], i.[ItemName], s.[ItemStatusName],
      i.[DateAdded], a.[calc_NameAndAddress], l.[LocationName], i.[ItemWeight], b.[BatchId], b.[BatchNumber],
      i.[ItemPrice], i.[fkItemPriceVatCodeId], i.[ItemPriceVatCalcMethod], i.[ItemPrice2],
      i.[ItemPrice2VatCalcMethod], i.[CostPrice], i.[fkCostPriceVatCodeId], i.[CostPriceVatCalcMethod]
    FROM [items] i
      JOIN [weights] w ON w.[WeightId] = i.[fkItemTypeId]
      LEFT JOIN [ItemCategories] c ON c.[CategoryId] = w.[fkCategoryId]
      JOIN [ItemStatus] s ON s.[ItemStatusId] = i.[fkItemStatusId]
      JOIN [ItemLocations] l ON l.[LocationId] = i.[fkLocationId]
      JOIN [batches] b ON b.[BatchId] = i.[fkBatchId]
      JOIN [addresses] a ON a.[AddressId] = i.[fkSupplierAddressId]
    WHERE i.[system] = 0
      AND (@batchId IS NULL OR i.[fkBatchId] = @batchId)
      AND (@locationIds IS NULL OR i.[fkLocationId] IN (SELECT value FROM STRING_SPLIT(@locationIds, ',')))
      AND (@itemTypeIds IS NULL OR i.[fkItemTypeId] IN (SELECT value FROM STRING_SPLIT(@itemTypeIds, ',')))
      AND (@itemStatusIds IS NULL OR i.[fkItemStatusId] IN (SELECT value FROM STRING_SPLIT(@itemStatusIds, ',')))
      AND (@giftAidStatusId IS NULL OR i.[fkGiftAidStatusId] = @giftAidStatusId)
      AND (@dateAddedStart IS NULL OR i.[DateAdded] >= @dateAddedStart)
      AND (@dateAddedEnd IS NULL OR i.[DateAdded] < DATEADD(day, 1, @dateAddedEnd))
      AND ((@dateDiscardedStart IS NULL AND @dateDiscardedEnd IS NULL) OR s.[discarded] = 1)
      AND (@dateDiscardedStart IS NULL OR i.[DateDiscarded] >= @dateDiscardedStart)
      AND (@dateDiscardedEnd IS NULL OR i.[DateDiscarded] < DATEADD(day, 1, @dateDiscardedEnd))
      AND (@textFilter = 0
        OR (@pattern IS NOT NULL AND (i.[ItemName] LIKE @pattern OR i.[ItemNotes] LIKE @pattern
          OR i.[ModelNumber] LIKE @pattern OR i.[SerialNumber] LIKE @pattern))
        OR (@number IS NOT NULL AND i.[ItemNumber] = @number))
    ORDER BY i.[ItemNumber], i.[ItemId]
GO

-- The items as they stood at the end of @snapShotDate: those added by then whose status then
-- (the latest history row dated by then; the current status when there is none) is among
-- @itemStatusIds, at one of @itemLocationIds now, of one of @itemTypeIds or else of the category
-- @itemCategoryId (-1 every category). The row shows the status of that day.
CREATE PROCEDURE sp_stockman_selectItemsSnapshotData @snapShotDate datetime, @itemStatusIds varchar(max),
  @itemLocationIds varchar(max), @itemTypeIds varchar(max) = NULL, @itemCategoryId int = -1 AS
  DECLARE @dayEnd datetime
  SET @dayEnd = DATEADD(day, 1, CAST(CONVERT(varchar(10), @snapShotDate, 120) AS datetime))
  SELECT i.[ItemId], i.[ItemNumber], w.[TypeCode], c.[CategoryName], i.[ItemName], s.[ItemStatusName],
    i.[DateAdded], a.[calc_NameAndAddress], l.[LocationName], i.[ItemWeight], b.[BatchId], b.[BatchNumber],
    i.[ItemPrice], i.[fkItemPriceVatCodeId], i.[ItemPriceVatCalcMethod], i.[ItemPrice2],
    i.[ItemPrice2VatCalcMethod], i.[CostPrice], i.[fkCostPriceVatCodeId], i.[CostPriceVatCalcMethod]
  FROM (SELECT it.[ItemId] AS SnapItemId, COALESCE((SELECT TOP 1 h.[fkItemStatusId] FROM [LOG_ItemStatusHistory] h
          WHERE h.[fkItemId] = it.[ItemId] AND h.[EntryDateTime] < @dayEnd
          ORDER BY h.[EntryDateTime] DESC, h.[EntryId] DESC), it.[fkItemStatusId]) AS SnapStatusId
        FROM [items] it WHERE it.[system] = 0 AND it.[DateAdded] < @dayEnd) x
    JOIN [items] i ON i.[ItemId] = x.SnapItemId
    JOIN [weights] w ON w.[WeightId] = i.[fkItemTypeId]
    LEFT JOIN [ItemCategories] c ON c.[CategoryId] = w.[fkCategoryId]
    JOIN [ItemStatus] s ON s.[ItemStatusId] = x.SnapStatusId
    JOIN [ItemLocations] l ON l.[LocationId] = i.[fkLocationId]
    JOIN [batches] b ON b.[BatchId] = i.[fkBatchId]
    JOIN [addresses] a ON a.[AddressId] = i.[fkSupplierAddressId]
  WHERE x.SnapStatusId IN (SELECT value FROM STRING_SPLIT(@itemStatusIds, ','))
    AND i.[fkLocationId] IN (SELECT value FROM STRING_SPLIT(@itemLocationIds, ','))
    AND ((@itemTypeIds IS NOT NULL AND i.[fkItemTypeId] IN (SELECT value FROM STRING_SPLIT(@itemTypeIds, ',')))
      OR (@itemTypeIds IS NULL AND (@itemCategoryId = -1 OR w.[fkCategoryId] = @itemCategoryId)))
  ORDER BY i.[ItemNumber], i.[ItemId]
GO

-- The item editor's text of an item type: its category, description and type code. No row
-- for an unknown type.
CREATE PROCEDURE sp_itemEditor_selectItemTypeInfo @weightId int AS
SELECT c.[CategoryName], w.[WeightDescription], w.[TypeCode]
FROM [weights] w LEFT JOIN [ItemCategories] c ON c.[CategoryId] = w.[fkCategoryId]
WHERE w.[WeightId] = @weightId
GO

-- The item editor's sales list: one row per invoice holding a line of the item (the placeholder
-- invoice never), with both addresses, the location and the invoice's item numbers, oldest first.
CREATE PROCEDURE sp_itemEditor_selectItemInvoices @itemId int AS
SELECT v.[InvoiceId], v.[InvoiceNumber], v.[InvoiceDate],
  ia.[calc_FullName], ia.[CompanyName], ia.[address], ia.[PostCode],
  ca.[calc_FullName] AS [Customer_calc_FullName], ca.[CompanyName] AS [Customer_CompanyName],
  ca.[address] AS [Customer_address], ca.[PostCode] AS [Customer_PostCode],
  v.[InvoiceTotal], loc.[LocationName], v.[calc_InvoiceItemNumbers]
FROM [invoices] v
  LEFT JOIN [addresses] ia ON ia.[AddressId] = v.[fkInvoiceAddressId]
  LEFT JOIN [addresses] ca ON ca.[AddressId] = v.[fkCustomerAddressId]
  LEFT JOIN [ItemLocations] loc ON loc.[LocationId] = v.[fkLocationId]
WHERE v.[system] = 0
  AND v.[InvoiceId] IN (SELECT l.[fkInvoiceId] FROM [InvoiceLines] l WHERE l.[fkItemId] = @itemId)
ORDER BY v.[InvoiceDate], v.[InvoiceId]
GO

-- The location of the item and whether that location prints its own sold labels; no row for
-- an item that does not exist.
CREATE PROCEDURE sp_items_selectItemLocationIdAndLocalSoldLabels @itemId int AS
SELECT i.[fkLocationId], l.[localSoldLabels] FROM [items] i
JOIN [ItemLocations] l ON l.[LocationId] = i.[fkLocationId]
WHERE i.[ItemId] = @itemId
GO

-- The current status of the item: its id, name and sequence value; no row for an unknown item.
CREATE PROCEDURE sp_items_selectItemStatusNameAndSequence @itemId int AS
SELECT s.[ItemStatusId], s.[ItemStatusName], s.[SequenceValue] FROM [items] i
JOIN [ItemStatus] s ON s.[ItemStatusId] = i.[fkItemStatusId] WHERE i.[ItemId] = @itemId
GO

-- The sequence value of the status; no row for an unknown status.
CREATE PROCEDURE sp_itemStatus_selectStatusSequenceValue @itemStatusId int AS
SELECT [SequenceValue] FROM [ItemStatus] WHERE [ItemStatusId] = @itemStatusId
GO

-- Sale, collection and delivery bookkeeping of an item.

-- The day of the item's latest collection drop other than @excludeDropId (-1 for none): always
-- one row, 1980-01-01 when there is no such drop.
CREATE PROCEDURE sp_items_selectItemCollectedDate @itemId int, @excludeDropId int AS
SELECT ISNULL(MAX(d.[DropDate]), CONVERT(datetime, '1980-01-01')) AS [DropDate]
FROM [drops] d JOIN [ItemDropLinks] l ON l.[fkDropId] = d.[DropId]
WHERE l.[fkItemId] = @itemId AND l.[delivery] = 0 AND d.[DropId] <> @excludeDropId
GO

-- The collection day stored on the item; no row for an unknown item.
CREATE PROCEDURE sp_items_selectDateCollected @itemId int AS
SELECT [DateCollected] FROM [items] WHERE [ItemId] = @itemId
GO

CREATE PROCEDURE sp_items_updateDateCollected @itemId int, @dateCollected datetime AS
UPDATE [items] SET [DateCollected] = @dateCollected WHERE [ItemId] = @itemId
GO

-- The item's earliest sale line by invoice date, then by line, leaving out the lines of
-- @excludeInvoiceId and of the placeholder invoice; no row when none is left.
CREATE PROCEDURE sp_items_selectItemFirstSaleInvoiceLine @itemId int, @excludeInvoiceId int = NULL AS
SELECT TOP 1 v.[InvoiceId], l.[cLineTotal], v.[InvoiceDate]
FROM [InvoiceLines] l JOIN [invoices] v ON v.[InvoiceId] = l.[fkInvoiceId]
WHERE l.[fkItemId] = @itemId AND v.[system] = 0 AND (@excludeInvoiceId IS NULL OR v.[InvoiceId] <> @excludeInvoiceId)
ORDER BY v.[InvoiceDate], l.[InvoiceLineId]
GO

-- The same for the item's latest sale line.
CREATE PROCEDURE sp_items_selectItemLastSaleInvoiceLine @itemId int, @excludeInvoiceId int = NULL AS
SELECT TOP 1 v.[InvoiceId], l.[cLineTotal], v.[InvoiceDate]
FROM [InvoiceLines] l JOIN [invoices] v ON v.[InvoiceId] = l.[fkInvoiceId]
WHERE l.[fkItemId] = @itemId AND v.[system] = 0 AND (@excludeInvoiceId IS NULL OR v.[InvoiceId] <> @excludeInvoiceId)
ORDER BY v.[InvoiceDate] DESC, l.[InvoiceLineId] DESC
GO

-- ---- Stock levels -------------------------------------------------------------------------
-- The count-as-stock statuses, the low-stock test of the main window, and (beside them) the
-- stock levels frame and the stock items of one item type.

-- The statuses whose items count as stock, in the organisation's order.
CREATE PROCEDURE sp_stocklevels_selectCountAsStockStatuses AS
SELECT [ItemStatusId], [ItemStatusName], [AvailableStock], [NotStockAfterDelivery]
FROM [ItemStatus] WHERE [CountAsStock] = 1
ORDER BY [SortOrder], [ItemStatusId]
GO

-- The item types the low-stock test reads: those that monitor their stock level, built-in ones
-- left out.
CREATE PROCEDURE sp_stocklevels_selectLowStockItemTypes AS
SELECT [WeightId], [LowStockTrigger] FROM [weights]
WHERE [MonitorStockLevel] = 1 AND [system] = 0
ORDER BY [WeightId]
GO

-- The items of one type in one of the statuses listed (comma-joined ids), built-in ones left
-- out; an empty list gives no rows.
CREATE PROCEDURE sp_stocklevels_selectLowStockItems @itemTypeId int, @statusIds varchar(max) AS
SELECT [fkItemStatusId], [deliveryDropId], [deliveryDropDate] FROM [items]
WHERE [fkItemTypeId] = @itemTypeId AND [system] = 0
  AND [fkItemStatusId] IN (SELECT value FROM STRING_SPLIT(@statusIds, ','))
GO

-- The count-as-stock statuses as a filter list of the stock items window, in the organisation's
-- order ("At", spelled so).
CREATE PROCEDURE sp_stocklevels_selectCountAtStockStatusesList AS
SELECT [ItemStatusId], [ItemStatusName] FROM [ItemStatus] WHERE [CountAsStock] = 1
ORDER BY [SortOrder], [ItemStatusId]
GO

-- The candidate items of the stock levels frame: built-in ones left out, in one of the statuses
-- listed (comma-joined ids; an empty list gives no rows) and, when @categoryId is given, of an
-- item type of that category. Ordered by item type: the frame buckets the rows as they come.
CREATE PROCEDURE sp_stocklevels_selectStockLevelsItemsData @statusIds varchar(max), @categoryId int = NULL AS
IF @categoryId IS NULL
  SELECT [fkItemTypeId] AS weightId, [deliveryDropDate], [deliveryDropId], [fkItemStatusId], [ItemId] FROM [items]
  WHERE [system] = 0 AND [fkItemStatusId] IN (SELECT value FROM STRING_SPLIT(@statusIds, ','))
  ORDER BY [fkItemTypeId]
ELSE
  SELECT i.[fkItemTypeId] AS weightId, i.[deliveryDropDate], i.[deliveryDropId], i.[fkItemStatusId], i.[ItemId]
  FROM [items] i JOIN [weights] w ON w.[WeightId] = i.[fkItemTypeId]
  WHERE w.[fkCategoryId] = @categoryId AND i.[system] = 0
    AND i.[fkItemStatusId] IN (SELECT value FROM STRING_SPLIT(@statusIds, ','))
  ORDER BY i.[fkItemTypeId]
GO

-- The item types the stock levels frame lists, built-in ones left out, by category name and
-- then description: of one category when @categoryId is given, and only those that monitor
-- their stock level when @monitorStockLevel is 1 (without it every type).
CREATE PROCEDURE sp_stocklevels_selectStockLevelsWeightsData @categoryId int = NULL, @monitorStockLevel int = NULL AS
SELECT w.[WeightId], c.[CategoryName], w.[WeightDescription], w.[MonitorStockLevel], w.[StockTarget],
  w.[LowStockTrigger]
FROM [weights] w LEFT JOIN [ItemCategories] c ON c.[CategoryId] = w.[fkCategoryId]
WHERE w.[system] = 0 AND (@categoryId IS NULL OR w.[fkCategoryId] = @categoryId)
  AND (@monitorStockLevel IS NULL OR @monitorStockLevel = 0 OR w.[MonitorStockLevel] = 1)
ORDER BY c.[CategoryName], w.[WeightDescription], w.[WeightId]
GO

-- The description of one item type ("Desctiption", spelled so); no row for an unknown type.
CREATE PROCEDURE sp_stocklevels_selectWeightDesctiption @weightId int AS
SELECT [WeightDescription] FROM [weights] WHERE [WeightId] = @weightId
GO

-- The stock monitoring of one item type; no row for an unknown type.
CREATE PROCEDURE sp_stocklevels_selectItemTypeInfo @weightId int AS
SELECT [MonitorStockLevel], [LowStockTrigger] AS lowStockTrigger, [StockTarget] AS stockTarget
FROM [weights] WHERE [WeightId] = @weightId
GO

-- The items whose first or last sale names the old invoice name the new one instead (each
-- column on its own); the Gift Aid letter's sale invoice is history and stays.
CREATE PROCEDURE sp_items_updateFirstInvoiceIdInstances @oldInvoiceId int, @newInvoiceId int AS
UPDATE [items] SET [FirstInvoiceId] = @newInvoiceId WHERE [FirstInvoiceId] = @oldInvoiceId
UPDATE [items] SET [LastInvoiceId] = @newInvoiceId WHERE [LastInvoiceId] = @oldInvoiceId
GO

-- Gives the item another supplier (donor) address, to which its Gift Aid correspondence goes.
CREATE PROCEDURE sp_items_updateSupplierAddress @itemId int, @supplierAddressId int AS
UPDATE [items] SET [fkSupplierAddressId] = @supplierAddressId WHERE [ItemId] = @itemId
GO
