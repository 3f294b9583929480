// "urlHelper" of the QML documents: opens a help link in the user's browser.
#pragma once

#include <QObject>
#include <QString>

namespace vul::tools {

class UrlHelper : public QObject {
    Q_OBJECT

public:
    explicit UrlHelper(QObject* parent = nullptr);

public slots:
    // Opens the help link of linkName (GetInterceptorLink). The browser does not inherit the
    // program's FONTCONFIG_FILE: it is removed around the call and restored afterwards.
    void OpenUrlExternally(QString linkName);
};

}  // namespace vul::tools
