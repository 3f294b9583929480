import QtQuick 2.8
import "CommonProperties.js" as CP

Rectangle {
    width: parent ? parent.width : 0
    height: 1
    color: CP.colorControlLightGray
}
