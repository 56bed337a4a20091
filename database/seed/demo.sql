-- A made-up demo organisation, loaded on top of the reference rows. Later
-- demo_<area>.sql files build on the ids given here. Log in with operator
-- number 1234 (manager, every right); 2222 is a shop operator, 3333 a
-- volunteer, 4444 a disabled account.

-- Operators. Card codes are "OP-" + six capitals + "-" + the id.
INSERT INTO [operators] ([OperatorId], [OperatorName], [OperatorPassword], [LoginBarcode], [OperatorDisabled], [UserLevel], [EditExistingInvoices], [OperatorNotes], [ThemeName],
  [AllowInvoices], [AllowReports], [AllowGiftAid], [AllowFileAttachments], [AllowMoveUpStatusSequence], [AllowDiscardItems], [AllowSellItems],
  [AllowChangeItemsGiftAidStatus], [AllowDeleteItems], [AllowEditAddresses], [AllowDeleteAddresses], [AllowEditContactCredit], [AllowDeleteContacts],
  [AllowAnonymiseContacts], [AllowAccessRestrictedContactData], [AllowAccessRestrictedContactNotes], [AllowEditItemHistory], [AllowAddEditDayNotes],
  [AllowSetDayOptions], [AllowEditAvailableVans], [AllowUseUnavailableVans], [AllowMassDeleteDropSheets], [AllowDeleteInvoices],
  [AllowOpenCashDrawerOnSale], [AllowOpenCashDrawerOnDemand], [AllowEditItemTypes], [AllowEditItemStatuses], [AllowViewOperatorLogs],
  [AllowChangeInvoiceItemStatus], [AllowChangeInvoiceVatCode], [AllowEditItemNames], [AllowEditInvoiceLineDescriptions], [AllowExportData],
  [AllowAppendItemNames], [AllowBulkEditItemProperties], [AllowScriptConsole])
VALUES (1, 'Alex Morgan', '1234', 'OP-KQWZRT-1', 0, 5, 0, 'Centre manager', 'Windows',
  1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1);
INSERT INTO [operators] ([OperatorId], [OperatorName], [OperatorPassword], [LoginBarcode], [OperatorDisabled], [UserLevel], [EditExistingInvoices], [OperatorNotes],
  [AllowInvoices], [AllowReports], [AllowGiftAid], [AllowFileAttachments], [AllowSellItems], [AllowEditAddresses], [AllowEditContactCredit],
  [AllowAddEditDayNotes], [AllowSetDayOptions], [AllowOpenCashDrawerOnSale], [AllowOpenCashDrawerOnDemand], [AllowChangeInvoiceItemStatus],
  [AllowChangeInvoiceVatCode], [AllowEditItemNames], [AllowEditInvoiceLineDescriptions])
VALUES (2, 'Sam Patel', '2222', 'OP-HBNMXE-2', 0, 3, 2, 'Shop supervisor', 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1);
INSERT INTO [operators] ([OperatorId], [OperatorName], [OperatorPassword], [LoginBarcode], [OperatorDisabled], [UserLevel], [EditExistingInvoices], [OperatorNotes],
  [AllowInvoices], [AllowReports], [AllowGiftAid], [AllowFileAttachments], [AllowSellItems], [AllowEditContactCredit], [AllowAddEditDayNotes],
  [AllowSetDayOptions], [AllowOpenCashDrawerOnSale])
VALUES (3, 'Jo Fletcher', '3333', 'OP-PLDSAV-3', 0, 1, 1, 'Volunteer, till only', 1, 0, 0, 1, 1, 0, 0, 0, 1);
INSERT INTO [operators] ([OperatorId], [OperatorName], [OperatorPassword], [LoginBarcode], [OperatorDisabled], [UserLevel], [EditExistingInvoices], [OperatorNotes])
VALUES (4, 'Chris Dale', '4444', 'OP-TYUGFJ-4', 1, 1, 2, 'Left in the spring');

-- Site locations.
UPDATE [ItemLocations] SET [LocationName] = 'Riverside Centre', [LocationPostCode] = 'QX1 1AA',
  [ReceiptHeader] = 'Riverside Reuse Project
Mill Lane, Kestlebury',
  [ReceiptFooter] = 'Served by [operator name]
