// The baseline of the start-up benchmark: the least a Qt Quick program does to show a window of the
// main window's size. With --repaint-timer it also runs the main window's repaint timer as the shell
// has it (every item updated every 100 ms), to show what that timer costs by itself.
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QUrl>

int main(int argc, char** argv) {
  QGuiApplication application(argc, argv);
  QQmlApplicationEngine engine;
  engine.rootContext()->setContextProperty(QStringLiteral("repaintTimer"),
                                           QCoreApplication::arguments().contains(QStringLiteral("--repaint-timer")));
  engine.load(QUrl(QStringLiteral("qrc:/minimal_quick.qml")));
  if (engine.rootObjects().isEmpty()) return 1;
  return QGuiApplication::exec();
}
