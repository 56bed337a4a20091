#include "reports/reportssection.h"

#include "platform/modal.h"
#include "printing/salesbyitemtype.h"
#include "reports/itemdataexporter.h"
#include "reports/operatoractivity.h"
#include "reports/reusecredits.h"

namespace {

class ReportsSection : public Section {
 public:
  explicit ReportsSection() = default;

  void addOpeners(SectionOpeners& openers) override { owner_ = openers.mainWindow; }

  std::vector<SectionCommand> dataButtons() override {
    return {{"BitBtn_ActivityByOperator",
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

 private:
  QWidget* owner_ = nullptr;
};

}  // namespace

SectionRegistration registerReportsSection() {
  return SectionRegistration([] { return std::make_unique<ReportsSection>(); });
}
