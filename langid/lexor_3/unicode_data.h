/*
 * Defines a name and code point pair, then includes the reference table inside the namespace.
 */
#ifndef LANGID_LEXOR_3_UNICODE_DATA_H_
#define LANGID_LEXOR_3_UNICODE_DATA_H_

#include <cstdint>

namespace ostrel_lang_id {

struct NamedReference {
  const char* name;
  int32_t code_point;
};

#include "langid/lexor_3/named_references.inc"

}  // namespace ostrel_lang_id

#endif  // LANGID_LEXOR_3_UNICODE_DATA_H_
