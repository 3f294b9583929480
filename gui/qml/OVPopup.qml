import QtQuick 2.8
import QtQuick.Window 2.2
import ov.customFonts 1.0
import ov.qt.application.popupEvents 1.0
import "CommonProperties.js" as CP
import "CommonFunctions.js" as CF

// The pop-up window: title, the lines of the current entry, the position among the waiting
// entries with previous and next arrows, the report link and the close button. Texts of the
// events are shown as plain text.
Window {
    id: ovPopup

    property alias popupTitle: titleLabel.text
    property alias popupLinkText: reportLink.text
    property var popupEventModel: null

    readonly property bool noFields: popupEventModel !== null && popupEventModel.popupEventType === PopupEventsModel.NoFieldsEvent
    readonly property int currentIdx: popupEventModel !== null ? popupEventModel.currentEventIdx : -1
    readonly property int totalCount: popupEventModel !== null ? popupEventModel.totalNumberOfEvents : 0

    signal popupLinkAction(var initiator)

    // What a line lays out at the most. Laying out a field of a million characters holds the window
    // for seconds, though a few lines of it are all that is seen; this is far more than the lines
    // hold at any width the window has, so a text cut to it is still elided where the lines end.
    readonly property int maxLaidOutLength: 2000

    // The text cut to maxLaidOutLength before it is laid out, with an ellipsis where it was cut: at
    // the end, or for a path in the middle, so that the file name stays. The model keeps the whole
    // text.
    function boundedText(text, isPath) {
        if (text.length <= maxLaidOutLength)
            return text
        // Never between the two halves of a character outside the basic plane.
        function isLowSurrogate(at) {
            var code = text.charCodeAt(at)
            return code >= 0xDC00 && code <= 0xDFFF
        }
        var head = isPath ? maxLaidOutLength / 2 : maxLaidOutLength
        if (isLowSurrogate(head))
            --head
        if (!isPath)
            return text.substring(0, head) + "\u2026"
        var tail = text.length - maxLaidOutLength / 2
        if (isLowSurrogate(tail))
            ++tail
        return text.substring(0, head) + "\u2026" + text.substring(tail)
    }

    function setModel(model) {
        popupEventModel = model
    }

    function showPopup(expectedX) {
        slideAnimation.to = expectedX
        show()
        raise()
        requestActivate()
        slideAnimation.restart()
        // The window may have hidden under the pointer (its own close button): the new entry
        // shows the button at rest.
        closeButton.resetPointerState()
    }

    function pushPage(name, params) {
        try {
            stack.pushWithParams(name, params)
        } catch (e) {
            console.warn("OVPopup: no page stack for " + name)
        }
    }

    // The page on top when it is the one named, else null.
    function shownPage(name) {
        try {
            return stack.getCurrentItemName() === name ? stack.getCurrentItem() : null
        } catch (e) {
            return null
        }
    }

    // The stack ignores a push of the page on top: a reports page already open goes to the source
    // itself.
    function openReports(componentId) {
        var shown = shownPage("Reports")
        if (shown && typeof shown.showSource === "function")
            shown.showSource(componentId)
        else
            pushPage("Reports", { startupComponentId: componentId })
    }

    // The same for the settings page and the cloud network's statement.
    function openStatement() {
        var shown = shownPage("Settings")
        if (shown && typeof shown.showStatement === "function")
            shown.showStatement()
        else
            pushPage("Settings", { showTavEula: true })
    }

    flags: Qt.Popup | Qt.FramelessWindowHint
    width: CP.OVPopupWidth + (language === "de" ? 80 : 0)
    height: CP.OVPopupHeight + ((language === "ja" || language === "zh-hans") ? 30 : 0)
    minimumWidth: width
    maximumWidth: width
    minimumHeight: height
    maximumHeight: height
    x: Screen.desktopAvailableWidth
    y: Screen.desktopAvailableHeight
    color: CP.colorBackgroundWhite

    NumberAnimation {
        id: slideAnimation
        objectName: "slideAnimation"
        target: ovPopup
        property: "x"
        from: Screen.desktopAvailableWidth
        duration: 250
        easing.type: Easing.OutBounce
        alwaysRunToEnd: true
    }

    // Frameless windows get no repaint from a window manager.
    Timer {
        id: repaintTimer
        objectName: "repaintTimer"
        running: ovPopup.visible
        repeat: true
        triggeredOnStart: true
        interval: ovPopup.active ? 1000 : 100
        onTriggered: CF.updateRecursive(content)
    }
    onXChanged: CF.updateRecursive(content)
    onYChanged: CF.updateRecursive(content)

    Rectangle {
        id: content
        objectName: "content"
        anchors.fill: parent
        color: CP.colorBackgroundWhite
        border.width: 1
        border.color: CP.colorCommonGray

        Row {
            anchors.fill: parent

            Column {
                id: leftColumn
                width: 74
                height: parent.height

                Item {
                    width: 74
                    height: 68
                    Image {
                        x: 16
                        y: 16
                        width: 46
                        height: 52
                        source: "qrc:/nuo-icon-popup"
                    }
                }
                Item { width: 74; height: 32 }
                Text {
                    id: counter
                    objectName: "counter"
                    width: 74
                    horizontalAlignment: Text.AlignHCenter
                    textFormat: Text.PlainText
                    font.family: RobotoFonts.robotoRegular.fontName
                    font.pixelSize: CP.pixelSizeSmall
                    color: CP.colorCommonGray
                    text: ovPopup.popupEventModel !== null ? (ovPopup.currentIdx + 1) + "/" + ovPopup.totalCount : ""
                }
                Item {
                    width: 74
                    height: 32
                    Row {
                        anchors.centerIn: parent
                        spacing: 8
                        OVButton {
                            id: previousButton
                            objectName: "previousButton"
                            width: 16
                            height: 16
                            text: ""
                            border.width: 0
                            bgColor: "transparent"; bgColorHover: "transparent"; bgColorPressed: "transparent"; bgColorDisabled: "transparent"
                            image: "qrc:/icon-arrow-left-normal"
                            imageHover: "qrc:/icon-arrow-left-hover"
                            imagePressed: "qrc:/icon-arrow-left-pressed"
                            imageDisabled: "qrc:/icon-arrow-left-disabled"
                            enabled: ovPopup.currentIdx > 0
                            onClicked: {
                                if (enabled)
                                    ovPopup.popupEventModel.currentEventIdx = ovPopup.currentIdx - 1
                            }
                        }
                        OVButton {
                            id: nextButton
                            objectName: "nextButton"
                            width: 16
                            height: 16
                            text: ""
                            border.width: 0
                            bgColor: "transparent"; bgColorHover: "transparent"; bgColorPressed: "transparent"; bgColorDisabled: "transparent"
                            image: "qrc:/icon-arrow-right-normal"
                            imageHover: "qrc:/icon-arrow-right-hover"
                            imagePressed: "qrc:/icon-arrow-right-pressed"
                            imageDisabled: "qrc:/icon-arrow-right-disabled"
                            enabled: ovPopup.currentIdx + 1 < ovPopup.totalCount
                            onClicked: {
                                if (enabled)
                                    ovPopup.popupEventModel.currentEventIdx = ovPopup.currentIdx + 1
                            }
                        }
                    }
                }
            }

            Column {
                id: rightColumn
                height: parent.height

                Item {
                    id: titleBlock
                    width: ovPopup.width - 74 - 48
                    height: titleLabel.height + titleLabel.y + 16
                    Text {
                        id: titleLabel
                        objectName: "titleLabel"
                        y: ovPopup.noFields ? 40 : 14
                        width: parent.width
                        wrapMode: Text.Wrap
                        textFormat: Text.PlainText
                        font.family: RobotoFonts.robotoMedium.fontName
                        font.weight: ovPopup.noFields ? Font.Normal : Font.Medium
                        font.pixelSize: CP.pixelSizeMedium
                        color: CP.colorCommonGray
                    }
                }

                Item {
                    id: linesBlock
                    width: ovPopup.width - 74 - 16
                    height: Math.max(0, ovPopup.height - titleBlock.height - linkBlock.height)

                    // One step per text line: every label is a whole number of them, and so is
                    // the room the labels get, so what does not fit falls off between two lines
                    // and never through one.
                    FontMetrics {
                        id: lineMetrics
                        font.family: RobotoFonts.robotoRegular.fontName
                        font.pixelSize: CP.pixelSizeSmall
                    }
                    readonly property int lineStep: Math.ceil(lineMetrics.height)

                    // The labels take the room the link rows leave (most entries have none).
                    Column {
                        id: textLines
                        width: parent.width
                        height: Math.floor(Math.max(0, parent.height - linkLines.height) / linesBlock.lineStep) * linesBlock.lineStep
                        clip: true
                        Repeater {
                            id: lineRepeater
                            objectName: "lineRepeater"
                            model: ovPopup.popupEventModel
                            delegate: Text {
                                id: lineLabel
                                objectName: "lineLabel"
                                readonly property bool isPath: fieldIsPath === true
                                readonly property string value: fieldValue === undefined ? "" : ovPopup.boundedText(fieldValue, isPath)
                                // Two lines a row; the last row takes every line left below it, so
                                // that a text that wraps further in one language than in another
                                // (a reason, a path) is still shown whole where it fits.
                                readonly property int allowedLines: index === lineRepeater.count - 1
                                    ? Math.max(2, Math.floor((textLines.height - y) / linesBlock.lineStep)) : 2
                                width: textLines.width
                                visible: fieldFormat !== PopupEventsModel.InfoFormatLink
                                // A path too long for its lines loses its middle, never the file
                                // name at its end.
                                text: isPath ? pathMetrics.elidedText : value
                                textFormat: Text.PlainText
                                font.family: RobotoFonts.robotoRegular.fontName
                                font.pixelSize: CP.pixelSizeSmall
                                font.weight: fieldFormat === PopupEventsModel.InfoFormatBold ? Font.Medium : Font.Normal
                                lineHeightMode: Text.FixedHeight
                                lineHeight: linesBlock.lineStep
                                wrapMode: isPath ? Text.WrapAnywhere : Text.Wrap
                                maximumLineCount: allowedLines
                                elide: Text.ElideRight

                                // Wrapped anywhere, each line but the last holds at least its width
                                // less one character: a text elided to that much fits the lines.
                                TextMetrics {
                                    id: pathMetrics
                                    objectName: "pathMetrics"
                                    font: lineLabel.font
                                    text: lineLabel.isPath ? lineLabel.value : ""
                                    elide: Text.ElideMiddle
                                    elideWidth: lineLabel.allowedLines * Math.max(0, lineLabel.width - lineMetrics.maximumCharacterWidth)
                                }
                                color: fieldFormat === PopupEventsModel.InfoFormatNone ? CP.colorLightGray
                                     : fieldFormat === PopupEventsModel.InfoFormatBold ? CP.colorCommonGray
                                     : fieldFormat === PopupEventsModel.InfoFormatRed ? CP.colorCommonRed
                                     : CP.colorCommonGray
                            }
                        }
                    }
                    Column {
                        id: linkLines
                        anchors.bottom: parent.bottom
                        width: parent.width
                        Repeater {
                            objectName: "linkRepeater"
                            model: ovPopup.popupEventModel
                            delegate: OVButtonAsLink {
                                objectName: "lineLink"
                                visible: fieldFormat === PopupEventsModel.InfoFormatLink
                                text: fieldValue === undefined ? "" : ovPopup.boundedText(fieldValue, false)
                                onClicked: {
                                    ovPopup.openStatement()
                                    ovPopup.popupLinkAction(ovPopup)
                                }
                            }
                        }
                    }
                }

                Item {
                    id: linkBlock
                    width: ovPopup.width - 74 - 16
                    height: reportLink.height + 14
                    OVButtonAsLink {
                        id: reportLink
                        objectName: "reportLink"
                        onClicked: {
                            ovPopup.openReports(ovPopup.popupEventModel !== null ? ovPopup.popupEventModel.tabId : 0)
                            ovPopup.popupLinkAction(ovPopup)
                        }
                    }
                }
            }
        }

        OVButton {
            id: closeButton
            objectName: "closeButton"
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.topMargin: 1
            anchors.rightMargin: 1
            width: 48
            height: 32
            text: ""
            border.width: 0
            bgColor: "transparent"; bgColorHover: "transparent"; bgColorPressed: "transparent"; bgColorDisabled: "transparent"
            // The dark set in every state: the light one is meant for the dark title bars and
            // cannot be seen on the white pop-up.
            image: "qrc:/icon-close-black-normal"
            imageHover: "qrc:/icon-close-black-hover"
            imagePressed: "qrc:/icon-close-black-pressed"
            onClicked: ovPopup.close()
        }
    }
}
