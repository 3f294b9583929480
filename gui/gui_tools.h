// Text tools of the GUI: the help-link builder, the relative description of a last run, the
// shortening of long paths for display, enumeration keys by value and value-to-text conversions.
// All of them are meant for the GUI thread.
#pragma once

#include <cstddef>
#include <sstream>
#include <string>

#include <QByteArray>
#include <QHash>
#include <QMetaObject>
#include <QString>

#include "oxa/datetime.h"

namespace vul::tools {

// The help link of the maker's link-redirect host for a link name, in the interface language of the
// running application (taken at the first call and kept). On failure the unfilled template.
QString GetInterceptorLink(const QString& linkName);

// The same for a given interface language; nothing is kept.
QString GetInterceptorLink(const QString& linkName, const QString& language);

// The link template: "?hl=%1&version=%2&pid=%3&link=%4" on the redirect host.
const QString& GetInterceptorLinkTemplate();

// format with its lowest place marker replaced by "less than a minute ago", "N minutes ago",
// "N hours ago" or "N days ago" (translated) for the time elapsed since lastRun.
QString GetLastRunTimeDescription(const QString& format, const oxa::LocalDateTime& lastRun);

// The same, measured against the given current time.
QString GetLastRunTimeDescription(const QString& format, const oxa::LocalDateTime& lastRun,
                                  const oxa::LocalDateTime& now);

// path with control characters escaped ("\t", "\n", ...) and, when longer than maxLength, middle
// folders replaced by "..." (the ellipsis and its separator are not counted). When it cannot be
// shortened sensibly, path is returned unchanged.
std::string MakeShortPath(const std::string& path, std::size_t maxLength);

// Value to key name of the meta-object's enumeration enumName; a later key with the same value wins.
QHash<int, QByteArray> EnumKeysByValue(const char* enumName, const QMetaObject& metaObject);

// The text a default std::ostringstream writes for value.
template <class T>
std::string ToString(const T& value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

inline std::string ToString(const std::string& value) { return value; }

template <class T>
QString ToQString(const T& value) {
    return QString::fromStdString(ToString(value));
}

}  // namespace vul::tools
