import QtQuick 2.8
import QtQuick.Window 2.2
import QtTest 1.1
import "qrc:/CommonFunctions.js" as CF

// The root document: page stack resets, role gating, full screen, title bar actions and the tray.
TestCase {
    id: testCase
    name: "Shell"
    when: windowShown

    property var window: null
    property var stack: null
    property var stackView: null
    property var applicationPopups: null
    property var tray: null

    SignalSpy { id: spy }

    function load(connected, role) {
        serviceConnection.reset(connected, role)
        // The shell's own calls are counted by the stand-in of the pop-ups.
        pageRedirects.redirect("/Popups.qml", "/fakes/Popups.qml")
        // The stack's behaviour is seen on a plain page of that name (the reports page has tests of
        // its own).
        pageRedirects.redirect("/Reports.qml", "/fakes/Reports.qml")
        var component = Qt.createComponent("qrc:/main.qml")
        compare(component.status, Component.Ready, component.errorString())
        window = createTemporaryObject(component, null)
        verify(window)
        stack = findChild(window, "stack")
        stackView = findChild(window, "stackView")
        applicationPopups = findChild(window, "applicationPopups")
        var loader = findChild(window, "trayLoader")
        // The tray icon follows the window's first frame.
        tryVerify(function() { return loader.item !== null }, 5000)
        tray = loader.item
        verify(stack && stackView && applicationPopups && tray)
    }

    function init() {
        qtMessages.clear()
        urlHelper.reset()
        screenSaver.reset()
    }

    function cleanup() {
        var messages = qtMessages.messages.join("\n")
        var count = qtMessages.count
        qtMessages.clear()
        window = null
        compare(count, 0, "Qt warnings: " + messages)
    }

    function topPage() { return stack.getCurrentItemName() }
    function names() { return stack.currentItemName.join(",") }
    function page() { return stackView.currentItem }

    function endsWith(text, suffix) {
        text = String(text)
        return text.length >= suffix.length && text.substring(text.length - suffix.length) === suffix
    }

    // --- the window -------------------------------------------------------------------------

    function test_window_frame() {
        load(false, 0)
        verify(window.visible)
        compare(window.visibility, Window.Windowed)
        compare(window.title, Qt.application.name)
        compare(window.flags & (Qt.Window | Qt.FramelessWindowHint), Qt.Window | Qt.FramelessWindowHint)
        compare(window.expectedWidth, 735)
        compare(window.expectedHeight, 540)
        compare(window.width, 735)
        compare(window.height, 540)
        compare(window.minimumWidth, window.maximumWidth)
        compare(window.minimumHeight, window.maximumHeight)
        verify(!window.isFullScreen)
        verify(CF.getAppWindow() === window)
        var repaint = findChild(window, "repaintTimer")
        // Once the platform has exposed the window.
        tryCompare(repaint, "running", true)
        verify(repaint.repeat)
        verify(repaint.triggeredOnStart)
        compare(repaint.interval, window.active ? 1000 : 100)
        window.hide()
        verify(!repaint.running)
    }

    // Nothing of a minimised window can be seen: its repaint timer rests until it is restored,
    // and then repaints at once.
    function test_minimised_window_is_not_repainted() {
        load(true, 1)
        var repaint = findChild(window, "repaintTimer")
        tryCompare(repaint, "running", true)
        window.showMinimized()
        compare(window.visibility, Window.Minimized)
        verify(!repaint.running)
        var header = findChild(window, "windowHeader")
        window.showNormal()
        tryCompare(repaint, "running", true)
        verify(repaint.triggeredOnStart)
        // The minimise button too.
        mouseClick(findChild(header, "minimizeButton"))
        verify(!repaint.running)
        window.openWindow()
        tryCompare(repaint, "running", true)
    }

    // --- the page stack ---------------------------------------------------------------------

    function test_reset_follows_connection_and_role() {
        load(false, 0)
        compare(names(), "NoConnection")
        compare(findChild(page(), "statusLabel").text, "app info-The application is currently unavailable.")
        compare(findChild(page(), "statusLabel").font.pixelSize, 16)
        compare(applicationPopups.killCount, 1)
        compare(applicationPopups.resubscribeCount, 0)

        serviceConnection.isConnectedToProduct = true
        compare(names(), "NoConnection")
        compare(findChild(page(), "statusLabel").text, "app info-You do not have access to the application functionality.")
        compare(findChild(page(), "statusLabel").font.pixelSize, 14)
        compare(applicationPopups.killCount, 2)

        serviceConnection.currentUserRole = 1
        compare(names(), "MainWindow")
        compare(applicationPopups.killCount, 3)
        compare(applicationPopups.resubscribeCount, 1)

        // Every change drops what was pushed on top.
        stack.push("Reports")
        compare(names(), "MainWindow,Reports")
        serviceConnection.currentUserRole = 4
        compare(names(), "MainWindow")
        compare(stackView.depth, 1)
        compare(applicationPopups.resubscribeCount, 2)

        stack.push("Support")
        serviceConnection.isConnectedToProduct = false
        compare(names(), "NoConnection")
        compare(stackView.depth, 1)
        compare(findChild(page(), "statusLabel").text, "app info-The application is currently unavailable.")

        serviceConnection.currentUserRole = 0
        serviceConnection.isConnectedToProduct = true
        serviceConnection.currentUserRole = 2
        compare(names(), "MainWindow")
        compare(applicationPopups.resubscribeCount, 3)
    }

    function test_push_pop_and_names() {
        load(true, 1)
        compare(topPage(), "MainWindow")
        stack.push("MainWindow")
        compare(stackView.depth, 1)
        stack.push("Reports")
        compare(stackView.depth, 2)
        stack.push("Reports")
        compare(stackView.depth, 2)
        compare(names(), "MainWindow,Reports")
        stack.push("Support")
        compare(stack.getItemName(0), "Support")
        compare(stack.getItemName(1), "Reports")
        compare(stack.getItemName(2), "MainWindow")
        compare(stack.getItemName(3), null)
        compare(stack.getItemName(-1), null)
        stack.pop()
        compare(names(), "MainWindow,Reports")
        compare(page().fakePageName, "Reports")
        stack.pop()
        compare(names(), "MainWindow")
        // The base page stays.
        stack.pop()
        compare(names(), "MainWindow")
        compare(stackView.depth, 1)
    }

    // A page that is not there, or that cannot be made, leaves the stack and its names as they
    // were: the next push and the pop-ups' look at the top page still see the page shown.
    function test_failed_push_changes_nothing_data() {
        return [
            { tag: "no document", page: "NoSuchPage" },
            { tag: "document that does not load", page: "BrokenPage" }
        ]
    }

    function test_failed_push_changes_nothing(data) {
        load(true, 1)
        stack.push("Reports")
        qtMessages.clear()
        stack.push(data.page)
        verify(qtMessages.count > 0, "the stack reports the failure")
        qtMessages.clear()
        compare(names(), "MainWindow,Reports")
        compare(stackView.depth, 2)
        compare(topPage(), "Reports")
        compare(page().fakePageName, "Reports")
        stack.push("Support")
        compare(names(), "MainWindow,Reports,Support")
        stack.pop()
        compare(names(), "MainWindow,Reports")
        compare(page().fakePageName, "Reports")
    }

    function test_push_with_params() {
        load(true, 1)
        stack.pushWithParams("Settings", { "showTavEula": false })
        compare(topPage(), "Settings")
        compare(page().showTavEula, false)
        stack.pushWithParams("Settings", { "showTavEula": true })
        compare(stackView.depth, 2)
        compare(page().showTavEula, false)
    }

    // A notification's statement link: the settings page opens with the statement read-only.
    function test_settings_with_the_statement() {
        load(true, 1)
        stack.pushWithParams("Settings", { "showTavEula": true })
        compare(topPage(), "Settings")
        var dialog = findChild(page(), "tavEulaDialog")
        verify(dialog)
        tryVerify(function() { return dialog.visible })
        verify(dialog.showEulaMode)
        dialog.exitDialog()
        verify(!dialog.visible)
    }

    // --- role gating on the home page -------------------------------------------------------

    function test_role_gating_data() {
        return [
            { tag: "admin", role: 1, allowed: true },
            { tag: "user", role: 2, allowed: false },
            { tag: "auditor", role: 4, allowed: true },
            { tag: "admin and auditor", role: 5, allowed: true }
        ]
    }

    function test_role_gating(data) {
        load(true, data.role)
        compare(topPage(), "MainWindow")
        compare(findChild(page(), "storageButton").enabled, data.allowed)
        compare(findChild(page(), "settingsButton").enabled, data.allowed)
        verify(findChild(page(), "reportsButton").enabled)
        verify(findChild(page(), "supportButton").enabled)
    }

    // --- home page --------------------------------------------------------------------------

    function test_home_page_navigation_data() {
        return [
            { tag: "reports", item: "reportsButton", page: "Reports" },
            { tag: "storage", item: "storageButton", page: "Storage" },
            { tag: "settings", item: "settingsButton", page: "Settings" },
            { tag: "support", item: "supportButton", page: "Support" },
            { tag: "scan", item: "scanTab", page: "ScanTasks" },
            { tag: "update", item: "updateTab", page: "UpdateTasks" },
            { tag: "status", item: "statusArea", page: "ProtectionState" }
        ]
    }

    function test_home_page_navigation(data) {
        load(true, 1)
        var home = page()
        mouseClick(findChild(home, data.item))
        compare(names(), "MainWindow," + data.page)
        if (data.page === "Settings")
            compare(page().showTavEula, false)
    }

    function test_home_page_texts_and_states() {
        load(true, 1)
        var home = page()
        var model = findChild(home, "appInfoModel")
        verify(model)
        compare(findChild(home, "issuesLabel").text, "Protection is on")
        compare(findChild(home, "issuesLabel").textFormat, Text.PlainText)
        compare(findChild(home, "scanTab").title, "info tab-Scan")
        compare(findChild(home, "updateTab").title, "info tab-Update")
        compare(findChild(home, "reportsButton").text, "button-Reports")
        compare(findChild(home, "reportsButton").width, 166)
        compare(findChild(home, "scanTab").infoText, "Last scan: 5 minutes ago\nNo threats found")
        compare(findChild(home, "scanTab").errorText, "")
        compare(findChild(home, "updateTab").infoText, "Last update: 1 hour ago\nDatabases are up to date")

        // A scan that never ran has no result line, nor databases without a known state a line.
        model.infoLastScanTime = "Never run"
        model.infoLastScanResult = ""
        compare(findChild(home, "scanTab").infoText, "Never run")
        model.infoDatabasesState = ""
        compare(findChild(home, "updateTab").infoText, "Last update: 1 hour ago")
        model.infoDatabasesState = "Databases are up to date"
        model.infoLastScanTime = "Last scan: 5 minutes ago"

        model.infoScanResultIsError = true
        model.infoLastScanResult = "<b>Scan failed</b>"
        compare(findChild(home, "scanTab").infoText, "Last scan: 5 minutes ago")
        compare(findChild(home, "scanTab").errorText, "<b>Scan failed</b>")
        model.infoDatabasesIsError = true
        compare(findChild(home, "updateTab").infoText, "Last update: 1 hour ago")
        compare(findChild(home, "updateTab").errorText, "Databases are up to date")

        model.scanInfoAvailable = false
        verify(!findChild(home, "scanTab").enabled)
        mouseClick(findChild(home, "scanTab"))
        compare(names(), "MainWindow")

        var status = findChild(home, "statusArea")
        compare(status.height, 360)
        compare(status.state, "OK")
        verify(endsWith(findChild(home, "statusIcon").source, "status-ok"))
        model.dangerLevel = 1
        compare(status.state, "Warning")
        verify(endsWith(findChild(home, "statusIcon").source, "status-warning"))
        tryCompare(findChild(home, "infotab-warning"), "opacity", 1, 3000)
        compare(findChild(home, "infotab").opacity, 0)
        compare(findChild(home, "infotab").scale, 1.2)
        model.dangerLevel = 2
        compare(status.state, "Critical")
        verify(endsWith(findChild(home, "statusIcon").source, "status-critical"))
        compare(findChild(home, "footer").height, 32)
    }

    function test_custom_scan_opens_the_scan_page() {
        load(true, 1)
        window.hide()
        findChild(page(), "appInfoModel").customScanStarted()
        verify(window.visible)
        compare(names(), "MainWindow,ScanTasks")
    }

    function test_no_connection_page_is_inert() {
        load(false, 0)
        var noConnection = page()
        verify(findChild(noConnection, "appInfoModel"))
        var items = ["scanTab", "updateTab", "reportsButton", "storageButton", "settingsButton", "supportButton"]
        for (var i = 0; i < items.length; ++i)
            verify(!findChild(noConnection, items[i]).enabled, items[i])
        compare(findChild(noConnection, "scanTab").infoText, "")
        compare(findChild(noConnection, "reportsButton").text, "button-Reports")
        verify(endsWith(findChild(noConnection, "statusIcon").source, "status-critical"))
        mouseClick(findChild(noConnection, "statusArea"))
        mouseClick(findChild(noConnection, "reportsButton"))
        compare(names(), "NoConnection")
    }

    // --- full screen --------------------------------------------------------------------------

    function test_double_click_without_resizable_page_does_nothing() {
        load(true, 1)
        var header = findChild(window, "windowHeader")
        verify(!window.canResize)
        header.headerDoubleClick()
        verify(!window.isFullScreen)
        compare(window.visibility, Window.Windowed)
    }

    function test_full_screen_on_resizable_page_and_back() {
        load(true, 1)
        window.x = 40
        window.y = 30
        stack.push("ResizablePage")
        verify(window.canResize)
        compare(window.expectedHeight, 600)
        compare(window.expectedWidth, 900)
        tryCompare(window, "width", 900)
        var header = findChild(window, "windowHeader")
        header.headerDoubleClick()
        verify(window.isFullScreen)
        compare(window.lastX, 40)
        compare(window.lastY, 30)
        compare(window.visibility, Window.Maximized)
        tryCompare(window, "maximumWidth", Screen.desktopAvailableWidth)
        tryCompare(window, "maximumHeight", Screen.desktopAvailableHeight)

        header.headerDoubleClick()
        verify(!window.isFullScreen)
        compare(window.visibility, Window.Windowed)
        compare(window.x, 40)
        compare(window.y, 30)

        // Leaving a resizable page while full screen restores the position; the size follows the
        // new page.
        header.headerDoubleClick()
        verify(window.isFullScreen)
        stack.pop()
        verify(!window.canResize)
        verify(!window.isFullScreen)
        compare(window.visibility, Window.Windowed)
        compare(window.x, 40)
        compare(window.y, 30)
        compare(window.expectedHeight, 540)
        compare(window.expectedWidth, 735)
        tryCompare(window, "width", 735)
        tryCompare(window, "height", 540)
    }

    // Out of full screen by a page change while the user has put the window away (the reset that a
    // renewed link or a new role makes): the window stays away, and shown again it is an ordinary
    // window at the position it had before full screen.
    function test_leaving_full_screen_keeps_a_window_away_data() {
        return [
            { tag: "hidden", away: function() { window.hide() }, visibility: Window.Hidden },
            { tag: "minimised", away: function() { window.showMinimized() }, visibility: Window.Minimized }
        ]
    }

    function test_leaving_full_screen_keeps_a_window_away(data) {
        load(true, 1)
        window.x = 40
        window.y = 30
        stack.push("ResizablePage")
        findChild(window, "windowHeader").headerDoubleClick()
        verify(window.isFullScreen)
        data.away()
        compare(window.visibility, data.visibility)
        serviceConnection.currentUserRole = 4
        compare(names(), "MainWindow")
        verify(!window.isFullScreen)
        compare(window.visibility, data.visibility)
        verify(data.visibility !== Window.Hidden || !window.visible)
        compare(window.expectedWidth, 735)

        window.openWindow()
        if (data.visibility === Window.Minimized)
            window.showNormal()
        tryCompare(window, "visibility", Window.Windowed)
        compare(window.x, 40)
        compare(window.y, 30)
        tryCompare(window, "width", 735)
        tryCompare(window, "height", 540)
    }

    // The size left by a resize on a resizable page goes with the page; on a page that may not be
    // resized, a resize is undone at once.
    function test_page_change_restores_the_expected_size() {
        load(true, 1)
        stack.push("ResizablePage")
        tryCompare(window, "width", 900)
        tryCompare(window, "height", 600)
        window.width = 960
        window.height = 790
        compare(window.width, 960)
        stack.pop()
        compare(window.expectedWidth, 735)
        tryCompare(window, "width", 735)
        tryCompare(window, "height", 540)

        window.width = 900
        window.height = 700
        tryCompare(window, "width", 735)
        tryCompare(window, "height", 540)
        compare(window.maximumWidth, 735)
    }

    // --- title bar ------------------------------------------------------------------------------

    function test_title_bar_actions() {
        load(true, 1)
        var header = findChild(window, "windowHeader")
        compare(header.height, 32)
        mouseClick(findChild(header, "helpButton"))
        compare(urlHelper.lastLink, "online_help&helpid=index")
        mouseClick(findChild(header, "productIcon"))
        compare(screenSaver.shotCount, 1)
        verify(screenSaver.lastWindow === window)
        mouseClick(findChild(header, "minimizeButton"))
        verify(window.flags & Qt.WindowMinimizeButtonHint)
        window.openWindow()
        mouseClick(findChild(header, "closeButton"))
        verify(!window.visible)
    }

    // --- tray -------------------------------------------------------------------------------------

    function test_tray_double_activation() {
        load(true, 1)
        window.hide()
        tray.trayIcon.activated(0)
        verify(tray.wasClicked)
        verify(tray.doubleActivationTimer.running)
        compare(tray.doubleActivationTimer.interval, 300)
        verify(!tray.doubleActivationTimer.repeat)
        verify(!window.visible)
        tray.trayIcon.activated(0)
        verify(!tray.wasClicked)
        verify(window.visible)
    }

    function test_tray_single_activation_expires() {
        load(true, 1)
        window.hide()
        tray.trayIcon.activated(0)
        verify(tray.wasClicked)
        // What the 300 ms timer does when it fires.
        tray.doubleActivationTimer.stop()
        tray.doubleActivationTimer.triggered()
        verify(!tray.wasClicked)
        tray.trayIcon.activated(0)
        verify(!window.visible)
    }

    function test_tray_menu() {
        load(true, 1)
        window.flags = window.flags | Qt.WindowMinimizeButtonHint
        window.hide()
        compare(tray.openItem.text, window.title)
        compare(tray.exitItem.text, "Exit")
        tray.openItem.triggered()
        verify(window.visible)
        verify(!(window.flags & Qt.WindowMinimizeButtonHint))
        verify(tray.trayIcon.visible)
        verify(endsWith(tray.trayIcon.iconSource, "icon-o"))
    }

    function test_tray_reshow_intervals() {
        load(true, 1)
        var timer = tray.redrawSystemTrayIconTimer
        verify(timer.running)
        verify(timer.repeat)
        compare(timer.interval, 1000)
        var expected = [5000, 10000, 30000, 60000, 3600000, 3600000, 3600000]
        for (var i = 0; i < expected.length; ++i) {
            timer.triggered()
            compare(timer.interval, expected[i], "after re-show " + (i + 1))
            verify(tray.trayIcon.visible)
        }
    }
}
