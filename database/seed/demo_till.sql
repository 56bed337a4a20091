-- Demo sales at the till: invoices of the demo contacts (lines without items)
-- with their stored totals and balances, and the payment transactions that
-- pay them in full, in part, or bring in money not against any invoice
-- (invoice 1, the "no invoice" placeholder); then a day of shop sales of
-- demo items at two sites. Builds on the rows of demo.sql and demo_items.sql.

INSERT INTO [invoices] ([InvoiceId], [InvoiceNumber], [InvoiceDate], [fkInvoiceAddressId], [fkCustomerAddressId], [fkLocationId], [fkInvoiceStatusId], [InvoiceReference], [InvoiceNotes], [SubTotal], [TaxTotal], [DiscountNetTotal], [DiscountGrossTotal], [InvoiceTotal], [OutstandingBalance], [calc_InvoiceItemNumbers], [InvoiceAddedByOperatorId], [InvoiceAddedDate], [InvoiceEditedByOperatorId], [InvoiceEditedDate])
VALUES (2, 500, '2025-03-03 10:20:00', 2, 2, 1, 3, '', '', 20.00, 4.00, 0, 0, 24.00, 0, '', 1, '2025-03-03 10:20:00', 1, '2025-03-03 10:20:00');
INSERT INTO [invoices] ([InvoiceId], [InvoiceNumber], [InvoiceDate], [fkInvoiceAddressId], [fkCustomerAddressId], [fkLocationId], [fkInvoiceStatusId], [InvoiceReference], [InvoiceNotes], [SubTotal], [TaxTotal], [DiscountNetTotal], [DiscountGrossTotal], [InvoiceTotal], [OutstandingBalance], [calc_InvoiceItemNumbers], [InvoiceAddedByOperatorId], [InvoiceAddedDate], [InvoiceEditedByOperatorId], [InvoiceEditedDate])
VALUES (3, 501, '2025-03-03 14:05:00', 4, 4, 1, 2, '', 'Balance due on delivery', 20.83, 4.17, 0, 0, 25.00, 15.00, '', 2, '2025-03-03 14:05:00', 2, '2025-03-03 14:05:00');
INSERT INTO [invoices] ([InvoiceId], [InvoiceNumber], [InvoiceDate], [fkInvoiceAddressId], [fkCustomerAddressId], [fkLocationId], [fkInvoiceStatusId], [InvoiceReference], [InvoiceNotes], [SubTotal], [TaxTotal], [DiscountNetTotal], [DiscountGrossTotal], [InvoiceTotal], [OutstandingBalance], [calc_InvoiceItemNumbers], [InvoiceAddedByOperatorId], [InvoiceAddedDate], [InvoiceEditedByOperatorId], [InvoiceEditedDate])
VALUES (4, 502, '2025-03-04 09:30:00', 5, 5, 2, 3, 'TJ-ORDERS', '', 50.00, 10.00, 0, 0, 60.00, 0, '', 2, '2025-03-04 09:30:00', 2, '2025-03-04 09:30:00');
INSERT INTO [invoices] ([InvoiceId], [InvoiceNumber], [InvoiceDate], [fkInvoiceAddressId], [fkCustomerAddressId], [fkLocationId], [fkInvoiceStatusId], [InvoiceReference], [InvoiceNotes], [SubTotal], [TaxTotal], [DiscountNetTotal], [DiscountGrossTotal], [InvoiceTotal], [OutstandingBalance], [calc_InvoiceItemNumbers], [InvoiceAddedByOperatorId], [InvoiceAddedDate], [InvoiceEditedByOperatorId], [InvoiceEditedDate])
VALUES (5, 503, '2025-03-04 11:00:00', 6, 6, 1, 1, '', '', 12.50, 2.50, 0, 0, 15.00, 10.00, '', 3, '2025-03-04 11:00:00', 3, '2025-03-04 11:00:00');
INSERT INTO [invoices] ([InvoiceId], [InvoiceNumber], [InvoiceDate], [fkInvoiceAddressId], [fkCustomerAddressId], [fkLocationId], [fkInvoiceStatusId], [InvoiceReference], [InvoiceNotes], [SubTotal], [TaxTotal], [DiscountNetTotal], [DiscountGrossTotal], [InvoiceTotal], [OutstandingBalance], [calc_InvoiceItemNumbers], [InvoiceAddedByOperatorId], [InvoiceAddedDate], [InvoiceEditedByOperatorId], [InvoiceEditedDate])
VALUES (6, 504, '2025-03-05 15:45:00', 3, 2, 1, 1, '', 'To pay when the chairs are collected', 18.00, 0, 0, 0, 18.00, 18.00, '', 1, '2025-03-05 15:45:00', 1, '2025-03-05 15:45:00');