Thank you!', [localSoldLabels] = 1
WHERE [LocationId] = 1;
INSERT INTO [ItemLocations] ([LocationId], [LocationName], [LocationPostCode], [ReceiptHeader], [ReceiptFooter], [CentreReceiptHeader], [CentreReceiptFooter], [localSoldLabels], [system], [disabled])
VALUES (2, 'Station Road Shop', 'QX1 2BD', 'Riverside Reuse - Station Road Shop', 'Served by [operator name]', 1, 1, 0, 0, 0);
INSERT INTO [ItemLocations] ([LocationId], [LocationName], [LocationPostCode], [ReceiptHeader], [ReceiptFooter], [CentreReceiptHeader], [CentreReceiptFooter], [localSoldLabels], [system], [disabled])
VALUES (3, 'Thornby Warehouse', 'QX2 7HT', '', '', 1, 0, 0, 0, 0);
INSERT INTO [ItemLocations] ([LocationId], [LocationName], [LocationPostCode], [ReceiptHeader], [ReceiptFooter], [CentreReceiptHeader], [CentreReceiptFooter], [localSoldLabels], [system], [disabled])
VALUES (4, 'Old Market Stall', '', '', '', 1, 0, 0, 0, 1);

-- Item statuses beyond the reference three (1 in stock, 2 sold, 3 refunded).
INSERT INTO [ItemStatus] ([ItemStatusId], [ItemStatusName], [discarded], [CountAsStock], [AvailableStock], [NotStockAfterDelivery], [QuickPickList], [IsScrap], [IsView], [SequenceValue], [UserLevel], [SortOrder]) VALUES (4, 'Awaiting electrical test', 0, 1, 0, 0, 1, 0, 0, 5, 1, 4);
INSERT INTO [ItemStatus] ([ItemStatusId], [ItemStatusName], [discarded], [CountAsStock], [AvailableStock], [NotStockAfterDelivery], [QuickPickList], [IsScrap], [IsView], [SequenceValue], [UserLevel], [SortOrder]) VALUES (5, 'Reserved', 0, 1, 0, 1, 1, 0, 0, 20, 1, 5);
INSERT INTO [ItemStatus] ([ItemStatusId], [ItemStatusName], [discarded], [CountAsStock], [AvailableStock], [NotStockAfterDelivery], [QuickPickList], [IsScrap], [IsView], [SequenceValue], [UserLevel], [SortOrder]) VALUES (6, 'On view', 0, 1, 1, 0, 0, 0, 1, 10, 1, 6);
INSERT INTO [ItemStatus] ([ItemStatusId], [ItemStatusName], [discarded], [CountAsStock], [AvailableStock], [NotStockAfterDelivery], [QuickPickList], [IsScrap], [IsView], [SequenceValue], [UserLevel], [SortOrder]) VALUES (7, 'Scrapped', 1, 0, 0, 0, 0, 1, 0, 90, 3, 7);

-- VAT codes and payment methods beyond the reference ones.
INSERT INTO [VatCodes] ([VatCodeId], [VatCodeName], [VatCode], [VatRate], [VatCodeDefault]) VALUES (3, 'Reduced rate', 'R', 5.0000, 0);
INSERT INTO [VatCodes] ([VatCodeId], [VatCodeName], [VatCode], [VatRate], [VatCodeDefault]) VALUES (4, 'Exempt', 'E', 0, 0);
INSERT INTO [VatRoundingPivotDates] ([VatRoundingPivotDateId], [StartDate], [RoundUp]) VALUES (1, '2020-04-01', 1);
INSERT INTO [PaymentMethods] ([PaymentMethodId], [PaymentMethodName], [paymentMethodBackColour], [paymentMethodTextColour], [OpenCashDrawer], [system], [disabled], [SortOrder]) VALUES (2, 'Card', 16744448, 16777215, 0, 0, 0, 2);
INSERT INTO [PaymentMethods] ([PaymentMethodId], [PaymentMethodName], [paymentMethodBackColour], [paymentMethodTextColour], [OpenCashDrawer], [system], [disabled], [SortOrder]) VALUES (3, 'Cheque', 0, 0, 1, 0, 0, 3);
INSERT INTO [PaymentMethods] ([PaymentMethodId], [PaymentMethodName], [paymentMethodBackColour], [paymentMethodTextColour], [OpenCashDrawer], [system], [disabled], [SortOrder]) VALUES (4, 'Gift voucher', 0, 0, 0, 0, 1, 4);
INSERT INTO [PaymentMethods] ([PaymentMethodId], [PaymentMethodName], [paymentMethodBackColour], [paymentMethodTextColour], [OpenCashDrawer], [system], [disabled], [SortOrder]) VALUES (5, 'Contact credit', 0, 0, 0, 1, 0, 5);

