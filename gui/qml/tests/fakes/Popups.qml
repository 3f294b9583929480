import QtQuick 2.8

// Stands in for the holder of the notification pop-ups: counts the shell's calls.
Item {
    property int killCount: 0
    property int resubscribeCount: 0
    property bool windowWanted: true

    function killPopups() { killCount++ }
    function resubscribeToProduct() { resubscribeCount++ }
}
