-- Goods for walk-in sales at the till, beside the demo items: a wardrobe already sold (the
-- basket refuses it), a second box of crockery at one price, and the directions link that the
-- till's "Get Distance to Post Code" opens. Loaded after the demo items.
INSERT INTO [items] ([ItemId], [ItemNumber], [ItemName], [fkItemTypeId], [fkItemStatusId], [fkLocationId], [fkBatchId], [fkSupplierAddressId], [ItemWeight], [PartsCount], [ItemPrice], [fkItemPriceVatCodeId], [ItemPrice2], [CostPrice], [fkCostPriceVatCodeId], [DateAdded], [DateDiscarded], [fkGiftAidStatusId], [ItemAddedByOperatorId], [ItemAddedDate], [ItemEditedByOperatorId], [ItemEditedDate], [FirstInvoiceId], [LastInvoiceId], [GiftAidLetterSaleInvoiceID])
VALUES (10, 1008, 'Wardrobe, double, walnut', 4, 2, 1, 1, 1, 55, 2, 45.00, 1, 40.00, 0, 1, '2024-07-01', '2024-07-08', 1, 1, '2024-07-01 09:30:00', 2, '2024-07-08 15:10:00', 1, 1, 1);
INSERT INTO [items] ([ItemId], [ItemNumber], [ItemName], [fkItemTypeId], [fkItemStatusId], [fkLocationId], [fkBatchId], [fkSupplierAddressId], [ItemWeight], [PartsCount], [ItemPrice], [fkItemPriceVatCodeId], [ItemPrice2], [CostPrice], [fkCostPriceVatCodeId], [DateAdded], [DateDiscarded], [fkGiftAidStatusId], [ItemAddedByOperatorId], [ItemAddedDate], [ItemEditedByOperatorId], [ItemEditedDate], [FirstInvoiceId], [LastInvoiceId], [GiftAidLetterSaleInvoiceID])
VALUES (11, 1009, 'Box of glassware', 8, 1, 1, 1, 1, 6, 1, 4.00, 2, 4.00, 0, 1, '2024-07-02', '2024-07-02', 1, 3, '2024-07-02 11:45:00', 3, '2024-07-02 11:45:00', 1, 1, 1);

INSERT INTO [LOG_ItemStatusHistory] ([EntryId], [EntryDateTime], [fkItemId], [fkItemStatusId]) VALUES (13, '2024-07-01 09:30:00', 10, 1);
INSERT INTO [LOG_ItemStatusHistory] ([EntryId], [EntryDateTime], [fkItemId], [fkItemStatusId]) VALUES (14, '2024-07-08 15:10:00', 10, 2);
INSERT INTO [LOG_ItemStatusHistory] ([EntryId], [EntryDateTime], [fkItemId], [fkItemStatusId]) VALUES (15, '2024-07-02 11:45:00', 11, 1);

UPDATE [options] SET [MapDirectionsURL] = 'https://www.openstreetmap.org/directions?from=<SOURCE_POST_CODE>&to=<DEST_POST_CODE>';
