/*
 * Checks two parts of program start-up. The first test creates the program's objects and compares
 * their order, names and globals, then destroys them and expects the checked globals to be null.
 * The second opens a demo database and loads the server options, and expects the VAT code list in
 * memory to follow both times. They work on process-wide globals, so the second test puts the list
 * and its default values back before it ends.
 */
#include <gtest/gtest.h>

#include <QObject>

#include <string>
#include <vector>

#include "app/programentry.h"
#include "core/datamodule_datasnap.h"
#include "core/datamodule_paf.h"
#include "core/datamodule_sqlserver.h"
#include "core/remoteoptions.h"
#include "invoices/vathelpers.h"
#include "shell/mainwindow.h"
#include "shell/about.h"
#include "reports/logviewer.h"
#include "shell/scriptconsole.h"
#include "ui/appnotification.h"
#include "ui/gridview.h"
#include "ui/output.h"
#include "ui/rtfgenerator.h"
#include "support/testdatabase.h"

namespace {

TEST(ProgramEntry, CreatesTheObjectsInOrderAndNamesThemByTheirGlobals) {
  // Declared outside the block because the names are compared after the objects are gone; the
  // strings are copies and outlive them.
  std::vector<std::string> names;
  {
    ProgramObjects objects;
    objects.create();
    for (QObject* o : objects.objects()) names.push_back(o->objectName().toStdString());
    const std::vector<QObject*> all = objects.objects();
    // Asserted, not just expected, because the lines below index up to 16 and would read past the
    // end of a shorter list.
    ASSERT_EQ(all.size(), 17u);
    EXPECT_EQ(all[0], Form_Main);
    EXPECT_EQ(all[1], DataModule_SQLServer);
    EXPECT_EQ(all[2], DataModule_DataSnap);
    EXPECT_EQ(all[3], Form_RTFGenerator);
    EXPECT_EQ(all[4], Form_Output);
    EXPECT_EQ(all[7], Form_LogViewer);
    EXPECT_EQ(all[10], DataModule_PAF);
    EXPECT_EQ(all[13], Form_SupportCode);
    EXPECT_EQ(all[14], Form_AppNotification);
    EXPECT_EQ(all[15], Form_ScriptConsole);
    EXPECT_EQ(all[16], Form_GridView);
    EXPECT_FALSE(DataModule_SQLServer->isOpen()) << "no connection before an operator logs in";
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Form_Main", "DataModule_SQLServer", "DataModule_DataSnap",
                                             "Form_RTFGenerator", "Form_Output", "Form_AppendItemName",
                                             "Form_ThemePicker", "Form_LogViewer", "Form_BulkItemNameEdit", "Form_AttachmentSettings",
                                             "DataModule_PAF", "Form_LookupAddress", "Form_AttachmentDocTemplateEdit", "Form_SupportCode",
                                             "Form_AppNotification", "Form_ScriptConsole", "Form_GridView"}));
  // The globals point to unrelated classes, so each is cast to const void* to fit in one list. The
  // list is built after the block has ended and so reads the globals as the destruction left them.
  for (const void* global : {static_cast<const void*>(Form_Main), static_cast<const void*>(DataModule_SQLServer),
                             static_cast<const void*>(DataModule_DataSnap), static_cast<const void*>(Form_Output),
                             static_cast<const void*>(DataModule_PAF), static_cast<const void*>(Form_LogViewer),
                             static_cast<const void*>(Form_ScriptConsole), static_cast<const void*>(Form_GridView)})
    EXPECT_EQ(global, nullptr) << "globals are cleared with their objects";
}

TEST(ProgramEntry, OpeningTheDatabaseAndEachOptionsLoadReloadTheVatCodes) {
  // The step is emptied first, so a reload seen below cannot come from one that an earlier test
  // left in place.
  setServerOptionsLoadedStep({});
  connectSeams();
  vatHelpers::vatCodes.clear();
  {
    testsupport::TestDatabase db(testsupport::TestDatabase::WithDemo);
    EXPECT_EQ(vatHelpers::vatCodes.size(), 4u);
    // This changes the table only. The list in memory learns of the new default when
    // loadServerOptions runs, and asking for code -1 then gives the name of the default code, here
    // code 3 with "R".
    DataModule_SQLServer->RunExecQuery("update VatCodes set VatCodeDefault=(case when VatCodeId=3 then 1 else 0 end)");
    ASSERT_TRUE(loadServerOptions()) << getServerOptionsError();
    EXPECT_EQ(vatHelpers::getVatCodeName(-1), "R");
  }
  vatHelpers::vatCodes.clear();
  vatHelpers::defaultVatCodeIndex = vatHelpers::defaultVatCodeId = -1;
}

}  // namespace
