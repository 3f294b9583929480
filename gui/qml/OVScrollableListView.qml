import QtQuick 2.8
import QtQuick.Controls 2.1

ListView {
    id: listView

    focus: true
    boundsBehavior: Flickable.StopAtBounds
    // A row scrolled past the list's top would otherwise be drawn over whatever lies above the list,
    // the page header and the window's title bar among them.
    clip: true

    Component.onCompleted: forceActiveFocus()

    ScrollBar.vertical: OVScrollBar {}

    add: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1.0; duration: 450; easing.type: Easing.OutCubic }
    }
    remove: Transition {
        NumberAnimation { property: "opacity"; to: 0; duration: 200 }
    }
    removeDisplaced: Transition {
        SequentialAnimation {
            PauseAnimation { duration: 200 }
            ParallelAnimation {
                NumberAnimation { properties: "x,y"; duration: 250; easing.type: Easing.OutCubic }
                NumberAnimation { property: "opacity"; to: 1.0; duration: 250 }
            }
        }
    }
}
