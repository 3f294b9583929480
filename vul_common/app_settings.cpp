#include "vul_common/app_settings.h"

#include "vul_common/product_paths.h"
#include "vul_common/startup_data.h"

namespace vul::settings {

namespace {

constexpr char kSambaConfigPath[] = "/etc/samba/smb.conf";
constexpr char kNfsExportsPath[] = "/etc/exports";

}  // namespace

AppSettings::AppSettings()
    : sambaConfigPath(kSambaConfigPath),
      nfsExportsPath(kNfsExportsPath),
      traceFolder(vul::loader::AsciiToUtf16(vul::paths::kTraceFolder)),
      eventsDatabasePath(vul::paths::kEventsDatabase)
{
}

AppSettings::~AppSettings()
{
    // Through a volatile pointer, so that the stores are not dropped as dead before the release.
    volatile char16_t* units = reservedSecret.data();
    for (std::size_t i = 0; i < reservedSecret.size(); ++i)
        units[i] = u'\0';
}

}  // namespace vul::settings
