import QtQuick 2.8
import QtQuick.Controls 2.1
import ov.qt.application.taskList 1.0
import "CommonProperties.js" as CP

// The scan page: the on-demand scans and the integrity check, each with its state, progress,
// results and buttons. The update page is the same page on the update tasks (UpdateTasks.qml).
Page {
    id: tasksPage

    property string pageTitle: qsTrId("header-Scan")
    property bool scanMode: true

    // The model loads its rows and starts its timer once the mode is set.
    Component.onCompleted: taskModel.scanTasksMode = scanMode

    header: OVPageHeader {
        objectName: "pageHeader"
        title: tasksPage.pageTitle
    }

    TaskListModel {
        id: taskModel
        objectName: "taskListModel"
    }

    OVScrollableListView {
        id: taskList
        objectName: "taskList"
        anchors.fill: parent
        // Rows scrolled up stay below the page's header and the window's title bar.
        clip: true
        spacing: 0
        model: taskModel
        delegate: TaskDelegate { taskListModel: taskModel }

        section.property: "taskId"
        section.delegate: Item {
            width: taskList.width
            height: 3
            OVLineBreak {
                x: 20
                width: parent.width - 40
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
}
