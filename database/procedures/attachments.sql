-- Documents (attachments) and their files (AttachmentFiles). The two file lists give the files
-- in ascending FileSortOrder; the newest-row lookups give the latest insert first; the writes
-- whose rows affected the client reads end with that statement.

-- One document's whole row (updatable: the document dialog edits it); no row for an unknown id.
CREATE PROCEDURE sp_attachments_selectAttachments @attachmentId int AS
SELECT * FROM [attachments] WHERE [AttachmentId] = @attachmentId
GO

-- The number of drop-sheet documents of that day.
CREATE PROCEDURE sp_attachments_selectDropSheetAttachmentsCount @dropSheetDate datetime AS
SELECT COUNT(*) AS DocsCount FROM [attachments]
WHERE [IsDropSheet] = 1 AND [DropSheetDate] >= @dropSheetDate AND [DropSheetDate] < DATEADD(day, 1, @dropSheetDate)
GO

-- The number of an item's documents.
CREATE PROCEDURE sp_attachments_selectItemAttachmentsCount @itemId int AS
SELECT COUNT(*) AS DocsCount FROM [attachments] WHERE [ItemId] = @itemId AND [IsDropSheet] = 0
GO

-- The number of a contact's documents.
CREATE PROCEDURE sp_attachments_selectContactAttachmentsCount @contactId int AS
SELECT COUNT(*) AS DocsCount FROM [attachments] WHERE [ContactId] = @contactId AND [IsDropSheet] = 0
GO

-- The documents the attachments manager lists: description, date and id, oldest document date
-- first, then in the order they were made. A drop sheet's date is matched by its day, as the
-- count above matches it.
CREATE PROCEDURE sp_attachments_selectDropSheetAttachments @dropSheetDate datetime AS
SELECT [AttachmentDescription], [DocDate], [AttachmentId] FROM [attachments]
WHERE [IsDropSheet] = 1 AND [DropSheetDate] >= @dropSheetDate AND [DropSheetDate] < DATEADD(day, 1, @dropSheetDate)
ORDER BY [DocDate], [AttachmentId]
GO

CREATE PROCEDURE sp_attachments_selectContactAttachments @contactId int AS
SELECT [AttachmentDescription], [DocDate], [AttachmentId] FROM [attachments]
WHERE [ContactId] = @contactId AND [IsDropSheet] = 0
ORDER BY [DocDate], [AttachmentId]
GO

CREATE PROCEDURE sp_attachments_selectItemAttachments @itemId int AS
SELECT [AttachmentDescription], [DocDate], [AttachmentId] FROM [attachments]
WHERE [ItemId] = @itemId AND [IsDropSheet] = 0
ORDER BY [DocDate], [AttachmentId]
GO

-- A new document without files.
CREATE PROCEDURE sp_attachments_createAttachment @attachmentDescription nvarchar(100), @docDate datetime,
  @itemId int, @contactId int, @isDropSheet bit, @dropSheetDate datetime, @docGUID varchar(38) AS
INSERT INTO [attachments] ([AttachmentDescription], [DocDate], [ItemId], [ContactId], [IsDropSheet],
  [DropSheetDate], [FilesCount], [DocGUID])
VALUES (@attachmentDescription, @docDate, @itemId, @contactId, @isDropSheet, @dropSheetDate, 0, @docGUID)
GO

-- The newest document made with that GUID; no row when there is none.
CREATE PROCEDURE sp_attachments_selectNewestAttachmentForGUID @docGUID varchar(38) AS
SELECT TOP 1 [AttachmentId] FROM [attachments] WHERE [DocGUID] = @docGUID ORDER BY [AttachmentId] DESC
GO

-- Stores the number of the document's files.
CREATE PROCEDURE sp_attachments_updateAttachmentFilesCount @attachmentId int, @filesCount int AS
UPDATE [attachments] SET [FilesCount] = @filesCount WHERE [AttachmentId] = @attachmentId
GO

-- Deletes the document's row; the rows affected say whether it was there.
CREATE PROCEDURE sp_attachments_deleteAttachment @attachmentId int AS
DELETE FROM [attachments] WHERE [AttachmentId] = @attachmentId
GO

