-- Drops: item and option links, the new drop's id and the drop history.

-- Links an item to a drop: @delivery 0 collects it from the address, 1 delivers it there.
CREATE PROCEDURE sp_drops_addItemToDrop @itemId int, @dropId int, @delivery bit AS
INSERT INTO [ItemDropLinks] ([fkDropId], [fkItemId], [delivery]) VALUES (@dropId, @itemId, @delivery)
GO

-- Ticks an option for a drop.
CREATE PROCEDURE sp_drops_addDropOptionLink @dropOptionId int, @dropId int AS
INSERT INTO [DropOptionsLinks] ([fkDropId], [fkDropOptionId]) VALUES (@dropId, @dropOptionId)
GO

-- The id of the drop written with that tag; no row when there is none.
CREATE PROCEDURE sp_drops_selectDropIdForGUID @dropGUID varchar(38) AS
SELECT [DropId] FROM [drops] WHERE [DropGUID] = @dropGUID
GO

-- One history event of a drop, stamped with the time it is written.
CREATE PROCEDURE sp_DropHistory_addDropHistory @dropId int, @eventType nvarchar(100), @eventData nvarchar(max),
  @editedByOperatorId int AS
INSERT INTO [Log_DropHistory] ([fkDropId], [EventType], [EventData], [fkEditedByOperatorId], [EditedDate])
VALUES (@dropId, @eventType, @eventData, @editedByOperatorId, GETDATE())
GO

-- The history of a drop in the order it was written; an event by no operator has an empty name.
CREATE PROCEDURE sp_DropHistory_getDropHistory @dropId int AS
SELECT h.[EditedDate], ISNULL(o.[OperatorName], '') AS [OperatorName], h.[EventType], h.[EventData]
FROM [Log_DropHistory] h LEFT JOIN [operators] o ON o.[OperatorId] = h.[fkEditedByOperatorId]
WHERE h.[fkDropId] = @dropId
ORDER BY h.[EditedDate], h.[DropHistoryId]
GO

-- The whole drop row for the drop editor; -1 (or any id without a row) gives no row, with
-- every column.
CREATE PROCEDURE sp_drops_selectDropRecord @dropId int AS
SELECT * FROM [drops] WHERE [DropId] = @dropId
GO

-- The items of a drop in link order, one row per link (an item collected and delivered on the
-- drop gives two rows), with its batch, type, status, location and supplier address.
CREATE PROCEDURE sp_dropEditor_selectDropItems @dropId int AS
SELECT i.[ItemId], l.[delivery], s.[IsScrap], s.[IsView], i.[ItemNumber], b.[BatchNumber], w.[TypeCode],
  i.[ItemName], s.[ItemStatusName], c.[LocationName], i.[LastInvoiceSalePrice], i.[ModelNumber],
  i.[SerialNumber], a.[calc_NameAndAddress]
FROM [ItemDropLinks] l
  JOIN [items] i ON i.[ItemId] = l.[fkItemId]
  LEFT JOIN [batches] b ON b.[BatchId] = i.[fkBatchId]
  LEFT JOIN [weights] w ON w.[WeightId] = i.[fkItemTypeId]
  LEFT JOIN [ItemStatus] s ON s.[ItemStatusId] = i.[fkItemStatusId]
  LEFT JOIN [ItemLocations] c ON c.[LocationId] = i.[fkLocationId]
  LEFT JOIN [addresses] a ON a.[AddressId] = i.[fkSupplierAddressId]
WHERE l.[fkDropId] = @dropId
ORDER BY l.[ItemDropLinkId]
GO

-- One item as a row of the drop editor's list; no row for an id without an item.
CREATE PROCEDURE sp_dropEditor_selectDropItemData @itemId int AS
SELECT s.[IsScrap], s.[IsView], i.[ItemNumber], b.[BatchNumber], w.[TypeCode], i.[ItemName], s.[ItemStatusName],
  c.[LocationName], i.[LastInvoiceSalePrice], i.[ModelNumber], i.[SerialNumber]
