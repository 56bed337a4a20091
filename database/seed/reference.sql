-- The rows every database needs: its identity, the placeholder rows (id 1,
-- system = 1) that the client names before it has read the options, the
-- neutral "none" rows, the Gift Aid stages, and one default row of each list
-- that the options row names. Operators and administrator accounts are not
-- here: their numbers and passwords are chosen when a database is made.

INSERT INTO [_info] ([id], [version]) VALUES ('Quenlow Database', 506);

-- Neutral rows: "no region", and "none" for the restricted contact data.
INSERT INTO [regions] ([RegionId], [RegionName], [system]) VALUES (1, '(not specified)', 1);
INSERT INTO [agencies] ([AgencyId], [AgencyName], [disabled]) VALUES (1, '(not specified)', 0);
INSERT INTO [benefits] ([BenefitId], [BenefitName], [disabled], [system]) VALUES (1, '(not specified)', 0, 1);
INSERT INTO [countries] ([CountryId], [CountryName], [disabled], [system]) VALUES (1, '(not specified)', 0, 1);
INSERT INTO [ethnicities] ([EthnicityId], [EthnicityName], [disabled], [system]) VALUES (1, '(not specified)', 0, 1);

-- Default contact lookups.
INSERT INTO [ContactTypes] ([ContactTypeId], [ContactTypeName], [MinTitleLen], [MinFirstNameLen], [MinSurnameLen], [MinCompanyNameLen], [MinAddressLen], [MinPostCodeLen]) VALUES (1, 'Individual', 0, 0, 0, 0, 0, 0);
INSERT INTO [ContactStatus] ([ContactStatusId], [StatusDescription], [UserLevel]) VALUES (1, 'Active', 1);
INSERT INTO [ContactGDPRStatus] ([ContactGDPRStatusId], [ContactGDPRStatusName]) VALUES (1, 'Not yet asked');
INSERT INTO [HearSources] ([HearSourceId], [HearSourceName]) VALUES (1, '(not specified)');
INSERT INTO [InvoiceStatus] ([InvoiceStatusId], [InvoiceStatusName], [UserLevel]) VALUES (1, 'Open', 1);

-- Gift Aid donor types: 2 call-back, 3 Gift Aid donor.
INSERT INTO [GiftAidDonorTypes] ([GiftAidDonorTypeId], [GiftAidDonorTypeName], [SortOrder]) VALUES (1, 'Not a Gift Aid donor', 1);
INSERT INTO [GiftAidDonorTypes] ([GiftAidDonorTypeId], [GiftAidDonorTypeName], [SortOrder]) VALUES (2, 'Call back about Gift Aid', 2);
INSERT INTO [GiftAidDonorTypes] ([GiftAidDonorTypeId], [GiftAidDonorTypeName], [SortOrder]) VALUES (3, 'Gift Aid donor', 3);

-- The Gift Aid stages of an item.
INSERT INTO [GiftAidStatus] ([GiftAidStatusId], [GiftAidStatusDescription], [SortOrder]) VALUES (1, 'Not a Gift Aid item', 1);
INSERT INTO [GiftAidStatus] ([GiftAidStatusId], [GiftAidStatusDescription], [SortOrder]) VALUES (2, 'Gift Aid item, no post-sale letter yet', 2);
INSERT INTO [GiftAidStatus] ([GiftAidStatusId], [GiftAidStatusDescription], [SortOrder]) VALUES (3, 'Post-sale letter sent', 3);
INSERT INTO [GiftAidStatus] ([GiftAidStatusId], [GiftAidStatusDescription], [SortOrder]) VALUES (4, 'Cancelled: item not sold', 4);
INSERT INTO [GiftAidStatus] ([GiftAidStatusId], [GiftAidStatusDescription], [SortOrder]) VALUES (5, 'Cancelled: donor asked for the sale proceeds not to be claimed', 5);
INSERT INTO [GiftAidStatus] ([GiftAidStatusId], [GiftAidStatusDescription], [SortOrder]) VALUES (6, 'Claimed', 6);
INSERT INTO [GiftAidStatus] ([GiftAidStatusId], [GiftAidStatusDescription], [SortOrder]) VALUES (7, 'Cancelled: no post-sale letter could be sent', 7);

-- VAT: exactly one default code.
INSERT INTO [VatCodes] ([VatCodeId], [VatCodeName], [VatCode], [VatRate], [VatCodeDefault]) VALUES (1, 'Standard rate', 'S', 20.0000, 1);
INSERT INTO [VatCodes] ([VatCodeId], [VatCodeName], [VatCode], [VatRate], [VatCodeDefault]) VALUES (2, 'Zero rate', 'Z', 0, 0);

INSERT INTO [PaymentMethods] ([PaymentMethodId], [PaymentMethodName], [paymentMethodBackColour], [paymentMethodTextColour], [OpenCashDrawer], [system], [disabled], [SortOrder]) VALUES (1, 'Cash', 0, 0, 1, 0, 0, 1);

-- Row 1 is "no discount reason".
INSERT INTO [DiscountReasons] ([DiscountReasonId], [DiscountReasonName], [disabled], [UserLevel], [SortOrder], [system]) VALUES (1, '(no discount reason)', 0, 1, 1, 1);

INSERT INTO [ItemLocations] ([LocationId], [LocationName], [LocationPostCode], [ReceiptHeader], [ReceiptFooter], [CentreReceiptHeader], [CentreReceiptFooter], [localSoldLabels], [system], [disabled]) VALUES (1, 'Main site', '', '', '', 1, 0, 0, 0, 0);

INSERT INTO [ItemCategories] ([CategoryId], [CategoryName], [system]) VALUES (1, 'General', 0);
INSERT INTO [weights] ([WeightId], [WeightDescription], [fkCategoryId], [TypeCode]) VALUES (1, 'General item', 1, 'GEN');

