-- Demo documents: the bookcase (item 1007, id 9) has a photo, the receipt given to its donor
-- and the thank-you letter sent, one file each. The files themselves are in
-- tools/demo-storage, which ./dev.sh run copies into the demo server's storage.
INSERT INTO [attachments] ([AttachmentId], [AttachmentDescription], [DocDate], [ItemId], [ContactId], [IsDropSheet], [DropSheetDate], [FilesCount], [DocGUID], [DateAdded], [DateEdited])
VALUES (1, 'Photo', '2024-06-18 12:15:00', 9, -1, 0, '1980-01-01', 1, '{6B0E2F41-93A7-4D2C-8E5B-1C7F4A9D3E62}', '2024-06-18 12:15:00', '2024-06-18 12:15:00');
INSERT INTO [attachments] ([AttachmentId], [AttachmentDescription], [DocDate], [ItemId], [ContactId], [IsDropSheet], [DropSheetDate], [FilesCount], [DocGUID], [DateAdded], [DateEdited])
VALUES (2, 'Goods received', '2024-06-18 12:20:00', 9, -1, 0, '1980-01-01', 1, '{A2D45C17-6E38-4B91-9F0A-3D8C7B2E5F14}', '2024-06-18 12:20:00', '2024-06-18 12:20:00');
INSERT INTO [attachments] ([AttachmentId], [AttachmentDescription], [DocDate], [ItemId], [ContactId], [IsDropSheet], [DropSheetDate], [FilesCount], [DocGUID], [DateAdded], [DateEdited])
VALUES (3, 'Thank-you letter', '2024-06-19 09:30:00', 9, -1, 0, '1980-01-01', 1, '{E8F13A90-5B2D-47C6-A1E4-0F9B6D3C8A25}', '2024-06-19 09:30:00', '2024-06-19 09:30:00');
INSERT INTO [AttachmentFiles] ([FileId], [fkAttachmentId], [FileName], [FileTitle], [SourceFilename], [FileSortOrder], [DateAdded])
VALUES (1, 1, 'Item_9_4F1C2A6E-8B3D-4C57-9E21-7A5D0B6C3F10.jpg', 'Page 1', '', 1, '2024-06-18 12:15:00');
INSERT INTO [AttachmentFiles] ([FileId], [fkAttachmentId], [FileName], [FileTitle], [SourceFilename], [FileSortOrder], [DateAdded])
VALUES (2, 2, 'Item_9_0A7E93D4-2C61-4B8F-A5D2-61E4F9B07C38.pdf', 'receipt.pdf', '/home/reception/Documents/receipt.pdf', 1, '2024-06-18 12:20:00');
INSERT INTO [AttachmentFiles] ([FileId], [fkAttachmentId], [FileName], [FileTitle], [SourceFilename], [FileSortOrder], [DateAdded])
VALUES (3, 3, 'Item_9_D35B8C02-7F4A-4E19-B6C3-9A02E5F18D47.rtf', 'letter.rtf', '/home/reception/Documents/letter.rtf', 1, '2024-06-19 09:30:00');
