-- Payment transactions at the till.

-- The payment rows of one transaction, in the order they were written.
CREATE PROCEDURE sp_InvoicePayments_selectPaymentsForTransaction @transId int AS
SELECT InvoicePaymentId, fkInvoiceId, fkPaymentMethodId, PaymentAmount, fkTransId
FROM InvoicePayments
WHERE fkTransId=@transId
ORDER BY InvoicePaymentId
GO

-- The payment transactions of the till, one row per transaction, by TransDate then TransNumber.
-- Every filter is optional and those given all apply: @startDate alone is that day, with
-- @endDate the days from the one to the other, both included; @locationId or @locationIdsList
-- the site location; @paymentMethodIdsList the transactions with a payment row by one of those
-- methods; @contactTypeIdsList the type of the contact of the transaction's address;
-- @transactionNumber the number as typed, whose digits are checked before it is read, so that a
-- text that is no whole number matches nothing. Each row's payment rows give the method names,
-- ids and amounts (plain decimals) in one order, and InvoiceIDs holds each invoice they pay
-- once (the "no invoice" placeholder for funds paid against none), every list joined by
-- @listSeparator. InvoiceDateDiffers is 1 when an invoice it pays is dated on another day.
CREATE PROCEDURE sp_checkout_transactionsList @startDate datetime = NULL, @endDate datetime = NULL,
  @locationId int = NULL, @locationIdsList varchar(max) = NULL, @paymentMethodIdsList varchar(max) = NULL,
  @contactTypeIdsList varchar(max) = NULL, @transactionNumber varchar(50) = NULL,
  @listSeparator varchar(10) = ',' AS
  DECLARE @number int, @fromDay datetime, @toDay datetime
  IF @transactionNumber IS NOT NULL
    SET @number = CAST(CASE WHEN LEN(@transactionNumber) BETWEEN 1 AND 9 AND @transactionNumber NOT LIKE '%[^0-9]%'
      THEN @transactionNumber END AS int)
  IF @startDate IS NOT NULL
    SET @fromDay = CAST(CONVERT(varchar(10), @startDate, 120) AS datetime)
  IF @endDate IS NOT NULL
    SET @toDay = DATEADD(day, 1, CAST(CONVERT(varchar(10), @endDate, 120) AS datetime))
  ELSE IF @startDate IS NOT NULL
    SET @toDay = DATEADD(day, 1, @fromDay)
  -- A number, or else the range of days (the till's list reloaded after every sale), is read
  -- through its index; the other filters apply to its rows. A range without an end is open
  -- to the earliest or the latest date, which every transaction (its date is never empty) lies
  -- between.
  IF @fromDay IS NULL
    SET @fromDay = '0001-01-01 00:00:00'
  IF @toDay IS NULL
    SET @toDay = '9999-12-31 23:59:59'
  IF @transactionNumber IS NOT NULL
    SELECT t.[TransId], t.[TransNumber], t.[TransDate], ISNULL(SUM(p.[PaymentAmount]), 0) AS [TransTotal],
      t.[fkLocationId] AS [LocationID],
      ISNULL(STRING_AGG(ISNULL(m.[PaymentMethodName], ''), @listSeparator), '') AS [PaymentMethodNames],
      ISNULL(STRING_AGG(CAST(p.[fkPaymentMethodId] AS varchar(12)), @listSeparator), '') AS [PaymentMethodIDs],
      ISNULL(STRING_AGG(CAST(p.[PaymentAmount] AS varchar(40)), @listSeparator), '') AS [PaymentMethodAmounts],
      ISNULL(ct.[ContactTypeName], '') AS [ContactTypeName],
      MAX(CASE WHEN v.[system] = 0 AND DATEDIFF(day, v.[InvoiceDate], t.[TransDate]) <> 0 THEN 1 ELSE 0 END)
        AS [InvoiceDateDiffers],
      ISNULL((SELECT STRING_AGG(CAST(x.[fkInvoiceId] AS varchar(12)), @listSeparator)
        FROM (SELECT DISTINCT q.[fkInvoiceId] FROM [InvoicePayments] q WHERE q.[fkTransId] = t.[TransId]) x), '')
        AS [InvoiceIDs],
      t.[fkAddressId] AS [AddressID]
    FROM [transactions] t
      LEFT JOIN [InvoicePayments] p ON p.[fkTransId] = t.[TransId]
      LEFT JOIN [PaymentMethods] m ON m.[PaymentMethodId] = p.[fkPaymentMethodId]
      LEFT JOIN [invoices] v ON v.[InvoiceId] = p.[fkInvoiceId]
      LEFT JOIN [addresses] a ON a.[AddressId] = t.[fkAddressId]
      LEFT JOIN [contacts] c ON c.[ContactId] = a.[fkContactId]
      LEFT JOIN [ContactTypes] ct ON ct.[ContactTypeId] = c.[fkContactTypeId]
    WHERE t.[TransNumber] = @number AND t.[TransDate] >= @fromDay AND t.[TransDate] < @toDay
      AND (@locationId IS NULL OR t.[fkLocationId] = @locationId)
      AND (@locationIdsList IS NULL
        OR t.[fkLocationId] IN (SELECT value FROM STRING_SPLIT(@locationIdsList, ',')))
      AND (@contactTypeIdsList IS NULL
        OR c.[fkContactTypeId] IN (SELECT value FROM STRING_SPLIT(@contactTypeIdsList, ',')))
      AND (@paymentMethodIdsList IS NULL OR EXISTS (SELECT 1 FROM [InvoicePayments] r WHERE r.[fkTransId] = t.[TransId]
        AND r.[fkPaymentMethodId] IN (SELECT value FROM STRING_SPLIT(@paymentMethodIdsList, ','))))
    GROUP BY t.[TransId], t.[TransNumber], t.[TransDate], t.[fkLocationId], t.[fkAddressId], ct.[ContactTypeName]
    ORDER BY t.[TransDate], t.[TransNumber]
  ELSE
    SELECT t.[TransId], t.[TransNumber], t.[TransDate], ISNULL(SUM(p.[PaymentAmount]), 0) AS [TransTotal],
      t.[fkLocationId] AS [LocationID],
      ISNULL(STRING_AGG(ISNULL(m.[PaymentMethodName], ''), @listSeparator), '') AS [PaymentMethodNames],
      ISNULL(STRING_AGG(CAST(p.[fkPaymentMethodId] AS varchar(12)), @listSeparator), '') AS [PaymentMethodIDs],
      ISNULL(STRING_AGG(CAST(p.[PaymentAmount] AS varchar(40)), @listSeparator), '') AS [PaymentMethodAmounts],
      ISNULL(ct.[ContactTypeName], '') AS [ContactTypeName],
      MAX(CASE WHEN v.[system] = 0 AND DATEDIFF(day, v.[InvoiceDate], t.[TransDate]) <> 0 THEN 1 ELSE 0 END)
        AS [InvoiceDateDiffers],
      ISNULL((SELECT STRING_AGG(CAST(x.[fkInvoiceId] AS varchar(12)), @listSeparator)
        FROM (SELECT DISTINCT q.[fkInvoiceId] FROM [InvoicePayments] q WHERE q.[fkTransId] = t.[TransId]) x), '')
        AS [InvoiceIDs],
      t.[fkAddressId] AS [AddressID]
    FROM [transactions] t
      LEFT JOIN [InvoicePayments] p ON p.[fkTransId] = t.[TransId]
      LEFT JOIN [PaymentMethods] m ON m.[PaymentMethodId] = p.[fkPaymentMethodId]
      LEFT JOIN [invoices] v ON v.[InvoiceId] = p.[fkInvoiceId]
      LEFT JOIN [addresses] a ON a.[AddressId] = t.[fkAddressId]
      LEFT JOIN [contacts] c ON c.[ContactId] = a.[fkContactId]
      LEFT JOIN [ContactTypes] ct ON ct.[ContactTypeId] = c.[fkContactTypeId]
    WHERE t.[TransDate] >= @fromDay AND t.[TransDate] < @toDay
      AND (@locationId IS NULL OR t.[fkLocationId] = @locationId)
      AND (@locationIdsList IS NULL
        OR t.[fkLocationId] IN (SELECT value FROM STRING_SPLIT(@locationIdsList, ',')))
      AND (@contactTypeIdsList IS NULL
        OR c.[fkContactTypeId] IN (SELECT value FROM STRING_SPLIT(@contactTypeIdsList, ',')))
      AND (@paymentMethodIdsList IS NULL OR EXISTS (SELECT 1 FROM [InvoicePayments] r WHERE r.[fkTransId] = t.[TransId]
        AND r.[fkPaymentMethodId] IN (SELECT value FROM STRING_SPLIT(@paymentMethodIdsList, ','))))
    GROUP BY t.[TransId], t.[TransNumber], t.[TransDate], t.[fkLocationId], t.[fkAddressId], ct.[ContactTypeName]
    ORDER BY t.[TransDate], t.[TransNumber]
GO
