import QtQuick 2.8
import QtQuick.Controls 2.1
import ov.customFonts 1.0
import "CommonProperties.js" as CP

// A button that looks like a link.
Button {
    id: control

    padding: 0
    leftPadding: 0
    rightPadding: 0
    topPadding: 0
    bottomPadding: 0
    font.family: RobotoFonts.robotoRegular.fontName
    font.weight: Font.Normal
    font.pixelSize: CP.pixelSizeSmall

    contentItem: OVLabel {
        objectName: "label"
        textValue: control.text
        font.pixelSize: CP.pixelSizeSmall
        color: CP.colorLink
        opacity: control.enabled ? 1.0 : 0.3
    }

    background: Item {}

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.NoButton
        cursorShape: Qt.PointingHandCursor
    }
}
