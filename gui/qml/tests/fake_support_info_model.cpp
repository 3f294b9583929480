/*
 * Logs each request as text and signals changed; the trace properties stay as they are until a
 * test sets them.
 */
#include "gui/qml/tests/fake_support_info_model.h"

namespace vul::gui::testing {

void FakeSupportInfoModel::setSelectedTraceLevel(TraceLevels traceLevel) {
    m_calls.append(QStringLiteral("setSelectedTraceLevel %1").arg(int(traceLevel)));
    emit changed();
}

void FakeSupportInfoModel::toggleTraceLevel() {
    m_calls.append(QStringLiteral("toggleTraceLevel"));
    emit changed();
}

}  // namespace vul::gui::testing
