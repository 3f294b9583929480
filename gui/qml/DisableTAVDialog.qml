import QtQuick 2.8

// Asks before participation in the cloud network ends. The safe answer, Cancel, is the emphasised
// one; the size follows the interface language, whose texts run longer or shorter.
OVConfirmationDialog {
    id: disableDialog

    // The window's size for an interface language.
    function sizeFor(lang) {
        if (lang === "ja" || lang === "zh-hans")
            return { width: 470, height: 284 }
        if (lang === "de")
            return { width: 500, height: 234 }
        if (lang === "fr")
            return { width: 450, height: 264 }
        return { width: 400, height: 234 }
    }

    readonly property var languageSize: sizeFor(language)

    width: languageSize.width
    height: languageSize.height
    minimumWidth: languageSize.width
    maximumWidth: languageSize.width
    minimumHeight: languageSize.height
    maximumHeight: languageSize.height

    titleLabelText: qsTrId("tav-Do not participate in TAV?")
    descriptionLabelText: qsTrId("tav-TAV benefits description")
    moreInfoLinkText: qsTrId("link-more info...")
    yesButtonText: qsTrId("button-Yes")
    noButtonText: qsTrId("button-Cancel")
    yesButtonPreferable: false
}
