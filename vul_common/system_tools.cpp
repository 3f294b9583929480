/*
 * Answers small questions about the host and the product: locale, running program, installation
 * state, kernel modules, path masks, file identity, clock and process owner. The functions keep no
 * state between calls, apart from one list of executable paths built on first use. Where a
 * function has a short and a long overload, the short one fills in the product's own path and
 * calls the long one, so the logic stands once and can be run on other paths. The mask functions
 * all end in GlobMatchAt, which does the matching.
 */
#include "vul_common/system_tools.h"

#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include <boost/algorithm/string/trim.hpp>
#include <boost/property_tree/ini_parser.hpp>
#include <boost/property_tree/ptree.hpp>

#include "oxa/file_utils.h"
#include "oxa/trace.h"
#include "vul_common/long_path.h"
#include "vul_common/process_manager.h"
#include "vul_common/product_paths.h"

namespace vul::tools {

namespace {

constexpr std::size_t kMaxLocaleNameLength = 1024;
constexpr std::size_t kLinkBufferSize = 4096;

bool IsLink(const std::string& path)
{
    struct stat status {};
    return OXA_SUCCEEDED(oxa::detail::StatLongPath(path.c_str(), &status)) && S_ISLNK(status.st_mode);
}

bool Exists(const std::string& path)
{
    struct stat status {};
    return OXA_SUCCEEDED(oxa::detail::StatLongPath(path.c_str(), &status));
}

// Leaves target untouched on failure. readlink writes no terminating zero, so the text is built
// from the returned length and not from the buffer as a C string.
bool ReadLinkTarget(const std::string& path, std::string& target)
{
    char buffer[kLinkBufferSize];
    const ssize_t length = ::readlink(path.c_str(), buffer, sizeof buffer);
    if (length < 0)
        return false;
    target.assign(buffer, static_cast<std::size_t>(length));
    return true;
}

// Adds a slash only where one is needed: "/a" and "/a/" both give "/a/name". An empty folder gives
// the bare name, which is then relative to the working directory.
std::string JoinFolder(const std::string& folder, const char* name)
{
    if (!folder.empty() && folder.back() != '/')
        return folder + "/" + name;
    return folder + name;
}

// Walks pattern and text byte by byte and calls itself only for a star followed by more pattern.
// With "a*c" and "abcc" the rest "c" is tried at "bcc" (differs), at "cc" (text is left over) and
// at "c" (match). textStart stays the start of the whole text in nested calls, so that a period in
// the middle is not taken for a leading one.
bool GlobMatchAt(const char* p, const char* t, const char* textStart, int flags)
{
    const bool pathName = (flags & kGlobPathName) != 0;
    const bool noEscape = (flags & kGlobNoEscape) != 0;
    const bool period = (flags & kGlobPeriod) != 0;
    // The start is tested first because s[-1] may be read only behind it. With kGlobPathName a
    // period right after a slash counts as leading too.
    const auto leadingPeriod = [&](const char* s) {
        return period && *s == '.' && (s == textStart || (pathName && s[-1] == '/'));
    };

    for (;;) {
        char c = *p;
        // The match covers the whole text: a pattern that ends early fails, so "ab" does not match
        // "abc".
        if (c == '\0')
            return *t == '\0';

        if (c == '?') {
            if (*t == '\0' || (pathName && *t == '/') || leadingPeriod(t))
                return false;
            ++p;
            ++t;
            continue;
        }

        if (c == '*') {
            // A run of stars means the same as one star; skipping it here saves a nested search
            // for each of them.
            while (*p == '*')
                ++p;
            if (leadingPeriod(t))
                return false;
            if (*p == '\0')
                return !pathName || std::strchr(t, '/') == nullptr;
            // Here the star can only end at the next slash, so no search is needed. The loop goes
            // on at that slash with the same flags, which keeps the period rule in force for the
            // next path component.
            if (*p == '/' && pathName) {
                const char* slash = std::strchr(t, '/');
                if (slash == nullptr)
                    return false;
                t = slash;
                continue;
            }
            // Tries the rest of the pattern at every position, beginning with an empty match for
            // the star. With kGlobPathName the search ends at the first slash. A period at t was
            // tested above, and the nested calls run without kGlobPeriod.
            for (const char* s = t;; ++s) {
                if (GlobMatchAt(p, s, textStart, flags & ~kGlobPeriod))
                    return true;
                if (*s == '\0' || (pathName && *s == '/'))
                    return false;
            }
        }

        // The escaped character is compared literally, so "\*" matches only a star. A backslash at
        // the very end of the pattern stands for itself.
        if (c == '\\' && !noEscape && p[1] != '\0')
            c = *++p;
        // This also catches the end of the text: c is never zero here, so t cannot run past the
        // terminator.
        if (*t != c)
            return false;
        ++p;
        ++t;
    }
}

}  // namespace

// Only the first "=" separates, so "a=b=c" gives "a" and "b=c". The outputs are not touched when
// the exception is thrown. An empty value is accepted: "a=" gives "a" and "".
void SplitKeyValue(const std::string& line, std::string& key, std::string& value)
{
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos || equals == 0)
        throw InvalidKeyValueException(line);
    key = line.substr(0, equals);
    value = line.substr(equals + 1);
    boost::algorithm::trim(key);
    boost::algorithm::trim(value);
}

