// The client program: see core/programentry.h.
#include <QApplication>

#include "shell/output.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Quenlow 5");
  TForm_Output output;
  output.show();
  writeOutput("Quenlow 5");
  return app.exec();
}
