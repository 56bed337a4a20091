-- Payment transactions at the till.

-- The payment rows of one transaction, in the order they were written.
CREATE PROCEDURE sp_InvoicePayments_selectPaymentsForTransaction @transId int AS
SELECT InvoicePaymentId, fkInvoiceId, fkPaymentMethodId, PaymentAmount, fkTransId
FROM InvoicePayments
WHERE fkTransId=@transId
ORDER BY InvoicePaymentId
GO
