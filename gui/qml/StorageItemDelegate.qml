import QtQuick 2.8
import QtQuick.Controls 2.1
import "CommonProperties.js" as CP

// One stored object of the storage page: its mark with the detection's name, the text of its last
// failed restore in red, and its details in grey. Everything shown is the service's data, plain text.
ItemDelegate {
    id: row

    property bool mayMark: true
    signal markClicked(int row, bool checked)

    background: null
    padding: 0
    height: content.height

    contentItem: Item {}

    Column {
        id: content
        x: 20
        width: row.width - 20 - 24
        spacing: 0

        OVCheckBox {
            id: mark
            objectName: "rowBox"
            width: parent.width
            text: detectName
            checkState: toRemove ? Qt.Checked : Qt.Unchecked
            enabled: row.mayMark
            nextCheckState: function() { return toRemove ? Qt.Unchecked : Qt.Checked }
            onClicked: {
                row.markClicked(index, checkState === Qt.Checked)
                // The box shows the model's mark, not the click.
                checkState = Qt.binding(function() { return toRemove ? Qt.Checked : Qt.Unchecked })
            }
        }
        Column {
            x: mark.leftPadding + mark.indicator.width + mark.spacing + mark.textLeftPadding
            spacing: 2
            bottomPadding: 8

            OVLabel {
                objectName: "errorLabel"
                visible: errorInfo !== ""
                width: 669
                textValue: errorInfo
                wrapMode: Text.WrapAnywhere
                font.pixelSize: CP.pixelSizeSmall
                color: CP.colorCommonRed
            }
            Repeater {
                model: additionalInfo
                OVLabel {
                    objectName: "detailLabel"
                    width: 669
                    textValue: modelData
                    wrapMode: Text.WrapAnywhere
                    font.pixelSize: CP.pixelSizeSmall
                    color: CP.colorLightGray
                }
            }
        }
    }
}
