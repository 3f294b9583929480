#pragma once

#include <QObject>
#include <QPointer>
#include <QWindow>

namespace vul::gui {

// Tells the QML documents whether a window is exposed, that is whether anything of it can be
// seen and drawn: a window can be visible in Qt's sense and still not be exposed (minimised by a
// window manager, on another workspace). QML has no property for it; this follows the window's
// expose events. QML type "WindowExposure" of "ov.qt.application.window" 1.0.
class WindowExposure : public QObject {
  Q_OBJECT
  Q_PROPERTY(QWindow* window READ window WRITE setWindow NOTIFY windowChanged)
  Q_PROPERTY(bool exposed READ exposed NOTIFY exposedChanged)

 public:
  explicit WindowExposure(QObject* parent = nullptr);

  QWindow* window() const { return m_window; }
  void setWindow(QWindow* window);
  // False without a window.
  bool exposed() const { return m_exposed; }

  bool eventFilter(QObject* watched, QEvent* event) override;

 signals:
  void windowChanged();
  void exposedChanged(bool exposed);

 private:
  void Update();

  QPointer<QWindow> m_window;
  bool m_exposed = false;
};

// Registers the type for the shell's documents.
void RegisterWindowExposureType();

}  // namespace vul::gui
