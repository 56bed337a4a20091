#include "reports/reportssection.h"

#include "core/localoptions.h"
#include "operators/operator.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include "printing/salesbyitemtype.h"
#include "reports/collectionsstatistics.h"
#include "reports/itemdataexporter.h"
#include "reports/logviewer.h"
#include "reports/operatoractivity.h"
#include "reports/reusecredits.h"
#include "ui/windowplace.h"

namespace {

// Shows the log viewer for a logged-in operator who holds the right; one already showing is left
// as it is.
void showLogViewer() {
  if (!Form_LogViewer || Form_LogViewer->isVisible()) return;
  if (currentOperator.getOperatorId() == -1) {
    showMessageBox("Not Logged In", "You must be logged in to open the Log Viewer.", MsgIcon::Error);
    return;
  }
  if (!currentOperator.checkAllowViewOperatorLogs(true)) return;
  Form_LogViewer->initialise();
  Form_LogViewer->show();
  placeOnScreen(Form_LogViewer, localOptions.logViewerForm);
}

// Closed as by its own Exit, so that its place is kept for the next opening.
void hideLogViewer() {
  if (Form_LogViewer && Form_LogViewer->isVisible()) Form_LogViewer->close();
}

void openCollectionsStatistics(QWidget* owner) {
  TForm_CollectionsStatistics form(owner);
  form.initialise();
  showModal(form);
}

class ReportsSection : public Section {
 public:
  explicit ReportsSection() = default;

  void addOpeners(SectionOpeners& openers) override { owner_ = openers.mainWindow; }

  std::vector<SectionCommand> dataButtons() override {
    return {{"BitBtn_CollectionsStatistics", [this] { openCollectionsStatistics(owner_); }},
            {"BitBtn_HistoricalStockLevels", [this] { openCollectionsStatistics(owner_); }},
            {"BitBtn_LogViewer", [] { showLogViewer(); }},
            {"BitBtn_ActivityByOperator",
             [this] {
               TForm_OperatorActivity form(owner_);
               form.initialise();
               showModal(form);
             }},
            {"BitBtn_ReuseCredits", [this] {
               TForm_ReuseCredits form(owner_);
               form.initialise();
               showModal(form);
             }},
            {"BitBtn_Data_ItemDataExporter", [this] {
               TForm_ItemDataExporter form(owner_);
               form.initialise();
               showModal(form);
             }},
            {"BitBtn_SalesByItemType", [this] {
               TForm_SalesByItemType form(owner_);
               form.loadCategories();
               showModal(form);
             }}};
  }

  // The View menu's item shows the viewer, or hides it when it shows.
  std::vector<SectionCommand> menuCommands() override {
    return {{"MenuItem_LogViewer", [] {
               if (Form_LogViewer && Form_LogViewer->isVisible())
                 Form_LogViewer->close();
               else
                 showLogViewer();
             }}};
  }

  // Neither a locked workstation nor the Login page shows the activity log.
  void locked() override { hideLogViewer(); }
  void close() override { hideLogViewer(); }

 private:
  QWidget* owner_ = nullptr;
};

}  // namespace

SectionRegistration registerReportsSection() {
  return SectionRegistration([] { return std::make_unique<ReportsSection>(); });
}
