-- Demo items: more item types and statuses, a second batch, and items in stock with their
-- status history, some supplied by the demo contacts. Item numbers start at the demo's
-- LowestItemNumber (1000).

-- A type without a second price (it sells at its first price on both), one that joins batch 2
-- by default, and one that only operators of user level 3 and above may use.
INSERT INTO [weights] ([WeightId], [WeightDescription], [fkCategoryId], [TypeCode], [weight], [DefaultPartsCount], [DefaultPrice], [DefaultPrice2], [DefaultCostPrice], [MonitorStockLevel], [LowStockTrigger], [StockTarget]) VALUES (9, 'Bookcase', 2, 'BKC', 18, 1, 20.00, 0, 0, 0, 0, 1);
INSERT INTO [weights] ([WeightId], [WeightDescription], [fkCategoryId], [TypeCode], [weight], [DefaultPartsCount], [DefaultBatchNumber], [DefaultPrice], [DefaultPrice2], [DefaultCostPrice], [MonitorStockLevel], [LowStockTrigger], [StockTarget]) VALUES (10, 'Office chair', 2, 'OFC', 12.5, 1, 2, 10.00, 8.00, 0, 0, 0, 1);
INSERT INTO [weights] ([WeightId], [WeightDescription], [fkCategoryId], [TypeCode], [weight], [DefaultPartsCount], [DefaultPrice], [DefaultPrice2], [DefaultCostPrice], [MonitorStockLevel], [LowStockTrigger], [StockTarget], [VisibleUserLevel]) VALUES (11, 'Antique dresser', 2, 'ANT', 70, 2, 250.00, 200.00, 0, 0, 0, 1, 3);

-- A status below every other in the sequence: moving an item there needs the move-up right
-- while status sequencing is on.
INSERT INTO [ItemStatus] ([ItemStatusId], [ItemStatusName], [discarded], [CountAsStock], [AvailableStock], [NotStockAfterDelivery], [QuickPickList], [IsScrap], [IsView], [SequenceValue], [UserLevel], [SortOrder]) VALUES (8, 'Returned for repair', 0, 0, 0, 0, 0, 0, 0, -5, 1, 8);

INSERT INTO [batches] ([BatchId], [BatchNumber], [system], [BatchNotes]) VALUES (3, 2, 0, 'Office clearance, Thornby Joinery');