-- The ids of the document's files in file order.
CREATE PROCEDURE sp_AttachmentFiles_selectAttachmentFileIdsForDoc @docId int AS
SELECT [FileId] FROM [AttachmentFiles] WHERE [fkAttachmentId] = @docId ORDER BY [FileSortOrder], [FileId]
GO

-- The document's files in file order: the names they were attached from, their storage names,
-- titles and the dates they were added.
CREATE PROCEDURE sp_AttachmentFiles_selectAttachmentFilesForDoc @docId int AS
SELECT [FileId], [SourceFilename], [FileName], [FileTitle], [DateAdded] FROM [AttachmentFiles]
WHERE [fkAttachmentId] = @docId ORDER BY [FileSortOrder], [FileId]
GO

-- One file's document, storage name and title; no row for an unknown id.
CREATE PROCEDURE sp_AttachmentFiles_selectAttachmentFiles @fileId int AS
SELECT [fkAttachmentId], [FileName], [FileTitle] FROM [AttachmentFiles] WHERE [FileId] = @fileId
GO

-- The highest position among the document's files; no row for a document without files.
CREATE PROCEDURE sp_AttachmentFiles_selectHighestSortOrder @attachmentId int AS
SELECT TOP 1 [FileSortOrder] FROM [AttachmentFiles] WHERE [fkAttachmentId] = @attachmentId
ORDER BY [FileSortOrder] DESC
GO

-- A new file row at the position given; the rows affected are those of the insert.
CREATE PROCEDURE sp_AttachmentFiles_createAttachmentFile @attachmentId int, @fileName nvarchar(255),
  @fileTitle nvarchar(255), @sourceFilename nvarchar(max), @fileSortOrder int AS
INSERT INTO [AttachmentFiles] ([fkAttachmentId], [FileName], [FileTitle], [SourceFilename], [FileSortOrder])
VALUES (@attachmentId, @fileName, @fileTitle, @sourceFilename, @fileSortOrder)
GO

-- The newest file row with that storage name; no row when there is none.
CREATE PROCEDURE sp_AttachmentFiles_selectNewestAttachmentFileIdForFilename @fileName nvarchar(255) AS
SELECT TOP 1 [FileId] FROM [AttachmentFiles] WHERE [FileName] = @fileName ORDER BY [FileId] DESC
GO

-- Moves a file to a position within its document.
CREATE PROCEDURE sp_AttachmentFiles_updateSortOrder @fileId int, @fileSortOrder int AS
UPDATE [AttachmentFiles] SET [FileSortOrder] = @fileSortOrder WHERE [FileId] = @fileId
GO

-- Moves a file to another document.
CREATE PROCEDURE sp_AttachmentFiles_updateAttachmentId @fileId int, @attachmentId int AS
UPDATE [AttachmentFiles] SET [fkAttachmentId] = @attachmentId WHERE [FileId] = @fileId
GO

-- Sets a file's title.
CREATE PROCEDURE sp_AttachmentFiles_updateFileTitle @fileId int, @fileTitle nvarchar(255) AS
UPDATE [AttachmentFiles] SET [FileTitle] = @fileTitle WHERE [FileId] = @fileId
GO

-- Deletes one file row.
CREATE PROCEDURE sp_AttachmentFiles_deleteAttachmentFile @fileId int AS
DELETE FROM [AttachmentFiles] WHERE [FileId] = @fileId
GO

-- One file's storage name; no row for an unknown id.
CREATE PROCEDURE sp_AttachmentFiles_selectFileName @fileId int AS
SELECT [FileName] FROM [AttachmentFiles] WHERE [FileId] = @fileId
GO

-- One file's position within its document; no row for an unknown id.
CREATE PROCEDURE sp_AttachmentFiles_selectSortOrder @fileId int AS
SELECT [FileSortOrder] FROM [AttachmentFiles] WHERE [FileId] = @fileId
GO

