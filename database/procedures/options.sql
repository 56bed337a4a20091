-- Organisation options: the one options row, the placeholder ids, the post code of a site
-- location and the payment methods.

-- The one options row, every column.
CREATE PROCEDURE sp_options_selectOptions AS
SELECT * FROM options WHERE OptionsId=1
GO

-- The ids of the placeholder rows (no item, batch, contact, address, invoice).
CREATE PROCEDURE sp_options_selectSystemOptions AS
SELECT NoItemId, NoBatchId, NoContactId, NoAddressId, NoInvoiceId FROM options WHERE OptionsId=1
GO

-- The post code of one site location; no row for an unknown location or -1.
CREATE PROCEDURE sp_options_selectLocationPostcode @locationId int AS
SELECT LocationPostCode FROM ItemLocations WHERE LocationId=@locationId
GO

-- Every payment method in display order; disabled ones only when asked for.
CREATE PROCEDURE sp_paymentMehods_selectPaymentMethods @includeDisabled bit = 0 AS
SELECT PaymentMethodId, PaymentMethodName, paymentMethodBackColour, paymentMethodTextColour,
       OpenCashDrawer, [system], disabled, SortOrder
FROM PaymentMethods
WHERE @includeDisabled=1 OR disabled=0
ORDER BY SortOrder, PaymentMethodId
GO

-- Every payment method's id and name, disabled ones too, in display order.
CREATE PROCEDURE sp_paymentMehods_selectMethodNames AS
SELECT PaymentMethodId, PaymentMethodName FROM PaymentMethods ORDER BY SortOrder, PaymentMethodId
GO
