-- Looking a record up by the number printed on it.

CREATE PROCEDURE sp_items_selectItemIdForNumber @itemNumber int AS
SELECT [ItemId] FROM [items] WHERE [ItemNumber] = @itemNumber ORDER BY [ItemId]
GO
