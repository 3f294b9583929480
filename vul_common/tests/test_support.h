// Helpers shared by the tests of the common product library.
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace vul::testing {

// A unique temporary folder, removed with everything inside it when the object goes.
class TempDir {
public:
    TempDir()
    {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/vul_common_test.XXXXXX";
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (::mkdtemp(buffer.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        m_path = buffer.data();
    }
    ~TempDir() { RemoveTree(AT_FDCWD, m_path.c_str()); }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return m_path; }
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }

private:
    // Removes deep trees too: works relative to descriptors, so no path grows long.
    static void RemoveTree(int parent, const char* name)
    {
        struct stat status {};
        if (::fstatat(parent, name, &status, AT_SYMLINK_NOFOLLOW) != 0)
            return;
        if (S_ISDIR(status.st_mode)) {
            ::fchmodat(parent, name, 0700, 0);
            const int fd = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
            if (fd >= 0) {
                if (DIR* dir = ::fdopendir(::dup(fd))) {
                    std::vector<std::string> names;
                    while (const dirent* entry = ::readdir(dir)) {
                        const std::string entryName = entry->d_name;
                        if (entryName != "." && entryName != "..")
                            names.push_back(entryName);
                    }
                    ::closedir(dir);
                    for (const std::string& entryName : names)
                        RemoveTree(fd, entryName.c_str());
                }
                ::close(fd);
            }
            ::unlinkat(parent, name, AT_REMOVEDIR);
        } else {
            ::unlinkat(parent, name, 0);
        }
    }

    std::string m_path;
};

inline void WriteFile(const std::string& path, const std::string& content)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Creates the directories of a path of exactly `length` bytes below `base` (relative to
// descriptors, so that no call sees a long path) and gives the path of a file in the deepest one;
// the file itself is not created.
inline std::string MakeDeepPath(const std::string& base, std::size_t length) {
    constexpr std::size_t kDirNameLength = 200;
    const std::size_t room = length - base.size() - 1;  // after base + "/"
    const std::size_t dirs = (room - 1) / (kDirNameLength + 1);
    const std::size_t fileNameLength = room - dirs * (kDirNameLength + 1);
    const std::string dirName(kDirNameLength, 'd');

    std::string path = base;
    int fd = ::open(base.c_str(), O_RDONLY | O_DIRECTORY);
    for (std::size_t i = 0; i < dirs; ++i) {
        ::mkdirat(fd, dirName.c_str(), 0700);
        const int next = ::openat(fd, dirName.c_str(), O_RDONLY | O_DIRECTORY);
        ::close(fd);
        fd = next;
        path += "/" + dirName;
    }
    ::close(fd);
    path += "/" + std::string(fileNameLength, 'f');
    if (path.size() != length)
        throw std::logic_error("the deep path came out " + std::to_string(path.size()) + " bytes long");
    return path;
}

// Number of descriptors the process holds open.
inline int CountOpenDescriptors()
{
    int count = 0;
    if (DIR* dir = ::opendir("/proc/self/fd")) {
        while (const dirent* entry = ::readdir(dir)) {
            if (entry->d_name[0] != '.')
                ++count;
        }
        ::closedir(dir);
    }
    return count - 1;  // the listing's own descriptor
}

}  // namespace vul::testing
