import QtQuick 2.8
import QtTest 1.1
import ov.customFonts 1.0
import ov.customFonts.test.ja 1.0 as FontsJA
import ov.customFonts.test.zh 1.0 as FontsZH
import "qrc:/CommonFunctions.js" as CF
import "qrc:/CommonProperties.js" as CP
import "qrc:/ProductVersion.js" as PV

// The shared scripts and the font singletons.
TestCase {
    name: "Functions"

    Item {
        id: tree
        property int updates: 0
        Item { Item {} Item { Item {} } }
        Rectangle {}
    }

    function init() {
        qtMessages.clear()
    }

    function cleanup() {
        var messages = qtMessages.messages.join("\n")
        var count = qtMessages.count
        qtMessages.clear()
        compare(count, 0, "Qt warnings: " + messages)
    }

    function test_needed_lines_data() {
        return [
            { tag: "short", value: "abc", max: 10, lines: 1 },
            { tag: "exactly the limit", value: "abcdefghij", max: 10, lines: 1 },
            { tag: "one over", value: "abcdefghijk", max: 10, lines: 2 },
            { tag: "three lines", value: "a".repeat(25), max: 10, lines: 3 },
            { tag: "empty", value: "", max: 10, lines: 1 },
            { tag: "undefined", value: undefined, max: 10, lines: 1 }
        ]
    }

    function test_needed_lines(data) {
        compare(CF.getNeededLinesCount(data.value, data.max), data.lines)
    }

    function test_string_value() {
        compare(CF.getStringValue(undefined), "")
        compare(CF.getStringValue("x"), "x")
        compare(CF.getStringValue(0), 0)
    }

    function test_iterate_children_depth_first() {
        var visited = []
        CF.iterateChildren(tree, function(item) { visited.push(item) })
        compare(visited.length, 6)
        verify(visited[0] === tree)
        verify(visited[1] === tree.children[0])
        verify(visited[2] === tree.children[0].children[0])
        verify(visited[5] === tree.children[1])
        CF.iterateChildren(null, function() { fail("called for null") })
        CF.updateRecursive(tree)
    }

    function test_app_window_holder() {
        var previous = CF.getAppWindow()
        CF.setAppWindow(tree)
        verify(CF.getAppWindow() === tree)
        CF.setAppWindow(previous)
    }

    function test_with_arg_keeps_texts_without_marker() {
        compare(CF.withArg("Product %1", "1.3"), "Product 1.3")
        compare(CF.withArg("localized-application-name", "1.3"), "localized-application-name")
    }

    function test_constants() {
        compare(PV.ProductVersionWithoutBuild, "1.3")
        compare(CP.mainWindowWidth, 735)
        compare(CP.mainWindowHeight, 540)
        compare(CP.OVButtonAnimationSpeed, 150)
        compare(CP.controlFocusColor, "#FF0066FF")
        compare(CP.pixelSizeSmall, 13)
        compare(CP.TaskActionsButtonWidth, 116)
        compare(CP.YesNoButtonWidth, 100)
        compare(CP.OVPopupWidth, 378)
    }

    function test_font_sources_data() {
        return [
            { tag: "light", fonts: RobotoFonts.robotoLight, file: "RobotoLight.ttf", name: "RobotoLight" },
            { tag: "regular", fonts: RobotoFonts.robotoRegular, file: "RobotoRegular.ttf", name: "RobotoRegular" },
            { tag: "medium", fonts: RobotoFonts.robotoMedium, file: "RobotoMedium.ttf", name: "RobotoMedium" },
            { tag: "bold", fonts: RobotoFonts.robotoBold, file: "RobotoBold.ttf", name: "RobotoBold" },
            { tag: "ja light", fonts: FontsJA.RobotoFonts.robotoLight, file: "NotoSansJP-DemiLight.otf", name: "Noto Sans JP DemiLight" },
            { tag: "ja regular", fonts: FontsJA.RobotoFonts.robotoRegular, file: "NotoSansJP-Medium.otf", name: "Noto Sans JP Medium" },
            { tag: "ja bold", fonts: FontsJA.RobotoFonts.robotoBold, file: "NotoSansJP-Medium.otf", name: "Noto Sans JP Medium" },
            { tag: "zh light", fonts: FontsZH.RobotoFonts.robotoLight, file: "NotoSansZH-Light.otf", name: "Noto Sans ZH Light" },
            { tag: "zh regular", fonts: FontsZH.RobotoFonts.robotoRegular, file: "NotoSansZH-Regular.otf", name: "Noto Sans ZH Medium" },
            { tag: "zh medium", fonts: FontsZH.RobotoFonts.robotoMedium, file: "NotoSansZH-Medium.otf", name: "Noto Sans ZH Medium" },
            { tag: "zh bold", fonts: FontsZH.RobotoFonts.robotoBold, file: "NotoSansZH-Medium.otf", name: "Noto Sans ZH Medium" }
        ]
    }

    function test_font_sources(data) {
        compare(String(data.fonts.source), "file:///opt/orvane/mivo/resource/" + data.file)
        // Without the installed file the controls ask for the product's own family name.
        if (data.fonts.status !== FontLoader.Ready)
            compare(data.fonts.fontName, data.name)
        else
            compare(data.fonts.fontName, data.fonts.name)
    }
}
