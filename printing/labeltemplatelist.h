#pragma once
// The Label Templates Manager: the item and sold label templates, each list with its default
// marked " (default)", created, edited, deleted and made the default; and the editor of the four
// templates the organisation options hold. The administration panel opens it:
//
//   TForm_LabelTemplateList manager(owner);
//   manager.refreshLists();
//   showModal(manager);
#include <QDialog>

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolBar;
class QToolButton;
class QTreeWidget;

class TForm_LabelTemplateList : public QDialog {
  Q_OBJECT
 public:
  explicit TForm_LabelTemplateList(QWidget* owner = nullptr);

  void refreshLists();
  // Fills one list; keepState keeps its selection and scroll position. When no row is the
  // default, says so.
  void refreshItemTemplates(bool keepState);
  void refreshSoldTemplates(bool keepState);
  // The "Ident" of the selected row; -1 when none is selected.
  int getSelectedItemTemplateId() const;
  int getSelectedSoldTemplateId() const;

  void ToolButton_NewItemLabelTemplateClick();
  void ToolButton_NewSoldLabelTemplateClick();
  void ToolButton_EditItemLabelTemplateClick();
  void ToolButton_EditSoldLabelTemplateClick();
  void ToolButton_DeleteItemLabelTemplateClick();
  void ToolButton_DeleteSoldLabelTemplateClick();
  void ToolButton_SetDefaultItemLabelTemplateClick();
  void ToolButton_SetDefaultSoldLabelTemplateClick();
  void Button_EditPATLabelClick();
  void Button_EditServiceLabelClick();
  void Button_EditContactLabelClick();
  void Button_EditOperatorLabelClick();

  QLabel* Image1 = nullptr;
  QLabel* Label_Tip = nullptr;
  QGroupBox* GroupBox_OtherLabelTemplates = nullptr;
  QPushButton* Button_EditPATLabel = nullptr;
  QPushButton* Button_EditServiceLabel = nullptr;
  QPushButton* Button_EditContactLabel = nullptr;
  QPushButton* Button_EditOperatorLabel = nullptr;
  QPlainTextEdit* Memo_Info = nullptr;
  QTabWidget* PageControl1 = nullptr;
  QWidget* TabSheet_ItemLabelTemplates = nullptr;
  QWidget* TabSheet_SoldLabelTemplates = nullptr;

  QToolBar* ToolBar_Item = nullptr;
  QToolButton* ToolButton_NewItemLabelTemplate = nullptr;
  QToolButton* ToolButton_EditItemLabelTemplate = nullptr;
  QToolButton* ToolButton_DeleteItemLabelTemplate = nullptr;
  QToolButton* ToolButton_SetDefaultItemLabelTemplate = nullptr;
  QToolButton* ToolButton_RefreshItemLabelTemplates = nullptr;
  QToolButton* ToolButton_Item_Exit = nullptr;
  QTreeWidget* ListView_ItemLabelTemplates = nullptr;

  QToolBar* ToolBar_Sold = nullptr;
  QToolButton* ToolButton_NewSoldLabelTemplate = nullptr;
  QToolButton* ToolButton_EditSoldLabelTemplate = nullptr;
  QToolButton* ToolButton_DeleteSoldLabelTemplate = nullptr;
  QToolButton* ToolButton_SetDefaultSoldLabelTemplate = nullptr;
  QToolButton* ToolButton_RefreshSoldLabelTemplates = nullptr;
  QToolButton* ToolButton_Sold_Exit = nullptr;
  QTreeWidget* ListView_SoldLabelTemplates = nullptr;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  // What differs between the item and the sold list.
  struct Kind {
    int labelKind;
    const char* table;      // "ItemLabelTemplates"
    const char* prefix;     // "ItemLabelTemplate"
    const char* option;     // "DefaultItemLabelTemplateId"
    const char* name;       // "item"
    QTreeWidget* list;
  };
  Kind itemKind() const;
  Kind soldKind() const;
  void refreshTemplates(const Kind& kind, bool keepState);
  int selectedId(const QTreeWidget* list) const;
  void newTemplate(const Kind& kind);
  void editTemplate(const Kind& kind);
  void deleteTemplate(const Kind& kind);
  void setDefault(const Kind& kind);
  void editOptionTemplate(int labelKind);
  // The Name column fills what the Ident column leaves.
  void fitColumns();
};
