// The yardstick of the start-up benchmark: a bare Qt window program, built as the editor is,
// that quits as soon as its one window has been shown.
#include <QApplication>
#include <QTimer>
#include <QWidget>

int main(int argc, char** argv)
{
  QApplication application(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("Bare window"));
  window.resize(800, 560);
  window.show();
  QTimer::singleShot(0, &application, [] { QApplication::quit(); });
  return QApplication::exec();
}
