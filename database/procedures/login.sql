-- The contacts whose addresses are not numbered 1..n by SortOrder (a gap, a repeat or a wrong
-- start); the client renumbers them after each log-in.

CREATE PROCEDURE sp_contacts_getContactsWithInvalidAddressSortOrders AS
SELECT [fkContactId] FROM [addresses]
GROUP BY [fkContactId]
HAVING MIN([SortOrder]) <> 1 OR MAX([SortOrder]) <> COUNT(*) OR COUNT(DISTINCT [SortOrder]) <> COUNT(*)
ORDER BY [fkContactId]
GO
