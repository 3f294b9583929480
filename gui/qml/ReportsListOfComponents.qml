import QtQuick 2.8
import ov.qt.application.reportsData 1.0

// The menu of the reports page: the statistics entry, then the report sources in their sections.
// currentActive is -1 for the statistics entry, else the row, which is also the source's number.
Item {
    id: menu

    property int currentActive: -1

    signal statisticsSelected()
    signal componentSelected(var componentId)

    // The label of a report source.
    function labelFor(componentId) {
        switch (componentId) {
        case ComponentsInfoModel.SystemAudit: return qsTrId("reports-System audit")
        case ComponentsInfoModel.AntiVarlok: return qsTrId("reports-Anti-Varlok")
        case ComponentsInfoModel.OAFIM: return qsTrId("reports-File Integrity Monitoring")
        case ComponentsInfoModel.Firewall: return qsTrId("reports-Firewall Management")
        case ComponentsInfoModel.WebAv: return qsTrId("reports-Web Threat Protection")
        case ComponentsInfoModel.AppControl: return qsTrId("reports-Application Control")
        case ComponentsInfoModel.DeviceControl: return qsTrId("reports-Device Control")
        case ComponentsInfoModel.RDM: return qsTrId("reports-Removable drives scan")
        case ComponentsInfoModel.IDS: return qsTrId("reports-Network Threat Protection")
        case ComponentsInfoModel.SystemVigil: return qsTrId("reports-Behavior Detection")
        case ComponentsInfoModel.OAS: return qsTrId("reports-File Anti-Virus")
        case ComponentsInfoModel.ODS: return qsTrId("reports-Scan tasks")
        case ComponentsInfoModel.Updates: return qsTrId("reports-Update")
        case ComponentsInfoModel.ODFIM: return qsTrId("reports-Integrity check")
        }
        return "Unknown"
    }

    ComponentsInfoModel { id: componentsModel }

    ListView {
        id: list
        objectName: "componentsList"
        anchors.fill: parent
        boundsBehavior: Flickable.StopAtBounds
        spacing: 8
        model: componentsModel

        header: Item {
            id: statisticsEntry
            objectName: "statisticsEntry"
            width: list.width
            height: statisticsLabel.lineCount * 18 + 8
            readonly property bool selected: menu.currentActive === -1

            Rectangle {
                objectName: "highlight"
                visible: statisticsEntry.selected
                width: parent.width
                height: statisticsLabel.height + 10
                anchors.verticalCenter: statisticsLabel.verticalCenter
                color: "#009A82"
            }
            OVLabel {
                id: statisticsLabel
                objectName: "entryLabel"
                x: 20
                width: parent.width - 28
                textValue: qsTrId("statistic-Statistic")
                font.pixelSize: 13
                wrapMode: Text.WordWrap
                lineHeight: 18
                lineHeightMode: Text.FixedHeight
                color: statisticsEntry.selected ? "#FFFFFF" : "#000000"
            }
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: {
                    menu.statisticsSelected()
                    menu.currentActive = -1
                }
            }
        }

        section.property: "groupId"
        section.delegate: Column {
            objectName: "sectionHeading"
            width: list.width
            spacing: 0
            // The system audit stands above the sections without a heading (its empty section
            // compares equal to None).
            visible: section != ComponentsInfoModel.None
            height: visible ? implicitHeight : 0

            Item { width: 1; height: 3 }
            OVLineBreak { width: parent.width; color: "#E6E6E6" }
            Item { width: 1; height: 12 }
            OVLabel {
                objectName: "sectionLabel"
                x: 10
                width: parent.width - 10
                textValue: section == ComponentsInfoModel.MonitoringTasks ? qsTrId("reports-Threat protection")
                                                                          : qsTrId("reports-On-demand tasks")
                color: "#979797"
                font.pixelSize: 13
                wrapMode: Text.WordWrap
            }
            Item { width: 1; height: 8 }
        }

        delegate: Item {
            id: entry
            objectName: "componentEntry"
            width: list.width
            height: entryLabel.lineCount * 18
            readonly property bool selected: menu.currentActive === index

            Rectangle {
                objectName: "highlight"
                visible: entry.selected
                width: parent.width
                height: entryLabel.height + 10
                anchors.verticalCenter: entryLabel.verticalCenter
                color: "#009A82"
            }
            OVLabel {
                id: entryLabel
                objectName: "entryLabel"
                x: 20
                width: parent.width - 28
                textValue: menu.labelFor(model.componentId)
                font.pixelSize: 13
                wrapMode: Text.WordWrap
                lineHeight: 18
                lineHeightMode: Text.FixedHeight
                color: entry.selected ? "#FFFFFF" : "#000000"
            }
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: {
                    menu.componentSelected(model.componentId)
                    menu.currentActive = index
                }
            }
        }
    }
}