FROM [items] i
  LEFT JOIN [batches] b ON b.[BatchId] = i.[fkBatchId]
  LEFT JOIN [weights] w ON w.[WeightId] = i.[fkItemTypeId]
  LEFT JOIN [ItemStatus] s ON s.[ItemStatusId] = i.[fkItemStatusId]
  LEFT JOIN [ItemLocations] c ON c.[LocationId] = i.[fkLocationId]
WHERE i.[ItemId] = @itemId
GO

-- Every drop option, disabled ones included, in their order; with @dropOptionId the whole row
-- of that option.
CREATE PROCEDURE sp_DropOptions_selectDropOptions @dropOptionId int = NULL AS
  IF @dropOptionId IS NULL
    SELECT [DropOptionId], [DropOptionName], [disabled] FROM [DropOptions] ORDER BY [SortOrder], [DropOptionId]
  ELSE
    SELECT * FROM [DropOptions] WHERE [DropOptionId] = @dropOptionId
GO

-- The items linked to a drop, one row per link.
CREATE PROCEDURE sp_drops_selectDropItemIds @dropId int AS
SELECT [fkItemId] FROM [ItemDropLinks] WHERE [fkDropId] = @dropId
GO

-- Removes the drop's item links and option links, which its save writes again.
CREATE PROCEDURE sp_drops_deleteDropLinks @dropId int AS
DELETE FROM [ItemDropLinks] WHERE [fkDropId] = @dropId
DELETE FROM [DropOptionsLinks] WHERE [fkDropId] = @dropId
GO

-- The names of the drop's ticked options, kept for lists.
CREATE PROCEDURE sp_drops_updateDropOptionsText @dropId int, @dropOptionsText nvarchar(100) AS
UPDATE [drops] SET [DropOptionsText] = @dropOptionsText WHERE [DropId] = @dropId
GO

-- The vans by name; @excludeDisabled=1 leaves disabled vans out. With @vanId: that one van,
-- disabled or not, with every column of its row (the van editor posts it back).
CREATE PROCEDURE sp_vans_selectVans @excludeDisabled bit = 0, @vanId int = NULL AS
IF @vanId IS NULL
  SELECT [VanId], [VanName], [disabled], [AvailableByDefault], [MaxItems], [MaxWeight], [MaxDrops], [VanNotes]
  FROM [vans] WHERE @excludeDisabled = 0 OR [disabled] = 0
  ORDER BY [VanName], [VanId]
ELSE
  SELECT * FROM [vans] WHERE [VanId] = @vanId
GO

-- Deletes the van; the declared keys refuse it while drops, day overrides or the options name it.
CREATE PROCEDURE sp_vans_deleteVan @vanId int AS
DELETE FROM [vans] WHERE [VanId] = @vanId
GO

-- The time slots of a day in their sort order; @excludeDisabled=1 leaves the disabled ones out.
-- With the id that one slot's whole row (updatable), for the administration's edit.
CREATE PROCEDURE sp_DropSlots_selectDropSlots @excludeDisabled bit = 0, @dropSlotId int = NULL AS
IF @dropSlotId IS NULL
  SELECT [DropSlotId], [DropSlotName], [disabled] FROM [DropSlots]
  WHERE @excludeDisabled = 0 OR [disabled] = 0
  ORDER BY [SortOrder], [DropSlotId]
ELSE
  SELECT * FROM [DropSlots] WHERE [DropSlotId] = @dropSlotId
GO

-- The name of a time slot; no row when there is none.
CREATE PROCEDURE sp_DropSlots_selectDropSlotName @dropSlotId int AS
SELECT [DropSlotName] FROM [DropSlots] WHERE [DropSlotId] = @dropSlotId
GO

-- The number of time slots a day is planned in: the enabled ones.
CREATE PROCEDURE sp_DropSlots_selectDropSlotsCount AS
SELECT COUNT(*) AS [DropSlotsCount] FROM [DropSlots] WHERE [disabled] = 0
GO

