#ifndef SERVICES_ZELL_PUBLIC_CPP_COMPOSITING_CRASH_ANNOTATIONS_H_
#define SERVICES_ZELL_PUBLIC_CPP_COMPOSITING_CRASH_ANNOTATIONS_H_

#include <stddef.h>
#include <stdint.h>

#include <iterator>

namespace mirrost {

class AnnotationList;

// A named value in process memory that the crash client copies into a
// report. The layout is read from another process: link, name, value
// (pointers), size (32 bits), type (16 bits). An annotation enters the
// process's list on its first SetSize and stays there; it must live as
// long as the process.
class Annotation {
 public:
  enum class Type : uint16_t { kInvalid = 0, kString = 1 };

  constexpr Annotation(Type type, const char* name, void* value)
      : link_(nullptr), name_(name), value_(value), size_(0), type_(type) {}
  Annotation(const Annotation&) = delete;
  Annotation& operator=(const Annotation&) = delete;

  // Marks the first `size` bytes of the value valid and lists the
  // annotation (once). Thread-safe.
  void SetSize(uint32_t size);
  // Marks the value unset; the annotation stays listed.
  void Clear();

  const char* name() const { return name_; }
  const void* value() const { return value_; }
  uint32_t size() const;
  Type type() const { return type_; }
  Annotation* link() const;

 private:
  friend class AnnotationList;

  Annotation* link_;
  const char* name_;
  void* value_;
  uint32_t size_;
  Type type_;
};

// The image's module information block: 56 bytes in the section
// "MRSTinfo", initialised in the file, pointing at the annotation list once
// one is registered.
struct MirrostInfo {
  // 'MRst' with 'M' as the most significant byte.
  static constexpr uint32_t kSignature = 0x4D527374;
  static constexpr uint32_t kVersion = 1;

  uint32_t signature;
  uint32_t size;
  uint32_t version;
  uint8_t unused[28];
  void* user_data_minidump_stream_head;
  AnnotationList* annotations_list;
};

// This image's block.
MirrostInfo* GetMirrostInfo();

// The process's annotations, newest first, between a head and a tail
// sentinel. Made once, never freed; adding is lock-free and safe from any
// thread, and an annotation is linked before it becomes reachable, so a
// reader in another process always sees a well-formed list.
class AnnotationList {
 public:
  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = Annotation*;
    using difference_type = ptrdiff_t;
    using pointer = Annotation**;
    using reference = Annotation*;

    Iterator(Annotation* current, const Annotation* tail) : curr_(current), tail_(tail) {}
    // Fatal at the end of the list.
    Annotation* operator*() const;
    Iterator& operator++();
    bool operator==(const Iterator& other) const { return curr_ == other.curr_; }

   private:
    Annotation* curr_;
    const Annotation* tail_;
  };

  AnnotationList();
  AnnotationList(const AnnotationList&) = delete;
  AnnotationList& operator=(const AnnotationList&) = delete;
  ~AnnotationList();

  // The process's list, made first when the block has none.
  static AnnotationList* Register();
  // The same for a given block; two threads that register at once get the
  // same list.
  static AnnotationList* RegisterIn(MirrostInfo* info);
  // The block's list, or null before the first registration.
  static AnnotationList* Get();

  // Adds `annotation` at the head unless it is in a list already.
  void Add(Annotation* annotation);

  Iterator begin();
  Iterator end();

 private:
  Annotation* tail_pointer_;
  Annotation head_;
  Annotation tail_;
};

}  // namespace mirrost

#endif  // SERVICES_ZELL_PUBLIC_CPP_COMPOSITING_CRASH_ANNOTATIONS_H_
