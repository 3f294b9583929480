import QtQuick 2.8
import "CommonProperties.js" as CP

// One text cell of the event table: the text elided in the middle, 8 pixels in from the left.
Rectangle {
    id: cell

    property int cellWidth: 100
    property string cellText: ""

    width: cellWidth
    height: parent ? parent.height : 18
    color: "transparent"
    anchors.verticalCenter: parent ? parent.verticalCenter : undefined

    OVLabel {
        objectName: "cellLabel"
        x: 8
        width: Math.max(0, cell.width - 16)
        anchors.verticalCenter: parent.verticalCenter
        textValue: cell.cellText
        font.pixelSize: CP.pixelSizeSmall
        elide: Text.ElideMiddle
        maximumLineCount: 1
    }
}
