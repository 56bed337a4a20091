-- Demo drops: a fortnight of collections and deliveries around the day the database is made, on
-- the demo vans and enabled slots, with item and option links, a little history, and the
-- stored totals worked out from the links at the end. Loaded after the demo contacts and items.
INSERT INTO [drops] ([DropId], [DropDate], [fkVanId], [fkDropSlotId], [fkDropAddressId], [DropInstructions], [DropNotes], [DropOptionsText], [DropAddedByOperatorId], [DropAddedDate], [DropEditedByOperatorId], [DropEditedDate])
VALUES (101, DATEADD(day, -4, CAST(CONVERT(varchar(10), GETDATE(), 120) AS datetime)), 1, 2, 2, 'Side gate, ring first', '', 'Two-person lift', 1, DATEADD(day, -11, GETDATE()), 1, DATEADD(day, -11, GETDATE()));
INSERT INTO [drops] ([DropId], [DropDate], [fkVanId], [fkDropSlotId], [fkDropAddressId], [DropInstructions], [DropNotes], [DropOptionsText], [DropAddedByOperatorId], [DropAddedDate], [DropEditedByOperatorId], [DropEditedDate])
VALUES (102, DATEADD(day, -1, CAST(CONVERT(varchar(10), GETDATE(), 120) AS datetime)), 2, 3, 5, 'Loading bay at the back', 'Regular donor', '', 2, DATEADD(day, -6, GETDATE()), 2, DATEADD(day, -6, GETDATE()));
INSERT INTO [drops] ([DropId], [DropDate], [fkVanId], [fkDropSlotId], [fkDropAddressId], [DropInstructions], [DropNotes], [DropOptionsText], [DropAddedByOperatorId], [DropAddedDate], [DropEditedByOperatorId], [DropEditedDate])
VALUES (103, DATEADD(day, 1, CAST(CONVERT(varchar(10), GETDATE(), 120) AS datetime)), 1, 2, 4, '', '', 'Call ahead', 1, DATEADD(day, -3, GETDATE()), 1, DATEADD(day, -3, GETDATE()));
INSERT INTO [drops] ([DropId], [DropDate], [fkVanId], [fkDropSlotId], [fkDropAddressId], [DropInstructions], [DropNotes], [DropOptionsText], [DropAddedByOperatorId], [DropAddedDate], [DropEditedByOperatorId], [DropEditedDate])
VALUES (104, DATEADD(day, 2, CAST(CONVERT(varchar(10), GETDATE(), 120) AS datetime)), 2, 1, 6, 'Flat 4, second floor', '', 'Two-person lift | Stairs, no lift', 2, DATEADD(day, -1, GETDATE()), 2, DATEADD(day, -1, GETDATE()));
INSERT INTO [drops] ([DropId], [DropDate], [fkVanId], [fkDropSlotId], [fkDropAddressId], [DropInstructions], [DropNotes], [DropOptionsText], [DropAddedByOperatorId], [DropAddedDate], [DropEditedByOperatorId], [DropEditedDate])
VALUES (105, DATEADD(day, 4, CAST(CONVERT(varchar(10), GETDATE(), 120) AS datetime)), 3, 3, 3, '', '', '', 1, DATEADD(day, -1, GETDATE()), 1, DATEADD(day, -1, GETDATE()));
INSERT INTO [drops] ([DropId], [DropDate], [fkVanId], [fkDropSlotId], [fkDropAddressId], [DropInstructions], [DropNotes], [DropOptionsText], [DropAddedByOperatorId], [DropAddedDate], [DropEditedByOperatorId], [DropEditedDate])
VALUES (106, DATEADD(day, 7, CAST(CONVERT(varchar(10), GETDATE(), 120) AS datetime)), 1, 3, 7, 'Park on the drive', '', 'Call ahead', 3, DATEADD(day, 0, GETDATE()), 3, DATEADD(day, 0, GETDATE()));
INSERT INTO [drops] ([DropId], [DropDate], [fkVanId], [fkDropSlotId], [fkDropAddressId], [DropInstructions], [DropNotes], [DropOptionsText], [DropAddedByOperatorId], [DropAddedDate], [DropEditedByOperatorId], [DropEditedDate])
VALUES (107, DATEADD(day, 10, CAST(CONVERT(varchar(10), GETDATE(), 120) AS datetime)), 2, 2, 2, '', '', '', 1, DATEADD(day, 0, GETDATE()), 1, DATEADD(day, 0, GETDATE()));

