-- Reference tables: the small lookup lists that contacts, items, drops and
-- invoices point at. Row 1 of regions, agencies, benefits, countries and
-- ethnicities is the neutral "none" row; it carries the system flag where the
-- table has one.

CREATE TABLE [_info] (
  [id] varchar(50) PRIMARY KEY NOT NULL,
  [version] int NOT NULL DEFAULT 0
);

CREATE TABLE [regions] (
  [RegionId] int IDENTITY(1,1) PRIMARY KEY,
  [RegionName] nvarchar(100) NULL DEFAULT '',
  [system] bit NOT NULL DEFAULT 0
);

CREATE TABLE [agencies] (
  [AgencyId] int IDENTITY(1,1) PRIMARY KEY,
  [AgencyName] nvarchar(100) NULL DEFAULT '',
  [disabled] bit NOT NULL DEFAULT 0
);

CREATE TABLE [benefits] (
  [BenefitId] int IDENTITY(1,1) PRIMARY KEY,
  [BenefitName] nvarchar(100) NULL DEFAULT '',
  [disabled] bit NOT NULL DEFAULT 0,
  [system] bit NOT NULL DEFAULT 0
);

CREATE TABLE [countries] (
  [CountryId] int IDENTITY(1,1) PRIMARY KEY,
  [CountryName] nvarchar(100) NULL DEFAULT '',
  [disabled] bit NOT NULL DEFAULT 0,
  [system] bit NOT NULL DEFAULT 0
);

CREATE TABLE [ethnicities] (
  [EthnicityId] int IDENTITY(1,1) PRIMARY KEY,
  [EthnicityName] nvarchar(100) NULL DEFAULT '',
  [disabled] bit NOT NULL DEFAULT 0,
  [system] bit NOT NULL DEFAULT 0
);

CREATE TABLE [ContactTypes] (
  [ContactTypeId] int IDENTITY(1,1) PRIMARY KEY,
  [ContactTypeName] nvarchar(100) NULL DEFAULT '',
  [MinTitleLen] int NOT NULL DEFAULT 0,
  [MinFirstNameLen] int NOT NULL DEFAULT 0,
  [MinSurnameLen] int NOT NULL DEFAULT 0,
  [MinCompanyNameLen] int NOT NULL DEFAULT 0,
  [MinAddressLen] int NOT NULL DEFAULT 0,
  [MinPostCodeLen] int NOT NULL DEFAULT 0
);

CREATE TABLE [ContactStatus] (
  [ContactStatusId] int IDENTITY(1,1) PRIMARY KEY,
  [StatusDescription] nvarchar(100) NULL DEFAULT '',
  [UserLevel] int NOT NULL DEFAULT 1
);

CREATE TABLE [ContactGDPRStatus] (
  [ContactGDPRStatusId] int IDENTITY(1,1) PRIMARY KEY,
  [ContactGDPRStatusName] nvarchar(100) NULL DEFAULT ''
);

CREATE TABLE [HearSources] (
  [HearSourceId] int IDENTITY(1,1) PRIMARY KEY,
  [HearSourceName] nvarchar(100) NULL DEFAULT ''
);

-- 2 = call-back, 3 = Gift Aid donor; 6 and 7 also count as donors when
-- contacts are anonymised.
CREATE TABLE [GiftAidDonorTypes] (
  [GiftAidDonorTypeId] int IDENTITY(1,1) PRIMARY KEY,
  [GiftAidDonorTypeName] nvarchar(100) NULL DEFAULT '',
  [SortOrder] int NOT NULL DEFAULT 0
);

-- 1 not Gift Aid, 2 no post-sale letter yet, 3 letter sent, 4/5/7 cancelled,
-- 6 claimed.
CREATE TABLE [GiftAidStatus] (
  [GiftAidStatusId] int IDENTITY(1,1) PRIMARY KEY,
  [GiftAidStatusDescription] nvarchar(100) NULL DEFAULT '',
  [SortOrder] int NOT NULL DEFAULT 0
);

-- VatRate is a percentage (20 % = 20.0000). Exactly one row is the default;
-- VAT codes are never deleted.
CREATE TABLE [VatCodes] (
  [VatCodeId] int IDENTITY(1,1) PRIMARY KEY,
  [VatCodeName] nvarchar(100) NULL DEFAULT '',
  [VatCode] nvarchar(10) NULL DEFAULT '',
  [VatRate] money NOT NULL DEFAULT 0 CHECK ([VatRate] >= 0 AND [VatRate] <= 100),
  [VatCodeDefault] bit NOT NULL DEFAULT 0
);

CREATE TABLE [VatRoundingPivotDates] (
  [VatRoundingPivotDateId] int IDENTITY(1,1) PRIMARY KEY,
  [StartDate] datetime NOT NULL DEFAULT '1980-01-01 00:00:00',
  [RoundUp] bit NOT NULL DEFAULT 0
);

