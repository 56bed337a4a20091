-- Items (donated goods), their types ("weights"), statuses, batches and
-- status history. Row 1 of items and of batches is the "no item" / "in no
-- batch" placeholder (system = 1). VAT code columns hold -1 for "follow the
-- default VAT code".

-- Item types. fkCategoryId may hold -1 (no category).
CREATE TABLE [weights] (
  [WeightId] int IDENTITY(1,1) PRIMARY KEY,
  [WeightDescription] nvarchar(255) NULL DEFAULT '',
  [fkCategoryId] int NOT NULL DEFAULT -1 REFERENCES [ItemCategories]([CategoryId]) ALLOW -1,
  [TypeCode] nvarchar(50) NULL DEFAULT '',
  [weight] float NOT NULL DEFAULT 0,
  [DefaultPartsCount] int NOT NULL DEFAULT 1,
  [DefaultBatchNumber] int NOT NULL DEFAULT 0,
  [VisibleUserLevel] int NOT NULL DEFAULT 1,
  [PATEmptyWarning] bit NOT NULL DEFAULT 0,
  [DefaultPrice] money NOT NULL DEFAULT 0,
  [fkDefaultPriceVatCodeId] int NOT NULL DEFAULT -1 REFERENCES [VatCodes]([VatCodeId]) ALLOW -1,
  [DefaultPriceVatCalcMethod] int NOT NULL DEFAULT 0,
  [DefaultPrice2] money NOT NULL DEFAULT 0,
  [DefaultPrice2VatCalcMethod] int NOT NULL DEFAULT 0,
  [DefaultCostPrice] money NOT NULL DEFAULT 0,
  [fkDefaultCostPriceVatCodeId] int NOT NULL DEFAULT -1 REFERENCES [VatCodes]([VatCodeId]) ALLOW -1,
  [DefaultCostPriceVatCalcMethod] int NOT NULL DEFAULT 0,
  [MonitorStockLevel] bit NOT NULL DEFAULT 0,
  [LowStockTrigger] bigint NOT NULL DEFAULT 0,
  [StockTarget] int NOT NULL DEFAULT 1,
  [IncludeInReuseCredits] bit NOT NULL DEFAULT 1,
  [WeightGL1] nvarchar(50) NULL DEFAULT '',
  [WeightGL2] nvarchar(50) NULL DEFAULT '',
  [WeightGL3] nvarchar(50) NULL DEFAULT '',
  [WeightGL4] nvarchar(50) NULL DEFAULT '',
  [system] bit NOT NULL DEFAULT 0
);

CREATE INDEX [IX_weights_fkCategoryId_WeightDescription] ON [weights] ([fkCategoryId], [WeightDescription]);

-- Item statuses and their stock rules; discarded = the item has left stock.
-- A new status is saved without a SortOrder: it lists last until the list is
-- renumbered.
CREATE TABLE [ItemStatus] (
  [ItemStatusId] int IDENTITY(1,1) PRIMARY KEY,
  [ItemStatusName] nvarchar(100) NULL DEFAULT '',
  [discarded] bit NOT NULL DEFAULT 0,
  [CountAsStock] bit NOT NULL DEFAULT 0,
  [AvailableStock] bit NOT NULL DEFAULT 1,
  [NotStockAfterDelivery] bit NOT NULL DEFAULT 0,
  [QuickPickList] bit NOT NULL DEFAULT 0,
  [IsScrap] bit NOT NULL DEFAULT 0,
  [IsView] bit NOT NULL DEFAULT 0,
  [SequenceValue] int NOT NULL DEFAULT 0,
  [UserLevel] int NOT NULL DEFAULT 1,
  [SortOrder] int NOT NULL DEFAULT 60000
);

CREATE TABLE [batches] (
  [BatchId] int IDENTITY(1,1) PRIMARY KEY,
  [BatchNumber] int NOT NULL DEFAULT 0,
  [system] bit NOT NULL DEFAULT 0,
  [BatchNotes] nvarchar(max) NULL DEFAULT ''
);

