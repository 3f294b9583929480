#include "vul_utils/qt_text.h"

namespace vul {
namespace tools {

QString Utf16ToQString(const oxa::types::string16_t& text)
{
    if (text.empty())
        return QString();
    // Straight from the UTF-16 units, not through QString::fromUtf16, which reads a leading U+FFFE
    // as a byte-order mark and swaps the bytes of everything after it. A leading U+FEFF is dropped,
    // as the text's UTF-8 form would have it.
    const QChar* units = reinterpret_cast<const QChar*>(text.data());
    int size = static_cast<int>(text.size());
    if (units[0].unicode() == 0xFEFF) {
        ++units;
        --size;
    }
    return QString(units, size);
}

}  // namespace tools
}  // namespace vul
