#include "gui/qml/qml_resources.h"

#include <QtCore/QtGlobal>

#include "gui/qml/window_exposure.h"

// Q_INIT_RESOURCE declares the resource's registration function, which must happen outside any
// namespace.
static void InitShellResources() {
    Q_INIT_RESOURCE(shell);
}

namespace vul::gui {

void InitQmlResources() {
    InitShellResources();
    RegisterWindowExposureType();
}

}  // namespace vul::gui
