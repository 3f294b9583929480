import QtQuick 2.8
import Qt.labs.platform 1.0

// The tray icon with its menu. Kept in its own document and loaded by the root window, so that
// the window still comes up where the platform has no tray.
Item {
    id: tray

    property var appWindow: null
    property bool wasClicked: false
    // Re-show intervals after the first one (1 s): some trays lose icons that were shown too early.
    readonly property var redrawIntervals: [5000, 10000, 30000, 60000, 3600000]
    property int redrawIndex: 0

    property alias trayIcon: trayIcon
    property alias openItem: openItem
    property alias exitItem: exitItem
    property alias doubleActivationTimer: doubleActivationTimer
    property alias redrawSystemTrayIconTimer: redrawSystemTrayIconTimer

    function openWindow() {
        if (!appWindow)
            return
        appWindow.flags = appWindow.flags & ~Qt.WindowMinimizeButtonHint
        appWindow.openWindow()
    }

    function activate() {
        if (wasClicked) {
            doubleActivationTimer.stop()
            wasClicked = false
            openWindow()
        } else {
            wasClicked = true
            doubleActivationTimer.restart()
        }
    }

    SystemTrayIcon {
        id: trayIcon
        // The icon first, then the tray: a tray shown without its icon warns and may keep a
        // blank slot. The icon reaches the tray at once only when it is set after completion
        // (set while the item is made, it is loaded only as the tray is shown), so both are
        // set when the item is complete.
        visible: false
        tooltip: tray.appWindow ? tray.appWindow.title : ""

        onActivated: tray.activate()
        Component.onCompleted: {
            iconName = "icon-o"
            iconSource = "qrc:/icon-o"
            visible = true
        }

        menu: Menu {
            id: trayMenu
            MenuItem {
                id: openItem
                text: tray.appWindow ? tray.appWindow.title : ""
                onTriggered: tray.openWindow()
            }
            MenuItem {
                id: exitItem
                text: qsTrId("Exit")
                onTriggered: Qt.quit()
            }
        }
    }

    Timer {
        id: doubleActivationTimer
        interval: 300
        repeat: false
        onTriggered: tray.wasClicked = false
    }

    Timer {
        id: redrawSystemTrayIconTimer
        interval: 1000
        repeat: true
        running: true
        onTriggered: {
            trayIcon.hide()
            trayIcon.show()
            interval = tray.redrawIntervals[tray.redrawIndex]
            if (tray.redrawIndex < tray.redrawIntervals.length - 1)
                tray.redrawIndex++
        }
    }
}
