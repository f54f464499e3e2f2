#ifndef WIRRA_PUBLIC_CPP_BINDINGS_LIB_DATA_PIPE_SERIALIZATION_H_
#define WIRRA_PUBLIC_CPP_BINDINGS_LIB_DATA_PIPE_SERIALIZATION_H_

#include <utility>

#include "wirra/public/cpp/bindings/lib/bindings_internal.h"
#include "wirra/public/cpp/bindings/lib/handle_serialization.h"
#include "wirra/public/cpp/bindings/lib/serialization.h"
#include "wirra/public/cpp/bindings/message.h"
#include "wirra/public/cpp/system/data_pipe.h"

namespace wirra {

// Data views of data pipe handle fields and elements; reading refuses a
// handle of another kind.
class DataPipeProducerHandleDataView {
 public:
  using HandleWire_ = internal::Handle_Data;
  static constexpr HandleKind kKind = HandleKind::kDataPipeProducer;
};
class DataPipeConsumerHandleDataView {
 public:
  using HandleWire_ = internal::Handle_Data;
  static constexpr HandleKind kKind = HandleKind::kDataPipeConsumer;
};

}  // namespace wirra

namespace wirra::internal {

// The end moves into the message on writing (an empty end writes the
// invalid index) and out of it on reading (an invalid index gives an empty
// end).
template <typename V, typename E>
struct DataPipeEndSerializer {
  static void Serialize(E& input, Handle_Data* output, Message* message) {
    SerializeHandle(input.PassHandle(), *message, output);
  }
  static bool Deserialize(const Handle_Data* input, E* output, Message* message) {
    ScopedHandle handle;
    if (!TakeHandleOfKind(*input, V::kKind, message, &handle))
      return false;
    *output = E(std::move(handle));
    return true;
  }
};

template <>
struct Serializer<DataPipeProducerHandleDataView, ScopedDataPipeProducerHandle>
    : DataPipeEndSerializer<DataPipeProducerHandleDataView, ScopedDataPipeProducerHandle> {};
template <>
struct Serializer<DataPipeConsumerHandleDataView, ScopedDataPipeConsumerHandle>
    : DataPipeEndSerializer<DataPipeConsumerHandleDataView, ScopedDataPipeConsumerHandle> {};

}  // namespace wirra::internal

#endif  // WIRRA_PUBLIC_CPP_BINDINGS_LIB_DATA_PIPE_SERIALIZATION_H_
