-- Demo documents, with their files in tools/demo-storage (./dev.sh run copies them into the demo
-- server's storage): the scanned drop sheet of van 1's round four days before the day the
-- database is made (drop 101's day) and the goods-received note of its first collection; and the
-- Gift Aid declaration of donor 5 (contact 6, declared on 3 June 2024) with the thank-you letter
-- sent, in RTF with a picture.
INSERT INTO [attachments] ([AttachmentId], [AttachmentDescription], [DocDate], [ItemId], [ContactId], [IsDropSheet], [DropSheetDate], [FilesCount], [DocGUID], [DateAdded], [DateEdited])
VALUES (1, 'Van 1 - Morning', DATEADD(day, -4, CAST(CONVERT(varchar(10), GETDATE(), 120) AS datetime)), -1, -1, 1, DATEADD(day, -4, CAST(CONVERT(varchar(10), GETDATE(), 120) AS datetime)), 1, '{6B0E2F41-93A7-4D2C-8E5B-1C7F4A9D3E62}', DATEADD(day, -4, GETDATE()), DATEADD(day, -4, GETDATE()));
INSERT INTO [attachments] ([AttachmentId], [AttachmentDescription], [DocDate], [ItemId], [ContactId], [IsDropSheet], [DropSheetDate], [FilesCount], [DocGUID], [DateAdded], [DateEdited])
VALUES (2, 'Goods received', DATEADD(day, -4, CAST(CONVERT(varchar(10), GETDATE(), 120) AS datetime)), -1, -1, 1, DATEADD(day, -4, CAST(CONVERT(varchar(10), GETDATE(), 120) AS datetime)), 1, '{A2D45C17-6E38-4B91-9F0A-3D8C7B2E5F14}', DATEADD(day, -4, GETDATE()), DATEADD(day, -4, GETDATE()));
INSERT INTO [attachments] ([AttachmentId], [AttachmentDescription], [DocDate], [ItemId], [ContactId], [IsDropSheet], [DropSheetDate], [FilesCount], [DocGUID], [DateAdded], [DateEdited])
VALUES (3, 'Gift Aid Donor Declaration', '2024-06-03', -1, 6, 0, '1980-01-01', 1, '{E8F13A90-5B2D-47C6-A1E4-0F9B6D3C8A25}', '2024-06-03 10:10:00', '2024-06-03 10:10:00');
INSERT INTO [attachments] ([AttachmentId], [AttachmentDescription], [DocDate], [ItemId], [ContactId], [IsDropSheet], [DropSheetDate], [FilesCount], [DocGUID], [DateAdded], [DateEdited])
VALUES (4, 'Thank-you letter', '2024-06-19', -1, 6, 0, '1980-01-01', 1, '{3F6A9D25-C1B8-4E07-92DA-7B4E0C5F8A13}', '2024-06-19 09:30:00', '2024-06-19 09:30:00');
INSERT INTO [AttachmentFiles] ([FileId], [fkAttachmentId], [FileName], [FileTitle], [SourceFilename], [FileSortOrder], [DateAdded])
VALUES (1, 1, 'DropSheet_4F1C2A6E-8B3D-4C57-9E21-7A5D0B6C3F10.jpg', 'Page 1', '', 1, DATEADD(day, -4, GETDATE()));
INSERT INTO [AttachmentFiles] ([FileId], [fkAttachmentId], [FileName], [FileTitle], [SourceFilename], [FileSortOrder], [DateAdded])
VALUES (2, 2, 'DropSheet_0A7E93D4-2C61-4B8F-A5D2-61E4F9B07C38.pdf', 'receipt.pdf', '/home/reception/Documents/receipt.pdf', 1, DATEADD(day, -4, GETDATE()));
INSERT INTO [AttachmentFiles] ([FileId], [fkAttachmentId], [FileName], [FileTitle], [SourceFilename], [FileSortOrder], [DateAdded])
VALUES (3, 3, 'Contact_6_9C2E47B1-3D85-4A6F-B0E9-58D1F2A7C364.jpg', 'Page 1', '', 1, '2024-06-03 10:10:00');
INSERT INTO [AttachmentFiles] ([FileId], [fkAttachmentId], [FileName], [FileTitle], [SourceFilename], [FileSortOrder], [DateAdded])
VALUES (4, 4, 'Contact_6_D35B8C02-7F4A-4E19-B6C3-9A02E5F18D47.rtf', 'letter.rtf', '/home/reception/Documents/letter.rtf', 1, '2024-06-19 09:30:00');