result_t SetProcessLocale(const char* localeName)
{
    // A null name only queries. The result is copied below because a later setlocale call may
    // overwrite the string it points to.
    const char* current = std::setlocale(LC_ALL, nullptr);
    if (current == nullptr || std::strlen(current) >= kMaxLocaleNameLength)
        return oxa::errUnspecified;
    const std::string previous = current;
    const char* target = (localeName == nullptr || *localeName == '\0') ? "C" : localeName;

    // The locale goes first because setlocale checks the name: an unknown one fails here, before
    // the environment has changed. If setenv fails afterwards, the earlier locale is put back, so
    // that the two do not disagree.
    if (std::setlocale(LC_ALL, target) == nullptr)
        return oxa::errUnspecified;
    if (::setenv("LC_ALL", target, 1) != 0) {
        std::setlocale(LC_ALL, previous.c_str());
        return oxa::errUnspecified;
    }
    return 0;
}

// Passes the length explicitly, as readlink does not terminate the text. An empty result is
// treated like a failure.
oxa::types::string8_t GetExecutablePath()
{
    char buffer[kLinkBufferSize] = {};
    const ssize_t length = ::readlink(vul::paths::kProcSelfExe, buffer, sizeof buffer);
    if (length < 1)
        throw std::runtime_error("cannot read /proc/self/exe");
    return oxa::types::string8_t(buffer, static_cast<std::size_t>(length), nullptr);
}

// The tracer stays empty without a locator. The return is reached only if a handler for SIGSEGV
// comes back or the signal is ignored or blocked.
result_t WriteDumpAndDie(oxa::IServiceLocator* locator)
{
    oxa::objptr_t<oxa::ITracer> tracer;
    if (locator != nullptr)
        locator->GetInterface(oxa::iidTracer, 0, tracer.Ref());
    OXA_TRACE_INFO(tracer, "result_t vul::tools::WriteDumpAndDie(oxa::IServiceLocator*)");
    ::raise(SIGSEGV);
    return 0;
}

// The current link decides first: without it the state is 0 whatever else exists. An upgrade
// description then gives 9 before the other links are looked at. The rest follows from the
// upgrade, previous and failed links.
std::int32_t GetInstallState(const std::string& productDataFolder)
{
    const std::string current = JoinFolder(productDataFolder, vul::paths::kInstallCurrentLink);
    if (!IsLink(current))
        return 0;
    if (Exists(JoinFolder(productDataFolder, vul::paths::kUpgradeIniName)))
        return 9;

    const std::string previous = JoinFolder(productDataFolder, vul::paths::kInstallPreviousLink);
    const bool upgrade = IsLink(JoinFolder(productDataFolder, vul::paths::kInstallUpgradeLink));
    const bool hasPrevious = IsLink(previous);
    const bool failed = IsLink(JoinFolder(productDataFolder, vul::paths::kInstallFailedLink));

    // Without a failed link: neither upgrade nor previous gives 1, upgrade alone 2, both 3,
    // previous alone 4.
    if (!failed) {
        if (!upgrade)
            return hasPrevious ? 4 : 1;
        return hasPrevious ? 3 : 2;
    }
    // With a failed link but no previous one, the upgrade link separates 8 from 7. Once a previous
    // link exists, the upgrade link no longer counts.
    if (!hasPrevious)
        return upgrade ? 8 : 7;

    // 5 means that current and previous lead to the same target, 6 that they differ. The link
    // texts are compared as written, so a relative and an absolute spelling of one folder count as
    // different.
    std::string currentTarget;
    std::string previousTarget;
    if (!ReadLinkTarget(current, currentTarget) || !ReadLinkTarget(previous, previousTarget))
        return 0;
    return currentTarget == previousTarget ? 5 : 6;
}

