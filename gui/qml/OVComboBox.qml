import QtQuick 2.8
import QtQuick.Controls 2.1
import "CommonProperties.js" as CP

ComboBox {
    id: control

    property color borderColor: "transparent"
    property int borderWidth: 0

    implicitWidth: 120
    implicitHeight: 20
    padding: 6
    leftPadding: 6
    rightPadding: 6
    topPadding: 6
    bottomPadding: 6
    currentIndex: 0

    // The text of an entry: its textRole field, or the entry itself when no role is set.
    function entryText(modelData, modelObject) {
        if (!control.textRole)
            return modelData === undefined || modelData === null ? "" : String(modelData)
        var source = Array.isArray(control.model) ? modelData : modelObject
        var value = source ? source[control.textRole] : undefined
        return value === undefined || value === null ? "" : String(value)
    }

    background: Rectangle {
        color: "transparent"
        border.color: control.borderColor
        border.width: control.borderWidth
    }

    indicator: Image {
        objectName: "indicator"
        width: 9
        height: 5
        source: "comboboxIndicator"
        x: control.mirrored ? control.leftPadding : control.width - width - control.rightPadding
        y: control.topPadding + (control.availableHeight - height) / 2
        opacity: control.enabled ? 1.0 : 0.3
    }

    contentItem: OVLabel {
        objectName: "displayLabel"
        textValue: control.displayText
        leftPadding: control.mirrored ? control.indicator.width + 4 : 0
        rightPadding: control.mirrored ? 0 : control.indicator.width + 4
        font.pixelSize: CP.pixelSizeSmall
        color: CP.comboBoxHeaderTextColor
        elide: Text.ElideRight
        opacity: control.enabled ? 1.0 : 0.3
    }

    delegate: MenuItem {
        id: entry
        width: control.popup.width
        contentItem: OVLabel {
            // modelData exists only for some kinds of model (not for a list model of several
            // roles): looked up by name it would throw and leave the entry blank.
            textValue: control.entryText(typeof modelData === "undefined" ? undefined : modelData, model)
            font.pixelSize: CP.pixelSizeSmall
            elide: Text.ElideRight
        }
        background: Rectangle {
            color: control.highlightedIndex === index ? CP.comboBoxFocusLightColor : "transparent"
        }
    }

    popup: Popup {
        y: control.height - (control.visualFocus ? 0 : 1)
        width: control.width
        implicitHeight: contentItem.implicitHeight + topPadding + bottomPadding
        padding: 1

        contentItem: ListView {
            clip: true
            interactive: false
            implicitHeight: contentHeight
            model: control.popup.visible ? control.delegateModel : null
            currentIndex: control.highlightedIndex
        }

        background: Rectangle {
            color: CP.comboBoxBackgroundColor
            border.color: CP.comboBoxFocusLightColor
            border.width: 1
        }
    }
}
