#ifndef SERVICES_NETWORK_PUBLIC_CPP_STRUCTURED_HEADERS_WIRRAM_READS_H_
#define SERVICES_NETWORK_PUBLIC_CPP_STRUCTURED_HEADERS_WIRRAM_READS_H_

// Reads of the structured-header records into their generated classes, out
// of line in the module's code (which the service carries and exports).
// Items and parameters are read through sfv_wire_support's item and
// parameter reads, so the service imports those two from that library.
//
// Each read makes a fresh object, which replaces *out whether or not the
// read succeeded; the result tells whether it did. They expect a message
// that passed validation.

#include "services/network/public/wirram/network_wirram_export.h"
#include "services/network/public/wirram/structured_headers.wirram.h"

namespace network {

// The key, then the item when its union is present (an absent union leaves
// the null item).
NETWORK_WIRRAM_EXPORT bool ReadStructuredHeadersParameter(
    wirram::StructuredHeadersParameterDataView data, wirram::StructuredHeadersParameterPtr* out);

// The item as above; only when that succeeds, the parameters: an absent
// array leaves none, otherwise one parameter per element, the elements whose
// pointer is set read in order up to the first refusal.
NETWORK_WIRRAM_EXPORT bool ReadStructuredHeadersParameterizedItem(
    wirram::StructuredHeadersParameterizedItemDataView data,
    wirram::StructuredHeadersParameterizedItemPtr* out);

}  // namespace network

#endif  // SERVICES_NETWORK_PUBLIC_CPP_STRUCTURED_HEADERS_WIRRAM_READS_H_
