-- The frozen figures of each item in a Gift Aid claim. fkBatchId names a
-- claim (GiftAidBatches), not an item batch.
CREATE TABLE [GiftAidBatchedItems] (
  [BatchedItemId] int IDENTITY(1,1) PRIMARY KEY,
  [fkBatchId] int NOT NULL REFERENCES [GiftAidBatches]([GiftAidBatchId]),
  [fkDonorAddressId] int NOT NULL REFERENCES [addresses]([AddressId]),
  [DonorName] nvarchar(400) NULL DEFAULT '',
  [DonorNameAndAddress] nvarchar(max) NULL DEFAULT '',
  [ItemNumber] int NOT NULL DEFAULT 0,
  [ItemName] nvarchar(255) NULL DEFAULT '',
  [SaleSubTotal] money NOT NULL DEFAULT 0,
  [SaleTaxTotal] money NOT NULL DEFAULT 0,
  [SaleTotal] money NOT NULL DEFAULT 0,
  [DateDonated] datetime NOT NULL DEFAULT '1980-01-01 00:00:00',
  [DateSold] datetime NOT NULL DEFAULT '1980-01-01 00:00:00'
);

CREATE INDEX [IX_GiftAidBatchedItems_fkBatchId_ItemNumber] ON [GiftAidBatchedItems] ([fkBatchId], [ItemNumber]);
CREATE INDEX [IX_GiftAidBatchedItems_fkBatchId_fkDonorAddressId] ON [GiftAidBatchedItems] ([fkBatchId], [fkDonorAddressId]);
-- Deleting an address, and merging it into another, finds the claimed items it is donor of at once.
CREATE INDEX [IX_GiftAidBatchedItems_fkDonorAddressId] ON [GiftAidBatchedItems] ([fkDonorAddressId]);
