-- Contacts, their addresses and their credit accounts. Row 1 of contacts and
-- of addresses is the "no contact" / "no address" placeholder (system = 1).

-- Restricted data (NiNumber ... DateReferred) is reset by the anonymiser to
-- '', 0, the neutral row 1 and 1980-01-01. Dates of 1980-01-01 mean "none".
CREATE TABLE [contacts] (
  [ContactId] int IDENTITY(1,1) PRIMARY KEY,
  [ContactNumber] int NOT NULL DEFAULT 0,
  [fkContactTypeId] int NOT NULL DEFAULT 1 REFERENCES [ContactTypes]([ContactTypeId]),
  [fkContactStatusId] int NOT NULL DEFAULT 1 REFERENCES [ContactStatus]([ContactStatusId]),
  [fkContactGDPRStatusId] int NOT NULL DEFAULT 1 REFERENCES [ContactGDPRStatus]([ContactGDPRStatusId]),
  [fkGiftAidDonorTypeId] int NOT NULL DEFAULT 1 REFERENCES [GiftAidDonorTypes]([GiftAidDonorTypeId]),
  [fkHearSourceId] int NOT NULL DEFAULT 1 REFERENCES [HearSources]([HearSourceId]),
  [phone] nvarchar(50) NULL DEFAULT '',
  [mobile] nvarchar(50) NULL DEFAULT '',
  [AlternatePhone] nvarchar(50) NULL DEFAULT '',
  [email] nvarchar(255) NULL DEFAULT '',
  [notes] nvarchar(max) NULL DEFAULT '',
  [RestrictedNotes] nvarchar(max) NULL DEFAULT '',
  [DefaultInvoiceRef] nvarchar(24) NULL DEFAULT '',
  [FlagUpContact] bit NOT NULL DEFAULT 0,
  [system] bit NOT NULL DEFAULT 0,
  [calc_CreditBalance] money NOT NULL DEFAULT 0,
  [calc_TotalOutstanding] money NOT NULL DEFAULT 0,
  [LastInteractionDate] datetime NOT NULL DEFAULT '1980-01-01 00:00:00',
  [LastInteractionType] int NOT NULL DEFAULT 0,
  [IsMember] bit NOT NULL DEFAULT 0,
  [MemberNum] nvarchar(50) NULL DEFAULT '',
  [ValidFrom] datetime NOT NULL DEFAULT '1980-01-01 00:00:00',
  [ValidTo] datetime NOT NULL DEFAULT '1980-01-01 00:00:00',
  [GiftAidDeclarationScanned] bit NOT NULL DEFAULT 0,
  [GiftAidDeclarationDate] datetime NOT NULL DEFAULT '1980-01-01 00:00:00',
  [ContactAddedByOperatorId] int NOT NULL DEFAULT -1,
  [ContactAddedDate] datetime NOT NULL DEFAULT '1980-01-01 00:00:00',
  [ContactEditedByOperatorId] int NOT NULL DEFAULT -1,
  [ContactEditedDate] datetime NOT NULL DEFAULT '1980-01-01 00:00:00',
  [MailingList] bit NOT NULL DEFAULT 0,
  [NiNumber] nvarchar(20) NULL DEFAULT '',
  [gender] nvarchar(20) NULL DEFAULT '',
  [MaritalStatus] nvarchar(20) NULL DEFAULT '',
  [NoOfDependants] int NOT NULL DEFAULT 0,
  [AsylumSeeker] bit NOT NULL DEFAULT 0,
  [refugee] bit NOT NULL DEFAULT 0,
  [fkBenefitId] int NOT NULL DEFAULT 1 REFERENCES [benefits]([BenefitId]),
  [fkBenefit2Id] int NOT NULL DEFAULT 1 REFERENCES [benefits]([BenefitId]),
  [fkBenefit3Id] int NOT NULL DEFAULT 1 REFERENCES [benefits]([BenefitId]),
  [ReferredByContactName] nvarchar(100) NULL DEFAULT '',
  [ReferredByPhone] nvarchar(50) NULL DEFAULT '',
  [fkReferredByAgencyId] int NOT NULL DEFAULT 1 REFERENCES [agencies]([AgencyId]),
  [fkCountryOfOriginId] int NOT NULL DEFAULT 1 REFERENCES [countries]([CountryId]),
  [fkEthnicityId] int NOT NULL DEFAULT 1 REFERENCES [ethnicities]([EthnicityId]),
  [DOB] datetime NOT NULL DEFAULT '1980-01-01 00:00:00',
  [DateReferred] datetime NOT NULL DEFAULT '1980-01-01 00:00:00'
);

CREATE UNIQUE INDEX [IX_contacts_ContactNumber] ON [contacts] ([ContactNumber]);
CREATE INDEX [IX_contacts_MemberNum] ON [contacts] ([MemberNum]);

-- SortOrder 1..n within the contact, 1 = primary address; a row inserted
-- without it sorts first (0) until the contact's addresses are renumbered.
CREATE TABLE [addresses] (
  [AddressId] int IDENTITY(1,1) PRIMARY KEY,
  [fkContactId] int NOT NULL REFERENCES [contacts]([ContactId]),
  [SortOrder] int NOT NULL DEFAULT 0,
  [title] nvarchar(50) NULL DEFAULT '',
  [FirstName] nvarchar(100) NULL DEFAULT '',
  [surname] nvarchar(100) NULL DEFAULT '',
  [CompanyName] nvarchar(255) NULL DEFAULT '',
  [address] nvarchar(max) NULL DEFAULT '',
  [PostCode] nvarchar(20) NULL DEFAULT '',
  [fkRegionId] int NOT NULL DEFAULT 1 REFERENCES [regions]([RegionId]),
  [system] bit NOT NULL DEFAULT 0,
  [calc_FullName] nvarchar(400) NULL DEFAULT '',
  [calc_NameAndAddress] nvarchar(max) NULL DEFAULT '',
  [AddressAddedByOperatorId] int NOT NULL DEFAULT -1,
  [AddressAddedDate] datetime NOT NULL DEFAULT '1980-01-01 00:00:00',
  [AddressEditedByOperatorId] int NOT NULL DEFAULT -1,
  [AddressEditedDate] datetime NOT NULL DEFAULT '1980-01-01 00:00:00'
);

CREATE INDEX [IX_addresses_fkContactId_SortOrder] ON [addresses] ([fkContactId], [SortOrder]);
CREATE INDEX [IX_addresses_PostCode] ON [addresses] ([PostCode]);
CREATE INDEX [IX_addresses_surname] ON [addresses] ([surname]);

-- A contact's credit account: balance = sum of InAmount - sum of OutAmount.
CREATE TABLE [CreditTransactions] (
  [CreditTransactionId] int IDENTITY(1,1) PRIMARY KEY,
  [fkContactId] int NOT NULL REFERENCES [contacts]([ContactId]),
  [TransactionDate] datetime NOT NULL DEFAULT '1980-01-01 00:00:00',
  [TransactionDescription] nvarchar(max) NULL DEFAULT '',
  [InAmount] money NOT NULL DEFAULT 0,
  [OutAmount] money NOT NULL DEFAULT 0
);

CREATE INDEX [IX_CreditTransactions_fkContactId_TransactionDate] ON [CreditTransactions] ([fkContactId], [TransactionDate]);
