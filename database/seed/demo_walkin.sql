-- A wardrobe already sold, so that the till's refusal of a sold item can be tried, and the
-- directions link that the till's "Get Distance to Post Code" opens. Loaded after the demo items.
INSERT INTO [items] ([ItemId], [ItemNumber], [ItemName], [fkItemTypeId], [fkItemStatusId], [fkLocationId], [fkBatchId], [fkSupplierAddressId], [ItemWeight], [PartsCount], [ItemPrice], [fkItemPriceVatCodeId], [ItemPrice2], [CostPrice], [fkCostPriceVatCodeId], [DateAdded], [DateDiscarded], [fkGiftAidStatusId], [ItemAddedByOperatorId], [ItemAddedDate], [ItemEditedByOperatorId], [ItemEditedDate], [FirstInvoiceId], [LastInvoiceId], [GiftAidLetterSaleInvoiceID])
VALUES (10, 1008, 'Wardrobe, double, walnut', 4, 2, 1, 1, 1, 55, 2, 45.00, 1, 40.00, 0, 1, '2024-07-01', '2024-07-08', 1, 1, '2024-07-01 09:30:00', 2, '2024-07-08 15:10:00', 1, 1, 1);

UPDATE [options] SET [MapDirectionsURL] = 'https://www.openstreetmap.org/directions?from=<SOURCE_POST_CODE>&to=<DEST_POST_CODE>';
