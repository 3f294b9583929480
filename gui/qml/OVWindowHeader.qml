import QtQuick 2.8
import QtQuick.Window 2.2
import "CommonProperties.js" as CP
import "CommonFunctions.js" as CF
import "ProductVersion.js" as PV

// Title bar of the frameless windows: product icon and name at the left (drag to move the window),
// help, minimise and close buttons at the right.
Rectangle {
    id: header

    property var windowToMove: null
    property var minimizeAction: null
    property var exitAction: null
    property bool showHelpButton: true
    property bool showHideButton: true
    property bool needDarkBackground: true

    signal headerDoubleClick()

    height: 32
    width: parent ? parent.width : 0
    color: needDarkBackground ? CP.colorHeaderBackgroundDark : CP.colorHeaderBackgroundLight

    MouseArea {
        id: dragArea
        objectName: "dragArea"
        anchors.left: parent.left
        anchors.right: buttons.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom

        property point pressPosition: Qt.point(0, 0)

        onPressed: pressPosition = Qt.point(mouse.x, mouse.y)
        onPositionChanged: {
            if (!pressed || !header.windowToMove)
                return
            var cursor = mousePosition.cursorPos()
            header.windowToMove.x = cursor.x - pressPosition.x
            header.windowToMove.y = cursor.y - pressPosition.y
        }
        onDoubleClicked: header.headerDoubleClick()
    }

    Row {
        anchors.left: parent.left
        anchors.leftMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8

        Image {
            id: productIcon
            objectName: "productIcon"
            anchors.verticalCenter: parent.verticalCenter
            width: 16
            height: 16
            source: "nuo-icon"

            MouseArea {
                anchors.fill: parent
                onClicked: {
                    var target = CF.getAppWindow()
                    screenSaver.TakeScreenshot(target ? target : header.Window.window)
                }
            }
        }

        OVLabel {
            objectName: "applicationName"
            anchors.verticalCenter: parent.verticalCenter
            anchors.verticalCenterOffset: 1
            textValue: CF.withArg(qsTrId("localized-application-name"), PV.ProductVersionWithoutBuild)
            font.pixelSize: CP.pixelSizeSmall
            color: header.needDarkBackground ? "#FFFFFF" : CP.colorCommonGray
        }
    }

    Row {
        id: buttons
        anchors.right: parent.right
        anchors.top: parent.top
        spacing: 0

        OVButton {
            id: helpButton
            objectName: "helpButton"
            visible: header.showHelpButton
            width: 48
            height: 32
            text: ""
            image: header.needDarkBackground ? "icon-help-normal" : "icon-help-black-normal"
            imageHover: header.needDarkBackground ? "icon-help-hover" : "icon-help-black-hover"
            imagePressed: header.needDarkBackground ? "icon-help-pressed" : "icon-help-black-pressed"
            bgColor: "transparent"; bgColorHover: "transparent"; bgColorPressed: "transparent"; bgColorDisabled: "transparent"
            borderColor: "transparent"; borderColorHover: "transparent"; borderColorPressed: "transparent"; borderColorDisabled: "transparent"
            onClicked: urlHelper.OpenUrlExternally(onlineHelpLink)
        }

        OVButton {
            id: minimizeButton
            objectName: "minimizeButton"
            visible: header.showHideButton
            width: 48
            height: 32
            text: ""
            image: "icon-minimize-normal"
            imageHover: "icon-minimize-hover"
            imagePressed: "icon-minimize-pressed"
            bgColor: "transparent"; bgColorHover: "transparent"; bgColorPressed: "transparent"; bgColorDisabled: "transparent"
            borderColor: "transparent"; borderColorHover: "transparent"; borderColorPressed: "transparent"; borderColorDisabled: "transparent"
            onClicked: {
                if (typeof header.minimizeAction === "function")
                    header.minimizeAction()
            }
        }

        OVButton {
            id: closeButton
            objectName: "closeButton"
            width: 48
            height: 32
            text: ""
            image: header.needDarkBackground ? "icon-close-normal" : "icon-close-black-normal"
            imageHover: header.needDarkBackground ? "icon-close-hover" : "icon-close-black-hover"
            imagePressed: header.needDarkBackground ? "icon-close-pressed" : "icon-close-black-pressed"
            bgColor: "transparent"; bgColorHover: "transparent"; bgColorPressed: "transparent"; bgColorDisabled: "transparent"
            borderColor: "transparent"; borderColorHover: "transparent"; borderColorPressed: "transparent"; borderColorDisabled: "transparent"
            onClicked: {
                if (typeof header.exitAction === "function")
                    header.exitAction()
            }
        }
    }
}
