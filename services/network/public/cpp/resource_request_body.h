// The body of a request: its elements in order (bytes, a file range, a
// data pipe getter or a chunked data pipe getter) and its flags.

#ifndef SERVICES_NETWORK_PUBLIC_CPP_RESOURCE_REQUEST_BODY_H_
#define SERVICES_NETWORK_PUBLIC_CPP_RESOURCE_REQUEST_BODY_H_

#include <stdint.h>

#include <limits>
#include <variant>
#include <vector>

#include "base/files/file_path.h"
#include "base/memory/ref_counted.h"
#include "base/time/time.h"
#include "services/network/public/wirram/chunked_data_pipe_getter.wirram.h"
#include "services/network/public/wirram/data_pipe_getter.wirram.h"
#include "wirra/public/cpp/bindings/pending_remote.h"

namespace network {

// Models a request body as an ordered list of move-only elements inside a reference-counted
// container. DataElement wraps one of four payload classes in a variant; type() tells which one,
// and As<T>() gives access to it. Bytes and file ranges are plain values that can be read
// repeatedly, whereas the two pipe payloads give their getter away through a Release method and
// then report that they have none. ResourceRequestBody owns the elements and carries the settings
// that apply to the body as a whole.
class DataElementBytes {
 public:
  DataElementBytes();
  explicit DataElementBytes(std::vector<uint8_t> bytes);
  DataElementBytes(DataElementBytes&&) noexcept;
  DataElementBytes& operator=(DataElementBytes&&) noexcept;
  ~DataElementBytes();

  // The reference points into this element, so it must not be kept past the element's life or past
  // a growth of the vector that holds it.
  const std::vector<uint8_t>& bytes() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};

class DataElementFile {
 public:
  DataElementFile();
  DataElementFile(base::FilePath path, uint64_t offset, uint64_t length,
                  base::Time expected_modification_time);
  DataElementFile(DataElementFile&&) noexcept;
  DataElementFile& operator=(DataElementFile&&) noexcept;
  ~DataElementFile();

  const base::FilePath& path() const { return path_; }
  uint64_t offset() const { return offset_; }
  uint64_t length() const { return length_; }
  base::Time expected_modification_time() const { return expected_modification_time_; }

 private:
  base::FilePath path_;
  uint64_t offset_ = 0;
  // With this default, offset + length wraps around for any offset above 0: offset 10 gives 9.
  // Code that computes the end of the range must allow for that.
  uint64_t length_ = std::numeric_limits<uint64_t>::max();
  base::Time expected_modification_time_;
};

// Writing the element into a message hands its getter over: an element
// whose getter has gone is no longer written (see DataElement::IsWritable).
class DataElementDataPipe {
 public:
  DataElementDataPipe();
  explicit DataElementDataPipe(wirra::PendingRemote<wirram::DataPipeGetter> getter);
  DataElementDataPipe(DataElementDataPipe&&) noexcept;
  DataElementDataPipe& operator=(DataElementDataPipe&&) noexcept;
  ~DataElementDataPipe();

  bool has_data_pipe_getter() const { return data_pipe_getter_.is_valid(); }
  // Leaves data_pipe_getter_ unbound, so has_data_pipe_getter() turns false and a second call
  // returns an invalid remote.
  wirra::PendingRemote<wirram::DataPipeGetter> ReleaseDataPipeGetter() {
    return std::move(data_pipe_getter_);
  }

 private:
  wirra::PendingRemote<wirram::DataPipeGetter> data_pipe_getter_;
};

class DataElementChunkedDataPipe {
 public:
  // The bool base fixes the values: kMayReadMoreThanOnce is false and kReadOnlyOnce is true, so a
  // cast to or from bool keeps the meaning.
  enum class ReadOnlyOnce : bool { kMayReadMoreThanOnce, kReadOnlyOnce };

  DataElementChunkedDataPipe();
  DataElementChunkedDataPipe(wirra::PendingRemote<wirram::ChunkedDataPipeGetter> getter,
                             ReadOnlyOnce read_only_once);
  DataElementChunkedDataPipe(DataElementChunkedDataPipe&&) noexcept;
  DataElementChunkedDataPipe& operator=(DataElementChunkedDataPipe&&) noexcept;
  ~DataElementChunkedDataPipe();

