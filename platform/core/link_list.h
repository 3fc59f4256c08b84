#pragma once

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

/// The children of a data object, in order. The list owns them and never moves them in memory.
/// Deleted children stay in it; `live` passes over them.
template <class Child>
class DSILinkList {
 public:
  using Entry = std::shared_ptr<Child>;

  auto begin() { return entries_.begin(); }
  auto end() { return entries_.end(); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }
  bool empty() const { return entries_.empty(); }
  std::size_t size() const { return entries_.size(); }
  const Entry& operator[](std::size_t index) const { return entries_[index]; }

  /// The first child, deleted or not; null when there is none.
  Child* first() const { return empty() ? nullptr : entries_.front().get(); }

  std::vector<Child*> live() const {
    std::vector<Child*> children;
    for (const Entry& child : entries_) {
      if (!child->isDeleted()) children.push_back(child.get());
    }
    return children;
  }

  Child* firstLive() const {
    return find([](const Child& child) { return !child.isDeleted(); }).get();
  }

  /// The first child that passes the test; null when none does.
  template <class Test>
  Entry find(Test test) const {
    const auto found = std::ranges::find_if(entries_, [&](const Entry& e) { return test(*e); });
    return found == end() ? nullptr : *found;
  }

  Child& addLast(Entry child) { return *entries_.emplace_back(std::move(child)); }

  /// Puts the child directly after `previous`, or last when the list does not hold that one.
  void addAfter(const Child* previous, Entry child) {
    const auto at = std::ranges::find(entries_, previous, &Entry::get);
    entries_.insert(at == end() ? at : at + 1, std::move(child));
  }

  /// Puts the child directly before the first that passes the test, or last when none does.
  template <class Test>
  Child& addBefore(Test test, Entry child) {
    const auto at = std::ranges::find_if(entries_, [&](const Entry& e) { return test(*e); });
    return **entries_.insert(at, std::move(child));
  }

  void removeAt(std::size_t index) { entries_.erase(begin() + static_cast<long>(index)); }
  void removeAll() { entries_.clear(); }

  template <class Test>
  void removeIf(Test test) {
    std::erase_if(entries_, [&](const Entry& child) { return test(*child); });
  }

  /// Orders the children by a key; those of equal keys keep their order.
  template <class Key>
  void sortBy(Key key) {
    std::ranges::stable_sort(entries_, {}, [&](const Entry& child) { return key(*child); });
  }

 private:
  std::vector<Entry> entries_;
};