-- Items. Ann Hollis (address 2) is a Gift Aid donor, so her goods are Gift Aid items.
INSERT INTO [items] ([ItemId], [ItemNumber], [ItemName], [fkItemTypeId], [fkItemStatusId], [fkLocationId], [fkBatchId], [fkSupplierAddressId], [ItemWeight], [PartsCount], [ItemPrice], [fkItemPriceVatCodeId], [ItemPrice2], [CostPrice], [fkCostPriceVatCodeId], [DateAdded], [DateDiscarded], [fkGiftAidStatusId], [ItemAddedByOperatorId], [ItemAddedDate], [ItemEditedByOperatorId], [ItemEditedDate], [FirstInvoiceId], [LastInvoiceId], [GiftAidLetterSaleInvoiceID])
VALUES (2, 1000, 'Sofa, green velvet', 2, 1, 3, 2, 2, 40, 1, 60.00, 1, 45.00, 0, 1, '2024-06-03', '2024-06-03', 2, 1, '2024-06-03 10:20:00', 1, '2024-06-03 10:20:00', 1, 1, 1);
INSERT INTO [items] ([ItemId], [ItemNumber], [ItemName], [fkItemTypeId], [fkItemStatusId], [fkLocationId], [fkBatchId], [fkSupplierAddressId], [ItemWeight], [PartsCount], [ItemPrice], [fkItemPriceVatCodeId], [ItemPrice2], [CostPrice], [fkCostPriceVatCodeId], [DateAdded], [DateDiscarded], [fkGiftAidStatusId], [ItemAddedByOperatorId], [ItemAddedDate], [ItemEditedByOperatorId], [ItemEditedDate], [FirstInvoiceId], [LastInvoiceId], [GiftAidLetterSaleInvoiceID])
VALUES (3, 1001, 'Armchair', 3, 6, 2, 2, 2, 20, 1, 25.00, 1, 20.00, 0, 1, '2024-06-03', '2024-06-03', 2, 1, '2024-06-03 10:25:00', 2, '2024-06-10 09:00:00', 1, 1, 1);
INSERT INTO [items] ([ItemId], [ItemNumber], [ItemName], [fkItemTypeId], [fkItemStatusId], [fkLocationId], [fkBatchId], [fkSupplierAddressId], [ItemWeight], [PartsCount], [ItemPrice], [fkItemPriceVatCodeId], [ItemPrice2], [CostPrice], [fkCostPriceVatCodeId], [DateAdded], [DateDiscarded], [fkGiftAidStatusId], [ItemAddedByOperatorId], [ItemAddedDate], [ItemEditedByOperatorId], [ItemEditedDate], [FirstInvoiceId], [LastInvoiceId], [GiftAidLetterSaleInvoiceID])
VALUES (4, 1002, 'Washing machine', 5, 4, 3, 1, 4, 65, 1, 80.00, 1, 70.00, 10.00, 1, '2024-06-12', '2024-06-12', 1, 2, '2024-06-12 14:00:00', 2, '2024-06-12 14:00:00', 1, 1, 1);
INSERT INTO [items] ([ItemId], [ItemNumber], [ItemName], [fkItemTypeId], [fkItemStatusId], [fkLocationId], [fkBatchId], [fkSupplierAddressId], [ItemWeight], [PartsCount], [ItemPrice], [fkItemPriceVatCodeId], [ItemPrice2], [CostPrice], [fkCostPriceVatCodeId], [DateAdded], [DateDiscarded], [fkGiftAidStatusId], [ItemAddedByOperatorId], [ItemAddedDate], [ItemEditedByOperatorId], [ItemEditedDate], [FirstInvoiceId], [LastInvoiceId], [GiftAidLetterSaleInvoiceID])
VALUES (5, 1003, '4x Office chair', 10, 1, 3, 3, 5, 50, 1, 40.00, 1, 32.00, 0, 1, '2024-06-14', '2024-06-14', 1, 1, '2024-06-14 11:05:00', 1, '2024-06-14 11:05:00', 1, 1, 1);
INSERT INTO [items] ([ItemId], [ItemNumber], [ItemName], [fkItemTypeId], [fkItemStatusId], [fkLocationId], [fkBatchId], [fkSupplierAddressId], [ItemWeight], [PartsCount], [ItemPrice], [fkItemPriceVatCodeId], [ItemPrice2], [CostPrice], [fkCostPriceVatCodeId], [DateAdded], [DateDiscarded], [fkGiftAidStatusId], [ItemAddedByOperatorId], [ItemAddedDate], [ItemEditedByOperatorId], [ItemEditedDate], [FirstInvoiceId], [LastInvoiceId], [GiftAidLetterSaleInvoiceID])
VALUES (6, 1004, 'Fridge freezer, door seal split', 6, 7, 3, 1, 6, 60, 1, 75.00, 1, 65.00, 10.00, 1, '2024-06-17', '2024-06-20', 1, 2, '2024-06-17 15:30:00', 1, '2024-06-20 09:45:00', 1, 1, 1);
INSERT INTO [items] ([ItemId], [ItemNumber], [ItemName], [fkItemTypeId], [fkItemStatusId], [fkLocationId], [fkBatchId], [fkSupplierAddressId], [ItemWeight], [PartsCount], [ItemPrice], [fkItemPriceVatCodeId], [ItemPrice2], [CostPrice], [fkCostPriceVatCodeId], [DateAdded], [DateDiscarded], [fkGiftAidStatusId], [ItemAddedByOperatorId], [ItemAddedDate], [ItemEditedByOperatorId], [ItemEditedDate], [FirstInvoiceId], [LastInvoiceId], [GiftAidLetterSaleInvoiceID])
VALUES (7, 1005, 'Kitchen table, pine', 7, 5, 2, 1, 1, 25, 1, 30.00, 1, 25.00, 0, 1, '2024-06-18', '2024-06-18', 1, 3, '2024-06-18 12:10:00', 2, '2024-06-19 16:00:00', 1, 1, 1);
INSERT INTO [items] ([ItemId], [ItemNumber], [ItemName], [fkItemTypeId], [fkItemStatusId], [fkLocationId], [fkBatchId], [fkSupplierAddressId], [ItemWeight], [PartsCount], [ItemPrice], [fkItemPriceVatCodeId], [ItemPrice2], [CostPrice], [fkCostPriceVatCodeId], [DateAdded], [DateDiscarded], [fkGiftAidStatusId], [ItemAddedByOperatorId], [ItemAddedDate], [ItemEditedByOperatorId], [ItemEditedDate], [FirstInvoiceId], [LastInvoiceId], [GiftAidLetterSaleInvoiceID])
VALUES (8, 1006, 'Box of crockery', 8, 1, 1, 1, 1, 8.5, 1, 5.00, 2, 5.00, 0, 1, '2024-06-21', '2024-06-21', 1, 3, '2024-06-21 10:00:00', 3, '2024-06-21 10:00:00', 1, 1, 1);
INSERT INTO [items] ([ItemId], [ItemNumber], [ItemName], [fkItemTypeId], [fkItemStatusId], [fkLocationId], [fkBatchId], [fkSupplierAddressId], [ItemWeight], [PartsCount], [ItemPrice], [fkItemPriceVatCodeId], [ItemPrice2], [CostPrice], [fkCostPriceVatCodeId], [DateAdded], [DateDiscarded], [fkGiftAidStatusId], [ItemAddedByOperatorId], [ItemAddedDate], [ItemEditedByOperatorId], [ItemEditedDate], [FirstInvoiceId], [LastInvoiceId], [GiftAidLetterSaleInvoiceID])
VALUES (9, 1007, 'Bookcase, oak veneer', 9, 8, 3, 1, 4, 18, 1, 20.00, 1, 20.00, 0, 1, '2024-06-24', '2024-06-24', 1, 1, '2024-06-24 13:15:00', 1, '2024-06-26 10:30:00', 1, 1, 1);