-- The lines behind those totals (item 1 is the "no item" placeholder).
INSERT INTO [InvoiceLines] ([InvoiceLineId], [fkInvoiceId], [LineDescription], [price], [qty], [fkPriceVatCodeId], [PriceVatCalcMethod], [DiscountType], [DiscountPercentage], [DiscountAmount], [fkDiscountReasonId], [fkItemId], [cSubTotal], [cTaxTotal], [cDiscountNetTotal], [cDiscountGrossTotal], [cLineTotal])
VALUES (1, 2, 'Local delivery', 15.00, 1, -1, 1, 0, 0, 0, 1, 1, 12.50, 2.50, 0, 0, 15.00);
INSERT INTO [InvoiceLines] ([InvoiceLineId], [fkInvoiceId], [LineDescription], [price], [qty], [fkPriceVatCodeId], [PriceVatCalcMethod], [DiscountType], [DiscountPercentage], [DiscountAmount], [fkDiscountReasonId], [fkItemId], [cSubTotal], [cTaxTotal], [cDiscountNetTotal], [cDiscountGrossTotal], [cLineTotal])
VALUES (2, 2, 'Appliance safety test', 7.50, 1, 1, 0, 0, 0, 0, 1, 1, 7.50, 1.50, 0, 0, 9.00);
INSERT INTO [InvoiceLines] ([InvoiceLineId], [fkInvoiceId], [LineDescription], [price], [qty], [fkPriceVatCodeId], [PriceVatCalcMethod], [DiscountType], [DiscountPercentage], [DiscountAmount], [fkDiscountReasonId], [fkItemId], [cSubTotal], [cTaxTotal], [cDiscountNetTotal], [cDiscountGrossTotal], [cLineTotal])
VALUES (3, 3, 'Delivery outside town', 25.00, 1, -1, 1, 0, 0, 0, 1, 1, 20.83, 4.17, 0, 0, 25.00);
INSERT INTO [InvoiceLines] ([InvoiceLineId], [fkInvoiceId], [LineDescription], [price], [qty], [fkPriceVatCodeId], [PriceVatCalcMethod], [DiscountType], [DiscountPercentage], [DiscountAmount], [fkDiscountReasonId], [fkItemId], [cSubTotal], [cTaxTotal], [cDiscountNetTotal], [cDiscountGrossTotal], [cLineTotal])
VALUES (4, 4, 'Workshop clearance, two loads', 30.00, 2, 1, 1, 0, 0, 0, 1, 1, 50.00, 10.00, 0, 0, 60.00);
INSERT INTO [InvoiceLines] ([InvoiceLineId], [fkInvoiceId], [LineDescription], [price], [qty], [fkPriceVatCodeId], [PriceVatCalcMethod], [DiscountType], [DiscountPercentage], [DiscountAmount], [fkDiscountReasonId], [fkItemId], [cSubTotal], [cTaxTotal], [cDiscountNetTotal], [cDiscountGrossTotal], [cLineTotal])
VALUES (5, 5, 'Local delivery', 15.00, 1, -1, 1, 0, 0, 0, 1, 1, 12.50, 2.50, 0, 0, 15.00);
INSERT INTO [InvoiceLines] ([InvoiceLineId], [fkInvoiceId], [LineDescription], [price], [qty], [fkPriceVatCodeId], [PriceVatCalcMethod], [DiscountType], [DiscountPercentage], [DiscountAmount], [fkDiscountReasonId], [fkItemId], [cSubTotal], [cTaxTotal], [cDiscountNetTotal], [cDiscountGrossTotal], [cLineTotal])
VALUES (6, 6, 'Repair of four dining chairs', 4.50, 4, 2, 0, 0, 0, 0, 1, 1, 18.00, 0, 0, 0, 18.00);

