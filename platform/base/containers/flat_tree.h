/*
 * Implements a sorted, duplicate-free associative container over a plain vector-like container.
 * Each way in either sorts and removes duplicates, inserts at the position a binary search or a
 * verified hint gives, or takes the caller's word that the input is sorted and unique, which a
 * DCHECK tests. Searches rest on lower_bound plus one more comparison, and would give wrong
 * answers if the order were ever broken. Keys are reached only through the GetKeyFromValue
 * functor, so the same code serves sets and maps.
 */
#ifndef BASE_CONTAINERS_FLAT_TREE_H_
#define BASE_CONTAINERS_FLAT_TREE_H_

// Shared implementation of flat_map and flat_set: a vector kept sorted by
// key with unique keys. Lookups are binary searches; insertions and erasures
// are linear and invalidate iterators.
//
// Construction from unsorted input sorts stably and keeps the FIRST of each
// run of equal keys. Lookups are templated on the key type, so a transparent
// comparator (the default std::less<>) allows heterogeneous lookup.

#include <stddef.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/check.h"
#include "base/compiler_specific.h"

namespace base {

// Tag telling a constructor that its input is already sorted and unique.
struct sorted_unique_t {
  // Being explicit, the constructor cannot be picked by a bare {} argument, so the tag has to be
  // named on purpose.
  constexpr explicit sorted_unique_t() = default;
};
inline constexpr sorted_unique_t sorted_unique;

namespace internal {

// The invariant is that body_ is strictly increasing by key under comp_. Non-const iterators come
// straight from the container and give write access to elements, so callers must not change a key
// through them. Two keys count as equal when neither compares less than the other; operator== on
// keys plays no part in lookups.
template <class Key, class GetKeyFromValue, class KeyCompare, class Container>
class flat_tree {
 public:
  using key_type = Key;
  using key_compare = KeyCompare;
  using value_type = typename Container::value_type;
  using container_type = Container;
  using pointer = typename Container::pointer;
  using const_pointer = typename Container::const_pointer;
  using reference = typename Container::reference;
  using const_reference = typename Container::const_reference;
  using size_type = typename Container::size_type;
  using difference_type = typename Container::difference_type;
  using iterator = typename Container::iterator;
  using const_iterator = typename Container::const_iterator;
  using reverse_iterator = typename Container::reverse_iterator;
  using const_reverse_iterator = typename Container::const_reverse_iterator;

  // Compares whole values by key.
  struct value_compare {
    bool operator()(const value_type& left, const value_type& right) const {
      // The extractor is default-constructed wherever it is needed, so it has to be a stateless
      // functor.
      GetKeyFromValue extractor;
      return comp(extractor(left), extractor(right));
    }
    NO_UNIQUE_ADDRESS key_compare comp;
  };

  flat_tree() = default;
  explicit flat_tree(const key_compare& comp) : comp_(comp) {}
  template <class InputIterator>
  flat_tree(InputIterator first, InputIterator last, const key_compare& comp = key_compare())
      : comp_(comp), body_(first, last) {
    // Relies on comp_ being initialized already, which holds because it is declared before body_.
    sort_and_unique(body_.begin(), body_.end());
  }
  // Taken by value, so a caller can move a container in and avoid copying its elements.
  explicit flat_tree(container_type items, const key_compare& comp = key_compare())
      : comp_(comp), body_(std::move(items)) {
    sort_and_unique(body_.begin(), body_.end());
  }
  flat_tree(std::initializer_list<value_type> ilist, const key_compare& comp = key_compare())
      : flat_tree(ilist.begin(), ilist.end(), comp) {}

  // Skips the sort. The caller must guarantee strictly increasing keys: {1, 2} is fine, while {2,
  // 1} and {1, 1} both fail the check.
  template <class InputIterator>
  flat_tree(sorted_unique_t,
            InputIterator first,
            InputIterator last,
            const key_compare& comp = key_compare())
      : comp_(comp), body_(first, last) {
    DCHECK(is_sorted_and_unique());
  }
  flat_tree(sorted_unique_t, container_type items, const key_compare& comp = key_compare())
      : comp_(comp), body_(std::move(items)) {
    DCHECK(is_sorted_and_unique());
  }
  flat_tree(sorted_unique_t,
            std::initializer_list<value_type> ilist,
            const key_compare& comp = key_compare())
      : flat_tree(sorted_unique, ilist.begin(), ilist.end(), comp) {}

