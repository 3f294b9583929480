// Runs the Qt Quick tests of the documents (--quick [quick test options]), the C++ test of the real
// root document (--window [QtTest options]) or the check of the fakes against the real objects
// (--fakes [QtTest options]).
#include "gui/qml/tests/fakes.h"
#include "gui/qml/tests/fakes_test.h"
#include "gui/qml/tests/window_test.h"

#include <QtQuickTest/quicktest.h>
#include <QApplication>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QtTest/QtTest>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Gives every engine of the Quick tests the program's context properties (as fakes).
class QuickSetup : public QObject {
    Q_OBJECT

public slots:
    void qmlEngineAvailable(QQmlEngine* engine) {
        vul::gui::testing::MessageRecorder::Instance().Install();
        m_fakes.emplace_back(new vul::gui::testing::Fakes);
        vul::gui::testing::PrepareEngine(*engine, *m_fakes.back(), false);
    }

private:
    std::vector<std::unique_ptr<vul::gui::testing::Fakes>> m_fakes;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || (std::strcmp(argv[1], "--quick") != 0 && std::strcmp(argv[1], "--window") != 0 &&
                     std::strcmp(argv[1], "--fakes") != 0)) {
        std::fprintf(stderr, "usage: %s --quick|--window|--fakes [test options]\n", argv[0]);
        return 2;
    }
    const bool quick = std::strcmp(argv[1], "--quick") == 0;
    // The mode argument is not an option of the test runners.
    std::vector<char*> args;
    args.push_back(argv[0]);
    for (int i = 2; i < argc; ++i)
        args.push_back(argv[i]);
    args.push_back(nullptr);
    int testArgc = static_cast<int>(args.size()) - 1;

    // As the program does before it makes its QApplication.
    QGuiApplication::setDesktopSettingsAware(false);
    QGuiApplication::setQuitOnLastWindowClosed(false);
    QQuickStyle::setStyle(QStringLiteral("Default"));
    // The headless platform has no OpenGL.
    QQuickWindow::setSceneGraphBackend(QSGRendererInterface::Software);
    QApplication app(testArgc, args.data());
    QCoreApplication::setApplicationName(QStringLiteral("Not-localized-application-name"));

    vul::gui::testing::MessageRecorder::Instance().Install();
    vul::gui::testing::RegisterTypes();

    if (quick) {
        QuickSetup setup;
        return quick_test_main_with_setup(testArgc, args.data(), "gui_qml", MIVO_QML_TEST_DIR, &setup);
    }
    if (std::strcmp(argv[1], "--fakes") == 0) {
        vul::gui::testing::FakesTest test;
        return QTest::qExec(&test, testArgc, args.data());
    }
    vul::gui::testing::WindowTest test;
    return QTest::qExec(&test, testArgc, args.data());
}

#include "main.moc"
