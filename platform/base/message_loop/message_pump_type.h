#ifndef BASE_MESSAGE_LOOP_MESSAGE_PUMP_TYPE_H_
#define BASE_MESSAGE_LOOP_MESSAGE_PUMP_TYPE_H_

namespace base {

// The kind of event source a thread waits on. Every kind behaves as DEFAULT
// here: the thread runs posted tasks only.
enum class MessagePumpType {
  DEFAULT,
  UI,
  CUSTOM,
  IO,
};

}  // namespace base

#endif  // BASE_MESSAGE_LOOP_MESSAGE_PUMP_TYPE_H_