-- Today's round: two drops on the Blue van (the organisation's collection van) and one on the
-- White van, so that the drops diary opens on work at log-in.
INSERT INTO [drops] ([DropId], [DropDate], [fkVanId], [fkDropSlotId], [fkDropAddressId], [DropInstructions], [DropNotes], [DropOptionsText], [DropAddedByOperatorId], [DropAddedDate], [DropEditedByOperatorId], [DropEditedDate])
VALUES (108, CAST(CONVERT(varchar(10), GETDATE(), 120) AS datetime), 1, 2, 10, 'Use the hall door', '', 'Call ahead', 1, DATEADD(day, -2, GETDATE()), 1, DATEADD(day, -2, GETDATE()));
INSERT INTO [drops] ([DropId], [DropDate], [fkVanId], [fkDropSlotId], [fkDropAddressId], [DropInstructions], [DropNotes], [DropOptionsText], [DropAddedByOperatorId], [DropAddedDate], [DropEditedByOperatorId], [DropEditedDate])
VALUES (109, CAST(CONVERT(varchar(10), GETDATE(), 120) AS datetime), 1, 3, 19, '', '', '', 2, DATEADD(day, -1, GETDATE()), 2, DATEADD(day, -1, GETDATE()));
INSERT INTO [drops] ([DropId], [DropDate], [fkVanId], [fkDropSlotId], [fkDropAddressId], [DropInstructions], [DropNotes], [DropOptionsText], [DropAddedByOperatorId], [DropAddedDate], [DropEditedByOperatorId], [DropEditedDate])
VALUES (110, CAST(CONVERT(varchar(10), GETDATE(), 120) AS datetime), 2, 2, 24, 'Ring the bell twice', '', '', 1, DATEADD(day, -1, GETDATE()), 1, DATEADD(day, -1, GETDATE()));

-- The kitchen table (item 1005) is collected on drop 101 and delivered on drop 103.
INSERT INTO [ItemDropLinks] ([fkDropId], [fkItemId], [delivery]) VALUES (101, 7, 0);
INSERT INTO [ItemDropLinks] ([fkDropId], [fkItemId], [delivery]) VALUES (101, 9, 0);
INSERT INTO [ItemDropLinks] ([fkDropId], [fkItemId], [delivery]) VALUES (103, 7, 1);
INSERT INTO [ItemDropLinks] ([fkDropId], [fkItemId], [delivery]) VALUES (102, 8, 0);
INSERT INTO [ItemDropLinks] ([fkDropId], [fkItemId], [delivery]) VALUES (104, 4, 1);
INSERT INTO [ItemDropLinks] ([fkDropId], [fkItemId], [delivery]) VALUES (104, 8, 1);
INSERT INTO [ItemDropLinks] ([fkDropId], [fkItemId], [delivery]) VALUES (106, 9, 1);

-- The items' copies of their drops, as the drop editor's save writes them: the day of the latest
-- collection drop, and the latest delivery drop with its day.
UPDATE [items] SET [DateCollected] = (SELECT [DropDate] FROM [drops] WHERE [DropId] = 101) WHERE [ItemId] IN (7, 9);
UPDATE [items] SET [DateCollected] = (SELECT [DropDate] FROM [drops] WHERE [DropId] = 102) WHERE [ItemId] = 8;
UPDATE [items] SET [deliveryDropId] = 103, [deliveryDropDate] = (SELECT [DropDate] FROM [drops] WHERE [DropId] = 103) WHERE [ItemId] = 7;
UPDATE [items] SET [deliveryDropId] = 104, [deliveryDropDate] = (SELECT [DropDate] FROM [drops] WHERE [DropId] = 104) WHERE [ItemId] IN (4, 8);
UPDATE [items] SET [deliveryDropId] = 106, [deliveryDropDate] = (SELECT [DropDate] FROM [drops] WHERE [DropId] = 106) WHERE [ItemId] = 9;

