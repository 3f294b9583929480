import QtQuick 2.8
import QtQuick.Controls 2.1
import QtQuick.Window 2.2
import QtTest 1.1
import "qrc:/"
import "qrc:/CommonProperties.js" as CP

// Contracts of the common controls.
Item {
    id: root
    width: 800
    height: 600

    // What the page header sees of the shell's page stack.
    Item {
        id: stack
        property int popCount: 0
        function pop() { popCount++ }
    }

    Component { id: buttonComponent; OVButton {} }
    Component { id: toggleComponent; OVToggleButton {} }
    Component { id: linkButtonComponent; OVButtonAsLink { text: "more" } }
    Component { id: labelComponent; OVLabel {} }
    Component { id: infoTabComponent; OVInfoTab {} }
    Component { id: checkBoxComponent; OVCheckBox { text: "check" } }
    Component { id: radioComponent; OVRadioButton { text: "radio" } }
    Component { id: comboComponent; OVComboBox {} }
    Component { id: expanderComponent; OVExpander {} }
    Component { id: pageHeaderComponent; OVPageHeader { title: "Reports" } }
    Component { id: picButtonComponent; OVPicButton {} }
    Component { id: progressComponent; OVProgressBar {} }
    Component { id: busyComponent; OVBusyIndicator {} }
    Component { id: lineBreakComponent; Item { width: 321; height: 10; property alias line: line; OVLineBreak { id: line } } }
    Component { id: listComponent; OVScrollableListView { width: 100; height: 50; model: 20; delegate: Item { width: 100; height: 20 } } }
    Component { id: dialogComponent; OVConfirmationDialog { yesButtonText: "Yes"; noButtonText: "No"; titleLabelText: "Title" } }
    Component { id: headerComponent; OVWindowHeader {} }
    QtObject { id: movedWindow; property real x: 0; property real y: 0 }

    ListModel {
        id: periods
        ListElement { label: "Today" }
        ListElement { label: "<i>Week</i>" }
    }

    Component { id: shortListComponent; OVScrollableListView { width: 100; height: 50; model: 1; delegate: Item { width: 100; height: 20 } } }

    SignalSpy { id: spy }
    SignalSpy { id: spy2 }

    TestCase {
        name: "Controls"
        when: windowShown

        function init() {
            qtMessages.clear()
            spy.clear()
            spy.target = null
            spy.signalName = ""
            spy2.clear()
            spy2.target = null
            spy2.signalName = ""
            stack.popCount = 0
            urlHelper.reset()
            screenSaver.reset()
        }

        function cleanup() {
            var messages = qtMessages.messages.join("\n")
            var count = qtMessages.count
            qtMessages.clear()
            compare(count, 0, "Qt warnings: " + messages)
        }

        function tryColor(object, property, expected) {
            tryVerify(function() { return String(object[property]) === expected.toLowerCase() },
                      1000, property + " becomes " + expected)
        }

        function endsWith(text, suffix) {
            text = String(text)
            return text.length >= suffix.length && text.substring(text.length - suffix.length) === suffix
        }

        // --- OVButton --------------------------------------------------------------------

        function test_button_defaults() {
            var button = createTemporaryObject(buttonComponent, root)
            compare(button.width, 160)
            compare(button.height, 32)
            compare(button.text, "OVButton")
            compare(button.textMargin, 1)
            compare(button.border.width, 1)
            compare(button.state, "active")
            compare(String(button.color), CP.OVButtonBackgroundNormal.toLowerCase())
            compare(String(button.border.color), CP.OVButtonBorderNormal.toLowerCase())
            compare(String(findChild(button, "label").color), CP.OVButtonTextNormal.toLowerCase())
            compare(findChild(button, "label").textFormat, Text.PlainText)
        }

        function test_button_spacing_follows_text() {
            var button = createTemporaryObject(buttonComponent, root, { image: "qrc:/reports-normal" })
            var row = findChild(button, "label").parent
            compare(row.spacing, 4)
            button.text = ""
            compare(row.spacing, 0)
        }

        function test_button_click_emits_event_and_itself() {
            var button = createTemporaryObject(buttonComponent, root)
            spy.target = button
            spy.signalName = "clicked"
            mouseClick(button)
            compare(spy.count, 1)
            verify(spy.signalArguments[0][1] === button)
            verify(spy.signalArguments[0][0] !== undefined)
        }

        function test_button_disabled_look_and_no_click() {
            var button = createTemporaryObject(buttonComponent, root, {
                image: "qrc:/reports-normal", imageDisabled: "qrc:/reports-pressed", enabled: false })
            spy.target = button
            spy.signalName = "clicked"
            compare(button.state, "disabled")
            mouseMove(button, 10, 10)
            mouseClick(button)
            compare(spy.count, 0)
            tryCompare(findChild(button, "imageDisabled"), "opacity", 1)
            tryCompare(findChild(button, "imageNormal"), "opacity", 0)
            tryColor(button, "color", CP.OVButtonBackgroundDisabled)
            tryColor(button.border, "color", CP.OVButtonBorderDisabled)
        }

        function test_button_hover_and_press_states() {
            var button = createTemporaryObject(buttonComponent, root, {
                image: "qrc:/reports-normal", imageHover: "qrc:/reports-hover", imagePressed: "qrc:/reports-pressed" })
            mouseMove(button, 20, 10)
            compare(button.state, "hovered")
            tryColor(button.border, "color", CP.OVButtonBorderHover)
            tryCompare(findChild(button, "imageHover"), "opacity", 1)
            mousePress(button, 20, 10)
            compare(button.state, "pressed")
            tryColor(button.border, "color", CP.OVButtonBorderPressed)
            tryCompare(findChild(button, "imagePressed"), "opacity", 1)
            mouseRelease(button, 20, 10)
            compare(button.state, "hovered")
        }

        function test_button_inverted_colours() {
            var button = createTemporaryObject(buttonComponent, root, { invertColors: true })
            compare(String(button.color), CP.OVButtonTextNormal.toLowerCase())
            compare(String(button.border.color), CP.OVButtonTextNormal.toLowerCase())
            compare(String(findChild(button, "label").color), CP.OVButtonBackgroundNormal.toLowerCase())
        }

        // --- OVToggleButton --------------------------------------------------------------

        function test_toggle_asks_for_the_other_state_only() {
            var toggle = createTemporaryObject(toggleComponent, root)
            compare(toggle.width, 116)
            compare(toggle.text, "Inactive")
            verify(toggle.invertColors)
            spy.target = toggle
            spy.signalName = "toggled"
            mouseClick(toggle)
            compare(spy.count, 1)
            compare(spy.signalArguments[0][0], true)
            compare(toggle.active, false)
            toggle.active = true
            compare(toggle.text, "Active")
            verify(!toggle.invertColors)
            mouseClick(toggle)
            compare(spy.signalArguments[1][0], false)
            compare(toggle.active, true)
        }

        // --- OVButtonAsLink -----------------------------------------------------------------

        function test_link_button() {
            var link = createTemporaryObject(linkButtonComponent, root)
            compare(link.padding, 0)
            compare(link.font.pixelSize, CP.pixelSizeSmall)
            var label = findChild(link, "label")
            compare(String(label.color), CP.colorLink.toLowerCase())
            compare(label.opacity, 1)
            spy.target = link
            spy.signalName = "clicked"
            mouseClick(link)
            compare(spy.count, 1)
            link.enabled = false
            compare(label.opacity, 0.3)
        }

        // --- OVLabel --------------------------------------------------------------------------

        function test_label_defaults() {
            var label = createTemporaryObject(labelComponent, root, { textValue: "<b>file</b>.txt" })
            compare(label.text, "<b>file</b>.txt")
            compare(label.textFormat, Text.PlainText)
            compare(label.font.pixelSize, CP.pixelSizeMedium)
            compare(label.lineHeight, 1.2)
            compare(label.horizontalAlignment, Text.AlignLeft)
            compare(label.verticalAlignment, Text.AlignVCenter)
            compare(String(label.color), CP.colorCommonGray.toLowerCase())
            compare(label.linkValue, " ")
        }

        function test_label_without_link_opens_nothing() {
            var label = createTemporaryObject(labelComponent, root, { textValue: "plain", linkValue: "x" })
            spy.target = label
            spy.signalName = "linkActivated"
            mouseClick(label)
            compare(spy.count, 0)
            compare(urlHelper.openCount, 0)
        }

        function test_label_link_opens_its_link_name() {
            var label = createTemporaryObject(labelComponent, root, { textValue: "Help", link: true, linkValue: "tav_info" })
            compare(String(label.color), CP.colorLink.toLowerCase())
            spy.target = label
            spy.signalName = "linkActivated"
            mouseClick(label)
            compare(spy.count, 1)
            compare(spy.signalArguments[0][0], "tav_info")
            compare(urlHelper.openCount, 1)
            compare(urlHelper.lastLink, "tav_info")
        }

        function test_label_link_with_own_handler() {
            var called = 0
            var label = createTemporaryObject(labelComponent, root, { textValue: "Help", link: true })
            label.whenClicked = function() { called++ }
            mouseClick(label)
            compare(called, 1)
            compare(urlHelper.openCount, 0)
        }

        // --- OVInfoTab ----------------------------------------------------------------------

        function test_info_tab_defaults_and_loaded() {
            var loaded = 0
            var tab = createTemporaryObject(infoTabComponent, root, { onLoaded: function() { loaded++ } })
            compare(tab.width, 344)
            compare(tab.height, 118)
            compare(tab.title, "OVInfoTab")
            compare(tab.infoText, "OVInfoText")
            compare(tab.errorText, "")
            compare(String(tab.color), "#00000000")
            compare(loaded, 1)
            compare(findChild(tab, "frame").y, 2)
        }

        function test_info_tab_click_and_hover_when_enabled() {
            var clicks = 0
            var tab = createTemporaryObject(infoTabComponent, root, { onClicked: function() { clicks++ } })
            mouseMove(tab, 100, 60)
            compare(tab.state, "hovered")
            tryCompare(findChild(tab, "frame"), "y", 0)
            tryColor(findChild(tab, "frame").border, "color", CP.colorInfoTabBorderHovered)
            mouseClick(tab, 100, 60)
            compare(clicks, 1)
        }

        function test_info_tab_disabled_does_nothing() {
            var clicks = 0
            var tab = createTemporaryObject(infoTabComponent, root, { enabled: false, onClicked: function() { clicks++ } })
            mouseMove(tab, 100, 60)
            compare(tab.state, "disabled")
            mouseClick(tab, 100, 60)
            compare(clicks, 0)
            wait(CP.OVButtonAnimationSpeed + 50)
            compare(findChild(tab, "frame").y, 2)
            compare(findChild(tab, "infoText").parent.parent.opacity, 0.3)
        }

        function test_info_tab_texts_are_plain() {
            var tab = createTemporaryObject(infoTabComponent, root, { infoText: "<i>a</i>\nb", errorText: "<b>err</b>" })
            var info = findChild(tab, "infoText")
            var error = findChild(tab, "errorText")
            compare(info.textFormat, Text.PlainText)
            compare(info.text, "<i>a</i>\nb")
            compare(error.textFormat, Text.PlainText)
            compare(String(error.color), CP.colorAppInfoTaskError.toLowerCase())
            compare(String(info.color), CP.colorCommonBlack.toLowerCase())
        }

        // --- OVCheckBox ---------------------------------------------------------------------

        function test_check_box_states() {
            var box = createTemporaryObject(checkBoxComponent, root)
            verify(box.tristate)
            compare(box.checkState, Qt.Unchecked)
            compare(box.spacing, 10)
            compare(box.leftPadding, 0)
            compare(box.indicator.width, 14)
            compare(box.indicator.height, 15)
            var image = findChild(box, "indicatorImage")
            var mark = findChild(box, "partialMark")
            verify(endsWith(image.source, "checkbox-empty"))
            box.checkState = Qt.Checked
            verify(endsWith(image.source, "checkbox-checked"))
            box.checkState = Qt.PartiallyChecked
            verify(mark.visible)
            verify(!image.visible)
            compare(mark.border.width, 4)
            compare(String(mark.border.color), CP.colorCheckBoxPartiallyChecked.toLowerCase())
            box.checkState = Qt.Unchecked
            box.enabled = false
            verify(endsWith(image.source, "checkbox-disabled"))
            compare(String(findChild(box, "label").color), CP.colorTextGrayDisabled.toLowerCase())
        }

        // --- OVRadioButton ------------------------------------------------------------------

        function test_radio_button_images() {
            var radio = createTemporaryObject(radioComponent, root, { width: 200 })
            compare(radio.padding, 0)
            compare(radio.spacing, 6)
            var indicator = findChild(radio, "indicator")
            compare(indicator.width, 14)
            verify(endsWith(indicator.source, "radio-empty"))
            radio.checked = true
            verify(endsWith(indicator.source, "radio-checked"))
            radio.enabled = false
            verify(endsWith(indicator.source, "radio-checked-disabled"))
            radio.checked = false
            verify(endsWith(indicator.source, "radio-empty-disabled"))
            var label = findChild(radio, "label")
            compare(label.font.weight, Font.Normal)
            radio.boldText = true
            compare(label.font.weight, Font.Medium)
            compare(label.width - label.leftPadding - label.rightPadding, 160)
        }

        // --- OVComboBox ---------------------------------------------------------------------

        function test_combo_box_texts() {
            var combo = createTemporaryObject(comboComponent, root, { model: ["Day", "Week", "Month"] })
            compare(combo.width, 120)
            compare(combo.height, 20)
            compare(combo.currentIndex, 0)
            compare(combo.displayText, "Day")
            compare(findChild(combo, "displayLabel").text, "Day")
            compare(combo.entryText("Week", undefined), "Week")
            combo.textRole = "name"
            combo.model = [{ name: "First" }, { name: "Second" }]
            compare(combo.entryText({ name: "Second" }, undefined), "Second")
            combo.enabled = false
            compare(findChild(combo, "indicator").opacity, 0.3)
        }

        function test_combo_box_entries_from_a_list_model() {
            var combo = createTemporaryObject(comboComponent, root, { model: periods, textRole: "label" })
            compare(combo.displayText, "Today")
            combo.popup.open()
            tryVerify(function() { return combo.popup.opened })
            var list = combo.popup.contentItem
            verify(!list.interactive)
            compare(list.count, 2)
            compare(combo.popup.width, combo.width)
            combo.currentIndex = 1
            compare(findChild(combo, "displayLabel").text, "<i>Week</i>")
            combo.popup.close()
        }

        // --- OVExpander ---------------------------------------------------------------------

        function test_expander() {
            var expander = createTemporaryObject(expanderComponent, root)
            compare(expander.width, 25)
            compare(expander.height, 20)
            spy.target = expander
            spy.signalName = "clicked"
            mouseClick(expander)
            compare(spy.count, 1)
            verify(expander.expanded)
            compare(findChild(expander, "imageNormal").parent.rotation, 180)
            expander.toggled()
            verify(!expander.expanded)
            compare(findChild(expander, "imageNormal").parent.rotation, 0)
        }

        // --- OVPageHeader -------------------------------------------------------------------

        function test_page_header_back_cleans_up_and_pops() {
            var header = createTemporaryObject(pageHeaderComponent, root)
            compare(header.height, 44)
            compare(header.width, root.width)
            compare(findChild(header, "title").text, "Reports")
            compare(findChild(header, "title").x, 56)
            var back = findChild(header, "backButton")
            compare(back.width, 48)
            compare(back.height, 32)
            spy.target = header
            spy.signalName = "cleanup"
            mouseClick(back)
            compare(spy.count, 1)
            compare(stack.popCount, 1)
        }

        // --- OVPicButton --------------------------------------------------------------------

        function test_pic_button() {
            var button = createTemporaryObject(picButtonComponent, root)
            compare(button.width, 10)
            compare(button.source, "remove-rest")
            spy.target = button
            spy.signalName = "clicked"
            mouseClick(button)
            compare(spy.count, 1)
            button.enabled = false
            compare(findChild(button, "image").opacity, 0.3)
            mouseClick(button)
            compare(spy.count, 1)
        }

        // --- OVProgressBar ------------------------------------------------------------------

        function test_progress_bar() {
            var progress = createTemporaryObject(progressComponent, root)
            compare(progress.value, 20)
            compare(findChild(progress, "percent").text, "20%")
            var bar = findChild(progress, "bar")
            compare(bar.width, 300)
            compare(bar.height, 16)
            progress.value = 55.7
            compare(findChild(progress, "percent").text, "55%")
            compare(findChild(progress, "filled").width, bar.visualPosition * 300)
            progress.value = 150
            compare(findChild(progress, "percent").text, "100%")
            // Nothing filled at 0 %.
            progress.value = 0
            compare(findChild(progress, "filled").width, 0)
            compare(findChild(progress, "filled").parent.width, 300)
        }

        // --- OVBusyIndicator ----------------------------------------------------------------

        function test_busy_indicator_runs_only_when_running() {
            var busy = createTemporaryObject(busyComponent, root)
            compare(busy.width, 16)
            compare(busy.loadtimer, 1500)
            compare(busy.borderWidth, 2)
            compare(String(busy.borderColor), CP.controlBusyIndicatorColor.toLowerCase())
            verify(!busy.visible)
            verify(!findChild(busy, "animation").running)
            busy.running = true
            verify(busy.visible)
            verify(findChild(busy, "animation").running)
        }

        // --- OVLineBreak, OVScrollableListView ----------------------------------------------

        function test_line_break_spans_its_parent() {
            var holder = createTemporaryObject(lineBreakComponent, root)
            compare(holder.line.width, 321)
            compare(holder.line.height, 1)
            compare(String(holder.line.color), CP.colorControlLightGray.toLowerCase())
        }

        function test_scrollable_list() {
            var list = createTemporaryObject(listComponent, root)
            compare(list.boundsBehavior, Flickable.StopAtBounds)
            verify(list.activeFocus)
            var bar = list.ScrollBar.vertical
            verify(bar)
            compare(bar.leftPadding, 9)
            compare(bar.rightPadding, 2)
            verify(bar.active)
        }

        function test_scroll_bar_only_while_content_does_not_fit() {
            var longList = createTemporaryObject(listComponent, root)
            verify(longList.ScrollBar.vertical.needed)
            verify(findChild(longList.ScrollBar.vertical, "handle").visible)
            var shortList = createTemporaryObject(shortListComponent, root)
            verify(!shortList.ScrollBar.vertical.needed)
            verify(!findChild(shortList.ScrollBar.vertical, "handle").visible)
        }

        // --- OVConfirmationDialog -----------------------------------------------------------

        function test_dialog_preferred_button_at_the_right() {
            var dialog = createTemporaryObject(dialogComponent, root)
            compare(dialog.width, 400)
            compare(dialog.height, 184)
            compare(dialog.modality, Qt.ApplicationModal)
            var yes = findChild(dialog.contentItem, "yesButton")
            var no = findChild(dialog.contentItem, "noButton")
            compare(yes.width, 100)
            verify(yes.invertColors)
            verify(!no.invertColors)
            verify(yes.mapToItem(null, 0, 0).x > no.mapToItem(null, 0, 0).x)
            dialog.yesButtonPreferable = false
            verify(no.invertColors)
            verify(!yes.invertColors)
            // Positioners lay out on the next polish.
            tryVerify(function() { return no.mapToItem(null, 0, 0).x > yes.mapToItem(null, 0, 0).x })
            var header = findChild(dialog.contentItem, "dialogHeader")
            compare(findChild(dialog.contentItem, "moreInfoLink").visible, false)
            verify(!findChild(header, "helpButton").visible)
            verify(!findChild(header, "minimizeButton").visible)
        }

        function test_dialog_answers_close_it() {
            var dialog = createTemporaryObject(dialogComponent, root)
            dialog.show()
            tryVerify(function() { return dialog.visible })
            spy.target = dialog
            spy.signalName = "yesClicked"
            spy2.target = dialog
            spy2.signalName = "noClicked"
            mouseClick(findChild(dialog.contentItem, "yesButton"))
            compare(spy.count, 1)
            compare(spy2.count, 0)
            verify(!dialog.visible)
            dialog.show()
            tryVerify(function() { return dialog.visible })
            mouseClick(findChild(dialog.contentItem, "noButton"))
            compare(spy2.count, 1)
            verify(!dialog.visible)
        }

        // --- OVWindowHeader -----------------------------------------------------------------

        function test_window_header_buttons() {
            var minimized = 0
            var exited = 0
            var header = createTemporaryObject(headerComponent, root, {
                minimizeAction: function() { minimized++ }, exitAction: function() { exited++ } })
            compare(header.height, 32)
            compare(header.width, root.width)
            compare(String(header.color), CP.colorHeaderBackgroundDark.toLowerCase())
            compare(findChild(header, "applicationName").text, "localized-application-name")
            mouseClick(findChild(header, "helpButton"))
            compare(urlHelper.openCount, 1)
            compare(urlHelper.lastLink, "online_help&helpid=index")
            mouseClick(findChild(header, "minimizeButton"))
            compare(minimized, 1)
            mouseClick(findChild(header, "closeButton"))
            compare(exited, 1)
            header.needDarkBackground = false
            compare(String(header.color), CP.colorHeaderBackgroundLight.toLowerCase())
            verify(endsWith(findChild(header, "closeButton").image, "icon-close-black-normal"))
            header.showHelpButton = false
            header.showHideButton = false
            verify(!findChild(header, "helpButton").visible)
            verify(!findChild(header, "minimizeButton").visible)
        }

        function test_window_header_drag_and_double_click() {
            var header = createTemporaryObject(headerComponent, root, { windowToMove: movedWindow })
            spy.target = header
            spy.signalName = "headerDoubleClick"
            var drag = findChild(header, "dragArea")
            mousePress(drag, 40, 10)
            mousePosition.position = Qt.point(500, 300)
            mouseMove(drag, 45, 12, -1, Qt.LeftButton)
            mouseRelease(drag, 45, 12)
            // The window goes where the cursor is, less the press position inside the bar.
            compare(movedWindow.x, 460)
            compare(movedWindow.y, 290)
            mouseDoubleClickSequence(drag, 40, 10)
            compare(spy.count, 1)
            mouseClick(findChild(header, "productIcon"))
            compare(screenSaver.shotCount, 1)
        }
    }
}
