#pragma once

#include <cstddef>
#include <list>
#include <map>
#include <utility>

namespace engine::drawing {

// Least-recently-used map with a cap on entries and on bytes. Ordered so that
// all sizes of one picture can be found next to each other.
template <typename Key, typename Value>
class LruCache {
 public:
  struct Node {
    Value value;
    size_t bytes = 0;
    typename std::list<Key>::iterator use;
  };

  LruCache(size_t maxEntries, size_t maxBytes) : maxEntries_(maxEntries), maxBytes_(maxBytes) {}

  Value* Find(const Key& key) {
    auto it = map_.find(key);
    if (it == map_.end()) return nullptr;
    Touch(it);
    return &it->second.value;
  }

  // Inserts (or replaces) and drops the oldest others until within the caps.
  Value& Insert(const Key& key, Value value, size_t bytes) {
    Erase(key);
    order_.push_front(key);
    auto it = map_.emplace(key, Node{std::move(value), bytes, order_.begin()}).first;
    bytes_ += bytes;
    while ((map_.size() > maxEntries_ || bytes_ > maxBytes_) && map_.size() > 1) {
      Erase(order_.back());
    }
    return it->second.value;
  }

  // Drops the oldest until an entry of `bytes` more fits within the caps:
  // called before making one, so that it is never made beside all of them.
  void MakeRoom(size_t bytes) {
    while (!map_.empty() && (bytes_ + bytes > maxBytes_ || map_.size() >= maxEntries_)) Erase(order_.back());
  }

  void Erase(const Key& key) {
    auto it = map_.find(key);
    if (it == map_.end()) return;
    bytes_ -= it->second.bytes;
    order_.erase(it->second.use);
    map_.erase(it);
  }

  void Clear() {
    map_.clear();
    order_.clear();
    bytes_ = 0;
  }

  typename std::map<Key, Node>::iterator LowerBound(const Key& key) { return map_.lower_bound(key); }
  typename std::map<Key, Node>::iterator Begin() { return map_.begin(); }
  typename std::map<Key, Node>::iterator End() { return map_.end(); }
  void Touch(typename std::map<Key, Node>::iterator it) {
    order_.splice(order_.begin(), order_, it->second.use);
  }
  size_t Size() const { return map_.size(); }
  size_t Bytes() const { return bytes_; }

 private:
  size_t maxEntries_, maxBytes_;
  size_t bytes_ = 0;
  std::map<Key, Node> map_;
  std::list<Key> order_;  // most recent first
};

}  // namespace engine::drawing
