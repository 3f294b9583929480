import QtQuick 2.8
import QtQuick.Controls 2.1
import QtQuick.Layouts 1.1
import ov.customFonts 1.0
import ov.qt.application.supportInfo 1.0
import "CommonProperties.js" as CP

// Tracing page: the service's trace files on or off, at the level chosen, and where they are kept.
// The controls change when the service reports its new settings, not at the click.
Page {
    id: tracingPage

    // The entry of the level list that shows a level; -1 for none (traces off and nothing chosen).
    function indexOfLevel(level) {
        for (var i = 0; i < levels.count; ++i)
            if (levels.get(i).levelValue === level)
                return i
        return -1
    }

    header: OVPageHeader {
        objectName: "pageHeader"
        title: qsTrId("header-Tracing")
    }

    SupportInfoModel {
        id: supportModel
        objectName: "supportModel"
        onProductTraceLevelChanged: levelBox.currentIndex = tracingPage.indexOfLevel(supportModel.productTraceLevel)
    }

    ListModel { id: levels }

    ColumnLayout {
        anchors.top: parent.top
        anchors.topMargin: 20
        anchors.left: parent.left
        anchors.leftMargin: 25
        anchors.right: parent.right
        spacing: 4

        OVLabel {
            Layout.maximumWidth: tracingPage.width - 40
            textValue: qsTrId("support-OV Support advice")
            font.pixelSize: CP.pixelSizeSmall
            color: CP.colorLightGray
            wrapMode: Text.WordWrap
        }
        Item { Layout.preferredHeight: 16; width: 1 }
        OVLabel {
            textValue: qsTrId("support-Trace file recording")
        }
        RowLayout {
            spacing: 8
            OVLabel {
                textValue: qsTrId("support-Level:")
                font.pixelSize: CP.pixelSizeSmall
            }
            OVComboBox {
                id: levelBox
                objectName: "levelBox"
                Layout.preferredWidth: 200
                textRole: "levelName"
                model: levels
                // The names are translated here, at run time.
                Component.onCompleted: {
                    levels.append({ levelName: qsTrId("support-Diagnostic (300)"),
                                    levelValue: SupportInfoModel.TraceLevelNotDetailed })
                    levels.append({ levelName: qsTrId("support-Informational (700)"),
                                    levelValue: SupportInfoModel.TraceLevelMediumDetailed })
                    levels.append({ levelName: qsTrId("support-Debug (800)"),
                                    levelValue: SupportInfoModel.TraceLevelDetailed })
                    currentIndex = tracingPage.indexOfLevel(supportModel.productTraceLevel)
                }
                onActivated: supportModel.setSelectedTraceLevel(levels.get(index).levelValue)
            }
        }
        OVToggleButton {
            objectName: "traceToggle"
            active: !supportModel.productTracesTurnedOn
            enabled: !supportModel.settingsChanging
            textActive: qsTrId("button-Enable")
            textInactive: qsTrId("button-Disable")
            onToggled: supportModel.toggleTraceLevel()
        }
        Item { Layout.preferredHeight: 20; width: 1 }
        TextArea {
            objectName: "traceFolder"
            Layout.fillWidth: true
            Layout.rightMargin: 25
            readOnly: true
            selectByMouse: true
            selectByKeyboard: true
            padding: 0
            leftPadding: 0
            rightPadding: 0
            topPadding: 0
            bottomPadding: 0
            background: null
            textFormat: TextEdit.PlainText
            wrapMode: TextEdit.Wrap
            text: qsTrId("support-Trace files are stored in %1").replace("%1", supportModel.tracingTraceFolder)
            font.family: RobotoFonts.robotoRegular.fontName
            font.pixelSize: CP.pixelSizeSmall
            color: CP.colorLightGray
        }
    }
}
