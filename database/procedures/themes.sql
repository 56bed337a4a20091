-- The operator's colour theme: a style name, or "Windows" for the default look.

CREATE PROCEDURE sp_operators_selectOperatorTheme @operatorId int AS
SELECT [ThemeName] FROM [operators] WHERE [OperatorId] = @operatorId
GO

CREATE PROCEDURE sp_operators_updateOperatorTheme @operatorId int, @themeName nvarchar(100) AS
UPDATE [operators] SET [ThemeName] = @themeName WHERE [OperatorId] = @operatorId
GO
