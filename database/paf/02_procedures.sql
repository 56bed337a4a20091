-- The addresses at a post code, however it was typed ("qx1 1aa", "QX11AA"),
-- in the order they were loaded.
CREATE PROCEDURE sp_paf_selectByPostcode @postCode varchar(20) AS
SELECT [PostCode], [PostTown], [DependantLocality], [DoubleDependentLocality],
       [ThoroughfareDescriptor], [BuildingNumber], [BuildingName], [SubBuildingName],
       [POBox], [DepartmentName], [OrganisationName]
FROM [paf_addresses]
WHERE [PostCodeKey] = UPPER(REPLACE(@postCode, ' ', ''))
ORDER BY [PafAddressId]
GO
