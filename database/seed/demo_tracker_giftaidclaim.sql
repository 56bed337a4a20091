-- A Gift Aid claim made two months ago (claim 1), for the Claims page of the tracker: the frozen
-- rows of five items of Ann Hollis (from both her addresses), George Pennington (two at Orchard
-- House) and Sunita Rao, sold in two shop sales about 110 and 95 days ago. The claim's summary
-- and donations schedule are worked out from these rows alone; the items themselves are not
-- among the demo's items, so the stock lists and the tracker's stages keep theirs. Loaded after
-- demo_tracker_giftaid.sql.
INSERT INTO [GiftAidBatches] ([GiftAidBatchId], [GiftAidBatchNumber], [GiftAidBatchDate], [GiftAidBatchNotes], [system])
VALUES (2, 1, DATEADD(day, -60, CAST(CONVERT(varchar(10), GETDATE(), 120) AS datetime)), '', 0);

-- The donors' names and the sales as they stood when the claim was made.
INSERT INTO [GiftAidBatchedItems] ([fkBatchId], [fkDonorAddressId], [DonorName], [DonorNameAndAddress], [ItemNumber], [ItemName], [SaleSubTotal], [SaleTaxTotal], [SaleTotal], [DateDonated], [DateSold])
VALUES (2, 2, 'Mrs Ann Hollis', 'Mrs Ann Hollis, 3 Mill Lane, Millbrook, Kestlebury, QX1 1AA', 1120, 'Wardrobe, pine', 30.00, 0, 30.00, DATEADD(day, -130, CAST(CONVERT(varchar(10), GETDATE(), 120) AS datetime)), DATEADD(day, -110, CAST(CONVERT(varchar(10), GETDATE(), 120) AS datetime)));
INSERT INTO [GiftAidBatchedItems] ([fkBatchId], [fkDonorAddressId], [DonorName], [DonorNameAndAddress], [ItemNumber], [ItemName], [SaleSubTotal], [SaleTaxTotal], [SaleTotal], [DateDonated], [DateSold])
VALUES (2, 3, 'Mrs Ann Hollis', 'Mrs Ann Hollis, Flat 2, Weaver House, 14 Station Road, Kestlebury, QX1 2BD', 1121, 'Standard lamp', 12.00, 0, 12.00, DATEADD(day, -120, CAST(CONVERT(varchar(10), GETDATE(), 120) AS datetime)), DATEADD(day, -95, CAST(CONVERT(varchar(10), GETDATE(), 120) AS datetime)));
INSERT INTO [GiftAidBatchedItems] ([fkBatchId], [fkDonorAddressId], [DonorName], [DonorNameAndAddress], [ItemNumber], [ItemName], [SaleSubTotal], [SaleTaxTotal], [SaleTotal], [DateDonated], [DateSold])
VALUES (2, 7, 'Mr George Pennington', 'Mr George Pennington, Orchard House, Church Street, Thornby Green, QX2 7JB', 1122, 'Garden bench', 25.00, 0, 25.00, DATEADD(day, -125, CAST(CONVERT(varchar(10), GETDATE(), 120) AS datetime)), DATEADD(day, -110, CAST(CONVERT(varchar(10), GETDATE(), 120) AS datetime)));
INSERT INTO [GiftAidBatchedItems] ([fkBatchId], [fkDonorAddressId], [DonorName], [DonorNameAndAddress], [ItemNumber], [ItemName], [SaleSubTotal], [SaleTaxTotal], [SaleTotal], [DateDonated], [DateSold])
VALUES (2, 7, 'Mr George Pennington', 'Mr George Pennington, Orchard House, Church Street, Thornby Green, QX2 7JB', 1123, 'Coffee table', 18.00, 0, 18.00, DATEADD(day, -118, CAST(CONVERT(varchar(10), GETDATE(), 120) AS datetime)), DATEADD(day, -95, CAST(CONVERT(varchar(10), GETDATE(), 120) AS datetime)));
INSERT INTO [GiftAidBatchedItems] ([fkBatchId], [fkDonorAddressId], [DonorName], [DonorNameAndAddress], [ItemNumber], [ItemName], [SaleSubTotal], [SaleTaxTotal], [SaleTotal], [DateDonated], [DateSold])
VALUES (2, 24, 'Mrs Sunita Rao', 'Mrs Sunita Rao, 63 Beech Avenue, Kestlebury, QX1 5JL', 1124, 'Set of four dining chairs', 40.00, 0, 40.00, DATEADD(day, -115, CAST(CONVERT(varchar(10), GETDATE(), 120) AS datetime)), DATEADD(day, -95, CAST(CONVERT(varchar(10), GETDATE(), 120) AS datetime)));
