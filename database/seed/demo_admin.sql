-- A demo administrator account for the administration panel: user name "admin", password
-- "quenlow-demo-admin" (a demo value only; change it at once on any real database). The
-- [password] column holds its salted PBKDF2-HMAC-SHA256 hash, never the password itself.
INSERT INTO [users] ([username], [password], [admin])
VALUES ('admin', 'pbkdf2-sha256$600000$90cae7191705f94b69134e425c2fafdb$9d10bfdeb01d7493398cb912b2250264a103c624cec9207a79e4aabd6fe8e323', 1)
