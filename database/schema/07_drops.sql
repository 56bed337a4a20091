-- Drops (van jobs at an address on a day), what they collect and deliver,
-- their history, and the diary's per-day rows. Day columns hold midnight.

-- DropOptionsText: the ticked option names joined by " | ", at most 95
-- characters. calc_ weights are kilograms held as money.
CREATE TABLE [drops] (
  [DropId] int IDENTITY(1,1) PRIMARY KEY,
  [DropDate] datetime NOT NULL DEFAULT '1980-01-01 00:00:00',
  [fkVanId] int NOT NULL REFERENCES [vans]([VanId]),
  [fkDropSlotId] int NOT NULL REFERENCES [DropSlots]([DropSlotId]),
  [fkDropAddressId] int NOT NULL DEFAULT 1 REFERENCES [addresses]([AddressId]),
  [DropInstructions] nvarchar(max) NULL DEFAULT '',
  [DropNotes] nvarchar(max) NULL DEFAULT '',
  [DropFlagged] bit NOT NULL DEFAULT 0,
  [DropOptionsText] nvarchar(100) NULL DEFAULT '',
  [DropGUID] varchar(38) NULL,
  [DropAddedByOperatorId] int NOT NULL DEFAULT -1,
  [DropAddedDate] datetime NOT NULL DEFAULT '1980-01-01 00:00:00',
  [DropEditedByOperatorId] int NOT NULL DEFAULT -1,
  [DropEditedDate] datetime NOT NULL DEFAULT '1980-01-01 00:00:00',
  [calc_dropRevenue] money NOT NULL DEFAULT 0,
  [calc_collectionCount] int NOT NULL DEFAULT 0,
  [calc_collectionWeight] money NOT NULL DEFAULT 0,
  [calc_deliveryCount] int NOT NULL DEFAULT 0,
  [calc_deliveryWeight] money NOT NULL DEFAULT 0
);

CREATE INDEX [IX_drops_DropDate_fkVanId_fkDropSlotId] ON [drops] ([DropDate], [fkVanId], [fkDropSlotId]);
CREATE INDEX [IX_drops_fkDropAddressId_DropDate] ON [drops] ([fkDropAddressId], [DropDate]);
CREATE UNIQUE INDEX [UX_drops_DropGUID] ON [drops] ([DropGUID]);

-- delivery: 0 = collected on the drop, 1 = delivered. An item is on a drop
-- at most once per kind.
CREATE TABLE [ItemDropLinks] (
  [ItemDropLinkId] int IDENTITY(1,1) PRIMARY KEY,
  [fkDropId] int NOT NULL REFERENCES [drops]([DropId]),
  [fkItemId] int NOT NULL REFERENCES [items]([ItemId]),
  [delivery] bit NOT NULL DEFAULT 0,
  UNIQUE ([fkDropId], [fkItemId], [delivery])
);

CREATE INDEX [IX_ItemDropLinks_fkDropId] ON [ItemDropLinks] ([fkDropId]);
CREATE INDEX [IX_ItemDropLinks_fkItemId] ON [ItemDropLinks] ([fkItemId]);

CREATE TABLE [DropOptionsLinks] (
  [DropOptionsLinkId] int IDENTITY(1,1) PRIMARY KEY,
  [fkDropId] int NOT NULL REFERENCES [drops]([DropId]),
  [fkDropOptionId] int NOT NULL REFERENCES [DropOptions]([DropOptionId])
);

CREATE INDEX [IX_DropOptionsLinks_fkDropId] ON [DropOptionsLinks] ([fkDropId]);

-- Events of a drop, in key order. fkEditedByOperatorId is -1 when nobody was
-- logged in; like the audit columns it has no declared key.
CREATE TABLE [Log_DropHistory] (
  [DropHistoryId] int IDENTITY(1,1) PRIMARY KEY,
  [fkDropId] int NOT NULL REFERENCES [drops]([DropId]),
  [EventType] nvarchar(100) NULL DEFAULT '',
  [EventData] nvarchar(max) NULL DEFAULT '',
  [fkEditedByOperatorId] int NOT NULL DEFAULT -1,
  [EditedDate] datetime NOT NULL DEFAULT (GETDATE())
);

CREATE INDEX [IX_Log_DropHistory_fkDropId] ON [Log_DropHistory] ([fkDropId]);

-- A row exists only for a day on which a van's availability differs from
-- vans.AvailableByDefault.
CREATE TABLE [AvailableVans] (
  [AvailableVanId] int IDENTITY(1,1) PRIMARY KEY,
  [DayDate] datetime NOT NULL,
  [fkVanId] int NOT NULL REFERENCES [vans]([VanId]),
  [VanAvailableOverride] bit NOT NULL DEFAULT 0,
  UNIQUE ([DayDate], [fkVanId])
);

CREATE TABLE [DayNotes] (
  [DayNoteId] int IDENTITY(1,1) PRIMARY KEY,
  [DayNoteDate] datetime NOT NULL UNIQUE,
  [DayNoteText] nvarchar(max) NULL DEFAULT ''
);

CREATE TABLE [DayOptionsLinks] (
  [DayOptionsLinkId] int IDENTITY(1,1) PRIMARY KEY,
  [fkDayOptionId] int NOT NULL REFERENCES [DayOptions]([DayOptionId]),
  [DayOptionDate] datetime NOT NULL
);

CREATE INDEX [IX_DayOptionsLinks_DayOptionDate] ON [DayOptionsLinks] ([DayOptionDate]);