-- The drops of the diary, at most 10000, by day, time slot order and id. Every parameter
-- narrows the list and may be left out: @startDate alone is that day, with @endDate the days
-- from the start to the end, both included (@endDate alone: every day up to it); @dropSlotId,
-- @vanId, @dropOptionId (drops that carry it), @dropId, @dropIdsList (those drops, ids joined
-- by ","); @searchText contained in the fields @searchMode names ('all' when left out or not
-- one of 'nameAndAddress', 'phone', 'dropInstructions'), typed wildcards taken as they stand.
-- The items criteria keep the drops that carry at least one linked item of the category
-- @itemCategoryId, of one of @itemTypeIdsList, whose name contains @itemNameSearchText, linked
-- as @itemAction says: 'collecting', 'delivering' or 'both'.
CREATE PROCEDURE sp_drops_selectDropsData @startDate datetime = NULL, @endDate datetime = NULL,
  @dropSlotId int = NULL, @vanId int = NULL, @dropOptionId int = NULL, @searchMode varchar(50) = NULL,
  @searchText nvarchar(max) = NULL, @dropId int = NULL, @dropIdsList varchar(max) = NULL,
  @itemCategoryId int = NULL, @itemTypeIdsList varchar(max) = NULL, @itemNameSearchText nvarchar(max) = NULL,
  @itemAction varchar(20) = NULL AS
  DECLARE @fromDay datetime, @beforeDay datetime, @pattern nvarchar(max), @mode varchar(20),
    @itemPattern nvarchar(max), @itemFilter bit, @linkKind int
  -- A date range always bounds the search, so that it walks the date index.
  SET @fromDay = '1753-01-01'
  SET @beforeDay = '9999-12-31'
  IF @startDate IS NOT NULL
  BEGIN
    SET @fromDay = CAST(CONVERT(varchar(10), @startDate, 120) AS datetime)
    IF @endDate IS NULL SET @beforeDay = DATEADD(day, 1, @fromDay)
  END
  IF @endDate IS NOT NULL SET @beforeDay = DATEADD(day, 1, CAST(CONVERT(varchar(10), @endDate, 120) AS datetime))
  IF @searchText IS NOT NULL
  BEGIN
    SET @pattern = '%' + REPLACE(REPLACE(REPLACE(@searchText, '[', '[[]'), '%', '[%]'), '_', '[_]') + '%'
    SET @mode = 'all'
    IF UPPER(@searchMode) = 'NAMEANDADDRESS' SET @mode = 'name'
    IF UPPER(@searchMode) = 'PHONE' SET @mode = 'phone'
    IF UPPER(@searchMode) = 'DROPINSTRUCTIONS' SET @mode = 'instructions'
  END
  SET @itemFilter = 0
  IF @itemCategoryId IS NOT NULL OR @itemTypeIdsList IS NOT NULL OR @itemNameSearchText IS NOT NULL
    OR @itemAction IS NOT NULL SET @itemFilter = 1
  IF @itemNameSearchText IS NOT NULL
    SET @itemPattern = '%' + REPLACE(REPLACE(REPLACE(@itemNameSearchText, '[', '[[]'), '%', '[%]'), '_', '[_]') + '%'
  -- -1 either kind, 0 collections, 1 deliveries.
  SET @linkKind = -1
  IF UPPER(@itemAction) = 'COLLECTING' SET @linkKind = 0
  IF UPPER(@itemAction) = 'DELIVERING' SET @linkKind = 1
  SELECT TOP 10000 d.[DropId], d.[DropDate], s.[DropSlotName], a.[calc_FullName], a.[CompanyName], a.[address],
    a.[PostCode], t.[ContactTypeName], d.[DropOptionsText], v.[VanName], d.[calc_dropRevenue],
    d.[calc_deliveryCount], d.[calc_deliveryWeight], d.[calc_collectionCount], d.[calc_collectionWeight],
    d.[DropFlagged], v.[VanId], c.[ContactId], d.[DropInstructions]
  FROM [drops] d
    JOIN [vans] v ON v.[VanId] = d.[fkVanId]
    JOIN [DropSlots] s ON s.[DropSlotId] = d.[fkDropSlotId]
    JOIN [addresses] a ON a.[AddressId] = d.[fkDropAddressId]
    JOIN [contacts] c ON c.[ContactId] = a.[fkContactId]
    LEFT JOIN [ContactTypes] t ON t.[ContactTypeId] = c.[fkContactTypeId]
  WHERE d.[DropDate] >= @fromDay AND d.[DropDate] < @beforeDay
    AND (@dropSlotId IS NULL OR d.[fkDropSlotId] = @dropSlotId)
    AND (@vanId IS NULL OR d.[fkVanId] = @vanId)
    AND (@dropId IS NULL OR d.[DropId] = @dropId)
    AND (@dropIdsList IS NULL OR d.[DropId] IN (SELECT value FROM STRING_SPLIT(@dropIdsList, ',')))
    AND (@dropOptionId IS NULL OR EXISTS (SELECT 1 FROM [DropOptionsLinks] o
      WHERE o.[fkDropId] = d.[DropId] AND o.[fkDropOptionId] = @dropOptionId))
    AND (@pattern IS NULL
      OR ((@mode = 'all' OR @mode = 'name') AND (a.[calc_FullName] LIKE @pattern OR a.[CompanyName] LIKE @pattern
        OR a.[address] LIKE @pattern OR a.[PostCode] LIKE @pattern))
      OR ((@mode = 'all' OR @mode = 'phone') AND (c.[phone] LIKE @pattern OR c.[mobile] LIKE @pattern
        OR c.[AlternatePhone] LIKE @pattern))
      OR ((@mode = 'all' OR @mode = 'instructions') AND d.[DropInstructions] LIKE @pattern))
    AND (@itemFilter = 0 OR EXISTS (SELECT 1 FROM [ItemDropLinks] l
        JOIN [items] i ON i.[ItemId] = l.[fkItemId]
        LEFT JOIN [weights] w ON w.[WeightId] = i.[fkItemTypeId]
      WHERE l.[fkDropId] = d.[DropId]
        AND (@linkKind = -1 OR l.[delivery] = @linkKind)
        AND (@itemCategoryId IS NULL OR w.[fkCategoryId] = @itemCategoryId)
        AND (@itemTypeIdsList IS NULL OR i.[fkItemTypeId] IN (SELECT value FROM STRING_SPLIT(@itemTypeIdsList, ',')))
        AND (@itemPattern IS NULL OR i.[ItemName] LIKE @itemPattern)))
  ORDER BY d.[DropDate], s.[SortOrder], d.[DropId]
