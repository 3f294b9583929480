import QtQuick 2.8

// Stands in for a page of later work.
Item {
    property string fakePageName: "Storage"
}
