#include "gui/qml/window_exposure.h"

#include <QEvent>
#include <QQmlEngine>
#include <QQuickWindow>

namespace vul::gui {

WindowExposure::WindowExposure(QObject* parent) : QObject(parent) {}

void WindowExposure::setWindow(QWindow* window) {
  if (window == m_window) return;
  if (m_window) m_window->removeEventFilter(this);
  QObject::disconnect(m_frames);
  m_window = window;
  if (m_window) m_window->installEventFilter(this);
  // A threaded scene graph reports its frames from the render thread: the flag changes here, on
  // this object's thread.
  if (auto* quickWindow = qobject_cast<QQuickWindow*>(m_window.data()); quickWindow && !m_drawn)
    m_frames = connect(quickWindow, &QQuickWindow::frameSwapped, this, &WindowExposure::OnFrameSwapped,
                       Qt::QueuedConnection);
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

void WindowExposure::OnFrameSwapped() {
  QObject::disconnect(m_frames);
  if (m_drawn) return;
  m_drawn = true;
  emit drawnChanged();
}

void RegisterWindowExposureType() {
  qmlRegisterType<WindowExposure>("ov.qt.application.window", 1, 0, "WindowExposure");
}

}  // namespace vul::gui
