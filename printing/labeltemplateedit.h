#pragma once
// The label template editor: one template's name, EPL2 code and one-label-per-part flag (item
// and sold label templates, rows of their tables), or the code of one of the four templates
// the organisation options hold (electrical test, service, contact and operator labels). Beside
// the code it shows the tags reference, and it prints a test label from the code as it stands
// on screen, saved or not, on a chosen printer for a chosen item, service, contact or operator.
//
//   TForm_LabelTemplateEdit editor(owner);
//   if (editor.setup(LabelKindItem, templateId)) showModal(editor);   // -1: a new template
//   if (editor.wasSaved()) refresh();
//
// Nothing is written before Save; Cancel and closing drop the edits.
#include <QDialog>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ui/comboboxdata.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class RecordBinder;
class RecordEditor;
class TRichTextEdit;

class TForm_LabelTemplateEdit : public QDialog {
  Q_OBJECT
 public:
  explicit TForm_LabelTemplateEdit(QWidget* owner = nullptr);
  ~TForm_LabelTemplateEdit() override;

  // kind: labelKind_t 1 to 6; templateId: the row of an item or sold label template, -1 for a
  // new one (ignored for the option-held kinds). Loads the template and the test subjects;
  // false, after saying so, when the template or the options row is not there.
  bool setup(int kind, int templateId);
  bool wasSaved() const { return saved; }
  int getKind() const { return kind; }
  // The saved template's id (its identity after the insert of a new one); -1 before.
  int getTemplateId() const { return templateId; }

  void Button_SaveClick();
  void Button_CancelClick();
  void Button_ChangeTestItemNumberClick();
  void Button_ChangeTestPrinterClick();
  void Button_PrintTestLabelClick();
  void Button_EditItemClick();
  void Button_EditServiceClick();
  void Button_EditContactClick();
  void Button_EditOperatorClick();
  void Label_EPLManualLinkClick();

  // Shows the operator editor modally on an operator (-1: a new one), owned by the given window.
  // The administration layer registers it; until then Edit Operator is disabled.
  using OperatorEditorOpener = std::function<void(QWidget* owner, int operatorId)>;
  static void setOperatorEditorOpener(OperatorEditorOpener opener);

  // The installation setting that holds the web address of the printer language guide; without
  // it, or with an address that is not http or https, the link is disabled.
  static constexpr const char* eplGuideSetting = "eplGuideAddress";

  QLabel* Label_TemplateName = nullptr;
  QLineEdit* DBEdit_ItemLabelTemplateName = nullptr;
  QLabel* Label_TemplateCode = nullptr;
  QPlainTextEdit* DBMemo_TemplateCode = nullptr;
  QLabel* Panel_AdvancedUsers = nullptr;
  QCheckBox* DBCheckBox_PrintOneLabelPerPart = nullptr;
  TRichTextEdit* RichEdit_TagsReference = nullptr;
  QLabel* Label_TestPrinter = nullptr;
  QLineEdit* Edit_TestPrinter = nullptr;
  QPushButton* Button_ChangeTestPrinter = nullptr;
  QPushButton* Button_PrintTestLabel = nullptr;
  QLabel* Label_EPLManualLink = nullptr;
  QPushButton* Button_Save = nullptr;
  QPushButton* Button_Cancel = nullptr;

  QTabWidget* JvPageControl_Numbers = nullptr;
  QWidget* TabSheet_ItemNumber = nullptr;
  QLineEdit* Edit_TestItemNumber = nullptr;
  QPushButton* Button_ChangeTestItemNumber = nullptr;
  QPushButton* Button_EditItem = nullptr;
  QWidget* TabSheet_Service = nullptr;
  QComboBox* ComboBox_Services = nullptr;
  QPushButton* Button_EditService = nullptr;
  QWidget* TabSheet_ContactNumber = nullptr;
  QLineEdit* Edit_TestContactNumber = nullptr;
  QPushButton* Button_EditContact = nullptr;
  QWidget* TabSheet_Operator = nullptr;
  QComboBox* ComboBox_Operators = nullptr;
  QPushButton* Button_EditOperator = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  // Closing in any way drops what was not saved and stores the window's place.
  void done(int result) override;

 private:
  void FormShow();
  void FormClose();
  // The edit's text as a whole number; empty, after an error box, when it is none.
  std::optional<int> wholeNumber(const QLineEdit* edit);

  int kind = 0;
  int templateId = -1;
  bool saved = false;
  bool closed_ = false;
  ComboBoxData services_;
  ComboBoxData operators_;
  std::unique_ptr<RecordEditor> record_;  // the template's row being edited
  RecordBinder* binder_ = nullptr;
};
