#pragma once
// The messages list: gathers one entry per problem a batch operation meets and shows them all
// at the end.
#include <QDialog>
#include <string>

class QPlainTextEdit;
class QPushButton;
class TFrame_TopBar;

class TForm_MessagesList : public QDialog {
  Q_OBJECT
 public:
  explicit TForm_MessagesList(QWidget* owner = nullptr);

  void reset(const std::string& caption);
  // Appends the text as one entry; its inner line breaks become lines of the box.
  void addMessage(const std::string& text);
  int getMessageCount() const { return messageCount; }

  TFrame_TopBar* Frame_TopBar1 = nullptr;
  QPlainTextEdit* Memo_Messages = nullptr;
  QPushButton* SpeedButton_OK = nullptr;

 private:
  void SpeedButton_OKClick();
  int messageCount = 0;
};
