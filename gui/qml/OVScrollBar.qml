import QtQuick 2.8
import QtQuick.Controls 2.1
import "CommonProperties.js" as CP

// Thin scroll bar: a 5-pixel track inside 9 and 2 pixels of padding, shown only while the content
// does not fit.
ScrollBar {
    id: control

    readonly property bool isVertical: orientation === Qt.Vertical
    readonly property bool needed: size < 1.0

    active: true
    hoverEnabled: true
    implicitWidth: 16
    implicitHeight: 16
    leftPadding: isVertical ? 9 : 0
    rightPadding: isVertical ? 2 : 0
    topPadding: isVertical ? 0 : 9
    bottomPadding: isVertical ? 0 : 2

    contentItem: Rectangle {
        objectName: "handle"
        implicitWidth: 5
        implicitHeight: 5
        visible: control.needed
        color: control.pressed ? CP.colorScrollContentPressed
                               : control.hovered ? CP.colorScrollContentHovered : CP.colorScrollContent
    }

    background: Item {
        visible: control.needed

        Rectangle {
            objectName: "track"
            x: control.leftPadding
            y: control.topPadding
            width: parent.width - control.leftPadding - control.rightPadding
            height: parent.height - control.topPadding - control.bottomPadding
            color: CP.colorScrollBackground
        }
        // The outer edge: a transparent line with a white one inside it.
        Rectangle {
            color: "transparent"
            x: control.isVertical ? control.leftPadding - 2 : 0
            y: control.isVertical ? 0 : control.topPadding - 2
            width: control.isVertical ? 1 : parent.width
            height: control.isVertical ? parent.height : 1
        }
        Rectangle {
            color: "#FFFFFF"
            x: control.isVertical ? control.leftPadding - 1 : 0
            y: control.isVertical ? 0 : control.topPadding - 1
            width: control.isVertical ? 1 : parent.width
            height: control.isVertical ? parent.height : 1
        }
    }
}
