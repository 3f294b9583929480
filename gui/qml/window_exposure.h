#pragma once

#include <QObject>
#include <QPointer>
#include <QWindow>

namespace vul::gui {

// Tells the QML documents whether a window is exposed, that is whether anything of it can be
// seen and drawn: a window can be visible in Qt's sense and still not be exposed (minimised by a
// window manager, on another workspace). QML has no property for it; this follows the window's
// expose events. It also tells when the window's first frame has reached the screen, so that work
// nobody sees at once can wait until then rather than hold that frame back. QML type
// "WindowExposure" of "ov.qt.application.window" 1.0.
class WindowExposure : public QObject {
  Q_OBJECT
  Q_PROPERTY(QWindow* window READ window WRITE setWindow NOTIFY windowChanged)
  Q_PROPERTY(bool exposed READ exposed NOTIFY exposedChanged)
  Q_PROPERTY(bool drawn READ drawn NOTIFY drawnChanged)

 public:
  explicit WindowExposure(QObject* parent = nullptr);

  QWindow* window() const { return m_window; }
  void setWindow(QWindow* window);
  // False without a window.
  bool exposed() const { return m_exposed; }
  // True once a frame of the (Qt Quick) window has been put on the screen; it stays true, also for
  // a later window. False for a window of another kind, which reports no frames.
  bool drawn() const { return m_drawn; }

  bool eventFilter(QObject* watched, QEvent* event) override;

 signals:
  void windowChanged();
  void exposedChanged(bool exposed);
  void drawnChanged();

 private:
  void Update();
  void OnFrameSwapped();

  QPointer<QWindow> m_window;
  QMetaObject::Connection m_frames;
  bool m_exposed = false;
  bool m_drawn = false;
};

// Registers the type for the shell's documents.
void RegisterWindowExposureType();

}  // namespace vul::gui