-- Colours are in the toolkit's 0x00BBGGRR encoding; 0 = automatic.
CREATE TABLE [PaymentMethods] (
  [PaymentMethodId] int IDENTITY(1,1) PRIMARY KEY,
  [PaymentMethodName] nvarchar(50) NULL DEFAULT '',
  [paymentMethodBackColour] int NOT NULL DEFAULT 0,
  [paymentMethodTextColour] int NOT NULL DEFAULT 0,
  [OpenCashDrawer] bit NOT NULL DEFAULT 0,
  [system] bit NOT NULL DEFAULT 0,
  [disabled] bit NOT NULL DEFAULT 0,
  [SortOrder] int NOT NULL DEFAULT 0
);

CREATE TABLE [InvoiceStatus] (
  [InvoiceStatusId] int IDENTITY(1,1) PRIMARY KEY,
  [InvoiceStatusName] nvarchar(100) NULL DEFAULT '',
  [UserLevel] int NOT NULL DEFAULT 1
);

-- Row 1 is "no discount reason"; the client uses that id without reading it.
CREATE TABLE [DiscountReasons] (
  [DiscountReasonId] int IDENTITY(1,1) PRIMARY KEY,
  [DiscountReasonName] nvarchar(100) NULL DEFAULT '',
  [disabled] bit NOT NULL DEFAULT 0,
  [UserLevel] int NOT NULL DEFAULT 1,
  [SortOrder] int NOT NULL DEFAULT 0,
  [system] bit NOT NULL DEFAULT 0
);

-- Site locations (shops, warehouses) with their receipt texts.
CREATE TABLE [ItemLocations] (
  [LocationId] int IDENTITY(1,1) PRIMARY KEY,
  [LocationName] nvarchar(100) NULL DEFAULT '',
  [LocationPostCode] nvarchar(20) NULL DEFAULT '',
  [ReceiptHeader] nvarchar(max) NULL DEFAULT '',
  [ReceiptFooter] nvarchar(max) NULL DEFAULT '',
  [CentreReceiptHeader] bit NOT NULL DEFAULT 0,
  [CentreReceiptFooter] bit NOT NULL DEFAULT 0,
  [localSoldLabels] bit NOT NULL DEFAULT 0,
  [system] bit NOT NULL DEFAULT 0,
  [disabled] bit NOT NULL DEFAULT 0
);

CREATE TABLE [ItemCategories] (
  [CategoryId] int IDENTITY(1,1) PRIMARY KEY,
  [CategoryName] nvarchar(100) NULL DEFAULT '',
  [system] bit NOT NULL DEFAULT 0
);

CREATE TABLE [ServiceCategories] (
  [ServiceCategoryId] int IDENTITY(1,1) PRIMARY KEY,
  [ServiceCategoryName] nvarchar(100) NULL DEFAULT ''
);

CREATE TABLE [AttachmentDescriptions] (
  [AttachmentDescriptionId] int IDENTITY(1,1) PRIMARY KEY,
  [AttachmentDescription] nvarchar(100) NULL DEFAULT '',
  [SortOrder] int NOT NULL DEFAULT 0
);

-- Label templates hold EPL2 text with the label tags.
CREATE TABLE [ItemLabelTemplates] (
  [ItemLabelTemplateId] int IDENTITY(1,1) PRIMARY KEY,
  [ItemLabelTemplateName] nvarchar(100) NULL DEFAULT '',
  [ItemLabelTemplateCode] nvarchar(max) NULL DEFAULT '',
  [PrintOneLabelPerPart] bit NOT NULL DEFAULT 0
);

CREATE TABLE [SoldLabelTemplates] (
  [SoldLabelTemplateId] int IDENTITY(1,1) PRIMARY KEY,
  [SoldLabelTemplateName] nvarchar(100) NULL DEFAULT '',
  [SoldLabelTemplateCode] nvarchar(max) NULL DEFAULT '',
  [PrintOneLabelPerPart] bit NOT NULL DEFAULT 0
);

-- A van's capacity is per time slot; MaxWeight in whole kilograms.
CREATE TABLE [vans] (
  [VanId] int IDENTITY(1,1) PRIMARY KEY,
  [VanName] nvarchar(100) NULL DEFAULT '',
  [VanNotes] nvarchar(max) NULL DEFAULT '',
  [MaxItems] int NOT NULL DEFAULT 0,
  [MaxWeight] int NOT NULL DEFAULT 0,
  [MaxDrops] int NOT NULL DEFAULT 0,
  [AvailableByDefault] bit NOT NULL DEFAULT 1,
  [disabled] bit NOT NULL DEFAULT 0
);

CREATE TABLE [DropSlots] (
  [DropSlotId] int IDENTITY(1,1) PRIMARY KEY,
  [DropSlotName] nvarchar(100) NULL DEFAULT '',
  [disabled] bit NOT NULL DEFAULT 0,
  [SortOrder] int NOT NULL DEFAULT 0
);

CREATE TABLE [DropOptions] (
  [DropOptionId] int IDENTITY(1,1) PRIMARY KEY,
  [DropOptionName] nvarchar(100) NULL DEFAULT '',
  [disabled] bit NOT NULL DEFAULT 0,
  [SortOrder] int NOT NULL DEFAULT 0
);

CREATE TABLE [DayOptions] (
  [DayOptionId] int IDENTITY(1,1) PRIMARY KEY,
  [DayOptionName] nvarchar(100) NULL DEFAULT '',
  [disabled] bit NOT NULL DEFAULT 0,
  [SortOrder] int NOT NULL DEFAULT 0
);