INSERT INTO [DiscountReasons] ([DiscountReasonId], [DiscountReasonName], [disabled], [UserLevel], [SortOrder], [system]) VALUES (2, 'Damaged or marked', 0, 1, 2, 0);
INSERT INTO [DiscountReasons] ([DiscountReasonId], [DiscountReasonName], [disabled], [UserLevel], [SortOrder], [system]) VALUES (3, 'Low-income referral', 0, 1, 3, 0);
INSERT INTO [DiscountReasons] ([DiscountReasonId], [DiscountReasonName], [disabled], [UserLevel], [SortOrder], [system]) VALUES (4, 'Manager discretion', 0, 5, 4, 0);
-- Withdrawn: offered only on the lines that already carry it.
INSERT INTO [DiscountReasons] ([DiscountReasonId], [DiscountReasonName], [disabled], [UserLevel], [SortOrder], [system]) VALUES (5, 'Staff discount (withdrawn)', 1, 1, 5, 0);

INSERT INTO [InvoiceStatus] ([InvoiceStatusId], [InvoiceStatusName], [UserLevel]) VALUES (2, 'Awaiting delivery', 1);
INSERT INTO [InvoiceStatus] ([InvoiceStatusId], [InvoiceStatusName], [UserLevel]) VALUES (3, 'Closed', 3);
INSERT INTO [InvoiceStatus] ([InvoiceStatusId], [InvoiceStatusName], [UserLevel]) VALUES (4, 'Cancelled', 2);

-- Vans and drop slots (1 = van 1 and "All day" from the reference rows).
UPDATE [vans] SET [VanName] = 'Blue van', [VanNotes] = 'Tail lift', [MaxItems] = 25, [MaxWeight] = 1200, [MaxDrops] = 4 WHERE [VanId] = 1;
INSERT INTO [vans] ([VanId], [VanName], [VanNotes], [MaxItems], [MaxWeight], [MaxDrops], [AvailableByDefault], [disabled]) VALUES (2, 'White van', 'Two-person crew', 15, 800, 5, 1, 0);
INSERT INTO [vans] ([VanId], [VanName], [VanNotes], [MaxItems], [MaxWeight], [MaxDrops], [AvailableByDefault], [disabled]) VALUES (3, 'Hire van', 'Weekends only', 20, 1000, 3, 0, 0);
INSERT INTO [DropSlots] ([DropSlotId], [DropSlotName], [disabled], [SortOrder]) VALUES (2, 'Morning', 0, 2);
INSERT INTO [DropSlots] ([DropSlotId], [DropSlotName], [disabled], [SortOrder]) VALUES (3, 'Afternoon', 0, 3);
INSERT INTO [DropSlots] ([DropSlotId], [DropSlotName], [disabled], [SortOrder]) VALUES (4, 'Evening', 1, 4);
INSERT INTO [DropOptions] ([DropOptionId], [DropOptionName], [disabled], [SortOrder]) VALUES (1, 'Two-person lift', 0, 1);
INSERT INTO [DropOptions] ([DropOptionId], [DropOptionName], [disabled], [SortOrder]) VALUES (2, 'Stairs, no lift', 0, 2);
INSERT INTO [DropOptions] ([DropOptionId], [DropOptionName], [disabled], [SortOrder]) VALUES (3, 'Call ahead', 0, 3);
INSERT INTO [DayOptions] ([DayOptionId], [DayOptionName], [disabled], [SortOrder]) VALUES (1, 'Short of drivers', 0, 1);
INSERT INTO [DayOptions] ([DayOptionId], [DayOptionName], [disabled], [SortOrder]) VALUES (2, 'Warehouse closed', 0, 2);

