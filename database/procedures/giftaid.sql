-- Gift Aid stages. An item's stage follows from its Gift Aid status (1 not Gift Aid, 2 Gift Aid
-- without a post-sale letter, 3 letter sent, 4, 5 and 7 cancelled, 6 claimed), its claim (1 = the
-- "(no claim)" placeholder) and its sale: an item is sold once its first invoice is a real one,
-- neither the options' NoInvoiceId nor -1. Every stage list returns the same columns, one row per
-- item; the donor is the contact of the item's supplier address.

-- Gift Aid items not yet sold, by item number.
CREATE PROCEDURE sp_giftAId_selectUnsoldItems AS
  DECLARE @noInvoiceId int
  SELECT @noInvoiceId = NoInvoiceId FROM options WHERE OptionsId = 1
  SELECT i.[ItemId], i.[ItemNumber], ct.[ContactId], i.[FirstInvoiceId], i.[FirstInvoiceDate],
    i.[FirstInvoiceSalePrice], i.[LastInvoiceId], i.[LastInvoiceDate], i.[LastInvoiceSalePrice],
    w.[TypeCode], c.[CategoryName], i.[ItemName], i.[ItemPrice], s.[ItemStatusName], i.[DateAdded],
    a.[calc_NameAndAddress], ct.[ContactNumber], ct.[email], ct.[GiftAidDeclarationScanned], l.[LocationName]
  FROM [items] i
    JOIN [weights] w ON w.[WeightId] = i.[fkItemTypeId]
    LEFT JOIN [ItemCategories] c ON c.[CategoryId] = w.[fkCategoryId]
    JOIN [ItemStatus] s ON s.[ItemStatusId] = i.[fkItemStatusId]
    JOIN [ItemLocations] l ON l.[LocationId] = i.[fkLocationId]
    JOIN [addresses] a ON a.[AddressId] = i.[fkSupplierAddressId]
    JOIN [contacts] ct ON ct.[ContactId] = a.[fkContactId]
  WHERE i.[system] = 0 AND i.[fkGiftAidStatusId] = 2
    AND (i.[FirstInvoiceId] = @noInvoiceId OR i.[FirstInvoiceId] = -1)
  ORDER BY i.[ItemNumber]
GO

-- Gift Aid items sold and still without a post-sale letter. @sortOrder 'contactNumber': by
-- contact number, then item number; 'invoiceDate': by sale date, then contact number. The sale
-- is the first invoice when the options' GiftAidUseFirstInvoice is on, else the last; the range
-- @saleDateStart to @saleDateEnd holds both of its days, whole.
CREATE PROCEDURE sp_giftAId_selectNoLetterItems @sortOrder varchar(20) = 'contactNumber',
  @saleDateStart datetime = NULL, @saleDateEnd datetime = NULL AS
  DECLARE @noInvoiceId int, @useFirst bit, @byDate bit
  SELECT @noInvoiceId = NoInvoiceId, @useFirst = GiftAidUseFirstInvoice FROM options WHERE OptionsId = 1
  SET @byDate = 0
  IF UPPER(@sortOrder) = 'INVOICEDATE' SET @byDate = 1
  SELECT i.[ItemId], i.[ItemNumber], ct.[ContactId], i.[FirstInvoiceId], i.[FirstInvoiceDate],
    i.[FirstInvoiceSalePrice], i.[LastInvoiceId], i.[LastInvoiceDate], i.[LastInvoiceSalePrice],
    w.[TypeCode], c.[CategoryName], i.[ItemName], i.[ItemPrice], s.[ItemStatusName], i.[DateAdded],
    a.[calc_NameAndAddress], ct.[ContactNumber], ct.[email], ct.[GiftAidDeclarationScanned], l.[LocationName]
  FROM [items] i
    JOIN [weights] w ON w.[WeightId] = i.[fkItemTypeId]
    LEFT JOIN [ItemCategories] c ON c.[CategoryId] = w.[fkCategoryId]
    JOIN [ItemStatus] s ON s.[ItemStatusId] = i.[fkItemStatusId]
    JOIN [ItemLocations] l ON l.[LocationId] = i.[fkLocationId]
    JOIN [addresses] a ON a.[AddressId] = i.[fkSupplierAddressId]
    JOIN [contacts] ct ON ct.[ContactId] = a.[fkContactId]
  WHERE i.[system] = 0 AND i.[fkGiftAidStatusId] = 2 AND i.[GiftAidPostSaleLetterSent] = 0
    AND i.[FirstInvoiceId] <> @noInvoiceId AND i.[FirstInvoiceId] <> -1
    AND (@saleDateStart IS NULL OR CASE WHEN @useFirst = 1 THEN i.[FirstInvoiceDate] ELSE i.[LastInvoiceDate] END
      >= @saleDateStart)
    AND (@saleDateEnd IS NULL OR CASE WHEN @useFirst = 1 THEN i.[FirstInvoiceDate] ELSE i.[LastInvoiceDate] END
      < DATEADD(day, 1, @saleDateEnd))
  ORDER BY CASE WHEN @byDate = 1 THEN
      CASE WHEN @useFirst = 1 THEN i.[FirstInvoiceDate] ELSE i.[LastInvoiceDate] END END,
    ct.[ContactNumber], i.[ItemNumber]
