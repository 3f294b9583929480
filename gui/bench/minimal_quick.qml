import QtQuick 2.8
import QtQuick.Window 2.2

// A frameless window of the main window's size with a title bar, a coloured status area and text.
Window {
    id: window
    visible: true
    width: 735
    height: 540
    flags: Qt.Window | Qt.FramelessWindowHint
    color: "#FFFFFF"
    title: "minimal"

    function updateAll(item) {
        item.update()
        for (var i = 0; i < item.children.length; ++i)
            updateAll(item.children[i])
    }

    Timer {
        running: repaintTimer
        repeat: true
        triggeredOnStart: true
        interval: window.active ? 1000 : 100
        onTriggered: window.updateAll(window.contentItem)
    }

    Rectangle {
        id: header
        anchors.top: parent.top
        width: parent.width
        height: 32
        color: "#2E2E2E"
        Text { anchors.verticalCenter: parent.verticalCenter; x: 32; text: "minimal"; color: "#FFFFFF" }
    }
    Rectangle {
        anchors.top: header.bottom
        width: parent.width
        height: 360
        color: "#009A82"
        Text { anchors.centerIn: parent; text: "Nothing to do"; color: "#FFFFFF"; font.pixelSize: 18 }
    }
}
