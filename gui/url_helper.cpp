/*
 * Hands a link to the desktop's URL handler with one environment variable taken out of the process
 * meanwhile. A failure to remove or restore it is only traced, so the link is still opened.
 */
#include "gui/url_helper.h"

#include <cstdlib>
#include <optional>
#include <string>

#include <QDesktopServices>
#include <QUrl>

#include "gui/gui_tools.h"
#include "gui/nulo_gui_app.h"
#include "oxa/trace.h"

namespace vul::tools {

namespace {
constexpr char kFontConfigVariable[] = "FONTCONFIG_FILE";
}  // namespace

UrlHelper::UrlHelper(QObject* parent) : QObject(parent) {}

void UrlHelper::OpenUrlExternally(QString linkName) {
    OXA_TRACE(gui::GetTracer(), oxa::traceLevelInfo, "OpenUrlExternally");

    std::optional<std::string> fontConfig;
    if (const char* value = std::getenv(kFontConfigVariable)) {
        // Copied into a string of its own, because the pointer from getenv may not outlive the
        // unsetenv below.
        fontConfig = value;
        if (::unsetenv(kFontConfigVariable) != 0)
            OXA_TRACE(gui::GetTracer(), oxa::traceLevelWarning, " failed to unset FONTCONFIG_FILE environment variable");
    }

    QDesktopServices::openUrl(QUrl(GetInterceptorLink(linkName), QUrl::StrictMode));

    if (fontConfig && ::setenv(kFontConfigVariable, fontConfig->c_str(), 1) != 0)
        OXA_TRACE(gui::GetTracer(), oxa::traceLevelWarning, " failed to return FONTCONFIG_FILE environment variable");
}

}  // namespace vul::tools
