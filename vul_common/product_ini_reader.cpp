/*
 * Loads the product and agreement INI files into property trees, copies accepted values into
 * StartupData and picks the trace folder. The ReadStartupData forms that take settings lead to the
 * one with StartupPaths, which goes on to FixTraceFolder even when reading failed; the form with
 * StartupData alone leaves the trace folder as it is. An empty optional keeps a field's earlier
 * value, so defaults must be in place before the call.
 */
#include "vul_common/product_ini_reader.h"

#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>

#include <boost/algorithm/string/predicate.hpp>
#include <boost/property_tree/ini_parser.hpp>

#include "oxa/file_utils.h"
#include "oxa/text.h"
#include "vul_common/language_tools.h"

namespace vul::tools {

void ReadIniFileIfExists(const std::string& path, boost::property_tree::ptree& tree)
{
    const oxa::types::string16_t widePath = oxa::text::Cast<oxa::types::string16_t>(path);
    const std::string utf8Path = oxa::text::Utf16ToUtf8(widePath);
    struct stat status {};
    // Any failure of the status call counts as a missing file, and the tree stays as it was.
    if (OXA_FAILED(oxa::detail::StatLongPath(utf8Path.c_str(), &status)))
        return;
    boost::property_tree::ini_parser::read_ini(oxa::text::Cast<std::string>(widePath), tree);
}

}  // namespace vul::tools

