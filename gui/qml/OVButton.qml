import QtQuick 2.8
import "CommonProperties.js" as CP

// Push button of the product's look: an optional icon and a text on a bordered rectangle.
// With invertColors the state's text colour fills the button (the look of a preferred button).
Rectangle {
    id: button

    property string text: "OVButton"
    property int textMargin: 1
    property bool invertColors: false

    property string image: ""
    property string imageHover: image
    property string imagePressed: image
    property string imageDisabled: image

    property color bgColor: CP.OVButtonBackgroundNormal
    property color bgColorHover: CP.OVButtonBackgroundHover
    property color bgColorPressed: CP.OVButtonBackgroundPressed
    property color bgColorDisabled: CP.OVButtonBackgroundDisabled
    property color borderColor: CP.OVButtonBorderNormal
    property color borderColorHover: CP.OVButtonBorderHover
    property color borderColorPressed: CP.OVButtonBorderPressed
    property color borderColorDisabled: CP.OVButtonBorderDisabled
    property color textColor: CP.OVButtonTextNormal
    property color textColorHover: CP.OVButtonTextHover
    property color textColorPressed: CP.OVButtonTextPressed
    property color textColorDisabled: CP.OVButtonTextDisabled

    signal clicked(var event, var self)

    // Forgets a hover that the pointer never ended, as when the window hid under it (Qt then
    // tells the button nothing); the pointer's next move over the button shows the hover again.
    function resetPointerState() {
        d.hoverStale = true
    }

    implicitWidth: 160
    implicitHeight: 32
    width: implicitWidth
    height: implicitHeight

    color: invertColors ? d.text : d.background
    border.width: 1
    border.color: invertColors ? d.text : d.border

    QtObject {
        id: d
        property color background: button.bgColor
        property color border: button.borderColor
        property color text: button.textColor
        property bool hoverStale: false
    }

    state: !button.enabled ? "disabled"
                           : mouseArea.pressed ? "pressed"
                                               : mouseArea.containsMouse && !d.hoverStale ? "hovered" : "active"

    Row {
        id: content
        anchors.centerIn: parent
        spacing: button.text === "" ? 0 : 4

        Item {
            id: icon
            visible: button.image !== "" || button.imageHover !== "" || button.imagePressed !== ""
                     || button.imageDisabled !== ""
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(imageNormal.implicitWidth, imageHovered.implicitWidth,
                            imagePressed.implicitWidth, imageDisabled.implicitWidth)
            height: Math.max(imageNormal.implicitHeight, imageHovered.implicitHeight,
                             imagePressed.implicitHeight, imageDisabled.implicitHeight)

            Image { id: imageNormal; objectName: "imageNormal"; anchors.centerIn: parent; source: button.image; opacity: 1 }
            Image { id: imageHovered; objectName: "imageHover"; anchors.centerIn: parent; source: button.imageHover; opacity: 0 }
            Image { id: imagePressed; objectName: "imagePressed"; anchors.centerIn: parent; source: button.imagePressed; opacity: 0 }
            Image { id: imageDisabled; objectName: "imageDisabled"; anchors.centerIn: parent; source: button.imageDisabled; opacity: 0 }
        }

        OVLabel {
            id: label
            objectName: "label"
            anchors.verticalCenter: parent.verticalCenter
            visible: button.text !== ""
            textValue: button.text
            topPadding: button.textMargin
            font.pixelSize: CP.pixelSizeMedium
            color: button.invertColors ? d.background : d.text
        }
    }

    MouseArea {
        id: mouseArea
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: button.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
        onEntered: d.hoverStale = false
        onPositionChanged: d.hoverStale = false
        onClicked: button.clicked(mouse, button)
    }

    states: [
        State {
            name: "active"
            PropertyChanges { target: d; background: button.bgColor; border: button.borderColor; text: button.textColor }
            PropertyChanges { target: imageNormal; opacity: 1 }
        },
        State {
            name: "disabled"
            PropertyChanges { target: d; background: button.bgColorDisabled; border: button.borderColorDisabled; text: button.textColorDisabled }
            PropertyChanges { target: imageNormal; opacity: 0 }
            PropertyChanges { target: imageDisabled; opacity: 1 }
        },
        State {
            name: "hovered"
            PropertyChanges { target: d; background: button.bgColorHover; border: button.borderColorHover; text: button.textColorHover }
            PropertyChanges { target: imageNormal; opacity: 0 }
            PropertyChanges { target: imageHovered; opacity: 1 }
        },
        State {
            name: "pressed"
            PropertyChanges { target: d; background: button.bgColorPressed; border: button.borderColorPressed; text: button.textColorPressed }
            PropertyChanges { target: imageNormal; opacity: 0 }
            PropertyChanges { target: imagePressed; opacity: 1 }
        }
    ]

    transitions: Transition {
        ColorAnimation { duration: CP.OVButtonAnimationSpeed }
        NumberAnimation { property: "opacity"; duration: CP.OVButtonAnimationSpeed }
    }
}
