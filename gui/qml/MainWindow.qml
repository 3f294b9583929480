import QtQuick 2.8
import QtQuick.Controls 2.1
import ov.qt.userRoles 1.0
import ov.qt.application.appInfo 1.0
import "CommonProperties.js" as CP
import "CommonFunctions.js" as CF

// Home page: the protection status with its issues, the last scan and update, and the way to the
// other pages.
Page {
    id: homePage

    antialiasing: true

    readonly property bool storageAndSettingsAllowed: serviceConnection.currentUserRole !== UserRoles.User

    // A tab's text: its first line, and the second under it when there is one (a scan that never
    // ran has no result, databases of no known state no text).
    function infoLines(first, second) {
        var text = CF.getStringValue(first)
        var more = CF.getStringValue(second)
        return more === "" ? text : text + "\n" + more
    }

    AppInfoModel {
        id: appInfoModel
        objectName: "appInfoModel"
        onCustomScanStarted: {
            var appWindow = CF.getAppWindow()
            if (appWindow)
                appWindow.openWindow()
            stack.push("ScanTasks")
        }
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

        state: appInfoModel.dangerLevel === AppInfoModel.Critical ? "Critical"
             : appInfoModel.dangerLevel === AppInfoModel.Warning ? "Warning" : "OK"

        // The pictures not shown at first are decoded off the GUI thread: they are only needed once
        // the danger level changes, and decoding them would hold the window's first frame back.
        Image { id: pictureOk; objectName: "infotab"; anchors.fill: parent; source: "infotab"; opacity: 1; scale: 1 }
        Image { id: pictureWarning; objectName: "infotab-warning"; anchors.fill: parent; source: "infotab-warning"; asynchronous: true; opacity: 0; scale: 1.2 }
        Image { id: pictureCritical; objectName: "infotab-critical"; anchors.fill: parent; source: "infotab-critical"; asynchronous: true; opacity: 0; scale: 1.2 }

        Image {
            id: statusIcon
            objectName: "statusIcon"
            anchors.centerIn: parent
            anchors.verticalCenterOffset: -32
            source: "status-ok"
        }

        OVLabel {
            objectName: "issuesLabel"
            y: 216
            anchors.horizontalCenter: parent.horizontalCenter
            width: parent.width - 32
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            textValue: CF.getStringValue(appInfoModel.issuesInfo)
            font.pixelSize: CP.pixelSizeLarge
            color: "#FFFFFF"
            lineHeight: 1.3
        }

        MouseArea {
            id: statusMouseArea
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: stack.push("ProtectionState")
        }

        states: [
            State {
                name: "OK"
                PropertyChanges { target: pictureOk; opacity: 1; scale: 1 }
                PropertyChanges { target: pictureWarning; opacity: 0; scale: 1.2 }
                PropertyChanges { target: pictureCritical; opacity: 0; scale: 1.2 }
                PropertyChanges { target: statusIcon; source: "status-ok" }
            },
            State {
                name: "Warning"
                PropertyChanges { target: pictureOk; opacity: 0; scale: 1.2 }
                PropertyChanges { target: pictureWarning; opacity: 1; scale: 1 }
                PropertyChanges { target: pictureCritical; opacity: 0; scale: 1.2 }
                PropertyChanges { target: statusIcon; source: "status-warning" }
            },
            State {
                name: "Critical"
                PropertyChanges { target: pictureOk; opacity: 0; scale: 1.2 }
                PropertyChanges { target: pictureWarning; opacity: 0; scale: 1.2 }
                PropertyChanges { target: pictureCritical; opacity: 1; scale: 1 }
                PropertyChanges { target: statusIcon; source: "status-critical" }
            }
        ]

        transitions: Transition {
            NumberAnimation { properties: "opacity,scale"; duration: 1000; easing.type: Easing.InOutQuad }
        }
    }

    Column {
        id: grid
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
                title: qsTrId("info tab-Scan")
                imageSource: "protection-rest"
                enabled: appInfoModel.scanInfoAvailable
                infoText: homePage.infoLines(appInfoModel.infoLastScanTime,
                                                   appInfoModel.infoScanResultIsError ? "" : appInfoModel.infoLastScanResult)
                errorText: appInfoModel.infoScanResultIsError ? CF.getStringValue(appInfoModel.infoLastScanResult) : ""
                onClicked: function() { stack.push("ScanTasks") }
            }

            OVInfoTab {
                id: updateTab
                objectName: "updateTab"
                anchors.right: parent.right
                title: qsTrId("info tab-Update")
                imageSource: "update-rest"
                enabled: appInfoModel.updateInfoAvailable
                infoText: homePage.infoLines(appInfoModel.infoLastUpdateTime,
                                                   appInfoModel.infoDatabasesIsError ? "" : appInfoModel.infoDatabasesState)
                errorText: appInfoModel.infoDatabasesIsError ? CF.getStringValue(appInfoModel.infoDatabasesState) : ""
                onClicked: function() { stack.push("UpdateTasks") }
            }
        }

        // Four buttons spread over the width.
        Item {
            id: buttonRow
            width: parent.width
            height: 32

            OVButton {
                objectName: "reportsButton"
                x: 0 * (buttonRow.width - 166) / 3
                width: 166
                textMargin: 1
                text: qsTrId("button-Reports")
                image: "reports-normal"
                imageHover: "reports-hover"
                imagePressed: "reports-pressed"
                onClicked: stack.push("Reports")
            }
            OVButton {
                objectName: "storageButton"
                x: 1 * (buttonRow.width - 166) / 3
                width: 166
                textMargin: 1
                enabled: homePage.storageAndSettingsAllowed
                text: qsTrId("button-Storage")
                image: "storage-normal"
                imageHover: "storage-hover"
                imagePressed: "storage-pressed"
                onClicked: stack.push("Storage")
            }
            OVButton {
                objectName: "settingsButton"
                x: 2 * (buttonRow.width - 166) / 3
                width: 166
                textMargin: 1
                enabled: homePage.storageAndSettingsAllowed
                text: qsTrId("button-Settings")
                image: "settings-normal"
                imageHover: "settings-hover"
                imagePressed: "settings-pressed"
                onClicked: stack.pushWithParams("Settings", { "showTavEula": false })
            }
            OVButton {
                objectName: "supportButton"
                x: 3 * (buttonRow.width - 166) / 3
                width: 166
                textMargin: 1
                text: qsTrId("button-Support")
                image: "support-normal"
                imageHover: "support-hover"
                imagePressed: "support-pressed"
                onClicked: stack.push("Support")
            }
        }
    }

    footer: Rectangle {
        objectName: "footer"
        height: 32
        color: CP.colorMainFooter
    }
}
