import QtQuick 2.8
import ov.customFonts 1.0
import ov.qt.application.reportsData 1.0

// The statistics panel: the counters of file threat protection and of the on-demand scans, read
// when the panel is made and again by the reload button.
Item {
    id: statistics

    // The height of each block for an interface language (some scripts need taller lines).
    function heightFor(lang) {
        return (lang === "ja" || lang === "zh-hans") ? 335 : 290
    }

    property int statisticsHeight: heightFor(language)

    OVLabel {
        id: title
        objectName: "statisticsTitle"
        width: parent.width
        textValue: qsTrId("statistic-Statistic")
        color: "#333333"
        font.pixelSize: 16
        font.family: RobotoFonts.robotoMedium.fontName
        font.weight: Font.Medium
    }

    StatisticsProviderModel {
        id: oasModel
        objectName: "oasModel"
        componentId: StatisticsProviderModel.OAS
    }
    StatisticsProviderModel {
        id: odsModel
        objectName: "odsModel"
        componentId: StatisticsProviderModel.ODS
    }

    ComponentStatistics {
        id: oasBlock
        objectName: "oasBlock"
        anchors.top: title.bottom
        anchors.topMargin: 24
        anchors.left: parent.left
        width: parent.width / 2
        height: statistics.statisticsHeight
        statTitle: qsTrId("statistic-File Threat Protection")
        statData: oasModel
    }
    ComponentStatistics {
        objectName: "odsBlock"
        anchors.top: oasBlock.top
        anchors.left: oasBlock.right
        width: parent.width / 2
        height: statistics.statisticsHeight
        statTitle: qsTrId("statistic-On-demand scan tasks")
        statData: odsModel
    }

    OVButton {
        objectName: "reloadButton"
        anchors.top: oasBlock.bottom
        anchors.topMargin: 22
        anchors.left: parent.left
        width: 100
        text: qsTrId("button-Reload")
        onClicked: {
            odsModel.loadStatistics()
            oasModel.loadStatistics()
        }
    }
}