-- Payment transactions: 1 pays invoice 500 in full by cash and card; 2 pays
-- part of 501; 3 pays 502 in full by cheque and a (since disabled) gift
-- voucher; 4 pays part of 503; 5 and 6 bring in money against no invoice.
INSERT INTO [transactions] ([TransId], [TransNumber], [TransDate], [TransDescription], [fkLocationId], [fkAddressId], [TransAddedByOperatorId], [TransAddedDate], [TransEditedByOperatorId], [TransEditedDate])
VALUES (1, 1, '2025-03-03 10:24:00', '', 1, 2, 1, '2025-03-03 10:24:00', 1, '2025-03-03 10:24:00');
INSERT INTO [transactions] ([TransId], [TransNumber], [TransDate], [TransDescription], [fkLocationId], [fkAddressId], [TransAddedByOperatorId], [TransAddedDate], [TransEditedByOperatorId], [TransEditedDate])
VALUES (2, 2, '2025-03-03 14:08:00', 'Deposit, rest on delivery', 1, 4, 2, '2025-03-03 14:08:00', 2, '2025-03-03 14:08:00');
INSERT INTO [transactions] ([TransId], [TransNumber], [TransDate], [TransDescription], [fkLocationId], [fkAddressId], [TransAddedByOperatorId], [TransAddedDate], [TransEditedByOperatorId], [TransEditedDate])
VALUES (3, 3, '2025-03-04 09:41:00', '', 2, 5, 2, '2025-03-04 09:41:00', 2, '2025-03-04 09:41:00');
INSERT INTO [transactions] ([TransId], [TransNumber], [TransDate], [TransDescription], [fkLocationId], [fkAddressId], [TransAddedByOperatorId], [TransAddedDate], [TransEditedByOperatorId], [TransEditedDate])
VALUES (4, 4, '2025-03-04 11:03:00', '', 1, 6, 3, '2025-03-04 11:03:00', 3, '2025-03-04 11:03:00');
INSERT INTO [transactions] ([TransId], [TransNumber], [TransDate], [TransDescription], [fkLocationId], [fkAddressId], [TransAddedByOperatorId], [TransAddedDate], [TransEditedByOperatorId], [TransEditedDate])
VALUES (5, 5, '2025-03-04 16:30:00', 'Donation towards the van fund', 1, 2, 1, '2025-03-04 16:30:00', 1, '2025-03-04 16:30:00');
INSERT INTO [transactions] ([TransId], [TransNumber], [TransDate], [TransDescription], [fkLocationId], [fkAddressId], [TransAddedByOperatorId], [TransAddedDate], [TransEditedByOperatorId], [TransEditedDate])
VALUES (6, 6, '2025-03-05 17:10:00', 'Shop donation box', 2, 1, 3, '2025-03-05 17:10:00', 3, '2025-03-05 17:10:00');

INSERT INTO [InvoicePayments] ([InvoicePaymentId], [fkInvoiceId], [fkPaymentMethodId], [PaymentAmount], [fkTransId]) VALUES (1, 2, 1, 10.00, 1);
INSERT INTO [InvoicePayments] ([InvoicePaymentId], [fkInvoiceId], [fkPaymentMethodId], [PaymentAmount], [fkTransId]) VALUES (2, 2, 2, 14.00, 1);
INSERT INTO [InvoicePayments] ([InvoicePaymentId], [fkInvoiceId], [fkPaymentMethodId], [PaymentAmount], [fkTransId]) VALUES (3, 3, 1, 10.00, 2);
INSERT INTO [InvoicePayments] ([InvoicePaymentId], [fkInvoiceId], [fkPaymentMethodId], [PaymentAmount], [fkTransId]) VALUES (4, 4, 3, 50.00, 3);
INSERT INTO [InvoicePayments] ([InvoicePaymentId], [fkInvoiceId], [fkPaymentMethodId], [PaymentAmount], [fkTransId]) VALUES (5, 4, 4, 10.00, 3);
INSERT INTO [InvoicePayments] ([InvoicePaymentId], [fkInvoiceId], [fkPaymentMethodId], [PaymentAmount], [fkTransId]) VALUES (6, 5, 2, 5.00, 4);
INSERT INTO [InvoicePayments] ([InvoicePaymentId], [fkInvoiceId], [fkPaymentMethodId], [PaymentAmount], [fkTransId]) VALUES (7, 1, 1, 20.00, 5);
INSERT INTO [InvoicePayments] ([InvoicePaymentId], [fkInvoiceId], [fkPaymentMethodId], [PaymentAmount], [fkTransId]) VALUES (8, 1, 1, 12.35, 6);