namespace vul::loader {

namespace {

using boost::property_tree::ptree;

constexpr char kAgreementId[] = "384ad349-5913-44e4-2b88-7a7c1a20302b";

void SetText(oxa::types::string8_t& field, const std::string& text)
{
    field = oxa::types::string8_t(text);
}

// There are two overloads because property_tree returns boost::optional while the helpers here
// return std::optional.
template <class T>
void Assign(T& field, const boost::optional<T>& value)
{
    if (value)
        field = *value;
}

template <class T>
void Assign(T& field, const std::optional<T>& value)
{
    if (value)
        field = *value;
}

// Accepts 36 characters, or 38 with braces: 32 hex digits and 4 dashes, giving 4 + 2 + 2 + 2 + 6 =
// 16 bytes. Syntax errors are thrown and caught inside, so callers see an empty optional for them.
std::optional<Identifier> ParseGuid(const std::string& text)
{
    try {
        std::string digits;
        if (text.size() == 38 && text.front() == '{' && text.back() == '}')
            digits = text.substr(1, 36);
        else if (text.size() == 36)
            digits = text;
        else
            throw std::runtime_error("Bad guid syntax");

        Identifier id{};
        std::uint8_t* out = id.data();
        const char* cursor = digits.c_str();
        const int groups[] = {4, 2, 2, 2, 6};  // bytes per group
        for (std::size_t g = 0; g < 5; ++g) {
            // Groups after the first must start with a dash, which the increment steps over; the
            // inner loop relies on ParseHexByte to move cursor and out forward.
            if (g != 0 && *cursor++ != '-')
                throw std::runtime_error("Bad guid syntax");
            for (int i = 0; i < groups[g]; ++i) {
                if (OXA_FAILED(oxa::detail::ParseHexByte(cursor, out)))
                    throw std::runtime_error("Bad guid syntax");
            }
        }
        return id;
    } catch (const std::runtime_error&) {
        return std::nullopt;
    }
}

}  // namespace

boost::optional<bool> IniBoolTranslator::get_value(const std::string& text) const
{
    if (boost::algorithm::iequals(text, "yes") || boost::algorithm::iequals(text, "true") || text == "1")
        return true;
    if (boost::algorithm::iequals(text, "no") || boost::algorithm::iequals(text, "false") || text == "0")
        return false;
    // An empty result makes get_optional come back empty as well, so a word such as "on" keeps the
    // field's value.
    return boost::none;
}

boost::optional<std::string> IniStringTranslator::get_value(const std::string& text) const
{
    // The length test keeps a lone quote character from being taken for both ends; two quotes
    // alone give an empty text.
    if (text.size() > 1 && text.front() == '"' && text.back() == '"')
        return text.substr(1, text.size() - 2);
    return text;
}

std::optional<std::int32_t> GetOptionalHexInt(const ptree& tree, const std::string& path)
{
    const boost::optional<std::string> text = tree.get_optional<std::string>(path);
    if (!text)
        return std::nullopt;
    try {
        // Base 16 reads "1F" and "0x1F" alike as 31. Text without digits, and values beyond int
        // such as 80000000, throw types derived from logic_error and give nothing.
        return std::stoi(*text, nullptr, 16);
    } catch (const std::logic_error&) {
        return std::nullopt;
    }
}

std::optional<Identifier> GetOptionalGuid(const ptree& tree, const std::string& path)
{
    const boost::optional<std::string> text = tree.get_optional<std::string>(path);
    if (!text)
        return std::nullopt;
    return ParseGuid(*text);
}

void ApplyProductIni(const ptree& product, const ptree& agreements, StartupData& data)
{
    const IniBoolTranslator boolTranslator;
    const IniStringTranslator stringTranslator;

    Assign(data.execArgMax, product.get_optional<std::int32_t>("General.ExecArgMax"));
    Assign(data.execEnvMax, product.get_optional<std::int32_t>("General.ExecEnvMax"));

    const std::string eula = agreements.get<std::string>("AcceptedAgreement.EulaId", "");
    // Set on every call, not only when the key exists: a missing key gives an empty text and so
    // false. The id may stand anywhere in the value, in any letter case.
    data.eulaAccepted = boost::algorithm::icontains(eula, kAgreementId);

    if (const auto packageType = product.get_optional<std::string>("General.PackageType", stringTranslator))
        SetText(data.packageType, *packageType);
    Assign(data.useFanotify, product.get_optional<bool>("General.UseFanotify", boolTranslator));

    if (const auto locale = product.get_optional<std::string>("General.Locale", stringTranslator))
        SetText(data.locale, *locale);
    std::string language;
    std::string localeWithoutCodeset;
    // Must follow the locale assignment above. It reads the field, not the key, so the UI language
    // also follows a locale that was already in data when the file names none.
    vul::tools::ParseLocale(data.locale.c_str(), language, localeWithoutCodeset);
    SetText(data.uiLanguage, vul::tools::ConvertToSupportedLang(language));

    Assign(data.pingInterval, product.get_optional<std::int32_t>("Watchdog.PingInterval"));
    Assign(data.pcid, GetOptionalGuid(product, "General.PCID"));
    Assign(data.machineId, GetOptionalGuid(product, "General.MachineId"));
    Assign(data.scanMemoryLimit, product.get_optional<std::uint64_t>("General.ScanMemoryLimit"));
    Assign(data.coreDumps, product.get_optional<bool>("General.CoreDumps", boolTranslator));
    Assign(data.startupTraces, product.get_optional<bool>("General.StartupTraces", boolTranslator));
    Assign(data.wtpFwMark, GetOptionalHexInt(product, "Network.WtpFwMark"));
    Assign(data.ntpFwMark, GetOptionalHexInt(product, "Network.NtpFwMark"));
    Assign(data.bypassFwMark, GetOptionalHexInt(product, "Network.BypassFwMark"));
    Assign(data.bypassNflogMark, GetOptionalHexInt(product, "Network.BypassNflogMark"));
    Assign(data.proxyRouteTable, product.get_optional<std::int32_t>("Network.ProxyRouteTable"));
    Assign(data.additionalDnsLookup, product.get_optional<bool>("General.AdditionalDNSLookup", boolTranslator));
    if (const auto fifo = product.get_optional<std::string>("Vela.AuditFIFOPath", stringTranslator))
        SetText(data.auditFifoPath, *fifo);
}

void ReadProductIniFile(ptree& tree)
{
    vul::tools::ReadIniFileIfExists(vul::paths::kProductIniFile, tree);
}

void ReadAgreementsIniFile(ptree& tree)
{
    vul::tools::ReadIniFileIfExists(vul::paths::kAgreementsIniFile, tree);
}

void FixTraceFolder(vul::settings::AppSettings& settings, std::uint32_t uid, const std::string& perUserParent)
{
    if (uid == 0) {
        try {
            const std::string folder = oxa::text::Cast<std::string>(settings.traceFolder);
            // access checks with the real user id; a folder that fails the check falls through to
            // the per-user path.
            if (::access(folder.c_str(), W_OK) == 0)
                return;
        } catch (const std::exception&) {
            // A folder that does not convert is not usable either.
        }
    }
    // Nothing puts a slash between the two parts, so the parent has to end in one: "traces/" and
    // 1000 give "traces/1000".
    settings.traceFolder = oxa::text::Cast<oxa::types::string16_t>(perUserParent + std::to_string(uid));
}

void ReadStartupData(vul::settings::AppSettings& settings, StartupData* data, const StartupPaths& paths,
                     std::uint32_t uid)
{
    try {
        ptree product;
        ptree agreements;
        // Both files are parsed before anything is applied, so an agreements file that does not
        // parse also keeps the product values out.
        vul::tools::ReadIniFileIfExists(paths.productIni, product);
        vul::tools::ReadIniFileIfExists(paths.agreementsIni, agreements);
        // Without product keys the agreement is not applied either.
        if (!product.empty() && data != nullptr)
            ApplyProductIni(product, agreements, *data);
    } catch (...) {
        // A file that cannot be read or parsed leaves the defaults.
    }
    FixTraceFolder(settings, uid, paths.perUserTraceParent);
}

void ReadStartupData(vul::settings::AppSettings& settings, StartupData* data)
{
    // The real user id, not the effective one, names the per-user folder.
    ReadStartupData(settings, data, StartupPaths(), static_cast<std::uint32_t>(::getuid()));
}

void ReadStartupData(vul::settings::AppSettings& settings)
{
    ReadStartupData(settings, nullptr);
}

void ReadStartupData(vul::settings::AppSettings& settings, StartupData* data, int localeApplied)
{
    ReadStartupData(settings, data);
    // Does not depend on the files, so the caller's value is stored even when reading them failed.
    if (data != nullptr)
        data->localeApplied = localeApplied != 0;
}

void ReadStartupData(StartupData& data)
{
    try {
        ptree product;
        ptree agreements;
        ReadProductIniFile(product);
        ReadAgreementsIniFile(agreements);
        if (!product.empty())
            ApplyProductIni(product, agreements, data);
    } catch (...) {
        // A file that cannot be read or parsed leaves the defaults.
    }
}

}  // namespace vul::loader
