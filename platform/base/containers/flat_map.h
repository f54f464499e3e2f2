/*
 * Builds a map on top of flat_tree by storing pairs and telling the tree to order them by their
 * first member. Lookup, erasure and iteration are inherited; the code here adds the operations
 * that know about a mapped value. Those pass the key separately from the constructor arguments to
 * the tree's protected emplace helpers, which search first and build an element only when the key
 * is absent. Access through operator[] goes by way of try_emplace, while at() only searches.
 */
#ifndef BASE_CONTAINERS_FLAT_MAP_H_
#define BASE_CONTAINERS_FLAT_MAP_H_

#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/check.h"
#include "base/containers/flat_tree.h"

namespace base {

namespace internal {

// Returns a reference into the pair, so comparing keys during a search copies nothing.
struct GetFirst {
  template <class Key, class Mapped>
  constexpr const Key& operator()(const std::pair<Key, Mapped>& p) const {
    return p.first;
  }
};

}  // namespace internal

// A sorted associative container of std::pair<Key, Mapped> with unique keys
// stored in a vector. See flat_tree.h for the general contract. Mutation
// invalidates iterators and references.
template <class Key,
          class Mapped,
          class Compare = std::less<>,
          class Container = std::vector<std::pair<Key, Mapped>>>
class flat_map : public internal::flat_tree<Key, internal::GetFirst, Compare, Container> {
 private:
  using tree = internal::flat_tree<Key, internal::GetFirst, Compare, Container>;

 public:
  using key_type = typename tree::key_type;
  using mapped_type = Mapped;
  using value_type = typename tree::value_type;
  using reference = typename Container::reference;
  using const_reference = typename Container::const_reference;
  using size_type = typename Container::size_type;
  using difference_type = typename Container::difference_type;
  using iterator = typename tree::iterator;
  using const_iterator = typename tree::const_iterator;
  using reverse_iterator = typename tree::reverse_iterator;
  using const_reverse_iterator = typename tree::const_reverse_iterator;
  using container_type = typename tree::container_type;

  using tree::tree;
  // Inherited constructors do not include the default, copy and move ones, so these are declared
  // here.
  flat_map() = default;
  flat_map(const flat_map&) = default;
  flat_map(flat_map&&) noexcept = default;
  flat_map& operator=(const flat_map&) = default;
  flat_map& operator=(flat_map&&) noexcept = default;
  // Assignment operators declared in this class hide those of the base, so the list form is
  // forwarded. The tree sorts the list and drops duplicates.
  flat_map& operator=(std::initializer_list<value_type> ilist) {
    tree::operator=(ilist);
    return *this;
  }
  ~flat_map() = default;

  // Element access. at() CHECKs that the key is present.
  template <class K>
  mapped_type& at(const K& key) {
    auto found = tree::find(key);
    CHECK(found != tree::end()) << "flat_map::at: key not found";
    return found->second;
  }
  template <class K>
  const mapped_type& at(const K& key) const {
    auto found = tree::find(key);
    CHECK(found != tree::cend()) << "flat_map::at: key not found";
    return found->second;
  }
  // Value-initializes the mapped value of a new key.
  mapped_type& operator[](const key_type& key) {
    // With no further arguments the mapped value is built from an empty tuple, so a new int starts
    // at 0.
    return try_emplace(key).first->second;
  }
  // The key is moved from only if it is absent and a new element is built.
  mapped_type& operator[](key_type&& key) { return try_emplace(std::move(key)).first->second; }

  // Inserts, or assigns to the mapped value of a present key.
  template <class K, class M>
  std::pair<iterator, bool> insert_or_assign(K&& key, M&& obj) {
    // Forwarding obj here and again below is sound because the helper consumes its arguments only
    // when it inserts. If the key is present, obj is still intact for the assignment. A false
    // second member means assigned, not inserted.
    auto result = tree::emplace_key_args(key, std::forward<K>(key), std::forward<M>(obj));
    if (!result.second)
      result.first->second = std::forward<M>(obj);
    return result;
  }
  template <class K, class M>
  iterator insert_or_assign(const_iterator hint, K&& key, M&& obj) {
    auto result =
        tree::emplace_hint_key_args(hint, key, std::forward<K>(key), std::forward<M>(obj));
    if (!result.second)
      result.first->second = std::forward<M>(obj);
    return result.first;
  }

  // Constructs the mapped value from |args| only when |key| is absent.
  template <class K, class... Args>
    requires(!std::is_convertible_v<K &&, const_iterator>)
  std::pair<iterator, bool> try_emplace(K&& key, Args&&... args) {
    // The tuples hold only references, so a present key costs no construction, and a move-only
    // argument such as a unique_ptr stays with the caller.
    return tree::emplace_key_args(key, std::piecewise_construct,
                                  std::forward_as_tuple(std::forward<K>(key)),
                                  std::forward_as_tuple(std::forward<Args>(args)...));
  }
  // Calls whose first argument converts to const_iterator land here, because the constraint on the
  // overload above rejects them.
  template <class K, class... Args>
  iterator try_emplace(const_iterator hint, K&& key, Args&&... args) {
    return tree::emplace_hint_key_args(hint, key, std::piecewise_construct,
                                       std::forward_as_tuple(std::forward<K>(key)),
                                       std::forward_as_tuple(std::forward<Args>(args)...))
        .first;
  }

  // The tree swaps the comparators along with the storage.
  void swap(flat_map& other) noexcept { tree::swap(other); }
  friend void swap(flat_map& lhs, flat_map& rhs) noexcept { lhs.swap(rhs); }
};

}  // namespace base

#endif  // BASE_CONTAINERS_FLAT_MAP_H_
