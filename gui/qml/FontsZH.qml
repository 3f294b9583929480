pragma Singleton
import QtQuick 2.8

// Font families of the controls ("RobotoFonts"). fontName is the family the controls ask for:
// the family the loaded file really carries, or the product's own name while the file is missing
// (the controls then fall back to the default font).
QtObject {
    property FontLoader robotoLight: FontLoader {
        source: "file:///opt/orvane/mivo/resource/NotoSansZH-Light.otf"
        property string fontName: status === FontLoader.Ready && name !== "" ? name : "Noto Sans ZH Light"
    }
    property FontLoader robotoRegular: FontLoader {
        source: "file:///opt/orvane/mivo/resource/NotoSansZH-Regular.otf"
        property string fontName: status === FontLoader.Ready && name !== "" ? name : "Noto Sans ZH Medium"
    }
    property FontLoader robotoMedium: FontLoader {
        source: "file:///opt/orvane/mivo/resource/NotoSansZH-Medium.otf"
        property string fontName: status === FontLoader.Ready && name !== "" ? name : "Noto Sans ZH Medium"
    }
    property FontLoader robotoBold: FontLoader {
        source: "file:///opt/orvane/mivo/resource/NotoSansZH-Medium.otf"
        property string fontName: status === FontLoader.Ready && name !== "" ? name : "Noto Sans ZH Medium"
    }
}
