-- The addresses at a post code, however it was typed ("qx1 1aa", "QX11AA"),
-- in the order they were loaded.
CREATE PROCEDURE sp_paf_selectByPostcode @postCode varchar(20) AS
-- The key is worked out first, so that the select compares the column with a value of its own
-- type and reads it through its index on either engine.
DECLARE @key varchar(20)
SET @key = UPPER(REPLACE(@postCode, ' ', ''))
SELECT [PostCode], [PostTown], [DependantLocality], [DoubleDependentLocality],
       [ThoroughfareDescriptor], [BuildingNumber], [BuildingName], [SubBuildingName],
       [POBox], [DepartmentName], [OrganisationName]
FROM [paf_addresses]
WHERE [PostCodeKey] = @key
ORDER BY [PafAddressId]
GO
