import QtQuick 2.8
import QtQuick.Controls 2.1
import ov.qt.userRoles 1.0
import ov.qt.application.taskList 1.0
import "CommonProperties.js" as CP

// One task of the scan or update page: its name with the delete area and the expander, the summary
// and result, the start/stop and report buttons with the progress bar, and, expanded, the
// statistics lines (and on the update task the rollback link). What the buttons offer follows the
// role and the task's state; the service decides all the same.
Item {
    id: taskRow

    // The page's model: its mode, the update task's id, the rollback and the commands.
    property var taskListModel: null

    readonly property int state_: model.currentState
    readonly property bool isAuditor: serviceConnection.currentUserRole === UserRoles.Auditor
    readonly property bool isUpdateTask: taskListModel !== null && model.taskId === taskListModel.defaultUpdateTaskId
    // Rows with nothing to expand.
    readonly property bool shortInfo: model.progressInfo.length === 0 && !isUpdateTask
    property bool expandedByUser: false
    // A task that has just stopped shows itself expanded until the next full reload.
    readonly property bool expanded: model.showFullInfo || expandedByUser

    function canStart(state, permission) {
        return !isAuditor && permission
               && (state === TaskListModel.TaskStateStopped || state === TaskListModel.TaskStateSuspended
                   || state === TaskListModel.TaskStateStarting || state === TaskListModel.TaskStateResuming)
    }
    function canStop(state, permission) {
        return !isAuditor && permission
               && (state === TaskListModel.TaskStateStarted || state === TaskListModel.TaskStateStopping
                   || state === TaskListModel.TaskStatePausing || state === TaskListModel.TaskStateSuspended)
    }
    function running(state) {
        return state === TaskListModel.TaskStateStarted || state === TaskListModel.TaskStateStarting
               || state === TaskListModel.TaskStateStopping || state === TaskListModel.TaskStateResuming
    }
    function toggle() {
        expandedByUser = !expanded
    }
    function showReport() {
        if (stack.getItemName(1) === "Reports") {
            stack.pop()
            stack.pop()
        }
        stack.pushWithParams("Reports", { startupComponentId: model.taskReportType })
    }

    width: ListView.view ? ListView.view.width : implicitWidth
    height: content.height

    Column {
        id: content
        x: 20
        width: taskRow.width - 40

        Item {
            id: titleLine
            objectName: "titleLine"
            width: parent.width
            height: 43

            OVLabel {
                id: nameLabel
                objectName: "taskName"
                anchors.verticalCenter: parent.verticalCenter
                anchors.verticalCenterOffset: 7
                textValue: model.taskName
                elide: Text.ElideRight
                font.pixelSize: CP.pixelSizeMedium
                Component.onCompleted: width = Math.min(paintedWidth, titleLine.width - expander.width - 26)
            }

            MouseArea {
                objectName: "titleClickArea"
                anchors.fill: parent
                visible: !taskRow.shortInfo
                cursorShape: Qt.PointingHandCursor
                onClicked: taskRow.toggle()
            }

            Item {
                id: deleteArea
                objectName: "deleteArea"
                anchors.left: nameLabel.right
                width: 26
                height: parent.height
                visible: !model.cannotBeDeleted && taskRow.state_ === TaskListModel.TaskStateStopped
                enabled: visible

                Image {
                    anchors.centerIn: parent
                    anchors.verticalCenterOffset: 6
                    width: 10
                    height: 10
                    source: "delete-icon"
                }
                MouseArea {
                    objectName: "deleteClickArea"
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: taskRow.taskListModel.deleteTask(model.taskId)
                }
            }

            OVExpander {
                id: expander
                objectName: "expander"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                anchors.verticalCenterOffset: 6
                visible: (taskRow.taskListModel !== null && taskRow.taskListModel.scanTasksMode && !taskRow.shortInfo
                          && taskRow.canStart(taskRow.state_, true))
                         || taskRow.isUpdateTask
                onClicked: taskRow.toggle()
                // The arrow follows the row. The expander flips its own arrow after it has told of
                // the click, which would leave the arrow the other way round than the row: it is set
                // back to the row's.
                Binding on expanded { value: taskRow.expanded }
                onExpandedChanged: if (expanded !== taskRow.expanded) expanded = taskRow.expanded
            }
        }

        Row {
            objectName: "summaryLine"
            width: parent.width
            spacing: 0

            OVLabel {
                id: summaryLabel
                objectName: "summary"
                width: Math.min(implicitWidth, parent.width)
                textValue: model.summary
                           + (model.resultInfo !== "" ? qsTrId("task-description-full-stop-separator") : "")
                font.pixelSize: CP.pixelSizeSmall
                color: CP.colorLightGray
                wrapMode: Text.WordWrap
            }
            OVLabel {
                objectName: "result"
                width: Math.min(implicitWidth, parent.width - summaryLabel.width)
                visible: model.resultInfo !== ""
                textValue: model.resultInfo
                font.pixelSize: CP.pixelSizeSmall
                color: model.resultIsError ? CP.colorAppInfoTaskError : CP.colorLightGray
                wrapMode: Text.WordWrap
            }
        }

        Item { width: 1; height: 9 }

        Row {
            objectName: "buttonLine"
            spacing: 8

            OVButton {
                id: startStopButton
                objectName: "startStopButton"
                width: CP.TaskActionsButtonWidth
                height: 32
                text: taskRow.canStart(taskRow.state_, true) ? qsTrId("button-Start") : qsTrId("button-Stop")
                visible: taskRow.canStart(taskRow.state_, model.showStartButton)
                         || taskRow.canStop(taskRow.state_, model.showStopButton)
                enabled: (taskRow.state_ === TaskListModel.TaskStateStopped && model.canBeStarted)
                         || (taskRow.state_ === TaskListModel.TaskStateStarted && model.canBeStopped)
                onClicked: {
                    if (taskRow.canStart(taskRow.state_, model.canBeStarted))
                        taskRow.taskListModel.startTask(model.taskId)
                    else if (taskRow.canStop(taskRow.state_, model.canBeStopped))
                        taskRow.taskListModel.stopTask(model.taskId)
                }
            }

            OVButton {
                objectName: "reportButton"
                width: 148
                height: 32
                text: qsTrId("button-Show report")
                onClicked: taskRow.showReport()
            }

            OVProgressBar {
                objectName: "progressBar"
                anchors.verticalCenter: parent.verticalCenter
                value: model.progressValue
                opacity: taskRow.running(taskRow.state_) ? 1 : 0
                Behavior on opacity { NumberAnimation { duration: 150 } }
            }
        }

        Column {
            objectName: "details"
            visible: taskRow.expanded && !taskRow.shortInfo
            width: parent.width
            spacing: 2
            topPadding: 16

            Repeater {
                // (The row's roles are not in scope here: "model" is the repeater's own.)
                model: taskRow.expanded && !taskRow.shortInfo ? rowLines.lines : []
                OVLabel {
                    objectName: "progressLine"
                    width: parent.width
                    textValue: modelData
                    font.pixelSize: CP.pixelSizeSmall
                    color: CP.colorLightGray
                    wrapMode: Text.WordWrap
                }
            }

            OVLabel {
                objectName: "rollbackLink"
                visible: taskRow.isUpdateTask
                link: taskRow.taskListModel !== null && taskRow.taskListModel.isRollbackAvailable
                textValue: qsTrId("link-Rollback update")
                font.pixelSize: CP.pixelSizeSmall
                color: link ? CP.colorLink : CP.colorLightGray
                whenClicked: function() { taskRow.taskListModel.rollbackUpdate() }
            }
        }

        Item { width: 1; height: 19 }
    }

    // The statistics lines of the row, for the repeater.
    QtObject {
        id: rowLines
        property var lines: model.progressInfo
    }
}