-- Item categories and types (category 1 "General" and type 1 are reference rows).
INSERT INTO [ItemCategories] ([CategoryId], [CategoryName], [system]) VALUES (2, 'Furniture', 0);
INSERT INTO [ItemCategories] ([CategoryId], [CategoryName], [system]) VALUES (3, 'Electrical', 0);
INSERT INTO [ItemCategories] ([CategoryId], [CategoryName], [system]) VALUES (4, 'Household', 0);
INSERT INTO [weights] ([WeightId], [WeightDescription], [fkCategoryId], [TypeCode], [weight], [DefaultPartsCount], [DefaultPrice], [DefaultPrice2], [DefaultCostPrice], [MonitorStockLevel], [LowStockTrigger], [StockTarget]) VALUES (2, 'Sofa', 2, 'SOF', 40, 1, 60.00, 45.00, 0, 1, 2, 5);
INSERT INTO [weights] ([WeightId], [WeightDescription], [fkCategoryId], [TypeCode], [weight], [DefaultPartsCount], [DefaultPrice], [DefaultPrice2], [DefaultCostPrice], [MonitorStockLevel], [LowStockTrigger], [StockTarget]) VALUES (3, 'Armchair', 2, 'ARM', 20, 1, 25.00, 20.00, 0, 0, 0, 1);
INSERT INTO [weights] ([WeightId], [WeightDescription], [fkCategoryId], [TypeCode], [weight], [DefaultPartsCount], [DefaultPrice], [DefaultPrice2], [DefaultCostPrice], [MonitorStockLevel], [LowStockTrigger], [StockTarget]) VALUES (4, 'Wardrobe', 2, 'WAR', 55, 2, 45.00, 35.00, 0, 0, 0, 1);
INSERT INTO [weights] ([WeightId], [WeightDescription], [fkCategoryId], [TypeCode], [weight], [DefaultPartsCount], [DefaultPrice], [DefaultPrice2], [DefaultCostPrice], [MonitorStockLevel], [LowStockTrigger], [StockTarget], [PATEmptyWarning]) VALUES (5, 'Washing machine', 3, 'WMC', 65, 1, 80.00, 70.00, 10.00, 1, 1, 3, 1);
INSERT INTO [weights] ([WeightId], [WeightDescription], [fkCategoryId], [TypeCode], [weight], [DefaultPartsCount], [DefaultPrice], [DefaultPrice2], [DefaultCostPrice], [MonitorStockLevel], [LowStockTrigger], [StockTarget], [PATEmptyWarning]) VALUES (6, 'Fridge freezer', 3, 'FRF', 60, 1, 75.00, 65.00, 10.00, 1, 1, 2, 1);
INSERT INTO [weights] ([WeightId], [WeightDescription], [fkCategoryId], [TypeCode], [weight], [DefaultPartsCount], [DefaultPrice], [DefaultPrice2], [DefaultCostPrice], [MonitorStockLevel], [LowStockTrigger], [StockTarget]) VALUES (7, 'Kitchen table', 2, 'TAB', 25, 1, 30.00, 25.00, 0, 0, 0, 1);
INSERT INTO [weights] ([WeightId], [WeightDescription], [fkCategoryId], [TypeCode], [weight], [DefaultPartsCount], [DefaultPrice], [DefaultPrice2], [DefaultCostPrice], [MonitorStockLevel], [LowStockTrigger], [StockTarget], [fkDefaultPriceVatCodeId]) VALUES (8, 'Box of crockery', 4, 'CRK', 8.5, 1, 5.00, 5.00, 0, 0, 0, 1, 2);

INSERT INTO [batches] ([BatchId], [BatchNumber], [system], [BatchNotes]) VALUES (2, 1, 0, 'House clearance, Mill Lane');

INSERT INTO [ServiceCategories] ([ServiceCategoryId], [ServiceCategoryName]) VALUES (1, 'Delivery');
INSERT INTO [ServiceCategories] ([ServiceCategoryId], [ServiceCategoryName]) VALUES (2, 'Repairs');
INSERT INTO [services] ([ServiceId], [ServiceNumber], [ServiceName], [ServiceNotes], [ServicePrice], [fkPriceVatCodeId], [PriceVatCalcMethod], [fkServiceCategoryId], [SortOrder], [disabled]) VALUES (1, 1, 'Local delivery', 'Within the town', 15.00, -1, 1, 1, 1, 0);
INSERT INTO [services] ([ServiceId], [ServiceNumber], [ServiceName], [ServiceNotes], [ServicePrice], [fkPriceVatCodeId], [PriceVatCalcMethod], [fkServiceCategoryId], [SortOrder], [disabled]) VALUES (2, 2, 'Delivery outside town', '', 25.00, -1, 1, 1, 2, 0);
INSERT INTO [services] ([ServiceId], [ServiceNumber], [ServiceName], [ServiceNotes], [ServicePrice], [fkPriceVatCodeId], [PriceVatCalcMethod], [fkServiceCategoryId], [SortOrder], [disabled]) VALUES (3, 3, 'Appliance safety test', '', 7.50, 1, 0, 2, 1, 0);

