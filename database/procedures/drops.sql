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

-- The name of a time slot; no row when there is none.
CREATE PROCEDURE sp_DropSlots_selectDropSlotName @dropSlotId int AS
SELECT [DropSlotName] FROM [DropSlots] WHERE [DropSlotId] = @dropSlotId
GO

-- The number of time slots a day is planned in: the enabled ones.
CREATE PROCEDURE sp_DropSlots_selectDropSlotsCount AS
SELECT COUNT(*) AS [DropSlotsCount] FROM [DropSlots] WHERE [disabled] = 0
GO
