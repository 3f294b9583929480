#include "gui/qml/window_exposure.h"

#include <QEvent>
#include <QQmlEngine>

namespace vul::gui {

WindowExposure::WindowExposure(QObject* parent) : QObject(parent) {}

void WindowExposure::setWindow(QWindow* window) {
  if (window == m_window) return;
  if (m_window) m_window->removeEventFilter(this);
  m_window = window;
  if (m_window) m_window->installEventFilter(this);
  emit windowChanged();
  Update();
}

bool WindowExposure::eventFilter(QObject* watched, QEvent* event) {
  // Qt sets the window's exposure before it delivers the expose event; hiding ends it without one.
  if (watched == m_window) {
    switch (event->type()) {
      case QEvent::Expose:
      case QEvent::Show:
      case QEvent::Hide:
      case QEvent::PlatformSurface:
        Update();
        break;
      default:
        break;
    }
  }
  return false;
}

void WindowExposure::Update() {
  const bool exposed = m_window && m_window->isExposed();
  if (exposed == m_exposed) return;
  m_exposed = exposed;
  emit exposedChanged(m_exposed);
}

void RegisterWindowExposureType() {
  qmlRegisterType<WindowExposure>("ov.qt.application.window", 1, 0, "WindowExposure");
}

}  // namespace vul::gui
