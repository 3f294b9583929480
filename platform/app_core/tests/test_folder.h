// A temporary folder of one test, removed with its files.
#pragma once

#include <dirent.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

namespace app_core::standin::testing {

class TestFolder {
 public:
  TestFolder() {
    const char* base = std::getenv("TMPDIR");
    // An unset and an empty TMPDIR both fall back to /tmp. mkdtemp overwrites the X characters in
    // place, so the pattern has to be a modifiable string.
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/app-core-test-XXXXXX";
    if (::mkdtemp(pattern.data())) m_path = pattern;
  }
  ~TestFolder() { Remove(m_path); }

  const std::string& Path() const { return m_path; }
  std::string File(const std::string& name) const { return m_path + "/" + name; }

  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    if (DIR* d = ::opendir(m_path.c_str())) {
      while (dirent* e = ::readdir(d)) {
        std::string n = e->d_name;
        if (n != "." && n != "..") names.push_back(n);
      }
      ::closedir(d);
    }
    return names;
  }

  // A file that cannot be opened gives an empty list and no error, so callers check the number of
  // lines.
  static std::vector<std::string> Lines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

 private:
  static void Remove(const std::string& path) {
    // The path is empty when the folder could not be created, and then there is nothing to remove.
    if (path.empty()) return;
    if (DIR* d = ::opendir(path.c_str())) {
      while (dirent* e = ::readdir(d)) {
        std::string n = e->d_name;
        if (n == "." || n == "..") continue;
        std::string child = path + "/" + n;
        // A link to a folder is not DT_DIR, so the link itself is unlinked and its target is left
        // alone.
        if (e->d_type == DT_DIR)
          Remove(child);
        else
          ::unlink(child.c_str());
      }
      ::closedir(d);
    }
    ::rmdir(path.c_str());
  }

  std::string m_path;
};

}  // namespace app_core::standin::testing
