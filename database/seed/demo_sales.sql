-- A demo refund: the office chairs (item 1003) taken back from George Pennington, an invoice
-- with a negative total that nothing has paid out yet. Loaded after the demo contacts and items.
INSERT INTO [invoices] ([InvoiceId], [InvoiceNumber], [InvoiceDate], [fkInvoiceAddressId], [fkCustomerAddressId], [fkLocationId], [fkInvoiceStatusId], [InvoiceReference], [InvoiceNotes], [SubTotal], [TaxTotal], [DiscountNetTotal], [DiscountGrossTotal], [InvoiceTotal], [OutstandingBalance], [calc_InvoiceItemNumbers], [InvoiceAddedByOperatorId], [InvoiceAddedDate], [InvoiceEditedByOperatorId], [InvoiceEditedDate])
VALUES (7, 505, '2025-03-06 12:30:00', 7, 7, 1, 1, '', 'Refund: chairs returned', -40.00, -8.00, 0, 0, -48.00, -48.00, '1003', 1, '2025-03-06 12:30:00', 1, '2025-03-06 12:30:00');
INSERT INTO [InvoiceLines] ([InvoiceLineId], [fkInvoiceId], [LineDescription], [price], [qty], [fkPriceVatCodeId], [PriceVatCalcMethod], [DiscountType], [DiscountPercentage], [DiscountAmount], [fkDiscountReasonId], [fkItemId], [cSubTotal], [cTaxTotal], [cDiscountNetTotal], [cDiscountGrossTotal], [cLineTotal])
VALUES (7, 7, '4x Office chair, returned', 40.00, -1, 1, 0, 0, 0, 0, 1, 5, -40.00, -8.00, 0, 0, -48.00);
UPDATE [contacts] SET [calc_TotalOutstanding] = [calc_TotalOutstanding] - 48.00 WHERE [ContactId] = 6;
