// "mousePosition" of the QML documents: the cursor's screen position, for dragging the frameless
// main window by its title bar.
#pragma once

#include <QObject>
#include <QPointF>

namespace vul::tools {

class CursorPosProvider : public QObject {
    Q_OBJECT

public:
    explicit CursorPosProvider(QObject* parent = nullptr);

public slots:
    QPointF cursorPos() const;
};

}  // namespace vul::tools