GO

-- Items whose post-sale letter is less than 21 days old (counted in whole days), still
-- unclaimed: the donor may still opt out.
CREATE PROCEDURE sp_giftAid_selectWaitingItems AS
  SELECT i.[ItemId], i.[ItemNumber], ct.[ContactId], i.[FirstInvoiceId], i.[FirstInvoiceDate],
    i.[FirstInvoiceSalePrice], i.[LastInvoiceId], i.[LastInvoiceDate], i.[LastInvoiceSalePrice],
    w.[TypeCode], c.[CategoryName], i.[ItemName], i.[ItemPrice], s.[ItemStatusName], i.[DateAdded],
    a.[calc_NameAndAddress], ct.[ContactNumber], ct.[email], ct.[GiftAidDeclarationScanned], l.[LocationName]
  FROM [items] i
    JOIN [weights] w ON w.[WeightId] = i.[fkItemTypeId]
    LEFT JOIN [ItemCategories] c ON c.[CategoryId] = w.[fkCategoryId]
    JOIN [ItemStatus] s ON s.[ItemStatusId] = i.[fkItemStatusId]
    JOIN [ItemLocations] l ON l.[LocationId] = i.[fkLocationId]
    JOIN [addresses] a ON a.[AddressId] = i.[fkSupplierAddressId]
    JOIN [contacts] ct ON ct.[ContactId] = a.[fkContactId]
  WHERE i.[system] = 0 AND i.[fkGiftAidStatusId] = 3 AND i.[fkGiftAidBatchId] = 1
    AND DATEDIFF(day, i.[GiftAidPostLetterDate], GETDATE()) < 21
  ORDER BY ct.[ContactNumber], i.[ItemNumber]
GO

-- Items whose post-sale letter is 21 or more days old, still unclaimed: ready to be claimed.
CREATE PROCEDURE sp_giftAId_selectReadyItems AS
  SELECT i.[ItemId], i.[ItemNumber], ct.[ContactId], i.[FirstInvoiceId], i.[FirstInvoiceDate],
    i.[FirstInvoiceSalePrice], i.[LastInvoiceId], i.[LastInvoiceDate], i.[LastInvoiceSalePrice],
    w.[TypeCode], c.[CategoryName], i.[ItemName], i.[ItemPrice], s.[ItemStatusName], i.[DateAdded],
    a.[calc_NameAndAddress], ct.[ContactNumber], ct.[email], ct.[GiftAidDeclarationScanned], l.[LocationName]
  FROM [items] i
    JOIN [weights] w ON w.[WeightId] = i.[fkItemTypeId]
    LEFT JOIN [ItemCategories] c ON c.[CategoryId] = w.[fkCategoryId]
    JOIN [ItemStatus] s ON s.[ItemStatusId] = i.[fkItemStatusId]
    JOIN [ItemLocations] l ON l.[LocationId] = i.[fkLocationId]
    JOIN [addresses] a ON a.[AddressId] = i.[fkSupplierAddressId]
    JOIN [contacts] ct ON ct.[ContactId] = a.[fkContactId]
  WHERE i.[system] = 0 AND i.[fkGiftAidStatusId] = 3 AND i.[fkGiftAidBatchId] = 1
    AND DATEDIFF(day, i.[GiftAidPostLetterDate], GETDATE()) >= 21
  ORDER BY ct.[ContactNumber], i.[ItemNumber]
GO

