import QtQuick 2.8
import QtQuick.Controls 2.1
import QtQuick.Layouts 1.1
import ov.customFonts 1.0
import ov.qt.application.supportInfo 1.0
import "CommonProperties.js" as CP
import "ProductVersion.js" as PV

// Support page: who the application is, the facts support asks for (databases, operating system,
// central management) and the ways to the knowledge base, the support site and the tracing page.
Page {
    id: supportPage

    header: OVPageHeader {
        objectName: "pageHeader"
        title: qsTrId("header-Support")
    }

    SupportInfoModel {
        id: supportModel
        objectName: "supportModel"
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 25
        anchors.topMargin: 25
        spacing: 20

        Image {
            Layout.alignment: Qt.AlignTop | Qt.AlignLeft
            Layout.preferredWidth: 56
            Layout.preferredHeight: 64
            sourceSize.width: 56
            sourceSize.height: 64
            source: "nuo-icon-black"
        }

        ColumnLayout {
            Layout.alignment: Qt.AlignTop
            Layout.fillWidth: true
            spacing: 8

            OVLabel {
                objectName: "applicationName"
                textValue: qsTrId("localized-application-name").replace("%1", PV.ProductVersionWithoutBuild)
                font.family: RobotoFonts.robotoMedium.fontName
                font.weight: Font.Medium
            }
            ColumnLayout {
                spacing: 6
                OVLabel {
                    objectName: "applicationVersion"
                    textValue: Qt.application.version
                    font.pixelSize: CP.pixelSizeSmall
                }
                OVLabel {
                    objectName: "organizationName"
                    textValue: Qt.application.organization
                    font.pixelSize: CP.pixelSizeSmall
                }
            }
            Item { Layout.preferredHeight: 5; width: 1 }

            GridLayout {
                columns: 2
                rowSpacing: 6
                columnSpacing: 15

                OVLabel {
                    Layout.alignment: Qt.AlignTop
                    Layout.maximumWidth: 250
                    textValue: qsTrId("support-avbases release date:")
                    font.pixelSize: CP.pixelSizeSmall
                    color: CP.colorLightGray
                    wrapMode: Text.Wrap
                }
                OVLabel {
                    objectName: "basesDate"
                    Layout.alignment: Qt.AlignBottom
                    textValue: supportModel.avBasesDate
                    font.pixelSize: CP.pixelSizeSmall
                }
                OVLabel {
                    Layout.alignment: Qt.AlignTop
                    Layout.maximumWidth: 250
                    textValue: qsTrId("support-operating system:")
                    font.pixelSize: CP.pixelSizeSmall
                    color: CP.colorLightGray
                    wrapMode: Text.Wrap
                }
                OVLabel {
                    objectName: "osInfo"
                    Layout.alignment: Qt.AlignBottom
                    Layout.maximumWidth: 390
                    textValue: supportModel.osInfo
                    font.pixelSize: CP.pixelSizeSmall
                    wrapMode: Text.Wrap
                }
                OVLabel {
                    objectName: "managementCaption"
                    visible: supportModel.policyType !== SupportInfoModel.NoPolicy
                    textValue: qsTrId("support-application management:")
                    font.pixelSize: CP.pixelSizeSmall
                    color: CP.colorLightGray
                }
                OVLabel {
                    objectName: "managementValue"
                    visible: supportModel.policyType !== SupportInfoModel.NoPolicy
                    textValue: qsTrId("support-Orvane Fleet Console policy")
                    font.pixelSize: CP.pixelSizeSmall
                }
            }
            Item { Layout.preferredHeight: 15; width: 1 }

            OVLabel {
                objectName: "knowledgeBaseLink"
                link: true
                textValue: qsTrId("support-Knowledge Base...")
                linkValue: supportModel.kbLink
                font.pixelSize: CP.pixelSizeSmall
            }
            OVLabel {
                objectName: "supportLink"
                link: true
                textValue: qsTrId("support-Support...")
                linkValue: supportModel.supportLink
                font.pixelSize: CP.pixelSizeSmall
            }
            OVLabel {
                objectName: "tracingLink"
                link: true
                visible: supportModel.appSettingsAreAccessible
                textValue: qsTrId("support-Tracing")
                font.pixelSize: CP.pixelSizeSmall
                whenClicked: function() { stack.push("SupportTracing") }
            }
            Item { Layout.fillHeight: true; width: 1 }
        }
    }
}
