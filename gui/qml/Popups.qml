import QtQuick 2.8
import QtQuick.Window 2.2
import ov.qt.application.popupEvents 1.0
import "CommonProperties.js" as CP
import "CommonFunctions.js" as CF

// The notification pop-ups: holds the one pop-up model of the program, shows its window at the
// bottom right of the desktop while entries wait, and carries out the windows' link actions.
Item {
    id: rootPopupItem

    property bool showPopup: false
    // Set while the window's own closing runs, so that hiding it does not close it a second time,
    // and while killPopups hides it, so that its entries are not discarded.
    property bool windowClosing: false
    // Whether the pop-up window may be made now. The main document holds it back until its own first
    // frame is on the screen, as making a window would delay that frame; an entry that must show
    // before then makes it at once.
    property bool windowWanted: true
    property alias popupEventsModel: popupEventsModel
    // The pop-up window: null until it is made, then the same window for the life of the holder.
    readonly property alias popup: popupHolder.window

    function popupWindow() {
        if (!popupHolder.window)
            popupHolder.window = popupComponent.createObject(popupHolder)
        return popupHolder.window
    }
    onWindowWantedChanged: if (windowWanted) popupWindow()
    Component.onCompleted: if (windowWanted) popupWindow()

    // Follows showPopup itself rather than the holder's effective visibility, which also depends on
    // the items above it.
    onShowPopupChanged: {
        if (showPopup) {
            var window = popupWindow()
            window.setModel(popupEventsModel)
            window.showPopup(Screen.desktopAvailableWidth - CP.OVPopupScreenXOffset - window.width)
        } else if (!windowClosing && popup) {
            popup.close()
        }
    }

    // The page stack is reset (the link to the product was renewed or the role changed): the window
    // goes with the pages it could open, but the entries stay, shown or waiting, so that none is lost
    // unseen; resubscribeToProduct brings the window back for them.
    function killPopups() {
        windowClosing = true
        showPopup = false
        windowClosing = false
        if (popup)
            popup.hide()
    }

    // The page on top of the main document's page stack, null without one.
    function currentPageName() {
        try {
            return stack.getCurrentItemName()
        } catch (e) {
            return null
        }
    }

    function resubscribeToProduct() {
        popupEventsModel.ResubscribeToProduct()
        if (popupEventsModel.totalNumberOfEvents > 0)
            showPopup = true
    }

    PopupEventsModel {
        id: popupEventsModel

        onTotalNumberOfEventsChanged: {
            var n = popupEventsModel.totalNumberOfEvents
            if (n !== 1) {
                rootPopupItem.showPopup = n > 0
                return
            }
            // A finished custom scan is not announced while the user looks at the scan tasks.
            if (rootPopupItem.currentPageName() === "ScanTasks" && popupEventsModel.popupEventType === PopupEventsModel.ScanResultEvent) {
                rootPopupItem.showPopup = false
                popupEventsModel.CleanPopupModel()
            } else {
                rootPopupItem.showPopup = true
            }
        }
    }

    Item {
        id: popupHolder
        objectName: "popupHolder"
        visible: rootPopupItem.showPopup

        // Made from popupComponent with the holder as its parent, which makes it transient for the
        // main window as a window declared here would be.
        property Window window: null

        function popupLinkAction(initiator) {
            var appWindow = CF.getAppWindow()
            if (appWindow)
                appWindow.openWindow()
            popupEventsModel.EraseCurrentPopup()
        }

        // No pop-up window outlives the main document.
        Component.onDestruction: {
            if (rootPopupItem.showPopup && popupHolder.window) {
                rootPopupItem.windowClosing = true
                rootPopupItem.showPopup = false
                popupHolder.window.close()
            }
        }

        Component {
            id: popupComponent

            OVPopup {
                objectName: "popupWindow"
                popupTitle: popupEventsModel.popupEventName
                popupLinkText: popupEventsModel.link
                y: Screen.desktopAvailableHeight - CP.OVPopupScreenYOffset - height

                Behavior on y { NumberAnimation { duration: 250; easing.type: Easing.OutBounce } }

                onClosing: {
                    rootPopupItem.windowClosing = true
                    rootPopupItem.showPopup = false
                    rootPopupItem.windowClosing = false
                    popupEventsModel.CleanPopupModel()
                }
                onPopupLinkAction: popupHolder.popupLinkAction(initiator)
            }
        }
    }
}
