import QtQuick 2.8
import QtQuick.Controls 2.1
import QtQuick.Layouts 1.1
import QtQuick.Window 2.2
import ov.customFonts 1.0
import ov.qt.application.window 1.0
import ov.qt.userRoles 1.0
import "CommonProperties.js" as CP
import "CommonFunctions.js" as CF

// The main window: title bar, page stack, tray icon and the holder of the notification pop-ups.
// The page stack shows the home page while the product is connected and grants a role, else the
// no-connection page; every change of either drops the page history.
ApplicationWindow {
    id: window

    property bool isFullScreen: false
    property int lastX: 0
    property int lastY: 0
    property bool canResize: false
    // Full screen ended while the window was hidden or minimised.
    property bool leaveMaximizedWhenShown: false
    property int expectedHeight: CP.mainWindowHeight
    property int expectedWidth: CP.mainWindowWidth
    // The tray icon and the pop-up window are made once the window's first frame is on the screen:
    // making them (a look-up of the icon theme, a second window) would hold that frame back. A window
    // that starts hidden has no frame to wait for, and one that is shown but never drawn (minimised or
    // on another workspace from the start) gets them a second later all the same.
    readonly property bool firstFramePassed: isTrayOnly || exposure.drawn || !firstFrameDeadline.running

    visible: !isTrayOnly
    visibility: isTrayOnly ? Window.Hidden : Window.Windowed
    maximumHeight: isFullScreen ? Screen.desktopAvailableHeight : expectedHeight
    maximumWidth: isFullScreen ? Screen.desktopAvailableWidth : expectedWidth
    minimumHeight: maximumHeight
    minimumWidth: maximumWidth
    height: maximumHeight
    width: maximumWidth
    flags: Qt.Window | Qt.FramelessWindowHint
    title: Qt.application.name

    Behavior on maximumHeight { NumberAnimation { duration: 400; easing.type: Easing.OutCubic } }
    Behavior on maximumWidth { NumberAnimation { duration: 400; easing.type: Easing.OutCubic } }

    function openWindow() {
        show()
        raise()
        requestActivate()
    }

    // Double-click on the title bar: full screen and back, on pages that allow it.
    function toggleFullScreen() {
        if (!canResize)
            return
        if (!isFullScreen) {
            lastX = x
            lastY = y
            isFullScreen = true
            x = 0
            y = 0
            visibility = Window.Maximized
        } else {
            isFullScreen = false
            leaveMaximized()
        }
    }

    // Back to the position before full screen. The window leaves the maximised state first, or the
    // platform would keep it where maximising put it.
    function leaveMaximized() {
        visibility = Window.Windowed
        x = lastX
        y = lastY
    }
    onVisibilityChanged: {
        if (leaveMaximizedWhenShown && visibility !== Window.Hidden && visibility !== Window.Minimized) {
            leaveMaximizedWhenShown = false
            leaveMaximized()
        }
    }

    // Follows the page on top of the stack: whether it may go full screen and the size it wants.
    function applyPageSettings(page) {
        if (!page)
            return
        canResize = page.isResizable === true
        if (isFullScreen && !canResize) {
            isFullScreen = false
            // A hidden or minimised window stays so: the page changes with every renewal of the
            // link, which must not bring the window back. It leaves the maximised state once it is
            // shown again.
            if (visibility === Window.Hidden || visibility === Window.Minimized)
                leaveMaximizedWhenShown = true
            else
                leaveMaximized()
        }
        expectedHeight = page.desirableWindowHeight !== undefined ? page.desirableWindowHeight : CP.mainWindowHeight
        expectedWidth = page.desirableWindowWidth !== undefined ? page.desirableWindowWidth : CP.mainWindowWidth
        keepExpectedSize()
    }

    // The window has the size its page wants. The size hints only ask the window manager for it:
    // a resize from outside (no window manager, or one that ignores them) or a write to the size
    // leaves it otherwise, and as the expected size may not change with the next page, nothing
    // would put it back. A page change puts it back, and so does any resize on a page that may
    // not be resized.
    function keepExpectedSize() {
        if (isFullScreen)
            return
        if (width !== maximumWidth)
            width = Qt.binding(function() { return maximumWidth })
        if (height !== maximumHeight)
            height = Qt.binding(function() { return maximumHeight })
    }
    onWidthChanged: if (!canResize) keepExpectedSize()
    onHeightChanged: if (!canResize) keepExpectedSize()

    Component.onCompleted: CF.setAppWindow(window)

    WindowExposure {
        id: exposure
        objectName: "exposure"
        window: window
    }

    // Frameless windows get no repaint from a window manager; refresh the items now and then,
    // while anything of the window can be seen (not while it is hidden, minimised or unexposed).
    Timer {
        id: repaintTimer
        objectName: "repaintTimer"
        running: window.visible && window.visibility !== Window.Minimized && exposure.exposed
        repeat: true
        triggeredOnStart: true
        interval: window.active ? 1000 : 100
        onTriggered: {
            CF.updateRecursive(windowHeader)
            CF.updateRecursive(stack)
        }
    }
    onActiveChanged: {
        if (repaintTimer.running)
            repaintTimer.restart()
    }

    OVWindowHeader {
        id: windowHeader
        objectName: "windowHeader"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        windowToMove: window
        minimizeAction: function() {
            window.flags = window.flags | Qt.WindowMinimizeButtonHint
            window.showMinimized()
        }
        // Closing only hides the window; the program goes on in the tray.
        exitAction: function() { window.hide() }
        onHeaderDoubleClick: window.toggleFullScreen()
    }

    Item {
        id: stack
        objectName: "stack"
        anchors.top: windowHeader.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        // Names of the pages on the stack, top last.
        property var currentItemName: []

        function getCurrentItemName() {
            return currentItemName.length > 0 ? currentItemName[currentItemName.length - 1] : null
        }

        // The page shown, null without one.
        function getCurrentItem() {
            return stackImpl.currentItem
        }

        function getItemName(id) {
            if (id < 0 || id >= currentItemName.length)
                return null
            return currentItemName[currentItemName.length - 1 - id]
        }

        function pushWithParams(name, params) {
            if (getCurrentItemName() === name)
                return
            var url = "qrc:/" + name + ".qml"
            var depth = stackImpl.depth
            var shown = stackImpl.currentItem
            var page = params === undefined ? stackImpl.push(url) : stackImpl.push(url, params)
            // A page that cannot be made gives null or the page already on top, and may leave an
            // empty entry on the stack: that goes again, and only a page that really came gets
            // its name.
            if (page && page !== shown && stackImpl.depth === depth + 1) {
                currentItemName = currentItemName.concat([name])
            } else if (stackImpl.depth > depth && shown) {
                stackImpl.pop(shown, StackView.Immediate)
            }
        }

        function push(name) {
            pushWithParams(name, undefined)
        }

        function pop() {
            // The base page always stays.
            if (stackImpl.depth <= 1 || currentItemName.length <= 1)
                return
            currentItemName = currentItemName.slice(0, currentItemName.length - 1)
            stackImpl.pop()
        }

        function resetStackState() {
            applicationPopups.killPopups()
            currentItemName = []
            stackImpl.clear()
            if (serviceConnection.isConnectedToProduct && serviceConnection.currentUserRole !== UserRoles.None) {
                push("MainWindow")
                applicationPopups.resubscribeToProduct()
            } else {
                push("NoConnection")
            }
        }

        StackView {
            id: stackImpl
            objectName: "stackView"
            anchors.fill: parent

            Component.onCompleted: stack.resetStackState()
            onCurrentItemChanged: window.applyPageSettings(currentItem)

            pushEnter: Transition {
                XAnimator { from: (stackImpl.mirrored ? -1 : 1) * stackImpl.width; to: 0; duration: 500; easing.type: Easing.OutCubic }
            }
            pushExit: Transition {
                XAnimator { from: 0; to: (stackImpl.mirrored ? 1 : -1) * stackImpl.width; duration: 500; easing.type: Easing.OutCubic }
            }
            popEnter: Transition {
                XAnimator { from: (stackImpl.mirrored ? 1 : -1) * stackImpl.width; to: 0; duration: 500; easing.type: Easing.OutCubic }
            }
            popExit: Transition {
                XAnimator { from: 0; to: (stackImpl.mirrored ? -1 : 1) * stackImpl.width; duration: 500; easing.type: Easing.OutCubic }
            }
            replaceEnter: Transition {
                XAnimator { from: (stackImpl.mirrored ? -1 : 1) * stackImpl.width; to: 0; duration: 500; easing.type: Easing.OutCubic }
            }
            replaceExit: Transition {
                XAnimator { from: 0; to: (stackImpl.mirrored ? 1 : -1) * stackImpl.width; duration: 500; easing.type: Easing.OutCubic }
            }
        }
    }

    Connections {
        target: serviceConnection
        function onIsConnectedToProductChanged() { stack.resetStackState() }
        function onCurrentUserRoleChanged() { stack.resetStackState() }
    }

    Popups {
        id: applicationPopups
        objectName: "applicationPopups"
        windowWanted: window.firstFramePassed
    }

    Timer {
        id: firstFrameDeadline
        interval: 1000
        running: true
    }
    Loader {
        id: trayLoader
        objectName: "trayLoader"
        active: window.firstFramePassed
        source: "qrc:/TrayIcon.qml"
        onLoaded: item.appWindow = window
    }

    // The frame over everything.
    Rectangle {
        anchors.fill: parent
        z: 10
        color: "transparent"
        border.width: 1
        border.color: CP.colorMainBorder
    }
}