-- The descriptions a document is offered, in their sort order; with the id that one row, whole
-- (updatable), for the administration's edit.
CREATE PROCEDURE sp_AttachmentDescriptions_selectAttachmentDescriptions @attachmentDescriptionId int = NULL AS
IF @attachmentDescriptionId IS NULL
  SELECT [AttachmentDescriptionId], [AttachmentDescription] FROM [AttachmentDescriptions]
  ORDER BY [SortOrder], [AttachmentDescriptionId]
ELSE
  SELECT * FROM [AttachmentDescriptions] WHERE [AttachmentDescriptionId] = @attachmentDescriptionId
GO

-- The highest place of the descriptions, for a new one that goes last: one row, 0 when there
-- are none.
CREATE PROCEDURE sp_AttachmentDescriptions_selectMaxAttachmentDescriptionSortOrder AS
SELECT ISNULL(MAX([SortOrder]), 0) AS [SortOrder] FROM [AttachmentDescriptions]
GO

-- Deletes one description; documents keep the text they were given.
CREATE PROCEDURE sp_AttachmentDescriptions_deleteAttachmentDescription @attachmentDescriptionId int AS
DELETE FROM [AttachmentDescriptions] WHERE [AttachmentDescriptionId] = @attachmentDescriptionId
GO

-- Exchanges the description's place with the one above it (@moveUp=1) or below it (0), in the
-- order the lists show (SortOrder, then id). Nothing at either end or for an unknown id.
-- Otherwise the descriptions are numbered 1..n in that order first, so that rows sharing a
-- place still move apart.
CREATE PROCEDURE sp_AttachmentDescriptions_MoveAttachmentDescriptionSortOrder @moveUp bit,
  @attachmentDescriptionId int AS
DECLARE @place int, @neighbourId int, @highest int, @k int, @nextId int
SELECT @place = [SortOrder] FROM [AttachmentDescriptions] WHERE [AttachmentDescriptionId] = @attachmentDescriptionId
IF @place IS NULL RETURN
IF @moveUp = 1
  SET @neighbourId = (SELECT TOP 1 [AttachmentDescriptionId] FROM [AttachmentDescriptions]
    WHERE [SortOrder] < @place OR ([SortOrder] = @place AND [AttachmentDescriptionId] < @attachmentDescriptionId)
    ORDER BY [SortOrder] DESC, [AttachmentDescriptionId] DESC)
ELSE
  SET @neighbourId = (SELECT TOP 1 [AttachmentDescriptionId] FROM [AttachmentDescriptions]
    WHERE [SortOrder] > @place OR ([SortOrder] = @place AND [AttachmentDescriptionId] > @attachmentDescriptionId)
    ORDER BY [SortOrder], [AttachmentDescriptionId])
IF @neighbourId IS NULL RETURN
-- Below zero in the same order, then 1..n taken from the lowest up.
SELECT @highest = MAX([SortOrder]) FROM [AttachmentDescriptions]
UPDATE [AttachmentDescriptions] SET [SortOrder] = [SortOrder] - @highest - 1
SET @k = 0
WHILE EXISTS (SELECT 1 FROM [AttachmentDescriptions] WHERE [SortOrder] < 0)
BEGIN
  SET @nextId = (SELECT TOP 1 [AttachmentDescriptionId] FROM [AttachmentDescriptions] WHERE [SortOrder] < 0
    ORDER BY [SortOrder], [AttachmentDescriptionId])
  SET @k = @k + 1
  UPDATE [AttachmentDescriptions] SET [SortOrder] = @k WHERE [AttachmentDescriptionId] = @nextId
END
SELECT @place = [SortOrder] FROM [AttachmentDescriptions] WHERE [AttachmentDescriptionId] = @attachmentDescriptionId
UPDATE [AttachmentDescriptions] SET [SortOrder] = @place
WHERE [AttachmentDescriptionId] = @neighbourId
UPDATE [AttachmentDescriptions] SET [SortOrder] = IIF(@moveUp = 1, @place - 1, @place + 1)
WHERE [AttachmentDescriptionId] = @attachmentDescriptionId
GO
