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

-- When the last-interaction dates tool last ran all the way through, from the options row where
-- the tool writes it; 1980-01-01 when it never has.
CREATE PROCEDURE sp_GDPROptions_lastUpdatedContactInteractionDates AS
SELECT TOP 1 [LastUpdatedContactInteractionDates] FROM [options] ORDER BY [OptionsId]
GO

-- Deletes the contact type; the declared keys refuse it while contacts or the options name it.
CREATE PROCEDURE sp_ContactTypes_deleteContactType @contactTypeId int AS
DELETE FROM [ContactTypes] WHERE [ContactTypeId] = @contactTypeId
GO

-- The contact editor's lists.

-- The items the contact donated or supplied (their supplier address is one of the contact's),
-- newest first, with their first and last sale and their Gift Aid claim. The claim's number is
-- NULL for the "(no claim)" placeholder (batch 1); its period runs from the earliest to the
-- latest sale date of the items frozen in the claim.
CREATE PROCEDURE sp_contactEditor_selectAllDonations @contactId int AS
SELECT i.[ItemNumber], i.[ItemName], i.[DateAdded], s.[ItemStatusName],
  i.[FirstInvoiceSalePrice], i.[FirstInvoiceDate], i.[LastInvoiceSalePrice], i.[LastInvoiceDate],
  CASE WHEN i.[fkGiftAidBatchId] = 1 OR b.[GiftAidBatchId] IS NULL THEN NULL ELSE b.[GiftAidBatchNumber] END
    AS [GiftAidBatchNumber],
  (SELECT MIN(bi.[DateSold]) FROM [GiftAidBatchedItems] bi WHERE bi.[fkBatchId] = i.[fkGiftAidBatchId])
    AS [GiftAidBatchStart],
  (SELECT MAX(bi.[DateSold]) FROM [GiftAidBatchedItems] bi WHERE bi.[fkBatchId] = i.[fkGiftAidBatchId])
    AS [GiftAidBatchEnd],
  g.[GiftAidStatusDescription], a.[calc_NameAndAddress], i.[ItemId]
FROM [items] i
JOIN [addresses] a ON a.[AddressId] = i.[fkSupplierAddressId]
LEFT JOIN [ItemStatus] s ON s.[ItemStatusId] = i.[fkItemStatusId]
LEFT JOIN [GiftAidStatus] g ON g.[GiftAidStatusId] = i.[fkGiftAidStatusId]
LEFT JOIN [GiftAidBatches] b ON b.[GiftAidBatchId] = i.[fkGiftAidBatchId]
WHERE a.[fkContactId] = @contactId AND i.[system] = 0
ORDER BY i.[DateAdded] DESC, i.[ItemNumber] DESC
GO

-- The contact's addresses in its order, the primary address first.
CREATE PROCEDURE sp_contactEditor_selectContactAddressesList @contactId int AS
SELECT [AddressId], [calc_NameAndAddress] FROM [addresses] WHERE [fkContactId] = @contactId
ORDER BY [SortOrder], [AddressId]
GO

-- The drops at the contact's addresses with their van and slot, the latest day first (within a
-- day in slot order).
CREATE PROCEDURE sp_contactEditor_selectContactDrops @contactId int AS
SELECT d.[DropDate], v.[VanName], sl.[DropSlotName], a.[calc_NameAndAddress], d.[DropId]
FROM [drops] d
JOIN [addresses] a ON a.[AddressId] = d.[fkDropAddressId]
LEFT JOIN [vans] v ON v.[VanId] = d.[fkVanId]
LEFT JOIN [DropSlots] sl ON sl.[DropSlotId] = d.[fkDropSlotId]
WHERE a.[fkContactId] = @contactId
ORDER BY d.[DropDate] DESC, sl.[SortOrder], d.[DropId]
GO

-- The invoices made out to the contact's addresses (the invoice address, as the contact's total
-- outstanding counts them), the latest first.
CREATE PROCEDURE sp_contacts_getContactInvoices @contactId int AS
SELECT inv.[InvoiceNumber], inv.[InvoiceDate], inv.[InvoiceTotal], inv.[OutstandingBalance], l.[LocationName],
  inv.[calc_InvoiceItemNumbers], inv.[InvoiceId]
FROM [invoices] inv
JOIN [addresses] a ON a.[AddressId] = inv.[fkInvoiceAddressId]
LEFT JOIN [ItemLocations] l ON l.[LocationId] = inv.[fkLocationId]
WHERE a.[fkContactId] = @contactId AND inv.[system] = 0
ORDER BY inv.[InvoiceDate] DESC, inv.[InvoiceNumber] DESC
GO

-- The payment transactions of the contact's addresses, the latest first.
CREATE PROCEDURE sp_contacts_getContactTransactions @contactId int AS
SELECT t.[TransId], t.[TransDate], l.[LocationName]
FROM [transactions] t
JOIN [addresses] a ON a.[AddressId] = t.[fkAddressId]
LEFT JOIN [ItemLocations] l ON l.[LocationId] = t.[fkLocationId]
WHERE a.[fkContactId] = @contactId
ORDER BY t.[TransDate] DESC, t.[TransId] DESC
GO
