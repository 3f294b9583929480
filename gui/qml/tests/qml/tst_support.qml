import QtQuick 2.8
import QtQuick.Controls 2.1
import QtTest 1.1
import ov.qt.application.supportInfo 1.0
import "qrc:/"

// The support pages over a stand-in model: the facts and links, the way to the tracing page, and
// the level list and switch of the tracing page.
Item {
    id: root
    width: 735
    height: 540

    // What the pages see of the shell's page stack.
    Item {
        id: stack
        property var pushed: []
        function push(name) { pushed = pushed.concat([name]) }
        function pop() {}
    }

    Component { id: supportComponent; Support { width: root.width; height: root.height } }
    Component { id: tracingComponent; SupportTracing { width: root.width; height: root.height } }

    TestCase {
        id: testCase
        name: "Support"
        when: windowShown

        property var page: null
        property var model: null

        function load(component) {
            page = createTemporaryObject(component, root)
            verify(page)
            model = findChild(page, "supportModel")
            verify(model)
        }
        function child(name) { return findChild(page, name) }

        function init() {
            qtMessages.clear()
            urlHelper.reset()
            stack.pushed = []
        }
        function cleanup() {
            page = null
            var messages = qtMessages.messages.join("\n")
            var count = qtMessages.count
            qtMessages.clear()
            compare(count, 0, "Qt warnings: " + messages)
        }

        function test_facts() {
            load(supportComponent)
            compare(child("pageHeader").title, "header-Support")
            compare(child("applicationName").text, "localized-application-name")
            compare(child("basesDate").text, "11/14/2023 10:13 PM")
            model.osInfo = "<b>Debian</b> (6.1)"
            compare(child("osInfo").text, "<b>Debian</b> (6.1)")
            compare(child("osInfo").textFormat, Text.PlainText)
            compare(child("applicationVersion").text, Qt.application.version)
        }

        function test_central_management_data() {
            return [
                { tag: "no policy", policy: SupportInfoModel.NoPolicy, shown: false },
                { tag: "a policy of the management server", policy: SupportInfoModel.OrvaneFleetConsole, shown: true }
            ]
        }
        function test_central_management(data) {
            load(supportComponent)
            model.policyType = data.policy
            compare(child("managementCaption").visible, data.shown)
            compare(child("managementValue").visible, data.shown)
            compare(child("managementValue").text, "support-Orvane Fleet Console policy")
        }

        function test_links() {
            load(supportComponent)
            mouseClick(child("knowledgeBaseLink"))
            compare(urlHelper.lastLink, "knowledge_base")
            mouseClick(child("supportLink"))
            compare(urlHelper.lastLink, "support")
            compare(urlHelper.openCount, 2)
            mouseClick(child("tracingLink"))
            compare(stack.pushed, ["SupportTracing"])
            compare(urlHelper.openCount, 2)
        }

        function test_no_tracing_for_who_may_not_read_the_settings() {
            load(supportComponent)
            verify(child("tracingLink").visible)
            model.appSettingsAreAccessible = false
            verify(!child("tracingLink").visible)
        }

        // The entry the level list shows: the service's level while traces are on, the selection
        // while they are off, none for a level the list does not have.
        function test_level_shown_data() {
            return [
                { tag: "diagnostic", level: SupportInfoModel.TraceLevelNotDetailed, index: 0,
                  text: "support-Diagnostic (300)" },
                { tag: "informational", level: SupportInfoModel.TraceLevelMediumDetailed, index: 1,
                  text: "support-Informational (700)" },
                { tag: "debug", level: SupportInfoModel.TraceLevelDetailed, index: 2, text: "support-Debug (800)" },
                { tag: "none", level: 0, index: -1, text: "" }
            ]
        }
        function test_level_shown(data) {
            load(tracingComponent)
            compare(child("levelBox").currentIndex, 0)
            model.productTraceLevel = data.level
            compare(child("levelBox").currentIndex, data.index)
            compare(child("levelBox").displayText, data.text)
        }

        function test_choosing_a_level_asks_the_model() {
            load(tracingComponent)
            var box = child("levelBox")
            box.activated(2)
            compare(model.calls, ["setSelectedTraceLevel 2"])
            box.activated(1)
            compare(model.calls, ["setSelectedTraceLevel 2", "setSelectedTraceLevel 3"])
        }

        function test_switch_data() {
            return [
                { tag: "traces off", on: false, changing: false, text: "button-Enable", enabled: true },
                { tag: "traces on", on: true, changing: false, text: "button-Disable", enabled: true },
                { tag: "a change under way", on: true, changing: true, text: "button-Disable", enabled: false }
            ]
        }
        function test_switch(data) {
            load(tracingComponent)
            model.productTracesTurnedOn = data.on
            model.settingsChanging = data.changing
            var toggle = child("traceToggle")
            compare(toggle.text, data.text)
            compare(toggle.active, !data.on)
            compare(toggle.enabled, data.enabled)
            mouseClick(toggle)
            compare(model.calls, data.enabled ? ["toggleTraceLevel"] : [])
            // Nothing shown changes before the model says so.
            compare(toggle.text, data.text)
        }

        function test_trace_folder_whole_and_selectable() {
            load(tracingComponent)
            var folder = "/var/log/orvane/mivo-user/1000/a/very/long/folder/name/that/does/not/fit/on/one/line/of/the/page/"
            model.tracingTraceFolder = folder
            var area = child("traceFolder")
            compare(area.text, "support-Trace files are stored in %1".replace("%1", folder))
            verify(area.readOnly)
            verify(area.selectByMouse)
            verify(area.selectByKeyboard)
            compare(area.textFormat, TextEdit.PlainText)
            area.selectAll()
            compare(area.selectedText, area.text)
        }
    }
}
