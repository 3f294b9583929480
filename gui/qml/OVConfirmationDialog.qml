import QtQuick 2.8
import QtQuick.Controls 2.1
import QtQuick.Window 2.2
import ov.customFonts 1.0
import "CommonProperties.js" as CP
import "CommonFunctions.js" as CF

// Modal yes/no question in its own frameless window. The preferred answer stands at the right, filled.
ApplicationWindow {
    id: dialog

    property string titleLabelText: ""
    property string descriptionLabelText: ""
    property string moreInfoLinkText: ""
    property string moreInfoLinkLink: ""
    property string noButtonText: ""
    property string yesButtonText: ""
    property bool yesButtonPreferable: true

    signal yesClicked()
    signal noClicked()

    modality: Qt.ApplicationModal
    flags: Qt.Dialog | Qt.FramelessWindowHint
    title: Qt.application.name
    width: 400
    height: 184
    minimumWidth: 400
    maximumWidth: 400
    minimumHeight: 184
    maximumHeight: 184

    Timer {
        id: repaintTimer
        running: dialog.visible
        repeat: true
        triggeredOnStart: true
        interval: dialog.active ? 1000 : 100
        onTriggered: {
            CF.updateRecursive(dialogHeader)
            CF.updateRecursive(content)
            CF.updateRecursive(footer)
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
        exitAction: function() { dialog.close() }
    }

    Rectangle {
        id: content
        objectName: "content"
        anchors.top: dialogHeader.bottom
        anchors.bottom: footer.top
        anchors.left: parent.left
        anchors.right: parent.right
        color: CP.colorBackgroundWhite

        Column {
            anchors.fill: parent
            anchors.margins: 16
            spacing: 8

            OVLabel {
                objectName: "titleLabel"
                width: parent.width
                textValue: dialog.titleLabelText
                font.family: RobotoFonts.robotoMedium.fontName
                font.weight: Font.Medium
                font.pixelSize: CP.pixelSizeMedium
                elide: Text.ElideRight
            }
            OVLabel {
                objectName: "descriptionLabel"
                width: parent.width
                textValue: dialog.descriptionLabelText
                wrapMode: Text.WordWrap
                font.pixelSize: CP.pixelSizeSmall
            }
            OVLabel {
                objectName: "moreInfoLink"
                link: true
                visible: dialog.moreInfoLinkText !== ""
                textValue: dialog.moreInfoLinkText
                linkValue: dialog.moreInfoLinkLink
                font.pixelSize: CP.pixelSizeSmall
            }
        }
    }

    Rectangle {
        id: footer
        objectName: "footer"
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        height: 48
        color: CP.colorBackgroundWhite

        Row {
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            layoutDirection: dialog.yesButtonPreferable ? Qt.LeftToRight : Qt.RightToLeft
            spacing: 8

            OVButton {
                id: noButton
                objectName: "noButton"
                width: CP.YesNoButtonWidth
                text: dialog.noButtonText
                invertColors: !dialog.yesButtonPreferable
                onClicked: {
                    dialog.noClicked()
                    dialog.close()
                }
            }
            OVButton {
                id: yesButton
                objectName: "yesButton"
                width: CP.YesNoButtonWidth
                text: dialog.yesButtonText
                invertColors: dialog.yesButtonPreferable
                onClicked: {
                    dialog.yesClicked()
                    dialog.close()
                }
            }
        }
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
