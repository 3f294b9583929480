import QtQuick 2.8
import ov.customFonts 1.0
import "CommonProperties.js" as CP

// Text of the product's look. Shows textValue as plain text (data from outside never becomes markup).
// A link label turns a click into linkActivated(linkValue); by default that opens the named help link.
Text {
    id: label

    property bool link: false
    property string textValue: ""
    property string linkValue: " "
    property var whenClicked: function() { urlHelper.OpenUrlExternally(label.linkValue) }

    text: textValue
    textFormat: Text.PlainText
    font.family: RobotoFonts.robotoRegular.fontName
    font.weight: Font.Normal
    font.pixelSize: CP.pixelSizeMedium
    font.hintingPreference: Font.PreferNoHinting
    color: link ? CP.colorLink : CP.colorCommonGray
    renderType: Text.NativeRendering
    horizontalAlignment: Text.AlignLeft
    verticalAlignment: Text.AlignVCenter
    lineHeight: 1.2

    onLinkActivated: {
        if (typeof label.whenClicked === "function")
            label.whenClicked()
    }

    MouseArea {
        id: linkArea
        anchors.fill: parent
        enabled: label.link
        visible: label.link
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: label.linkActivated(label.linkValue)
    }
}