GO

-- The items linked to the drops of @dropIds (ids joined by ","), one row per link: collections
-- unless @showCollectionItems=0, deliveries unless @showDeliveryItems=0. Rows in the order of the
-- drops list (day, time slot order, drop), then link order.
CREATE PROCEDURE sp_drops_selectDropsItemsData @dropIds varchar(max) = NULL, @showCollectionItems bit = 1,
  @showDeliveryItems bit = 1 AS
SELECT l.[fkDropId], i.[ItemId], l.[delivery], st.[IsScrap], st.[IsView], i.[ItemNumber], b.[BatchNumber],
  w.[TypeCode], i.[ItemName], st.[ItemStatusName], c.[LocationName], i.[ModelNumber], i.[SerialNumber],
  i.[LastInvoiceSalePrice]
FROM [ItemDropLinks] l
  JOIN [drops] d ON d.[DropId] = l.[fkDropId]
  JOIN [DropSlots] s ON s.[DropSlotId] = d.[fkDropSlotId]
  JOIN [items] i ON i.[ItemId] = l.[fkItemId]
  LEFT JOIN [batches] b ON b.[BatchId] = i.[fkBatchId]
  LEFT JOIN [weights] w ON w.[WeightId] = i.[fkItemTypeId]
  LEFT JOIN [ItemStatus] st ON st.[ItemStatusId] = i.[fkItemStatusId]
  LEFT JOIN [ItemLocations] c ON c.[LocationId] = i.[fkLocationId]
WHERE l.[fkDropId] IN (SELECT value FROM STRING_SPLIT(@dropIds, ','))
  AND ((l.[delivery] = 0 AND @showCollectionItems = 1) OR (l.[delivery] = 1 AND @showDeliveryItems = 1))
ORDER BY d.[DropDate], s.[SortOrder], d.[DropId], l.[ItemDropLinkId]
GO

