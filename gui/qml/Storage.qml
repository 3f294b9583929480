import QtQuick 2.8
import QtQuick.Controls 2.1
import ov.customFonts 1.0
import ov.qt.userRoles 1.0
import ov.qt.application.backupInfo 1.0
import "CommonProperties.js" as CP

// Storage page: every object the protection moved to the backup storage, with its detection and
// details, marked one by one or all at once and restored or removed. The page reads the storage
// anew each time it opens (its model goes with it) and is blocked while a restore or removal runs.
Page {
    id: storagePage

    readonly property bool mayMark: serviceConnection.currentUserRole !== UserRoles.Auditor
    // The group box: unchecked, checked or partly checked, from the marks of the rows.
    property int groupState: Qt.Unchecked

    function updateGroupState() {
        var marks = backupModel.getToRemoveAll()
        groupState = marks === 0 ? Qt.Unchecked : marks === 1 ? Qt.Checked : Qt.PartiallyChecked
    }

    enabled: !backupModel.storageIsBusy

    header: OVPageHeader {
        objectName: "pageHeader"
        title: qsTrId("header-Storage")
    }

    BackupInfoModel {
        id: backupModel
        objectName: "backupModel"
    }

    // The full list arriving (a reset) comes with every row unmarked: no recount for it.
    Connections {
        target: backupModel
        function onRowsInserted() { storagePage.updateGroupState() }
        function onRowsRemoved() { storagePage.updateGroupState() }
        function onDataChanged() { storagePage.updateGroupState() }
    }

    OVLabel {
        objectName: "emptyLabel"
        anchors.fill: parent
        visible: backupModel.backupSize === 0
        textValue: qsTrId("storage-No objects in Storage")
        color: CP.colorLightGray
        font.pixelSize: 18
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.Wrap
    }

    OVScrollableListView {
        id: list
        objectName: "storageList"
        anchors.fill: parent
        visible: backupModel.backupSize > 0
        // Rows scrolled out of the list would otherwise be drawn over the page and window headers.
        clip: true
        spacing: 0
        model: backupModel
        headerPositioning: ListView.OverlayHeader
        delegate: StorageItemDelegate {
            width: list.width
            mayMark: storagePage.mayMark
            onMarkClicked: backupModel.setToRemove(row, checked)
        }
        header: Rectangle {
            objectName: "listHeader"
            width: list.width
            height: 32 + 20 + 8
            z: 2
            color: CP.colorBackgroundWhite

            Item {
                anchors.fill: parent
                anchors.leftMargin: 20
                anchors.rightMargin: 24
                anchors.topMargin: 20
                anchors.bottomMargin: 8

                OVCheckBox {
                    id: groupBox
                    objectName: "groupBox"
                    anchors.left: parent.left
                    anchors.right: restoreButton.left
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    checkState: storagePage.groupState
                    enabled: storagePage.mayMark
                    text: qsTrId("storage-Total number of objects in Storage: ") + backupModel.backupSize
                    font.family: RobotoFonts.robotoMedium.fontName
                    font.weight: Font.Medium
                    font.pixelSize: CP.pixelSizeLarge
                    // Checked unmarks every row; unchecked or partly checked marks them all.
                    nextCheckState: function() {
                        return storagePage.groupState === Qt.Checked ? Qt.Unchecked : Qt.Checked
                    }
                    onClicked: {
                        backupModel.setToRemoveAll(checkState === Qt.Checked)
                        // The box follows the rows again, not the click.
                        checkState = Qt.binding(function() { return storagePage.groupState })
                    }
                }
                OVButton {
                    id: restoreButton
                    objectName: "restoreButton"
                    anchors.right: removeButton.left
                    anchors.rightMargin: 8
                    width: 120
                    height: parent.height
                    text: qsTrId("button-Restore")
                    enabled: storagePage.groupState !== Qt.Unchecked
                    onClicked: backupModel.restoreFromBackup()
                }
                OVButton {
                    id: removeButton
                    objectName: "removeButton"
                    anchors.right: parent.right
                    width: 96
                    height: parent.height
                    invertColors: true
                    text: qsTrId("button-Remove")
                    enabled: storagePage.groupState !== Qt.Unchecked
                    onClicked: backupModel.removeFromBackup()
                }
            }
        }
    }

    OVBusyIndicator {
        objectName: "busyIndicator"
        anchors.centerIn: list
        width: 120
        height: 120
        borderWidth: 9
        running: backupModel.storageIsBusy
        visible: running
    }
}