  flat_tree(const flat_tree&) = default;
  // Declared noexcept whatever the comparator and container do, so an exception from either of
  // their moves would end the program.
  flat_tree(flat_tree&&) noexcept = default;
  flat_tree& operator=(const flat_tree&) = default;
  flat_tree& operator=(flat_tree&&) noexcept = default;
  flat_tree& operator=(std::initializer_list<value_type> ilist) {
    // Only the elements are replaced. The present comparator stays and orders the new ones.
    body_ = ilist;
    sort_and_unique(body_.begin(), body_.end());
    return *this;
  }
  ~flat_tree() = default;

  // Capacity.
  void reserve(size_type new_capacity) { body_.reserve(new_capacity); }
  size_type capacity() const { return body_.capacity(); }
  void shrink_to_fit() { body_.shrink_to_fit(); }
  void clear() { body_.clear(); }
  size_type size() const { return body_.size(); }
  size_type max_size() const { return body_.max_size(); }
  bool empty() const { return body_.empty(); }

  // Iterators.
  iterator begin() { return body_.begin(); }
  const_iterator begin() const { return body_.begin(); }
  const_iterator cbegin() const { return body_.cbegin(); }
  iterator end() { return body_.end(); }
  const_iterator end() const { return body_.end(); }
  const_iterator cend() const { return body_.cend(); }
  reverse_iterator rbegin() { return body_.rbegin(); }
  const_reverse_iterator rbegin() const { return body_.rbegin(); }
  const_reverse_iterator crbegin() const { return body_.crbegin(); }
  reverse_iterator rend() { return body_.rend(); }
  const_reverse_iterator rend() const { return body_.rend(); }
  const_reverse_iterator crend() const { return body_.crend(); }

  // Insertion. An element whose key is present is not inserted; the result
  // then points at the present element.
  std::pair<iterator, bool> insert(const value_type& val) {
    return emplace_key_args(GetKeyFromValue()(val), val);
  }
  std::pair<iterator, bool> insert(value_type&& val) {
    // The key is a reference into val, and std::move is only a cast. The search reads the key
    // before the emplace moves the value, so the order is sound.
    return emplace_key_args(GetKeyFromValue()(val), std::move(val));
  }
  iterator insert(const_iterator position_hint, const value_type& val) {
    return emplace_hint_key_args(position_hint, GetKeyFromValue()(val), val).first;
  }
  iterator insert(const_iterator position_hint, value_type&& val) {
    return emplace_hint_key_args(position_hint, GetKeyFromValue()(val), std::move(val)).first;
  }
  // Bulk insertion: present keys keep their elements, and among new
  // elements with equal keys the first wins.
  template <class InputIterator>
  void insert(InputIterator first, InputIterator last) {
    if (first == last)
      return;
    // Kept as a count, not an iterator, because the append below may reallocate and invalidate
    // iterators.
    const difference_type prefix_size = static_cast<difference_type>(body_.size());
    body_.insert(body_.end(), first, last);
    const auto middle = body_.begin() + prefix_size;
    // Only the new tail is sorted, as the prefix is in order already. Stability keeps equal new
    // keys in input order.
    std::stable_sort(middle, body_.end(), value_comp());
    // The merge is stable as well and puts prefix elements before equal ones from the tail, so
    // present elements come first in their run and survive. With b:1 present and e:1, b:9, e:2
    // added, the merge gives b:1, b:9, e:1, e:2, and b:1 and e:1 remain.
    std::inplace_merge(body_.begin(), middle, body_.end(), value_comp());
    erase_adjacent_duplicates(body_.begin());
  }
  void insert(std::initializer_list<value_type> ilist) { insert(ilist.begin(), ilist.end()); }

  template <class... Args>
  std::pair<iterator, bool> emplace(Args&&... args) {
    // The whole value is built first because its key is needed for the search. The arguments are
    // therefore used up even when the key turns out to be present.
    return insert(value_type(std::forward<Args>(args)...));
  }
  template <class... Args>
  iterator emplace_hint(const_iterator position_hint, Args&&... args) {
    return insert(position_hint, value_type(std::forward<Args>(args)...));
  }

