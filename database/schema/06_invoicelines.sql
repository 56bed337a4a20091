-- The lines and the payments of invoices. A line without an item names the
-- placeholder item (-1 is tolerated); a payment of method -1 is the zero
-- "link" row that ties a transaction to an invoice without money.

-- qty is a float; DiscountType 0 none, 1 percentage, 2 amount. The c... totals
-- are computed and stored by the client.
CREATE TABLE [InvoiceLines] (
  [InvoiceLineId] int IDENTITY(1,1) PRIMARY KEY,
  [fkInvoiceId] int NOT NULL REFERENCES [invoices]([InvoiceId]),
  [LineDescription] nvarchar(max) NULL DEFAULT '',
  [price] money NOT NULL DEFAULT 0,
  [qty] float NOT NULL DEFAULT 1,
  [fkPriceVatCodeId] int NOT NULL DEFAULT -1 REFERENCES [VatCodes]([VatCodeId]) ALLOW -1,
  [PriceVatCalcMethod] int NOT NULL DEFAULT 0,
  [DiscountType] int NOT NULL DEFAULT 0,
  [DiscountPercentage] float NOT NULL DEFAULT 0,
  [DiscountAmount] money NOT NULL DEFAULT 0,
  [fkDiscountReasonId] int NOT NULL DEFAULT 1 REFERENCES [DiscountReasons]([DiscountReasonId]),
  [fkItemId] int NOT NULL DEFAULT 1 REFERENCES [items]([ItemId]) ALLOW -1,
  [cSubTotal] money NOT NULL DEFAULT 0,
  [cTaxTotal] money NOT NULL DEFAULT 0,
  [cDiscountNetTotal] money NOT NULL DEFAULT 0,
  [cDiscountGrossTotal] money NOT NULL DEFAULT 0,
  [cLineTotal] money NOT NULL DEFAULT 0
);

CREATE INDEX [IX_InvoiceLines_fkInvoiceId] ON [InvoiceLines] ([fkInvoiceId]);
CREATE INDEX [IX_InvoiceLines_fkItemId] ON [InvoiceLines] ([fkItemId]);

-- The money of a payment transaction, split by invoice and payment method;
-- a negative amount is a refund.
CREATE TABLE [InvoicePayments] (
  [InvoicePaymentId] int IDENTITY(1,1) PRIMARY KEY,
  [fkInvoiceId] int NOT NULL DEFAULT 1 REFERENCES [invoices]([InvoiceId]),
  [fkPaymentMethodId] int NOT NULL DEFAULT -1 REFERENCES [PaymentMethods]([PaymentMethodId]) ALLOW -1,
  [PaymentAmount] money NOT NULL DEFAULT 0,
  [fkTransId] int NOT NULL REFERENCES [transactions]([TransId])
);

CREATE INDEX [IX_InvoicePayments_fkInvoiceId] ON [InvoicePayments] ([fkInvoiceId]);
CREATE INDEX [IX_InvoicePayments_fkTransId] ON [InvoicePayments] ([fkTransId]);
