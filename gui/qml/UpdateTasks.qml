import QtQuick 2.8

// The update page: the scan page's list on the update tasks, with the rollback of the last update.
ScanTasks {
    pageTitle: qsTrId("header-Update")
    scanMode: false
}
