import QtQuick 2.8
import QtQuick.Controls 2.1
import ov.customFonts 1.0
import "CommonProperties.js" as CP

CheckBox {
    id: control

    property int textLeftPadding: 0

    tristate: true
    checkState: Qt.Unchecked
    spacing: 10
    leftPadding: 0
    font.family: RobotoFonts.robotoRegular.fontName
    font.weight: Font.Normal
    font.pixelSize: CP.pixelSizeMedium

    indicator: Item {
        implicitWidth: 14
        implicitHeight: 15
        x: control.mirrored ? control.width - width - control.rightPadding : control.leftPadding
        y: control.topPadding + (control.availableHeight - height) / 2

        Image {
            objectName: "indicatorImage"
            anchors.fill: parent
            visible: control.checkState !== Qt.PartiallyChecked
            source: !control.enabled ? "checkbox-disabled"
                                     : control.checkState === Qt.Checked ? "checkbox-checked" : "checkbox-empty"
        }

        Rectangle {
            objectName: "partialMark"
            anchors.fill: parent
            visible: control.checkState === Qt.PartiallyChecked
            color: "#FFFFFF"
            border.width: 4
            border.color: CP.colorCheckBoxPartiallyChecked
        }
    }

    contentItem: OVLabel {
        objectName: "label"
        textValue: control.text
        leftPadding: control.mirrored ? 0 : control.indicator.width + control.spacing + control.textLeftPadding
        rightPadding: control.mirrored ? control.indicator.width + control.spacing + control.textLeftPadding : 0
        horizontalAlignment: control.mirrored ? Text.AlignRight : Text.AlignLeft
        elide: control.mirrored ? Text.ElideLeft : Text.ElideRight
        // The text takes the box's font: the regular face at 14 px unless a page sets another.
        font.family: control.font.family
        font.weight: control.font.weight
        font.pixelSize: control.font.pixelSize
        color: control.enabled ? CP.colorCommonGray : CP.colorTextGrayDisabled
    }
}
