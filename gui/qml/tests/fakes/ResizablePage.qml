import QtQuick 2.8

// A page that allows full screen and asks for a larger window.
Item {
    property string fakePageName: "ResizablePage"
    property bool isResizable: true
    property int desirableWindowHeight: 600
    property int desirableWindowWidth: 900
}
