import QtQuick 2.8
import QtQuick.Controls 2.1
import ov.customFonts 1.0
import "CommonProperties.js" as CP

// Header of a page pushed on the page stack: a back button and the page's title.
ToolBar {
    id: pageHeader

    property string title: ""

    signal cleanup()

    width: parent ? parent.width : implicitWidth
    height: 44
    implicitHeight: 44
    padding: 0

    background: Rectangle {
        color: CP.colorPageHeaderBackground
    }

    Item {
        id: backButton
        objectName: "backButton"
        x: 0
        anchors.verticalCenter: parent.verticalCenter
        width: 48
        height: 32

        state: !pageHeader.enabled ? "disabled"
                                   : backArea.pressed ? "pressed" : backArea.containsMouse ? "hovered" : "active"

        Image { id: backNormal; objectName: "imageNormal"; anchors.centerIn: parent; source: "back-dark-normal"; opacity: 1 }
        Image { id: backHover; objectName: "imageHover"; anchors.centerIn: parent; source: "back-dark-hover"; opacity: 0 }
        Image { id: backPressed; objectName: "imagePressed"; anchors.centerIn: parent; source: "back-dark-pressed"; opacity: 0 }

        MouseArea {
            id: backArea
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: pageHeader.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
            onClicked: {
                pageHeader.cleanup()
                stack.pop()
            }
        }

        states: [
            State { name: "active"; PropertyChanges { target: backNormal; opacity: 1 } },
            State { name: "disabled"; PropertyChanges { target: backNormal; opacity: 1 } },
            State {
                name: "hovered"
                PropertyChanges { target: backNormal; opacity: 0 }
                PropertyChanges { target: backHover; opacity: 1 }
            },
            State {
                name: "pressed"
                PropertyChanges { target: backNormal; opacity: 0 }
                PropertyChanges { target: backPressed; opacity: 1 }
            }
        ]

        transitions: Transition {
            NumberAnimation { property: "opacity"; duration: CP.OVButtonAnimationSpeed }
        }
    }

    OVLabel {
        objectName: "title"
        x: 56
        anchors.verticalCenter: parent.verticalCenter
        anchors.verticalCenterOffset: 1
        width: parent.width - x - 16
        textValue: pageHeader.title
        font.family: RobotoFonts.robotoMedium.fontName
        font.weight: Font.Medium
        font.pixelSize: 16
        color: "#FFFFFF"
        elide: Text.ElideRight
    }
}
