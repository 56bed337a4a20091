/*
 * Builds a resizable dialog from a caption bar, a read-only text box and an OK button, and fills
 * the box one entry at a time. reset empties the box and zeroes the counter together, and
 * addMessage advances both, so the count covers the entries added since the last reset.
 */
#include "ui/messageslist.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/controls.h"
#include "platform/qtext.h"
#include "ui/topbar.h"

TForm_MessagesList::TForm_MessagesList(QWidget* owner) : QDialog(owner) {
  setObjectName("Form_MessagesList");
  setWindowTitle("Messages");
  setSizeGripEnabled(true);
  resize(600, 400);

  Frame_TopBar1 = makeControl<TFrame_TopBar>(this, "Frame_TopBar1");
  Frame_TopBar1->setColours(kTopBarHostColour, Qt::white);
  Frame_TopBar1->setCaption("Messages");

  Memo_Messages = makeControl<QPlainTextEdit>(this, "Memo_Messages");
  Memo_Messages->setReadOnly(true);
  // Long lines stay whole and are reached with the horizontal scroll bar, so a line on screen ends
  // only where the text has a line feed.
  Memo_Messages->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo_Messages->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo_Messages->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QFont memoFont = Memo_Messages->font();
  memoFont.setPixelSize(12);
  Memo_Messages->setFont(memoFont);

  SpeedButton_OK = makeControl<QPushButton>(this, "SpeedButton_OK", "OK");
  QFont bold = SpeedButton_OK->font();
  bold.setBold(true);
  SpeedButton_OK->setFont(bold);

  auto* bottom = new QHBoxLayout;
  bottom->addStretch(1);
  bottom->addWidget(SpeedButton_OK);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 6);
  layout->addWidget(Frame_TopBar1);
  layout->addWidget(Memo_Messages, 1);
  layout->addLayout(bottom);

  connect(SpeedButton_OK, &QPushButton::clicked, this, [this] { SpeedButton_OKClick(); });
}

void TForm_MessagesList::reset(const std::string& caption) {
  Memo_Messages->clear();
  messageCount = 0;
  setWindowTitle(toQ(caption));
  Frame_TopBar1->setCaption(caption);
}

void TForm_MessagesList::addMessage(const std::string& text) {
  // Carriage returns are dropped and every line feed starts a new line of the box.
  std::string entry;
  entry.reserve(text.size());
  // "A\r\nB" becomes "A\nB", two lines of the box.
  for (const char c : text)
    if (c != '\r') entry += c;
  Memo_Messages->appendPlainText(toQ(entry));
  // Counts calls, not lines: that two-line text adds 1.
  ++messageCount;
}

void TForm_MessagesList::SpeedButton_OKClick() { close(); }
