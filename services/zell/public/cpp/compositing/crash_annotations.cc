/*
 * Publishes named values on a linked list that another process can find through a fixed block in a
 * named section. SetSize stores the size, gets or creates the process's list through Register, and
 * pushes the annotation at the head with Add. The block's list pointer, the links and the sizes
 * are shared between threads and go through atomic references. Value bytes have to be written
 * before SetSize, whose release store pairs with the acquire load in size().
 */
#include "services/zell/public/cpp/compositing/crash_annotations.h"

#include <atomic>
#include <type_traits>

#include "base/check.h"

namespace mirrost {
namespace {

// Three 4-byte fields plus 28 unused bytes put the first pointer at 40 and the second at 48, 56
// bytes in all with 8-byte pointers.
static_assert(sizeof(MirrostInfo) == 56, "the crash client reads 56 bytes");
static_assert(offsetof(MirrostInfo, user_data_minidump_stream_head) == 40);
static_assert(offsetof(MirrostInfo, annotations_list) == 48);
static_assert(std::is_standard_layout_v<Annotation>);
static_assert(sizeof(Annotation) == 32, "link, name, value, size, type");

// Atomicity comes from the access, so the fields stay plain and keep the layout asserted above.
template <typename T>
std::atomic_ref<T> Atomic(T& field) {
  return std::atomic_ref<T>(field);
}

}  // namespace

// In the file as written here; the section holds nothing else.
__attribute__((section("MRSTinfo"), used)) constinit MirrostInfo g_mirrost_info = {
    MirrostInfo::kSignature, sizeof(MirrostInfo), MirrostInfo::kVersion, {}, nullptr, nullptr};

MirrostInfo* GetMirrostInfo() {
  return &g_mirrost_info;
}

void Annotation::SetSize(uint32_t size) {
  // The size is stored before the annotation is listed, so a reader that reaches it through the
  // list finds the size already set.
  Atomic(size_).store(size, std::memory_order_release);
  AnnotationList::Register()->Add(this);
}

void Annotation::Clear() {
  Atomic(size_).store(0, std::memory_order_release);
}

uint32_t Annotation::size() const {
  return Atomic(const_cast<uint32_t&>(size_)).load(std::memory_order_acquire);
}

Annotation* Annotation::link() const {
  return Atomic(const_cast<Annotation*&>(link_)).load(std::memory_order_acquire);
}

AnnotationList::AnnotationList()
    : tail_pointer_(&tail_),
      head_(Annotation::Type::kInvalid, nullptr, nullptr),
      tail_(Annotation::Type::kInvalid, nullptr, nullptr) {
  // An empty list is the head linked straight to the tail; the tail's own link stays null.
  Atomic(head_.link_).exchange(&tail_, std::memory_order_acq_rel);
}

AnnotationList::~AnnotationList() = default;

AnnotationList* AnnotationList::Register() {
  return RegisterIn(GetMirrostInfo());
}

AnnotationList* AnnotationList::RegisterIn(MirrostInfo* info) {
  std::atomic_ref<AnnotationList*> slot = Atomic(info->annotations_list);
  if (AnnotationList* list = slot.load(std::memory_order_acquire))
    return list;
  auto* made = new AnnotationList();
  AnnotationList* expected = nullptr;
  if (slot.compare_exchange_strong(expected, made, std::memory_order_acq_rel))
    return made;
  // Another thread registered first; its list is the one.
  delete made;
  // The failed exchange has put the winner's pointer in `expected`.
  return expected;
}

AnnotationList* AnnotationList::Get() {
  return Atomic(GetMirrostInfo()->annotations_list).load(std::memory_order_acquire);
}

void AnnotationList::Add(Annotation* annotation) {
  std::atomic_ref<Annotation*> head = Atomic(head_.link_);
  std::atomic_ref<Annotation*> link = Atomic(annotation->link_);
  Annotation* first = head.load(std::memory_order_acquire);
  Annotation* unlinked = nullptr;
  // A null link means unlisted. Even the first annotation gets a non-null link, to the tail
  // sentinel, so a second Add stops here.
  if (!link.compare_exchange_strong(unlinked, first, std::memory_order_acq_rel))
    return;  // Already in a list.
  // A failed exchange reloads `first` with the current head; the weak form may also fail
  // spuriously, which just repeats the loop.
  while (!head.compare_exchange_weak(first, annotation, std::memory_order_acq_rel)) {
    // Link to the new first annotation before trying again.
    link.store(first, std::memory_order_release);
  }
}

AnnotationList::Iterator AnnotationList::begin() {
  return Iterator(Atomic(head_.link_).load(std::memory_order_acquire), &tail_);
}

AnnotationList::Iterator AnnotationList::end() {
  return Iterator(&tail_, &tail_);
}

Annotation* AnnotationList::Iterator::operator*() const {
  CHECK(curr_ != tail_) << "curr_ != tail_";
  return curr_;
}

AnnotationList::Iterator& AnnotationList::Iterator::operator++() {
  CHECK(curr_ != tail_) << "curr_ != tail_";
  curr_ = curr_->link();
  return *this;
}

}  // namespace mirrost
