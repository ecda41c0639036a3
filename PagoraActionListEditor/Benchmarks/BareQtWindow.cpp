// The yardstick of the start-up benchmark: a bare Qt window program, built as the editor is,
// that quits once its one window has been drawn, as the editor's --smoke run does: the native
// window's first exposure paints it, and the quit comes from the loop after it. With "--shown"
// it quits at the loop's first turn, before the window is exposed and painted.
#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstring>

namespace {

class QuitWhenDrawn : public QObject {
protected:
  bool eventFilter(QObject* watched, QEvent* event) override
  {
    if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed())
      QTimer::singleShot(0, qApp, [] { QApplication::quit(); });
    return false;
  }
};

} // namespace

int main(int argc, char** argv)
{
  QApplication application(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("Bare window"));
  window.resize(800, 560);
  window.winId();
  QuitWhenDrawn quit;
  if (argc > 1 && std::strcmp(argv[1], "--shown") == 0)
    QTimer::singleShot(0, &application, [] { QApplication::quit(); });
  else
    window.windowHandle()->installEventFilter(&quit);
  window.show();
  return QApplication::exec();
}
