import QtQuick 2.8
import QtQuick.Controls 2.1
import ov.customFonts 1.0
import "CommonProperties.js" as CP

RadioButton {
    id: control

    property bool boldText: false

    padding: 0
    spacing: 6

    indicator: Image {
        objectName: "indicator"
        width: 14
        height: 14
        x: control.mirrored ? control.width - width - control.rightPadding : control.leftPadding
        y: control.topPadding + (control.availableHeight - height) / 2
        source: (control.down || control.checked) ? (control.enabled ? "radio-checked" : "radio-checked-disabled")
                                                  : (control.enabled ? "radio-empty" : "radio-empty-disabled")
    }

    contentItem: OVLabel {
        objectName: "label"
        textValue: control.text
        leftPadding: control.mirrored ? 20 : control.indicator.width + control.spacing
        rightPadding: control.mirrored ? control.indicator.width + control.spacing : 20
        bottomPadding: 2
        wrapMode: Text.WordWrap
        color: CP.colorCommonBlack
        font.pixelSize: CP.pixelSizeSmall
        font.family: control.boldText ? RobotoFonts.robotoMedium.fontName : RobotoFonts.robotoRegular.fontName
        font.weight: control.boldText ? Font.Medium : Font.Normal
    }
}
