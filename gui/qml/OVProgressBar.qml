import QtQuick 2.8
import QtQuick.Controls 2.1
import "CommonProperties.js" as CP

Row {
    id: progress

    property real value: 20

    spacing: 8

    ProgressBar {
        id: bar
        objectName: "bar"
        from: 0
        to: 100
        value: progress.value
        width: 300
        height: 16
        padding: 0

        // The control sizes its background to itself: the filling is a child of it, or a bar at 0 %
        // (a filling of no width) would be drawn full.
        background: Item {
            implicitWidth: 300
            implicitHeight: 16

            Rectangle {
                objectName: "filled"
                width: bar.visualPosition * bar.width
                height: bar.height
                color: CP.colorControlDarkGreen
            }
        }

        contentItem: Rectangle {
            implicitWidth: 300
            implicitHeight: 16
            color: "transparent"
            border.width: 1
            border.color: CP.colorControlLightGray
        }
    }

    OVLabel {
        objectName: "percent"
        height: bar.height
        // What the bar shows: the value within 0 to 100, rounded down.
        textValue: Math.floor(bar.value) + "%"
        font.pixelSize: CP.pixelSizeSmall
        color: CP.colorLightGray
    }
}
