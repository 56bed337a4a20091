-- Demo sales at the till: invoices of the demo contacts (lines without items)
-- with their stored totals and balances, and the payment transactions that
-- pay them in full, in part, or bring in money not against any invoice
-- (invoice 1, the "no invoice" placeholder). Builds on the rows of demo.sql.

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