  // Underlying storage. extract() leaves the tree empty; replace() takes a
  // sorted, unique container (DCHECKed).
  container_type extract() && {
    container_type result = std::move(body_);
    // A moved-from container is only in a valid but unspecified state, so clearing it is what
    // guarantees emptiness.
    body_.clear();
    return result;
  }
  // The body must be ordered by this tree's own comparator, which is not replaced.
  void replace(container_type&& body) {
    body_ = std::move(body);
    DCHECK(is_sorted_and_unique());
  }

  // Erasure.
  iterator erase(iterator position) {
    // end() refers to no element, so passing it stops the program here.
    CHECK(position != body_.end());
    return body_.erase(position);
  }
  iterator erase(const_iterator position) {
    CHECK(position != body_.cend());
    return body_.erase(position);
  }
  iterator erase(const_iterator first, const_iterator last) { return body_.erase(first, last); }
  // The constraint sends iterators to the overloads above, so that they are not treated as keys.
  template <typename K>
    requires(!std::is_convertible_v<const K&, const_iterator>)
  size_type erase(const K& key) {
    auto eq_range = equal_range(key);
    // Counted before the erase, which invalidates both iterators. Keys are unique, so the result
    // is 0 or 1.
    const size_type res = static_cast<size_type>(std::distance(eq_range.first, eq_range.second));
    body_.erase(eq_range.first, eq_range.second);
    return res;
  }

  // Comparators.
  key_compare key_comp() const { return comp_; }
  value_compare value_comp() const { return value_compare{comp_}; }

  // Search.
  template <typename K>
  size_type count(const K& key) const {
    return contains(key) ? 1 : 0;
  }
  template <typename K>
  iterator find(const K& key) {
    // The non-const searches run the const version and convert its result, so the logic exists
    // once.
    return const_cast_it(std::as_const(*this).find(key));
  }
  template <typename K>
  const_iterator find(const K& key) const {
    // lower_bound gives the first element whose key is not less than the wanted one. It is a match
    // unless the wanted key is less than it. With keys 10, 20, 30, looking for 15 lands on 20, and
    // since 15 < 20 the result is end().
    auto it = lower_bound(key);
    if (it == end() || comp_(key, GetKeyFromValue()(*it)))
      return end();
    return it;
  }
  template <typename K>
  bool contains(const K& key) const {
    auto it = lower_bound(key);
    return it != end() && !comp_(key, GetKeyFromValue()(*it));
  }
  template <typename K>
  std::pair<iterator, iterator> equal_range(const K& key) {
    auto res = std::as_const(*this).equal_range(key);
    return {const_cast_it(res.first), const_cast_it(res.second)};
  }
  template <typename K>
  std::pair<const_iterator, const_iterator> equal_range(const K& key) const {
    // With unique keys the range holds one element at most. For an absent key both ends mark the
    // place where it would be inserted.
    auto lower = lower_bound(key);
    if (lower == end() || comp_(key, GetKeyFromValue()(*lower)))
      return {lower, lower};
    return {lower, std::next(lower)};
  }
  template <typename K>
  iterator lower_bound(const K& key) {
    return const_cast_it(std::as_const(*this).lower_bound(key));
  }
  template <typename K>
  const_iterator lower_bound(const K& key) const {
    // std::lower_bound calls its comparator with the element first and std::upper_bound with the
    // key first, so the two lambdas take their parameters in opposite order.
    return std::lower_bound(begin(), end(), key, [this](const value_type& v, const K& k) {
      return comp_(GetKeyFromValue()(v), k);
    });
  }
  template <typename K>
  iterator upper_bound(const K& key) {
    return const_cast_it(std::as_const(*this).upper_bound(key));
  }
  template <typename K>
  const_iterator upper_bound(const K& key) const {
    return std::upper_bound(begin(), end(), key, [this](const K& k, const value_type& v) {
      return comp_(k, GetKeyFromValue()(v));
    });
  }

  void swap(flat_tree& other) noexcept {
    // The comparators must travel with the storage, since each body is sorted by its own.
    std::swap(comp_, other.comp_);
    body_.swap(other.body_);
  }

  // Compares elements with their own operator==, not with comp_, so for a map the mapped values
  // count too.
  friend bool operator==(const flat_tree& lhs, const flat_tree& rhs) { return lhs.body_ == rhs.body_; }
  friend bool operator!=(const flat_tree& lhs, const flat_tree& rhs) { return !(lhs == rhs); }
  // Lexicographic by the elements' own ordering, even when a custom comparator decides the order
  // of storage.
  friend bool operator<(const flat_tree& lhs, const flat_tree& rhs) { return lhs.body_ < rhs.body_; }
  friend bool operator>(const flat_tree& lhs, const flat_tree& rhs) { return rhs < lhs; }
  friend bool operator>=(const flat_tree& lhs, const flat_tree& rhs) { return !(lhs < rhs); }
  friend bool operator<=(const flat_tree& lhs, const flat_tree& rhs) { return !(lhs > rhs); }
  friend void swap(flat_tree& lhs, flat_tree& rhs) noexcept { lhs.swap(rhs); }

