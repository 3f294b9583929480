import QtQuick 2.8
import ov.qt.userRoles 1.0
import ov.qt.application.protectionStateInfo 1.0
import "CommonProperties.js" as CP

// One issue of the protection centre: its title, its description and the control of its action.
// The buttons follow the row's `available` and the user's role; the service decides in the end.
// A click on the scan or enable button shows "starting..." and keeps that button disabled for as
// long as this row lives: the row goes once the task has started and the model has refreshed. A
// start that the service refuses leaves the button as it was (the model traces the refusal).
Item {
    id: issueDelegate
    objectName: "issue" + issueId

    // The model whose startTask and stopTask the buttons call.
    property var issuesModel: null

    readonly property int userRole: serviceConnection.currentUserRole
    readonly property bool isUpdateAction: actionsType === ProtectionStateModel.ActionStartUpdate
                                           || actionsType === ProtectionStateModel.ActionStopUpdate
    readonly property bool mayStartComponents: available && (userRole & UserRoles.Admin) !== 0
    // Set by a click on the scan or enable button.
    property bool starting: false

    height: content.height + content.anchors.topMargin

    Column {
        id: content
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        anchors.topMargin: 20
        spacing: 8

        OVLabel {
            objectName: "issueTitleLabel"
            width: parent.width
            wrapMode: Text.WordWrap
            textValue: issueTitle
            font.pixelSize: CP.pixelSizeLarge
            color: CP.colorCommonGray
        }

        OVLabel {
            objectName: "issueDescriptionLabel"
            width: 690
            wrapMode: Text.WordWrap
            textValue: issueDescription
            font.pixelSize: CP.pixelSizeSmall
            color: CP.colorLightGray
        }

        OVButtonAsLink {
            objectName: "storageLink"
            visible: actionsType === ProtectionStateModel.ActionStorageLink
            enabled: issueDelegate.userRole !== UserRoles.User
            text: qsTrId("link-go to Storage")
            onClicked: stack.push("Storage")
        }

        OVButton {
            objectName: "updateButton"
            visible: issueDelegate.isUpdateAction
            width: CP.TaskActionsButtonWidth
            enabled: available && issueDelegate.userRole !== UserRoles.Auditor
            invertColors: actionsType === ProtectionStateModel.ActionStartUpdate
            text: actionsType === ProtectionStateModel.ActionStartUpdate ? qsTrId("button-Start") : qsTrId("button-Stop")
            onClicked: {
                if (actionsType === ProtectionStateModel.ActionStartUpdate)
                    issueDelegate.issuesModel.startTask(taskName)
                else
                    issueDelegate.issuesModel.stopTask(taskName)
            }
        }

        Row {
            objectName: "componentControls"
            visible: scanButton.visible || enableButton.visible
            spacing: 8

            OVButton {
                id: scanButton
                objectName: "scanButton"
                visible: actionsType === ProtectionStateModel.ActionStartScan
                width: CP.TaskActionsButtonWidth
                enabled: issueDelegate.mayStartComponents && !issueDelegate.starting
                invertColors: true
                text: qsTrId("button-Start")
                onClicked: issueDelegate.startComponent()
            }

            OVButton {
                id: enableButton
                objectName: "enableButton"
                visible: actionsType === ProtectionStateModel.ActionEnableComponent
                width: CP.TaskActionsButtonWidth
                enabled: issueDelegate.mayStartComponents && !issueDelegate.starting
                invertColors: true
                text: qsTrId("button-Enable")
                onClicked: issueDelegate.startComponent()
            }

            OVLabel {
                objectName: "startingLabel"
                visible: issueDelegate.starting
                anchors.verticalCenter: parent.verticalCenter
                textValue: qsTrId("protection center-starting...")
                font.pixelSize: CP.pixelSizeSmall
                color: CP.colorLightGray
            }
        }

        Item {
            width: 1
            height: 8
        }
    }

    function startComponent() {
        starting = issuesModel.startTask(taskName) === true
    }
}
