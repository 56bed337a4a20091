-- Demo van availability: the White van (2) is off three days after the day the database is made,
-- and the Hire van (3), off by default, works four days after it, the day of its booked drop.
INSERT INTO [AvailableVans] ([DayDate], [fkVanId], [VanAvailableOverride]) VALUES (DATEADD(day, 3, CAST(CONVERT(varchar(10), GETDATE(), 120) AS datetime)), 2, 0);
INSERT INTO [AvailableVans] ([DayDate], [fkVanId], [VanAvailableOverride]) VALUES (DATEADD(day, 4, CAST(CONVERT(varchar(10), GETDATE(), 120) AS datetime)), 3, 1);
-- The day the White van is off carries a note for the drivers.
INSERT INTO [DayNotes] ([DayNoteDate], [DayNoteText]) VALUES (DATEADD(day, 3, CAST(CONVERT(varchar(10), GETDATE(), 120) AS datetime)), 'White van in for its MOT: the Blue van takes the morning round');
