import QtQuick 2.8
import "CommonProperties.js" as CP

// Spinning ring drawn as two clipped halves that sweep in turn.
Row {
    id: indicator

    property int loadtimer: 1500
    property color borderColor: CP.controlBusyIndicatorColor
    property int borderWidth: 2
    property bool running: false

    width: 16
    height: 16
    visible: running

    // Left half: shows a right half-ring that turns through it.
    Item {
        id: firstHalf
        objectName: "firstHalf"
        width: indicator.width / 2
        height: indicator.height
        clip: true

        Item {
            id: firstRotor
            width: indicator.width
            height: indicator.height
            rotation: 180

            Item {
                x: parent.width / 2
                width: parent.width / 2
                height: parent.height
                clip: true
                Rectangle {
                    x: -parent.width
                    width: indicator.width
                    height: indicator.height
                    radius: width / 2
                    color: "transparent"
                    border.width: indicator.borderWidth
                    border.color: indicator.borderColor
                }
            }
        }
    }

    // Right half: shows a left half-ring that turns through it.
    Item {
        id: secondHalf
        objectName: "secondHalf"
        width: indicator.width / 2
        height: indicator.height
        clip: true

        Item {
            id: secondRotor
            x: -parent.width
            width: indicator.width
            height: indicator.height
            rotation: 180

            Item {
                width: parent.width / 2
                height: parent.height
                clip: true
                Rectangle {
                    width: indicator.width
                    height: indicator.height
                    radius: width / 2
                    color: "transparent"
                    border.width: indicator.borderWidth
                    border.color: indicator.borderColor
                }
            }
        }
    }

    SequentialAnimation {
        id: spin
        objectName: "animation"
        running: indicator.visible && indicator.running
        loops: Animation.Infinite

        PropertyAction { target: firstHalf; property: "visible"; value: false }
        RotationAnimation {
            target: secondRotor; from: 180; to: 360; direction: RotationAnimation.Clockwise
            duration: indicator.loadtimer / 2
        }
        PropertyAction { target: firstHalf; property: "visible"; value: true }
        RotationAnimation {
            target: firstRotor; from: 180; to: 360; direction: RotationAnimation.Clockwise
            duration: indicator.loadtimer / 2
        }
    }
}
