import QtQuick 2.8
import QtQuick.Controls 2.1
import QtTest 1.1
import ov.qt.application.backupInfo 1.0
import ov.customFonts 1.0
import "qrc:/"

// The storage page over a stand-in model: who may mark, the group box over mixed marks, the
// requests of the buttons, the empty storage, the busy state, and what a row shows.
Item {
    id: root
    width: 735
    height: 540

    // What the page header sees of the shell's page stack.
    Item {
        id: stack
        function pop() {}
    }

    Component { id: pageComponent; Storage { width: root.width; height: root.height } }
    // The page below a band of the window, as the shell shows it below its title bar.
    Rectangle { id: band; width: root.width; height: 100; color: "#202020" }
    Component { id: lowPageComponent; Storage { y: band.height; width: root.width; height: root.height - band.height } }

    function object(id, marked, error) {
        return { objectId: id, detectName: "<b>EICAR</b> " + id, errorInfo: error || "", toRemove: marked === true,
                 additionalInfo: ["storage-Path:/home/<i>alice</i>/" + id, "storage-File size:68"] }
    }

    TestCase {
        id: testCase
        name: "Storage"
        when: windowShown

        property var page: null
        property var model: null

        function load(role, rows, component) {
            serviceConnection.reset(true, role)
            page = createTemporaryObject(component || pageComponent, root)
            verify(page)
            model = findChild(page, "backupModel")
            verify(model)
            model.setRows(rows)
            waitForRendering(page)
        }
        function child(name) { return findChild(page, name) }
        function list() { return child("storageList") }
        function header() { return list().headerItem }
        function inHeader(name) { return findChild(header(), name) }
        function rowItem(i) {
            list().positionViewAtIndex(i, ListView.Contain)
            return list().itemAtIndex(i)
        }
        function inRow(i, name) { return findChild(rowItem(i), name) }

        function init() { qtMessages.clear() }
        function cleanup() {
            page = null
            var messages = qtMessages.messages.join("\n")
            var count = qtMessages.count
            qtMessages.clear()
            compare(count, 0, "Qt warnings: " + messages)
        }

        function test_who_may_mark_data() {
            return [
                { tag: "administrator", role: 1, enabled: true },
                { tag: "user", role: 2, enabled: true },
                { tag: "auditor", role: 4, enabled: false }
            ]
        }
        function test_who_may_mark(data) {
            load(data.role, [object(1), object(2)])
            compare(inHeader("groupBox").enabled, data.enabled)
            compare(inRow(0, "rowBox").enabled, data.enabled)
            compare(inRow(1, "rowBox").enabled, data.enabled)
            mouseClick(inRow(0, "rowBox"))
            mouseClick(inHeader("groupBox"))
            compare(model.getToRemoveAll(), data.enabled ? 1 : 0)
            // Nothing can be marked by an auditor: nothing to restore or remove.
            compare(inHeader("restoreButton").enabled, data.enabled)
            compare(inHeader("removeButton").enabled, data.enabled)
        }

        function test_mixed_marks_and_the_group_box() {
            load(1, [object(1), object(2), object(3)])
            compare(inHeader("groupBox").checkState, Qt.Unchecked)
            compare(inHeader("groupBox").text, "storage-Total number of objects in Storage: 3")
            verify(!inHeader("restoreButton").enabled)
            mouseClick(inRow(1, "rowBox"))
            verify(model.getToRemove(1))
            compare(inRow(1, "rowBox").checkState, Qt.Checked)
            compare(inHeader("groupBox").checkState, Qt.PartiallyChecked)
            verify(inHeader("restoreButton").enabled)
            verify(inHeader("removeButton").enabled)
            // Partly checked: a click marks every row.
            mouseClick(inHeader("groupBox"))
            compare(model.getToRemoveAll(), 1)
            compare(inHeader("groupBox").checkState, Qt.Checked)
            compare(inRow(0, "rowBox").checkState, Qt.Checked)
            mouseClick(inRow(0, "rowBox"))
            compare(inHeader("groupBox").checkState, Qt.PartiallyChecked)
            mouseClick(inHeader("groupBox"))
            compare(inHeader("groupBox").checkState, Qt.Checked)
            mouseClick(inHeader("groupBox"))
            compare(model.getToRemoveAll(), 0)
            compare(inHeader("groupBox").checkState, Qt.Unchecked)
            compare(inRow(2, "rowBox").checkState, Qt.Unchecked)
        }

        // The header line is drawn in the larger medium face, not in the rows' face.
        function test_fonts_of_the_check_boxes_data() {
            return [
                { tag: "header line", box: function() { return inHeader("groupBox") },
                  family: RobotoFonts.robotoMedium.fontName, weight: Font.Medium, pixelSize: 16 },
                { tag: "row", box: function() { return inRow(0, "rowBox") },
                  family: RobotoFonts.robotoRegular.fontName, weight: Font.Normal, pixelSize: 14 }
            ]
        }
        function test_fonts_of_the_check_boxes(data) {
            load(1, [object(1)])
            var label = findChild(data.box(), "label")
            compare(label.font.family, data.family)
            compare(label.font.weight, data.weight)
            compare(label.font.pixelSize, data.pixelSize)
        }

        function test_buttons_send_the_marked_objects() {
            load(1, [object(1), object(2, true), object(3, true)])
            // The full list arrives marked only in this stand-in: a row change recounts the group.
            mouseClick(inRow(0, "rowBox"))
            mouseClick(inRow(0, "rowBox"))
            mouseClick(inHeader("restoreButton"))
            mouseClick(inHeader("removeButton"))
            compare(model.calls, ["restoreFromBackup 2,3", "removeFromBackup 2,3"])
        }

        function test_an_empty_storage() {
            load(1, [])
            verify(child("emptyLabel").visible)
            compare(child("emptyLabel").text, "storage-No objects in Storage")
            verify(!list().visible)
            compare(child("pageHeader").title, "header-Storage")
            model.setRows([object(1)])
            verify(!child("emptyLabel").visible)
            verify(list().visible)
        }

        function test_busy_disables_the_page() {
            load(1, [object(1, true)])
            verify(page.enabled)
            verify(!child("busyIndicator").visible)
            model.setBusy(true)
            verify(!page.enabled)
            verify(child("busyIndicator").visible)
            verify(child("busyIndicator").running)
            mouseClick(inRow(0, "rowBox"))
            mouseClick(inHeader("restoreButton"))
            verify(model.getToRemove(0))
            compare(model.calls, [])
            model.setBusy(false)
            verify(page.enabled)
            verify(!child("busyIndicator").visible)
        }

        // The service's texts are shown as they are, never as markup; the error text only when there
        // is one, above the details.
        function test_a_row_shows_its_object() {
            load(1, [object(1), object(2, false, "storage-Cannot restore. File already exists.")])
            var first = inRow(0, "rowBox")
            compare(first.text, "<b>EICAR</b> 1")
            compare(findChild(first, "label").textFormat, Text.PlainText)
            verify(!inRow(0, "errorLabel").visible)
            var error = inRow(1, "errorLabel")
            verify(error.visible)
            compare(error.text, "storage-Cannot restore. File already exists.")
            compare(error.color, "#d84342")
            compare(findChild(rowItem(0), "detailLabel").textFormat, Text.PlainText)
            compare(findChild(rowItem(0), "detailLabel").text, "storage-Path:/home/<i>alice</i>/1")
            verify(error.y < findChild(rowItem(1), "detailLabel").y)
        }

        // Rows scrolled up out of the list must not be drawn above it, over the page and window
        // headers (this runner cannot grab what is drawn: the list is asked whether it clips). The
        // row scrolled out lies above the list's top.
        function test_scrolled_rows_stay_in_the_list() {
            var rows = []
            for (var i = 1; i <= 10; ++i)
                rows.push(object(i))
            load(1, rows, lowPageComponent)
            list().positionViewAtEnd()
            waitForRendering(page)
            var first = list().itemAtIndex(0)
            if (first)
                verify(first.mapToItem(root, 0, 0).y < band.height)
            verify(list().clip, "rows scrolled out of the list are drawn outside it")
        }
    }
}