INSERT INTO [AttachmentDescriptions] ([AttachmentDescriptionId], [AttachmentDescription], [SortOrder]) VALUES (3, 'Drop sheet', 3);
INSERT INTO [AttachmentDescriptions] ([AttachmentDescriptionId], [AttachmentDescription], [SortOrder]) VALUES (4, 'Photo', 4);

-- Contact lookups beyond the reference rows.
INSERT INTO [ContactTypes] ([ContactTypeId], [ContactTypeName], [MinTitleLen], [MinFirstNameLen], [MinSurnameLen], [MinCompanyNameLen], [MinAddressLen], [MinPostCodeLen]) VALUES (2, 'Organisation', 0, 0, 0, 3, 5, 5);
INSERT INTO [ContactTypes] ([ContactTypeId], [ContactTypeName], [MinTitleLen], [MinFirstNameLen], [MinSurnameLen], [MinCompanyNameLen], [MinAddressLen], [MinPostCodeLen]) VALUES (3, 'Referred client', 1, 1, 2, 0, 5, 5);
INSERT INTO [ContactStatus] ([ContactStatusId], [StatusDescription], [UserLevel]) VALUES (2, 'Do not deliver', 3);
INSERT INTO [ContactGDPRStatus] ([ContactGDPRStatusId], [ContactGDPRStatusName]) VALUES (2, 'Consent given');
INSERT INTO [ContactGDPRStatus] ([ContactGDPRStatusId], [ContactGDPRStatusName]) VALUES (3, 'Anonymised');
INSERT INTO [HearSources] ([HearSourceId], [HearSourceName]) VALUES (2, 'Leaflet');
INSERT INTO [HearSources] ([HearSourceId], [HearSourceName]) VALUES (3, 'Word of mouth');
INSERT INTO [regions] ([RegionId], [RegionName], [system]) VALUES (2, 'Kestlebury town', 0);
INSERT INTO [regions] ([RegionId], [RegionName], [system]) VALUES (3, 'Thornby and villages', 0);
INSERT INTO [agencies] ([AgencyId], [AgencyName], [disabled]) VALUES (2, 'Kestlebury Housing Support', 0);
INSERT INTO [benefits] ([BenefitId], [BenefitName], [disabled], [system]) VALUES (2, 'Income support', 0, 0);
INSERT INTO [countries] ([CountryId], [CountryName], [disabled], [system]) VALUES (2, 'United Kingdom', 0, 0);
INSERT INTO [ethnicities] ([EthnicityId], [EthnicityName], [disabled], [system]) VALUES (2, 'Prefer not to say', 0, 0);
-- More rows for the administration lists: some named by the contacts below, some unused
-- (agency 4 is named by nobody).
INSERT INTO [ContactStatus] ([ContactStatusId], [StatusDescription], [UserLevel]) VALUES (3, 'On hold', 2);
INSERT INTO [ContactStatus] ([ContactStatusId], [StatusDescription], [UserLevel]) VALUES (4, 'Volunteer', 1);
INSERT INTO [ContactGDPRStatus] ([ContactGDPRStatusId], [ContactGDPRStatusName]) VALUES (4, 'Consent withdrawn');
INSERT INTO [HearSources] ([HearSourceId], [HearSourceName]) VALUES (4, 'Website');
INSERT INTO [HearSources] ([HearSourceId], [HearSourceName]) VALUES (5, 'Local newspaper');
INSERT INTO [regions] ([RegionId], [RegionName], [system]) VALUES (4, 'Marsh End', 0);
INSERT INTO [regions] ([RegionId], [RegionName], [system]) VALUES (5, 'Upper Kestlebury', 0);
INSERT INTO [agencies] ([AgencyId], [AgencyName], [disabled]) VALUES (3, 'Thornby Family Centre', 0);
INSERT INTO [agencies] ([AgencyId], [AgencyName], [disabled]) VALUES (4, 'Riverside Tenancy Project', 0);
INSERT INTO [benefits] ([BenefitId], [BenefitName], [disabled], [system]) VALUES (3, 'Pension credit', 0, 0);
INSERT INTO [benefits] ([BenefitId], [BenefitName], [disabled], [system]) VALUES (4, 'Housing benefit', 0, 0);
INSERT INTO [countries] ([CountryId], [CountryName], [disabled], [system]) VALUES (3, 'Ireland', 0, 0);
INSERT INTO [countries] ([CountryId], [CountryName], [disabled], [system]) VALUES (4, 'Poland', 0, 0);
INSERT INTO [ethnicities] ([EthnicityId], [EthnicityName], [disabled], [system]) VALUES (3, 'White', 0, 0);
INSERT INTO [ethnicities] ([EthnicityId], [EthnicityName], [disabled], [system]) VALUES (4, 'Mixed or multiple', 0, 0);

