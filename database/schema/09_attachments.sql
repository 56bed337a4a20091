-- Documents (scans, letters, files) of an item, a contact or a day's drop
-- sheets, and their files on the application server. ItemId and ContactId
-- hold -1 when the document has no such owner.
CREATE TABLE [attachments] (
  [AttachmentId] int IDENTITY(1,1) PRIMARY KEY,
  [AttachmentDescription] nvarchar(100) NULL DEFAULT '',
  [DocDate] datetime NOT NULL DEFAULT '1980-01-01 00:00:00',
  [ItemId] int NOT NULL DEFAULT -1 REFERENCES [items]([ItemId]) ALLOW -1,
  [ContactId] int NOT NULL DEFAULT -1 REFERENCES [contacts]([ContactId]) ALLOW -1,
  [IsDropSheet] bit NOT NULL DEFAULT 0,
  [DropSheetDate] datetime NOT NULL DEFAULT '1980-01-01 00:00:00',
  [FilesCount] int NOT NULL DEFAULT 0,
  [DocGUID] varchar(38) NULL DEFAULT '',
  [DateAdded] datetime NOT NULL DEFAULT (GETDATE()),
  [DateEdited] datetime NOT NULL DEFAULT (GETDATE())
);

CREATE INDEX [IX_attachments_ContactId] ON [attachments] ([ContactId]);
CREATE INDEX [IX_attachments_ItemId] ON [attachments] ([ItemId]);
CREATE INDEX [IX_attachments_IsDropSheet_DropSheetDate] ON [attachments] ([IsDropSheet], [DropSheetDate]);
CREATE INDEX [IX_attachments_DocGUID] ON [attachments] ([DocGUID]);

-- FileName is the storage name on the application server, without a folder.
CREATE TABLE [AttachmentFiles] (
  [FileId] int IDENTITY(1,1) PRIMARY KEY,
  [fkAttachmentId] int NOT NULL REFERENCES [attachments]([AttachmentId]),
  [FileName] nvarchar(255) NULL DEFAULT '',
  [FileTitle] nvarchar(255) NULL DEFAULT '',
  [SourceFilename] nvarchar(max) NULL DEFAULT '',
  [FileSortOrder] int NOT NULL DEFAULT 0,
  [DateAdded] datetime NOT NULL DEFAULT (GETDATE())
);

CREATE INDEX [IX_AttachmentFiles_fkAttachmentId_FileSortOrder] ON [AttachmentFiles] ([fkAttachmentId], [FileSortOrder]);
