#include "ui/topbar.h"

#include <QAction>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>

#include "ui/controls.h"
#include "platform/qtext.h"
#include "operators/operator.h"
#include "ui/scripthost.h"

TFrame_TopBar::TFrame_TopBar(QWidget* parent) : QFrame(parent) {
  setObjectName("Frame_TopBar");
  // One line of 26 pixels; a caption longer than the window is wide wraps onto more lines
  // rather than widening the window beyond the screen.
  setMinimumHeight(26);
  setAutoFillBackground(true);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);

  Label_Caption = makeControl<QLabel>(this, "Label_Caption", "Top Bar Label");
  Label_Caption->setAttribute(Qt::WA_TranslucentBackground);
  QFont font = Label_Caption->font();
  font.setBold(true);
  font.setPixelSize(16);
  Label_Caption->setFont(font);
  Label_Caption->setWordWrap(true);

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(8, 0, 8, 0);
  layout->addWidget(Label_Caption, 1);

  PopupMenu1 = makeControl<QMenu>(this, "PopupMenu1");
  ReloadScriptsfromServer1 = PopupMenu1->addAction("&Reload Scripts from Server");
  ReloadScriptsfromServer1->setObjectName("ReloadScriptsfromServer1");
  N1 = PopupMenu1->addSeparator();
  N1->setObjectName("N1");
  Cancel11 = PopupMenu1->addAction("Cancel");
  Cancel11->setObjectName("Cancel11");
  connect(ReloadScriptsfromServer1, &QAction::triggered, this, [this] { ReloadScriptsfromServer1Click(); });

  setContextMenuPolicy(Qt::CustomContextMenu);
  connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
    FrameContextPopup();
    PopupMenu1->popup(mapToGlobal(pos));
  });

  designColour = palette().color(QPalette::Window);
  designCaptionColour = palette().color(QPalette::WindowText);
}

void TFrame_TopBar::setCaption(const std::string& text) { Label_Caption->setText(toQ(text)); }

std::string TFrame_TopBar::getCaption() const { return fromQ(Label_Caption->text()); }

void TFrame_TopBar::setCaptionSuffix(const std::string& text) {
  if (!baseCaptionSaved) {
    baseCaption = getCaption();
    baseCaptionSaved = true;
  }
  setCaption(baseCaption + " - " + text);
  // The caller is in a loop: let the bar repaint and the window stay responsive.
  QCoreApplication::processEvents();
}

void TFrame_TopBar::restoreBaseCaption() { setCaption(baseCaption); }

void TFrame_TopBar::setColours(const QColor& background, const QColor& caption) {
  QPalette p = palette();
  p.setColor(QPalette::Window, background);
  setPalette(p);
  QPalette lp = Label_Caption->palette();
  lp.setColor(QPalette::WindowText, caption);
  Label_Caption->setPalette(lp);
}

void TFrame_TopBar::resetColours() { setColours(designColour, designCaptionColour); }

QColor TFrame_TopBar::backgroundColour() const { return palette().color(QPalette::Window); }

QColor TFrame_TopBar::captionColour() const { return Label_Caption->palette().color(QPalette::WindowText); }

bool TFrame_TopBar::mayReloadScripts() {
  // Asked without interaction: a missing right disables the item, it opens no override dialog.
  return currentOperator.getOperatorId() != -1 && currentOperator.checkAllowScriptConsole(false);
}

void TFrame_TopBar::FrameContextPopup() { ReloadScriptsfromServer1->setEnabled(mayReloadScripts()); }

void TFrame_TopBar::ReloadScriptsfromServer1Click() {
  if (mayReloadScripts()) loadServerScripts();
}