-- Contacts and their addresses (names, numbers and addresses are made up).
INSERT INTO [contacts] ([ContactId], [ContactNumber], [fkContactTypeId], [fkContactStatusId], [fkContactGDPRStatusId], [fkGiftAidDonorTypeId], [fkHearSourceId], [phone], [mobile], [email], [notes], [MailingList], [GiftAidDeclarationScanned], [GiftAidDeclarationDate], [ContactAddedByOperatorId], [ContactAddedDate], [ContactEditedByOperatorId], [ContactEditedDate])
VALUES (2, 1, 1, 1, 2, 3, 2, '01632 960201', '07700 900201', 'ann.hollis@example.com', 'Donates regularly', 1, 0, '2024-02-12', 1, '2024-02-12 10:15:00', 1, '2024-02-12 10:15:00');
INSERT INTO [contacts] ([ContactId], [ContactNumber], [fkContactTypeId], [fkContactStatusId], [fkContactGDPRStatusId], [fkGiftAidDonorTypeId], [fkHearSourceId], [phone], [mobile], [email], [ContactAddedByOperatorId], [ContactAddedDate], [ContactEditedByOperatorId], [ContactEditedDate])
VALUES (3, 2, 1, 1, 1, 1, 3, '01632 960202', '', '', 2, '2024-03-05 14:40:00', 2, '2024-03-05 14:40:00');
INSERT INTO [contacts] ([ContactId], [ContactNumber], [fkContactTypeId], [fkContactStatusId], [fkContactGDPRStatusId], [fkGiftAidDonorTypeId], [fkHearSourceId], [phone], [email], [DefaultInvoiceRef], [ContactAddedByOperatorId], [ContactAddedDate], [ContactEditedByOperatorId], [ContactEditedDate])
VALUES (4, 3, 2, 1, 2, 1, 1, '01632 960203', 'office@thornby-joinery.example', 'TJ-ORDERS', 1, '2024-04-20 09:00:00', 1, '2024-04-20 09:00:00');
INSERT INTO [contacts] ([ContactId], [ContactNumber], [fkContactTypeId], [fkContactStatusId], [fkContactGDPRStatusId], [fkGiftAidDonorTypeId], [fkHearSourceId], [mobile], [FlagUpContact], [RestrictedNotes], [fkBenefitId], [fkReferredByAgencyId], [DateReferred], [ContactAddedByOperatorId], [ContactAddedDate], [ContactEditedByOperatorId], [ContactEditedDate])
VALUES (5, 4, 3, 1, 2, 1, 1, '07700 900204', 1, 'Ground floor only', 2, 2, '2024-05-02', 2, '2024-05-02 11:30:00', 2, '2024-05-02 11:30:00');

