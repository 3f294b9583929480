import QtQuick 2.8
import "CommonProperties.js" as CP

// Arrow that opens and closes a section.
Item {
    id: expander

    property bool expanded: false

    signal clicked()
    signal toggled()

    implicitWidth: 25
    implicitHeight: 20
    width: implicitWidth
    height: implicitHeight

    onToggled: expanded = !expanded

    state: mouseArea.pressed ? "pressed" : mouseArea.containsMouse ? "hovered" : "active"

    Item {
        id: arrow
        anchors.fill: parent
        anchors.leftMargin: 3
        anchors.rightMargin: 1
        anchors.topMargin: expander.expanded ? 1 : 2
        anchors.bottomMargin: expander.expanded ? 2 : 1
        rotation: expander.expanded ? 180 : 0

        Image { id: imageNormal; objectName: "imageNormal"; anchors.fill: parent; fillMode: Image.Pad; source: "path"; opacity: 1 }
        Image { id: imageHovered; objectName: "imageHover"; anchors.fill: parent; fillMode: Image.Pad; source: "path-hover"; opacity: 0 }
        Image { id: imagePressed; objectName: "imagePressed"; anchors.fill: parent; fillMode: Image.Pad; source: "path-pressed"; opacity: 0 }
    }

    MouseArea {
        id: mouseArea
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: expander.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: {
            expander.clicked()
            expander.expanded = !expander.expanded
        }
    }

    states: [
        State { name: "active"; PropertyChanges { target: imageNormal; opacity: 1 } },
        State {
            name: "hovered"
            PropertyChanges { target: imageNormal; opacity: 0 }
            PropertyChanges { target: imageHovered; opacity: 1 }
        },
        State {
            name: "pressed"
            PropertyChanges { target: imageNormal; opacity: 0 }
            PropertyChanges { target: imagePressed; opacity: 1 }
        }
    ]

    transitions: Transition {
        NumberAnimation { property: "opacity"; duration: CP.OVButtonAnimationSpeed }
    }
}