-- The drop sheets: a drop's contact (its phones, contact type and number, Gift Aid donor type
-- and whether its declaration is scanned); no row for an id without a contact.
CREATE PROCEDURE sp_drops_selectDropSheetContactData @contactId int AS
SELECT c.[fkGiftAidDonorTypeId], c.[GiftAidDeclarationScanned], c.[phone], c.[mobile],
  c.[AlternatePhone] AS [alternatePhone], ISNULL(t.[ContactTypeName], '') AS [ContactTypeName], c.[ContactNumber]
FROM [contacts] c LEFT JOIN [ContactTypes] t ON t.[ContactTypeId] = c.[fkContactTypeId]
WHERE c.[ContactId] = @contactId
GO

-- The drop sheets: the items of a drop, one row per link in link order.
CREATE PROCEDURE sp_drops_selectDropSheetData @dropId int AS
SELECT l.[fkDropId], l.[delivery], i.[ItemId], i.[ItemNumber], i.[ItemName],
  ISNULL(st.[ItemStatusName], '') AS [ItemStatusName], ISNULL(c.[LocationName], '') AS [LocationName],
  i.[ItemWeight], i.[ModelNumber], i.[SerialNumber], ISNULL(st.[IsScrap], 0) AS [IsScrap],
  ISNULL(st.[IsView], 0) AS [IsView]
FROM [ItemDropLinks] l
  JOIN [items] i ON i.[ItemId] = l.[fkItemId]
  LEFT JOIN [ItemStatus] st ON st.[ItemStatusId] = i.[fkItemStatusId]
  LEFT JOIN [ItemLocations] c ON c.[LocationId] = i.[fkLocationId]
WHERE l.[fkDropId] = @dropId
ORDER BY l.[ItemDropLinkId]
GO

-- The number of the invoice that last sold the item; no row while it is unsold (the placeholder
-- invoice or -1).
CREATE PROCEDURE sp_drops_selectDropItemInvoiceNumber @itemId int AS
SELECT v.[InvoiceNumber]
FROM [items] i JOIN [invoices] v ON v.[InvoiceId] = i.[LastInvoiceId]
WHERE i.[ItemId] = @itemId
  AND NOT EXISTS (SELECT 1 FROM [options] o WHERE o.[NoInvoiceId] = i.[LastInvoiceId])
GO

-- The highest place of the time slots, for a new slot that goes last: one row, 0 when there
-- are none.
CREATE PROCEDURE sp_DropSlots_selectMaxDropSlotSortOrder AS
SELECT ISNULL(MAX([SortOrder]), 0) AS [SortOrder] FROM [DropSlots]
GO

-- The place of one time slot; no row for an unknown id.
CREATE PROCEDURE sp_DropSlots_selectDropSlotSortOrder @dropSlotId int AS
SELECT [SortOrder] FROM [DropSlots] WHERE [DropSlotId] = @dropSlotId
GO

-- Deletes the time slot; the declared keys refuse it while drops or the options name it.
CREATE PROCEDURE sp_DropSlots_deleteDropSlot @dropSlotId int AS
DELETE FROM [DropSlots] WHERE [DropSlotId] = @dropSlotId
GO

-- The day notes of a date (@dayNoteDate) or one note by its id (@dayNoteId), whole rows that the
-- day note dialog posts back, oldest first.
CREATE PROCEDURE sp_DayNotes_selectDayNotes @dayNoteId int = NULL, @dayNoteDate datetime = NULL AS
  IF @dayNoteId IS NULL
    SELECT [DayNoteId], [DayNoteDate], [DayNoteText] FROM [DayNotes] WHERE [DayNoteDate] = @dayNoteDate
    ORDER BY [DayNoteId]
  ELSE
    SELECT [DayNoteId], [DayNoteDate], [DayNoteText] FROM [DayNotes] WHERE [DayNoteId] = @dayNoteId
    ORDER BY [DayNoteId]
GO

-- Removes one day note.
CREATE PROCEDURE sp_DayNotes_deleteDayNote @dayNoteId int AS
DELETE FROM [DayNotes] WHERE [DayNoteId] = @dayNoteId
GO