-- Their status history: the first status when each was added, then each change.
INSERT INTO [LOG_ItemStatusHistory] ([EntryId], [EntryDateTime], [fkItemId], [fkItemStatusId]) VALUES (1, '2024-06-03 10:20:00', 2, 1);
INSERT INTO [LOG_ItemStatusHistory] ([EntryId], [EntryDateTime], [fkItemId], [fkItemStatusId]) VALUES (2, '2024-06-03 10:25:00', 3, 1);
INSERT INTO [LOG_ItemStatusHistory] ([EntryId], [EntryDateTime], [fkItemId], [fkItemStatusId]) VALUES (3, '2024-06-10 09:00:00', 3, 6);
INSERT INTO [LOG_ItemStatusHistory] ([EntryId], [EntryDateTime], [fkItemId], [fkItemStatusId]) VALUES (4, '2024-06-12 14:00:00', 4, 4);
INSERT INTO [LOG_ItemStatusHistory] ([EntryId], [EntryDateTime], [fkItemId], [fkItemStatusId]) VALUES (5, '2024-06-14 11:05:00', 5, 1);
INSERT INTO [LOG_ItemStatusHistory] ([EntryId], [EntryDateTime], [fkItemId], [fkItemStatusId]) VALUES (6, '2024-06-17 15:30:00', 6, 4);
INSERT INTO [LOG_ItemStatusHistory] ([EntryId], [EntryDateTime], [fkItemId], [fkItemStatusId]) VALUES (7, '2024-06-20 09:45:00', 6, 7);
INSERT INTO [LOG_ItemStatusHistory] ([EntryId], [EntryDateTime], [fkItemId], [fkItemStatusId]) VALUES (8, '2024-06-18 12:10:00', 7, 1);
INSERT INTO [LOG_ItemStatusHistory] ([EntryId], [EntryDateTime], [fkItemId], [fkItemStatusId]) VALUES (9, '2024-06-19 16:00:00', 7, 5);
INSERT INTO [LOG_ItemStatusHistory] ([EntryId], [EntryDateTime], [fkItemId], [fkItemStatusId]) VALUES (10, '2024-06-21 10:00:00', 8, 1);
INSERT INTO [LOG_ItemStatusHistory] ([EntryId], [EntryDateTime], [fkItemId], [fkItemStatusId]) VALUES (11, '2024-06-24 13:15:00', 9, 1);
INSERT INTO [LOG_ItemStatusHistory] ([EntryId], [EntryDateTime], [fkItemId], [fkItemStatusId]) VALUES (12, '2024-06-26 10:30:00', 9, 8);
