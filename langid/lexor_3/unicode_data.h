#ifndef LANGID_LEXOR_3_UNICODE_DATA_H_
#define LANGID_LEXOR_3_UNICODE_DATA_H_

#include <cstdint>

namespace ostrel_lang_id {

struct CodePointRange {
  uint32_t first;
  uint32_t last;
  int value;
};
struct LowerCasePair {
  uint32_t from;
  uint32_t to;
};
struct NamedReference {
  const char* name;
  int32_t code_point;
};

#include "langid/lexor_3/unicode63_tables.inc"

}  // namespace ostrel_lang_id

#endif  // LANGID_LEXOR_3_UNICODE_DATA_H_
