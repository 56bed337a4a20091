-- The office chairs (item 1003) sold to George Pennington on account, invoiced to his Mill Lane
-- address and delivered to Orchard House, then taken back: a refund invoice with a negative
-- total that nothing has paid out yet. Loaded after the demo contacts and items.
INSERT INTO [invoices] ([InvoiceId], [InvoiceNumber], [InvoiceDate], [fkInvoiceAddressId], [fkCustomerAddressId], [fkLocationId], [fkInvoiceStatusId], [InvoiceReference], [InvoiceNotes], [SubTotal], [TaxTotal], [DiscountNetTotal], [DiscountGrossTotal], [InvoiceTotal], [OutstandingBalance], [calc_InvoiceItemNumbers], [InvoiceAddedByOperatorId], [InvoiceAddedDate], [InvoiceEditedByOperatorId], [InvoiceEditedDate])
VALUES (12, 499, '2025-02-27 10:15:00', 8, 7, 1, 1, '', 'On account, deliver to Orchard House', 40.00, 8.00, 0, 0, 48.00, 48.00, '1003', 1, '2025-02-27 10:15:00', 1, '2025-02-27 10:15:00');
INSERT INTO [InvoiceLines] ([InvoiceLineId], [fkInvoiceId], [LineDescription], [price], [qty], [fkPriceVatCodeId], [PriceVatCalcMethod], [DiscountType], [DiscountPercentage], [DiscountAmount], [fkDiscountReasonId], [fkItemId], [cSubTotal], [cTaxTotal], [cDiscountNetTotal], [cDiscountGrossTotal], [cLineTotal])
VALUES (14, 12, '4x Office chair', 40.00, 1, 1, 0, 0, 0, 0, 1, 5, 40.00, 8.00, 0, 0, 48.00);
INSERT INTO [invoices] ([InvoiceId], [InvoiceNumber], [InvoiceDate], [fkInvoiceAddressId], [fkCustomerAddressId], [fkLocationId], [fkInvoiceStatusId], [InvoiceReference], [InvoiceNotes], [SubTotal], [TaxTotal], [DiscountNetTotal], [DiscountGrossTotal], [InvoiceTotal], [OutstandingBalance], [calc_InvoiceItemNumbers], [InvoiceAddedByOperatorId], [InvoiceAddedDate], [InvoiceEditedByOperatorId], [InvoiceEditedDate])
VALUES (7, 505, '2025-03-06 12:30:00', 7, 7, 1, 1, '', 'Refund: chairs returned', -40.00, -8.00, 0, 0, -48.00, -48.00, '1003', 1, '2025-03-06 12:30:00', 1, '2025-03-06 12:30:00');
INSERT INTO [InvoiceLines] ([InvoiceLineId], [fkInvoiceId], [LineDescription], [price], [qty], [fkPriceVatCodeId], [PriceVatCalcMethod], [DiscountType], [DiscountPercentage], [DiscountAmount], [fkDiscountReasonId], [fkItemId], [cSubTotal], [cTaxTotal], [cDiscountNetTotal], [cDiscountGrossTotal], [cLineTotal])
VALUES (7, 7, '4x Office chair, returned', 40.00, -1, 1, 0, 0, 0, 0, 1, 5, -40.00, -8.00, 0, 0, -48.00);
-- George's total outstanding stays 0: the sale and the refund cancel out.
-- The chairs' first sale is the sale and their last the refund, as the sale bookkeeping writes
-- them; the invoice numbers come in the order of the lines.
UPDATE [items] SET [FirstInvoiceId] = 12, [FirstInvoiceDate] = '2025-02-27 10:15:00', [FirstInvoiceSalePrice] = 48.00,
  [LastInvoiceId] = 7, [LastInvoiceDate] = '2025-03-06 12:30:00', [LastInvoiceSalePrice] = -48.00,
  [InvoiceNumbers] = '505 499' WHERE [ItemId] = 5;
