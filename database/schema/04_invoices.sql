-- Invoices, till payment transactions and chargeable services. Row 1 of
-- invoices is the "no invoice" placeholder (system = 1): unsold items point
-- at it, and payments into it are non-invoiced funds.

-- OutstandingBalance stays nullable: NULL marks an invalid invoice.
CREATE TABLE [invoices] (
  [InvoiceId] int IDENTITY(1,1) PRIMARY KEY,
  [InvoiceNumber] int NOT NULL DEFAULT 0,
  [InvoiceDate] datetime NOT NULL DEFAULT '1980-01-01 00:00:00',
  [fkInvoiceAddressId] int NOT NULL DEFAULT 1 REFERENCES [addresses]([AddressId]),
  [fkCustomerAddressId] int NOT NULL DEFAULT 1 REFERENCES [addresses]([AddressId]),
  [fkLocationId] int NOT NULL REFERENCES [ItemLocations]([LocationId]),
  [fkInvoiceStatusId] int NOT NULL REFERENCES [InvoiceStatus]([InvoiceStatusId]),
  [InvoiceReference] nvarchar(100) NULL DEFAULT '',
  [InvoiceNotes] nvarchar(max) NULL DEFAULT '',
  [supported] bit NOT NULL DEFAULT 0,
  [system] bit NOT NULL DEFAULT 0,
  [SubTotal] money NOT NULL DEFAULT 0,
  [TaxTotal] money NOT NULL DEFAULT 0,
  [DiscountNetTotal] money NOT NULL DEFAULT 0,
  [DiscountGrossTotal] money NOT NULL DEFAULT 0,
  [InvoiceTotal] money NOT NULL DEFAULT 0,
  [OutstandingBalance] money NULL DEFAULT 0,
  [calc_InvoiceItemNumbers] nvarchar(254) NULL DEFAULT '',
  [InvoiceAddedByOperatorId] int NOT NULL DEFAULT -1,
  [InvoiceAddedDate] datetime NOT NULL DEFAULT '1980-01-01 00:00:00',
  [InvoiceEditedByOperatorId] int NOT NULL DEFAULT -1,
  [InvoiceEditedDate] datetime NOT NULL DEFAULT '1980-01-01 00:00:00'
);

CREATE UNIQUE INDEX [IX_invoices_InvoiceNumber] ON [invoices] ([InvoiceNumber]);
CREATE INDEX [IX_invoices_InvoiceDate] ON [invoices] ([InvoiceDate]);
CREATE INDEX [IX_invoices_fkInvoiceAddressId] ON [invoices] ([fkInvoiceAddressId]);
CREATE INDEX [IX_invoices_fkCustomerAddressId] ON [invoices] ([fkCustomerAddressId]);

-- Payment transactions at the till; their money is in InvoicePayments.
CREATE TABLE [transactions] (
  [TransId] int IDENTITY(1,1) PRIMARY KEY,
  [TransNumber] int NOT NULL DEFAULT 0,
  [TransDate] datetime NOT NULL DEFAULT '1980-01-01 00:00:00',
  [TransDescription] nvarchar(max) NULL DEFAULT '',
  [fkLocationId] int NOT NULL REFERENCES [ItemLocations]([LocationId]),
  [fkAddressId] int NOT NULL DEFAULT 1 REFERENCES [addresses]([AddressId]),
  [TransAddedByOperatorId] int NOT NULL DEFAULT -1,
  [TransAddedDate] datetime NOT NULL DEFAULT '1980-01-01 00:00:00',
  [TransEditedByOperatorId] int NOT NULL DEFAULT -1,
  [TransEditedDate] datetime NOT NULL DEFAULT '1980-01-01 00:00:00'
);

CREATE UNIQUE INDEX [IX_transactions_TransNumber] ON [transactions] ([TransNumber]);
CREATE INDEX [IX_transactions_TransDate] ON [transactions] ([TransDate]);
CREATE INDEX [IX_transactions_fkAddressId] ON [transactions] ([fkAddressId]);

-- Chargeable services; SortOrder is 1..n within the category (new rows 60000).
CREATE TABLE [services] (
  [ServiceId] int IDENTITY(1,1) PRIMARY KEY,
  [ServiceNumber] int NOT NULL DEFAULT 0,
  [ServiceName] nvarchar(255) NULL DEFAULT '',
  [ServiceNotes] nvarchar(max) NULL DEFAULT '',
  [ServicePrice] money NOT NULL DEFAULT 0,
  [fkPriceVatCodeId] int NOT NULL DEFAULT -1 REFERENCES [VatCodes]([VatCodeId]) ALLOW -1,
  [PriceVatCalcMethod] int NOT NULL DEFAULT 0,
  [fkServiceCategoryId] int NOT NULL REFERENCES [ServiceCategories]([ServiceCategoryId]),
  [SortOrder] int NOT NULL DEFAULT 60000,
  [disabled] bit NOT NULL DEFAULT 0
);

CREATE INDEX [IX_services_fkServiceCategoryId_SortOrder] ON [services] ([fkServiceCategoryId], [SortOrder]);
CREATE UNIQUE INDEX [IX_services_ServiceNumber] ON [services] ([ServiceNumber]);
