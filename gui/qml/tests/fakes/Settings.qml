import QtQuick 2.8

// Stands in for the settings page.
Item {
    property string fakePageName: "Settings"
    property bool showTavEula: true
}
