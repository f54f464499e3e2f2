#ifndef WIRRA_PUBLIC_CPP_BINDINGS_TRAITS_H_
#define WIRRA_PUBLIC_CPP_BINDINGS_TRAITS_H_

namespace wirra {

// Conversions between a wire type (named by its data view or enum) and a
// hand-written C++ type. Typemaps specialize them:
//   StructTraits<DataView, T>: one static getter per field, named after the
//     field, taking `const T&` (handle fields: `T&`, they are moved out), and
//     `static bool Read(DataView data, T* out)`;
//   UnionTraits<DataView, T>: `static DataView::Tag GetTag(const T&)`, one
//     getter per member and `Read`;
//   EnumTraits<WireEnum, T>: `static WireEnum ToWirram(T)` and
//     `static bool FromWirram(WireEnum, T* out)`.
// A StructTraits or UnionTraits of a type whose nullable form is the type
// itself (a ref-counted pointer, say) adds `static bool IsNull(const T&)`
// and `static void SetToNull(T*)`.
//
// Containers (array_traits.h, map_traits.h, string_traits.h hold the
// standard ones):
//   ArrayTraits<C>: `Element`, `GetSize(const C&)`, `GetAt(C&, i)` (and a
//     const form), `Resize(C&, n)` (false refuses the count);
//   MapTraits<M>: `Key`, `Value`, `GetSize(const M&)`, iteration through
//     `begin`/`end` of the map, `SetToEmpty(M*)`, `Insert(M*, Key, Value)`
//     (false refuses the entry);
//   StringTraits<S>: `GetSize(const S&)`, `GetData(const S&)`,
//     `Read(StringDataView, S*)`.
template <typename DataViewType, typename T>
struct StructTraits;
template <typename DataViewType, typename T>
struct UnionTraits;
template <typename WireEnum, typename T>
struct EnumTraits;
template <typename C>
struct ArrayTraits;
template <typename M>
struct MapTraits;
template <typename S>
struct StringTraits;

}  // namespace wirra

#endif  // WIRRA_PUBLIC_CPP_BINDINGS_TRAITS_H_
