#pragma once
// The progress window: stays on top while a loop runs, with a status line and, when the count
// is known, a bar with a position/maximum counter. Shown without being modal.
#include <QDialog>
#include <array>
#include <string>

class QLabel;
class QProgressBar;

class TForm_Progress : public QDialog {
  Q_OBJECT
 public:
  // A maximum of 0 or less: no bar and no counter.
  TForm_Progress(QWidget* owner, int maximum, const std::string& statusText);

  void setCaption(const std::string& text);
  void setStatusText(const std::string& text);
  void setMaximum(int maximum);
  void setPosition(int position);
  void step();

  QLabel* Label_CurrentStatus = nullptr;
  QLabel* Label_ProgressPos = nullptr;
  QProgressBar* ProgressBar1 = nullptr;

  // The window captions drawn from; only the first six unless developer features are on.
  static const std::array<const char*, 18> captions;

 protected:
  // The user cannot close it (no close box, no Escape); its caller hides and frees it.
  void reject() override {}
  void closeEvent(QCloseEvent* event) override;

 private:
  void updateCounter();
  bool barShown() const;
};
