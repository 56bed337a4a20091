-- The postcode database: one row per postal address. PostCodeKey is the post
-- code in upper case without blanks, the form the look-up compares.
CREATE TABLE [paf_addresses] (
  [PafAddressId] int IDENTITY(1,1) PRIMARY KEY,
  [PostCodeKey] varchar(10) NOT NULL,
  [PostCode] varchar(10) NOT NULL,
  [PostTown] nvarchar(50) NULL DEFAULT '',
  [DependantLocality] nvarchar(50) NULL DEFAULT '',
  [DoubleDependentLocality] nvarchar(50) NULL DEFAULT '',
  [ThoroughfareDescriptor] nvarchar(100) NULL DEFAULT '',
  [BuildingNumber] nvarchar(10) NULL DEFAULT '',
  [BuildingName] nvarchar(100) NULL DEFAULT '',
  [SubBuildingName] nvarchar(100) NULL DEFAULT '',
  [POBox] nvarchar(10) NULL DEFAULT '',
  [DepartmentName] nvarchar(100) NULL DEFAULT '',
  [OrganisationName] nvarchar(100) NULL DEFAULT ''
);

CREATE INDEX [IX_paf_addresses_PostCodeKey] ON [paf_addresses] ([PostCodeKey]);