  bool has_chunked_data_pipe_getter() const { return chunked_data_pipe_getter_.is_valid(); }
  // Gives the getter away once, as the other pipe element does; read_only_once() keeps its value
  // afterwards.
  wirra::PendingRemote<wirram::ChunkedDataPipeGetter> ReleaseChunkedDataPipeGetter() {
    return std::move(chunked_data_pipe_getter_);
  }
  ReadOnlyOnce read_only_once() const { return read_only_once_; }

 private:
  wirra::PendingRemote<wirram::ChunkedDataPipeGetter> chunked_data_pipe_getter_;
  ReadOnlyOnce read_only_once_ = ReadOnlyOnce::kMayReadMoreThanOnce;
};

// One element of a body. A default element holds no kind.
class DataElement {
 public:
  // The order of the alternatives; kNone holds nothing.
  enum class Tag { kNone, kBytes, kDataPipe, kChunkedDataPipe, kFile };

  DataElement();
  explicit DataElement(DataElementBytes bytes);
  explicit DataElement(DataElementDataPipe data_pipe);
  explicit DataElement(DataElementChunkedDataPipe chunked_data_pipe);
  explicit DataElement(DataElementFile file);
  DataElement(DataElement&&) noexcept;
  DataElement& operator=(DataElement&&) noexcept;
  ~DataElement();

  // Works only while Tag and the variant list their kinds in the same order. A file element has
  // index 4, which is kFile; a kind inserted in one list alone would shift the ones after it.
  Tag type() const { return static_cast<Tag>(variant_.index()); }

  // Whether the element can be written into a message: it has a kind, and
  // a pipe element still holds its getter (it goes with the first write).
  bool IsWritable() const;

  // T must be the kind that type() reports; for another one std::get fails with
  // std::bad_variant_access instead of returning.
  template <typename T>
  const T& As() const { return std::get<T>(variant_); }
  // The non-const form is the one that reaches the Release methods, which change the element.
  template <typename T>
  T& As() { return std::get<T>(variant_); }

 private:
  // std::monostate comes first, so a default element has index 0, kNone. The alternatives'
  // noexcept moves keep a move assignment from leaving the variant without a value, whose index
  // would match no Tag.
  std::variant<std::monostate, DataElementBytes, DataElementDataPipe, DataElementChunkedDataPipe,
               DataElementFile>
      variant_;
};

// Shared through scoped_refptr. The thread-safe part is the reference count alone: elements_ and
// the flags have no lock, so holders on different threads must not change them at the same time.
class ResourceRequestBody : public base::RefCountedThreadSafe<ResourceRequestBody> {
 public:
  ResourceRequestBody();

  static scoped_refptr<ResourceRequestBody> CreateFromBytes(std::vector<uint8_t> bytes);

  void AppendBytes(std::vector<uint8_t> bytes);
  void AppendFileRange(const base::FilePath& path, uint64_t offset, uint64_t length,
                       base::Time expected_modification_time);
  void AppendDataPipe(wirra::PendingRemote<wirram::DataPipeGetter> getter);
  // A chunked body is the body's only element.
  void SetToChunkedDataPipe(wirra::PendingRemote<wirram::ChunkedDataPipeGetter> getter,
                            DataElementChunkedDataPipe::ReadOnlyOnce read_only_once);

  const std::vector<DataElement>& elements() const { return elements_; }
  // Needed to release getters from the elements, since elements() gives const access only. The
  // pointer belongs to the body and must not outlive the last reference to it.
  std::vector<DataElement>* elements_mutable() { return &elements_; }

  uint64_t identifier() const { return identifier_; }
  void set_identifier(uint64_t id) { identifier_ = id; }
  bool contains_sensitive_info() const { return contains_sensitive_info_; }
  void set_contains_sensitive_info(bool value) { contains_sensitive_info_ = value; }
  bool allow_http1_for_streaming_upload() const { return allow_http1_for_streaming_upload_; }
  void set_allow_http1_for_streaming_upload(bool value) {
    allow_http1_for_streaming_upload_ = value;
  }

 private:
  // The base class deletes the body when the last reference goes, so it needs access to the
  // private destructor. Keeping that private stops others from deleting a body or placing one on
  // the stack.
  friend class base::RefCountedThreadSafe<ResourceRequestBody>;
  ~ResourceRequestBody();

  std::vector<DataElement> elements_;
  uint64_t identifier_ = 0;
  bool contains_sensitive_info_ = false;
  bool allow_http1_for_streaming_upload_ = true;
};

}  // namespace network

#endif  // SERVICES_NETWORK_PUBLIC_CPP_RESOURCE_REQUEST_BODY_H_