-- Items whose Gift Aid was cancelled, for any of the three reasons.
CREATE PROCEDURE sp_giftAId_selectCancelledItems AS
  SELECT i.[ItemId], i.[ItemNumber], ct.[ContactId], i.[FirstInvoiceId], i.[FirstInvoiceDate],
    i.[FirstInvoiceSalePrice], i.[LastInvoiceId], i.[LastInvoiceDate], i.[LastInvoiceSalePrice],
    w.[TypeCode], c.[CategoryName], i.[ItemName], i.[ItemPrice], s.[ItemStatusName], i.[DateAdded],
    a.[calc_NameAndAddress], ct.[ContactNumber], ct.[email], ct.[GiftAidDeclarationScanned], l.[LocationName]
  FROM [items] i
    JOIN [weights] w ON w.[WeightId] = i.[fkItemTypeId]
    LEFT JOIN [ItemCategories] c ON c.[CategoryId] = w.[fkCategoryId]
    JOIN [ItemStatus] s ON s.[ItemStatusId] = i.[fkItemStatusId]
    JOIN [ItemLocations] l ON l.[LocationId] = i.[fkLocationId]
    JOIN [addresses] a ON a.[AddressId] = i.[fkSupplierAddressId]
    JOIN [contacts] ct ON ct.[ContactId] = a.[fkContactId]
  WHERE i.[system] = 0 AND i.[fkGiftAidStatusId] IN (4, 5, 7)
  ORDER BY ct.[ContactNumber], i.[ItemNumber]
GO

-- One row per unclaimed item of each Gift Aid donor (donor type 3): items not cancelled and not
-- in a claim, those not marked for Gift Aid (status 1) only once sold. The name and address are
-- the item's supplier address, addressSortOrder its place among the contact's addresses. By
-- contact number, then item number.
CREATE PROCEDURE sp_giftAid_getGiftAidedDonorData AS
  DECLARE @noInvoiceId int
  SELECT @noInvoiceId = NoInvoiceId FROM options WHERE OptionsId = 1
  SELECT ct.[ContactId], ct.[ContactNumber], a.[AddressId], t.[ContactTypeName], a.[title], a.[FirstName],
    a.[surname], a.[address], a.[PostCode], ct.[email], i.[FirstInvoiceSalePrice] AS firstInvoiceSalePrice,
    ct.[GiftAidDeclarationScanned],
    (SELECT COUNT(*) FROM [attachments] d WHERE d.[ContactId] = ct.[ContactId]) AS attachmentsCount,
    ct.[notes], i.[fkGiftAidStatusId], a.[SortOrder] AS addressSortOrder
  FROM [items] i
    JOIN [addresses] a ON a.[AddressId] = i.[fkSupplierAddressId]
    JOIN [contacts] ct ON ct.[ContactId] = a.[fkContactId]
    LEFT JOIN [ContactTypes] t ON t.[ContactTypeId] = ct.[fkContactTypeId]
  WHERE i.[system] = 0 AND ct.[fkGiftAidDonorTypeId] = 3 AND i.[fkGiftAidBatchId] = 1
    AND i.[fkGiftAidStatusId] NOT IN (4, 5, 7)
    AND (i.[fkGiftAidStatusId] <> 1 OR (i.[FirstInvoiceId] <> @noInvoiceId AND i.[FirstInvoiceId] <> -1))
  ORDER BY ct.[ContactNumber], i.[ItemNumber]
GO

-- The claim batches: the "(no claim)" placeholder first, then the newest claim first.
CREATE PROCEDURE sp_giftAId_selectGiftAidBatches AS
  SELECT [GiftAidBatchId], [GiftAidBatchNumber], [GiftAidBatchDate]
  FROM [GiftAidBatches]
  ORDER BY CASE WHEN [GiftAidBatchId] = 1 THEN 0 ELSE 1 END, [GiftAidBatchNumber] DESC, [GiftAidBatchId] DESC
GO

-- The address that supplied the item, with its contact: the columns the post-sale letter
-- checks. An item without one (no such item, or its supplier address gone) gives the row of
-- the placeholder address, the options' NoAddressId.
CREATE PROCEDURE sp_giftAid_getItemSupplierAddress @itemId int AS
  DECLARE @addressId int
  SELECT @addressId = a.[AddressId] FROM [items] i JOIN [addresses] a ON a.[AddressId] = i.[fkSupplierAddressId]
  WHERE i.[ItemId] = @itemId
  IF @addressId IS NULL SELECT @addressId = NoAddressId FROM options WHERE OptionsId = 1
  SELECT a.[AddressId], a.[title], a.[FirstName], a.[surname], a.[CompanyName], a.[address], a.[PostCode],
    a.[calc_FullName], a.[calc_NameAndAddress], ct.[ContactId], ct.[ContactNumber]
  FROM [addresses] a
    JOIN [contacts] ct ON ct.[ContactId] = a.[fkContactId]
  WHERE a.[AddressId] = @addressId
GO
