import QtQuick 2.8
import ov.customFonts 1.0

// One titled block of statistic rows: the label at the left and the counter at the right.
Item {
    id: block

    property string statTitle: "ComponentStatistics"
    property var statData: ListModel {}

    OVLabel {
        id: titleLabel
        objectName: "statTitle"
        textValue: block.statTitle
        color: "#333333"
        font.pixelSize: 14
        font.family: RobotoFonts.robotoMedium.fontName
        font.weight: Font.Medium
    }

    ListView {
        id: rows
        objectName: "statRows"
        anchors.top: titleLabel.bottom
        anchors.topMargin: 12
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.rightMargin: 56
        anchors.bottom: parent.bottom
        boundsBehavior: Flickable.StopAtBounds
        interactive: contentHeight > height
        clip: true
        spacing: 2
        model: block.statData

        delegate: Item {
            width: rows.width
            height: Math.max(nameLabel.height, valueLabel.height)
            OVLabel {
                id: nameLabel
                objectName: "statName"
                anchors.left: parent.left
                width: parent.width - valueLabel.width - 8
                textValue: model.statName !== undefined ? model.statName : ""
                color: "#000000"
                font.pixelSize: 13
                wrapMode: Text.WordWrap
            }
            OVLabel {
                id: valueLabel
                objectName: "statValue"
                anchors.right: parent.right
                // The counter as a whole number, never in exponent form.
                textValue: model.statValue !== undefined ? Number(model.statValue).toFixed(0) : ""
                color: "#000000"
                font.pixelSize: 13
            }
        }
    }
}
