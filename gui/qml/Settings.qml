import QtQuick 2.8
import QtQuick.Controls 2.1
import ov.customFonts 1.0
import ov.qt.userRoles 1.0
import ov.qt.application.settings 1.0
import "CommonProperties.js" as CP

// Settings page: the host's participation in the cloud network TAV above the protection
// components, each with its switch. Only an administrator's switches are enabled; the service
// decides all the same. The switches never set themselves: they follow the model.
Page {
    id: settingsPage

    // Opened from a notification about the cloud network: the statement, read-only.
    property bool showTavEula: false
    readonly property bool isAdmin: (serviceConnection.currentUserRole & UserRoles.Admin) !== 0

    function remarkFor(availability) {
        switch (availability) {
        case SettingsModel.Available:
        case SettingsModel.NotCertified:
            return ""
        case SettingsModel.BasesNotLoaded:
            return qsTrId("settings-Remark about bases issue")
        case SettingsModel.InterceptorConfigureError:
            return qsTrId("settings-Remark about interceptor configuring error")
        case SettingsModel.InterceptorDriverError:
            return qsTrId("settings-Remark about interceptor driver error")
        // By value, as the service numbers them: 7 is the network interceptor's remark, 8 the services'.
        case SettingsModel.NetworkServicesError:
            return qsTrId("settings-Remark about network interceptor driver error")
        case SettingsModel.NetworkInterceptorError:
            return qsTrId("settings-Remark about network services error")
        default:
            return qsTrId("settings-Remark about internal issue")
        }
    }

    // What the statement dialog's answer asks of the service.
    function tavModeFor(accepted, withStatistics) {
        if (!accepted)
            return SettingsModel.TavModeNone
        return withStatistics ? SettingsModel.TavModeExtended : SettingsModel.TavModeBasic
    }

    Component.onCompleted: {
        if (showTavEula)
            tavEulaDialog.show()
    }

    // Shows the statement read-only while the page is open, as opening the page for it does (a
    // notification's statement link while this page is already shown).
    function showStatement() {
        showTavEula = true
        tavEulaDialog.show()
    }

    header: OVPageHeader {
        objectName: "pageHeader"
        title: qsTrId("header-Settings")
    }

    SettingsModel {
        id: settingsModel
        objectName: "settingsModel"
    }

    DisableTAVDialog {
        id: disableTavDialog
        objectName: "disableTavDialog"
        moreInfoLinkLink: settingsModel.moreInfoLink
        onYesClicked: settingsModel.changeTAVState(SettingsModel.TavModeNone)
    }

    TAVEulaDialog {
        id: tavEulaDialog
        objectName: "tavEulaDialog"

        // Whether the user chose participation with statistics before opening the dialog.
        property bool changingTavStatisticsOption: false

        showEulaMode: settingsPage.showTavEula
        tavSettingsModel: settingsModel
        onChangeTavState: settingsModel.changeTAVState(settingsPage.tavModeFor(accepted, changingTavStatisticsOption))
    }

    OVScrollableListView {
        id: componentList
        objectName: "componentList"
        anchors.fill: parent
        spacing: 0
        model: settingsModel
        header: tavBlock
        delegate: componentRow

        section.property: "settingId"
        section.delegate: Item {
            width: componentList.width
            height: 3
            OVLineBreak {
                x: 20
                width: parent.width - 40
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }

    Component {
        id: tavBlock

        Column {
            id: tavColumn
            objectName: "tavBlock"

            readonly property bool isTAVLocked: !settingsPage.isAdmin || settingsModel.isTAVUnderPolicy
            readonly property bool choiceOpen: !isTAVLocked && settingsModel.currentTavMode === SettingsModel.TavModeNone

            // The choices follow the mode whenever it changes; in between the user picks one.
            function showMode() {
                withStatistics.checked = settingsModel.currentTavMode !== SettingsModel.TavModeBasic
                withoutStatistics.checked = settingsModel.currentTavMode === SettingsModel.TavModeBasic
            }

            x: 20
            width: componentList.width - 40
            spacing: 1

            Component.onCompleted: showMode()
            Connections {
                target: settingsModel
                function onCurrentTavModeChanged() { tavColumn.showMode() }
            }

            ButtonGroup { id: kindGroup }

            Item { width: 1; height: 20 }
            OVLabel {
                objectName: "tavTitle"
                width: tavColumn.width
                textValue: qsTrId("settings-Orvane Security Network")
                font.family: RobotoFonts.robotoMedium.fontName
                font.weight: Font.Medium
                font.pixelSize: CP.pixelSizeMedium
                color: CP.colorCommonGray
                wrapMode: Text.Wrap
            }
            Item { width: 1; height: 4 }
            OVLabel {
                width: tavColumn.width
                textValue: qsTrId("settings-TAV description")
                font.pixelSize: CP.pixelSizeSmall
                color: CP.colorLightGray
                wrapMode: Text.Wrap
            }
            Item { width: 1; height: 4 }
            OVLabel {
                width: tavColumn.width
                textValue: qsTrId("settings-TAV benefits description")
                font.pixelSize: CP.pixelSizeSmall
                color: CP.colorLightGray
                wrapMode: Text.WordWrap
            }
            Item { width: 1; height: 4 }
            OVLabel {
                objectName: "moreInfoLink"
                link: true
                textValue: qsTrId("link-more info...")
                linkValue: settingsModel.moreInfoLink
                font.pixelSize: CP.pixelSizeSmall
            }
            Item { width: 1; height: 8 }
            OVRadioButton {
                id: withStatistics
                objectName: "withStatistics"
                ButtonGroup.group: kindGroup
                text: qsTrId("settings-TAV with statistics")
                enabled: tavColumn.choiceOpen
            }
            OVLabel {
                x: 20
                width: tavColumn.width - 20
                textValue: qsTrId("settings-TAV with statistics description")
                font.pixelSize: CP.pixelSizeSmall
                color: CP.colorLightGray
                wrapMode: Text.WordWrap
            }
            Item { width: 1; height: 8 }
            OVRadioButton {
                id: withoutStatistics
                objectName: "withoutStatistics"
                ButtonGroup.group: kindGroup
                text: qsTrId("settings-TAV without statistics")
                enabled: tavColumn.choiceOpen
            }
            OVLabel {
                x: 20
                width: tavColumn.width - 20
                textValue: qsTrId("settings-TAV without statistics description")
                font.pixelSize: CP.pixelSizeSmall
                color: CP.colorLightGray
                wrapMode: Text.WordWrap
            }
            Item { width: 1; height: 8 }
            OVToggleButton {
                objectName: "tavToggle"
                active: settingsModel.currentTavMode !== SettingsModel.TavModeNone
                enabled: !tavColumn.isTAVLocked
                textActive: qsTrId("button-Disable")
                textInactive: qsTrId("button-Enable")
                onToggled: {
                    if (state) {
                        tavEulaDialog.changingTavStatisticsOption = withStatistics.checked
                        settingsPage.showTavEula = false
                        tavEulaDialog.show()
                    } else {
                        disableTavDialog.show()
                    }
                }
            }
            Item { width: 1; height: 10 }
        }
    }

    Component {
        id: componentRow

        ItemDelegate {
            id: rowItem
            objectName: "componentRow"
            width: componentList.width
            padding: 10
            background: null

            readonly property bool busy: !settingLock && (settingStatus === SettingsModel.ComponentStateStarting
                                                          || settingStatus === SettingsModel.ComponentStateStopping)
            readonly property string remark: settingsPage.remarkFor(availabilityStatus)

            contentItem: Item {
                objectName: "rowContent"
                enabled: settingsPage.isAdmin
                implicitHeight: rowLine.height

                // 20 px from the row's edges, the delegate's padding included.
                Row {
                    id: rowLine
                    x: 20 - rowItem.leftPadding
                    width: componentList.width - 40
                    spacing: 8

                    Column {
                        id: texts
                        width: componentList.width - toggle.width - busyIndicator.width - 56

                        Item { width: 1; height: 4 }
                        Item {
                            width: texts.width
                            height: Math.max(nameLabel.height, remarkLabel.height)

                            OVLabel {
                                id: nameLabel
                                objectName: "nameLabel"
                                width: Math.min(implicitWidth, texts.width)
                                textValue: settingName
                                font.family: RobotoFonts.robotoMedium.fontName
                                font.weight: Font.Medium
                                font.pixelSize: CP.pixelSizeMedium
                                color: CP.colorCommonGray
                                wrapMode: Text.WordWrap
                            }
                            OVLabel {
                                id: remarkLabel
                                objectName: "remarkLabel"
                                x: nameLabel.width + 6
                                width: Math.max(0, texts.width - x)
                                visible: rowItem.remark !== ""
                                textValue: rowItem.remark
                                font.family: RobotoFonts.robotoMedium.fontName
                                font.pixelSize: CP.pixelSizeSmall
                                color: CP.colorLightGray
                                elide: Text.ElideRight
                            }
                        }
                        Item { width: 1; height: 4 }
                        OVLabel {
                            objectName: "descriptionLabel"
                            width: texts.width
                            textValue: settingDescription
                            font.pixelSize: CP.pixelSizeSmall
                            color: CP.colorLightGray
                            wrapMode: Text.WordWrap
                        }
                        Item { width: 1; height: 4 }
                    }

                    // Keeps its place while it does not run, so the switch never moves.
                    Item {
                        id: busyIndicator
                        width: 16
                        height: 16
                        anchors.verticalCenter: toggle.verticalCenter

                        OVBusyIndicator {
                            objectName: "busyIndicator"
                            running: rowItem.busy
                        }
                    }

                    OVToggleButton {
                        id: toggle
                        objectName: "componentToggle"
                        anchors.verticalCenter: texts.verticalCenter
                        active: settingStatus === SettingsModel.ComponentStateEnabled
                                || settingStatus === SettingsModel.ComponentStateStopping
                        enabled: !settingLock
                        textActive: qsTrId("button-Disable")
                        textInactive: qsTrId("button-Enable")
                        onToggled: {
                            if (state)
                                settingsModel.startTask(settingId)
                            else
                                settingsModel.stopTask(settingId)
                        }
                    }
                }
            }
        }
    }
}
