import QtQuick 2.8
import "CommonProperties.js" as CP

// Two-state button. A click only asks for the other state (toggled); the page decides and sets active.
OVButton {
    id: toggleButton

    property string textActive: "Active"
    property string textInactive: "Inactive"
    property bool active: false

    signal toggled(bool state)

    implicitWidth: CP.TaskActionsButtonWidth
    text: active ? textActive : textInactive
    invertColors: !active

    onClicked: toggleButton.toggled(!toggleButton.active)
}
