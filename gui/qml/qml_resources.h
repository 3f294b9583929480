#pragma once

namespace vul::gui {

// Registers the compiled-in QML documents, scripts and pictures of the shell and the common
// controls ("qrc:/main.qml" and the rest), and the one QML type of the shell's own that they use
// (WindowExposure). The resources live in a static library, so the program calls this once
// before it loads the root document.
void InitQmlResources();

}  // namespace vul::gui