-- Item statuses: new items, sold items (discarded, so that a sale dates the
-- item's leaving stock) and refunded items.
INSERT INTO [ItemStatus] ([ItemStatusId], [ItemStatusName], [discarded], [CountAsStock], [AvailableStock], [NotStockAfterDelivery], [QuickPickList], [IsScrap], [IsView], [SequenceValue], [UserLevel], [SortOrder]) VALUES (1, 'In stock', 0, 1, 1, 0, 1, 0, 0, 10, 1, 1);
INSERT INTO [ItemStatus] ([ItemStatusId], [ItemStatusName], [discarded], [CountAsStock], [AvailableStock], [NotStockAfterDelivery], [QuickPickList], [IsScrap], [IsView], [SequenceValue], [UserLevel], [SortOrder]) VALUES (2, 'Sold', 1, 0, 0, 0, 1, 0, 0, 50, 1, 2);
INSERT INTO [ItemStatus] ([ItemStatusId], [ItemStatusName], [discarded], [CountAsStock], [AvailableStock], [NotStockAfterDelivery], [QuickPickList], [IsScrap], [IsView], [SequenceValue], [UserLevel], [SortOrder]) VALUES (3, 'Refunded', 0, 1, 1, 0, 0, 0, 0, 10, 1, 3);

INSERT INTO [AttachmentDescriptions] ([AttachmentDescriptionId], [AttachmentDescription], [SortOrder]) VALUES (1, 'Gift Aid Donor Declaration', 1);
INSERT INTO [AttachmentDescriptions] ([AttachmentDescriptionId], [AttachmentDescription], [SortOrder]) VALUES (2, 'Gift Aid Post-sale letter copy', 2);

INSERT INTO [ItemLabelTemplates] ([ItemLabelTemplateId], [ItemLabelTemplateName], [ItemLabelTemplateCode], [PrintOneLabelPerPart]) VALUES (1, 'Standard item label', '', 0);
INSERT INTO [SoldLabelTemplates] ([SoldLabelTemplateId], [SoldLabelTemplateName], [SoldLabelTemplateCode], [PrintOneLabelPerPart]) VALUES (1, 'Standard sold label', '', 0);

INSERT INTO [vans] ([VanId], [VanName], [VanNotes], [MaxItems], [MaxWeight], [MaxDrops], [AvailableByDefault], [disabled]) VALUES (1, 'Van 1', '', 20, 1000, 6, 1, 0);
INSERT INTO [DropSlots] ([DropSlotId], [DropSlotName], [disabled], [SortOrder]) VALUES (1, 'All day', 0, 1);

-- Placeholders. Their numbers are 0, below every real number.
INSERT INTO [contacts] ([ContactId], [ContactNumber], [system]) VALUES (1, 0, 1);
INSERT INTO [addresses] ([AddressId], [fkContactId], [SortOrder], [system], [calc_FullName], [calc_NameAndAddress]) VALUES (1, 1, 1, 1, '', '(no address)');
INSERT INTO [batches] ([BatchId], [BatchNumber], [system], [BatchNotes]) VALUES (1, 0, 1, '');
INSERT INTO [GiftAidBatches] ([GiftAidBatchId], [GiftAidBatchNumber], [GiftAidBatchDate], [GiftAidBatchNotes], [system]) VALUES (1, 0, '1980-01-01', '', 1);
INSERT INTO [invoices] ([InvoiceId], [InvoiceNumber], [fkInvoiceAddressId], [fkCustomerAddressId], [fkLocationId], [fkInvoiceStatusId], [system], [OutstandingBalance]) VALUES (1, 0, 1, 1, 1, 1, 1, 0);
INSERT INTO [items] ([ItemId], [ItemNumber], [ItemName], [fkItemTypeId], [fkItemStatusId], [fkLocationId], [fkBatchId], [fkSupplierAddressId], [system], [FirstInvoiceId], [LastInvoiceId], [GiftAidLetterSaleInvoiceID]) VALUES (1, 0, '(no item)', 1, 1, 1, 1, 1, 1, 1, 1, 1);

-- The options row: every Default... id names one of the rows above.
INSERT INTO [options] ([OptionsId], [DefaultItemTypeId], [DefaultItemStatusId], [DefaultSoldItemStatusId], [RefundedItemStatusId], [DefaultContactTypeId], [DefaultContactStatusId], [DefaultContactGDPRStatusId], [DefaultHearSourceId], [DefaultRegionId], [DefaultInvoiceStatusId], [DefaultPaymentMethodId], [DefaultItemLabelTemplateId], [DefaultSoldLabelTemplateId], [DefaultItemLocation_Collected], [DefaultItemLocation_Other], [DefaultCollectionVanId], [DefaultCollectionDropSlotId], [DefaultDeliveryVanId], [DefaultDeliveryDropSlotId], [DefaultCollectionGap], [DefaultDeliveryGap], [LowestItemNumber], [LowestInvoiceNumber], [LowestBatchNumber], [MembersMonths], [MaxItemNameLength], [InvoiceCompanyName], [RefundedInvoiceLineText], [NoItemId], [NoBatchId], [NoContactId], [NoAddressId], [NoInvoiceId]) VALUES (1, 1, 1, 2, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, -1, -1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 12, 0, 'Organisation name', 'Refund for [original_line_text]', 1, 1, 1, 1, 1);

INSERT INTO [GDPROptions] ([ContactGDPROptionsId], [fkNewContactGDPRStatusId], [DefaultContactsInteractionAgeDays], [DefaultDropSheetsAgeDays]) VALUES (1, 1, 1460, 365);
