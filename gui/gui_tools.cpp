/*
 * Prepares texts for the GUI: help links, "last run" phrases, shortened paths and enum key tables.
 * The link functions fill one template, taking the language from the application object unless the
 * caller gives it. The time functions choose a translated phrase by the size of the elapsed time.
 * Path shortening escapes control characters, splits at slashes, drops parts from the middle and
 * joins the rest. The link function without a language and the path function trace exceptions and
 * return a fallback instead of passing them on.
 */
#include "gui/gui_tools.h"

#include <QMetaEnum>
#include <QtGlobal>

#include <exception>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "gui/nulo_gui_app.h"
#include "oxa/exception.h"
#include "oxa/trace.h"

namespace vul::tools {

namespace {

// Configuration of the help links.
constexpr char kLinkTemplate[] = "https://click.orvane.com/?hl=%1&version=%2&pid=%3&link=%4";
constexpr char kMakerDomain[] = "www.orvane.com";
constexpr char kProductId[] = "MIVO";
constexpr char kProductVersion[] = "1.3.0";

// These values put 10,000,000 ticks in a second, so one tick is 100 nanoseconds; times passed in
// must use the same unit.
constexpr oxa::LocalDateTime kTicksPerMinute = 600000000LL;
constexpr oxa::LocalDateTime kTicksPerHour = 36000000000LL;
constexpr oxa::LocalDateTime kTicksPerDay = 864000000000LL;

// The interface language of the running application, taken once.
const QString& UiLanguage() {
    // A throw leaves the static uninitialised, so the next call tries again. After the first
    // success a later language change is not seen here.
    static const QString language = [] {
        const std::shared_ptr<gui::NuloGuiApp>& app = gui::NuloGuiApp::GetInstance();
        if (!app)
            throw std::runtime_error("no application object");
        return QString::fromStdString(app->GetUiLanguage());
    }();
    return language;
}

struct Escape {
    char character;
    const char* text;
};

const std::vector<Escape>& EscapeTable() {
    // Other control characters are not in the table and pass through unchanged.
    static const std::vector<Escape> table = {{7, "\\a"}, {8, "\\b"}, {9, "\\t"}, {10, "\\n"},
                                              {11, "\\v"}, {12, "\\f"}, {13, "\\r"}};
    return table;
}

std::string EscapeControlCharacters(const std::string& path) {
    const std::vector<Escape>& table = EscapeTable();
    std::string escaped;
    escaped.reserve(path.size());
    for (char c : path) {
        const char* replacement = nullptr;
        for (const Escape& e : table) {
            if (e.character == c) {
                replacement = e.text;
                break;
            }
        }
        if (replacement)
            escaped += replacement;
        else
            escaped += c;
    }
    return escaped;
}

// Empty parts are kept: "/a/b" gives "", "a" and "b". Join with the same separator therefore
// restores the text exactly, leading slash included.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    for (;;) {
        const std::string::size_type end = text.find(separator, start);
        if (end == std::string::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

std::string Join(const std::vector<std::string>& parts, char separator) {
    std::string joined;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i != 0)
            joined += separator;
        joined += parts[i];
    }
    return joined;
}

// Hands its argument back so that a return statement can trace the result on the way out.
std::string TraceShortPath(std::string result) {
    OXA_TRACE(gui::GetTracer(), oxa::traceLevelImportant, "MakeShortPath" << result);
    return result;
}

}  // namespace

const QString& GetInterceptorLinkTemplate() {
    static const QString linkTemplate = QString::fromLatin1(kLinkTemplate);
    return linkTemplate;
}

QString GetInterceptorLink(const QString& linkName, const QString& language) {
    // One pass: a '%' inside an argument is not expanded again.
    const QString link = GetInterceptorLinkTemplate().arg(language, QString::fromLatin1(kProductVersion),
                                                          QString::fromLatin1(kProductId), linkName);
    OXA_TRACE(gui::GetTracer(), oxa::traceLevelImportant,
              "GetInterceptorLink" << " link:" << link.toStdString());
    return link;
}

QString GetInterceptorLink(const QString& linkName) {
    // UiLanguage throws when there is no application object; the caller then gets the template
    // with its markers unfilled.
    try {
        return GetInterceptorLink(linkName, UiLanguage());
    } catch (...) {
        OXA_TRACE(gui::GetTracer(), oxa::traceLevelError,
                  "GetInterceptorLink" << " failed to get correct link, this link leads to " << kMakerDomain);
        return GetInterceptorLinkTemplate();
    }
}

