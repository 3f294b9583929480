import QtQuick 2.8
import QtQuick.Controls 2.1
import QtQuick.Window 2.2
import ov.customFonts 1.0
import "CommonProperties.js" as CP
import "CommonFunctions.js" as CF

// The cloud network's participation statement in a modal window of its own: read-only, or with the
// choice to accept or refuse it before participation starts. A statement that could not be read
// cannot be accepted: nobody accepts a text not shown.
ApplicationWindow {
    id: dialog

    // true: the statement only; false: the statement with the two answers.
    property bool showEulaMode: false
    property var tavSettingsModel: null

    readonly property string statementText: tavSettingsModel ? tavSettingsModel.tavEulaText : ""

    signal changeTavState(bool accepted)

    function exitDialog() {
        dialog.hide()
        acceptChoice.checked = false
        refuseChoice.checked = false
    }

    function applyTavChanges(accepted) {
        dialog.changeTavState(accepted)
        dialog.exitDialog()
    }

    modality: Qt.ApplicationModal
    flags: Qt.Dialog | Qt.FramelessWindowHint
    title: Qt.application.name
    width: 520
    height: CP.mainWindowHeight
    minimumWidth: width
    maximumWidth: width
    minimumHeight: height
    maximumHeight: height

    Timer {
        id: repaintTimer
        objectName: "repaintTimer"
        running: dialog.visible
        repeat: true
        triggeredOnStart: true
        interval: dialog.active ? 1000 : 100
        onTriggered: {
            CF.updateRecursive(dialogHeader)
            CF.updateRecursive(content)
        }
    }
    onActiveChanged: {
        if (repaintTimer.running)
            repaintTimer.restart()
    }

    OVWindowHeader {
        id: dialogHeader
        objectName: "dialogHeader"
        anchors.top: parent.top
        windowToMove: dialog
        showHelpButton: false
        showHideButton: false
        needDarkBackground: false
        exitAction: function() { dialog.exitDialog() }
    }

    Rectangle {
        id: content
        objectName: "content"
        anchors.top: dialogHeader.bottom
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        color: "#ffffff"

        Item {
            id: upperBlock
            x: 20
            y: 12
            width: parent.width - 20 - 24
            height: Math.max(benefits.height, tavIcon.height)

            Column {
                id: benefits
                width: dialog.width - tavIcon.width - 68

                OVLabel {
                    objectName: "titleLabel"
                    width: parent.width
                    textValue: qsTrId("tav-Participation in TAV")
                    font.pixelSize: CP.pixelSizeLarge
                    wrapMode: Text.WordWrap
                }
                Item { width: 1; height: 12 }
                Column {
                    width: parent.width
                    spacing: 8
                    Repeater {
                        model: [qsTrId("tav-Instant response to new threats"),
                                qsTrId("tav-High performance of protection components"),
                                qsTrId("tav-Decreased false positives rate")]
                        Row {
                            width: benefits.width
                            spacing: 6
                            Image {
                                id: marker
                                anchors.verticalCenter: parent.verticalCenter
                                source: "marker-for-tav"
                            }
                            OVLabel {
                                objectName: "benefitLabel"
                                width: parent.width - marker.width - 6
                                textValue: modelData
                                font.pixelSize: CP.pixelSizeSmall
                                color: CP.colorCommonBlack
                                wrapMode: Text.WordWrap
                            }
                        }
                    }
                }
                Item { width: 1; height: 12 }
                OVLabel {
                    objectName: "moreInfoLink"
                    link: true
                    textValue: qsTrId("link-more info...")
                    linkValue: dialog.tavSettingsModel ? dialog.tavSettingsModel.moreInfoLink : ""
                    font.pixelSize: CP.pixelSizeSmall
                }
            }

            Image {
                id: tavIcon
                anchors.right: parent.right
                width: 105
                height: 105
                sourceSize.width: 105
                sourceSize.height: 105
                source: "tav-black-icon"
            }
        }

        Rectangle {
            id: statementBox
            objectName: "statementBox"
            anchors.top: upperBlock.bottom
            anchors.topMargin: 18
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.bottom: dialog.showEulaMode ? separator.top : choices.top
            anchors.bottomMargin: 12
            color: "transparent"
            border.width: 1
            border.color: CP.colorTavEulaBorder

            Flickable {
                id: statementFlick
                anchors.fill: parent
                anchors.margins: 1
                clip: true
                contentWidth: width
                contentHeight: statement.height
                flickableDirection: Flickable.VerticalFlick
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: OVScrollBar { id: statementScroll }

                TextArea {
                    id: statement
                    // The scroll bar keeps a strip of its own at the right.
                    width: statementFlick.width - statementScroll.width
                    height: Math.max(implicitHeight, statementFlick.height)
                    objectName: "statementText"
                    readOnly: true
                    selectByMouse: true
                    selectByKeyboard: true
                    text: dialog.statementText
                    textFormat: TextEdit.PlainText
                    font.family: RobotoFonts.robotoRegular.fontName
                    font.pixelSize: CP.pixelSizeSmall
                    horizontalAlignment: Text.AlignJustify
                    wrapMode: TextEdit.WordWrap
                    padding: 0
                    leftPadding: 0
                    rightPadding: 0
                    topPadding: 0
                    bottomPadding: 0
                    background: null
                }
            }

            OVLabel {
                objectName: "noStatementLabel"
                anchors.centerIn: parent
                width: parent.width - 32
                visible: dialog.statementText === ""
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                textValue: qsTrId("tav-The statement cannot be shown")
                font.pixelSize: CP.pixelSizeSmall
                color: CP.colorLightGray
            }
        }

        ButtonGroup { id: answers }

        Column {
            id: choices
            objectName: "choices"
            visible: !dialog.showEulaMode
            x: 16
            anchors.bottom: separator.top
            anchors.bottomMargin: 16
            spacing: 8

            OVRadioButton {
                id: acceptChoice
                objectName: "acceptChoice"
                width: dialog.width - 32
                ButtonGroup.group: answers
                boldText: true
                enabled: dialog.statementText !== ""
                text: qsTrId("radiobutton-I confirm I accept TAV")
            }
            OVRadioButton {
                id: refuseChoice
                objectName: "refuseChoice"
                width: dialog.width - 32
                ButtonGroup.group: answers
                text: qsTrId("radiobutton-I do not accept TAV")
            }
        }

        OVLineBreak {
            id: separator
            objectName: "separator"
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 64 - height
            color: CP.colorControlDelimiterGray
        }

        OVButton {
            id: okButton
            objectName: "okButton"
            anchors.top: separator.bottom
            anchors.topMargin: 16
            anchors.right: parent.right
            anchors.rightMargin: 16
            width: CP.YesNoButtonWidth
            invertColors: true
            text: qsTrId("button-OK")
            enabled: dialog.showEulaMode || acceptChoice.checked || refuseChoice.checked
            onClicked: {
                if (acceptChoice.checked)
                    dialog.applyTavChanges(true)
                else if (!dialog.showEulaMode)
                    refusalQuestion.show()
                else
                    dialog.exitDialog()
            }
        }
    }

    DisableTAVDialog {
        id: refusalQuestion
        objectName: "refusalQuestion"
        moreInfoLinkLink: dialog.tavSettingsModel ? dialog.tavSettingsModel.moreInfoLink : ""
        onYesClicked: dialog.applyTavChanges(false)
    }

    // The frame over everything.
    Rectangle {
        anchors.fill: parent
        z: 10
        color: "transparent"
        border.width: 1
        border.color: CP.colorMainBorder
    }
}
