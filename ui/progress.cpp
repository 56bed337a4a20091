/*
 * Shows a small window with a status text, a bar and a counter while the program works. The
 * constructor picks a random caption and sets the starting state through the same setters that
 * callers use. setMaximum decides whether there is a bar at all; setPosition and step do nothing
 * while it is hidden. Texts and bar are repainted at once, so progress shows even while the
 * working code keeps the event loop waiting.
 */
#include "ui/progress.h"

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QRandomGenerator>
#include <QVBoxLayout>

#include "ui/controls.h"
#include "ui/windowplace.h"
#include "platform/qtext.h"
#include "core/localoptions.h"

// The order matters: without the dev features only the first six are used.
const std::array<const char*, 18> TForm_Progress::captions = {
    "Working...",
    "Wont be long...",
    "Hold on...",
    "Wait...",
    "Busy...",
    "Processing...",
    "Doing tech stuff...",
    "Demystifying jargon...",
    "Storing procedures...",
    "Contextualising database schema...",
    "Including header files...",
    "Cascading paths...",
    "Modelling view controllers...",
    "Abstracting base classes...",
    "Nesting namespaces...",
    "Test driving development...",
    "Static linking libraries...",
    "Crunching..."};

TForm_Progress::TForm_Progress(QWidget* owner, int maximum, const std::string& statusText)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName("Form_Progress");
  // Not modal, so the caller goes on working while the window is shown.
  setModal(false);

  Label_CurrentStatus = makeControl<QLabel>(this, "Label_CurrentStatus");
  QFont statusFont = Label_CurrentStatus->font();
  statusFont.setPixelSize(13);
  Label_CurrentStatus->setFont(statusFont);
  ProgressBar1 = makeControl<QProgressBar>(this, "ProgressBar1");
  ProgressBar1->setTextVisible(false);
  ProgressBar1->setMinimum(0);
  Label_ProgressPos = makeControl<QLabel>(this, "Label_ProgressPos");
  Label_ProgressPos->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Label_CurrentStatus);
  layout->addWidget(ProgressBar1);
  layout->addWidget(Label_ProgressPos);
  setFixedSize(420, 110);

  const int n = localOptions.enableDevFeatures ? 18 : 6;
  // r runs from 0 to 32767, so r % n is a valid index. For r = 10, n = 18 gives index 10,
  // "Including header files...", and n = 6 gives index 4, "Busy...".
  const int r = static_cast<int>(QRandomGenerator::global()->bounded(32768));
  std::string caption = captions[static_cast<size_t>(r % n)];
  if (localOptions.enableDevFeatures) caption = "[dev features enabled] " + caption;

  setCaption(caption);
  setStatusText(statusText);
  // Comes before setPosition, which needs to know whether the bar is shown and prints the maximum
  // in the counter.
  setMaximum(maximum);
  setPosition(0);

  // Centred over the owner's window.
  centreOverOwner(this, owner);
}

void TForm_Progress::closeEvent(QCloseEvent* event) {
  // A spontaneous event comes from the window system, such as the user closing the window, and is
  // refused; a close() from the program goes through.
  if (event->spontaneous())
    event->ignore();
  else
    QDialog::closeEvent(event);
}

void TForm_Progress::setCaption(const std::string& text) { setWindowTitle(toQ(text)); }

void TForm_Progress::setStatusText(const std::string& text) {
  Label_CurrentStatus->setText(toQ(text));
  Label_CurrentStatus->repaint();
}

// Uses isHidden because isVisible stays false until the dialog itself is shown, and the
// constructor already sets a position.
bool TForm_Progress::barShown() const { return !ProgressBar1->isHidden(); }

void TForm_Progress::setMaximum(int maximum) {
  if (maximum > 0) {
    ProgressBar1->setMaximum(maximum);
    ProgressBar1->show();
    Label_ProgressPos->show();
  } else {
    ProgressBar1->hide();
    Label_ProgressPos->hide();
  }
}

void TForm_Progress::setPosition(int position) {
  if (!barShown()) return;
  // QProgressBar ignores a value outside its range, so position 12 of 10 leaves the bar where it
  // was.
  ProgressBar1->setValue(position);
  updateCounter();
}

void TForm_Progress::step() {
  if (!barShown()) return;
  // Capped at the maximum: a further step at 10 of 10 stays at "10/10".
  ProgressBar1->setValue(std::min(ProgressBar1->value() + 1, ProgressBar1->maximum()));
  updateCounter();
}

void TForm_Progress::updateCounter() {
  Label_ProgressPos->setText(QString::number(ProgressBar1->value()) + "/" +
                             QString::number(ProgressBar1->maximum()));
  ProgressBar1->repaint();
  Label_ProgressPos->repaint();
}
