/*
 * Builds request bodies and decides whether an element can still be written. Each Append method
 * wraps its argument in the matching payload class, then in a DataElement, and puts it at the end
 * of elements_, so call order is body order. SetToChunkedDataPipe replaces the list instead.
 * Buffers and getters are taken by value and moved all the way down, so the element ends up owning
 * them without a copy.
 */
#include "services/network/public/cpp/resource_request_body.h"

#include <utility>

namespace network {

DataElementBytes::DataElementBytes() = default;
DataElementBytes::DataElementBytes(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
DataElementBytes::DataElementBytes(DataElementBytes&&) noexcept = default;
DataElementBytes& DataElementBytes::operator=(DataElementBytes&&) noexcept = default;
DataElementBytes::~DataElementBytes() = default;

DataElementFile::DataElementFile() = default;
DataElementFile::DataElementFile(base::FilePath path, uint64_t offset, uint64_t length,
                                 base::Time expected_modification_time)
    : path_(std::move(path)),
      offset_(offset),
      length_(length),
      expected_modification_time_(expected_modification_time) {}
DataElementFile::DataElementFile(DataElementFile&&) noexcept = default;
DataElementFile& DataElementFile::operator=(DataElementFile&&) noexcept = default;
DataElementFile::~DataElementFile() = default;

DataElementDataPipe::DataElementDataPipe() = default;
DataElementDataPipe::DataElementDataPipe(wirra::PendingRemote<wirram::DataPipeGetter> getter)
    : data_pipe_getter_(std::move(getter)) {}
DataElementDataPipe::DataElementDataPipe(DataElementDataPipe&&) noexcept = default;
DataElementDataPipe& DataElementDataPipe::operator=(DataElementDataPipe&&) noexcept = default;
DataElementDataPipe::~DataElementDataPipe() = default;

DataElementChunkedDataPipe::DataElementChunkedDataPipe() = default;
DataElementChunkedDataPipe::DataElementChunkedDataPipe(
    wirra::PendingRemote<wirram::ChunkedDataPipeGetter> getter, ReadOnlyOnce read_only_once)
    : chunked_data_pipe_getter_(std::move(getter)), read_only_once_(read_only_once) {}
DataElementChunkedDataPipe::DataElementChunkedDataPipe(DataElementChunkedDataPipe&&) noexcept =
    default;
DataElementChunkedDataPipe& DataElementChunkedDataPipe::operator=(
    DataElementChunkedDataPipe&&) noexcept = default;
DataElementChunkedDataPipe::~DataElementChunkedDataPipe() = default;

DataElement::DataElement() = default;
DataElement::DataElement(DataElementBytes bytes) : variant_(std::move(bytes)) {}
DataElement::DataElement(DataElementDataPipe data_pipe) : variant_(std::move(data_pipe)) {}
DataElement::DataElement(DataElementChunkedDataPipe chunked_data_pipe)
    : variant_(std::move(chunked_data_pipe)) {}
DataElement::DataElement(DataElementFile file) : variant_(std::move(file)) {}
// A variant that was moved from keeps its alternative, so the source still reports its old type().
// A bytes element is then empty yet writable, while a pipe element has lost its getter and is not.
DataElement::DataElement(DataElement&&) noexcept = default;
DataElement& DataElement::operator=(DataElement&&) noexcept = default;
DataElement::~DataElement() = default;

bool DataElement::IsWritable() const {
  // There is no default label, so a compiler that checks enum switches can point out a Tag added
  // without a case.
  switch (type()) {
    case Tag::kNone:
      return false;
    case Tag::kDataPipe:
      return As<DataElementDataPipe>().has_data_pipe_getter();
    case Tag::kChunkedDataPipe:
      return As<DataElementChunkedDataPipe>().has_chunked_data_pipe_getter();
    // Bytes and file ranges hold no handle, so writing them uses nothing up and they stay
    // writable.
    case Tag::kBytes:
    case Tag::kFile:
      return true;
  }
  // Reached only for a value outside Tag, since each enumerator returns above.
  return false;
}

ResourceRequestBody::ResourceRequestBody() = default;
ResourceRequestBody::~ResourceRequestBody() = default;

// static
scoped_refptr<ResourceRequestBody> ResourceRequestBody::CreateFromBytes(
    std::vector<uint8_t> bytes) {
  auto body = base::MakeRefCounted<ResourceRequestBody>();
  body->AppendBytes(std::move(bytes));
  return body;
}

// An empty vector is not skipped: it becomes an element of zero bytes.
void ResourceRequestBody::AppendBytes(std::vector<uint8_t> bytes) {
  // DataElement's constructors are explicit; emplace_back may call them, whereas push_back would
  // need the DataElement spelled out.
  elements_.emplace_back(DataElementBytes(std::move(bytes)));
}

// The path is copied and the range stored as given; neither the file's existence nor its size is
// looked at here.
void ResourceRequestBody::AppendFileRange(const base::FilePath& path, uint64_t offset,
                                          uint64_t length, base::Time expected_modification_time) {
  elements_.emplace_back(DataElementFile(path, offset, length, expected_modification_time));
}

// The getter is not tested: an unbound one still adds an element, for which IsWritable() returns
// false.
void ResourceRequestBody::AppendDataPipe(wirra::PendingRemote<wirram::DataPipeGetter> getter) {
  elements_.emplace_back(DataElementDataPipe(std::move(getter)));
}

// Call this last when building a body, because the Append methods do not look for a chunked
// element before adding theirs.
void ResourceRequestBody::SetToChunkedDataPipe(
    wirra::PendingRemote<wirram::ChunkedDataPipeGetter> getter,
    DataElementChunkedDataPipe::ReadOnlyOnce read_only_once) {
  // Destroys the earlier elements along with any getters they still hold. A body with two byte
  // elements ends up with size 1, not 3.
  elements_.clear();
  elements_.emplace_back(DataElementChunkedDataPipe(std::move(getter), read_only_once));
}

}  // namespace network
