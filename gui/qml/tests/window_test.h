#pragma once

#include <QObject>

namespace vul::gui::testing {

// The real root document "qrc:/main.qml" in a QQmlApplicationEngine, as the program loads it,
// with fake context properties and types.
class WindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void loadsWithoutWarnings_data();
    void loadsWithoutWarnings();
    void connectionAndRoleChangesResetThePageStack();
    void repaintRestsWhileTheWindowIsNotExposed();
    void trayOnlyStartsHiddenAndTheTrayOpensTheWindow();
    void recorderCatchesQmlWarnings();
    void loadsWithoutTheTray();
    void theTrayIconAndThePopupWindowFollowTheFirstFrame();
    void aWindowNeverDrawnStillGetsItsTrayIconAndPopupWindow();
    void aPopupLinkGoesToItsSourceOnTheReportsShown();
    void screenshotOfTheMainWindow();
};

}  // namespace vul::gui::testing
