import QtQuick 2.8
import QtQuick.Controls 2.2
import ov.qt.application.reportsData 1.0
import "CommonProperties.js" as CP

// The reports page: the menu of report sources at the left, and beside it the statistics or the
// event list of the chosen source. Opened without parameters it shows the statistics; with
// startupComponentId it opens at that source.
Page {
    id: reportsPage

    property var startupComponentId: -1
    property var desirableWindowWidth: CP.mainWindowWidth
    property var desirableWindowHeight: CP.mainWindowHeight
    property var isResizable: true

    // The menu's width for an interface language (German labels run longer).
    function menuWidthFor(lang) {
        return lang === "de" ? 224 : 176
    }

    header: OVPageHeader {
        objectName: "pageHeader"
        title: qsTrId("header-Reports")
    }

    Component.onCompleted: {
        eventList.componentId = startupComponentId
        menu.currentActive = startupComponentId
    }

    // Goes to a source while the page is shown, as opening the page at it would (a pop-up's link
    // while this page is already open). The source already shown is not reloaded.
    function showSource(componentId) {
        if (eventList.componentId !== componentId)
            eventList.componentId = componentId
        menu.currentActive = componentId
    }

    Flickable {
        id: body
        objectName: "body"
        anchors.fill: parent
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        contentWidth: 900
        contentHeight: 700
        ScrollBar.horizontal: ScrollBar { objectName: "horizontalScrollBar"; policy: ScrollBar.AlwaysOn }
        ScrollBar.vertical: ScrollBar { objectName: "verticalScrollBar"; policy: ScrollBar.AlwaysOn }

        Item {
            width: body.contentWidth
            height: body.contentHeight

            Rectangle {
                id: menuFrame
                objectName: "menuFrame"
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                anchors.left: parent.left
                width: reportsPage.menuWidthFor(language)
                color: "transparent"
                border.width: 1
                border.color: "#E0E0E0"

                ReportsListOfComponents {
                    id: menu
                    objectName: "menu"
                    anchors.fill: parent
                    anchors.topMargin: 16
                    // Choosing the source already shown does not reload it.
                    onComponentSelected: {
                        if (eventList.componentId !== componentId)
                            eventList.componentId = componentId
                    }
                }
            }

            Statistics {
                objectName: "statistics"
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                anchors.left: menuFrame.right
                anchors.right: parent.right
                anchors.margins: 16
                visible: menu.currentActive === -1
            }

            EventList {
                id: eventList
                objectName: "eventList"
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                anchors.left: menuFrame.right
                anchors.right: parent.right
                visible: menu.currentActive !== -1
            }
        }
    }
}