std::int32_t GetInstallState()
{
    return GetInstallState(vul::paths::kProductDataFolder);
}

std::optional<UpgradeInfo> ReadUpgradeInfo(const std::string& upgradeIniPath)
{
    // Tested before parsing because read_ini throws for a file it cannot open, while absence is an
    // ordinary answer here.
    if (!Exists(upgradeIniPath))
        return std::nullopt;
    boost::property_tree::ptree tree;
    boost::property_tree::ini_parser::read_ini(upgradeIniPath, tree);
    UpgradeInfo info;
    // The zero separator makes the name one key instead of a dotted path. A missing key leaves its
    // field empty and is no error.
    if (const auto version = tree.get_child_optional(boost::property_tree::ptree::path_type("Version", '\0')))
        info.version = version->data();
    if (const auto command = tree.get_child_optional(boost::property_tree::ptree::path_type("RestartCommand", '\0')))
        info.restartCommand = command->data();
    return info;
}

std::optional<UpgradeInfo> ReadUpgradeInfo()
{
    return ReadUpgradeInfo(vul::paths::kUpgradeIniFile);
}

bool IsContainerInstallation(const std::string& markerPath)
{
    return Exists(markerPath);
}

bool IsContainerInstallation()
{
    return IsContainerInstallation(vul::paths::kContainerMarker);
}

bool IsRoot()
{
    return ::geteuid() == 0;
}

// Compares only the beginning of each line, so "abc" is also found in a line that starts with
// "abcdef". An empty name matches the first line.
result_t IsKernelModuleLoaded(const std::string& moduleName, const std::string& modulesPath)
{
    std::ifstream modules(modulesPath);
    if (!modules)
        return oxa::errFileNotFound;
    std::string line;
    while (std::getline(modules, line)) {
        if (line.compare(0, moduleName.size(), moduleName) == 0)
            return 0;
    }
    return 1;
}

result_t IsKernelModuleLoaded(const std::string& moduleName)
{
    return IsKernelModuleLoaded(moduleName, vul::paths::kProcModules);
}

// A module list that cannot be read gives false, just like a missing module.
bool IsRedirfsLoaded()
{
    return IsKernelModuleLoaded("redirfs") == 0;
}

int GlobMatch(const char* pattern, const char* text, int flags)
{
    return GlobMatchAt(pattern, text, text, flags) ? 0 : 1;
}

result_t MatchMask(const oxa::types::string8_t& mask, const oxa::types::string8_t& text)
{
    try {
        return GlobMatch(mask.c_str(), text.c_str(), 0) == 0 ? 0 : oxa::errUnspecified;
    } catch (...) {
        return oxa::errUnspecified;
    }
}

// Stops at the first text that matches; an empty list gives the no-match result.
result_t MatchMaskAny(const oxa::types::string8_t& mask, const TextList& texts)
{
    for (const oxa::types::string8_t& text : texts) {
        if (MatchMask(mask, text) == 0)
            return 0;
    }
    return oxa::errUnspecified;
}

result_t MatchAbsoluteMaskAny(const char* mask, std::size_t maskLength, const TextList& texts)
{
    oxa::types::string8_t absolute;
    // The length is tested before mask[0] is read. An empty mask gets no slash and so matches only
    // an empty text.
    if (maskLength != 0 && mask[0] != '/')
        absolute.append("/", 1);
    absolute.append(mask, maskLength);
    return MatchMaskAny(absolute, texts);
}

bool IsValidMask(const char* mask)
{
    const int result = GlobMatch(mask, "/dummy/path", kGlobNoEscape);
    return result == 0 || result == 1;
}

std::string GetLastNameComponent(const std::string& dottedName)
{
    const std::size_t dot = dottedName.rfind('.');
    return dot == std::string::npos ? dottedName : dottedName.substr(dot + 1);
}

