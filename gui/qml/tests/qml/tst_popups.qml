import QtQuick 2.8
import QtQuick.Window 2.2
import QtTest 1.1
import ov.qt.application.popupEvents 1.0
import "qrc:/CommonFunctions.js" as CF
import "qrc:/CommonProperties.js" as CP

// The notification pop-ups over a stand-in model: when the window shows and hides, where it
// stands, what it shows, and what its links and buttons do.
TestCase {
    id: testCase
    name: "Popups"
    when: windowShown

    property var popups: null
    property var model: null
    property var popup: null

    // The page stack and the application window of the main document, as the pop-ups use them.
    Item {
        id: stack
        property string topPage: "MainWindow"
        property var pushes: []
        property var currentItem: null
        function getCurrentItemName() { return topPage }
        function getCurrentItem() { return currentItem }
        function pushWithParams(name, params) { pushes = pushes.concat([{ name: name, params: params }]) }
    }
    // The reports page as the report link sees it when it is already open.
    QtObject {
        id: fakeReportsPage
        property var sources: []
        function showSource(componentId) { sources = sources.concat([componentId]) }
    }
    // The settings page as the statement link sees it when it is already open.
    QtObject {
        id: fakeSettingsPage
        property int statements: 0
        function showStatement() { statements++ }
    }
    QtObject {
        id: fakeAppWindow
        property int openCount: 0
        function openWindow() { openCount++ }
    }

    function entry(title, kind, tabId, lines) {
        return { title: title, kind: kind, tabId: tabId, link: "popup-Open reports", lines: lines || [] }
    }
    function threat(title) {
        return entry(title, PopupEventsModel.CommonEvent, 10,
                     [{ value: "Trojan", format: PopupEventsModel.InfoFormatBold },
                      { value: "EICAR-Test-File", format: PopupEventsModel.InfoFormatRed },
                      { value: "/home/u/<b>eicar</b>.com", format: PopupEventsModel.InfoFormatNone }])
    }
    function scanResult() {
        return entry("popup-Custom scan completed", PopupEventsModel.ScanResultEvent, 11,
                     [{ value: "3 threats found", format: PopupEventsModel.InfoFormatNone }])
    }
    function child(name) { return findChild(popup.contentItem, name) }
    function counterText() { return child("counter").text }

    function init() {
        qtMessages.clear()
        stack.topPage = "MainWindow"
        stack.pushes = []
        stack.currentItem = null
        fakeReportsPage.sources = []
        fakeAppWindow.openCount = 0
        CF.setAppWindow(fakeAppWindow)
        var component = Qt.createComponent("qrc:/Popups.qml")
        compare(component.status, Component.Ready, component.errorString())
        popups = createTemporaryObject(component, testCase)
        verify(popups)
        model = popups.popupEventsModel
        popup = popups.popup
        verify(model && popup)
    }

    function cleanup() {
        if (popups)
            popups.killPopups()
        popups = null
        var messages = qtMessages.messages.join("\n")
        var count = qtMessages.count
        qtMessages.clear()
        compare(count, 0, "Qt warnings: " + messages)
    }

    function test_hidden_until_an_entry_arrives() {
        verify(!popups.showPopup)
        verify(!popup.visible)
        compare(counterText(), "")
        model.addEntries([threat("reports-Threat is detected")])
        verify(popups.showPopup)
        tryCompare(popup, "visible", true)
        compare(popup.width, CP.OVPopupWidth)
        compare(popup.height, CP.OVPopupHeight)
        compare(popup.minimumWidth, popup.maximumWidth)
        compare(popup.minimumHeight, popup.maximumHeight)
        compare(popup.y, Screen.desktopAvailableHeight - CP.OVPopupScreenYOffset - popup.height)
        tryCompare(popup, "x", Screen.desktopAvailableWidth - CP.OVPopupScreenXOffset - popup.width)
        compare(counterText(), "1/1")
        compare(child("titleLabel").text, "reports-Threat is detected")
        compare(child("titleLabel").y, 14)
        verify(!child("previousButton").enabled)
        verify(!child("nextButton").enabled)
        compare(child("reportLink").text, "popup-Open reports")
    }

    // Held back (the main window's first frame is not on the screen yet), the window is not made;
    // an entry that arrives then makes it at once, and letting it be made later keeps that window.
    function test_an_entry_makes_a_window_held_back() {
        var component = Qt.createComponent("qrc:/Popups.qml")
        var held = createTemporaryObject(component, testCase, { windowWanted: false })
        verify(held)
        compare(held.popup, null)
        held.killPopups()
        held.resubscribeToProduct()
        compare(held.popup, null)
        held.popupEventsModel.addEntries([threat("reports-Threat is detected")])
        verify(held.showPopup)
        verify(held.popup)
        var made = held.popup
        tryCompare(made, "visible", true)
        compare(findChild(made.contentItem, "titleLabel").text, "reports-Threat is detected")
        held.windowWanted = true
        compare(held.popup, made)
        held.killPopups()
        verify(!made.visible)
    }

    function test_lines_show_values_by_format_as_plain_text() {
        model.addEntries([threat("reports-Threat is detected")])
        tryCompare(popup, "visible", true)
        var labels = []
        var column = child("lineRepeater").parent
        for (var i = 0; i < column.children.length; ++i)
            if (column.children[i].objectName === "lineLabel")
                labels.push(column.children[i])
        compare(labels.length, 3)
        compare(labels[0].text, "Trojan")
        compare(String(labels[0].color), "#333333")
        compare(labels[0].font.weight, Font.Medium)
        compare(String(labels[1].color), "#d84342")
        compare(labels[1].font.weight, Font.Normal)
        compare(String(labels[2].color), "#979797")
        compare(labels[2].textFormat, Text.PlainText)
        compare(labels[2].text, "/home/u/<b>eicar</b>.com")
        compare(labels[0].maximumLineCount, 2)
        compare(labels[1].maximumLineCount, 2)
        // The last row may take the lines left under it.
        verify(labels[2].maximumLineCount >= 2)
        compare(labels[2].elide, Text.ElideRight)
    }

    function shownLabels() {
        var column = child("lineRepeater").parent
        var labels = []
        for (var i = 0; i < column.children.length; ++i)
            if (column.children[i].objectName === "lineLabel" && column.children[i].visible)
                labels.push(column.children[i])
        return labels
    }
    function fitsWhole(label) {
        var column = child("lineRepeater").parent
        return !label.truncated && label.y + label.height <= column.height + 0.5
    }

    // A task that did not start: the one line says which task and why, in the program's words. It
    // wraps to more lines in Russian than in English, and is shown whole in both.
    function test_a_reason_is_shown_whole_data() {
        return [
            { tag: "en", language: "en" },
            { tag: "ru", language: "ru" }
        ]
    }
    function test_a_reason_is_shown_whole(data) {
        var format = catalogues.text(data.language, "Task not started reason (two)")
        verify(format.indexOf("%1") >= 0, "no catalogue for " + data.language)
        var reason = format.replace("%1", catalogues.text(data.language, "reports-File Integrity Monitoring"))
                           .replace("%2", catalogues.text(data.language, "appInfo-file interceptor configuring error"))
        model.addEntries([entry(catalogues.text(data.language, "popup-Failed to start task"), PopupEventsModel.CommonEvent,
                                11, [{ value: reason, format: PopupEventsModel.InfoFormatNone }])])
        shownAndStill()
        var labels = shownLabels()
        compare(labels.length, 1)
        compare(labels[0].text, reason)
        verify(fitsWhole(labels[0]), data.language + ": " + labels[0].lineCount + " lines of " + reason)
    }

    // A path longer than its lines loses its middle; the start and the file name stay, and
    // nothing is cut off at the end. One that fits is shown as it is.
    function test_a_long_path_keeps_its_file_name_data() {
        var deep = "/home/user/Downloads/"
        for (var i = 0; i < 12; ++i)
            deep += "folder-number-" + i + "/"
        return [
            { tag: "fits", path: "/home/user/Downloads/some/folder/eicar.com", elided: false },
            { tag: "too long", path: deep + "eicar-test-file.com", elided: true }
        ]
    }
    function test_a_long_path_keeps_its_file_name(data) {
        var bold = PopupEventsModel.InfoFormatBold, red = PopupEventsModel.InfoFormatRed
        model.addEntries([entry("reports-Threat is detected", PopupEventsModel.CommonEvent, 10,
                                [{ value: "Trojan", format: bold }, { value: "EICAR-Test-File", format: red },
                                 { value: data.path, format: PopupEventsModel.InfoFormatNone, path: true }])])
        shownAndStill()
        var labels = shownLabels()
        compare(labels.length, 3)
        var shown = labels[2].text
        verify(fitsWhole(labels[2]), labels[2].lineCount + " lines of " + shown)
        if (!data.elided) {
            compare(shown, data.path)
            return
        }
        verify(shown.length < data.path.length)
        verify(shown.indexOf("\u2026") > 0, shown)
        verify(shown.indexOf("/home/user/") === 0, shown)
        var name = "eicar-test-file.com"
        compare(shown.substr(shown.length - name.length), name)
    }

    // A field of a million characters: what the window lays out is cut to a bound, with an
    // ellipsis where it was cut (a path keeps its start and its file name), while the model still
    // holds the whole text.
    function test_a_huge_field_is_cut_before_layout_data() {
        var huge = "/home/user/"
        while (huge.length < 1000000)
            huge += "word-" + huge.length + " "
        var none = PopupEventsModel.InfoFormatNone
        return [
            { tag: "line", value: huge, format: none, path: false, kind: "lineLabel" },
            { tag: "path", value: huge + "/eicar.com", format: none, path: true, kind: "lineLabel" },
            { tag: "link line", value: huge, format: PopupEventsModel.InfoFormatLink, path: false, kind: "lineLink" }
        ]
    }
    function test_a_huge_field_is_cut_before_layout(data) {
        model.addEntries([entry("reports-TAV state changed", PopupEventsModel.CommonEvent, 10,
                                [{ value: "Extended", format: PopupEventsModel.InfoFormatNone },
                                 { value: data.value, format: data.format, path: data.path }])])
        tryCompare(popup, "visible", true)
        // The role fieldValue (its enumerator cannot be named from QML).
        var fieldValueRole = 259
        compare(model.data(model.index(1, 0), fieldValueRole), data.value)
        var column = child(data.kind === "lineLink" ? "linkRepeater" : "lineRepeater").parent
        var items = []
        for (var i = 0; i < column.children.length; ++i)
            if (column.children[i].objectName === data.kind)
                items.push(column.children[i])
        compare(items.length, 2)
        var laidOut = items[1].text
        verify(laidOut.length <= popup.maxLaidOutLength + 1, "laid out: " + laidOut.length)
        // A path is measured for its elision too.
        var metrics = findChild(items[1], "pathMetrics")
        if (metrics)
            verify(metrics.text.length <= popup.maxLaidOutLength + 1, "measured: " + metrics.text.length)
        verify(laidOut.indexOf("/home/user/word-") === 0, laidOut.substr(0, 40))
        verify(laidOut.indexOf("\u2026") > 0)
        if (data.path)
            compare(laidOut.substr(laidOut.length - 10), "/eicar.com")
        // The row before it is left as it is.
        compare(items[0].text, "Extended")
    }

    // Cut where a character outside the basic plane stands, the text keeps the character whole
    // or leaves it out; a text at the bound is left as it is.
    function test_cutting_keeps_characters_whole() {
        var bound = popup.maxLaidOutLength
        var pair = "\uD83D\uDE00"
        var atBound = new Array(bound + 1).join("a")
        compare(popup.boundedText(atBound, false), atBound)
        compare(popup.boundedText(atBound, true), atBound)
        var straddling = atBound.substring(1) + pair + "tail"
        var cut = popup.boundedText(straddling, false)
        compare(cut, atBound.substring(1) + "\u2026")
        var path = atBound.substring(1) + pair + atBound
        var shortened = popup.boundedText(path, true)
        for (var i = 0; i < shortened.length; ++i) {
            var code = shortened.charCodeAt(i)
            if (code >= 0xD800 && code <= 0xDBFF)
                verify(i + 1 < shortened.length && shortened.charCodeAt(i + 1) >= 0xDC00, "half a pair at " + i)
            else
                verify(code < 0xDC00 || code > 0xDFFF, "half a pair at " + i)
        }
    }

    // Every line of the entry is either shown whole or not at all: none is cut through its
    // glyphs, however the lines above it wrap; and the usual threat (two short lines and a path
    // after a name that wraps) shows all of them.
    function test_every_line_is_whole_data() {
        var longName = "Trojan-Downloader.Win32.Agent.abcdefghijklmnop.Heur.Generic.Variant"
        var longPath = "/home/user/Downloads/some/rather/deep/folder/structure/with/a/long/name/eicar.com"
        var bold = PopupEventsModel.InfoFormatBold, red = PopupEventsModel.InfoFormatRed, none = PopupEventsModel.InfoFormatNone
        return [
            { tag: "name wraps", title: "reports-Threat is detected", allShown: true,
              lines: [{ value: "Trojan", format: bold }, { value: longName, format: red }, { value: "/home/u/eicar.com", format: none }] },
            { tag: "name and path wrap", title: "reports-Threat is detected", allShown: true,
              lines: [{ value: "Trojan", format: bold }, { value: longName, format: red }, { value: longPath, format: none }] },
            { tag: "more than fits", title: "reports-Previously opened dangerous link detected", allShown: false,
              lines: [{ value: "Trojan", format: bold }, { value: longName, format: red }, { value: longPath, format: none },
                      { value: longPath, format: none }, { value: longName, format: none }] },
            { tag: "with a link row", title: "reports-TAV state changed", allShown: true,
              lines: [{ value: longName, format: none },
                      { value: "/opt/orvane/mivo/doc/tav_license.en", format: PopupEventsModel.InfoFormatLink }] }
        ]
    }

    function test_every_line_is_whole(data) {
        model.addEntries([entry(data.title, PopupEventsModel.CommonEvent, 10, data.lines)])
        shownAndStill()
        var column = child("lineRepeater").parent
        verify(column.clip)
        var labels = []
        for (var i = 0; i < column.children.length; ++i)
            if (column.children[i].objectName === "lineLabel" && column.children[i].visible)
                labels.push(column.children[i])
        var shownWhole = 0
        for (var j = 0; j < labels.length; ++j) {
            var label = labels[j]
            verify(label.lineCount >= 1 && label.lineCount <= label.maximumLineCount)
            var step = label.height / label.lineCount
            for (var k = 0; k < label.lineCount; ++k) {
                var top = label.y + k * step
                var bottom = top + step
                verify(bottom <= column.height + 0.5 || top >= column.height - 0.5,
                       "line " + (k + 1) + " of row " + (j + 1) + " is cut: " + top + ".." + bottom
                       + " in " + column.height)
            }
            if (label.y + label.height <= column.height + 0.5)
                ++shownWhole
        }
        if (data.allShown)
            compare(shownWhole, labels.length)
        // Nothing runs under the report link.
        var block = column.parent
        verify(column.y + column.height <= block.height + 0.5)
    }

    function test_scan_result_on_the_scan_page_is_not_announced() {
        stack.topPage = "ScanTasks"
        model.addEntries([scanResult()])
        verify(!popups.showPopup)
        compare(model.cleanCount, 1)
        compare(model.totalNumberOfEvents, 0)
        verify(!popup.visible)
    }

    function test_scan_result_with_another_entry_is_shown_on_the_scan_page() {
        stack.topPage = "ScanTasks"
        model.addEntries([scanResult(), threat("reports-Threat is detected")])
        verify(popups.showPopup)
        compare(model.cleanCount, 0)
        tryCompare(popup, "visible", true)
        compare(counterText(), "1/2")
    }

    function test_scan_result_elsewhere_is_shown() {
        model.addEntries([scanResult()])
        verify(popups.showPopup)
        tryCompare(popup, "visible", true)
    }

    function test_new_entries_raise_the_total_only() {
        model.addEntries([threat("first")])
        tryCompare(popup, "visible", true)
        tryCompare(popup, "x", Screen.desktopAvailableWidth - CP.OVPopupScreenXOffset - popup.width)
        var x = popup.x
        model.addEntries([threat("second")])
        compare(counterText(), "1/2")
        verify(child("nextButton").enabled)
        verify(!child("previousButton").enabled)
        compare(child("titleLabel").text, "first")
        compare(popup.x, x)
        child("nextButton").clicked(null, child("nextButton"))
        compare(model.currentEventIdx, 1)
        compare(counterText(), "2/2")
        compare(child("titleLabel").text, "second")
        verify(child("previousButton").enabled)
        verify(!child("nextButton").enabled)
        child("previousButton").clicked(null, child("previousButton"))
        compare(counterText(), "1/2")
    }

    function test_report_link_of_the_only_entry() {
        model.addEntries([threat("only")])
        tryCompare(popup, "visible", true)
        child("reportLink").clicked()
        compare(stack.pushes.length, 1)
        compare(stack.pushes[0].name, "Reports")
        compare(stack.pushes[0].params.startupComponentId, 10)
        compare(fakeAppWindow.openCount, 1)
        compare(model.eraseCount, 1)
        compare(model.totalNumberOfEvents, 0)
        verify(!popups.showPopup)
        tryCompare(popup, "visible", false)
    }

    // The stack ignores a push of the page on top: a reports page already open is sent to the
    // entry's source instead, and the link goes on as from any other page.
    function test_report_link_while_the_reports_are_open() {
        stack.topPage = "Reports"
        stack.currentItem = fakeReportsPage
        model.addEntries([threat("first"), entry("popup-Failed to start task", PopupEventsModel.CommonEvent, 11, [])])
        tryCompare(popup, "visible", true)
        child("reportLink").clicked()
        compare(fakeReportsPage.sources, [10])
        compare(stack.pushes.length, 0)
        compare(fakeAppWindow.openCount, 1)
        compare(model.eraseCount, 1)
        compare(counterText(), "1/1")
        child("reportLink").clicked()
        compare(fakeReportsPage.sources, [10, 11])
        compare(stack.pushes.length, 0)
        tryCompare(popup, "visible", false)
    }

    function test_report_link_in_the_middle_and_at_the_end() {
        model.addEntries([threat("one"), threat("two"), threat("three")])
        tryCompare(popup, "visible", true)
        model.currentEventIdx = 1
        compare(counterText(), "2/3")
        child("reportLink").clicked()
        compare(counterText(), "2/2")
        compare(child("titleLabel").text, "three")
        verify(popup.visible)
        child("reportLink").clicked()
        compare(counterText(), "1/1")
        compare(child("titleLabel").text, "one")
        verify(popup.visible)
    }

    function test_close_button_discards_every_entry() {
        model.addEntries([threat("1"), threat("2"), threat("3"), threat("4")])
        tryCompare(popup, "visible", true)
        var close = child("closeButton")
        compare(close.width, 48)
        compare(close.height, 32)
        close.clicked(null, close)
        tryCompare(popup, "visible", false)
        verify(!popups.showPopup)
        compare(model.cleanCount, 1)
        compare(model.totalNumberOfEvents, 0)
        model.addEntries([threat("5"), threat("6")])
        tryCompare(popup, "visible", true)
        compare(counterText(), "1/2")
    }

    // Pixels of the item that stand out from the white pop-up.
    function visiblePixels(item) {
        return itemPixels.countDarkerThan(item, 0.75)
    }

    function shownAndStill() {
        tryCompare(popup, "visible", true)
        tryCompare(popup, "x", Screen.desktopAvailableWidth - CP.OVPopupScreenXOffset - popup.width)
    }

    // The close button can be seen on the white pop-up whatever the pointer does over it.
    function test_close_button_stands_out_in_every_state() {
        model.addEntries([threat("a")])
        shownAndStill()
        var close = child("closeButton")
        compare(close.state, "active")
        verify(visiblePixels(close) > 10, "normal")
        mouseMove(close, 24, 16)
        tryCompare(close, "state", "hovered")
        wait(CP.OVButtonAnimationSpeed + 100)
        verify(visiblePixels(close) > 10, "hovered")
        mousePress(close, 24, 16)
        tryCompare(close, "state", "pressed")
        wait(CP.OVButtonAnimationSpeed + 100)
        verify(visiblePixels(close) > 10, "pressed")
        mouseRelease(close, -20, -20)
    }

    // The window goes under the pointer: the next entries find the button at rest, not in the
    // hover or press the pointer never ended.
    function test_close_button_state_resets_for_new_entries() {
        model.addEntries([threat("a")])
        shownAndStill()
        var close = child("closeButton")
        mouseMove(close, 24, 16)
        tryCompare(close, "state", "hovered")
        mouseClick(close, 24, 16)
        tryCompare(popup, "visible", false)
        model.addEntries([threat("b")])
        tryCompare(popup, "visible", true)
        compare(close.state, "active")
        shownAndStill()
        compare(close.state, "active")
        // The button still follows the pointer.
        mouseMove(close, 20, 12)
        tryCompare(close, "state", "hovered")
    }

    function statementEntry() {
        return entry("reports-TAV state changed", PopupEventsModel.CommonEvent, 0,
                     [{ value: "Extended", format: PopupEventsModel.InfoFormatNone },
                      { value: "/opt/orvane/mivo/doc/tav_license.en", format: PopupEventsModel.InfoFormatLink }])
    }
    function statementLinks() {
        var column = child("linkRepeater").parent
        var links = []
        for (var i = 0; i < column.children.length; ++i)
            if (column.children[i].objectName === "lineLink")
                links.push(column.children[i])
        return links
    }

    function test_statement_link_line_opens_the_settings() {
        model.addEntries([statementEntry()])
        tryCompare(popup, "visible", true)
        var links = statementLinks()
        compare(links.length, 2)
        verify(!links[0].visible)
        verify(links[1].visible)
        compare(links[1].text, "/opt/orvane/mivo/doc/tav_license.en")
        links[1].clicked()
        compare(stack.pushes.length, 1)
        compare(stack.pushes[0].name, "Settings")
        compare(stack.pushes[0].params.showTavEula, true)
        compare(fakeAppWindow.openCount, 1)
        compare(model.eraseCount, 1)
    }

    // A settings page already open shows the statement itself: a push of it would be ignored.
    function test_statement_link_while_the_settings_are_open() {
        stack.topPage = "Settings"
        stack.currentItem = fakeSettingsPage
        fakeSettingsPage.statements = 0
        model.addEntries([statementEntry()])
        tryCompare(popup, "visible", true)
        statementLinks()[1].clicked()
        compare(fakeSettingsPage.statements, 1)
        compare(stack.pushes.length, 0)
        compare(fakeAppWindow.openCount, 1)
    }

    function test_no_fields_entry_title_only() {
        model.addEntries([entry("reports-TAV service schanged", PopupEventsModel.NoFieldsEvent, 0, [])])
        tryCompare(popup, "visible", true)
        compare(child("titleLabel").y, 40)
        compare(child("titleLabel").font.weight, Font.Normal)
    }

    // A reset of the page stack (the link renewed) hides the window but loses no entry: once the
    // main window is back and the model subscribed again, the window shows the same entries.
    function test_kill_popups_hides_the_window_and_keeps_the_entries() {
        model.addEntries([threat("a"), threat("b")])
        tryCompare(popup, "visible", true)
        model.currentEventIdx = 1
        popups.killPopups()
        tryCompare(popup, "visible", false)
        verify(!popups.showPopup)
        compare(model.cleanCount, 0)
        compare(model.totalNumberOfEvents, 2)
        // Entries that come while the window is away raise the count and bring it back.
        model.addEntries([threat("c")])
        verify(popups.showPopup)
        tryCompare(popup, "visible", true)
        compare(counterText(), "2/3")
        popups.killPopups()
        tryCompare(popup, "visible", false)
        popups.resubscribeToProduct()
        compare(model.resubscribeCount, 1)
        verify(popups.showPopup)
        tryCompare(popup, "visible", true)
        compare(counterText(), "2/3")
        compare(child("titleLabel").text, "b")
    }

    // With nothing to show, a renewed link leaves the window hidden.
    function test_kill_popups_without_entries() {
        popups.killPopups()
        popups.resubscribeToProduct()
        compare(model.resubscribeCount, 1)
        verify(!popups.showPopup)
        verify(!popup.visible)
        compare(model.cleanCount, 0)
    }
}
