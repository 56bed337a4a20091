-- The people who use the client, and the administrators of the
-- administration panel.

-- OperatorPassword is the operator's log-in number and LoginBarcode the code
-- on the operator's card ("OP-" + six capitals + "-" + id). Both are looked up
-- by value, so they are stored as entered and match only with their trailing
-- blanks (COLLATE KEEP_BLANKS); they are credentials and are never
-- shown, logged or traced. Audit columns elsewhere name operators by id
-- without a declared key: deleting an operator leaves those rows as they are.
-- EditExistingInvoices: 0 always, 1 never, 2 today only, 3 today and later.
CREATE TABLE [operators] (
  [OperatorId] int IDENTITY(1,1) PRIMARY KEY,
  [OperatorName] nvarchar(100) NULL DEFAULT '',
  [OperatorPassword] nvarchar(16) NULL COLLATE KEEP_BLANKS,
  [LoginBarcode] nvarchar(50) NULL DEFAULT '' COLLATE KEEP_BLANKS,
  [OperatorDisabled] bit NOT NULL DEFAULT 0,
  [UserLevel] int NOT NULL DEFAULT 1,
  [EditExistingInvoices] int NOT NULL DEFAULT 2,
  [OperatorNotes] nvarchar(max) NULL DEFAULT '',
  [ThemeName] nvarchar(100) NULL DEFAULT '',
  [AllowInvoices] bit NOT NULL DEFAULT 1,
  [AllowReports] bit NOT NULL DEFAULT 1,
  [AllowGiftAid] bit NOT NULL DEFAULT 1,
  [AllowFileAttachments] bit NOT NULL DEFAULT 1,
  [AllowMoveUpStatusSequence] bit NOT NULL DEFAULT 0,
  [AllowDiscardItems] bit NOT NULL DEFAULT 0,
  [AllowSellItems] bit NOT NULL DEFAULT 1,
  [AllowChangeItemsGiftAidStatus] bit NOT NULL DEFAULT 0,
  [AllowDeleteItems] bit NOT NULL DEFAULT 0,
  [AllowEditAddresses] bit NOT NULL DEFAULT 0,
  [AllowDeleteAddresses] bit NOT NULL DEFAULT 0,
  [AllowEditContactCredit] bit NOT NULL DEFAULT 1,
  [AllowDeleteContacts] bit NOT NULL DEFAULT 0,
  [AllowAnonymiseContacts] bit NOT NULL DEFAULT 0,
  [AllowAccessRestrictedContactData] bit NOT NULL DEFAULT 0,
  [AllowAccessRestrictedContactNotes] bit NOT NULL DEFAULT 0,
  [AllowEditItemHistory] bit NOT NULL DEFAULT 0,
  [AllowAddEditDayNotes] bit NOT NULL DEFAULT 1,
  [AllowSetDayOptions] bit NOT NULL DEFAULT 1,
  [AllowEditAvailableVans] bit NOT NULL DEFAULT 0,
  [AllowUseUnavailableVans] bit NOT NULL DEFAULT 0,
  [AllowMassDeleteDropSheets] bit NOT NULL DEFAULT 0,
  [AllowDeleteInvoices] bit NOT NULL DEFAULT 0,
  [AllowOpenCashDrawerOnSale] bit NOT NULL DEFAULT 1,
  [AllowOpenCashDrawerOnDemand] bit NOT NULL DEFAULT 0,
  [AllowEditItemTypes] bit NOT NULL DEFAULT 0,
  [AllowEditItemStatuses] bit NOT NULL DEFAULT 0,
  [AllowViewOperatorLogs] bit NOT NULL DEFAULT 0,
  [AllowChangeInvoiceItemStatus] bit NOT NULL DEFAULT 1,
  [AllowChangeInvoiceVatCode] bit NOT NULL DEFAULT 1,
  [AllowEditItemNames] bit NOT NULL DEFAULT 1,
  [AllowEditInvoiceLineDescriptions] bit NOT NULL DEFAULT 1,
  [AllowExportData] bit NOT NULL DEFAULT 0,
  [AllowAppendItemNames] bit NOT NULL DEFAULT 0,
  [AllowBulkEditItemProperties] bit NOT NULL DEFAULT 0,
  [AllowScriptConsole] bit NOT NULL DEFAULT 0
);

CREATE UNIQUE INDEX [UX_operators_OperatorPassword] ON [operators] ([OperatorPassword]);
CREATE INDEX [IX_operators_LoginBarcode] ON [operators] ([LoginBarcode]);

-- Administrator accounts. [password] holds a salted hash of the password,
-- never the password itself; the procedures that set and check it belong to
-- the administration panel and are not defined here.
CREATE TABLE [users] (
  [UserId] int IDENTITY(1,1) PRIMARY KEY,
  [username] nvarchar(100) NOT NULL UNIQUE,
  [password] varchar(255) NOT NULL DEFAULT '',
  [admin] bit NOT NULL DEFAULT 0
);