CREATE UNIQUE INDEX [IX_batches_BatchNumber] ON [batches] ([BatchNumber]);

-- Gift Aid claims. Row 1 is "(no claim)" with number 0, the claim of every
-- item not yet claimed.
CREATE TABLE [GiftAidBatches] (
  [GiftAidBatchId] int IDENTITY(1,1) PRIMARY KEY,
  [GiftAidBatchNumber] int NOT NULL DEFAULT 0,
  [GiftAidBatchDate] datetime NOT NULL DEFAULT '1980-01-01 00:00:00',
  [GiftAidBatchNotes] nvarchar(max) NULL DEFAULT '',
  [system] bit NOT NULL DEFAULT 0
);

-- A claim number names one claim: two workstations claiming at once never share one.
CREATE UNIQUE INDEX [IX_GiftAidBatches_GiftAidBatchNumber] ON [GiftAidBatches] ([GiftAidBatchNumber]);

-- FirstInvoiceId and LastInvoiceId name the placeholder invoice while the
-- item is unsold (-1 is tolerated). GiftAidLetterSaleInvoiceID and
-- deliveryDropId are kept without a reference: they record history, and a
-- drop is deleted before its items' delivery drop is recomputed.
CREATE TABLE [items] (
  [ItemId] int IDENTITY(1,1) PRIMARY KEY,
  [ItemNumber] int NOT NULL DEFAULT 0,
  [ItemName] nvarchar(255) NULL DEFAULT '',
  [fkItemTypeId] int NOT NULL REFERENCES [weights]([WeightId]),
  [fkItemStatusId] int NOT NULL REFERENCES [ItemStatus]([ItemStatusId]),
  [fkLocationId] int NOT NULL REFERENCES [ItemLocations]([LocationId]),
  [fkBatchId] int NOT NULL DEFAULT 1 REFERENCES [batches]([BatchId]),
  [fkSupplierAddressId] int NOT NULL DEFAULT 1 REFERENCES [addresses]([AddressId]),
  [ItemWeight] money NOT NULL DEFAULT 0,
  [PartsCount] int NOT NULL DEFAULT 1,
  [NumberMarked] bit NOT NULL DEFAULT 1,
  [system] bit NOT NULL DEFAULT 0,
  [ModelNumber] nvarchar(100) NULL DEFAULT '',
  [SerialNumber] nvarchar(100) NULL DEFAULT '',
  [ItemNotes] nvarchar(max) NULL DEFAULT '',
  [QualityChecked] nvarchar(100) NULL DEFAULT '',
  [TransferPrice] money NOT NULL DEFAULT 0,
  [TransferCode] nvarchar(50) NULL DEFAULT '',
  [ItemPrice] money NOT NULL DEFAULT 0,
  [fkItemPriceVatCodeId] int NOT NULL DEFAULT -1 REFERENCES [VatCodes]([VatCodeId]) ALLOW -1,
  [ItemPriceVatCalcMethod] int NOT NULL DEFAULT 0,
  [ItemPrice2] money NOT NULL DEFAULT 0,
  [ItemPrice2VatCalcMethod] int NOT NULL DEFAULT 0,
  [CostPrice] money NOT NULL DEFAULT 0,
  [fkCostPriceVatCodeId] int NOT NULL DEFAULT -1 REFERENCES [VatCodes]([VatCodeId]) ALLOW -1,
  [CostPriceVatCalcMethod] int NOT NULL DEFAULT 0,
  [DateAdded] datetime NOT NULL DEFAULT '1980-01-01 00:00:00',
  [DateDiscarded] datetime NOT NULL DEFAULT '1980-01-01 00:00:00',
  [DateCollected] datetime NOT NULL DEFAULT '1980-01-01 00:00:00',
  [deliveryDropId] int NOT NULL DEFAULT -1,
  [deliveryDropDate] datetime NOT NULL DEFAULT '1980-01-01 00:00:00',
  [PATNumber] nvarchar(50) NULL DEFAULT '',
  [ElecTestedBy] nvarchar(100) NULL DEFAULT '',
  [ElecTestDate] datetime NOT NULL DEFAULT '1980-01-01 00:00:00',
  [ElecRetestDate] datetime NOT NULL DEFAULT '1980-01-01 00:00:00',
  [ElecTestResult] int NOT NULL DEFAULT 1,
  [ItemAddedByOperatorId] int NOT NULL DEFAULT -1,
  [ItemAddedDate] datetime NOT NULL DEFAULT '1980-01-01 00:00:00',
  [ItemEditedByOperatorId] int NOT NULL DEFAULT -1,
  [ItemEditedDate] datetime NOT NULL DEFAULT '1980-01-01 00:00:00',
  [FirstInvoiceId] int NOT NULL DEFAULT 1 REFERENCES [invoices]([InvoiceId]) ALLOW -1,
  [FirstInvoiceDate] datetime NOT NULL DEFAULT '1980-01-01 00:00:00',
  [FirstInvoiceSalePrice] money NOT NULL DEFAULT 0,
  [LastInvoiceId] int NOT NULL DEFAULT 1 REFERENCES [invoices]([InvoiceId]) ALLOW -1,
  [LastInvoiceDate] datetime NOT NULL DEFAULT '1980-01-01 00:00:00',
  [LastInvoiceSalePrice] money NOT NULL DEFAULT 0,
  [InvoiceNumbers] nvarchar(max) NULL DEFAULT '',
  [fkGiftAidStatusId] int NOT NULL DEFAULT 1 REFERENCES [GiftAidStatus]([GiftAidStatusId]),
  [fkGiftAidBatchId] int NOT NULL DEFAULT 1 REFERENCES [GiftAidBatches]([GiftAidBatchId]),
  [GiftAidPostSaleLetterSent] bit NOT NULL DEFAULT 0,
  [GiftAidPostLetterDate] datetime NOT NULL DEFAULT '1980-01-01 00:00:00',
  [GiftAidLetterSalePrice] money NOT NULL DEFAULT 0,
  [GiftAidLetterSaleInvoiceID] int NOT NULL DEFAULT 1
);

