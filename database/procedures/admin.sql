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

-- Replaces an account's plain-text password (older databases hold it so) with the given hash,
-- only when the stored text is not a hash and equals @password exactly: letter case and
-- trailing blanks count, which the text collation would ignore, so the texts are compared
-- character by character by their code points. The rows affected tell whether it was replaced;
-- the stored text is never returned.
CREATE PROCEDURE sp_admin_upgradePlainPassword @username nvarchar(100), @password nvarchar(255),
    @passwordHash varchar(255) AS
DECLARE @userId int, @stored nvarchar(255), @a nvarchar(300), @b nvarchar(300)
SELECT @userId = UserId, @stored = [password] FROM users WHERE username = @username
IF @userId IS NULL RETURN
IF @stored LIKE 'pbkdf2-sha256$%' RETURN
-- LEN leaves out trailing blanks; the appended "x" makes them count.
SET @a = @stored + 'x'
SET @b = @password + 'x'
IF LEN(@a) <> LEN(@b) RETURN
WHILE LEN(@a) > 0
BEGIN
  IF UNICODE(@a) <> UNICODE(@b) RETURN
  SET @a = SUBSTRING(@a, 2, LEN(@a))
  SET @b = SUBSTRING(@b, 2, LEN(@b))
END
UPDATE users SET [password] = @passwordHash WHERE UserId = @userId
GO

-- Agencies for the contact editor and the administration lists. An omitted @excludeDisabled
-- means 0, every agency: a contact whose agency was disabled later still finds it in the contact
-- editor's list. With @agencyId only that agency, as an updatable row of `agencies`.
CREATE PROCEDURE sp_agencies_selectAgencies @excludeDisabled bit = 0, @agencyId int = NULL AS
IF @agencyId IS NULL
  SELECT AgencyId, AgencyName, disabled FROM agencies
  WHERE @excludeDisabled = 0 OR disabled = 0 ORDER BY AgencyName
ELSE
  SELECT AgencyId, AgencyName, disabled FROM agencies WHERE AgencyId = @agencyId
GO

-- Deletes the agency; the declared key refuses it while contacts refer to it.
CREATE PROCEDURE sp_agencies_deleteAgency @agencyId int AS
DELETE FROM agencies WHERE AgencyId = @agencyId
GO

-- The administrators' user names with their hash settings only (empty when the stored text is
-- not such a hash), in the order the accounts were made; the hash part stays in the database.
CREATE PROCEDURE sp_admin_selectAdministrators AS
SELECT UserId, username,
       CASE WHEN [password] LIKE 'pbkdf2-sha256$%' AND LEN([password]) > 65
            THEN LEFT([password], LEN([password]) - 65) ELSE '' END AS passwordSettings
FROM users WHERE admin = 1 ORDER BY UserId
GO
