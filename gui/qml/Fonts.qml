pragma Singleton
import QtQuick 2.8

// Font families of the controls ("RobotoFonts"). fontName is the family the controls ask for:
// the family the loaded file really carries, or the product's own name while the file is missing
// (the controls then fall back to the default font).
QtObject {
    property FontLoader robotoLight: FontLoader {
        source: "file:///opt/orvane/mivo/resource/RobotoLight.ttf"
        property string fontName: status === FontLoader.Ready && name !== "" ? name : "RobotoLight"
    }
    property FontLoader robotoRegular: FontLoader {
        source: "file:///opt/orvane/mivo/resource/RobotoRegular.ttf"
        property string fontName: status === FontLoader.Ready && name !== "" ? name : "RobotoRegular"
    }
    property FontLoader robotoMedium: FontLoader {
        source: "file:///opt/orvane/mivo/resource/RobotoMedium.ttf"
        property string fontName: status === FontLoader.Ready && name !== "" ? name : "RobotoMedium"
    }
    property FontLoader robotoBold: FontLoader {
        source: "file:///opt/orvane/mivo/resource/RobotoBold.ttf"
        property string fontName: status === FontLoader.Ready && name !== "" ? name : "RobotoBold"
    }
}
