.pragma library
// Helpers shared by every document.

// The root window, for documents that cannot see its id (dialogs, pop-ups).
var appWindow = null

function setAppWindow(win) {
    appWindow = win
}

function getAppWindow() {
    return appWindow
}

// How many lines of maxLength characters a text needs (at least one).
function getNeededLinesCount(value, maxLength) {
    var length = (value === undefined || value === null) ? 0 : String(value).length
    if (maxLength > 0 && length > maxLength)
        return Math.ceil(length / maxLength)
    return 1
}

function getStringValue(value) {
    return value === undefined ? "" : value
}

// Calls func on obj and on every descendant item, depth first.
function iterateChildren(obj, func) {
    if (!obj)
        return
    func(obj)
    var children = obj.children
    if (!children)
        return
    for (var i = 0; i < children.length; ++i)
        iterateChildren(children[i], func)
}

function updateRecursive(obj) {
    iterateChildren(obj, function(item) {
        if (item && typeof item.update === "function")
            item.update()
    })
}

// Fills the %1 of a localized text; a text without the place marker (an untranslated id)
// is returned as it stands instead of making QString::arg complain.
function withArg(text, value) {
    var s = String(text)
    return s.indexOf("%1") >= 0 ? s.arg(value) : s
}