INSERT INTO [addresses] ([AddressId], [fkContactId], [SortOrder], [title], [FirstName], [surname], [CompanyName], [address], [PostCode], [fkRegionId], [calc_FullName], [calc_NameAndAddress], [AddressAddedByOperatorId], [AddressAddedDate], [AddressEditedByOperatorId], [AddressEditedDate])
VALUES (2, 2, 1, 'Mrs', 'Ann', 'Hollis', '', '3 Mill Lane
Millbrook
Kestlebury', 'QX1 1AA', 2, 'Mrs Ann Hollis', 'Mrs Ann Hollis, 3 Mill Lane, Millbrook, Kestlebury, QX1 1AA', 1, '2024-02-12 10:15:00', 1, '2024-02-12 10:15:00');
INSERT INTO [addresses] ([AddressId], [fkContactId], [SortOrder], [title], [FirstName], [surname], [CompanyName], [address], [PostCode], [fkRegionId], [calc_FullName], [calc_NameAndAddress], [AddressAddedByOperatorId], [AddressAddedDate], [AddressEditedByOperatorId], [AddressEditedDate])
VALUES (3, 2, 2, 'Mrs', 'Ann', 'Hollis', '', 'Flat 2, Weaver House
14 Station Road
Kestlebury', 'QX1 2BD', 2, 'Mrs Ann Hollis', 'Mrs Ann Hollis, Flat 2, Weaver House, 14 Station Road, Kestlebury, QX1 2BD', 1, '2024-06-01 12:00:00', 1, '2024-06-01 12:00:00');
INSERT INTO [addresses] ([AddressId], [fkContactId], [SortOrder], [title], [FirstName], [surname], [CompanyName], [address], [PostCode], [fkRegionId], [calc_FullName], [calc_NameAndAddress], [AddressAddedByOperatorId], [AddressAddedDate], [AddressEditedByOperatorId], [AddressEditedDate])
VALUES (4, 3, 1, 'Mr', 'Tom', 'Ashby', '', '7 Mill Lane
Millbrook
Kestlebury', 'QX1 1AA', 2, 'Mr Tom Ashby', 'Mr Tom Ashby, 7 Mill Lane, Millbrook, Kestlebury, QX1 1AA', 2, '2024-03-05 14:40:00', 2, '2024-03-05 14:40:00');
INSERT INTO [addresses] ([AddressId], [fkContactId], [SortOrder], [title], [FirstName], [surname], [CompanyName], [address], [PostCode], [fkRegionId], [calc_FullName], [calc_NameAndAddress], [AddressAddedByOperatorId], [AddressAddedDate], [AddressEditedByOperatorId], [AddressEditedDate])
VALUES (5, 4, 1, '', 'Dana', 'Whitlow', 'Thornby Joinery Ltd', 'Unit 3
Riverside Trading Estate
Thornby Green
Kestlebury', 'QX2 7HT', 3, 'Dana Whitlow', 'Dana Whitlow, Thornby Joinery Ltd, Unit 3, Riverside Trading Estate, Thornby Green, Kestlebury, QX2 7HT', 1, '2024-04-20 09:00:00', 1, '2024-04-20 09:00:00');
INSERT INTO [addresses] ([AddressId], [fkContactId], [SortOrder], [title], [FirstName], [surname], [CompanyName], [address], [PostCode], [fkRegionId], [calc_FullName], [calc_NameAndAddress], [AddressAddedByOperatorId], [AddressAddedDate], [AddressEditedByOperatorId], [AddressEditedDate])
VALUES (6, 5, 1, 'Ms', 'Rita', 'Okafor', '', 'Flat 4, Weaver House
14 Station Road
Kestlebury', 'QX1 2BD', 2, 'Ms Rita Okafor', 'Ms Rita Okafor, Flat 4, Weaver House, 14 Station Road, Kestlebury, QX1 2BD', 2, '2024-05-02 11:30:00', 2, '2024-05-02 11:30:00');

INSERT INTO [CreditTransactions] ([CreditTransactionId], [fkContactId], [TransactionDate], [TransactionDescription], [InAmount], [OutAmount]) VALUES (1, 5, '2024-05-02', 'Referral credit', 50.00, 0);
UPDATE [contacts] SET [calc_CreditBalance] = 50.00 WHERE [ContactId] = 5;

-- The organisation's options, naming the rows above.
UPDATE [options] SET
  [InvoiceDeptName] = 'Furniture Reuse',
  [InvoiceCompanyName] = 'Riverside Reuse Project',
  [InvoiceAddress] = 'The Old Granary
Mill Lane
Kestlebury',
  [InvoicePostCode] = 'QX1 1AA',
  [InvoicePhone] = '01632 960100',
  [InvoiceFax] = '',
  [InvoiceEmail] = 'info@riverside-reuse.example',
  [InvoiceWeb] = 'www.riverside-reuse.example',
  [InvoiceFooter] = 'Thank you for supporting the Riverside Reuse Project.',
  [DropSheetFooter] = 'Please check every item before signing.',
  [GiftAidLetterText] = 'Dear [donor_name],

Thank you for giving your goods to the Riverside Reuse Project. As you agreed on your Gift Aid declaration, we sold them on your behalf; in the tax year ending [tax_year_end_date] they raised:

[items_bullets_detailed]
Total proceeds: £[total_proceeds]

Unless you tell us otherwise within 21 days of the date of this letter, we will claim Gift Aid of £[total_claimed] on these proceeds, which makes your gift worth £[items_plus_extra_total] to us.

Please tell us if you would rather we did not claim Gift Aid on these sales, or if you no longer pay enough Income Tax or Capital Gains Tax to cover the Gift Aid on all your donations in that tax year.

With thanks from everyone at the Riverside Reuse Project',
  [ScrapText] = 'SCRAP',
  [ViewText] = 'ON VIEW',
  [DefaultItemTypeId] = 2,
  [DefaultItemStatusId] = 1,
  [DefaultSoldItemStatusId] = 2,
  [RefundedItemStatusId] = 3,
  [DefaultContactTypeId] = 1,
  [DefaultContactStatusId] = 1,
  [DefaultContactGDPRStatusId] = 1,
  [DefaultHearSourceId] = 1,
  [DefaultRegionId] = 1,
  [DefaultInvoiceStatusId] = 1,
  [DefaultPaymentMethodId] = 1,
  [DefaultItemLocation_Collected] = 3,
  [DefaultItemLocation_Other] = -1,
  [DefaultCollectionVanId] = 1,
  [DefaultCollectionDropSlotId] = 2,
  [DefaultDeliveryVanId] = 2,
  [DefaultDeliveryDropSlotId] = 3,
  [DefaultCollectionGap] = 2,
  [DefaultDeliveryGap] = 3,
  [LowestItemNumber] = 1000,
  [LowestInvoiceNumber] = 500,
  [LowestBatchNumber] = 1,
  [MembersMonths] = 12,
  [MaxItemNameLength] = 60,
  [DaysToElectricalRetest] = 365,
  [YearEndDay] = 31,
  [YearEndMonth] = 3,
  [GiftAidItemsBeforeDeclarationDays] = 28,
  [LogActivity] = 1,
  [UseDualPricing] = 1,
  [UsePostCodeMatching] = 1,
  [ShowPATNumberOnInvoices] = 1,
  [showDiscountOnInvoices] = 1,
  [RequireReasonForDiscounts] = 1,
  [ShowDualPriceDiscountButtons] = 1,
  [ShowPaymentsOnInvoices] = 1,
  [InvoicesPrintBarcodes] = 1,
  [AutomaticPaymentMethod] = 1,
  [AllowTransactionUnderPayments] = 1,
  [ReceiptsPrintBarcodes] = 1,
  [DailySummaryShowPaymentMethods] = 1,
  [DailySummaryShowInvoicesBreakdown] = 1,
  [RefundButtonsEnabled] = 1,
  [PrintItemWeightsOnDropSheets] = 1,
  [PrintInvoiceNumbersOnDropSheets] = 1,
  [DropSheetsPrintBarcodes] = 1,
  [DropSheetGiftAidDeclarationReminders] = 1,
  [UseCustomDropColours] = 1,
  [ShowDropRevenue] = 1,
  [DropCollectionBackColour] = 13434828,
  [DropCollectionTextColour] = 0,
  [DropDeliveryBackColour] = 16764057,
  [DropDeliveryTextColour] = 0,
  [DropMixedBackColour] = 10079487,
  [DropMixedTextColour] = 0
WHERE [OptionsId] = 1;

UPDATE [GDPROptions] SET [RemoveContactAddress] = 1, [RemoveContactRestrictedData] = 1, [RemoveContactNotes] = 1,
  [DontAnonymiseGiftAidDonors] = 1, [ChangeContactGDPRStatus] = 1, [fkNewContactGDPRStatusId] = 3
WHERE [ContactGDPROptionsId] = 1;
