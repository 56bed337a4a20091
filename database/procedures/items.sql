-- Items: the template a new item is made from, and single facts about an item.

-- The item type's template row: name, weight, prices with their VAT codes and methods,
-- default batch number and parts count. No row for an unknown type.
CREATE PROCEDURE sp_weights_selectNewItemTemplateData @weightId int AS
SELECT [WeightDescription], [weight], [DefaultPrice], [DefaultPrice2], [DefaultCostPrice],
  [fkDefaultPriceVatCodeId], [DefaultPriceVatCalcMethod], [DefaultPrice2VatCalcMethod],
  [fkDefaultCostPriceVatCodeId], [DefaultCostPriceVatCalcMethod], [DefaultBatchNumber], [DefaultPartsCount]
FROM [weights] WHERE [WeightId] = @weightId
GO

-- The number of the item with that id; no row when there is none.
CREATE PROCEDURE sp_items_selectItemNumber @itemId int AS
SELECT [ItemNumber] FROM [items] WHERE [ItemId] = @itemId
GO

-- The name of the item with that id; no row when there is none.
CREATE PROCEDURE sp_items_selectItemName @itemId int AS
SELECT [ItemName] FROM [items] WHERE [ItemId] = @itemId
GO

-- The Gift Aid donor type of the contact an address belongs to; no row for an unknown address.
CREATE PROCEDURE sp_addresses_getGiftAidDonorType @addressId int AS
SELECT c.[fkGiftAidDonorTypeId] FROM [addresses] a JOIN [contacts] c ON c.[ContactId] = a.[fkContactId]
WHERE a.[AddressId] = @addressId
GO

-- The item editor's text of an item type: its category, description and type code. No row
-- for an unknown type.
CREATE PROCEDURE sp_itemEditor_selectItemTypeInfo @weightId int AS
SELECT c.[CategoryName], w.[WeightDescription], w.[TypeCode]
FROM [weights] w LEFT JOIN [ItemCategories] c ON c.[CategoryId] = w.[fkCategoryId]
WHERE w.[WeightId] = @weightId
GO
