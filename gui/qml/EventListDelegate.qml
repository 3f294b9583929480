import QtQuick 2.8
import QtQuick.Controls 2.1

// One row of the event table: the danger icon, then the date, type, initiator, object and detail
// texts under the header cells whose widths it takes.
ItemDelegate {
    id: row

    property var headerViewItem: null
    // What a row shows while its event role is not there yet.
    readonly property var placeholder: ({ dangerLevel: "0", date: "", name: "", value: "", description: "",
                                          details: "", searchString: "" })
    // The row's description (the event role).
    property var eventData: placeholder

    function widthOf(column) {
        return headerViewItem ? headerViewItem.columnWidth(column) : 0
    }

    // The icon of a danger level (as text: "0" critical to "5" error).
    function dangerIcon(level) {
        switch (String(level)) {
        case "0": return "icon-reports-critical"
        case "1": return "icon-reports-high"
        case "2": return "icon-reports-medium"
        case "3": return "icon-reports-low"
        case "4": return "icon-reports-info"
        case "5": return "icon-reports-error"
        }
        return ""
    }

    height: 18
    padding: 0
    topPadding: 0
    bottomPadding: 0
    leftPadding: 0
    rightPadding: 0
    highlighted: ListView.isCurrentItem

    contentItem: Row {
        Item {
            objectName: "statusCell"
            width: row.widthOf(0) + 2
            height: row.height
            Image {
                objectName: "dangerIcon"
                anchors.centerIn: parent
                source: row.dangerIcon(row.eventData ? row.eventData.dangerLevel : "")
            }
        }
        EventListCell { objectName: "dateCell"; cellWidth: row.widthOf(1); cellText: row.eventData ? row.eventData.date : "" }
        EventListCell { objectName: "nameCell"; cellWidth: row.widthOf(2); cellText: row.eventData ? row.eventData.name : "" }
        EventListCell { objectName: "valueCell"; cellWidth: row.widthOf(3); cellText: row.eventData ? row.eventData.value : "" }
        EventListCell {
            objectName: "descriptionCell"
            cellWidth: row.widthOf(4)
            cellText: row.eventData ? row.eventData.description : ""
        }
        EventListCell { objectName: "detailsCell"; cellWidth: row.widthOf(5); cellText: row.eventData ? row.eventData.details : "" }
    }
}
