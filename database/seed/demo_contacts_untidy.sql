-- A contact typed in carelessly, before the clean-up: blanks and tabs around its phone numbers,
-- e-mail and name, a blank line before its address and a blank after its post code, and its
-- composed columns made from those texts as they stand. "Clean up Contacts" in the
-- administration panel tidies it.

INSERT INTO [contacts] ([ContactId], [ContactNumber], [fkContactTypeId], [fkContactStatusId], [fkContactGDPRStatusId], [fkGiftAidDonorTypeId], [fkHearSourceId], [phone], [mobile], [AlternatePhone], [email], [notes], [DefaultInvoiceRef], [FlagUpContact], [MailingList], [GiftAidDeclarationDate], [ContactAddedByOperatorId], [ContactAddedDate], [ContactEditedByOperatorId], [ContactEditedDate])
VALUES (45, 45, 1, 1, 1, 1, 1, ' 01632 960260 ', '07700 900260	', '', '  w.ames@example.com ', 'Entered from a paper form', '', 0, 0, '1980-01-01', 2, '2024-11-12 15:30:00', 2, '2024-11-12 15:30:00');
INSERT INTO [addresses] ([AddressId], [fkContactId], [SortOrder], [title], [FirstName], [surname], [CompanyName], [address], [PostCode], [fkRegionId], [calc_FullName], [calc_NameAndAddress], [AddressAddedByOperatorId], [AddressAddedDate], [AddressEditedByOperatorId], [AddressEditedDate])
VALUES (45, 45, 1, ' Mr  ', 'Walter	', ' Ames', '', '
14 Lantern Row
Kestlebury ', 'QX1 9LR ', 2, 'Mr   Walter	  Ames', 'Mr   Walter	  Ames, , 14 Lantern Row, Kestlebury , QX1 9LR ', 2, '2024-11-12 15:30:00', 2, '2024-11-12 15:30:00');
