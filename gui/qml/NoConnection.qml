import QtQuick 2.8
import QtQuick.Controls 2.1
import ov.qt.application.appInfo 1.0
import "CommonProperties.js" as CP

// The frame of the home page with nothing active, shown while the product is not reachable or
// grants the user no role.
Page {
    id: noConnectionPage

    antialiasing: true

    AppInfoModel {
        id: appInfoModel
        objectName: "appInfoModel"
    }

    Item {
        id: statusArea
        objectName: "statusArea"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        height: 360
        opacity: statusMouseArea.containsMouse ? 0.9 : 1.0

        Behavior on opacity { NumberAnimation { duration: 150 } }

        Image { objectName: "infotab-critical"; anchors.fill: parent; source: "infotab-critical" }

        Image {
            objectName: "statusIcon"
            anchors.centerIn: parent
            anchors.verticalCenterOffset: -32
            source: "status-critical"
        }

        OVLabel {
            objectName: "statusLabel"
            y: 216
            anchors.horizontalCenter: parent.horizontalCenter
            width: parent.width - 32
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            textValue: serviceConnection.isConnectedToProduct
                       ? qsTrId("app info-You do not have access to the application functionality.")
                       : qsTrId("app info-The application is currently unavailable.")
            font.pixelSize: serviceConnection.isConnectedToProduct ? CP.pixelSizeMedium : CP.pixelSizeLarge
            color: "#FFFFFF"
            lineHeight: 1.3
        }

        MouseArea {
            id: statusMouseArea
            anchors.fill: parent
            hoverEnabled: true
        }
    }

    Column {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.bottomMargin: 16
        spacing: 16

        Item {
            width: parent.width
            height: scanTab.height

            // The tabs stand over the status area: a click on a disabled tab must not reach it.
            MouseArea {
                anchors.fill: parent
                hoverEnabled: true
            }

            OVInfoTab {
                id: scanTab
                objectName: "scanTab"
                anchors.left: parent.left
                enabled: false
                title: qsTrId("info tab-Scan")
                imageSource: "protection-rest"
                infoText: ""
                errorText: ""
            }
            OVInfoTab {
                objectName: "updateTab"
                anchors.right: parent.right
                enabled: false
                title: qsTrId("info tab-Update")
                imageSource: "update-rest"
                infoText: ""
                errorText: ""
            }
        }

        // Four buttons spread over the width.
        Item {
            id: buttonRow
            width: parent.width
            height: 32

            OVButton { objectName: "reportsButton"; x: 0 * (buttonRow.width - 166) / 3; width: 166; textMargin: 1; enabled: false; text: qsTrId("button-Reports"); image: "reports-normal" }
            OVButton { objectName: "storageButton"; x: 1 * (buttonRow.width - 166) / 3; width: 166; textMargin: 1; enabled: false; text: qsTrId("button-Storage"); image: "storage-normal" }
            OVButton { objectName: "settingsButton"; x: 2 * (buttonRow.width - 166) / 3; width: 166; textMargin: 1; enabled: false; text: qsTrId("button-Settings"); image: "settings-normal" }
            OVButton { objectName: "supportButton"; x: 3 * (buttonRow.width - 166) / 3; width: 166; textMargin: 1; enabled: false; text: qsTrId("button-Support"); image: "support-normal" }
        }
    }

    footer: Rectangle {
        objectName: "footer"
        height: 32
        color: CP.colorMainFooter
    }
}
