#ifndef BASE_OBSERVER_LIST_H_
#define BASE_OBSERVER_LIST_H_

// A list of observers that may be changed while it is being walked:
//
//   for (Observer& obs : observers_)
//     obs.OnSomething();
//
// - Any observer, the current one included, may be removed during a walk;
//   a removed observer is not visited afterwards. Removed slots are
//   compacted when the last walk ends.
// - Observers added during a walk are not visited by that walk (unless the
//   list was made with ObserverListPolicy::ALL); later walks see them.
// - Walks may nest (an observer may notify the same list again) unless
//   |allow_reentrancy| is false, in which case nesting DCHECKs.
// - Destroying the list during a walk ends the walk safely.
// - Adding an observer that is already present, or removing one that is
//   absent, does nothing.
// - With |check_empty|, destroying a list that still has observers CHECKs.
// - Observers derived from CheckedObserver are tracked: a walk that reaches
//   one destroyed without being removed CHECK-fails.
//
// Not thread-safe: use it on one sequence.

#include <stddef.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <type_traits>
#include <vector>

#include "base/check.h"
#include "base/observer_list_types.h"

namespace base {

enum class ObserverListPolicy {
  // Observers added during a walk are visited by it too.
  ALL,
  // Only observers present when the walk starts are visited.
  EXISTING_ONLY,
};

namespace internal {

struct ObserverEntryAccess {
  static std::weak_ptr<const char> AliveFlag(const CheckedObserver* observer) {
    return observer->alive_;
  }
};

}  // namespace internal

template <class ObserverType, bool check_empty = false, bool allow_reentrancy = true>
class ObserverList {
 private:
  struct Entry {
    ObserverType* observer;  // Null once removed during a walk.
    std::weak_ptr<const char> alive;
    bool checked;
  };

 public:
  // Source compatibility: every list already accepts any observer type.
  using Unchecked = ObserverList;

  class Iter {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = ObserverType;
    using difference_type = std::ptrdiff_t;
    using pointer = ObserverType*;
    using reference = ObserverType&;

    Iter() = default;
    explicit Iter(const ObserverList* list)
        : list_(const_cast<ObserverList*>(list)),
          index_(0),
          max_index_(list->policy_ == ObserverListPolicy::ALL ? static_cast<size_t>(-1)
                                                               : list->observers_.size()) {
      DCHECK(allow_reentrancy || list_->live_iterators_.empty())
          << "nested walk of a non-reentrant ObserverList";
      list_->live_iterators_.push_back(this);
      EnsureValidIndex();
    }
    Iter(const Iter& other) : index_(other.index_), max_index_(other.max_index_) {
      Attach(other.list_);
    }
    Iter& operator=(const Iter& other) {
      if (this != &other) {
        Detach();
        index_ = other.index_;
        max_index_ = other.max_index_;
        Attach(other.list_);
      }
      return *this;
    }
    ~Iter() { Detach(); }

    bool operator==(const Iter& other) const {
      if (is_end() && other.is_end())
        return true;
      return list_ == other.list_ && index_ == other.index_;
    }
    bool operator!=(const Iter& other) const { return !(*this == other); }

    Iter& operator++() {
      if (list_) {
        ++index_;
        EnsureValidIndex();
      }
      return *this;
    }

    ObserverType* GetCurrent() const {
      DCHECK(!is_end());
      const Entry& entry = list_->observers_[index_];
      if (entry.checked) {
        CHECK(!entry.alive.expired()) << "observer destroyed while still in an ObserverList";
      }
      return entry.observer;
    }
    ObserverType& operator*() const { return *GetCurrent(); }
    ObserverType* operator->() const { return GetCurrent(); }

   private:
    friend class ObserverList;

    void Attach(ObserverList* list) {
      list_ = list;
      if (list_)
        list_->live_iterators_.push_back(this);
    }
    void Detach() {
      if (!list_)
        return;
      auto& live = list_->live_iterators_;
      live.erase(std::find(live.begin(), live.end(), this));
      if (live.empty())
        list_->Compact();
      list_ = nullptr;
    }

    size_t clamped_max_index() const { return std::min(max_index_, list_->observers_.size()); }
    bool is_end() const { return !list_ || index_ >= clamped_max_index(); }
    // Skips removed slots.
    void EnsureValidIndex() {
      const size_t max = clamped_max_index();
      while (index_ < max && !list_->observers_[index_].observer)
        ++index_;
    }

    ObserverList* list_ = nullptr;  // Null at the end, or once the list died.
    size_t index_ = 0;
    size_t max_index_ = 0;
  };

  using iterator = Iter;
  using const_iterator = Iter;
  using value_type = ObserverType;

  explicit ObserverList(ObserverListPolicy policy = ObserverListPolicy::EXISTING_ONLY)
      : policy_(policy) {}
  ObserverList(const ObserverList&) = delete;
  ObserverList& operator=(const ObserverList&) = delete;
  ~ObserverList() {
    // Walks in progress end; their iterators no longer touch the list.
    for (Iter* it : live_iterators_)
      it->list_ = nullptr;
    live_iterators_.clear();
    if constexpr (check_empty) {
      Compact();
      CHECK(observers_.empty()) << "ObserverList destroyed with observers left";
    }
  }

  const_iterator begin() const { return Iter(this); }
  const_iterator end() const { return Iter(); }

  void AddObserver(ObserverType* obs) {
    DCHECK(obs);
    if (!obs || HasObserver(obs))
      return;
    Entry entry{obs, {}, false};
    if constexpr (std::is_base_of_v<CheckedObserver, ObserverType>) {
      entry.alive = internal::ObserverEntryAccess::AliveFlag(obs);
      entry.checked = true;
    }
    observers_.push_back(std::move(entry));
  }

  void RemoveObserver(const ObserverType* obs) {
    auto it = Find(obs);
    if (it == observers_.end())
      return;
    if (live_iterators_.empty())
      observers_.erase(it);
    else
      it->observer = nullptr;
  }

  bool HasObserver(const ObserverType* obs) const {
    return obs && Find(obs) != observers_.end();
  }

  void Clear() {
    if (live_iterators_.empty()) {
      observers_.clear();
      return;
    }
    for (Entry& entry : observers_)
      entry.observer = nullptr;
  }

  // True when no observer is in the list (removed ones do not count).
  bool empty() const {
    return std::none_of(observers_.begin(), observers_.end(),
                        [](const Entry& e) { return e.observer != nullptr; });
  }

 private:
  typename std::vector<Entry>::iterator Find(const ObserverType* obs) {
    return std::find_if(observers_.begin(), observers_.end(),
                        [obs](const Entry& e) { return e.observer == obs; });
  }
  typename std::vector<Entry>::const_iterator Find(const ObserverType* obs) const {
    return std::find_if(observers_.begin(), observers_.end(),
                        [obs](const Entry& e) { return e.observer == obs; });
  }

  void Compact() {
    observers_.erase(std::remove_if(observers_.begin(), observers_.end(),
                                    [](const Entry& e) { return e.observer == nullptr; }),
                     observers_.end());
  }

  std::vector<Entry> observers_;
  std::vector<Iter*> live_iterators_;
  const ObserverListPolicy policy_;
};

}  // namespace base

#endif  // BASE_OBSERVER_LIST_H_
