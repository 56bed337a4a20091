-- Administrator accounts. [password] holds "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>";
-- the hash part (64 hex digits) never leaves the database: the client is given the settings
-- before it, hashes the typed password with them and asks whether the result matches.

-- The account's user name, administrator flag and hash settings (empty when the stored text is
-- not such a hash); no row for an unknown user name.
CREATE PROCEDURE sp_admin_selectUser @username nvarchar(100) AS
SELECT TOP 1 UserId, username, admin,
       CASE WHEN [password] LIKE 'pbkdf2-sha256$%' AND LEN([password]) > 65
            THEN LEFT([password], LEN([password]) - 65) ELSE '' END AS passwordSettings
FROM users WHERE username = @username ORDER BY UserId
GO

-- Whether the hash matches the account's stored one (passwordMatches 1 or 0), with the
-- account's user name and administrator flag; no row for an unknown user name.
CREATE PROCEDURE sp_admin_checkPassword @username nvarchar(100), @passwordHash varchar(255) AS
SELECT TOP 1 username, admin,
       CASE WHEN [password] = @passwordHash THEN 1 ELSE 0 END AS passwordMatches
FROM users WHERE username = @username ORDER BY UserId
GO

-- Stores a new hash for the account; the rows affected tell whether the account exists.
CREATE PROCEDURE sp_admin_changePassword @username nvarchar(100), @passwordHash varchar(255) AS
UPDATE users SET [password] = @passwordHash WHERE username = @username
GO

-- The administrators' user names with their hash settings only (empty when the stored text is
-- not such a hash), in the order the accounts were made; the hash part stays in the database.
CREATE PROCEDURE sp_admin_selectAdministrators AS
SELECT UserId, username,
       CASE WHEN [password] LIKE 'pbkdf2-sha256$%' AND LEN([password]) > 65
            THEN LEFT([password], LEN([password]) - 65) ELSE '' END AS passwordSettings
FROM users WHERE admin = 1 ORDER BY UserId
GO
