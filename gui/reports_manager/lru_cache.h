// A cache that keeps the most recently used entries: at most a fixed number, the least recently
// used one making room for a new key. Finding or inserting a key makes it the most recently used.
// Not thread-safe.
#pragma once

#include <cstddef>
#include <list>
#include <unordered_map>
#include <utility>

namespace vul::gui {

template <class Key, class Value>
class LruCache {
 public:
  explicit LruCache(std::size_t capacity) : m_capacity(capacity > 0 ? capacity : 1) {}

  // The value of the key, now the most recently used; null when absent.
  Value* Find(const Key& key) {
    const auto found = m_index.find(key);
    if (found == m_index.end()) return nullptr;
    m_entries.splice(m_entries.begin(), m_entries, found->second);
    return &found->second->second;
  }

  // Stores the value under the key (replacing a present one) as the most recently used; a new key
  // in a full cache first removes the least recently used entry. The capacity is at least 1.
  Value& Insert(const Key& key, Value value) {
    if (Value* present = Find(key)) {
      *present = std::move(value);
      return *present;
    }
    if (m_entries.size() >= m_capacity) {
      m_index.erase(m_entries.back().first);
      m_entries.pop_back();
    }
    m_entries.emplace_front(key, std::move(value));
    m_index.emplace(key, m_entries.begin());
    return m_entries.front().second;
  }

  bool Contains(const Key& key) const { return m_index.count(key) != 0; }
  std::size_t Size() const { return m_entries.size(); }
  std::size_t Capacity() const { return m_capacity; }
  // The key of the least recently used entry; the cache must not be empty.
  const Key& Oldest() const { return m_entries.back().first; }

  void Clear() {
    m_index.clear();
    m_entries.clear();
  }

 private:
  using Entries = std::list<std::pair<Key, Value>>;

  std::size_t m_capacity;
  Entries m_entries;  // most recently used first
  std::unordered_map<Key, typename Entries::iterator> m_index;
};

}  // namespace vul::gui
