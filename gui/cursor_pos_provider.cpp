/*
 * Asks Qt for the pointer's global screen position anew at each call.
 */
#include "gui/cursor_pos_provider.h"

#include <QCursor>

namespace vul::tools {

CursorPosProvider::CursorPosProvider(QObject* parent) : QObject(parent) {}

QPointF CursorPosProvider::cursorPos() const { return QCursor::pos(); }

}  // namespace vul::tools
