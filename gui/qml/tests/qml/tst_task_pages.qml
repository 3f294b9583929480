import QtQuick 2.8
import QtQuick.Controls 2.1
import QtQuick.Window 2.2
import QtTest 1.1
import ov.qt.userRoles 1.0
import ov.qt.application.taskList 1.0
import "qrc:/"

// The scan and update pages over a stand-in model: the start/stop button by task state and role,
// the progress bar, the delete area, the expander and the statistics lines, the rollback link,
// the report button's way to the reports page, and data shown as plain text.
Item {
    id: root
    width: 735
    height: 900

    // What the pages see of the shell's page stack: the names, top last, and the pages pushed.
    Item {
        id: stack
        property var currentItemName: ["MainWindow", "ScanTasks"]
        property var pushed: []
        function getItemName(id) {
            if (id < 0 || id >= currentItemName.length)
                return null
            return currentItemName[currentItemName.length - 1 - id]
        }
        function pop() { currentItemName = currentItemName.slice(0, currentItemName.length - 1) }
        function pushWithParams(name, params) {
            currentItemName = currentItemName.concat([name])
            pushed = pushed.concat([{ name: name, params: params }])
        }
    }

    Component { id: scanComponent; ScanTasks { width: root.width; height: root.height } }
    Component { id: updateComponent; UpdateTasks { width: root.width; height: root.height } }

    TestCase {
        id: testCase
        name: "TaskPages"
        when: windowShown

        property var page: null
        property var model: null

        function load(component, role, rows) {
            serviceConnection.reset(true, role)
            page = createTemporaryObject(component, root)
            verify(page)
            model = findChild(page, "taskListModel")
            verify(model)
            model.setRows(rows)
            waitForRendering(page)
        }
        function rowItem(i) {
            var list = findChild(page, "taskList")
            list.positionViewAtIndex(i, ListView.Contain)
            return list.itemAtIndex(i)
        }
        function inRow(i, name) { return findChild(rowItem(i), name) }

        function init() {
            stack.currentItemName = ["MainWindow", "ScanTasks"]
            stack.pushed = []
        }

        function test_pages_set_their_mode_and_title() {
            load(scanComponent, UserRoles.Admin, [])
            compare(model.calls, ["setScanTasksMode 1"])
            compare(findChild(page, "pageHeader").title, "header-Scan")
            load(updateComponent, UserRoles.Admin, [])
            compare(model.calls, ["setScanTasksMode 0"])
            compare(findChild(page, "pageHeader").title, "header-Update")
        }

        function test_start_stop_button_data() {
            var S = TaskListModel
            return [
                { tag: "stopped, may start", role: UserRoles.Admin, state: S.TaskStateStopped, start: true, stop: true,
                  showStart: true, visible: true, text: "button-Start", enabled: true, call: "startTask 2" },
                { tag: "stopped, may not start", role: UserRoles.User, state: S.TaskStateStopped, start: false, stop: true,
                  showStart: true, visible: true, text: "button-Start", enabled: false, call: "" },
                { tag: "started, may stop", role: UserRoles.User, state: S.TaskStateStarted, start: true, stop: true,
                  showStart: true, visible: true, text: "button-Stop", enabled: true, call: "stopTask 2" },
                { tag: "starting", role: UserRoles.Admin, state: S.TaskStateStarting, start: true, stop: true,
                  showStart: true, visible: true, text: "button-Start", enabled: false, call: "" },
                { tag: "suspended", role: UserRoles.Admin, state: S.TaskStateSuspended, start: true, stop: true,
                  showStart: true, visible: true, text: "button-Start", enabled: false, call: "" },
                { tag: "resuming", role: UserRoles.Admin, state: S.TaskStateResuming, start: true, stop: true,
                  showStart: true, visible: true, text: "button-Start", enabled: false, call: "" },
                { tag: "stopping", role: UserRoles.Admin, state: S.TaskStateStopping, start: true, stop: true,
                  showStart: true, visible: true, text: "button-Stop", enabled: false, call: "" },
                { tag: "pausing", role: UserRoles.Admin, state: S.TaskStatePausing, start: true, stop: true,
                  showStart: true, visible: true, text: "button-Stop", enabled: false, call: "" },
                { tag: "unknown", role: UserRoles.Admin, state: S.TaskStateUnknown, start: true, stop: true,
                  showStart: true, visible: false },
                { tag: "auditor, stopped", role: UserRoles.Auditor, state: S.TaskStateStopped, start: true, stop: true,
                  showStart: true, visible: false },
                { tag: "auditor, started", role: UserRoles.Auditor, state: S.TaskStateStarted, start: true, stop: true,
                  showStart: true, visible: false },
                { tag: "custom scan, stopped", role: UserRoles.Admin, state: S.TaskStateStopped, start: false, stop: true,
                  showStart: false, visible: false },
                { tag: "custom scan, started", role: UserRoles.Admin, state: S.TaskStateStarted, start: false, stop: true,
                  showStart: false, visible: true, text: "button-Stop", enabled: true, call: "stopTask 2" },
            ]
        }

        function test_start_stop_button(data) {
            load(scanComponent, data.role, [{ taskId: 2, currentState: data.state, canBeStarted: data.start,
                                              canBeStopped: data.stop, showStartButton: data.showStart }])
            var button = inRow(0, "startStopButton")
            compare(button.visible, data.visible)
            if (!data.visible)
                return
            compare(button.text, data.text)
            compare(button.enabled, data.enabled)
            compare(button.width, 116)
            if (data.enabled) {
                mouseClick(button)
                compare(model.calls[model.calls.length - 1], data.call)
            }
        }

        function test_progress_bar_by_state_data() {
            var S = TaskListModel
            return [
                { tag: "starting", state: S.TaskStateStarting, shown: true },
                { tag: "started", state: S.TaskStateStarted, shown: true },
                { tag: "resuming", state: S.TaskStateResuming, shown: true },
                { tag: "stopping", state: S.TaskStateStopping, shown: true },
                { tag: "suspended", state: S.TaskStateSuspended, shown: false },
                { tag: "pausing", state: S.TaskStatePausing, shown: false },
                { tag: "stopped", state: S.TaskStateStopped, shown: false },
                { tag: "unknown", state: S.TaskStateUnknown, shown: false },
            ]
        }

        function test_progress_bar_by_state(data) {
            load(scanComponent, UserRoles.Admin, [{ taskId: 2, currentState: data.state, progressValue: 40 }])
            var bar = inRow(0, "progressBar")
            tryCompare(bar, "opacity", data.shown ? 1 : 0, 1000)
            compare(findChild(bar, "percent").text, "40%")
        }

        function test_delete_area_data() {
            var S = TaskListModel
            return [
                { tag: "deletable and stopped", deletable: true, state: S.TaskStateStopped, role: UserRoles.Admin, shown: true },
                { tag: "deletable, auditor", deletable: true, state: S.TaskStateStopped, role: UserRoles.Auditor, shown: true },
                { tag: "deletable but running", deletable: true, state: S.TaskStateStarted, role: UserRoles.Admin, shown: false },
                { tag: "predefined", deletable: false, state: S.TaskStateStopped, role: UserRoles.Admin, shown: false },
            ]
        }

        function test_delete_area(data) {
            load(scanComponent, data.role, [{ taskId: 40, taskName: "Custom scan", currentState: data.state,
                                              cannotBeDeleted: !data.deletable, showStartButton: false }])
            var area = inRow(0, "deleteArea")
            compare(area.visible, data.shown)
            compare(area.width, 26)
            if (data.shown) {
                mouseClick(findChild(area, "deleteClickArea"))
                compare(model.calls[model.calls.length - 1], "deleteTask 40")
            }
        }

        function test_expander_and_statistics_lines() {
            var lines = ["objects scanned: 10", "threats detected: 1"]
            load(scanComponent, UserRoles.Admin, [
                { taskId: 2, progressInfo: lines, summary: "Last run", resultInfo: "Threat detected", resultIsError: true },
                { taskId: 4, progressInfo: [] }])
            // A scan without statistics lines has nothing to expand.
            verify(!inRow(1, "expander").visible)
            verify(!inRow(1, "titleClickArea").visible)

            var expander = inRow(0, "expander")
            verify(expander.visible)
            verify(!inRow(0, "details").visible)
            mouseClick(inRow(0, "titleClickArea"))
            verify(inRow(0, "details").visible)
            verify(expander.expanded)
            compare(findChild(inRow(0, "details"), "progressLine").text, lines[0])
            verify(!inRow(0, "rollbackLink").visible)
            mouseClick(expander)
            verify(!inRow(0, "details").visible)
            // The arrow shows the row's state, also when the expander itself was clicked.
            verify(!expander.expanded)
            mouseClick(expander)
            verify(inRow(0, "details").visible)
            verify(expander.expanded)
            mouseClick(expander)
            verify(!inRow(0, "details").visible)
            verify(!expander.expanded)

            // A task that has just stopped shows itself expanded, then falls back to the user's choice.
            model.setRow(0, { showFullInfo: true })
            verify(inRow(0, "details").visible)
            verify(inRow(0, "expander").expanded)
            model.setRow(0, { showFullInfo: false })
            verify(!inRow(0, "details").visible)
            verify(!inRow(0, "expander").expanded)

            compare(inRow(0, "summary").text, "Last runtask-description-full-stop-separator")
            compare(inRow(0, "result").text, "Threat detected")
            compare(String(inRow(0, "result").color), "#d74747")
            model.setRow(0, { resultIsError: false })
            compare(String(inRow(0, "result").color), "#979797")
        }

        function test_auditor_sees_no_start_stop_and_no_expander_but_the_update_task_keeps_it() {
            var lines = ["objects scanned: 10"]
            load(scanComponent, UserRoles.Auditor, [{ taskId: 2, progressInfo: lines }])
            verify(!inRow(0, "expander").visible)
            verify(!inRow(0, "startStopButton").visible)
            verify(inRow(0, "reportButton").visible)
            load(updateComponent, UserRoles.Auditor, [{ taskId: 6, taskName: "Update", taskReportType: 12 }])
            verify(inRow(0, "expander").visible)
            verify(!inRow(0, "startStopButton").visible)
        }

        function test_rollback_link() {
            load(updateComponent, UserRoles.Admin, [{ taskId: 6, taskName: "Update", taskReportType: 12 }])
            mouseClick(inRow(0, "expander"))
            // The column lays out its new lines before the next frame; click where they are then.
            waitForRendering(page)
            var link = inRow(0, "rollbackLink")
            verify(link.visible)
            // Expanded, the update task holds only the rollback link.
            compare(findChild(inRow(0, "details"), "progressLine"), null)
            compare(link.text, "link-Rollback update")
            verify(!link.link)
            compare(String(link.color), "#979797")
            mouseClick(link)
            compare(model.calls, ["setScanTasksMode 0"])
            model.isRollbackAvailable = true
            verify(link.link)
            compare(String(link.color), "#006d5c")
            mouseClick(link)
            compare(model.calls[model.calls.length - 1], "rollbackUpdate")
        }

        function test_show_report_data() {
            return [
                { tag: "from the home page", below: ["MainWindow", "ScanTasks"], after: "MainWindow,ScanTasks,Reports" },
                { tag: "from the reports page", below: ["MainWindow", "Reports", "ScanTasks"], after: "MainWindow,Reports" },
            ]
        }

        function test_show_report(data) {
            load(scanComponent, UserRoles.Admin, [{ taskId: 18, taskReportType: 11 }])
            stack.currentItemName = data.below
            var button = inRow(0, "reportButton")
            compare(button.text, "button-Show report")
            compare(button.width, 148)
            mouseClick(button)
            compare(stack.currentItemName.join(","), data.after)
            compare(stack.pushed.length, 1)
            compare(stack.pushed[0].params.startupComponentId, 11)
        }

        function test_data_is_plain_text() {
            load(scanComponent, UserRoles.Admin, [{ taskId: 40, taskName: "<b>/home/x</b>", summary: "<i>s</i>",
                                                    resultInfo: "<u>r</u>", progressInfo: ["<b>line</b>"],
                                                    showFullInfo: true }])
            var names = ["taskName", "summary", "result"]
            for (var i = 0; i < names.length; ++i)
                compare(inRow(0, names[i]).textFormat, Text.PlainText, names[i])
            compare(inRow(0, "taskName").text, "<b>/home/x</b>")
            compare(findChild(inRow(0, "details"), "progressLine").textFormat, Text.PlainText)
        }
    }
}
