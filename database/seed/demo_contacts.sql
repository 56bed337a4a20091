-- More demo contacts, after the four of demo.sql: people, companies and a church, with one to
-- three addresses each, Gift Aid donors (type 3), a call-back (type 2), a flagged contact, a
-- referred client and contacts with a default invoice reference. The calc_ columns hold what the
-- client composes from each address's own parts.

INSERT INTO [contacts] ([ContactId], [ContactNumber], [fkContactTypeId], [fkContactStatusId], [fkContactGDPRStatusId], [fkGiftAidDonorTypeId], [fkHearSourceId], [phone], [mobile], [AlternatePhone], [email], [notes], [DefaultInvoiceRef], [FlagUpContact], [MailingList], [GiftAidDeclarationDate], [ContactAddedByOperatorId], [ContactAddedDate], [ContactEditedByOperatorId], [ContactEditedDate])
VALUES (6, 5, 1, 1, 2, 3, 2, '01632 960205', '07700 900205', '', 'g.pennington@example.com', 'Moved to Thornby in 2024', '', 0, 1, '2024-06-03', 1, '2024-06-03 10:05:00', 1, '2024-06-03 10:05:00');
INSERT INTO [addresses] ([AddressId], [fkContactId], [SortOrder], [title], [FirstName], [surname], [CompanyName], [address], [PostCode], [fkRegionId], [calc_FullName], [calc_NameAndAddress], [AddressAddedByOperatorId], [AddressAddedDate], [AddressEditedByOperatorId], [AddressEditedDate])
VALUES (7, 6, 1, 'Mr', 'George', 'Pennington', '', 'Orchard House
Church Street
Thornby Green', 'QX2 7JB', 3, 'Mr George Pennington', 'Mr George Pennington, Orchard House, Church Street, Thornby Green, QX2 7JB', 1, '2024-09-14 15:20:00', 1, '2024-09-14 15:20:00');
INSERT INTO [addresses] ([AddressId], [fkContactId], [SortOrder], [title], [FirstName], [surname], [CompanyName], [address], [PostCode], [fkRegionId], [calc_FullName], [calc_NameAndAddress], [AddressAddedByOperatorId], [AddressAddedDate], [AddressEditedByOperatorId], [AddressEditedDate])
VALUES (8, 6, 2, 'Mr', 'George', 'Pennington', '', '22 Mill Lane
Millbrook
Kestlebury', 'QX1 1AB', 2, 'Mr George Pennington', 'Mr George Pennington, 22 Mill Lane, Millbrook, Kestlebury, QX1 1AB', 1, '2024-06-03 10:05:00', 1, '2024-06-03 10:05:00');

INSERT INTO [contacts] ([ContactId], [ContactNumber], [fkContactTypeId], [fkContactStatusId], [fkContactGDPRStatusId], [fkGiftAidDonorTypeId], [fkHearSourceId], [phone], [mobile], [AlternatePhone], [email], [notes], [DefaultInvoiceRef], [FlagUpContact], [MailingList], [GiftAidDeclarationDate], [ContactAddedByOperatorId], [ContactAddedDate], [ContactEditedByOperatorId], [ContactEditedDate])
VALUES (7, 6, 1, 1, 1, 1, 3, '', '07700 900206', '', '', '', '', 0, 0, '1980-01-01', 2, '2024-06-11 13:45:00', 2, '2024-06-11 13:45:00');
INSERT INTO [addresses] ([AddressId], [fkContactId], [SortOrder], [title], [FirstName], [surname], [CompanyName], [address], [PostCode], [fkRegionId], [calc_FullName], [calc_NameAndAddress], [AddressAddedByOperatorId], [AddressAddedDate], [AddressEditedByOperatorId], [AddressEditedDate])
VALUES (9, 7, 1, 'Miss', 'Holly', 'Brandt', '', '5 Weaver Close
Kestlebury', 'QX1 3EF', 2, 'Miss Holly Brandt', 'Miss Holly Brandt, 5 Weaver Close, Kestlebury, QX1 3EF', 2, '2024-06-11 13:45:00', 2, '2024-06-11 13:45:00');

INSERT INTO [contacts] ([ContactId], [ContactNumber], [fkContactTypeId], [fkContactStatusId], [fkContactGDPRStatusId], [fkGiftAidDonorTypeId], [fkHearSourceId], [phone], [mobile], [AlternatePhone], [email], [notes], [DefaultInvoiceRef], [FlagUpContact], [MailingList], [GiftAidDeclarationDate], [ContactAddedByOperatorId], [ContactAddedDate], [ContactEditedByOperatorId], [ContactEditedDate])
VALUES (8, 7, 2, 1, 2, 1, 1, '01632 960207', '', '', 'hall@kestlebury-church.example', 'Hall bookings through the office', 'KCC-HALL', 0, 1, '1980-01-01', 1, '2024-06-20 09:30:00', 1, '2024-06-20 09:30:00');
INSERT INTO [addresses] ([AddressId], [fkContactId], [SortOrder], [title], [FirstName], [surname], [CompanyName], [address], [PostCode], [fkRegionId], [calc_FullName], [calc_NameAndAddress], [AddressAddedByOperatorId], [AddressAddedDate], [AddressEditedByOperatorId], [AddressEditedDate])
VALUES (10, 8, 1, '', '', '', 'Kestlebury Community Church', 'Church Hall
St Mary''s Close
Kestlebury', 'QX1 4GH', 2, '', 'Kestlebury Community Church, Church Hall, St Mary''s Close, Kestlebury, QX1 4GH', 1, '2024-06-20 09:30:00', 1, '2024-06-20 09:30:00');

INSERT INTO [contacts] ([ContactId], [ContactNumber], [fkContactTypeId], [fkContactStatusId], [fkContactGDPRStatusId], [fkGiftAidDonorTypeId], [fkHearSourceId], [phone], [mobile], [AlternatePhone], [email], [notes], [DefaultInvoiceRef], [FlagUpContact], [MailingList], [GiftAidDeclarationDate], [ContactAddedByOperatorId], [ContactAddedDate], [ContactEditedByOperatorId], [ContactEditedDate])
VALUES (9, 8, 1, 1, 2, 3, 2, '01632 960208', '07700 900208', '01632 960308', 'dr.qureshi@example.com', '', '', 0, 1, '2024-07-01', 1, '2024-07-01 11:00:00', 1, '2024-07-01 11:00:00');
INSERT INTO [addresses] ([AddressId], [fkContactId], [SortOrder], [title], [FirstName], [surname], [CompanyName], [address], [PostCode], [fkRegionId], [calc_FullName], [calc_NameAndAddress], [AddressAddedByOperatorId], [AddressAddedDate], [AddressEditedByOperatorId], [AddressEditedDate])
VALUES (11, 9, 1, 'Dr', 'Imran', 'Qureshi', '', '9 Beech Avenue
Kestlebury', 'QX1 5JK', 2, 'Dr Imran Qureshi', 'Dr Imran Qureshi, 9 Beech Avenue, Kestlebury, QX1 5JK', 1, '2024-07-01 11:00:00', 1, '2024-07-01 11:00:00');
INSERT INTO [addresses] ([AddressId], [fkContactId], [SortOrder], [title], [FirstName], [surname], [CompanyName], [address], [PostCode], [fkRegionId], [calc_FullName], [calc_NameAndAddress], [AddressAddedByOperatorId], [AddressAddedDate], [AddressEditedByOperatorId], [AddressEditedDate])
VALUES (12, 9, 2, 'Dr', 'Imran', 'Qureshi', 'Millbrook Surgery', 'The Surgery
Station Road
Millbrook', 'QX1 2BE', 2, 'Dr Imran Qureshi', 'Dr Imran Qureshi, Millbrook Surgery, The Surgery, Station Road, Millbrook, QX1 2BE', 1, '2024-07-01 11:05:00', 1, '2024-07-01 11:05:00');
INSERT INTO [addresses] ([AddressId], [fkContactId], [SortOrder], [title], [FirstName], [surname], [CompanyName], [address], [PostCode], [fkRegionId], [calc_FullName], [calc_NameAndAddress], [AddressAddedByOperatorId], [AddressAddedDate], [AddressEditedByOperatorId], [AddressEditedDate])
VALUES (13, 9, 3, 'Dr', 'Imran', 'Qureshi', '', 'Flat 1
3 Harbour View
Portwick', 'QX9 8LM', 1, 'Dr Imran Qureshi', 'Dr Imran Qureshi, Flat 1, 3 Harbour View, Portwick, QX9 8LM', 1, '2024-07-01 11:10:00', 1, '2024-07-01 11:10:00');

INSERT INTO [contacts] ([ContactId], [ContactNumber], [fkContactTypeId], [fkContactStatusId], [fkContactGDPRStatusId], [fkGiftAidDonorTypeId], [fkHearSourceId], [phone], [mobile], [AlternatePhone], [email], [notes], [DefaultInvoiceRef], [FlagUpContact], [MailingList], [GiftAidDeclarationDate], [ContactAddedByOperatorId], [ContactAddedDate], [ContactEditedByOperatorId], [ContactEditedDate])
VALUES (10, 9, 1, 1, 1, 1, 3, '', '07700 900209', '', 'bea.l@example.com', '', '', 0, 0, '1980-01-01', 3, '2024-07-09 16:10:00', 3, '2024-07-09 16:10:00');
INSERT INTO [addresses] ([AddressId], [fkContactId], [SortOrder], [title], [FirstName], [surname], [CompanyName], [address], [PostCode], [fkRegionId], [calc_FullName], [calc_NameAndAddress], [AddressAddedByOperatorId], [AddressAddedDate], [AddressEditedByOperatorId], [AddressEditedDate])
VALUES (14, 10, 1, '', 'Bea', 'Lindqvist', '', '41 Canal Street
Kestlebury', 'QX1 6NP', 2, 'Bea Lindqvist', 'Bea Lindqvist, 41 Canal Street, Kestlebury, QX1 6NP', 3, '2024-07-09 16:10:00', 3, '2024-07-09 16:10:00');

INSERT INTO [contacts] ([ContactId], [ContactNumber], [fkContactTypeId], [fkContactStatusId], [fkContactGDPRStatusId], [fkGiftAidDonorTypeId], [fkHearSourceId], [phone], [mobile], [AlternatePhone], [email], [notes], [DefaultInvoiceRef], [FlagUpContact], [MailingList], [GiftAidDeclarationDate], [ContactAddedByOperatorId], [ContactAddedDate], [ContactEditedByOperatorId], [ContactEditedDate])
VALUES (11, 10, 1, 1, 2, 1, 2, '01632 960210', '', '', '', 'Large house clearance expected in the autumn', '', 0, 1, '1980-01-01', 2, '2024-07-15 10:40:00', 2, '2024-07-15 10:40:00');
INSERT INTO [addresses] ([AddressId], [fkContactId], [SortOrder], [title], [FirstName], [surname], [CompanyName], [address], [PostCode], [fkRegionId], [calc_FullName], [calc_NameAndAddress], [AddressAddedByOperatorId], [AddressAddedDate], [AddressEditedByOperatorId], [AddressEditedDate])
VALUES (15, 11, 1, 'Mr & Mrs', 'Peter', 'Oduya', '', 'The Old Forge
Forge Lane
Lower Thornby', 'QX2 8QR', 3, 'Mr & Mrs Peter Oduya', 'Mr & Mrs Peter Oduya, The Old Forge, Forge Lane, Lower Thornby, QX2 8QR', 2, '2024-07-15 10:40:00', 2, '2024-07-15 10:40:00');

INSERT INTO [contacts] ([ContactId], [ContactNumber], [fkContactTypeId], [fkContactStatusId], [fkContactGDPRStatusId], [fkGiftAidDonorTypeId], [fkHearSourceId], [phone], [mobile], [AlternatePhone], [email], [notes], [DefaultInvoiceRef], [FlagUpContact], [MailingList], [GiftAidDeclarationDate], [ContactAddedByOperatorId], [ContactAddedDate], [ContactEditedByOperatorId], [ContactEditedDate])
VALUES (12, 11, 1, 2, 2, 1, 1, '01632 960211', '', '', '', 'Refused delivery twice; call before booking', '', 1, 0, '1980-01-01', 1, '2024-07-22 14:00:00', 1, '2024-07-22 14:00:00');
INSERT INTO [addresses] ([AddressId], [fkContactId], [SortOrder], [title], [FirstName], [surname], [CompanyName], [address], [PostCode], [fkRegionId], [calc_FullName], [calc_NameAndAddress], [AddressAddedByOperatorId], [AddressAddedDate], [AddressEditedByOperatorId], [AddressEditedDate])
VALUES (16, 12, 1, 'Rev', 'Margaret', 'Ellery', '', 'The Vicarage
Church Street
Thornby Green', 'QX2 7JD', 3, 'Rev Margaret Ellery', 'Rev Margaret Ellery, The Vicarage, Church Street, Thornby Green, QX2 7JD', 1, '2024-07-22 14:00:00', 1, '2024-07-22 14:00:00');

INSERT INTO [contacts] ([ContactId], [ContactNumber], [fkContactTypeId], [fkContactStatusId], [fkContactGDPRStatusId], [fkGiftAidDonorTypeId], [fkHearSourceId], [phone], [mobile], [AlternatePhone], [email], [notes], [DefaultInvoiceRef], [FlagUpContact], [MailingList], [GiftAidDeclarationDate], [ContactAddedByOperatorId], [ContactAddedDate], [ContactEditedByOperatorId], [ContactEditedDate])
VALUES (13, 12, 3, 1, 2, 1, 1, '', '07700 900212', '', '', '', '', 0, 0, '1980-01-01', 2, '2024-08-02 09:15:00', 2, '2024-08-02 09:15:00');
INSERT INTO [addresses] ([AddressId], [fkContactId], [SortOrder], [title], [FirstName], [surname], [CompanyName], [address], [PostCode], [fkRegionId], [calc_FullName], [calc_NameAndAddress], [AddressAddedByOperatorId], [AddressAddedDate], [AddressEditedByOperatorId], [AddressEditedDate])
VALUES (17, 13, 1, 'Ms', 'Kerry', 'Vance', '', 'Flat 6, Weaver House
14 Station Road
Kestlebury', 'QX1 2BD', 2, 'Ms Kerry Vance', 'Ms Kerry Vance, Flat 6, Weaver House, 14 Station Road, Kestlebury, QX1 2BD', 2, '2024-08-02 09:15:00', 2, '2024-08-02 09:15:00');

INSERT INTO [contacts] ([ContactId], [ContactNumber], [fkContactTypeId], [fkContactStatusId], [fkContactGDPRStatusId], [fkGiftAidDonorTypeId], [fkHearSourceId], [phone], [mobile], [AlternatePhone], [email], [notes], [DefaultInvoiceRef], [FlagUpContact], [MailingList], [GiftAidDeclarationDate], [ContactAddedByOperatorId], [ContactAddedDate], [ContactEditedByOperatorId], [ContactEditedDate])
VALUES (14, 13, 2, 1, 2, 1, 1, '01632 960213', '', '', 'clerk@thornby-pc.example', '', 'TPC-2024', 0, 1, '1980-01-01', 1, '2024-08-12 12:30:00', 1, '2024-08-12 12:30:00');
INSERT INTO [addresses] ([AddressId], [fkContactId], [SortOrder], [title], [FirstName], [surname], [CompanyName], [address], [PostCode], [fkRegionId], [calc_FullName], [calc_NameAndAddress], [AddressAddedByOperatorId], [AddressAddedDate], [AddressEditedByOperatorId], [AddressEditedDate])
VALUES (18, 14, 1, 'Mrs', 'Julia', 'Marsh', 'Thornby Parish Council', 'Parish Office
The Green
Thornby Green', 'QX2 7HA', 3, 'Mrs Julia Marsh', 'Mrs Julia Marsh, Thornby Parish Council, Parish Office, The Green, Thornby Green, QX2 7HA', 1, '2024-08-12 12:30:00', 1, '2024-08-12 12:30:00');

INSERT INTO [contacts] ([ContactId], [ContactNumber], [fkContactTypeId], [fkContactStatusId], [fkContactGDPRStatusId], [fkGiftAidDonorTypeId], [fkHearSourceId], [phone], [mobile], [AlternatePhone], [email], [notes], [DefaultInvoiceRef], [FlagUpContact], [MailingList], [GiftAidDeclarationDate], [ContactAddedByOperatorId], [ContactAddedDate], [ContactEditedByOperatorId], [ContactEditedDate])
VALUES (15, 14, 1, 1, 1, 2, 2, '01632 960214', '07700 900214', '', '', 'Asked to be called back about Gift Aid', '', 0, 0, '1980-01-01', 3, '2024-08-19 15:50:00', 3, '2024-08-19 15:50:00');
INSERT INTO [addresses] ([AddressId], [fkContactId], [SortOrder], [title], [FirstName], [surname], [CompanyName], [address], [PostCode], [fkRegionId], [calc_FullName], [calc_NameAndAddress], [AddressAddedByOperatorId], [AddressAddedDate], [AddressEditedByOperatorId], [AddressEditedDate])
VALUES (19, 15, 1, 'Mr', 'Owen', 'Tresize', '', '17 Quarry Road
Kestlebury', 'QX1 7ST', 2, 'Mr Owen Tresize', 'Mr Owen Tresize, 17 Quarry Road, Kestlebury, QX1 7ST', 3, '2024-08-19 15:50:00', 3, '2024-08-19 15:50:00');

INSERT INTO [contacts] ([ContactId], [ContactNumber], [fkContactTypeId], [fkContactStatusId], [fkContactGDPRStatusId], [fkGiftAidDonorTypeId], [fkHearSourceId], [phone], [mobile], [AlternatePhone], [email], [notes], [DefaultInvoiceRef], [FlagUpContact], [MailingList], [GiftAidDeclarationDate], [ContactAddedByOperatorId], [ContactAddedDate], [ContactEditedByOperatorId], [ContactEditedDate])
VALUES (16, 15, 1, 1, 2, 1, 3, '', '', '', 'a.sokolova@example.com', '', '', 0, 1, '1980-01-01', 1, '2024-09-02 10:25:00', 1, '2024-09-02 10:25:00');
INSERT INTO [addresses] ([AddressId], [fkContactId], [SortOrder], [title], [FirstName], [surname], [CompanyName], [address], [PostCode], [fkRegionId], [calc_FullName], [calc_NameAndAddress], [AddressAddedByOperatorId], [AddressAddedDate], [AddressEditedByOperatorId], [AddressEditedDate])
VALUES (20, 16, 1, 'Prof', 'Alina', 'Sokolova', '', '2 College Mews
Kestlebury', 'QX1 8UV', 2, 'Prof Alina Sokolova', 'Prof Alina Sokolova, 2 College Mews, Kestlebury, QX1 8UV', 1, '2024-09-02 10:25:00', 1, '2024-09-02 10:25:00');

INSERT INTO [contacts] ([ContactId], [ContactNumber], [fkContactTypeId], [fkContactStatusId], [fkContactGDPRStatusId], [fkGiftAidDonorTypeId], [fkHearSourceId], [phone], [mobile], [AlternatePhone], [email], [notes], [DefaultInvoiceRef], [FlagUpContact], [MailingList], [GiftAidDeclarationDate], [ContactAddedByOperatorId], [ContactAddedDate], [ContactEditedByOperatorId], [ContactEditedDate])
VALUES (17, 16, 1, 1, 1, 1, 1, '01632 960216', '', '', '', '', '', 0, 0, '1980-01-01', 2, '2024-09-10 11:35:00', 2, '2024-09-10 11:35:00');
INSERT INTO [addresses] ([AddressId], [fkContactId], [SortOrder], [title], [FirstName], [surname], [CompanyName], [address], [PostCode], [fkRegionId], [calc_FullName], [calc_NameAndAddress], [AddressAddedByOperatorId], [AddressAddedDate], [AddressEditedByOperatorId], [AddressEditedDate])
VALUES (21, 17, 1, 'Mr', '', 'Hargreaves', '', 'Rose Cottage
Lower Thornby', 'QX2 8QT', 3, 'Mr Hargreaves', 'Mr Hargreaves, Rose Cottage, Lower Thornby, QX2 8QT', 2, '2024-09-10 11:35:00', 2, '2024-09-10 11:35:00');

INSERT INTO [contacts] ([ContactId], [ContactNumber], [fkContactTypeId], [fkContactStatusId], [fkContactGDPRStatusId], [fkGiftAidDonorTypeId], [fkHearSourceId], [phone], [mobile], [AlternatePhone], [email], [notes], [DefaultInvoiceRef], [FlagUpContact], [MailingList], [GiftAidDeclarationDate], [ContactAddedByOperatorId], [ContactAddedDate], [ContactEditedByOperatorId], [ContactEditedDate])
VALUES (18, 17, 2, 1, 2, 1, 2, '01632 960217', '07700 900217', '', 'office@riverside-lettings.example', 'Furnishes rented flats', 'RL-FLATS', 0, 1, '1980-01-01', 1, '2024-09-18 09:05:00', 1, '2024-09-18 09:05:00');
INSERT INTO [addresses] ([AddressId], [fkContactId], [SortOrder], [title], [FirstName], [surname], [CompanyName], [address], [PostCode], [fkRegionId], [calc_FullName], [calc_NameAndAddress], [AddressAddedByOperatorId], [AddressAddedDate], [AddressEditedByOperatorId], [AddressEditedDate])
VALUES (22, 18, 1, '', 'Ben', 'Carver', 'Riverside Lettings Ltd', '1st Floor
8 Market Place
Kestlebury', 'QX1 1CD', 2, 'Ben Carver', 'Ben Carver, Riverside Lettings Ltd, 1st Floor, 8 Market Place, Kestlebury, QX1 1CD', 1, '2024-09-18 09:05:00', 1, '2024-09-18 09:05:00');
INSERT INTO [addresses] ([AddressId], [fkContactId], [SortOrder], [title], [FirstName], [surname], [CompanyName], [address], [PostCode], [fkRegionId], [calc_FullName], [calc_NameAndAddress], [AddressAddedByOperatorId], [AddressAddedDate], [AddressEditedByOperatorId], [AddressEditedDate])
VALUES (23, 18, 2, '', 'Ben', 'Carver', 'Riverside Lettings Ltd', 'Flat 2
30 Canal Street
Kestlebury', 'QX1 6NQ', 2, 'Ben Carver', 'Ben Carver, Riverside Lettings Ltd, Flat 2, 30 Canal Street, Kestlebury, QX1 6NQ', 1, '2024-10-01 14:15:00', 1, '2024-10-01 14:15:00');

INSERT INTO [contacts] ([ContactId], [ContactNumber], [fkContactTypeId], [fkContactStatusId], [fkContactGDPRStatusId], [fkGiftAidDonorTypeId], [fkHearSourceId], [phone], [mobile], [AlternatePhone], [email], [notes], [DefaultInvoiceRef], [FlagUpContact], [MailingList], [GiftAidDeclarationDate], [ContactAddedByOperatorId], [ContactAddedDate], [ContactEditedByOperatorId], [ContactEditedDate])
VALUES (19, 18, 1, 1, 2, 3, 3, '01632 960218', '', '', 'sunita.rao@example.com', '', '', 0, 1, '2024-10-04', 2, '2024-10-04 13:20:00', 2, '2024-10-04 13:20:00');
INSERT INTO [addresses] ([AddressId], [fkContactId], [SortOrder], [title], [FirstName], [surname], [CompanyName], [address], [PostCode], [fkRegionId], [calc_FullName], [calc_NameAndAddress], [AddressAddedByOperatorId], [AddressAddedDate], [AddressEditedByOperatorId], [AddressEditedDate])
VALUES (24, 19, 1, 'Mrs', 'Sunita', 'Rao', '', '63 Beech Avenue
Kestlebury', 'QX1 5JL', 2, 'Mrs Sunita Rao', 'Mrs Sunita Rao, 63 Beech Avenue, Kestlebury, QX1 5JL', 2, '2024-10-04 13:20:00', 2, '2024-10-04 13:20:00');

INSERT INTO [contacts] ([ContactId], [ContactNumber], [fkContactTypeId], [fkContactStatusId], [fkContactGDPRStatusId], [fkGiftAidDonorTypeId], [fkHearSourceId], [phone], [mobile], [AlternatePhone], [email], [notes], [DefaultInvoiceRef], [FlagUpContact], [MailingList], [GiftAidDeclarationDate], [ContactAddedByOperatorId], [ContactAddedDate], [ContactEditedByOperatorId], [ContactEditedDate])
VALUES (20, 19, 1, 1, 1, 1, 1, '', '07700 900219', '', '', '', '', 0, 0, '1980-01-01', 3, '2024-10-15 16:45:00', 3, '2024-10-15 16:45:00');
INSERT INTO [addresses] ([AddressId], [fkContactId], [SortOrder], [title], [FirstName], [surname], [CompanyName], [address], [PostCode], [fkRegionId], [calc_FullName], [calc_NameAndAddress], [AddressAddedByOperatorId], [AddressAddedDate], [AddressEditedByOperatorId], [AddressEditedDate])
VALUES (25, 20, 1, 'Mx', 'Robin', 'Ashworth-Pike', '', 'Flat 3A
Canal Wharf
Kestlebury', 'QX1 6NR', 2, 'Mx Robin Ashworth-Pike', 'Mx Robin Ashworth-Pike, Flat 3A, Canal Wharf, Kestlebury, QX1 6NR', 3, '2024-10-15 16:45:00', 3, '2024-10-15 16:45:00');

INSERT INTO [contacts] ([ContactId], [ContactNumber], [fkContactTypeId], [fkContactStatusId], [fkContactGDPRStatusId], [fkGiftAidDonorTypeId], [fkHearSourceId], [phone], [mobile], [AlternatePhone], [email], [notes], [DefaultInvoiceRef], [FlagUpContact], [MailingList], [GiftAidDeclarationDate], [ContactAddedByOperatorId], [ContactAddedDate], [ContactEditedByOperatorId], [ContactEditedDate])
VALUES (21, 20, 1, 1, 2, 1, 2, '01632 960220', '', '', 'deb.oneill@example.com', '', '', 0, 1, '1980-01-01', 1, '2024-11-05 10:00:00', 1, '2024-11-05 10:00:00');
INSERT INTO [addresses] ([AddressId], [fkContactId], [SortOrder], [title], [FirstName], [surname], [CompanyName], [address], [PostCode], [fkRegionId], [calc_FullName], [calc_NameAndAddress], [AddressAddedByOperatorId], [AddressAddedDate], [AddressEditedByOperatorId], [AddressEditedDate])
VALUES (26, 21, 1, 'Ms', 'Deborah', 'O''Neill', '', 'Hill Farm
Upper Thornby', '', 3, 'Ms Deborah O''Neill', 'Ms Deborah O''Neill, Hill Farm, Upper Thornby', 1, '2024-11-20 09:40:00', 1, '2024-11-20 09:40:00');
INSERT INTO [addresses] ([AddressId], [fkContactId], [SortOrder], [title], [FirstName], [surname], [CompanyName], [address], [PostCode], [fkRegionId], [calc_FullName], [calc_NameAndAddress], [AddressAddedByOperatorId], [AddressAddedDate], [AddressEditedByOperatorId], [AddressEditedDate])
VALUES (27, 21, 2, 'Ms', 'Deborah', 'O''Neill', '', '12 Lane End
Millbrook
Kestlebury', 'QX1 1AF', 2, 'Ms Deborah O''Neill', 'Ms Deborah O''Neill, 12 Lane End, Millbrook, Kestlebury, QX1 1AF', 1, '2024-11-05 10:00:00', 1, '2024-11-05 10:00:00');

-- Miss Holly Brandt (contact number 6) spent more than her credit: her balance is -12.50.
INSERT INTO [CreditTransactions] ([CreditTransactionId], [fkContactId], [TransactionDate], [TransactionDescription], [InAmount], [OutAmount]) VALUES (2, 7, '2024-09-03', 'Credit for returned sofa', 20.00, 0);
INSERT INTO [CreditTransactions] ([CreditTransactionId], [fkContactId], [TransactionDate], [TransactionDescription], [InAmount], [OutAmount]) VALUES (3, 7, '2024-10-11', 'Put towards a wardrobe', 0, 32.50);
UPDATE [contacts] SET [calc_CreditBalance] = -12.50 WHERE [ContactId] = 7;

-- For the contacts manager's searches: members in every date case (counted from the day the demo
-- is loaded), the lookups the rows above leave unused (statuses "On hold" and "Volunteer", GDPR
-- statuses "Anonymised" and "Consent withdrawn", regions 4 and 5, hear sources 4 and 5), names
-- that begin with a digit or a bracket, and contact numbers 112 and 1200 beside 12.
INSERT INTO [contacts] ([ContactId], [ContactNumber], [fkContactTypeId], [fkContactStatusId], [fkContactGDPRStatusId], [fkGiftAidDonorTypeId], [fkHearSourceId], [phone], [mobile], [email], [notes], [MailingList], [IsMember], [MemberNum], [ValidFrom], [ValidTo], [LastInteractionDate], [LastInteractionType], [ContactAddedByOperatorId], [ContactAddedDate], [ContactEditedByOperatorId], [ContactEditedDate])
VALUES (30, 112, 1, 4, 4, 1, 4, '01632 960230', '', '', 'Volunteers on Saturdays; membership has no end date', 1, 1, '5001', '1980-01-01', '1980-01-01', '2024-11-02', 2, 1, '2024-11-02 09:30:00', 1, '2024-11-02 09:30:00');
INSERT INTO [addresses] ([AddressId], [fkContactId], [SortOrder], [title], [FirstName], [surname], [CompanyName], [address], [PostCode], [fkRegionId], [calc_FullName], [calc_NameAndAddress], [AddressAddedByOperatorId], [AddressAddedDate], [AddressEditedByOperatorId], [AddressEditedDate])
VALUES (30, 30, 1, 'Mr', 'Tom', 'Fairbairn', '', '3 Marsh Lane
Marsh End', 'QX3 1MA', 4, 'Mr Tom Fairbairn', 'Mr Tom Fairbairn, 3 Marsh Lane, Marsh End, QX3 1MA', 1, '2024-11-02 09:30:00', 1, '2024-11-02 09:30:00');

INSERT INTO [contacts] ([ContactId], [ContactNumber], [fkContactTypeId], [fkContactStatusId], [fkContactGDPRStatusId], [fkGiftAidDonorTypeId], [fkHearSourceId], [phone], [mobile], [email], [notes], [DefaultInvoiceRef], [MailingList], [IsMember], [MemberNum], [ValidFrom], [ValidTo], [LastInteractionDate], [LastInteractionType], [ContactAddedByOperatorId], [ContactAddedDate], [ContactEditedByOperatorId], [ContactEditedDate])
VALUES (31, 1200, 2, 1, 2, 1, 5, '01632 960231', '07700 900231', 'bookings@247removals.example', 'Corporate membership starts in a fortnight', 'REM 24 7', 0, 1, '5002', DATEADD(day, 14, CONVERT(date, GETDATE())), DATEADD(day, 379, CONVERT(date, GETDATE())), '2024-11-12', 3, 2, '2024-11-12 14:00:00', 2, '2024-11-12 14:00:00');
INSERT INTO [addresses] ([AddressId], [fkContactId], [SortOrder], [title], [FirstName], [surname], [CompanyName], [address], [PostCode], [fkRegionId], [calc_FullName], [calc_NameAndAddress], [AddressAddedByOperatorId], [AddressAddedDate], [AddressEditedByOperatorId], [AddressEditedDate])
VALUES (31, 31, 1, '', 'Dev', 'Mistry', '24/7 Removals Ltd', 'Unit 4
Upper Kestlebury Trading Estate', 'QX1 9TE', 5, 'Dev Mistry', 'Dev Mistry, 24/7 Removals Ltd, Unit 4, Upper Kestlebury Trading Estate, QX1 9TE', 2, '2024-11-12 14:00:00', 2, '2024-11-12 14:00:00');

INSERT INTO [contacts] ([ContactId], [ContactNumber], [fkContactTypeId], [fkContactStatusId], [fkContactGDPRStatusId], [fkGiftAidDonorTypeId], [fkHearSourceId], [phone], [mobile], [email], [notes], [MailingList], [IsMember], [MemberNum], [ValidFrom], [ValidTo], [LastInteractionDate], [LastInteractionType], [ContactAddedByOperatorId], [ContactAddedDate], [ContactEditedByOperatorId], [ContactEditedDate])
VALUES (32, 22, 1, 4, 2, 1, 2, '', '07700 900232', 'alice.quinlan@example.com', '', 1, 1, '5012', DATEADD(day, -200, CONVERT(date, GETDATE())), DATEADD(day, 165, CONVERT(date, GETDATE())), '2024-11-20', 1, 1, '2024-11-20 10:10:00', 1, '2024-11-20 10:10:00');
INSERT INTO [addresses] ([AddressId], [fkContactId], [SortOrder], [title], [FirstName], [surname], [CompanyName], [address], [PostCode], [fkRegionId], [calc_FullName], [calc_NameAndAddress], [AddressAddedByOperatorId], [AddressAddedDate], [AddressEditedByOperatorId], [AddressEditedDate])
VALUES (32, 32, 1, 'Mrs', 'Alice', 'Quinlan', '', '18 Canal Street
Kestlebury', 'QX1 6NS', 2, 'Mrs Alice Quinlan', 'Mrs Alice Quinlan, 18 Canal Street, Kestlebury, QX1 6NS', 1, '2024-11-20 10:10:00', 1, '2024-11-20 10:10:00');
INSERT INTO [addresses] ([AddressId], [fkContactId], [SortOrder], [title], [FirstName], [surname], [CompanyName], [address], [PostCode], [fkRegionId], [calc_FullName], [calc_NameAndAddress], [AddressAddedByOperatorId], [AddressAddedDate], [AddressEditedByOperatorId], [AddressEditedDate])
VALUES (33, 32, 2, 'Mrs', 'Alice', 'Quinlan', '', 'Allotment 12
Marsh End', 'QX3 1MB', 4, 'Mrs Alice Quinlan', 'Mrs Alice Quinlan, Allotment 12, Marsh End, QX3 1MB', 1, '2024-11-20 10:15:00', 1, '2024-11-20 10:15:00');

INSERT INTO [contacts] ([ContactId], [ContactNumber], [fkContactTypeId], [fkContactStatusId], [fkContactGDPRStatusId], [fkGiftAidDonorTypeId], [fkHearSourceId], [phone], [mobile], [email], [notes], [MailingList], [IsMember], [MemberNum], [ValidFrom], [ValidTo], [LastInteractionDate], [LastInteractionType], [ContactAddedByOperatorId], [ContactAddedDate], [ContactEditedByOperatorId], [ContactEditedDate])
VALUES (33, 23, 1, 3, 1, 1, 1, '01632 960233', '', '', 'Membership lapsed; on hold until he renews', 0, 1, '5013', DATEADD(day, -500, CONVERT(date, GETDATE())), DATEADD(day, -135, CONVERT(date, GETDATE())), '2021-03-04', 2, 3, '2021-03-04 11:00:00', 3, '2021-03-04 11:00:00');
INSERT INTO [addresses] ([AddressId], [fkContactId], [SortOrder], [title], [FirstName], [surname], [CompanyName], [address], [PostCode], [fkRegionId], [calc_FullName], [calc_NameAndAddress], [AddressAddedByOperatorId], [AddressAddedDate], [AddressEditedByOperatorId], [AddressEditedDate])
VALUES (34, 33, 1, 'Mr', 'Dennis', 'Yardley', '', 'Reed Cottage
Marsh End', 'QX3 1MC', 4, 'Mr Dennis Yardley', 'Mr Dennis Yardley, Reed Cottage, Marsh End, QX3 1MC', 3, '2021-03-04 11:00:00', 3, '2021-03-04 11:00:00');

INSERT INTO [contacts] ([ContactId], [ContactNumber], [fkContactTypeId], [fkContactStatusId], [fkContactGDPRStatusId], [fkGiftAidDonorTypeId], [fkHearSourceId], [phone], [mobile], [email], [notes], [MailingList], [IsMember], [MemberNum], [ValidFrom], [ValidTo], [LastInteractionDate], [LastInteractionType], [ContactAddedByOperatorId], [ContactAddedDate], [ContactEditedByOperatorId], [ContactEditedDate])
VALUES (34, 24, 1, 1, 2, 1, 3, '', '07700 900234', 'priya.n@example.com', 'Membership ends today', 1, 1, '5020', DATEADD(day, -365, CONVERT(date, GETDATE())), CONVERT(date, GETDATE()), '2024-12-01', 3, 2, '2024-12-01 15:30:00', 2, '2024-12-01 15:30:00');
INSERT INTO [addresses] ([AddressId], [fkContactId], [SortOrder], [title], [FirstName], [surname], [CompanyName], [address], [PostCode], [fkRegionId], [calc_FullName], [calc_NameAndAddress], [AddressAddedByOperatorId], [AddressAddedDate], [AddressEditedByOperatorId], [AddressEditedDate])
VALUES (35, 34, 1, 'Ms', 'Priya', 'Natarajan', '', '27 Beech Avenue
Kestlebury', 'QX1 5JM', 2, 'Ms Priya Natarajan', 'Ms Priya Natarajan, 27 Beech Avenue, Kestlebury, QX1 5JM', 2, '2024-12-01 15:30:00', 2, '2024-12-01 15:30:00');

INSERT INTO [contacts] ([ContactId], [ContactNumber], [fkContactTypeId], [fkContactStatusId], [fkContactGDPRStatusId], [fkGiftAidDonorTypeId], [fkHearSourceId], [phone], [mobile], [email], [notes], [MailingList], [IsMember], [MemberNum], [ValidFrom], [ValidTo], [LastInteractionDate], [LastInteractionType], [ContactAddedByOperatorId], [ContactAddedDate], [ContactEditedByOperatorId], [ContactEditedDate])
VALUES (35, 25, 1, 1, 2, 1, 4, '01632 960235', '', 'lewis.okafor@example.com', 'Membership ends in exactly 30 days', 0, 1, '5021', DATEADD(day, -335, CONVERT(date, GETDATE())), DATEADD(day, 30, CONVERT(date, GETDATE())), '2024-12-09', 4, 1, '2024-12-09 12:20:00', 1, '2024-12-09 12:20:00');
INSERT INTO [addresses] ([AddressId], [fkContactId], [SortOrder], [title], [FirstName], [surname], [CompanyName], [address], [PostCode], [fkRegionId], [calc_FullName], [calc_NameAndAddress], [AddressAddedByOperatorId], [AddressAddedDate], [AddressEditedByOperatorId], [AddressEditedDate])
VALUES (36, 35, 1, 'Mr', 'Lewis', 'Okafor', '', '6 College Mews
Upper Kestlebury', 'QX1 8UW', 5, 'Mr Lewis Okafor', 'Mr Lewis Okafor, 6 College Mews, Upper Kestlebury, QX1 8UW', 1, '2024-12-09 12:20:00', 1, '2024-12-09 12:20:00');

INSERT INTO [contacts] ([ContactId], [ContactNumber], [fkContactTypeId], [fkContactStatusId], [fkContactGDPRStatusId], [fkGiftAidDonorTypeId], [fkHearSourceId], [phone], [mobile], [email], [notes], [MailingList], [IsMember], [MemberNum], [ValidFrom], [ValidTo], [LastInteractionDate], [LastInteractionType], [ContactAddedByOperatorId], [ContactAddedDate], [ContactEditedByOperatorId], [ContactEditedDate])
VALUES (36, 26, 1, 1, 2, 1, 2, '01632 960236', '', '', 'Membership ends in ten days: send a renewal letter', 1, 1, '6001', DATEADD(day, -355, CONVERT(date, GETDATE())), DATEADD(day, 10, CONVERT(date, GETDATE())), '2024-12-15', 2, 3, '2024-12-15 09:45:00', 3, '2024-12-15 09:45:00');
INSERT INTO [addresses] ([AddressId], [fkContactId], [SortOrder], [title], [FirstName], [surname], [CompanyName], [address], [PostCode], [fkRegionId], [calc_FullName], [calc_NameAndAddress], [AddressAddedByOperatorId], [AddressAddedDate], [AddressEditedByOperatorId], [AddressEditedDate])
VALUES (37, 36, 1, 'Mrs', 'Hazel', 'Brightwater', '', '2 Reed Lane
Marsh End', 'QX3 1MD', 4, 'Mrs Hazel Brightwater', 'Mrs Hazel Brightwater, 2 Reed Lane, Marsh End, QX3 1MD', 3, '2024-12-15 09:45:00', 3, '2024-12-15 09:45:00');

-- An anonymised contact keeps its row with every name and address text emptied.
INSERT INTO [contacts] ([ContactId], [ContactNumber], [fkContactTypeId], [fkContactStatusId], [fkContactGDPRStatusId], [fkGiftAidDonorTypeId], [fkHearSourceId], [phone], [mobile], [email], [notes], [MailingList], [LastInteractionDate], [LastInteractionType], [ContactAddedByOperatorId], [ContactAddedDate], [ContactEditedByOperatorId], [ContactEditedDate])
VALUES (37, 27, 1, 1, 3, 1, 1, '', '', '', '', 0, '2018-06-30', 3, 1, '2018-06-30 10:00:00', 1, '2024-10-01 16:00:00');
INSERT INTO [addresses] ([AddressId], [fkContactId], [SortOrder], [title], [FirstName], [surname], [CompanyName], [address], [PostCode], [fkRegionId], [calc_FullName], [calc_NameAndAddress], [AddressAddedByOperatorId], [AddressAddedDate], [AddressEditedByOperatorId], [AddressEditedDate])
VALUES (38, 37, 1, '', '', '', '', '', '', 1, '', '', 1, '2018-06-30 10:00:00', 1, '2024-10-01 16:00:00');

INSERT INTO [contacts] ([ContactId], [ContactNumber], [fkContactTypeId], [fkContactStatusId], [fkContactGDPRStatusId], [fkGiftAidDonorTypeId], [fkHearSourceId], [phone], [mobile], [email], [notes], [DefaultInvoiceRef], [MailingList], [LastInteractionDate], [LastInteractionType], [ContactAddedByOperatorId], [ContactAddedDate], [ContactEditedByOperatorId], [ContactEditedDate])
VALUES (38, 28, 2, 1, 4, 1, 5, '01632 960238', '', 'lettings@3counties.example', 'Consent withdrawn: no mailings', 'HT 2024 07', 0, '2024-07-18', 3, 2, '2024-07-18 13:10:00', 2, '2024-07-18 13:10:00');
INSERT INTO [addresses] ([AddressId], [fkContactId], [SortOrder], [title], [FirstName], [surname], [CompanyName], [address], [PostCode], [fkRegionId], [calc_FullName], [calc_NameAndAddress], [AddressAddedByOperatorId], [AddressAddedDate], [AddressEditedByOperatorId], [AddressEditedDate])
VALUES (39, 38, 1, '', '', '', '3 Counties Housing Trust', 'Trust House
Market Place
Kestlebury', 'QX1 1CE', 2, '', '3 Counties Housing Trust, Trust House, Market Place, Kestlebury, QX1 1CE', 2, '2024-07-18 13:10:00', 2, '2024-07-18 13:10:00');

INSERT INTO [contacts] ([ContactId], [ContactNumber], [fkContactTypeId], [fkContactStatusId], [fkContactGDPRStatusId], [fkGiftAidDonorTypeId], [fkHearSourceId], [phone], [mobile], [email], [notes], [FlagUpContact], [MailingList], [LastInteractionDate], [LastInteractionType], [ContactAddedByOperatorId], [ContactAddedDate], [ContactEditedByOperatorId], [ContactEditedDate])
VALUES (39, 29, 1, 3, 2, 1, 1, '01632 960239', '', '', 'The executor arranges every collection: call him first', 1, 0, '2024-08-22', 2, 1, '2024-08-22 11:40:00', 1, '2024-08-22 11:40:00');
INSERT INTO [addresses] ([AddressId], [fkContactId], [SortOrder], [title], [FirstName], [surname], [CompanyName], [address], [PostCode], [fkRegionId], [calc_FullName], [calc_NameAndAddress], [AddressAddedByOperatorId], [AddressAddedDate], [AddressEditedByOperatorId], [AddressEditedDate])
VALUES (40, 39, 1, '', '', '', '(Estate of) Mrs Ivy Hartley', 'Larch House
Upper Thornby', 'QX2 9UT', 5, '', '(Estate of) Mrs Ivy Hartley, Larch House, Upper Thornby, QX2 9UT', 1, '2024-08-22 11:40:00', 1, '2024-08-22 11:40:00');

-- The referred client of demo.sql (contact 5, number 4): the restricted data the contact editor
-- shows to operators with its right, a date of birth before 1980 among it.
UPDATE [contacts] SET [DOB] = '1975-03-02', [NiNumber] = 'QQ 12 34 56 C', [gender] = 'Female', [MaritalStatus] = 'Single', [NoOfDependants] = 2, [fkCountryOfOriginId] = 2, [fkEthnicityId] = 2, [fkBenefit2Id] = 4, [ReferredByContactName] = 'Jo Parry', [ReferredByPhone] = '01632 960400' WHERE [ContactId] = 5;

-- The map link that View Address on Map opens (the contacts manager, the contact editor).
UPDATE [options] SET [MapURL] = 'https://www.openstreetmap.org/search?query=<POST_CODE>';
