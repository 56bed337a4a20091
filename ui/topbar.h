#pragma once
// The coloured caption bar across the top of many windows: a caption that can carry a suffix as
// a progress line, its colours, and a pop-up menu to reload the scripts from the server.
#include <QColor>
#include <QFrame>
#include <string>

class QAction;
class QLabel;
class QMenu;

// The colour most host windows give their top bar, and the administration panel's.
inline const QColor kTopBarHostColour{87, 118, 172};
inline const QColor kTopBarAdminColour{0, 128, 192};

class TFrame_TopBar : public QFrame {
  Q_OBJECT
 public:
  explicit TFrame_TopBar(QWidget* parent = nullptr);

  void setCaption(const std::string& text);
  std::string getCaption() const;
  // Shows the first remembered caption, " - " and the text, and lets pending events run.
  void setCaptionSuffix(const std::string& text);
  void restoreBaseCaption();
  void setColours(const QColor& background, const QColor& caption);
  void resetColours();
  QColor backgroundColour() const;
  QColor captionColour() const;

  // Before the pop-up menu opens: the reload item is enabled only when it may be used.
  void FrameContextPopup();
  void ReloadScriptsfromServer1Click();

  QLabel* Label_Caption = nullptr;
  QMenu* PopupMenu1 = nullptr;
  QAction* ReloadScriptsfromServer1 = nullptr;
  QAction* N1 = nullptr;
  QAction* Cancel11 = nullptr;

 private:
  static bool mayReloadScripts();

  std::string baseCaption;
  bool baseCaptionSaved = false;
  QColor designColour;
  QColor designCaptionColour;
};