QString GetLastRunTimeDescription(const QString& format, const oxa::LocalDateTime& lastRun) {
    return GetLastRunTimeDescription(format, lastRun, oxa::datetime::GetSystemTime());
}

QString GetLastRunTimeDescription(const QString& format, const oxa::LocalDateTime& lastRun,
                                  const oxa::LocalDateTime& now) {
    const oxa::LocalDateTime elapsed = now - lastRun;
    const oxa::LocalDateTime minutes = elapsed / kTicksPerMinute;
    OXA_TRACE(gui::GetTracer(), oxa::traceLevelInfo,
              "QString vul::tools::GetLastRunTimeDescription(const QString&, const oxa::LocalDateTime&)"
                  << "(" << format.toStdString() << "): last execution (minutes): " << static_cast<long long>(minutes));

    QString text;
    // A last run later than now gives a negative elapsed time and lands in this first case. The -1
    // asks for no plural form. Further down, 90 minutes are 54000000000 ticks and read as 1 hour,
    // while 48 hours exceed 23 and read as 2 days.
    if (elapsed < kTicksPerMinute)
        text = qtTrId("task-description-less-than-a-minute-ago", -1);
    else if (elapsed < kTicksPerHour)
        text = qtTrId("task-description-minutes-ago", static_cast<int>(minutes));
    else if (elapsed / kTicksPerHour > 23)
        text = qtTrId("task-description-days-ago", static_cast<int>(elapsed / kTicksPerDay));
    else
        text = qtTrId("task-description-hours-ago", static_cast<int>(elapsed / kTicksPerHour));
    return format.arg(text);
}

std::string MakeShortPath(const std::string& path, std::size_t maxLength) {
    OXA_TRACE(gui::GetTracer(), oxa::traceLevelImportant, "MakeShortPath" << static_cast<unsigned long>(maxLength));
    try {
        const std::string escaped = EscapeControlCharacters(path);
        // Measured after escaping, because each replaced character takes two: a tab counts as
        // "\t".
        if (escaped.size() <= maxLength)
            return escaped;

        std::vector<std::string> parts = Split(escaped, '/');
        std::size_t length = escaped.size();
        while (parts.size() > 2) {
            // With three or more parts the middle index is neither the first nor the last, so both
            // ends survive. The extra 1 is the part's separator. For "/a/bbbbbbbb/c" and a limit
            // of 10, index 2 goes, the length falls from 13 to 4, and the result is "/a/.../c".
            const std::size_t i = parts.size() / 2;
            length -= parts[i].size() + 1;
            parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(i));
            if (length <= maxLength) {
                parts.insert(parts.begin() + static_cast<std::ptrdiff_t>(i), "...");
                return TraceShortPath(Join(parts, '/'));
            }
        }
        if (parts.size() == 2) {
            // Only the last part is kept, cut to what is left beside "/...". A limit without room
            // for that, or a last part too short to cut, leaves the path as it was.
            const std::string& last = parts[1];
            if (maxLength < 4)
                throw std::out_of_range("MakeShortPath: limit too small for the ellipsis");
            // The 4 is the length of "/...". For "/abcdefghij" and a limit of 8, keep is 4 and the
            // result is "/...ghij". The check above keeps this unsigned subtraction from wrapping.
            const std::size_t keep = maxLength - 4;
            if (last.size() < keep)
                throw std::out_of_range("MakeShortPath: last part shorter than the limit");
            return TraceShortPath("/..." + last.substr(last.size() - keep));
        }
        parts.insert(parts.begin(), "...");
        return TraceShortPath(Join(parts, '/'));
    } catch (...) {
        // The two throws above end here as well; the caller gets the path as passed in, without
        // escapes.
        oxa::TraceCurrentException(gui::GetTracer(), "");
        return path;
    }
}

QHash<int, QByteArray> EnumKeysByValue(const char* enumName, const QMetaObject& metaObject) {
    QHash<int, QByteArray> keys;
    // An unknown enum name gives a negative index and so an empty table.
    const int index = metaObject.indexOfEnumerator(enumName);
    if (index < 0)
        return keys;
    const QMetaEnum metaEnum = metaObject.enumerator(index);
    // When two keys share a value, the one declared later replaces the earlier.
    for (int i = 0; i < metaEnum.keyCount(); ++i)
        keys.insert(metaEnum.value(i), QByteArray(metaEnum.key(i)));
    return keys;
}

}  // namespace vul::tools
