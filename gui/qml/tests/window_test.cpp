#include "gui/qml/tests/window_test.h"

#include "gui/qml/tests/fakes.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QSet>
#include <QtTest/QtTest>
#include <private/qwindow_p.h>

#include <memory>

namespace vul::gui::testing {

namespace {

struct LoadedWindow {
    std::unique_ptr<Fakes> fakes = std::make_unique<Fakes>();
    std::unique_ptr<QQmlApplicationEngine> engine;
    QQuickWindow* window = nullptr;

    QObject* find(const char* name) const { return window ? window->findChild<QObject*>(QLatin1String(name)) : nullptr; }

    QString currentPage() const {
        QObject* stack = find("stack");
        QVariant name;
        if (stack)
            QMetaObject::invokeMethod(stack, "getCurrentItemName", Q_RETURN_ARG(QVariant, name));
        return name.toString();
    }

    // The top page's text on the no-connection page.
    QString statusText() const {
        QObject* stackView = find("stackView");
        auto* page = stackView ? qvariant_cast<QObject*>(stackView->property("currentItem")) : nullptr;
        QObject* label = page ? page->findChild<QObject*>(QStringLiteral("statusLabel")) : nullptr;
        return label ? label->property("text").toString() : QString();
    }
};

std::unique_ptr<LoadedWindow> Load(bool trayOnly, bool connected, int role) {
    auto loaded = std::make_unique<LoadedWindow>();
    loaded->fakes->serviceConnection.reset(connected, role);
    loaded->engine = std::make_unique<QQmlApplicationEngine>();
    PrepareEngine(*loaded->engine, *loaded->fakes, trayOnly);
    loaded->engine->load(QUrl(QStringLiteral("qrc:/main.qml")));
    const auto roots = loaded->engine->rootObjects();
    if (!roots.isEmpty())
        loaded->window = qobject_cast<QQuickWindow*>(roots.first());
    return loaded;
}

// What Qt does when the platform takes a shown window off the screen or puts it back (an unmap
// or map on X11): the window's exposure changes, then an expose event tells the window. The
// headless platform never does it by itself.
void PlayExposure(QWindow* window, bool exposed) {
    QWindowPrivate::get(window)->exposed = exposed;
    QExposeEvent event(exposed ? QRegion(QRect(QPoint(), window->size())) : QRegion());
    QCoreApplication::sendEvent(window, &event);
}

QString RecordedMessages() {
    return MessageRecorder::Instance().messages().join(QLatin1Char('\n'));
}

QObject* TrayIcon(QObject* trayLoader) {
    return QQmlProperty::read(trayLoader, QStringLiteral("item")).value<QObject*>();
}

QObject* PopupWindow(QObject* applicationPopups) {
    return QQmlProperty::read(applicationPopups, QStringLiteral("popup")).value<QObject*>();
}

}  // namespace

void WindowTest::initTestCase() {
    MessageRecorder::Instance().Install();
}

void WindowTest::init() {
    MessageRecorder::Instance().clear();
}

void WindowTest::loadsWithoutWarnings_data() {
    QTest::addColumn<bool>("connected");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("page");
    QTest::newRow("no connection") << false << 0 << "NoConnection";
    QTest::newRow("connected without role") << true << 0 << "NoConnection";
    QTest::newRow("administrator") << true << 1 << "MainWindow";
    QTest::newRow("user") << true << 2 << "MainWindow";
    QTest::newRow("auditor") << true << 4 << "MainWindow";
}

void WindowTest::loadsWithoutWarnings() {
    QFETCH(bool, connected);
    QFETCH(int, role);
    QFETCH(QString, page);
    auto loaded = Load(false, connected, role);
    QVERIFY2(loaded->window, qPrintable(RecordedMessages()));
    QVERIFY(QTest::qWaitForWindowExposed(loaded->window));
    QCOMPARE(loaded->currentPage(), page);
    QObject* tray = loaded->find("trayLoader");
    QVERIFY(tray);
    // The tray icon follows the window's first frame.
    QTRY_VERIFY(TrayIcon(tray));
    QTest::qWait(50);  // lets the repaint timer and bindings run once
    QVERIFY2(MessageRecorder::Instance().count() == 0, qPrintable(RecordedMessages()));
}

// A window that is shown but not exposed (another workspace, or minimised where the window
// manager only unmaps it) is not repainted; exposed again, it is repainted at once.
void WindowTest::repaintRestsWhileTheWindowIsNotExposed() {
    auto loaded = Load(false, true, 1);
    QVERIFY2(loaded->window, qPrintable(RecordedMessages()));
    QVERIFY(QTest::qWaitForWindowExposed(loaded->window));
    QObject* timer = loaded->find("repaintTimer");
    QVERIFY(timer);
    QTRY_VERIFY(timer->property("running").toBool());

    PlayExposure(loaded->window, false);
    QVERIFY(!loaded->window->isExposed());
    QVERIFY(loaded->window->isVisible());
    QVERIFY(!timer->property("running").toBool());

    PlayExposure(loaded->window, true);
    QVERIFY(loaded->window->isExposed());
    QVERIFY(timer->property("running").toBool());
    QVERIFY2(MessageRecorder::Instance().count() == 0, qPrintable(RecordedMessages()));
}

void WindowTest::connectionAndRoleChangesResetThePageStack() {
    auto loaded = Load(false, false, 0);
    QVERIFY(loaded->window);
    QCOMPARE(loaded->currentPage(), QStringLiteral("NoConnection"));
    QCOMPARE(loaded->statusText(), QStringLiteral("app info-The application is currently unavailable."));

    loaded->fakes->serviceConnection.setIsConnectedToProduct(true);
    QCOMPARE(loaded->currentPage(), QStringLiteral("NoConnection"));
    QCOMPARE(loaded->statusText(), QStringLiteral("app info-You do not have access to the application functionality."));

    loaded->fakes->serviceConnection.setCurrentUserRole(1);
    QCOMPARE(loaded->currentPage(), QStringLiteral("MainWindow"));
    // The real pop-ups, over the stand-in of their model.
    QObject* applicationPopups = loaded->find("applicationPopups");
    QVERIFY(applicationPopups);
    auto* popupModel = qvariant_cast<QObject*>(applicationPopups->property("popupEventsModel"));
    QVERIFY(popupModel);
    QCOMPARE(popupModel->property("resubscribeCount").toInt(), 1);

    QObject* stack = loaded->find("stack");
    QMetaObject::invokeMethod(stack, "push", Q_ARG(QVariant, QStringLiteral("Reports")));
    QCOMPARE(loaded->currentPage(), QStringLiteral("Reports"));

    // Connection lost: the page history goes, whatever was open.
    loaded->fakes->serviceConnection.setIsConnectedToProduct(false);
    QCOMPARE(loaded->currentPage(), QStringLiteral("NoConnection"));
    QCOMPARE(loaded->find("stackView")->property("depth").toInt(), 1);
    QCOMPARE(loaded->statusText(), QStringLiteral("app info-The application is currently unavailable."));
    QVERIFY2(MessageRecorder::Instance().count() == 0, qPrintable(RecordedMessages()));
}

void WindowTest::trayOnlyStartsHiddenAndTheTrayOpensTheWindow() {
    auto loaded = Load(true, true, 1);
    QVERIFY(loaded->window);
    QVERIFY(!loaded->window->isVisible());
    QObject* tray = TrayIcon(loaded->find("trayLoader"));
    QVERIFY(tray);
    QMetaObject::invokeMethod(tray, "activate");
    QVERIFY(!loaded->window->isVisible());
    QMetaObject::invokeMethod(tray, "activate");
    QVERIFY(loaded->window->isVisible());
    QVERIFY2(MessageRecorder::Instance().count() == 0, qPrintable(RecordedMessages()));
}

// Making the tray icon looks up the icon theme and making the pop-up window makes a second window:
// both wait until the main window's first frame is on the screen instead of holding that frame back.
void WindowTest::theTrayIconAndThePopupWindowFollowTheFirstFrame() {
    auto loaded = Load(false, true, 1);
    QVERIFY2(loaded->window, qPrintable(RecordedMessages()));
    QObject* trayLoader = loaded->find("trayLoader");
    QObject* applicationPopups = loaded->find("applicationPopups");
    QObject* exposure = loaded->find("exposure");
    QVERIFY(trayLoader && applicationPopups && exposure);
    QVERIFY(!exposure->property("drawn").toBool());
    QVERIFY(!TrayIcon(trayLoader));
    QVERIFY(!PopupWindow(applicationPopups));
    bool madeBeforeFrame = true;
    QObject::connect(
        loaded->window, &QQuickWindow::frameSwapped, exposure,
        [&] { madeBeforeFrame = madeBeforeFrame && (TrayIcon(trayLoader) || PopupWindow(applicationPopups)); },
        Qt::DirectConnection);
    QTRY_VERIFY(exposure->property("drawn").toBool());
    QTRY_VERIFY(TrayIcon(trayLoader) && PopupWindow(applicationPopups));
    QVERIFY(!madeBeforeFrame);
    QVERIFY2(MessageRecorder::Instance().count() == 0, qPrintable(RecordedMessages()));
}

// A window shown but never drawn (minimised or on another workspace from the start) gets no first
// frame to wait for: its tray icon and pop-up window come a second later all the same, or the
// program could not be reached at all.
void WindowTest::aWindowNeverDrawnStillGetsItsTrayIconAndPopupWindow() {
    auto loaded = Load(false, true, 1);
    QVERIFY2(loaded->window, qPrintable(RecordedMessages()));
    QObject* exposure = loaded->find("exposure");
    QObject* trayLoader = loaded->find("trayLoader");
    QObject* applicationPopups = loaded->find("applicationPopups");
    QVERIFY(exposure && trayLoader && applicationPopups);
    // No frame reaches the flag: the window is taken off the screen before the event loop runs.
    PlayExposure(loaded->window, false);
    exposure->setProperty("window", QVariant::fromValue<QWindow*>(nullptr));
    QElapsedTimer waited;
    waited.start();
    QTRY_VERIFY_WITH_TIMEOUT(TrayIcon(trayLoader) && PopupWindow(applicationPopups), 3000);
    QVERIFY(!exposure->property("drawn").toBool());
    QVERIFY(waited.elapsed() >= 900);
}

// The real pop-up window over the real reports page: a threat's report link while the reports are
// open goes to the threat's source on that page (the stack would ignore pushing it again).
void WindowTest::aPopupLinkGoesToItsSourceOnTheReportsShown() {
    auto loaded = Load(false, true, 1);
    QVERIFY2(loaded->window, qPrintable(RecordedMessages()));
    QObject* stack = loaded->find("stack");
    QMetaObject::invokeMethod(stack, "push", Q_ARG(QVariant, QStringLiteral("Reports")));
    QCOMPARE(loaded->currentPage(), QStringLiteral("Reports"));
    QObject* stackView = loaded->find("stackView");
    auto* reports = qvariant_cast<QObject*>(stackView->property("currentItem"));
    QVERIFY(reports);
    QObject* menu = reports->findChild<QObject*>(QStringLiteral("menu"));
    QObject* eventList = reports->findChild<QObject*>(QStringLiteral("eventList"));
    QVERIFY(menu && eventList);
    QCOMPARE(menu->property("currentActive").toInt(), -1);

    QObject* applicationPopups = loaded->find("applicationPopups");
    auto* popupModel = qvariant_cast<QObject*>(applicationPopups->property("popupEventsModel"));
    const QVariantMap threat{{QStringLiteral("title"), QStringLiteral("reports-Threat is detected")},
                             {QStringLiteral("kind"), 117},
                             {QStringLiteral("tabId"), 10},
                             {QStringLiteral("link"), QStringLiteral("popup-Open reports")}};
    QMetaObject::invokeMethod(popupModel, "addEntries", Q_ARG(QVariantList, QVariantList{threat}));
    QTRY_VERIFY(PopupWindow(applicationPopups));
    auto* popup = qobject_cast<QWindow*>(PopupWindow(applicationPopups));
    QTRY_VERIFY(popup && popup->isVisible());
    QObject* link = popup->findChild<QObject*>(QStringLiteral("reportLink"));
    QVERIFY(link);
    QMetaObject::invokeMethod(link, "clicked");

    QCOMPARE(loaded->currentPage(), QStringLiteral("Reports"));
    QCOMPARE(qvariant_cast<QObject*>(stackView->property("currentItem")), reports);
    QCOMPARE(menu->property("currentActive").toInt(), 10);
    QCOMPARE(eventList->property("componentId").toInt(), 10);
    QCOMPARE(popupModel->property("eraseCount").toInt(), 1);
    QTRY_VERIFY(!popup->isVisible());
    QVERIFY2(MessageRecorder::Instance().count() == 0, qPrintable(RecordedMessages()));
}

void WindowTest::recorderCatchesQmlWarnings() {
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQuick 2.8\nItem { width: undefinedThing.width }", QUrl(QStringLiteral("qrc:/broken.qml")));
    std::unique_ptr<QObject> object(component.create());
    QVERIFY(object);
    QVERIFY(MessageRecorder::Instance().count() > 0);
    QVERIFY(RecordedMessages().contains(QLatin1String("undefinedThing")));
}

void WindowTest::loadsWithoutTheTray() {
    auto loaded = std::make_unique<LoadedWindow>();
    loaded->fakes->serviceConnection.reset(true, 1);
    loaded->fakes->interceptor.redirects.insert(QStringLiteral("/TrayIcon.qml"),
                                               QStringLiteral("/fakes/TrayWithoutPlatform.qml"));
    loaded->engine = std::make_unique<QQmlApplicationEngine>();
    PrepareEngine(*loaded->engine, *loaded->fakes, false);
    loaded->engine->load(QUrl(QStringLiteral("qrc:/main.qml")));
    QCOMPARE(loaded->engine->rootObjects().size(), 1);
    loaded->window = qobject_cast<QQuickWindow*>(loaded->engine->rootObjects().first());
    QVERIFY(loaded->window);
    QVERIFY(loaded->window->isVisible());
    QCOMPARE(loaded->currentPage(), QStringLiteral("MainWindow"));
    QObject* trayLoader = loaded->find("trayLoader");
    QTRY_COMPARE(QQmlProperty::read(trayLoader, QStringLiteral("status")).toInt(), 3);  // Loader.Error
    QVERIFY(!TrayIcon(trayLoader));
    // The only complaint is the missing tray module.
    const QStringList messages = MessageRecorder::Instance().messages();
    QVERIFY(!messages.isEmpty());
    for (const QString& message : messages)
        QVERIFY2(message.contains(QLatin1String("TrayWithoutPlatform")) ||
                     message.contains(QLatin1String("Qt.labs.platform.unavailable")),
                 qPrintable(message));
    loaded->fakes->serviceConnection.setIsConnectedToProduct(false);
    QCOMPARE(loaded->currentPage(), QStringLiteral("NoConnection"));
}

void WindowTest::screenshotOfTheMainWindow() {
    auto loaded = Load(false, true, 1);
    QVERIFY(loaded->window);
    QVERIFY(QTest::qWaitForWindowExposed(loaded->window));
    QCOMPARE(loaded->window->width(), 735);
    QCOMPARE(loaded->window->height(), 540);
    QTest::qWait(300);
    QImage image = loaded->window->grabWindow();
    if (image.isNull()) {
        // The software scene graph of the headless platform may not grab; the platform's screen
        // still holds what was drawn into the window's backing store.
        image = loaded->window->screen()->grabWindow(loaded->window->winId()).toImage();
    }
    QVERIFY(!image.isNull());
    const QString path = QStringLiteral(MIVO_QML_OUTPUT_DIR "/main-window.png");
    QVERIFY(image.save(path));

    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 3) {
        for (int x = 0; x < image.width(); x += 3)
            colours.insert(image.pixel(x, y));
    }
    QVERIFY2(colours.size() > 50, "the grabbed window is nearly blank");
    // The dark title bar and the white page below the status area.
    QCOMPARE(QColor(image.pixel(200, 12)).name(), QStringLiteral("#2e2e2e"));
    QVERIFY2(MessageRecorder::Instance().count() == 0, qPrintable(RecordedMessages()));
}

}  // namespace vul::gui::testing
