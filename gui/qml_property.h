// A bare QObject type of the QML side; it has no members of its own.
#pragma once

#include <QObject>

namespace vul::tools {

class QmlProperty : public QObject {
    Q_OBJECT

public:
    explicit QmlProperty(QObject* parent = nullptr);
};

}  // namespace vul::tools
