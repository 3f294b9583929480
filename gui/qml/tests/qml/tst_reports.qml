import QtQuick 2.13
import QtQuick.Controls 2.1
import QtTest 1.1
import ov.qt.application.reportsData 1.0
import "qrc:/"

// The reports page and its event list over stand-ins of the event list, detail and statistics
// models (the fixed list of report sources is the real one): start-up, the loading state, the
// search delay, loading more, the period arrows, source changes, selection and details, column
// widths, the menu and the statistics panel.
Item {
    id: root
    width: 1000
    height: 700

    Item {
        id: stack
        function push(name) {}
        function pop() {}
    }

    // Wider than in the reports page: the untranslated ids the test shows run longer than the texts.
    Component { id: eventListComponent; EventList { width: 860; height: 700 } }
    Component { id: reportsComponent; Reports { width: 735; height: 540 } }
    Component { id: reportsAtScanTasks; Reports { width: 735; height: 540; startupComponentId: 11 } }
    Component { id: statisticsComponent; Statistics { width: 700; height: 600 } }
    // As the shell's page stack pushes a page with parameters (a pop-up's link, a task row's button).
    Component { id: stackComponent; StackView { width: 735; height: 540 } }

    TestCase {
        id: testCase
        name: "Reports"
        when: windowShown

        property var page: null
        property var model: null

        function child(name) { return findChild(page, name) }
        // Every item below item with that object name, in tree order.
        function allNamed(item, name) {
            var found = []
            var seen = []
            function visit(node) {
                if (!node || seen.indexOf(node) >= 0)
                    return
                seen.push(node)
                if (node !== item && node.objectName === name)
                    found.push(node)
                var children = node.children || []
                for (var i = 0; i < children.length; ++i)
                    visit(children[i])
                if (node.contentItem)
                    visit(node.contentItem)
            }
            visit(item)
            // In the order they are shown, top to bottom.
            found.sort(function(a, b) {
                return a.mapToItem(null, 0, 0).y - b.mapToItem(null, 0, 0).y
            })
            return found
        }
        // Hands a batch over and waits until the table has laid it out.
        function deliver(batch, more) {
            var expected = table().count + batch.length
            model.finishBatch(batch, more)
            tryCompare(table(), "count", expected)
            waitForRendering(table())
        }
        function rows(count, from) {
            var list = []
            for (var i = 0; i < count; ++i) {
                var n = (from || 0) + i
                list.push({ dangerLevel: n % 6, date: "date " + n, name: "<b>type</b> " + n, value: "user " + n,
                            description: "/tmp/file " + n, details: "detect " + n })
            }
            return list
        }
        // The page as the reports page shows it: made without a source, then given one.
        function loadEventList() {
            page = createTemporaryObject(eventListComponent, root)
            verify(page)
            model = child("eventsListModel")
            verify(model)
            compare(model.calls.slice(0, 2), ["setEventSource -1", "changePeriod 0 0"])
            page.componentId = 11
        }
        function table() { return child("eventsListView") }

        function init() {
            qtMessages.clear()
            page = null
            model = null
        }
        function cleanup() {
            page = null
            model = null
            var messages = qtMessages.messages.join("\n")
            var count = qtMessages.count
            qtMessages.clear()
            compare(count, 0, "Qt warnings: " + messages)
        }

        // --- the event list -----------------------------------------------------------------

        function test_start_selects_the_source_then_the_day() {
            loadEventList()
            compare(model.calls.slice(2, 4), ["setEventSource 11", "searchString "])
            compare(child("periodBox").currentIndex, 0)
            compare(child("periodBox").displayText, "reports-Day")
            compare(child("periodBox").count, 5)
            compare(child("eventListPeriodSelector").currentPeriod, EventsListModel.Day)
            compare(child("titleLabel").text, "reports-Scan tasks")
            compare(child("titleLabel").textFormat, Text.PlainText)
            model.period = "<i>12/19/2026</i>"
            compare(child("periodText").text, "<i>12/19/2026</i>")
            compare(child("periodText").textFormat, Text.PlainText)
            compare(child("emptyLabel").text, "reports-No data for this period")
            verify(child("emptyLabel").visible)
            verify(!child("eventDetails").visible)
        }

        // Shown at once, and for at least 500 ms however quickly the load ends.
        function test_loading_state_shows_at_once_and_for_half_a_second() {
            loadEventList()
            var label = child("emptyLabel")
            wait(600)
            model.isDataLoading = true
            var started = Date.now()
            compare(label.text, "reports-Data is loading...")
            model.isDataLoading = false
            compare(label.text, "reports-Data is loading...")
            wait(300)
            compare(label.text, "reports-Data is loading...")
            tryCompare(label, "text", "reports-No data for this period", 2000)
            verify(Date.now() - started >= 500, "shown for " + (Date.now() - started) + " ms")
            // The busy indicator under the rows follows the same state.
            model.finishBatch(rows(3), false)
            model.isDataLoading = true
            verify(findChild(table().footerItem, "loadingIndicator").running)
            model.isDataLoading = false
            tryCompare(findChild(table().footerItem, "loadingIndicator"), "running", false, 2000)
        }

        function test_two_keystrokes_write_the_search_once() {
            loadEventList()
            model.clearCalls()
            var edit = child("searchEdit")
            mouseClick(edit)
            keyClick(Qt.Key_A)
            keyClick(Qt.Key_B)
            compare(edit.text, "ab")
            wait(250)
            compare(model.callCount("searchString"), 0)
            tryCompare(model, "searchString", "ab", 1000)
            wait(500)
            compare(model.calls.filter(function(c) { return c.indexOf("searchString") === 0 }), ["searchString ab"])
        }

        // The list too short to scroll still asks (the 100 ms timer), once per batch: never while
        // a batch is loading, and no more once the model has no more.
        function test_load_more_once_per_batch() {
            loadEventList()
            model.clearCalls()
            model.finishBatch(rows(5), true)
            tryCompare(model, "isDataLoading", true, 1000)
            wait(300)
            compare(model.callCount("needMoreData"), 1)
            model.finishBatch(rows(5, 5), true)
            tryCompare(model, "isDataLoading", true, 1000)
            wait(300)
            compare(model.callCount("needMoreData"), 2)
            model.finishBatch(rows(5, 10), false)
            wait(300)
            compare(model.callCount("needMoreData"), 2)
            compare(table().count, 15)
        }

        function test_load_more_when_scrolled_near_the_end() {
            loadEventList()
            deliver(rows(200), true)
            var list = table()
            wait(300)
            model.clearCalls()
            wait(300)
            compare(model.callCount("needMoreData"), 0, "far from the end")
            list.contentY = list.contentHeight - list.height - 400
            wait(200)
            compare(model.callCount("needMoreData"), 0, "400 pixels from the end")
            list.contentY = list.contentHeight - list.height - 300
            tryCompare(model, "isDataLoading", true, 1000)
            list.contentY = list.contentHeight - list.height
            wait(300)
            compare(model.callCount("needMoreData"), 1)
        }

        function test_period_arrows_follow_the_flags_and_step() {
            loadEventList()
            var past = child("pastButton")
            var future = child("futureButton")
            verify(past.enabled)
            verify(!future.enabled)
            model.canBePeriodIncreased = true
            model.canBePeriodDecreased = false
            verify(future.enabled)
            verify(!past.enabled)
            model.canBePeriodDecreased = true
            model.clearCalls()
            mouseClick(past)
            mouseClick(future)
            child("eventListPeriodSelector").selectValue(EventsListModel.Week)
            compare(model.calls, ["changePeriod -1 0", "changePeriod 1 0", "changePeriod 0 1"])
            compare(child("periodBox").displayText, "reports-Week")
            // A value the list does not have selects nothing.
            child("eventListPeriodSelector").selectValue(EventsListModel.InvalidPeriod)
            compare(child("periodBox").currentIndex, -1)
        }

        // The period list opened by a click shows every period's name, and a click on one of
        // them chooses it.
        function test_period_list_shows_the_names_and_a_click_chooses() {
            loadEventList()
            var box = child("periodBox")
            model.clearCalls()
            mouseClick(box)
            tryVerify(function() { return box.popup.opened })
            var list = box.popup.contentItem
            tryCompare(list, "count", 5)
            var names = []
            for (var i = 0; i < list.count; ++i) {
                tryVerify(function() { return list.itemAtIndex(i) !== null })
                names.push(list.itemAtIndex(i).contentItem.text)
            }
            compare(names, ["reports-Day", "reports-Week", "reports-Month", "reports-Year", "reports-Entire period"])
            mouseClick(list.itemAtIndex(2))
            tryVerify(function() { return !box.popup.visible })
            compare(box.displayText, "reports-Month")
            compare(model.calls, ["changePeriod 0 2"])
        }

        function test_source_change_clears_the_search_and_the_selection() {
            loadEventList()
            deliver(rows(10), false)
            table().currentIndex = 4
            var edit = child("searchEdit")
            edit.text = "abc"
            tryCompare(model, "searchString", "abc", 1000)
            model.clearCalls()
            page.componentId = 3
            compare(model.calls.slice(0, 2), ["setEventSource 3", "searchString "])
            compare(edit.text, "")
            compare(model.searchString, "")
            compare(table().currentIndex, 0)
            compare(model.eventModel.currentEventIdx, 0)
            // A source without rows hides the details.
            model.clearRows()
            page.componentId = 4
            compare(model.eventModel.currentEventIdx, -1)
            verify(!child("eventDetails").visible)
        }

        function test_selection_shows_the_details_as_plain_text() {
            loadEventList()
            deliver(rows(10), false)
            compare(table().currentIndex, 0)
            compare(model.eventModel.currentEventIdx, 0)
            verify(child("eventDetails").visible)
            compare(child("detailsTitle").text, "Details: <b>type</b> 0")
            compare(child("detailsTitle").textFormat, Text.PlainText)
            var list = table()
            var row3 = list.itemAtIndex(3)
            mouseClick(row3)
            compare(list.currentIndex, 3)
            compare(model.eventModel.currentEventIdx, 3)
            var cell = findChild(row3, "nameCell")
            var cellLabel = findChild(cell, "cellLabel")
            compare(cellLabel.text, "<b>type</b> 3")
            compare(cellLabel.textFormat, Text.PlainText)
            compare(findChild(row3, "dangerIcon").source.toString(), "qrc:/icon-reports-low")
            var texts = allNamed(child("eventInfo"), "detailText")
            verify(texts.length >= 2)
            compare(texts[1].text, "/tmp/file 3")
            compare(texts[1].textFormat, TextEdit.PlainText)
            verify(texts[1].readOnly)
            // The table emptied by a period change hides the pane.
            model.clearRows()
            compare(model.eventModel.currentEventIdx, -1)
            verify(!child("eventDetails").visible)
            compare(child("emptyLabel").text, "reports-No data for this period")
        }

        function test_danger_icons() {
            var icons = ["icon-reports-critical", "icon-reports-high", "icon-reports-medium", "icon-reports-low",
                         "icon-reports-info", "icon-reports-error"]
            loadEventList()
            deliver(rows(6), false)
            for (var i = 0; i < 6; ++i) {
                var icon = findChild(table().itemAtIndex(i), "dangerIcon")
                compare(icon.source.toString(), "qrc:/" + icons[i])
                compare(icon.status, Image.Ready)
            }
        }

        function test_live_event_on_top() {
            loadEventList()
            deliver(rows(3), false)
            model.insertTop({ dangerLevel: 0, date: "now", name: "new", value: "", description: "", details: "" })
            tryCompare(table(), "count", 4)
            tryVerify(function() {
                return findChild(findChild(table().itemAtIndex(0), "dateCell"), "cellLabel").text === "now"
            })
            compare(findChild(findChild(table().itemAtIndex(1), "dateCell"), "cellLabel").text, "date 0")
        }

        function test_columns_resize_and_the_rows_follow() {
            loadEventList()
            deliver(rows(3), false)
            var header = child("headerView")
            compare(header.count, 6)
            compare(header.columnWidth(0), 32)
            compare(header.columnWidth(2), 168)
            compare(header.columnWidth(6), 0)
            var row = table().itemAtIndex(0)
            compare(findChild(row, "statusCell").width, 34)
            compare(findChild(row, "nameCell").width, 168)
            var separator = findChild(header.itemAtIndex(2), "separatorArea")
            mouseDrag(separator, separator.width / 2, 10, 40, 0)
            tryVerify(function() { return header.columnWidth(2) > 190 }, 1000, "dragged wider")
            compare(findChild(row, "nameCell").width, header.columnWidth(2))
            mouseDrag(separator, separator.width / 2, 10, -400, 0)
            tryCompare(header.itemAtIndex(2), "width", 16, 1000)
            compare(findChild(row, "nameCell").width, 16)
        }

        // --- the reports page -------------------------------------------------------------

        function loadReports(component) {
            page = createTemporaryObject(component, root)
            verify(page)
            model = findChild(child("eventList"), "eventsListModel")
            verify(model)
        }
        // The rows of the sources menu, once laid out.
        function menuEntries() {
            var list = child("componentsList")
            tryVerify(function() { return list.itemAtIndex(list.count - 1) !== null })
            var entries = []
            for (var i = 0; i < list.count; ++i)
                entries.push(list.itemAtIndex(i))
            return entries
        }

        function test_reports_without_parameters_shows_the_statistics() {
            loadReports(reportsComponent)
            compare(child("pageHeader").title, "header-Reports")
            compare(child("menu").currentActive, -1)
            verify(child("statistics").visible)
            verify(!child("eventList").visible)
            compare(child("eventList").componentId, -1)
            verify(findChild(child("statisticsEntry"), "highlight").visible)
            compare(findChild(child("statisticsEntry"), "entryLabel").color, "#ffffff")
            compare(model.calls[0], "setEventSource -1")
            compare(page.desirableWindowWidth, 735)
            compare(page.desirableWindowHeight, 540)
            verify(page.isResizable)
            // The content is larger than the standard window: it scrolls both ways.
            var body = child("body")
            compare(body.contentWidth, 900)
            compare(body.contentHeight, 700)
            verify(body.width < 900 && body.height < 700)
            compare(child("horizontalScrollBar").policy, ScrollBar.AlwaysOn)
            compare(child("verticalScrollBar").policy, ScrollBar.AlwaysOn)
        }

        function test_startup_component_11_highlights_the_scan_tasks() {
            loadReports(reportsAtScanTasks)
            compare(child("menu").currentActive, 11)
            verify(child("eventList").visible)
            verify(!child("statistics").visible)
            compare(child("eventList").componentId, 11)
            verify(!findChild(child("statisticsEntry"), "highlight").visible)
            var entries = menuEntries()
            compare(entries.length, 14)
            for (var i = 0; i < entries.length; ++i) {
                var label = findChild(entries[i], "entryLabel")
                compare(findChild(entries[i], "highlight").visible, i === 11, "row " + i)
                if (i === 11) {
                    compare(label.text, "reports-Scan tasks")
                    compare(label.color, "#ffffff")
                }
            }
            verify(model.calls.indexOf("setEventSource 11") >= 0)
        }

        function test_pushed_with_a_source_opens_at_it() {
            var stackView = createTemporaryObject(stackComponent, root)
            page = stackView.push("qrc:/Reports.qml", { startupComponentId: 7 }, StackView.Immediate)
            verify(page)
            model = findChild(child("eventList"), "eventsListModel")
            compare(child("menu").currentActive, 7)
            compare(child("eventList").componentId, 7)
            verify(child("eventList").visible)
            verify(model.calls.indexOf("setEventSource 7") >= 0)
            verify(menuEntries()[7].selected)
        }

        // Sent to a source while it is shown (a pop-up's link): the page shows it as if opened at it,
        // also from the statistics; the source already shown is not reloaded.
        function test_show_source_while_open() {
            loadReports(reportsComponent)
            var menu = child("menu")
            var entries = menuEntries()
            model.clearCalls()
            page.showSource(11)
            compare(menu.currentActive, 11)
            compare(child("eventList").componentId, 11)
            verify(child("eventList").visible)
            verify(!child("statistics").visible)
            verify(entries[11].selected)
            compare(model.callCount("setEventSource"), 1)
            page.showSource(11)
            compare(model.callCount("setEventSource"), 1)
            mouseClick(child("statisticsEntry"))
            page.showSource(11)
            compare(menu.currentActive, 11)
            verify(child("eventList").visible)
            compare(model.callCount("setEventSource"), 1)
            page.showSource(3)
            compare(menu.currentActive, 3)
            compare(child("eventList").componentId, 3)
            compare(model.callCount("setEventSource"), 2)
        }

        function test_menu_labels_and_sections() {
            loadReports(reportsComponent)
            var expected = ["reports-System audit", "reports-Anti-Varlok", "reports-File Integrity Monitoring",
                            "reports-Firewall Management", "reports-Web Threat Protection",
                            "reports-Application Control", "reports-Device Control",
                            "reports-Removable drives scan", "reports-Network Threat Protection",
                            "reports-Behavior Detection", "reports-File Anti-Virus", "reports-Scan tasks",
                            "reports-Update", "reports-Integrity check"]
            var entries = menuEntries()
            for (var i = 0; i < entries.length; ++i)
                compare(findChild(entries[i], "entryLabel").text, expected[i])
            compare(child("menu").labelFor(14), "Unknown")
            var headings = allNamed(child("componentsList").contentItem, "sectionHeading")
            var shown = []
            for (var j = 0; j < headings.length; ++j) {
                if (headings[j].visible)
                    shown.push(findChild(headings[j], "sectionLabel").text)
            }
            compare(shown, ["reports-Threat protection", "reports-On-demand tasks"])
        }

        function test_menu_switches_and_keeps_the_list() {
            loadReports(reportsComponent)
            var menu = child("menu")
            var entries = menuEntries()
            model.clearCalls()
            mouseClick(entries[3])
            compare(menu.currentActive, 3)
            compare(child("eventList").componentId, 3)
            verify(child("eventList").visible)
            compare(model.callCount("setEventSource"), 1)
            // The row already chosen: no reload.
            mouseClick(entries[3])
            compare(model.callCount("setEventSource"), 1)
            var stats = findChild(child("statistics"), "oasModel")
            stats.clearLoads()
            mouseClick(child("statisticsEntry"))
            compare(menu.currentActive, -1)
            verify(child("statistics").visible)
            verify(!child("eventList").visible)
            compare(stats.loads, [], "the statistics entry does not reload")
            mouseClick(entries[3])
            compare(model.callCount("setEventSource"), 1, "the same source again shows the list as it was")
        }

        function test_language_dependent_sizes() {
            loadReports(reportsComponent)
            compare(page.menuWidthFor("de"), 224)
            compare(page.menuWidthFor("en"), 176)
            compare(page.menuWidthFor("ru"), 176)
            compare(child("menuFrame").width, 176)
            var statistics = child("statistics")
            compare(statistics.heightFor("ja"), 335)
            compare(statistics.heightFor("zh-hans"), 335)
            compare(statistics.heightFor("en"), 290)
            compare(statistics.heightFor("de"), 290)
            compare(findChild(statistics, "oasBlock").height, 290)
        }

        // --- the statistics panel ---------------------------------------------------------

        function test_statistics_load_on_creation_and_reload_ods_first() {
            var panel = createTemporaryObject(statisticsComponent, root)
            var oas = findChild(panel, "oasModel")
            verify(oas.loads.indexOf("OAS") >= 0 && oas.loads.indexOf("ODS") >= 0)
            compare(oas.rowCount(), 11)
            oas.clearLoads()
            mouseClick(findChild(panel, "reloadButton"))
            compare(oas.loads, ["ODS", "OAS"])
            compare(findChild(panel, "reloadButton").text, "button-Reload")
            compare(findChild(panel, "reloadButton").width, 100)
        }

        function test_statistics_blocks_show_titles_and_whole_counters() {
            var panel = createTemporaryObject(statisticsComponent, root)
            var oas = findChild(panel, "oasModel")
            oas.counters = [4294967303, 12]
            mouseClick(findChild(panel, "reloadButton"))
            oas.counters = []
            var block = findChild(panel, "oasBlock")
            compare(findChild(block, "statTitle").text, "statistic-File Threat Protection")
            compare(findChild(findChild(panel, "odsBlock"), "statTitle").text, "statistic-On-demand scan tasks")
            compare(findChild(panel, "statisticsTitle").text, "statistic-Statistic")
            var values = allNamed(findChild(block, "statRows"), "statValue")
            var names = allNamed(findChild(block, "statRows"), "statName")
            compare(values.length, 11)
            compare(values[0].text, "4294967303")
            compare(values[1].text, "12")
            compare(values[2].text, "0")
            compare(names[0].text, "label 0")
            compare(names[0].textFormat, Text.PlainText)
        }
    }
}
