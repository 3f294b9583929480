// The screenshot tool as the running program has it (with its tracer): what it does when the picture
// cannot be named, and when its name in the shared temporary folder is taken by something not ours.
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <functional>
#include <iostream>
#include <limits>
#include <sstream>
#include <string>

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include "gui/common/tests/test_gui_app.h"
#include "gui/screen_saver.h"

namespace {

// A time that has no local date.
std::time_t TimeBeyondTheCalendar() { return std::numeric_limits<std::time_t>::max(); }

QByteArray Native(const QString& path) { return QFile::encodeName(path); }

// The standard error stream, caught for the life of the object.
class CaughtStandardError {
 public:
  CaughtStandardError() : m_saved(std::cerr.rdbuf(m_text.rdbuf())) {}
  ~CaughtStandardError() { std::cerr.rdbuf(m_saved); }
  CaughtStandardError(const CaughtStandardError&) = delete;
  CaughtStandardError& operator=(const CaughtStandardError&) = delete;
  std::string Text() const { return m_text.str(); }

 private:
  std::ostringstream m_text;
  std::streambuf* m_saved;
};

int CountOf(const std::string& text, const std::string& part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

}  // namespace

class ScreenSaverTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { mivo_test::TestGuiApp::Instance().tracer->Clear(); }

  // The slot is called from QML: what the time formatting throws is traced and goes no further.
  void aTimeThatCannotBeFormattedIsTraced() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    vul::tools::ScreenSaver saver(dir.path(), &TimeBeyondTheCalendar);
    saver.TakeScreenshot(nullptr);
    QCOMPARE(mivo_test::CountLines("localtime_r"), 1);
    QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());
  }

  // Another user can put anything under the name of the next picture. It is left alone, the picture
  // goes to a fresh name beside it, and the standard error stream hears of it once.
  void aNameTakenByAnotherGoesToAFreshName() {
    struct Plant {
      const char* what;
      std::function<int(const QByteArray&)> make;
      bool needsRoot;
    };
    const Plant plants[] = {
        {"folder", [](const QByteArray& at) { return ::mkdir(at.constData(), 0777); }, false},
        {"dangling link", [](const QByteArray& at) { return ::symlink("/nonexistent/victim", at.constData()); }, false},
        {"FIFO", [](const QByteArray& at) { return ::mkfifo(at.constData(), 0666); }, false},
        {"file of another user",
         [](const QByteArray& at) {
           QFile file(QFile::decodeName(at));
           if (!file.open(QIODevice::WriteOnly) || file.write("theirs") != 6) return -1;
           file.close();
           return ::chown(at.constData(), 65534, 65534);
         },
         true},
    };
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QRegularExpression freshName("^screen-x-[A-Za-z0-9]{6}\\.png$");
    CaughtStandardError err;
    int planted = 0;
    for (const Plant& plant : plants) {
      if (plant.needsRoot && ::geteuid() != 0) continue;
      const QString path = dir.filePath(QString("%1/screen-x.png").arg(planted));
      QVERIFY(QDir().mkpath(QFileInfo(path).path()));
      QVERIFY2(plant.make(Native(path)) == 0, plant.what);
      struct stat before {};
      QCOMPARE(::lstat(Native(path).constData(), &before), 0);
      ++planted;

      QString saved;
      QVERIFY2(vul::tools::ScreenSaver::SavePicture(image, path, &saved), plant.what);
      QVERIFY2(freshName.match(QFileInfo(saved).fileName()).hasMatch(), qPrintable(saved));
      QCOMPARE(QFileInfo(saved).path(), QFileInfo(path).path());
      const QImage written(saved, "PNG");
      QCOMPARE(written.size(), image.size());
      struct stat status {};
      QCOMPARE(::lstat(Native(saved).constData(), &status), 0);
      QCOMPARE(status.st_mode & 07777, mode_t(0600));
      struct stat after {};
      QCOMPARE(::lstat(Native(path).constData(), &after), 0);
      QCOMPARE(after.st_ino, before.st_ino);
      QCOMPARE(after.st_mode, before.st_mode);
      QCOMPARE(after.st_size, before.st_size);
    }
    QCOMPARE(CountOf(err.Text(), "is taken by something that is not a picture of this user"), 1);
    QCOMPARE(mivo_test::CountLines("is taken by something that is not a picture of this user"), planted);

    // An earlier picture of this user under the name is still replaced.
    const QString own = dir.filePath("own.png");
    QVERIFY(vul::tools::ScreenSaver::SavePicture(image, own));
    QString saved;
    QVERIFY(vul::tools::ScreenSaver::SavePicture(image, own, &saved));
    QCOMPARE(saved, own);
  }
};

MIVO_GUI_TEST_MAIN(ScreenSaverTest)
#include "screen_saver_qtest.moc"