-- Each contact's stored total outstanding: the balances of the invoices
-- addressed to it.
UPDATE [contacts] SET [calc_TotalOutstanding] = 18.00 WHERE [ContactId] = 2;
UPDATE [contacts] SET [calc_TotalOutstanding] = 15.00 WHERE [ContactId] = 3;
UPDATE [contacts] SET [calc_TotalOutstanding] = 0 WHERE [ContactId] = 4;
UPDATE [contacts] SET [calc_TotalOutstanding] = 10.00 WHERE [ContactId] = 5;

-- A Saturday at both shops, 8 March 2025, for the daily summary: walk-in sales of
-- donated goods of several categories and item types (the items sold that day), a delivery and a
-- safety test without items, paid by cash, card and cheque, and the Station Road Shop's donation
-- box. Ids and numbers lie in the gaps below the demo's highest, so that the next numbers stay.
INSERT INTO [invoices] ([InvoiceId], [InvoiceNumber], [InvoiceDate], [fkInvoiceAddressId], [fkCustomerAddressId], [fkLocationId], [fkInvoiceStatusId], [InvoiceReference], [InvoiceNotes], [SubTotal], [TaxTotal], [DiscountNetTotal], [DiscountGrossTotal], [InvoiceTotal], [OutstandingBalance], [calc_InvoiceItemNumbers], [InvoiceAddedByOperatorId], [InvoiceAddedDate], [InvoiceEditedByOperatorId], [InvoiceEditedDate])
VALUES (24, 594, '2025-03-08 10:05:00', 1, 1, 1, 3, '', 'Shop sale', 25.83, 4.17, 0, 0, 30.00, 0, '1050, 1052', 2, '2025-03-08 10:05:00', 2, '2025-03-08 10:05:00');
INSERT INTO [invoices] ([InvoiceId], [InvoiceNumber], [InvoiceDate], [fkInvoiceAddressId], [fkCustomerAddressId], [fkLocationId], [fkInvoiceStatusId], [InvoiceReference], [InvoiceNotes], [SubTotal], [TaxTotal], [DiscountNetTotal], [DiscountGrossTotal], [InvoiceTotal], [OutstandingBalance], [calc_InvoiceItemNumbers], [InvoiceAddedByOperatorId], [InvoiceAddedDate], [InvoiceEditedByOperatorId], [InvoiceEditedDate])
VALUES (25, 595, '2025-03-08 11:40:00', 1, 1, 1, 3, '', 'Shop sale', 79.17, 15.83, 0, 0, 95.00, 0, '1051', 2, '2025-03-08 11:40:00', 2, '2025-03-08 11:40:00');
INSERT INTO [invoices] ([InvoiceId], [InvoiceNumber], [InvoiceDate], [fkInvoiceAddressId], [fkCustomerAddressId], [fkLocationId], [fkInvoiceStatusId], [InvoiceReference], [InvoiceNotes], [SubTotal], [TaxTotal], [DiscountNetTotal], [DiscountGrossTotal], [InvoiceTotal], [OutstandingBalance], [calc_InvoiceItemNumbers], [InvoiceAddedByOperatorId], [InvoiceAddedDate], [InvoiceEditedByOperatorId], [InvoiceEditedDate])
VALUES (26, 596, '2025-03-08 15:20:00', 1, 1, 1, 3, '', 'Shop sale', 4.00, 0.00, 0, 0, 4.00, 0, '1055', 2, '2025-03-08 15:20:00', 2, '2025-03-08 15:20:00');
INSERT INTO [invoices] ([InvoiceId], [InvoiceNumber], [InvoiceDate], [fkInvoiceAddressId], [fkCustomerAddressId], [fkLocationId], [fkInvoiceStatusId], [InvoiceReference], [InvoiceNotes], [SubTotal], [TaxTotal], [DiscountNetTotal], [DiscountGrossTotal], [InvoiceTotal], [OutstandingBalance], [calc_InvoiceItemNumbers], [InvoiceAddedByOperatorId], [InvoiceAddedDate], [InvoiceEditedByOperatorId], [InvoiceEditedDate])
VALUES (27, 597, '2025-03-08 10:30:00', 1, 1, 2, 3, '', 'Shop sale', 62.50, 12.50, 0, 0, 75.00, 0, '1053, 1054', 2, '2025-03-08 10:30:00', 2, '2025-03-08 10:30:00');
INSERT INTO [invoices] ([InvoiceId], [InvoiceNumber], [InvoiceDate], [fkInvoiceAddressId], [fkCustomerAddressId], [fkLocationId], [fkInvoiceStatusId], [InvoiceReference], [InvoiceNotes], [SubTotal], [TaxTotal], [DiscountNetTotal], [DiscountGrossTotal], [InvoiceTotal], [OutstandingBalance], [calc_InvoiceItemNumbers], [InvoiceAddedByOperatorId], [InvoiceAddedDate], [InvoiceEditedByOperatorId], [InvoiceEditedDate])
VALUES (28, 598, '2025-03-08 14:10:00', 1, 1, 2, 3, '', 'Shop sale', 7.50, 1.50, 0, 0, 9.00, 0, '', 2, '2025-03-08 14:10:00', 2, '2025-03-08 14:10:00');
INSERT INTO [items] ([ItemId], [ItemNumber], [ItemName], [fkItemTypeId], [fkItemStatusId], [fkLocationId], [fkBatchId], [fkSupplierAddressId], [ItemWeight], [PartsCount], [ItemPrice], [fkItemPriceVatCodeId], [ItemPrice2], [CostPrice], [fkCostPriceVatCodeId], [DateAdded], [DateDiscarded], [fkGiftAidStatusId], [ItemAddedByOperatorId], [ItemAddedDate], [ItemEditedByOperatorId], [ItemEditedDate], [FirstInvoiceId], [FirstInvoiceDate], [FirstInvoiceSalePrice], [LastInvoiceId], [LastInvoiceDate], [LastInvoiceSalePrice], [InvoiceNumbers], [GiftAidLetterSaleInvoiceID])
VALUES (11, 1050, 'Armchair, wing-back', 3, 2, 1, 1, 1, 20, 1, 25.00, 1, 25.00, 0, 1, '2025-02-24', '2025-03-08', 1, 2, '2025-02-24 09:30:00', 2, '2025-03-08 10:05:00', 24, '2025-03-08 10:05:00', 25.00, 24, '2025-03-08 10:05:00', 25.00, '594', 1);
INSERT INTO [items] ([ItemId], [ItemNumber], [ItemName], [fkItemTypeId], [fkItemStatusId], [fkLocationId], [fkBatchId], [fkSupplierAddressId], [ItemWeight], [PartsCount], [ItemPrice], [fkItemPriceVatCodeId], [ItemPrice2], [CostPrice], [fkCostPriceVatCodeId], [DateAdded], [DateDiscarded], [fkGiftAidStatusId], [ItemAddedByOperatorId], [ItemAddedDate], [ItemEditedByOperatorId], [ItemEditedDate], [FirstInvoiceId], [FirstInvoiceDate], [FirstInvoiceSalePrice], [LastInvoiceId], [LastInvoiceDate], [LastInvoiceSalePrice], [InvoiceNumbers], [GiftAidLetterSaleInvoiceID])
VALUES (12, 1051, 'Washing machine, 7kg', 5, 2, 1, 1, 1, 65, 1, 80.00, 1, 80.00, 0, 1, '2025-02-24', '2025-03-08', 1, 2, '2025-02-24 09:30:00', 2, '2025-03-08 11:40:00', 25, '2025-03-08 11:40:00', 80.00, 25, '2025-03-08 11:40:00', 80.00, '595', 1);
INSERT INTO [items] ([ItemId], [ItemNumber], [ItemName], [fkItemTypeId], [fkItemStatusId], [fkLocationId], [fkBatchId], [fkSupplierAddressId], [ItemWeight], [PartsCount], [ItemPrice], [fkItemPriceVatCodeId], [ItemPrice2], [CostPrice], [fkCostPriceVatCodeId], [DateAdded], [DateDiscarded], [fkGiftAidStatusId], [ItemAddedByOperatorId], [ItemAddedDate], [ItemEditedByOperatorId], [ItemEditedDate], [FirstInvoiceId], [FirstInvoiceDate], [FirstInvoiceSalePrice], [LastInvoiceId], [LastInvoiceDate], [LastInvoiceSalePrice], [InvoiceNumbers], [GiftAidLetterSaleInvoiceID])
VALUES (13, 1052, 'Box of glassware', 8, 2, 1, 1, 1, 6, 1, 5.00, 2, 5.00, 0, 1, '2025-02-24', '2025-03-08', 1, 2, '2025-02-24 09:30:00', 2, '2025-03-08 10:05:00', 24, '2025-03-08 10:05:00', 5.00, 24, '2025-03-08 10:05:00', 5.00, '594', 1);
INSERT INTO [items] ([ItemId], [ItemNumber], [ItemName], [fkItemTypeId], [fkItemStatusId], [fkLocationId], [fkBatchId], [fkSupplierAddressId], [ItemWeight], [PartsCount], [ItemPrice], [fkItemPriceVatCodeId], [ItemPrice2], [CostPrice], [fkCostPriceVatCodeId], [DateAdded], [DateDiscarded], [fkGiftAidStatusId], [ItemAddedByOperatorId], [ItemAddedDate], [ItemEditedByOperatorId], [ItemEditedDate], [FirstInvoiceId], [FirstInvoiceDate], [FirstInvoiceSalePrice], [LastInvoiceId], [LastInvoiceDate], [LastInvoiceSalePrice], [InvoiceNumbers], [GiftAidLetterSaleInvoiceID])
VALUES (14, 1053, 'Kitchen table, oak', 7, 2, 2, 1, 1, 25, 1, 30.00, 1, 30.00, 0, 1, '2025-02-24', '2025-03-08', 1, 2, '2025-02-24 09:30:00', 2, '2025-03-08 10:30:00', 27, '2025-03-08 10:30:00', 30.00, 27, '2025-03-08 10:30:00', 30.00, '597', 1);
INSERT INTO [items] ([ItemId], [ItemNumber], [ItemName], [fkItemTypeId], [fkItemStatusId], [fkLocationId], [fkBatchId], [fkSupplierAddressId], [ItemWeight], [PartsCount], [ItemPrice], [fkItemPriceVatCodeId], [ItemPrice2], [CostPrice], [fkCostPriceVatCodeId], [DateAdded], [DateDiscarded], [fkGiftAidStatusId], [ItemAddedByOperatorId], [ItemAddedDate], [ItemEditedByOperatorId], [ItemEditedDate], [FirstInvoiceId], [FirstInvoiceDate], [FirstInvoiceSalePrice], [LastInvoiceId], [LastInvoiceDate], [LastInvoiceSalePrice], [InvoiceNumbers], [GiftAidLetterSaleInvoiceID])
VALUES (15, 1054, 'Fridge, under-counter', 6, 2, 2, 1, 1, 35, 1, 45.00, 1, 45.00, 0, 1, '2025-02-24', '2025-03-08', 1, 2, '2025-02-24 09:30:00', 2, '2025-03-08 10:30:00', 27, '2025-03-08 10:30:00', 45.00, 27, '2025-03-08 10:30:00', 45.00, '597', 1);
INSERT INTO [items] ([ItemId], [ItemNumber], [ItemName], [fkItemTypeId], [fkItemStatusId], [fkLocationId], [fkBatchId], [fkSupplierAddressId], [ItemWeight], [PartsCount], [ItemPrice], [fkItemPriceVatCodeId], [ItemPrice2], [CostPrice], [fkCostPriceVatCodeId], [DateAdded], [DateDiscarded], [fkGiftAidStatusId], [ItemAddedByOperatorId], [ItemAddedDate], [ItemEditedByOperatorId], [ItemEditedDate], [FirstInvoiceId], [FirstInvoiceDate], [FirstInvoiceSalePrice], [LastInvoiceId], [LastInvoiceDate], [LastInvoiceSalePrice], [InvoiceNumbers], [GiftAidLetterSaleInvoiceID])
VALUES (16, 1055, 'Box of crockery, blue and white', 8, 2, 1, 1, 1, 8, 1, 4.00, 2, 4.00, 0, 1, '2025-02-24', '2025-03-08', 1, 2, '2025-02-24 09:30:00', 2, '2025-03-08 15:20:00', 26, '2025-03-08 15:20:00', 4.00, 26, '2025-03-08 15:20:00', 4.00, '596', 1);
INSERT INTO [InvoiceLines] ([InvoiceLineId], [fkInvoiceId], [LineDescription], [price], [qty], [fkPriceVatCodeId], [PriceVatCalcMethod], [DiscountType], [DiscountPercentage], [DiscountAmount], [fkDiscountReasonId], [fkItemId], [cSubTotal], [cTaxTotal], [cDiscountNetTotal], [cDiscountGrossTotal], [cLineTotal])
VALUES (20, 24, 'Armchair, wing-back', 25.00, 1, 1, 1, 0, 0, 0, 1, 11, 20.83, 4.17, 0, 0, 25.00);
INSERT INTO [InvoiceLines] ([InvoiceLineId], [fkInvoiceId], [LineDescription], [price], [qty], [fkPriceVatCodeId], [PriceVatCalcMethod], [DiscountType], [DiscountPercentage], [DiscountAmount], [fkDiscountReasonId], [fkItemId], [cSubTotal], [cTaxTotal], [cDiscountNetTotal], [cDiscountGrossTotal], [cLineTotal])
VALUES (21, 24, 'Box of glassware', 5.00, 1, 2, 1, 0, 0, 0, 1, 13, 5.00, 0.00, 0, 0, 5.00);
INSERT INTO [InvoiceLines] ([InvoiceLineId], [fkInvoiceId], [LineDescription], [price], [qty], [fkPriceVatCodeId], [PriceVatCalcMethod], [DiscountType], [DiscountPercentage], [DiscountAmount], [fkDiscountReasonId], [fkItemId], [cSubTotal], [cTaxTotal], [cDiscountNetTotal], [cDiscountGrossTotal], [cLineTotal])
VALUES (22, 25, 'Washing machine, 7kg', 80.00, 1, 1, 1, 0, 0, 0, 1, 12, 66.67, 13.33, 0, 0, 80.00);
INSERT INTO [InvoiceLines] ([InvoiceLineId], [fkInvoiceId], [LineDescription], [price], [qty], [fkPriceVatCodeId], [PriceVatCalcMethod], [DiscountType], [DiscountPercentage], [DiscountAmount], [fkDiscountReasonId], [fkItemId], [cSubTotal], [cTaxTotal], [cDiscountNetTotal], [cDiscountGrossTotal], [cLineTotal])
VALUES (23, 25, 'Local delivery', 15.00, 1, -1, 1, 0, 0, 0, 1, 1, 12.50, 2.50, 0, 0, 15.00);
INSERT INTO [InvoiceLines] ([InvoiceLineId], [fkInvoiceId], [LineDescription], [price], [qty], [fkPriceVatCodeId], [PriceVatCalcMethod], [DiscountType], [DiscountPercentage], [DiscountAmount], [fkDiscountReasonId], [fkItemId], [cSubTotal], [cTaxTotal], [cDiscountNetTotal], [cDiscountGrossTotal], [cLineTotal])
VALUES (24, 26, 'Box of crockery, blue and white', 4.00, 1, 2, 1, 0, 0, 0, 1, 16, 4.00, 0.00, 0, 0, 4.00);
INSERT INTO [InvoiceLines] ([InvoiceLineId], [fkInvoiceId], [LineDescription], [price], [qty], [fkPriceVatCodeId], [PriceVatCalcMethod], [DiscountType], [DiscountPercentage], [DiscountAmount], [fkDiscountReasonId], [fkItemId], [cSubTotal], [cTaxTotal], [cDiscountNetTotal], [cDiscountGrossTotal], [cLineTotal])
VALUES (25, 27, 'Kitchen table, oak', 30.00, 1, 1, 1, 0, 0, 0, 1, 14, 25.00, 5.00, 0, 0, 30.00);
INSERT INTO [InvoiceLines] ([InvoiceLineId], [fkInvoiceId], [LineDescription], [price], [qty], [fkPriceVatCodeId], [PriceVatCalcMethod], [DiscountType], [DiscountPercentage], [DiscountAmount], [fkDiscountReasonId], [fkItemId], [cSubTotal], [cTaxTotal], [cDiscountNetTotal], [cDiscountGrossTotal], [cLineTotal])
VALUES (26, 27, 'Fridge, under-counter', 45.00, 1, 1, 1, 0, 0, 0, 1, 15, 37.50, 7.50, 0, 0, 45.00);
INSERT INTO [InvoiceLines] ([InvoiceLineId], [fkInvoiceId], [LineDescription], [price], [qty], [fkPriceVatCodeId], [PriceVatCalcMethod], [DiscountType], [DiscountPercentage], [DiscountAmount], [fkDiscountReasonId], [fkItemId], [cSubTotal], [cTaxTotal], [cDiscountNetTotal], [cDiscountGrossTotal], [cLineTotal])
VALUES (27, 28, 'Appliance safety test', 9.00, 1, 1, 1, 0, 0, 0, 1, 1, 7.50, 1.50, 0, 0, 9.00);
INSERT INTO [transactions] ([TransId], [TransNumber], [TransDate], [TransDescription], [fkLocationId], [fkAddressId], [TransAddedByOperatorId], [TransAddedDate], [TransEditedByOperatorId], [TransEditedDate])
VALUES (10, 10, '2025-03-08 10:07:00', '', 1, 1, 2, '2025-03-08 10:07:00', 2, '2025-03-08 10:07:00');
INSERT INTO [transactions] ([TransId], [TransNumber], [TransDate], [TransDescription], [fkLocationId], [fkAddressId], [TransAddedByOperatorId], [TransAddedDate], [TransEditedByOperatorId], [TransEditedDate])
VALUES (11, 11, '2025-03-08 11:44:00', '', 1, 1, 2, '2025-03-08 11:44:00', 2, '2025-03-08 11:44:00');
INSERT INTO [transactions] ([TransId], [TransNumber], [TransDate], [TransDescription], [fkLocationId], [fkAddressId], [TransAddedByOperatorId], [TransAddedDate], [TransEditedByOperatorId], [TransEditedDate])
VALUES (12, 12, '2025-03-08 15:21:00', '', 1, 1, 2, '2025-03-08 15:21:00', 2, '2025-03-08 15:21:00');
INSERT INTO [transactions] ([TransId], [TransNumber], [TransDate], [TransDescription], [fkLocationId], [fkAddressId], [TransAddedByOperatorId], [TransAddedDate], [TransEditedByOperatorId], [TransEditedDate])
VALUES (13, 13, '2025-03-08 10:34:00', '', 2, 1, 2, '2025-03-08 10:34:00', 2, '2025-03-08 10:34:00');
INSERT INTO [transactions] ([TransId], [TransNumber], [TransDate], [TransDescription], [fkLocationId], [fkAddressId], [TransAddedByOperatorId], [TransAddedDate], [TransEditedByOperatorId], [TransEditedDate])
VALUES (14, 14, '2025-03-08 14:12:00', '', 2, 1, 2, '2025-03-08 14:12:00', 2, '2025-03-08 14:12:00');
INSERT INTO [transactions] ([TransId], [TransNumber], [TransDate], [TransDescription], [fkLocationId], [fkAddressId], [TransAddedByOperatorId], [TransAddedDate], [TransEditedByOperatorId], [TransEditedDate])
VALUES (15, 15, '2025-03-08 16:45:00', 'Shop donation box', 2, 1, 2, '2025-03-08 16:45:00', 2, '2025-03-08 16:45:00');
INSERT INTO [InvoicePayments] ([InvoicePaymentId], [fkInvoiceId], [fkPaymentMethodId], [PaymentAmount], [fkTransId]) VALUES (10, 24, 1, 30.00, 10);
INSERT INTO [InvoicePayments] ([InvoicePaymentId], [fkInvoiceId], [fkPaymentMethodId], [PaymentAmount], [fkTransId]) VALUES (11, 25, 2, 60.00, 11);
INSERT INTO [InvoicePayments] ([InvoicePaymentId], [fkInvoiceId], [fkPaymentMethodId], [PaymentAmount], [fkTransId]) VALUES (12, 25, 1, 35.00, 11);
INSERT INTO [InvoicePayments] ([InvoicePaymentId], [fkInvoiceId], [fkPaymentMethodId], [PaymentAmount], [fkTransId]) VALUES (13, 26, 1, 4.00, 12);
INSERT INTO [InvoicePayments] ([InvoicePaymentId], [fkInvoiceId], [fkPaymentMethodId], [PaymentAmount], [fkTransId]) VALUES (14, 27, 2, 75.00, 13);
INSERT INTO [InvoicePayments] ([InvoicePaymentId], [fkInvoiceId], [fkPaymentMethodId], [PaymentAmount], [fkTransId]) VALUES (15, 28, 3, 9.00, 14);
INSERT INTO [InvoicePayments] ([InvoicePaymentId], [fkInvoiceId], [fkPaymentMethodId], [PaymentAmount], [fkTransId]) VALUES (16, 1, 1, 6.20, 15);
