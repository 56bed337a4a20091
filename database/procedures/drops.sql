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
CREATE PROCEDURE sp_DropSlots_selectDropSlots @excludeDisabled bit, @dropSlotId int = NULL AS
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
