import QtQuick 2.8

// A picture that acts as a small button.
Item {
    id: picButton

    property string source: "remove-rest"

    signal clicked()

    implicitWidth: 10
    implicitHeight: 10
    width: implicitWidth
    height: implicitHeight

    Image {
        objectName: "image"
        anchors.fill: parent
        source: picButton.source
        opacity: picButton.enabled ? 1.0 : 0.3
    }

    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: picButton.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: picButton.clicked()
    }
}
