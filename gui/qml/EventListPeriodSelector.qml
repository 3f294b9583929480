import QtQuick 2.8
import QtQuick.Controls 2.1
import "CommonProperties.js" as CP

// The period kind (day to the entire period) and the arrows that step the shown period into the
// past or the future.
Item {
    id: selector

    property string periodText: ""
    property var canBePeriodIncreased: true
    property var canBePeriodDecreased: true
    // [{name, value}], in the order of the entries.
    property var periods: []
    property var currentPeriod

    signal buttonFuturePressed()
    signal buttonPastPressed()

    // Selects the first entry whose value equals value (loosely: enumeration values and numbers
    // compare equal), or none.
    function selectValue(value) {
        var found = -1
        for (var i = 0; i < periods.length; ++i) {
            if (periods[i].value == value) {
                found = i
                break
            }
        }
        periodBox.currentIndex = found
        // A var property announces every write: only a real change is a new period.
        if (found >= 0 && currentPeriod !== periods[found].value)
            currentPeriod = periods[found].value
    }

    implicitWidth: row.implicitWidth
    implicitHeight: 24

    ListModel { id: periodEntries }

    Component.onCompleted: {
        for (var i = 0; i < periods.length; ++i)
            periodEntries.append({ levelName: periods[i].name, levelValue: periods[i].value })
        selectValue(currentPeriod)
    }

    Row {
        id: row
        height: parent.height

        OVLabel {
            objectName: "periodCaption"
            anchors.verticalCenter: parent.verticalCenter
            textValue: qsTrId("reports-Period:")
            color: CP.colorCommonBlack
            font.pixelSize: CP.pixelSizeSmall
        }
        Item { width: 8; height: 1 }
        OVComboBox {
            id: periodBox
            objectName: "periodBox"
            anchors.verticalCenter: parent.verticalCenter
            width: 128
            height: 24
            textRole: "levelName"
            model: periodEntries
            borderColor: CP.colorButtonBorderGray
            borderWidth: 1
            font.pixelSize: CP.pixelSizeSmall
            onActivated: {
                if (selector.currentPeriod !== periodEntries.get(index).levelValue)
                    selector.currentPeriod = periodEntries.get(index).levelValue
            }
        }
        Item { width: 4; height: 1 }
        OVButton {
            objectName: "pastButton"
            anchors.verticalCenter: parent.verticalCenter
            width: 16
            height: 16
            text: ""
            border.width: 0
            color: "transparent"
            image: "icon-arrow-left-normal"
            imageHover: "icon-arrow-left-hover"
            imagePressed: "icon-arrow-left-pressed"
            imageDisabled: "icon-arrow-left-disabled"
            enabled: selector.canBePeriodDecreased === true
            onClicked: selector.buttonPastPressed()
        }
        Item { width: 8; height: 1 }
        OVLabel {
            objectName: "periodText"
            anchors.verticalCenter: parent.verticalCenter
            width: 230
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            textValue: selector.periodText
            font.pixelSize: CP.pixelSizeSmall
        }
        Item { width: 8; height: 1 }
        OVButton {
            objectName: "futureButton"
            anchors.verticalCenter: parent.verticalCenter
            width: 16
            height: 16
            text: ""
            border.width: 0
            color: "transparent"
            image: "icon-arrow-right-normal"
            imageHover: "icon-arrow-right-hover"
            imagePressed: "icon-arrow-right-pressed"
            imageDisabled: "icon-arrow-right-disabled"
            enabled: selector.canBePeriodIncreased === true
            onClicked: selector.buttonFuturePressed()
        }
    }
}