// An inode number is unique only within its device, so both must agree. A path whose status cannot
// be read equals nothing, not even itself.
bool IsSameFile(const oxa::types::string8_t& first, const oxa::types::string8_t& second)
{
    struct stat a {};
    struct stat b {};
    if (FileStatus(first.c_str(), a) != 0 || FileStatus(second.c_str(), b) != 0)
        return false;
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool IsProductExecutable(const oxa::types::string8_t& path, const std::vector<std::string>& executables)
{
    for (const std::string& executable : executables) {
        if (IsSameFile(path, oxa::types::string8_t(executable)))
            return true;
    }
    return false;
}

bool IsProductExecutable(const oxa::types::string8_t& path)
{
    // Built once, on the first call, and shared by later calls. The files are looked up anew each
    // time, so a replaced executable is recognised by its new identity.
    static const std::vector<std::string> executables = {
        vul::paths::kServiceExecutable,   vul::paths::kControlExecutable,
        vul::paths::kGuiExecutable,       vul::paths::kAgentExecutable,
        vul::paths::kShellExecutable,     vul::paths::kCategoriesCheckerExecutable,
        vul::paths::kInterpretersTestExecutable, vul::paths::kFcAgent64Executable,
        vul::paths::kFcAgentExecutable,
    };
    return IsProductExecutable(path, executables);
}

// The raw clock is not adjusted by time synchronisation and has no fixed starting point, so only
// differences between two readings mean something. 0 stands for a failed reading.
std::int64_t GetMonotonicNanoseconds()
{
    struct timespec now {};
    if (::clock_gettime(CLOCK_MONOTONIC_RAW, &now) != 0)
        return 0;
    // Widened before the multiplication so that the product is computed in 64 bits: 2 s and 5 ns
    // give 2000000005.
    return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

std::int64_t GetMonotonicSeconds()
{
    return GetMonotonicNanoseconds() / 1000000000;
}

// Goes from the locator to the process manager, from there to the process, its record and the user
// id in it, and finally to GetUserInfo. The first failing step is traced and its result returned.
// The result of GetUserInfo is passed on without a trace.
result_t GetProcessUserInfo(oxa::IServiceLocator* locator, std::uint32_t pid, UserInfo& out)
{
    if (locator == nullptr)
        return oxa::errInvalidArgument;
    oxa::objptr_t<oxa::ITracer> tracer;
    locator->GetInterface(oxa::iidTracer, 0, tracer.Ref());

    oxa::objptr_t<oxa::IProcessManager> manager;
    result_t result = locator->GetInterface(oxa::iidProcessManager, 0, manager.Ref());
    if (OXA_FAILED(result)) {
        OXA_TRACE_FAILED_RESULT(tracer, result, "oxa::GetInterface(sl, manager.Ref())",
                                "Cannot get IProcessManager interface");
        return result;
    }

    oxa::objptr_t<oxa::IProcessInformation> process;
    result = manager->GetInformation(pid, process.TypedRef());
    if (OXA_FAILED(result)) {
        OXA_TRACE_FAILED_RESULT(tracer, result, "manager->GetInformation(pid, process.Ref())",
                                "Cannot get IProcessInformation for pid: " << pid);
        return result;
    }

    oxa::ProcessInformationRecord info;
    result = process->GetInformation(info);
    if (OXA_FAILED(result)) {
        OXA_TRACE_FAILED_RESULT(tracer, result, "process->GetInformation(info)", "Cannot get info for pid: " << pid);
        return result;
    }
    return GetUserInfo(info.uid, out);
}

// Any result other than 0 gives nothing, so the reason for a failure is lost to the caller.
std::optional<UserInfo> GetProcessUser(oxa::IServiceLocator* locator, std::uint32_t pid)
{
    UserInfo info;
    if (GetProcessUserInfo(locator, pid, info) != 0)
        return std::nullopt;
    return info;
}

// The index moves even when false is returned: it then stands on the "--" option or at argc or
// beyond, and out is unchanged. A single dash is accepted as a value, so "-x" is taken.
bool ReadNextArgument(int argc, char** argv, int& index, std::string& out)
{
    ++index;
    if (index >= argc)
        return false;
    const char* argument = argv[index];
    if (std::strncmp(argument, "--", 2) == 0)
        return false;
    out = argument;
    return true;
}

}  // namespace vul::tools
