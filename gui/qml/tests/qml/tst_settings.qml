import QtQuick 2.8
import QtQuick.Controls 2.1
import QtQuick.Window 2.2
import QtTest 1.1
import ov.qt.application.settings 1.0
import "qrc:/"

// The settings page over a stand-in model: who may switch what, the cloud-network flows through
// the statement and confirmation dialogs, and what a component's row shows and asks for.
Item {
    id: root
    width: 735
    height: 900

    // What the page header sees of the shell's page stack.
    Item {
        id: stack
        function pop() {}
    }

    Component { id: pageComponent; Settings { width: root.width; height: root.height } }
    Component { id: disableComponent; DisableTAVDialog {} }

    function row(id, status, availability, lock) {
        return { settingId: id, settingName: "Component " + id, settingDescription: "<b>What it does</b>",
                 settingStatus: status, availabilityStatus: availability, settingLock: lock }
    }

    TestCase {
        id: testCase
        name: "Settings"
        when: windowShown

        property var page: null
        property var model: null

        function load(role, rows, mode, underPolicy, showTavEula) {
            serviceConnection.reset(true, role)
            page = createTemporaryObject(pageComponent, root, { showTavEula: showTavEula === true })
            verify(page)
            model = findChild(page, "settingsModel")
            verify(model)
            model.currentTavMode = mode === undefined ? SettingsModel.TavModeNone : mode
            model.isTAVUnderPolicy = underPolicy === true
            model.setRows(rows || [])
            waitForRendering(page)
        }
        function child(name) { return findChild(page, name) }
        function eula() { return child("tavEulaDialog") }
        function inEula(name) { return findChild(eula().contentItem, name) }
        // The rows' items, in row order.
        function rowItems(name) {
            var found = []
            var list = child("componentList")
            for (var i = 0; i < list.count; ++i) {
                list.positionViewAtIndex(i, ListView.Contain)
                var item = list.itemAtIndex(i)
                found.push(name ? findChild(item, name) : item)
            }
            return found
        }
        function showAndWait(window) { tryVerify(function() { return window.visible }) }

        function init() {
            qtMessages.clear()
            urlHelper.reset()
        }
        function cleanup() {
            if (page) {
                eula().exitDialog()
                child("disableTavDialog").close()
                findChild(eula(), "refusalQuestion").close()
            }
            page = null
            var messages = qtMessages.messages.join("\n")
            var count = qtMessages.count
            qtMessages.clear()
            compare(count, 0, "Qt warnings: " + messages)
        }

        // Every switch by role, policy and mode: the cloud-network choices only for an administrator
        // without a policy and while not participating; the component switches for an administrator,
        // each by its own lock.
        function test_who_may_switch_data() {
            return [
                { tag: "administrator", role: 1, policy: false, mode: SettingsModel.TavModeNone,
                  choices: true, tav: true, rows: [true, false] },
                { tag: "administrator and auditor", role: 5, policy: false, mode: SettingsModel.TavModeNone,
                  choices: true, tav: true, rows: [true, false] },
                { tag: "administrator under a policy", role: 1, policy: true, mode: SettingsModel.TavModeNone,
                  choices: false, tav: false, rows: [true, false] },
                { tag: "administrator, participating", role: 1, policy: false, mode: SettingsModel.TavModeBasic,
                  choices: false, tav: true, rows: [true, false] },
                { tag: "auditor", role: 4, policy: false, mode: SettingsModel.TavModeNone,
                  choices: false, tav: false, rows: [false, false] },
                { tag: "user", role: 2, policy: false, mode: SettingsModel.TavModeExtended,
                  choices: false, tav: false, rows: [false, false] }
            ]
        }
        function test_who_may_switch(data) {
            load(data.role, [row(1, SettingsModel.ComponentStateEnabled, SettingsModel.Available, false),
                             row(12, SettingsModel.ComponentStateDisabled, SettingsModel.Available, true)],
                 data.mode, data.policy)
            compare(child("withStatistics").enabled, data.choices)
            compare(child("withoutStatistics").enabled, data.choices)
            compare(child("tavToggle").enabled, data.tav)
            var toggles = rowItems("componentToggle")
            compare(toggles.length, 2)
            compare(toggles[0].enabled, data.rows[0])
            compare(toggles[1].enabled, data.rows[1])
        }

        function test_choices_follow_the_mode_data() {
            return [
                { tag: "none", mode: SettingsModel.TavModeNone, withStatistics: true, toggle: "button-Enable" },
                { tag: "extended", mode: SettingsModel.TavModeExtended, withStatistics: true, toggle: "button-Disable" },
                { tag: "basic", mode: SettingsModel.TavModeBasic, withStatistics: false, toggle: "button-Disable" }
            ]
        }
        function test_choices_follow_the_mode(data) {
            load(1, [], SettingsModel.TavModeNone)
            model.currentTavMode = data.mode
            compare(child("withStatistics").checked, data.withStatistics)
            compare(child("withoutStatistics").checked, !data.withStatistics)
            compare(child("tavToggle").text, data.toggle)
            compare(child("tavToggle").active, data.mode !== SettingsModel.TavModeNone)
        }

        // Mode none: the kind picked, Enable, accepted, OK.
        function test_accepting_asks_for_the_kind_picked_data() {
            return [
                { tag: "with statistics", choice: "withStatistics", request: "changeTAVState 1" },
                { tag: "without statistics", choice: "withoutStatistics", request: "changeTAVState 2" }
            ]
        }
        function test_accepting_asks_for_the_kind_picked(data) {
            load(1, [])
            mouseClick(child(data.choice))
            verify(child(data.choice).checked)
            mouseClick(child("tavToggle"))
            showAndWait(eula())
            verify(!eula().showEulaMode)
            verify(inEula("choices").visible)
            verify(!inEula("okButton").enabled, "nothing answered yet")
            mouseClick(inEula("acceptChoice"))
            verify(inEula("okButton").enabled)
            mouseClick(inEula("okButton"))
            compare(model.calls, [data.request])
            verify(!eula().visible)
            verify(!inEula("acceptChoice").checked, "the answers start afresh")
            // The switch follows the model, not the click.
            compare(child("tavToggle").active, false)
        }

        function test_refusing_in_the_statement_dialog() {
            load(1, [])
            mouseClick(child("tavToggle"))
            showAndWait(eula())
            mouseClick(inEula("refuseChoice"))
            mouseClick(inEula("okButton"))
            var question = findChild(eula(), "refusalQuestion")
            showAndWait(question)
            mouseClick(findChild(question.contentItem, "noButton"))
            verify(!question.visible)
            verify(eula().visible, "Cancel leaves the statement open")
            compare(model.calls, [])
            mouseClick(inEula("okButton"))
            showAndWait(question)
            mouseClick(findChild(question.contentItem, "yesButton"))
            compare(model.calls, ["changeTAVState 0"])
            verify(!question.visible)
            verify(!eula().visible)
        }

        function test_closing_the_statement_dialog_asks_nothing() {
            load(1, [])
            mouseClick(child("tavToggle"))
            showAndWait(eula())
            mouseClick(inEula("acceptChoice"))
            mouseClick(findChild(inEula("dialogHeader"), "closeButton"))
            verify(!eula().visible)
            compare(model.calls, [])
        }

        function test_ending_participation_data() {
            return [
                { tag: "yes", button: "yesButton", calls: ["changeTAVState 0"] },
                { tag: "cancel", button: "noButton", calls: [] }
            ]
        }
        function test_ending_participation(data) {
            load(1, [], SettingsModel.TavModeExtended)
            mouseClick(child("tavToggle"))
            var question = child("disableTavDialog")
            showAndWait(question)
            verify(!eula().visible)
            compare(findChild(question.contentItem, "moreInfoLink").linkValue, "tav_marketing")
            mouseClick(findChild(question.contentItem, data.button))
            compare(model.calls, data.calls)
            verify(!question.visible)
        }

        // Opened from a notification: the statement alone; OK closes it.
        function test_opened_from_a_notification() {
            load(1, [], SettingsModel.TavModeExtended, false, true)
            showAndWait(eula())
            verify(eula().showEulaMode)
            verify(!inEula("choices").visible)
            verify(inEula("okButton").enabled)
            compare(inEula("statementText").text, "The statement.")
            compare(inEula("statementText").textFormat, TextEdit.PlainText)
            verify(inEula("statementText").readOnly)
            verify(inEula("statementText").selectByMouse)
            mouseClick(inEula("okButton"))
            verify(!eula().visible)
            compare(model.calls, [])
        }

        // A notification's statement link while the page is already open: the same statement alone.
        function test_statement_shown_on_the_open_page() {
            load(1, [], SettingsModel.TavModeExtended, false, false)
            verify(!eula().visible)
            page.showStatement()
            showAndWait(eula())
            verify(eula().showEulaMode)
            verify(!inEula("choices").visible)
            mouseClick(inEula("okButton"))
            verify(!eula().visible)
            compare(model.calls, [])
        }

        // Nobody accepts a statement that could not be shown: the dialog says so, and only refusing
        // is possible.
        function test_without_a_statement_only_refusal() {
            load(1, [])
            model.tavEulaText = ""
            mouseClick(child("tavToggle"))
            showAndWait(eula())
            verify(inEula("noStatementLabel").visible)
            verify(!inEula("acceptChoice").enabled)
            verify(inEula("refuseChoice").enabled)
            model.tavEulaText = "A statement"
            verify(!inEula("noStatementLabel").visible)
            verify(inEula("acceptChoice").enabled)
        }

        function test_dialog_frames() {
            load(1, [])
            compare(eula().width, 520)
            compare(eula().height, 540)
            compare(eula().minimumHeight, 540)
            compare(eula().maximumWidth, 520)
            compare(eula().modality, Qt.ApplicationModal)
            compare(eula().title, Qt.application.name)
            var question = child("disableTavDialog")
            compare(question.width, 400)
            compare(question.height, 234)
            verify(!question.yesButtonPreferable)
            compare(question.titleLabelText, "tav-Do not participate in TAV?")
            compare(question.noButtonText, "button-Cancel")
        }

        function test_confirmation_size_by_language_data() {
            return [
                { tag: "ja", width: 470, height: 284 }, { tag: "zh-hans", width: 470, height: 284 },
                { tag: "de", width: 500, height: 234 }, { tag: "fr", width: 450, height: 264 },
                { tag: "en", width: 400, height: 234 }, { tag: "ru", width: 400, height: 234 }
            ]
        }
        function test_confirmation_size_by_language(data) {
            var dialog = createTemporaryObject(disableComponent, root)
            var size = dialog.sizeFor(data.tag)
            compare(size.width, data.width)
            compare(size.height, data.height)
        }

        // The remark by availability, 7 and 8 by value as the service numbers them.
        function test_availability_remark_data() {
            return [
                { tag: "available", value: 1, remark: "" },
                { tag: "not certified", value: 9, remark: "" },
                { tag: "databases", value: 4, remark: "settings-Remark about bases issue" },
                { tag: "interceptor configuring", value: 5, remark: "settings-Remark about interceptor configuring error" },
                { tag: "interceptor driver", value: 6, remark: "settings-Remark about interceptor driver error" },
                { tag: "7", value: 7, remark: "settings-Remark about network interceptor driver error" },
                { tag: "8", value: 8, remark: "settings-Remark about network services error" },
                { tag: "unknown issue", value: 0, remark: "settings-Remark about internal issue" },
                { tag: "reserved", value: 3, remark: "settings-Remark about internal issue" }
            ]
        }
        function test_availability_remark(data) {
            load(1, [row(1, SettingsModel.ComponentStateDisabled, data.value, data.value !== 1)])
            var remark = rowItems("remarkLabel")[0]
            compare(remark.visible, data.remark !== "")
            compare(remark.text, data.remark)
        }

        // The switch and the busy indicator by state and lock, and what a click asks for.
        function test_component_row_data() {
            return [
                { tag: "on", status: SettingsModel.ComponentStateEnabled, lock: false, text: "button-Disable",
                  busy: false, request: "stopTask 17" },
                { tag: "off", status: SettingsModel.ComponentStateDisabled, lock: false, text: "button-Enable",
                  busy: false, request: "startTask 17" },
                { tag: "starting", status: SettingsModel.ComponentStateStarting, lock: false, text: "button-Enable",
                  busy: true, request: "startTask 17" },
                { tag: "stopping", status: SettingsModel.ComponentStateStopping, lock: false, text: "button-Disable",
                  busy: true, request: "stopTask 17" },
                { tag: "stopping, locked", status: SettingsModel.ComponentStateStopping, lock: true, text: "button-Disable",
                  busy: false, request: "" },
                { tag: "unknown", status: SettingsModel.ComponentStateUnknown, lock: false, text: "button-Enable",
                  busy: false, request: "startTask 17" }
            ]
        }
        function test_component_row(data) {
            load(1, [row(17, data.status, SettingsModel.Available, data.lock)])
            var item = rowItems()[0]
            var toggle = findChild(item, "componentToggle")
            compare(toggle.text, data.text)
            compare(toggle.enabled, !data.lock)
            compare(findChild(item, "busyIndicator").running, data.busy)
            compare(findChild(item, "nameLabel").text, "Component 17")
            compare(findChild(item, "descriptionLabel").textFormat, Text.PlainText)
            mouseClick(toggle)
            compare(model.calls, data.request === "" ? [] : [data.request])
        }

        function test_rows_in_model_order_with_a_line_above_each() {
            load(1, [row(1, 0, 1, false), row(12, 1, 1, false), row(17, 1, 1, false)])
            var items = rowItems("nameLabel")
            compare(items.map(function(label) { return label.text }), ["Component 1", "Component 12", "Component 17"])
            compare(child("componentList").section.property, "settingId")
        }

        function test_more_info_link() {
            load(1, [])
            mouseClick(child("moreInfoLink"))
            compare(urlHelper.openCount, 1)
            compare(urlHelper.lastLink, "tav_marketing")
        }
    }
}
