/*
 * Supplies the built-in start-up values: constructing a StartupData copies the path constants of
 * product_paths.h and the names kept here into its strings. Members held as UTF-16 get their text
 * through AsciiToUtf16. Members absent from the initialiser list keep the defaults given in the
 * class.
 */
#include "vul_common/startup_data.h"

#include <cstring>

#include "vul_common/product_paths.h"

namespace vul::loader {

namespace {

constexpr char kProductVersion[] = "1.3.0.1054";
constexpr char kDefaultLocale[] = "en_US.UTF-8";
constexpr char kDefaultLanguage[] = "en";
constexpr char kTavStatementFile[] = "tav_mivonl1.qmx";
constexpr char kBasesFolder[] = "avbases/";
constexpr char kBasesBackupFolder[] = "avbases-backup/";

}  // namespace

// The text must not be null. The cast through unsigned char stops sign extension where char is
// signed: byte 0xE9 becomes 0x00E9, not 0xFFE9.
oxa::types::string16_t AsciiToUtf16(const char* text)
{
    oxa::types::string16_t result;
    for (const char* p = text; *p != '\0'; ++p)
        result.push_back(static_cast<char16_t>(static_cast<unsigned char>(*p)));
    return result;
}

StartupData::StartupData()
    : serverSocketPath(vul::paths::kServerSocket),
      controlSocketPath(vul::paths::kControlSocket),
      locale(kDefaultLocale),
      uiLanguage(kDefaultLanguage),
      reservedLanguage(kDefaultLanguage),
      productVersion(kProductVersion),
      caCrtPath(vul::paths::kCaCrtFile),
      caPemPath(vul::paths::kCaPemFile),
      setupScriptPath(vul::paths::kSetupScript),
      productDataFolder(AsciiToUtf16(vul::paths::kProductDataFolder)),
      updatesFolder(AsciiToUtf16(vul::paths::kUpdatesFolder)),
      updatesDataFolder(AsciiToUtf16(vul::paths::kUpdatesDataFolder)),
      tavStatementFile(AsciiToUtf16(kTavStatementFile)),
      basesFolder(AsciiToUtf16(kBasesFolder)),
      basesBackupFolder(AsciiToUtf16(kBasesBackupFolder)),
      auditFifoPath(vul::paths::kAuditFifo)
{
}

StartupData::~StartupData() = default;

}  // namespace vul::loader
