-- Contacts and their addresses. The client creates a contact and its first address in one
-- transaction and reads the new ids as the identities of the inserts.

-- Inserts one contact with the values given, added and last edited now by the adding operator.
CREATE PROCEDURE sp_contacts_createContact @contactNumber int, @phone nvarchar(50), @alternatePhone nvarchar(50),
  @mobile nvarchar(50), @email nvarchar(255), @notes nvarchar(max), @contactAddedByOperatorId int,
  @contactTypeId int, @contactStatusId int, @contactGDPRStatusId int, @hearSourceId int,
  @giftAidDonorTypeId int, @defaultInvoiceRef nvarchar(24) AS
INSERT INTO [contacts] ([ContactNumber], [phone], [AlternatePhone], [mobile], [email], [notes],
  [fkContactTypeId], [fkContactStatusId], [fkContactGDPRStatusId], [fkHearSourceId], [fkGiftAidDonorTypeId],
  [DefaultInvoiceRef], [ContactAddedByOperatorId], [ContactAddedDate], [ContactEditedByOperatorId], [ContactEditedDate])
VALUES (@contactNumber, @phone, @alternatePhone, @mobile, @email, @notes,
  @contactTypeId, @contactStatusId, @contactGDPRStatusId, @hearSourceId, @giftAidDonorTypeId,
  @defaultInvoiceRef, @contactAddedByOperatorId, GETDATE(), @contactAddedByOperatorId, GETDATE())
GO

-- Removes the contact row; its addresses must have been deleted or moved first.
CREATE PROCEDURE sp_contacts_deleteContact @contactId int AS
DELETE FROM [contacts] WHERE [ContactId] = @contactId
GO

-- Inserts one address of the contact in the first place (SortOrder 1); the caller has moved the
-- contact's other addresses down. The texts are taken whole, as the client composes the row's
-- calc_FullName and calc_NameAndAddress from the same texts.
CREATE PROCEDURE sp_addresses_createAddress @title nvarchar(max), @firstName nvarchar(max), @surname nvarchar(max),
  @companyName nvarchar(max), @address nvarchar(max), @postCode nvarchar(max), @regionId int,
  @addressAddedByOperatorId int, @contactId int AS
INSERT INTO [addresses] ([fkContactId], [SortOrder], [title], [FirstName], [surname], [CompanyName], [address],
  [PostCode], [fkRegionId], [AddressAddedByOperatorId], [AddressAddedDate], [AddressEditedByOperatorId],
  [AddressEditedDate])
VALUES (@contactId, 1, @title, @firstName, @surname, @companyName, @address,
  @postCode, @regionId, @addressAddedByOperatorId, GETDATE(), @addressAddedByOperatorId, GETDATE())
GO

-- Every contact type's name in name order, or with the id that type's name (no row for an
-- unknown id).
CREATE PROCEDURE sp_ContactTypes_selectContactTypeNames @contactTypeId int = NULL AS
IF @contactTypeId IS NULL
  SELECT [ContactTypeId], [ContactTypeName] FROM [ContactTypes] ORDER BY [ContactTypeName]
ELSE
  SELECT [ContactTypeId], [ContactTypeName] FROM [ContactTypes] WHERE [ContactTypeId] = @contactTypeId
GO

-- Every contact type with the fewest characters its address fields need, or with the id that
-- type alone (no row for an unknown id).
CREATE PROCEDURE sp_ContactTypes_selectContactTypes @contactTypeId int = NULL AS
IF @contactTypeId IS NULL
  SELECT [ContactTypeId], [ContactTypeName], [MinTitleLen], [MinFirstNameLen], [MinSurnameLen],
    [MinCompanyNameLen], [MinAddressLen], [MinPostCodeLen]
  FROM [ContactTypes] ORDER BY [ContactTypeName]
ELSE
  SELECT [ContactTypeId], [ContactTypeName], [MinTitleLen], [MinFirstNameLen], [MinSurnameLen],
    [MinCompanyNameLen], [MinAddressLen], [MinPostCodeLen]
  FROM [ContactTypes] WHERE [ContactTypeId] = @contactTypeId
GO

-- The lists of the Add Contact dialog, each in the order it is offered.
CREATE PROCEDURE sp_giftAidDonorTypes_selectTypeNames AS
SELECT [GiftAidDonorTypeId], [GiftAidDonorTypeName] FROM [GiftAidDonorTypes]
ORDER BY [SortOrder], [GiftAidDonorTypeId]
GO

CREATE PROCEDURE sp_contactStatus_selectStatuses AS
SELECT [ContactStatusId], [StatusDescription] FROM [ContactStatus] ORDER BY [StatusDescription]
GO

CREATE PROCEDURE sp_contactGDPRStatus_selectStatuses AS
SELECT [ContactGDPRStatusId], [ContactGDPRStatusName] FROM [ContactGDPRStatus] ORDER BY [ContactGDPRStatusName]
GO

CREATE PROCEDURE sp_hearSources_selectSources AS
SELECT [HearSourceId], [HearSourceName] FROM [HearSources] ORDER BY [HearSourceName]
GO

CREATE PROCEDURE sp_regions_selectRegions AS
SELECT [RegionId], [RegionName] FROM [regions] ORDER BY [RegionName]
GO

-- The stored one-line name and address of the address (also of the "no address" placeholder).
CREATE PROCEDURE sp_address_selectNameAndAddressString @addressId int AS
SELECT [calc_NameAndAddress] FROM [addresses] WHERE [AddressId] = @addressId
GO

-- What the address frame's status line shows of the address's contact.
CREATE PROCEDURE sp_addressPicker_selectStatusFields @addressId int AS
SELECT [contacts].[fkContactTypeId], [contacts].[fkGiftAidDonorTypeId], [contacts].[ContactNumber],
  [contacts].[calc_TotalOutstanding], [contacts].[FlagUpContact]
FROM [addresses] INNER JOIN [contacts] ON [contacts].[ContactId] = [addresses].[fkContactId]
WHERE [addresses].[AddressId] = @addressId
GO

-- The number of the address's contact (no row when the address or its contact is gone).
CREATE PROCEDURE sp_addressPicker_selectContactNumber @addressId int AS
SELECT [contacts].[ContactNumber]
FROM [addresses] INNER JOIN [contacts] ON [contacts].[ContactId] = [addresses].[fkContactId]
WHERE [addresses].[AddressId] = @addressId
GO

-- The post code of the address.
CREATE PROCEDURE sp_address_selectPostCode @addressId int AS
SELECT [PostCode] FROM [addresses] WHERE [AddressId] = @addressId
GO

-- One address's name, lines and post code; no row when there is no such address.
CREATE PROCEDURE sp_address_selectAddresses @addressId int AS
SELECT [calc_FullName], [address], [PostCode] FROM [addresses] WHERE [AddressId] = @addressId
GO

-- The days of contact data age the contacts manager offers first: the GDPR options' own, 1460
-- when their row is missing.
CREATE PROCEDURE sp_GDPROptions_selectDefaultContactsInteractionAgeDays AS
IF EXISTS (SELECT [ContactGDPROptionsId] FROM [GDPROptions])
  SELECT TOP 1 [DefaultContactsInteractionAgeDays] FROM [GDPROptions] ORDER BY [ContactGDPROptionsId]
ELSE
  SELECT 1460 AS [DefaultContactsInteractionAgeDays]
GO

-- Deletes the contact type; the declared keys refuse it while contacts or the options name it.
CREATE PROCEDURE sp_ContactTypes_deleteContactType @contactTypeId int AS
DELETE FROM [ContactTypes] WHERE [ContactTypeId] = @contactTypeId
GO
