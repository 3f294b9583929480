import QtQuick 2.8

// A page whose document does not load: it names a control that does not exist.
Item {
    property string fakePageName: "BrokenPage"
    NoSuchControl {}
}
