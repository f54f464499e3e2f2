#ifndef WIRRA_PUBLIC_CPP_BINDINGS_TRAITS_H_
#define WIRRA_PUBLIC_CPP_BINDINGS_TRAITS_H_

namespace wirra {

// Conversions between a wire type (named by its data view or enum) and a
// hand-written C++ type. Typemaps specialize them:
//   StructTraits<DataView, T>: static getters per field and
//     `static bool Read(DataView data, T* out)`;
//   UnionTraits<DataView, T>: `GetTag`, getters and `Read`;
//   EnumTraits<WireEnum, T>: `static WireEnum ToWirram(T)` and
//     `static bool FromWirram(WireEnum, T* out)`.
template <typename DataViewType, typename T>
struct StructTraits;
template <typename DataViewType, typename T>
struct UnionTraits;
template <typename WireEnum, typename T>
struct EnumTraits;

}  // namespace wirra

#endif  // WIRRA_PUBLIC_CPP_BINDINGS_TRAITS_H_
