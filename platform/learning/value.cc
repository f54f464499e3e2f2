/*
 * Turns a value into text with default stream formatting.
 */
#include "learning/value.h"

#include <sstream>

namespace media::learning {

std::string Value::ToString() const {
  std::ostringstream out;
  // Keeps six significant digits: 0.1234567 gives "0.123457".
  out << value_;
  return out.str();
}

}  // namespace media::learning
