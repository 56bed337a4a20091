// The invoiceEditor table on the real invoice editor: its two addresses read and set by a
// script, without the editor's address event.
#include <QPlainTextEdit>

#include <gtest/gtest.h>

#include <string>

#include "contacts/addresspickerframe.h"
#include "core/remoteoptions.h"
#include "invoices/invoiceeditor.h"
#include "loggedinscripts.h"

namespace {

using scriptTest::Line;

class InvoiceEditorTable : public scriptTest::LoggedInScripts {};

TEST_F(InvoiceEditorTable, AddressesAreReadAndSetWithoutTheAddressEvent) {
  TForm_EditInvoice editor(form.get());
  editor.loadInvoice(-1);
  editor.show();
  const std::string h = std::to_string(getScriptWindowHandle(&editor));
  ASSERT_TRUE(runScriptText("changes = 0\nfunction onInvoiceEditorAddressChanged(h, a, b) changes = changes + 1 end"));

  // A new invoice has no address yet: the placeholder's id.
  const std::string none = "integer:" + std::to_string(remoteOptions.NoAddressId);
  EXPECT_EQ(eval("invoiceEditor.getInvoiceAddressID(" + h + ")"), none);
  EXPECT_EQ(eval("invoiceEditor.getCustomerAddressID(" + h + ")"), none);

  ASSERT_TRUE(runScriptText("invoiceEditor.setInvoiceAddressID(" + h + ", 4)"));
  ASSERT_TRUE(runScriptText("invoiceEditor.setCustomerAddressID(" + h + ", 2)"));
  EXPECT_EQ(eval("invoiceEditor.getInvoiceAddressID(" + h + ")"), "integer:4");
  EXPECT_EQ(eval("invoiceEditor.getCustomerAddressID(" + h + ")"), "integer:2");
  EXPECT_EQ(editor.Frame_AddressPicker_InvoiceAddress->getAddressId(), 4);
  EXPECT_TRUE(fromQ(editor.Frame_AddressPicker_InvoiceAddress->Memo_Address->toPlainText()).starts_with("Mr Tom Ashby"));
  EXPECT_TRUE(fromQ(editor.Frame_AddressPicker_CustomerAddress->Memo_Address->toPlainText()).starts_with("Mrs Ann Hollis"));
  EXPECT_EQ(eval("changes"), "integer:0");
  EXPECT_TRUE(boxes.empty());

  // An id that names no address: the frame's own message, and the placeholder again.
  ASSERT_TRUE(runScriptText("invoiceEditor.setInvoiceAddressID(" + h + ", 98765)"));
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "Address Does Not Exist");
  EXPECT_EQ(eval("invoiceEditor.getInvoiceAddressID(" + h + ")"), none);
  EXPECT_EQ(eval("changes"), "integer:0");
  EXPECT_TRUE(redLines().empty());

  // A wrong handle: 0, not -1, and the red line.
  EXPECT_EQ(eval("invoiceEditor.getInvoiceAddressID(" + h + " + 100000)"), "integer:0");
  EXPECT_EQ(lines().back(), (Line{"Could not find invoice editor form with handle " + std::to_string(std::stoi(h) + 100000), true}));
  EXPECT_TRUE(raisesArgumentError("invoiceEditor.setInvoiceAddressID(" + h + ")", "#2 to 'setInvoiceAddressID'"));
}

}  // namespace