CREATE UNIQUE INDEX [IX_items_ItemNumber] ON [items] ([ItemNumber]);
CREATE INDEX [IX_items_fkSupplierAddressId] ON [items] ([fkSupplierAddressId]);
-- The items of a type; it also holds what the low-stock test reads of them (status, built-in
-- flag, delivery drop and day), so that the minute timer's read of each monitored type never
-- leaves the index.
CREATE INDEX [IX_items_fkItemTypeId] ON [items] ([fkItemTypeId], [fkItemStatusId], [system], [deliveryDropId], [deliveryDropDate]);
CREATE INDEX [IX_items_fkItemStatusId] ON [items] ([fkItemStatusId]);
CREATE INDEX [IX_items_fkBatchId] ON [items] ([fkBatchId]);
CREATE INDEX [IX_items_fkGiftAidStatusId] ON [items] ([fkGiftAidStatusId]);
CREATE INDEX [IX_items_FirstInvoiceId] ON [items] ([FirstInvoiceId]);
-- Deleting an invoice looks up the items whose last sale it is.
CREATE INDEX [IX_items_LastInvoiceId] ON [items] ([LastInvoiceId]);
CREATE INDEX [IX_items_DateAdded] ON [items] ([DateAdded]);

CREATE TABLE [LOG_ItemStatusHistory] (
  [EntryId] int IDENTITY(1,1) PRIMARY KEY,
  [EntryDateTime] datetime NOT NULL DEFAULT '1980-01-01 00:00:00',
  [fkItemId] int NOT NULL REFERENCES [items]([ItemId]),
  [fkItemStatusId] int NOT NULL REFERENCES [ItemStatus]([ItemStatusId])
);

CREATE INDEX [IX_LOG_ItemStatusHistory_fkItemId_EntryDateTime] ON [LOG_ItemStatusHistory] ([fkItemId], [EntryDateTime]);
CREATE INDEX [IX_LOG_ItemStatusHistory_fkItemStatusId] ON [LOG_ItemStatusHistory] ([fkItemStatusId]);
