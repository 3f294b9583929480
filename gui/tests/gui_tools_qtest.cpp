// The GUI tool objects and text tools: path shortening, last-run texts, help links, enumeration
// keys, the browser call without FONTCONFIG_FILE and the screenshot file in the shared temporary folder.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include <QDateTime>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSGRendererInterface>
#include <QTemporaryDir>
#include <QTranslator>
#include <QUrlQuery>
#include <QtTest>

#include "gui/cursor_pos_provider.h"
#include "gui/gui_tools.h"
#include "gui/screen_saver.h"
#include "gui/url_helper.h"

// The offscreen platform plugin keeps its screen objects until the process ends.
extern "C" const char* __lsan_default_suppressions() { return "leak:libqoffscreen.so\n"; }

namespace {

// One second is 10000000 units, so a unit is 100 ns and kHour comes to 36000000000.
constexpr oxa::LocalDateTime kSecond = 10000000LL;
constexpr oxa::LocalDateTime kMinute = 60 * kSecond;
constexpr oxa::LocalDateTime kHour = 60 * kMinute;

// Answers every lookup with "id|count", so that a test sees which id and count were asked for.
class RecordingTranslator : public QTranslator {
public:
    // installTranslator returns false for an empty translator, and the test that installs this one
    // checks the return value.
    bool isEmpty() const override { return false; }
    // Qt passes -1 as n when the text was asked for without a count, which is why some expected
    // texts end in "|-1".
    QString translate(const char*, const char* sourceText, const char*, int n) const override {
        return QStringLiteral("%1|%2").arg(QString::fromUtf8(sourceText)).arg(n);
    }
};

// The path as bytes in the file system's encoding, for the POSIX calls. The constData() of such a
// temporary is valid until the end of the calling expression.
QByteArray Native(const QString& path) { return QFile::encodeName(path); }

}  // namespace

namespace gui_tools_test {

// Takes the links the program opens instead of a browser, and notes FONTCONFIG_FILE at that moment.
class UrlCatcher : public QObject {
    Q_OBJECT

public:
    QList<QUrl> urls;
    QList<QByteArray> fontConfigDuringOpen;
    // Kept apart from the value because qgetenv gives an empty array both for an unset variable
    // and for an empty one.
    QList<bool> fontConfigSetDuringOpen;

public slots:
    // QDesktopServices calls this by its name as a string, so it has to stay a slot named open
    // with a QUrl argument; a rename would still compile but no link would arrive.
    void open(const QUrl& url) {
        urls << url;
        fontConfigSetDuringOpen << (std::getenv("FONTCONFIG_FILE") != nullptr);
        fontConfigDuringOpen << qgetenv("FONTCONFIG_FILE");
    }
};

// A class with an enumeration that has two keys of the same value.
class EnumHolder : public QObject {
    Q_OBJECT

public:
    enum Kind { First = 1, Second = 2, AlsoSecond = 2, Fifth = 5 };
    Q_ENUM(Kind)
};

}  // namespace gui_tools_test

using gui_tools_test::EnumHolder;
using gui_tools_test::UrlCatcher;

class GuiToolsTest : public QObject {
    Q_OBJECT

private slots:
    // Must come before the first window is created, as the scene graph backend cannot be changed
    // afterwards. Software rendering lets the screenshot test run without a GPU.
    void initTestCase() { QQuickWindow::setSceneGraphBackend(QSGRendererInterface::Software); }

    void makeShortPath_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("expected");

