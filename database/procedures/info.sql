-- The identity of the database: checked by the client each time it opens the database.
CREATE PROCEDURE sp_info_selectDatabaseInfo
AS
  SELECT TOP 1 id, version FROM _info
GO
