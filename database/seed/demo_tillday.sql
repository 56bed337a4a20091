-- Today's takings at the till, for the Checkout section's list of the day: money
-- taken against no invoice (invoice 1, the "no invoice" placeholder) at the
-- demo workstation's site (Riverside Centre) and one at the Station Road Shop,
-- by cash and card, with a refund given back in cash. Builds on demo_till.sql.
INSERT INTO [transactions] ([TransId], [TransNumber], [TransDate], [TransDescription], [fkLocationId], [fkAddressId], [TransAddedByOperatorId], [TransAddedDate], [TransEditedByOperatorId], [TransEditedDate])
VALUES (21, 21, DATEADD(minute, 552, CAST(CONVERT(varchar(10), GETDATE(), 120) AS datetime)), 'Shop donation box', 1, 1, 2, DATEADD(minute, 552, CAST(CONVERT(varchar(10), GETDATE(), 120) AS datetime)), 2, DATEADD(minute, 552, CAST(CONVERT(varchar(10), GETDATE(), 120) AS datetime)));
INSERT INTO [transactions] ([TransId], [TransNumber], [TransDate], [TransDescription], [fkLocationId], [fkAddressId], [TransAddedByOperatorId], [TransAddedDate], [TransEditedByOperatorId], [TransEditedDate])
VALUES (22, 22, DATEADD(minute, 647, CAST(CONVERT(varchar(10), GETDATE(), 120) AS datetime)), 'Raffle tickets', 1, 1, 2, DATEADD(minute, 647, CAST(CONVERT(varchar(10), GETDATE(), 120) AS datetime)), 2, DATEADD(minute, 647, CAST(CONVERT(varchar(10), GETDATE(), 120) AS datetime)));
INSERT INTO [transactions] ([TransId], [TransNumber], [TransDate], [TransDescription], [fkLocationId], [fkAddressId], [TransAddedByOperatorId], [TransAddedDate], [TransEditedByOperatorId], [TransEditedDate])
VALUES (23, 23, DATEADD(minute, 690, CAST(CONVERT(varchar(10), GETDATE(), 120) AS datetime)), 'Donation towards the van fund', 2, 1, 3, DATEADD(minute, 690, CAST(CONVERT(varchar(10), GETDATE(), 120) AS datetime)), 3, DATEADD(minute, 690, CAST(CONVERT(varchar(10), GETDATE(), 120) AS datetime)));
INSERT INTO [transactions] ([TransId], [TransNumber], [TransDate], [TransDescription], [fkLocationId], [fkAddressId], [TransAddedByOperatorId], [TransAddedDate], [TransEditedByOperatorId], [TransEditedDate])
VALUES (24, 24, DATEADD(minute, 785, CAST(CONVERT(varchar(10), GETDATE(), 120) AS datetime)), 'Raffle ticket given back', 1, 1, 2, DATEADD(minute, 785, CAST(CONVERT(varchar(10), GETDATE(), 120) AS datetime)), 2, DATEADD(minute, 785, CAST(CONVERT(varchar(10), GETDATE(), 120) AS datetime)));

INSERT INTO [InvoicePayments] ([InvoicePaymentId], [fkInvoiceId], [fkPaymentMethodId], [PaymentAmount], [fkTransId]) VALUES (21, 1, 1, 4.50, 21);
INSERT INTO [InvoicePayments] ([InvoicePaymentId], [fkInvoiceId], [fkPaymentMethodId], [PaymentAmount], [fkTransId]) VALUES (22, 1, 1, 15.00, 22);
INSERT INTO [InvoicePayments] ([InvoicePaymentId], [fkInvoiceId], [fkPaymentMethodId], [PaymentAmount], [fkTransId]) VALUES (23, 1, 2, 20.00, 22);
INSERT INTO [InvoicePayments] ([InvoicePaymentId], [fkInvoiceId], [fkPaymentMethodId], [PaymentAmount], [fkTransId]) VALUES (24, 1, 2, 12.00, 23);
INSERT INTO [InvoicePayments] ([InvoicePaymentId], [fkInvoiceId], [fkPaymentMethodId], [PaymentAmount], [fkTransId]) VALUES (25, 1, 1, -5.00, 24);
