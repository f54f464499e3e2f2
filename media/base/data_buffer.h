#ifndef MEDIA_BASE_DATA_BUFFER_H_
#define MEDIA_BASE_DATA_BUFFER_H_

#include <cstdint>
#include <memory>

#include "base/memory/ref_counted.h"
#include "base/memory/scoped_refptr.h"
#include "base/time/time.h"
#include "media/base/media_export.h"

namespace media {

// A writable, zero-filled byte array with a capacity (`buffer_size`), a
// count of valid bytes (`data_size`), a timestamp and a duration. A buffer
// without storage is the end-of-stream marker. Sizes must not be negative.
class MEDIA_EXPORT DataBuffer : public base::RefCountedThreadSafe<DataBuffer> {
 public:
  explicit DataBuffer(int buffer_size);
  // Adopts `buffer` (non-null); `data_size` equals `buffer_size`.
  DataBuffer(std::unique_ptr<uint8_t[]> buffer, int buffer_size);
  DataBuffer(const DataBuffer&) = delete;
  DataBuffer& operator=(const DataBuffer&) = delete;

  // `data` must be non-null.
  static scoped_refptr<DataBuffer> CopyFrom(const uint8_t* data, int size);
  static scoped_refptr<DataBuffer> CreateEOSBuffer();

  base::TimeDelta timestamp() const { return timestamp_; }
  void set_timestamp(base::TimeDelta timestamp) { timestamp_ = timestamp; }
  base::TimeDelta duration() const { return duration_; }
  void set_duration(base::TimeDelta duration) { duration_ = duration; }

  const uint8_t* data() const { return data_.get(); }
  uint8_t* writable_data() { return data_.get(); }
  int buffer_size() const { return buffer_size_; }
  int data_size() const { return data_size_; }
  // At most `buffer_size`.
  void set_data_size(int data_size);
  bool end_of_stream() const { return !data_; }

 protected:
  friend class base::RefCountedThreadSafe<DataBuffer>;
  // Null `data` (with size 0) makes the end-of-stream marker.
  DataBuffer(const uint8_t* data, int data_size);
  virtual ~DataBuffer();

 private:
  base::TimeDelta timestamp_;
  base::TimeDelta duration_;
  std::unique_ptr<uint8_t[]> data_;
  int buffer_size_ = 0;
  int data_size_ = 0;
};

}  // namespace media

#endif  // MEDIA_BASE_DATA_BUFFER_H_
