import QtQuick 2.8
import QtTest 1.1

// The protection centre over a stand-in model: the empty view and the list following the model's
// rows, every issue's controls by action, availability and role, and what a click does.
Item {
    id: root
    width: 735
    height: 540

    // The page stack of the main document, as the storage link uses it.
    Item {
        id: stack
        property var pushes: []
        function push(name) { pushes = pushes.concat([name]) }
    }

TestCase {
    id: testCase
    name: "ProtectionState"
    when: windowShown

    property var page: null
    property var model: null

    readonly property int admin: 1
    readonly property int user: 2
    readonly property int auditor: 4

    function issue(id, available, taskName) {
        return { id: id, title: "Title " + id, description: "Description " + id,
                 taskName: taskName === undefined ? "" : taskName, available: available }
    }
    // One issue of each kind the page shows differently.
    function putAll(available) {
        model.putIssue(issue(1, available, "Update"))
        model.putIssue(issue(3, available, "File_Threat_Protection"))
        model.putIssue(issue(4, available, "Scan_My_Computer"))
        model.putIssue(issue(6, available))
        model.putIssue(issue(7, available))
    }
    function row(id) {
        // The list makes its delegates when it lays itself out.
        list().forceLayout()
        var item = findChild(page, "issue" + id)
        verify(item, "no row for issue " + id)
        return item
    }
    function control(id, name) { return findChild(row(id), name) }
    function emptyView() { return findChild(page, "emptyView") }
    function list() { return findChild(page, "issuesList") }

    function init() {
        qtMessages.clear()
        serviceConnection.reset(true, admin)
        stack.pushes = []
        var component = Qt.createComponent("qrc:/ProtectionState.qml")
        compare(component.status, Component.Ready, component.errorString())
        page = createTemporaryObject(component, root, { width: root.width, height: root.height })
        verify(page)
        model = findChild(page, "protectionStateModel")
        verify(model)
    }

    function cleanup() {
        page = null
        var messages = qtMessages.messages.join("\n")
        var count = qtMessages.count
        qtMessages.clear()
        compare(count, 0, "Qt warnings: " + messages)
    }

    function test_header_and_empty_view() {
        compare(findChild(page, "pageHeader").title, "header-Protection center")
        verify(page.protectionStateOk)
        verify(emptyView().visible)
        verify(!list().visible)
        var label = findChild(page, "noIssuesLabel")
        compare(label.text, "protection center-There are no issues")
        compare(label.font.pixelSize, 18)
        compare(String(label.color), "#979797")
        var image = findChild(page, "statusOkImage")
        compare(image.status, Image.Ready)
        verify(image.width > 0)
        // Centred, 20 pixels up.
        compare(emptyView().y + emptyView().height / 2, emptyView().parent.height / 2 - 20)
    }

    function test_the_view_follows_the_rows() {
        model.putIssue(issue(4, true, "Scan_My_Computer"))
        verify(!page.protectionStateOk)
        verify(list().visible)
        verify(!emptyView().visible)
        model.putIssue(issue(1, true, "Update"))
        model.removeIssue(4)
        verify(list().visible)
        model.removeIssue(1)
        verify(page.protectionStateOk)
        verify(emptyView().visible)
        model.resetIssues([issue(7, true)])
        verify(list().visible)
        model.resetIssues([])
        verify(emptyView().visible)
    }

    function test_rows_in_order_with_a_line_each() {
        putAll(true)
        list().forceLayout()
        var rows = []
        var lines = 0
        var children = list().contentItem.children
        for (var i = 0; i < children.length; ++i) {
            if (children[i].objectName.indexOf("issue") === 0)
                rows.push(children[i])
            if (children[i].objectName === "sectionLine")
                ++lines
        }
        rows.sort(function(a, b) { return a.y - b.y })
        compare(rows.map(function(r) { return r.objectName }).join(","), "issue1,issue3,issue4,issue6,issue7")
        compare(lines, 5)
        compare(findChild(row(3), "issueTitleLabel").text, "Title 3")
        compare(findChild(row(3), "issueDescriptionLabel").width, 690)
        compare(findChild(row(3), "issueTitleLabel").font.pixelSize, 16)
        compare(findChild(row(3), "issueDescriptionLabel").font.pixelSize, 13)
    }

    function test_texts_are_plain() {
        model.putIssue({ id: 7, title: "<b>bold</b>", description: "<i>x</i>", available: true })
        var title = findChild(row(7), "issueTitleLabel")
        compare(title.textFormat, Text.PlainText)
        compare(title.text, "<b>bold</b>")
        compare(findChild(row(7), "issueDescriptionLabel").textFormat, Text.PlainText)
    }

    function test_controls_by_action() {
        putAll(true)
        model.putIssue(issue(2, true, "Update"))
        model.removeIssue(1)
        var stop = control(2, "updateButton")
        verify(stop.visible)
        compare(stop.text, "button-Stop")
        verify(!stop.invertColors)
        compare(stop.width, 116)
        model.putIssue(issue(1, true, "Update"))
        var start = control(1, "updateButton")
        compare(start.text, "button-Start")
        verify(start.invertColors)
        compare(control(4, "scanButton").text, "button-Start")
        verify(control(4, "scanButton").invertColors)
        compare(control(3, "enableButton").text, "button-Enable")
        compare(control(6, "storageLink").text, "link-go to Storage")
        // Each row shows its own control only; issue 7 none.
        var shown = { 1: "updateButton", 3: "enableButton", 4: "scanButton", 6: "storageLink", 7: "" }
        var names = ["updateButton", "enableButton", "scanButton", "storageLink", "startingLabel"]
        for (var id in shown)
            for (var n = 0; n < names.length; ++n)
                compare(control(id, names[n]).visible, names[n] === shown[id], "issue " + id + ": " + names[n])
    }

    function test_controls_by_role_data() {
        return [
            { tag: "admin", role: admin, available: true, update: true, component: true, storage: true },
            { tag: "admin, not available", role: admin, available: false, update: false, component: false, storage: true },
            { tag: "user", role: user, available: true, update: true, component: false, storage: false },
            { tag: "user, not available", role: user, available: false, update: false, component: false, storage: false },
            { tag: "auditor", role: auditor, available: true, update: false, component: false, storage: true },
            { tag: "admin and auditor", role: admin | auditor, available: true, update: true, component: true, storage: true }
        ]
    }

    function test_controls_by_role(data) {
        serviceConnection.currentUserRole = data.role
        putAll(data.available)
        compare(control(1, "updateButton").enabled, data.update)
        compare(control(3, "enableButton").enabled, data.component)
        compare(control(4, "scanButton").enabled, data.component)
        compare(control(6, "storageLink").enabled, data.storage)
        // The role may change under an open page.
        serviceConnection.currentUserRole = admin
        compare(control(6, "storageLink").enabled, true)
    }

    function test_starting_a_component_data() {
        return [
            { tag: "enable", id: 3, button: "enableButton", task: "File_Threat_Protection" },
            { tag: "scan", id: 4, button: "scanButton", task: "Scan_My_Computer" }
        ]
    }

    function test_starting_a_component(data) {
        putAll(true)
        var button = control(data.id, data.button)
        var label = control(data.id, "startingLabel")
        verify(!label.visible)
        mouseClick(button)
        compare(model.startedTasks, [data.task])
        verify(label.visible)
        compare(label.text, "protection center-starting...")
        verify(!button.enabled)
        // A later change of the row does not undo it, and the other component's button is untouched.
        model.putIssue({ id: data.id, title: "changed", description: "changed", taskName: data.task, available: true })
        verify(label.visible)
        verify(!button.enabled)
        var other = data.id === 3 ? control(4, "scanButton") : control(3, "enableButton")
        verify(other.enabled)
        // A disabled button takes no second click.
        mouseClick(button)
        compare(model.startedTasks, [data.task])
    }

    // A start that the service refuses is not shown as starting: the button is offered again.
    function test_a_refused_start_data() {
        return test_starting_a_component_data()
    }

    function test_a_refused_start(data) {
        putAll(true)
        model.refusing = true
        var button = control(data.id, data.button)
        var label = control(data.id, "startingLabel")
        mouseClick(button)
        compare(model.startedTasks, [data.task])
        verify(!label.visible)
        verify(button.enabled)
        // The user may try again, and a start the service takes then shows as starting.
        model.refusing = false
        mouseClick(button)
        compare(model.startedTasks, [data.task, data.task])
        verify(label.visible)
        verify(!button.enabled)
    }

    function test_update_and_storage_clicks() {
        putAll(true)
        mouseClick(control(1, "updateButton"))
        compare(model.startedTasks, ["Update"])
        verify(control(1, "updateButton").enabled)
        verify(!control(1, "startingLabel").visible)
        model.removeIssue(1)
        model.putIssue(issue(2, true, "Update"))
        mouseClick(control(2, "updateButton"))
        compare(model.stoppedTasks, ["Update"])
        mouseClick(control(6, "storageLink"))
        compare(stack.pushes, ["Storage"])
    }
}
}