INSERT INTO [DropOptionsLinks] ([fkDropId], [fkDropOptionId]) VALUES (101, 1);
INSERT INTO [DropOptionsLinks] ([fkDropId], [fkDropOptionId]) VALUES (103, 3);
INSERT INTO [DropOptionsLinks] ([fkDropId], [fkDropOptionId]) VALUES (104, 1);
INSERT INTO [DropOptionsLinks] ([fkDropId], [fkDropOptionId]) VALUES (104, 2);
INSERT INTO [DropOptionsLinks] ([fkDropId], [fkDropOptionId]) VALUES (106, 3);
INSERT INTO [DropOptionsLinks] ([fkDropId], [fkDropOptionId]) VALUES (108, 3);

INSERT INTO [Log_DropHistory] ([fkDropId], [EventType], [EventData], [fkEditedByOperatorId], [EditedDate]) VALUES (101, 'Created drop', '', 1, DATEADD(day, -11, GETDATE()));
INSERT INTO [Log_DropHistory] ([fkDropId], [EventType], [EventData], [fkEditedByOperatorId], [EditedDate]) VALUES (101, 'Added item to drop', 'Added item 1005 Kitchen table, pine to drop', 1, DATEADD(day, -11, GETDATE()));
INSERT INTO [Log_DropHistory] ([fkDropId], [EventType], [EventData], [fkEditedByOperatorId], [EditedDate]) VALUES (103, 'Created drop', '', 1, DATEADD(day, -3, GETDATE()));
INSERT INTO [Log_DropHistory] ([fkDropId], [EventType], [EventData], [fkEditedByOperatorId], [EditedDate]) VALUES (104, 'Created drop', '', 2, DATEADD(day, -1, GETDATE()));
INSERT INTO [Log_DropHistory] ([fkDropId], [EventType], [EventData], [fkEditedByOperatorId], [EditedDate]) VALUES (104, 'Changed drop option', 'Checked Stairs, no lift', 2, DATEADD(day, -1, GETDATE()));
INSERT INTO [Log_DropHistory] ([fkDropId], [EventType], [EventData], [fkEditedByOperatorId], [EditedDate]) VALUES (104, 'Edited drop', '', 2, DATEADD(day, -1, GETDATE()));
INSERT INTO [Log_DropHistory] ([fkDropId], [EventType], [EventData], [fkEditedByOperatorId], [EditedDate]) VALUES (108, 'Created drop', '', 1, DATEADD(day, -2, GETDATE()));

-- The stored totals, from the links as the recalculation works them out.
UPDATE [drops] SET
  [calc_dropRevenue] = (SELECT COALESCE(SUM(i.[LastInvoiceSalePrice]), 0) FROM [ItemDropLinks] l JOIN [items] i ON i.[ItemId] = l.[fkItemId] WHERE l.[fkDropId] = [drops].[DropId]),
  [calc_collectionCount] = (SELECT COUNT(*) FROM [ItemDropLinks] l WHERE l.[fkDropId] = [drops].[DropId] AND l.[delivery] = 0),
  [calc_collectionWeight] = (SELECT COALESCE(SUM(i.[ItemWeight]), 0) FROM [ItemDropLinks] l JOIN [items] i ON i.[ItemId] = l.[fkItemId] WHERE l.[fkDropId] = [drops].[DropId] AND l.[delivery] = 0),
  [calc_deliveryCount] = (SELECT COUNT(*) FROM [ItemDropLinks] l WHERE l.[fkDropId] = [drops].[DropId] AND l.[delivery] = 1),
  [calc_deliveryWeight] = (SELECT COALESCE(SUM(i.[ItemWeight]), 0) FROM [ItemDropLinks] l JOIN [items] i ON i.[ItemId] = l.[fkItemId] WHERE l.[fkDropId] = [drops].[DropId] AND l.[delivery] = 1)
WHERE [DropId] >= 101;
