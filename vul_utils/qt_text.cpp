#include "vul_utils/qt_text.h"

namespace vul {
namespace tools {

QString Utf16ToQString(const oxa::types::string16_t& text)
{
    if (text.empty())
        return QString();
    return QString::fromUtf16(text.data(), static_cast<int>(text.size()));
}

}  // namespace tools
}  // namespace vul
