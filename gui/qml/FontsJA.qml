pragma Singleton
import QtQuick 2.8

// Font families of the controls ("RobotoFonts"). fontName is the family the controls ask for:
// the family the loaded file really carries, or the product's own name while the file is missing
// (the controls then fall back to the default font).
QtObject {
    property FontLoader robotoLight: FontLoader {
        source: "file:///opt/orvane/mivo/resource/NotoSansJP-DemiLight.otf"
        property string fontName: status === FontLoader.Ready && name !== "" ? name : "Noto Sans JP DemiLight"
    }
    property FontLoader robotoRegular: FontLoader {
        source: "file:///opt/orvane/mivo/resource/NotoSansJP-Medium.otf"
        property string fontName: status === FontLoader.Ready && name !== "" ? name : "Noto Sans JP Medium"
    }
    property FontLoader robotoMedium: FontLoader {
        source: "file:///opt/orvane/mivo/resource/NotoSansJP-Medium.otf"
        property string fontName: status === FontLoader.Ready && name !== "" ? name : "Noto Sans JP Medium"
    }
    property FontLoader robotoBold: FontLoader {
        source: "file:///opt/orvane/mivo/resource/NotoSansJP-Medium.otf"
        property string fontName: status === FontLoader.Ready && name !== "" ? name : "Noto Sans JP Medium"
    }
}
