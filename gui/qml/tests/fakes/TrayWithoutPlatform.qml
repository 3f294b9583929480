import QtQuick 2.8
import Qt.labs.platform.unavailable 1.0

// The tray document on a system without the platform module.
Item {
    SystemTrayIcon {}
}
