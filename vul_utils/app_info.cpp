#include "vul_utils/app_info.h"

#include <sstream>

namespace vul {

AppInfo::AppInfo() : productVersion(kProductVersion) {}

// The members go in reverse order of declaration, which is the order the service's record needs:
// the lists 21 and 19, the texts 17, 14, 8 and 3, then the list 2.
AppInfo::~AppInfo() = default;

TrMessageList AppInfoItemsCopy(const TrMessageList& source)
{
    // The framework vector's copy takes a reference on the source's allocator, obtains storage for
    // exactly the source's items and destroys what it copied, last first, when an item fails.
    return TrMessageList(source);
}

namespace tools {

std::string ToString(uint64_t value)
{
    std::ostringstream stream;
    stream << value;
    return stream.str();
}

}  // namespace tools
}  // namespace vul