        QTest::newRow("exactly the limit") << "/home/user/file.txt" << 19 << "/home/user/file.txt";
        QTest::newRow("below the limit") << "/a/b" << 100 << "/a/b";
        // The path has 40 characters and loses "/documents" (10), which leaves 30 and meets the
        // limit. The inserted "/..." is not counted, so the result is 34 long.
        QTest::newRow("middle folder removed")
            << "/home/user/documents/projects/report.txt" << 30 << "/home/user/.../projects/report.txt";
        QTest::newRow("long folder removed") << "/opt/averyveryverylongfolder/file" << 20 << "/opt/.../file";
        QTest::newRow("tab escaped") << "/tmp/a\tb" << 100 << "/tmp/a\\tb";
        QTest::newRow("every control escape") << QString("\a\b\t\n\v\f\r") << 100 << "\\a\\b\\t\\n\\v\\f\\r";
        // With the tab written as two characters the path has 42. Removing "/documents" leaves 32,
        // still above 30, so "/user" goes as well and 27 remain.
        QTest::newRow("tab escaped when shortened")
            << "/home/user/documents/projects/rep\tort.txt" << 30 << "/home/.../projects/rep\\tort.txt";
        // Raw, the path has 6 characters and would fit; escaped it has 7 and is shortened.
        QTest::newRow("escape counts toward the length") << "/a/b\tc" << 6 << "/.../b\\tc";
        // A single part without a separator is kept whole behind the ellipsis, even though the
        // result is longer than the limit.
        QTest::newRow("no separator") << "abcdefghijklmnop" << 5 << ".../abcdefghijklmnop";
        // Here the ellipsis does count: 10 less the 4 characters of "/..." leaves the last 6
        // characters of the name.
        QTest::newRow("two parts: tail of the last one") << "/bbbbbbbbbbbbbbbbbbbb" << 10 << "/...bbbbbb";
        QTest::newRow("down to two parts") << "/a/bbbbbbbbbbbbbbbbbbbb" << 5 << "/...b";
        QTest::newRow("two parts, limit exactly the ellipsis") << "/bbbbbbbbbbbbbbbbbbbb" << 4 << "/...";
        // The limit leaves room for 6 characters but the last part has just 2, so the path comes
        // back unchanged.
        QTest::newRow("last part shorter than what is kept") << "averylongfirstpart/ab" << 10
                                                             << "averylongfirstpart/ab";
        // A limit without room for "/..." must not wrap around: the path comes back as it was.
        QTest::newRow("limit 3 below the ellipsis") << "/bbbbbbbbbbbbbbbbbbbb" << 3 << "/bbbbbbbbbbbbbbbbbbbb";
        QTest::newRow("limit 0") << "/x/yyyyyyyyyyyy" << 0 << "/x/yyyyyyyyyyyy";
        // Even when escaping was tried, the fallback is the input itself, with its raw tab.
        QTest::newRow("fallback is the unescaped path") << "/a\t/bbbbbbbbbb" << 1 << "/a\t/bbbbbbbbbb";
        QTest::newRow("empty path") << "" << 0 << "";
    }

    void makeShortPath() {
        QFETCH(QString, path);
        QFETCH(int, limit);
        QFETCH(QString, expected);
        QCOMPARE(QString::fromStdString(vul::tools::MakeShortPath(path.toStdString(), static_cast<size_t>(limit))),
                 expected);
    }

    // Counts are rounded down to whole units: 3599 s gives 59 minutes, and 71 h gives 2 days.
    // Below a minute the text has no count, and a start time in the future is treated the same
    // way.
    void lastRunTimeDescription_data() {
        QTest::addColumn<qlonglong>("elapsed");
        QTest::addColumn<QString>("expected");

        QTest::newRow("59 s") << qlonglong(59 * kSecond) << "task-description-less-than-a-minute-ago|-1";
        QTest::newRow("in the future") << qlonglong(-5 * kHour) << "task-description-less-than-a-minute-ago|-1";
        QTest::newRow("one minute") << qlonglong(kMinute) << "task-description-minutes-ago|1";
        QTest::newRow("59 min 59 s") << qlonglong(kHour - kSecond) << "task-description-minutes-ago|59";
        QTest::newRow("one hour") << qlonglong(kHour) << "task-description-hours-ago|1";
        QTest::newRow("23 h 59 min") << qlonglong(24 * kHour - kMinute) << "task-description-hours-ago|23";
        QTest::newRow("24 h") << qlonglong(24 * kHour) << "task-description-days-ago|1";
        QTest::newRow("71 h") << qlonglong(71 * kHour) << "task-description-days-ago|2";
    }

    void lastRunTimeDescription() {
        QFETCH(qlonglong, elapsed);
        QFETCH(QString, expected);
        RecordingTranslator translator;
        QVERIFY(QCoreApplication::installTranslator(&translator));
        // A fixed present time keeps the rows independent of the clock.
        const oxa::LocalDateTime now = 1700000000LL * kSecond;
        const QString text = vul::tools::GetLastRunTimeDescription("Last run: %1 (%2)", now - elapsed, now);
        QCoreApplication::removeTranslator(&translator);
        // Only %1 is filled in; a %2 in the pattern stays for the caller.
        QCOMPARE(text, "Last run: " + expected + " (%2)");
    }

    // Leaves out the third argument, so the present comes from the system clock. With no
    // translator installed the key itself comes back, without a count.
    void lastRunTimeDescriptionAgainstTheClock() {
        const oxa::LocalDateTime now = oxa::datetime::GetSystemTime();
        QCOMPARE(vul::tools::GetLastRunTimeDescription("%1", now - 3 * kHour - kMinute),
                 QString("task-description-hours-ago"));
    }

    void interceptorLink() {
        // The link argument is inserted as it stands, so its "&helpid=index" becomes a query
        // parameter of its own.
        const QUrl url(vul::tools::GetInterceptorLink("online_help&helpid=index", "de"), QUrl::StrictMode);
        QVERIFY(url.isValid());
        QCOMPARE(url.scheme(), QString("https"));
        QVERIFY(url.query().startsWith("hl=de&version=1.3.0&pid=MIVO&link=online_help"));
        const QUrlQuery query(url);
        QCOMPARE(query.queryItemValue("hl"), QString("de"));
        QCOMPARE(query.queryItemValue("version"), QString("1.3.0"));
        QCOMPARE(query.queryItemValue("pid"), QString("MIVO"));
        QCOMPARE(query.queryItemValue("link"), QString("online_help"));
        QCOMPARE(query.queryItemValue("helpid"), QString("index"));
    }

    // Values that look like placeholders must survive. With chained arg() calls the language "%2"
    // would itself be replaced by the version in the next step. The check is on the text, since
    // such a link is not a strictly valid URL.
    void interceptorLinkFillsInOnePass() {
        const QString link = vul::tools::GetInterceptorLink("a%1b%4", "%2");
        QVERIFY(link.endsWith("?hl=%2&version=1.3.0&pid=MIVO&link=a%1b%4"));
    }

    void interceptorLinkWithoutApplicationIsTheTemplate() {
        // No application object gives no interface language: the unfilled template.
        QCOMPARE(vul::tools::GetInterceptorLink("online_help"), vul::tools::GetInterceptorLinkTemplate());
        QVERIFY(vul::tools::GetInterceptorLinkTemplate().endsWith("/?hl=%1&version=%2&pid=%3&link=%4"));
    }

    void enumKeysByValue() {
        // Four keys but three values: Second and AlsoSecond are both 2, and the key declared later
        // wins.
        const QHash<int, QByteArray> keys = vul::tools::EnumKeysByValue("Kind", EnumHolder::staticMetaObject);
        QCOMPARE(keys.size(), 3);
        QCOMPARE(keys.value(1), QByteArray("First"));
        QCOMPARE(keys.value(2), QByteArray("AlsoSecond"));
        QCOMPARE(keys.value(5), QByteArray("Fifth"));
        // An unknown enumeration name gives an empty hash.
        QVERIFY(vul::tools::EnumKeysByValue("Missing", EnumHolder::staticMetaObject).isEmpty());
    }

    void valueTexts() {
        QCOMPARE(vul::tools::ToString(42), std::string("42"));
        QCOMPARE(vul::tools::ToString(std::string("ru")), std::string("ru"));
        // The short form, not the "1.500000" that std::to_string would give.
        QCOMPARE(vul::tools::ToString(1.5), std::string("1.5"));
        // The bytes of a std::string are read as UTF-8: these four make two Cyrillic letters.
        QCOMPARE(vul::tools::ToQString(std::string("\xD1\x80\xD1\x83")), QString::fromUtf8("ру"));
        QCOMPARE(vul::tools::ToQString(-7), QString("-7"));
    }

    void openUrlWithoutFontConfig_data() {
        QTest::addColumn<bool>("set");
        QTest::newRow("FONTCONFIG_FILE set") << true;
        QTest::newRow("FONTCONFIG_FILE not set") << false;
    }

    // The variable must be gone while the link is being opened and be back as it was afterwards.
    // The second row checks that an unset variable is not turned into an empty one.
    void openUrlWithoutFontConfig() {
        QFETCH(bool, set);
        UrlCatcher catcher;
        // Sends https links to the catcher, so no browser starts during the test.
        QDesktopServices::setUrlHandler("https", &catcher, "open");
        if (set)
            qputenv("FONTCONFIG_FILE", "/etc/fonts/custom.conf");
        else
            qunsetenv("FONTCONFIG_FILE");

        vul::tools::UrlHelper helper;
        helper.OpenUrlExternally("online_help&helpid=index");
        // Unregistered before the checks, because a failed check returns at once and the catcher
        // is a local object.
        QDesktopServices::unsetUrlHandler("https");

        // Checked first, as first() on an empty list below would be invalid.
        QCOMPARE(catcher.urls.size(), 1);
        // Without an application object the link is the unfilled template.
        QCOMPARE(catcher.urls.first(), QUrl(vul::tools::GetInterceptorLink("online_help&helpid=index"), QUrl::StrictMode));
        QCOMPARE(catcher.fontConfigSetDuringOpen.first(), false);
        if (set)
            QCOMPARE(qgetenv("FONTCONFIG_FILE"), QByteArray("/etc/fonts/custom.conf"));
        else
            QVERIFY(!qEnvironmentVariableIsSet("FONTCONFIG_FILE"));
        // Leaves the variable unset for the tests that follow, whichever row has run.
        qunsetenv("FONTCONFIG_FILE");
    }

    void cursorPosition() {
        vul::tools::CursorPosProvider provider;
        QCOMPARE(provider.cursorPos(), QPointF(QCursor::pos()));
    }

    void screenshotFileName() {
        const std::time_t when = 1709647629;  // some second in March 2024
        // fromSecsSinceEpoch gives local time, so the expected name follows the time zone of the
        // machine and the program's name has to do the same.
        const QString expected =
            "screen-" + QDateTime::fromSecsSinceEpoch(when).toString("yyyy-MM-dd HH:mm:ss") + ".png";
        QCOMPARE(vul::tools::ScreenSaver::FileNameFor(when), expected);
        QVERIFY(QRegularExpression("^screen-\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.png$")
                    .match(vul::tools::ScreenSaver::FileNameFor(std::time(nullptr)))
                    .hasMatch());
    }

    void pictureFileIsNewAndPrivate() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath("screen-x.png");
        const int fd = vul::tools::ScreenSaver::CreatePictureFile(path);
        QVERIFY(fd >= 0);
        struct stat st {};
        // Asks through the descriptor, so the mode is that of the file really opened, whatever the
        // name points to.
        QCOMPARE(::fstat(fd, &st), 0);
        // The mask also covers the set-id and sticky bits, so the mode must be exactly read and
        // write for the owner.
        QCOMPARE(st.st_mode & 07777, mode_t(0600));
        ::close(fd);
    }

    void pictureFileReplacesOwnEarlierPicture() {
        // Two pictures within the same second: the second takes the place of the first.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath("screen-x.png");
        QFile earlier(path);
        // Created with QFile's ordinary permissions, so the checks below show that neither the old
        // content nor a group or world read permission is left over.
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("old picture");
        earlier.close();
        const int fd = vul::tools::ScreenSaver::CreatePictureFile(path);
        QVERIFY(fd >= 0);
        ::close(fd);
        QCOMPARE(QFileInfo(path).size(), qint64(0));
        QCOMPARE(QFileInfo(path).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
                 QFileDevice::Permissions());
    }

    void pictureFileRefusesPlantedLink_data() {
        QTest::addColumn<bool>("targetExists");
        QTest::newRow("link to an existing file") << true;
        QTest::newRow("dangling link") << false;
    }

    // Neither the link nor its target may change. The dangling case matters because a plain open
    // with O_CREAT follows the link and creates the target.
    void pictureFileRefusesPlantedLink() {
        QFETCH(bool, targetExists);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString target = dir.filePath("victim");
        if (targetExists) {
            QFile victim(target);
            QVERIFY(victim.open(QIODevice::WriteOnly));
            victim.write("precious");
        }
        const QString path = dir.filePath("screen-x.png");
        QCOMPARE(::symlink(Native(target).constData(), Native(path).constData()), 0);

        QCOMPARE(vul::tools::ScreenSaver::CreatePictureFile(path), -1);

        QVERIFY(QFileInfo(path).isSymLink());
        if (targetExists) {
            QFile victim(target);
            QVERIFY(victim.open(QIODevice::ReadOnly));
            QCOMPARE(victim.readAll(), QByteArray("precious"));
        } else {
            QVERIFY(!QFileInfo::exists(target));
        }
    }

    void pictureFileRefusesWhatIsNotOurs() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString folder = dir.filePath("screen-x.png");
        QVERIFY(QDir().mkdir(folder));
        // A folder under the picture's name is refused and stays in place.
        QCOMPARE(vul::tools::ScreenSaver::CreatePictureFile(folder), -1);
        QVERIFY(QFileInfo(folder).isDir());

        if (::geteuid() != 0)
            return;  // only the superuser can plant a file of another user here
        const QString foreign = dir.filePath("screen-y.png");
        QFile file(foreign);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("someone else's");
        file.close();
        // Gives the file to an owner other than the caller. The superuser passes ordinary
        // permission checks, so the refusal below has to come from looking at the owner.
        QCOMPARE(::chown(Native(foreign).constData(), 65534, 65534), 0);
        QCOMPARE(vul::tools::ScreenSaver::CreatePictureFile(foreign), -1);
        // All 14 bytes are still there: the file was refused before it could be truncated.
        QCOMPARE(QFileInfo(foreign).size(), qint64(14));
    }

    void savePicture() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QImage image(8, 6, QImage::Format_RGB32);
        image.fill(Qt::red);
        const QString path = dir.filePath("screen-x.png");
        QVERIFY(vul::tools::ScreenSaver::SavePicture(image, path));
        const QImage saved(path, "PNG");
        QCOMPARE(saved.size(), image.size());
        // PNG is lossless, so the colour must match exactly.
        QCOMPARE(saved.pixelColor(3, 3), QColor(Qt::red));
        QCOMPARE(QFileInfo(path).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup |
                                                  QFileDevice::WriteOther | QFileDevice::WriteGroup),
                 QFileDevice::Permissions());

        // Through a link nothing is written: the picture goes to a fresh name beside it.
        const QString link = dir.filePath("screen-link.png");
        QCOMPARE(::symlink(Native(path).constData(), Native(link).constData()), 0);
        QString savedAs;
        // The second picture is 2 by 2 against 8 by 6, so the sizes alone tell which file holds
        // which. Its pixels are never set and are not compared.
        QVERIFY(vul::tools::ScreenSaver::SavePicture(QImage(2, 2, QImage::Format_RGB32), link, &savedAs));
        QVERIFY(savedAs != link);
        QCOMPARE(QImage(savedAs, "PNG").size(), QSize(2, 2));
        QCOMPARE(QImage(path, "PNG").size(), image.size());
    }

    void takeScreenshot() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        vul::tools::ScreenSaver saver(dir.path());
        // Without a window the call returns and leaves no file behind.
        saver.TakeScreenshot(nullptr);
        QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());

        QQuickWindow window;
        window.resize(40, 30);
        window.setColor(Qt::red);
        window.show();
        // A window has to be exposed before it can be grabbed.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Tries the grab directly first, to learn whether this platform can do it at all; that
        // decides which outcome is expected from the saver.
        const bool canGrab = !window.grabWindow().isNull();
        saver.TakeScreenshot(&window);

        const QStringList pictures = QDir(dir.path()).entryList({"screen-*.png"}, QDir::Files);
        if (!canGrab) {
            // Without a picture nothing is written (no empty file is left behind).
            QVERIFY(pictures.isEmpty());
            QSKIP("this platform cannot grab a window");
        }
        QCOMPARE(pictures.size(), 1);
        // Loading the file as PNG shows that a whole picture was written, not just a file with the
        // right name.
        const QImage picture(dir.filePath(pictures.first()), "PNG");
        QVERIFY(!picture.isNull());
    }
};

// Creates the Qt application object with GUI support, which the windows, the cursor position and
// the installed translator need.
QTEST_MAIN(GuiToolsTest)
#include "gui_tools_qtest.moc"
