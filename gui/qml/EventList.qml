import QtQuick 2.13
import QtQuick.Controls 2.1
import ov.customFonts 1.0
import ov.qt.application.reportsData 1.0
import "CommonFunctions.js" as CF
import "CommonProperties.js" as CP

// The events of one report source: its title, the period, the search box, the event table with
// resizable columns that loads more as it is scrolled, and the details of the selected event.
Page {
    id: eventListPage

    // The report source (a ComponentsInfoModel source number); -1 before one is chosen.
    property var componentId: -1

    readonly property var eventModel: eventsListModel.eventModel

    // Steps or changes the period, then selects the first row (or hides the details).
    function changePeriod(step, period) {
        eventsListModel.changePeriod(step, period)
        selectFirstRow()
    }

    function selectFirstRow() {
        if (eventsListView.count > 0)
            eventsListView.currentIndex = 0
        else if (eventModel)
            eventModel.currentEventIdx = -1
    }

    onComponentIdChanged: {
        eventsListModel.setEventSource(componentId)
        eventsListModel.searchString = ""
        searchEdit.text = ""
        selectFirstRow()
    }

    background: Rectangle { color: CP.colorBackgroundWhite }

    EventsListModel {
        id: eventsListModel
        objectName: "eventsListModel"

        Component.onCompleted: {
            setEventSource(eventListPage.componentId)
            eventListPeriodSelector.selectValue(EventsListModel.Day)
        }

        // The loading state shows at once and stays for at least the timer's interval, so that a
        // quick load does not flicker.
        onIsDataLoadingChanged: {
            if (isDataLoadingForSure.dataLoading) {
                isDataLoadingForSure.restart()
            } else if (isDataLoading) {
                isDataLoadingForSure.dataLoading = true
                isDataLoadingForSure.restart()
            } else {
                isDataLoadingForSure.restart()
            }
        }
    }

    Timer {
        id: isDataLoadingForSure
        objectName: "isDataLoadingForSure"
        property bool dataLoading: false
        interval: 500
        repeat: false
        onTriggered: dataLoading = false
    }

    Timer {
        id: updateSearchText
        objectName: "updateSearchText"
        interval: 400
        repeat: false
        onTriggered: eventsListModel.searchString = searchEdit.text
    }

    Timer {
        objectName: "loadMoreTimer"
        interval: 100
        repeat: true
        running: eventListPage.visible
        onTriggered: eventsListView.checkAndLoadMore()
    }

    header: Rectangle {
        color: CP.colorBackgroundWhite
        height: headerColumn.height + 16

        Column {
            id: headerColumn
            y: 16
            width: parent.width
            spacing: 12

            Item {
                width: parent.width
                height: titleLabel.height
                OVLabel {
                    id: titleLabel
                    objectName: "titleLabel"
                    x: 16
                    width: parent.width - 32
                    textValue: eventsListModel.title
                    color: CP.colorCommonGray
                    font.pixelSize: CP.pixelSizeLarge
                    font.family: RobotoFonts.robotoMedium.fontName
                    font.weight: Font.Medium
                    elide: Text.ElideRight
                }
            }

            Item {
                width: parent.width
                height: 24

                EventListPeriodSelector {
                    id: eventListPeriodSelector
                    objectName: "eventListPeriodSelector"
                    x: 16
                    anchors.verticalCenter: parent.verticalCenter
                    periodText: eventsListModel.period
                    canBePeriodIncreased: eventsListModel.canBePeriodIncreased
                    canBePeriodDecreased: eventsListModel.canBePeriodDecreased
                    periods: [
                        { name: eventsListModel.getPeriodName(EventsListModel.Day), value: EventsListModel.Day },
                        { name: eventsListModel.getPeriodName(EventsListModel.Week), value: EventsListModel.Week },
                        { name: eventsListModel.getPeriodName(EventsListModel.Month), value: EventsListModel.Month },
                        { name: eventsListModel.getPeriodName(EventsListModel.Year), value: EventsListModel.Year },
                        { name: eventsListModel.getPeriodName(EventsListModel.All), value: EventsListModel.All }
                    ]
                    onCurrentPeriodChanged: eventListPage.changePeriod(0, currentPeriod)
                    onButtonFuturePressed: eventListPage.changePeriod(1, currentPeriod)
                    onButtonPastPressed: eventListPage.changePeriod(-1, currentPeriod)
                }

                Rectangle {
                    objectName: "searchBox"
                    anchors.right: parent.right
                    anchors.rightMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    width: 200
                    height: 22
                    color: "transparent"
                    border.width: 1
                    border.color: CP.colorButtonBorderGray

                    TextField {
                        id: searchEdit
                        objectName: "searchEdit"
                        width: parent.width - 20
                        height: parent.height
                        leftPadding: 6
                        topPadding: 0
                        bottomPadding: 0
                        background: null
                        font.family: RobotoFonts.robotoRegular.fontName
                        font.pixelSize: CP.pixelSizeSmall
                        color: CP.colorCommonBlack
                        renderType: Text.NativeRendering
                        selectByMouse: true
                        onTextChanged: updateSearchText.restart()
                    }
                    Image {
                        anchors.right: parent.right
                        anchors.rightMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        width: 12
                        height: 13
                        source: "icon-search"
                    }
                }
            }
        }
    }

    Item {
        id: table
        objectName: "table"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.topMargin: 16
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        height: eventListPage.height / 2

        OVLabel {
            objectName: "emptyLabel"
            anchors.centerIn: parent
            visible: eventsListView.count === 0
            textValue: isDataLoadingForSure.dataLoading ? qsTrId("reports-Data is loading...")
                                                        : qsTrId("reports-No data for this period")
            color: CP.colorLightGray
            font.pixelSize: CP.pixelSizeEmptyStatusSmall
        }

        Rectangle {
            anchors.fill: parent
            visible: eventsListView.count > 0
            color: "transparent"
            border.width: 1
            border.color: CP.colorControlDelimiterGray

            ListView {
                id: headerView
                objectName: "headerView"
                anchors.fill: parent
                anchors.margins: 1
                orientation: ListView.Horizontal
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                cacheBuffer: 4096
                interactive: false
                model: eventsListModel.columns
                // Grows whenever a header cell changes its width, so that the rows ask again.
                property int widthsVersion: 0

                ScrollBar.horizontal: OVScrollBar { objectName: "headerScrollBar"; rightPadding: 3 }

                // The width of header cell index, 0 when there is none.
                function columnWidth(index) {
                    var unused = widthsVersion
                    var cell = itemAtIndex(index)
                    return cell ? cell.width : 0
                }

                delegate: Item {
                    id: headerCell
                    objectName: "headerCell"
                    width: handle.x
                    height: 32
                    onWidthChanged: headerView.widthsVersion++

                    // Dragged by the separator: its x is the cell's width.
                    Item {
                        id: handle
                        objectName: "dragHandle"
                        x: index === 0 ? 32 : 168
                        width: 1
                        height: 1
                    }
                    OVLabel {
                        x: 8
                        width: Math.max(0, headerCell.width - 16)
                        height: parent.height
                        textValue: model.display !== undefined ? model.display : ""
                        font.pixelSize: CP.pixelSizeSmall
                        elide: Text.ElideMiddle
                    }
                    Rectangle {
                        objectName: "separator"
                        anchors.right: parent.right
                        width: 1
                        height: parent.height
                        color: CP.colorControlDelimiterGray
                        MouseArea {
                            objectName: "separatorArea"
                            anchors.fill: parent
                            anchors.leftMargin: -3
                            anchors.rightMargin: -3
                            cursorShape: Qt.SizeHorCursor
                            drag.target: handle
                            drag.axis: Drag.XAxis
                            drag.minimumX: 16
                            drag.threshold: 0
                        }
                    }
                }
            }

            OVScrollableListView {
                id: eventsListView
                objectName: "eventsListView"
                anchors.fill: parent
                anchors.topMargin: 32
                anchors.bottomMargin: 8
                anchors.leftMargin: 1
                anchors.rightMargin: 1
                clip: true
                flickableDirection: Flickable.VerticalFlick
                contentWidth: headerView.contentWidth
                contentX: headerView.contentX
                model: eventsListModel
                currentIndex: -1

                // Asks for the next batch when the end of the table is near (and none is loading).
                function checkAndLoadMore() {
                    if (contentY + height < contentHeight - 360)
                        return
                    if (eventsListModel.hasMoreData && !eventsListModel.isDataLoading)
                        eventsListModel.needMoreData()
                }

                onContentYChanged: checkAndLoadMore()
                onCurrentIndexChanged: {
                    if (eventListPage.eventModel)
                        eventListPage.eventModel.currentEventIdx = currentIndex
                }
                onCountChanged: {
                    if (count === 0) {
                        if (eventListPage.eventModel)
                            eventListPage.eventModel.currentEventIdx = -1
                        currentIndex = -1
                    } else if (currentIndex === -1) {
                        currentIndex = 0
                    }
                }

                add: Transition { NumberAnimation { property: "opacity"; from: 0; to: 1.0; duration: 50 } }
                displaced: Transition { NumberAnimation { properties: "x,y"; duration: 50 } }

                delegate: EventListDelegate {
                    width: Math.max(eventsListView.width, headerView.contentWidth)
                    headerViewItem: headerView
                    eventData: model.event !== undefined && model.event !== null ? model.event : placeholder
                    onClicked: eventsListView.currentIndex = index
                }

                footer: Item {
                    width: eventsListView.width
                    height: busy.running ? 24 : 0
                    OVBusyIndicator {
                        id: busy
                        objectName: "loadingIndicator"
                        x: eventsListView.contentX + (eventsListView.width - width) / 2
                        width: 20
                        height: 20
                        running: isDataLoadingForSure.dataLoading
                        visible: running
                    }
                }
            }

            // The header line over the top of the table.
            Rectangle {
                x: 1
                y: 32
                width: parent.width - 2
                height: 1
                color: CP.colorReportHeaderBorder
            }
        }
    }

    Item {
        id: eventDetails
        objectName: "eventDetails"
        anchors.top: table.bottom
        anchors.topMargin: 12
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        visible: eventListPage.eventModel !== null && eventListPage.eventModel !== undefined
                 && eventListPage.eventModel.hasInfo
        z: -1

        Rectangle {
            width: parent.width
            height: detailsTitle.y + detailsTitle.height
            color: CP.colorBackgroundWhite
        }
        Rectangle {
            width: parent.width
            height: 1
            color: CP.colorReportHeaderBorder
        }
        OVLabel {
            id: detailsTitle
            objectName: "detailsTitle"
            x: 16
            y: 12
            width: parent.width - 32
            textValue: eventListPage.eventModel ? eventListPage.eventModel.title : ""
            color: CP.colorCommonBlack
            font.pixelSize: CP.pixelSizeSmall
            elide: Text.ElideRight
        }

        OVScrollableListView {
            id: eventInfo
            objectName: "eventInfo"
            anchors.top: detailsTitle.bottom
            anchors.topMargin: 12
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 12
            clip: true
            focus: false
            model: eventListPage.eventModel

            delegate: Row {
                width: eventInfo.width
                OVLabel {
                    objectName: "detailField"
                    width: 256
                    textValue: model.field !== undefined ? model.field : ""
                    color: CP.colorLightGray
                    font.pixelSize: CP.pixelSizeSmall
                    elide: Text.ElideRight
                }
                TextArea {
                    objectName: "detailText"
                    width: Math.max(0, eventInfo.width - 288)
                    readOnly: true
                    text: model.description !== undefined ? model.description : ""
                    textFormat: TextEdit.PlainText
                    color: CP.colorLightGray
                    font.family: RobotoFonts.robotoRegular.fontName
                    font.pixelSize: CP.pixelSizeSmall
                    renderType: Text.NativeRendering
                    padding: 2
                    wrapMode: TextEdit.WordWrap
                    selectByMouse: true
                    selectByKeyboard: true
                    background: null
                }
            }
        }

        // Fades at the top under the header and at the bottom.
        Rectangle {
            anchors.top: eventInfo.top
            width: parent.width
            height: 8
            gradient: Gradient {
                GradientStop { position: 0.0; color: "#FFFFFFFF" }
                GradientStop { position: 1.0; color: "#00FFFFFF" }
            }
        }
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 12
            gradient: Gradient {
                GradientStop { position: 0.0; color: "#00FFFFFF" }
                GradientStop { position: 1.0; color: "#FFFFFFFF" }
            }
        }
    }
}
