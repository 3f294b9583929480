import QtQuick 2.8
import ov.customFonts 1.0
import "CommonProperties.js" as CP

// Clickable card with an icon, a title, an information text and an error text.
Rectangle {
    id: infoTab

    property string title: "OVInfoTab"
    property string infoText: "OVInfoText"
    property string errorText: ""
    property var onClicked: function() {}
    property var onLoaded: function() {}
    property string imageSource: ""

    enabled: true
    implicitWidth: 344
    implicitHeight: 118
    width: implicitWidth
    height: implicitHeight
    color: "transparent"

    Component.onCompleted: {
        if (typeof infoTab.onLoaded === "function")
            infoTab.onLoaded()
    }

    QtObject {
        id: d
        property color border: CP.colorInfoTabBorder
        property real topMargin: 2
        property real bottomMargin: 0
    }

    state: !infoTab.enabled ? "disabled"
                            : mouseArea.pressed ? "pressed"
                                                : mouseArea.containsMouse ? "hovered" : "active"

    Rectangle {
        id: frame
        objectName: "frame"
        anchors.fill: parent
        anchors.topMargin: d.topMargin
        anchors.bottomMargin: d.bottomMargin
        color: CP.colorBackgroundWhite
        border.width: 1
        border.color: d.border

        Item {
            id: content
            anchors.fill: parent
            opacity: infoTab.enabled ? 1.0 : 0.3

            Image {
                id: icon
                objectName: "icon"
                x: 16
                y: 18
                source: infoTab.imageSource
            }

            OVLabel {
                objectName: "title"
                anchors.left: icon.right
                anchors.leftMargin: 8
                anchors.right: parent.right
                anchors.rightMargin: 16
                anchors.verticalCenter: icon.verticalCenter
                textValue: infoTab.title
                font.family: RobotoFonts.robotoMedium.fontName
                font.weight: Font.Medium
                font.pixelSize: CP.pixelSizeLarge
                elide: Text.ElideRight
            }

            Column {
                x: 16
                y: icon.y + icon.height + 13
                width: frame.width - 32

                OVLabel {
                    objectName: "infoText"
                    width: parent.width
                    textValue: infoTab.infoText
                    visible: textValue !== ""
                    wrapMode: Text.WordWrap
                    color: CP.colorCommonBlack
                    font.pixelSize: CP.pixelSizeSmall
                }
                OVLabel {
                    objectName: "errorText"
                    width: parent.width
                    textValue: infoTab.errorText
                    visible: textValue !== ""
                    wrapMode: Text.WordWrap
                    color: CP.colorAppInfoTaskError
                    font.pixelSize: CP.pixelSizeSmall
                }
            }
        }
    }

    MouseArea {
        id: mouseArea
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: infoTab.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: {
            if (infoTab.enabled && typeof infoTab.onClicked === "function")
                infoTab.onClicked()
        }
    }

    states: [
        State { name: "active"; PropertyChanges { target: d; border: CP.colorInfoTabBorder; topMargin: 2; bottomMargin: 0 } },
        State { name: "disabled"; PropertyChanges { target: d; border: CP.colorInfoTabBorder; topMargin: 2; bottomMargin: 0 } },
        State { name: "hovered"; PropertyChanges { target: d; border: CP.colorInfoTabBorderHovered; topMargin: 0; bottomMargin: 2 } },
        State { name: "pressed"; PropertyChanges { target: d; border: CP.colorInfoTabBorderPressed; topMargin: 2; bottomMargin: 0 } }
    ]

    transitions: Transition {
        ColorAnimation { duration: CP.OVButtonAnimationSpeed }
        NumberAnimation { properties: "topMargin,bottomMargin"; duration: CP.OVButtonAnimationSpeed }
    }
}
