import QtQuick 2.8
import QtQuick.Controls 2.1
import ov.qt.application.protectionStateInfo 1.0
import "CommonProperties.js" as CP

// The protection centre: every issue that needs the user's attention with the action that resolves
// it, or a green "no issues" view when there is none. The rows follow the service through the
// model; the page only listens to their coming and going.
Page {
    id: protectionStatePage
    objectName: "protectionStatePage"

    property bool protectionStateOk: protectionStateModel.rowCount() === 0

    function updateProtectionStateOk() {
        protectionStateOk = protectionStateModel.rowCount() === 0
    }

    ProtectionStateModel {
        id: protectionStateModel
        objectName: "protectionStateModel"
        onRowsInserted: protectionStatePage.updateProtectionStateOk()
        onRowsRemoved: protectionStatePage.updateProtectionStateOk()
        onModelReset: protectionStatePage.updateProtectionStateOk()
    }

    header: OVPageHeader {
        objectName: "pageHeader"
        title: qsTrId("header-Protection center")
    }

    Column {
        id: emptyView
        objectName: "emptyView"
        visible: protectionStatePage.protectionStateOk
        anchors.centerIn: parent
        anchors.verticalCenterOffset: -20
        spacing: 24

        Image {
            objectName: "statusOkImage"
            anchors.horizontalCenter: parent.horizontalCenter
            source: "status-ok-green"
        }

        OVLabel {
            objectName: "noIssuesLabel"
            anchors.horizontalCenter: parent.horizontalCenter
            horizontalAlignment: Text.AlignHCenter
            textValue: qsTrId("protection center-There are no issues")
            font.pixelSize: CP.pixelSizeEmptyStatusSmall
            color: CP.colorLightGray
        }
    }

    OVScrollableListView {
        id: issuesList
        objectName: "issuesList"
        anchors.fill: parent
        visible: !protectionStatePage.protectionStateOk
        model: protectionStateModel

        delegate: ProtectionIssueDelegate {
            width: issuesList.width
            issuesModel: protectionStateModel
        }

        // Issue ids are unique: every row gets a line of its own above it.
        section.property: "issueId"
        section.delegate: Item {
            objectName: "sectionLine"
            width: issuesList.width
            height: 3

            OVLineBreak {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.leftMargin: 20
                anchors.rightMargin: 20
                anchors.verticalCenter: parent.verticalCenter
                color: CP.colorControlLightGray
            }
        }
    }
}
