-- Label printing.

-- Whether the location prints the sold labels of its items on the sold label printer of
-- whichever computer prints them; no row for a location that does not exist.
CREATE PROCEDURE sp_itemLocations_selectLocalSoldLabels @locationId int AS
SELECT [localSoldLabels] FROM [ItemLocations] WHERE [LocationId] = @locationId
GO