 protected:
  // Inserts |args| (which build a value with key |key|) unless |key| is
  // present.
  template <class K, class... Args>
  std::pair<iterator, bool> emplace_key_args(const K& key, Args&&... args) {
    // The lower bound is also the insertion point: everything before it is smaller and, when the
    // key is absent, everything from it on is greater, so emplacing there keeps the order. If the
    // key is present, args are left untouched, which the map's insert_or_assign depends on.
    auto lower = lower_bound(key);
    if (lower == end() || comp_(key, GetKeyFromValue()(*lower)))
      return {body_.emplace(lower, std::forward<Args>(args)...), true};
    return {lower, false};
  }

  // With keys 10, 20, 30, a hint at 20 suits key 15, since 15 < 20 and 10 < 15. A hint at 20 for
  // key 20 fails the first test, and a hint at 30 for key 20 fails the second, so a duplicate
  // cannot slip in this way.
  template <class K, class... Args>
  std::pair<iterator, bool> emplace_hint_key_args(const_iterator hint, const K& key, Args&&... args) {
    // A right hint sits just after every smaller key: insert there directly.
    if ((hint == cend() || comp_(key, GetKeyFromValue()(*hint))) &&
        (hint == cbegin() || comp_(GetKeyFromValue()(*std::prev(hint)), key))) {
      return {body_.emplace(hint, std::forward<Args>(args)...), true};
    }
    // A wrong hint costs at most two comparisons before the normal search, and never affects where
    // the element goes.
    return emplace_key_args(key, std::forward<Args>(args)...);
  }

  // Rebuilds a mutable iterator from the distance to the start, which takes constant time with
  // random-access iterators.
  iterator const_cast_it(const_iterator c_it) {
    return body_.begin() + std::distance(body_.cbegin(), c_it);
  }

  // Looks for a neighbouring pair whose left key is not less than its right key, which catches
  // both misorder and duplicates. Checking neighbours is enough because the ordering is
  // transitive. An empty or single-element body passes.
  bool is_sorted_and_unique() const {
    return std::adjacent_find(begin(), end(), [this](const value_type& a, const value_type& b) {
             return !value_comp()(a, b);
           }) == end();
  }

  void sort_and_unique(iterator first, iterator last) {
    // The sort must be stable: the duplicate removal keeps the first of each run, and that has to
    // be the first in the input.
    std::stable_sort(first, last, value_comp());
    erase_adjacent_duplicates(first);
  }

  // Removes all but the first of each run of equal keys from |first| on.
  void erase_adjacent_duplicates(iterator first) {
    auto equal = [this](const value_type& a, const value_type& b) {
      return !value_comp()(a, b);  // Sorted, so !(a < b) means equal.
    };
    // std::unique shifts the kept elements forward and returns their new end; the erase then cuts
    // off the leftovers behind it.
    body_.erase(std::unique(first, body_.end(), equal), body_.end());
  }

  // Declared before body_ so that it is initialized first, matching the constructors' initializer
  // lists.
  NO_UNIQUE_ADDRESS key_compare comp_;
  container_type body_;
};

}  // namespace internal

// Erases every element for which |pred| is true; returns how many went.
template <class Key, class GetKeyFromValue, class KeyCompare, class Container, typename Predicate>
size_t EraseIf(internal::flat_tree<Key, GetKeyFromValue, KeyCompare, Container>& container,
               Predicate pred) {
  // std::ref keeps the algorithm from copying pred, so a predicate with state works on a single
  // object. remove_if preserves the order of the kept elements, so the tree stays sorted without
  // another sort.
  auto it = std::remove_if(container.begin(), container.end(), std::ref(pred));
  // Counted before the erase, which invalidates the iterator.
  const size_t removed = static_cast<size_t>(std::distance(it, container.end()));
  container.erase(it, container.end());
  return removed;
}

}  // namespace base

#endif  // BASE_CONTAINERS_FLAT_TREE_H_
