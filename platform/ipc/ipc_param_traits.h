#ifndef IPC_IPC_PARAM_TRAITS_H_
#define IPC_IPC_PARAM_TRAITS_H_

// Pickle traits of values carried by legacy messages: ParamTraits<P> has
// static Write(pickle, value), Read(pickle, iterator, out) -> bool (false at
// the first item that is missing or refused) and Log(value, out text).
// Specializations for scalars, strings, lists, pairs, gfx::RectF and
// gfx::Transform live here; other libraries add their own types.

#include <climits>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "base/check_op.h"
#include "base/pickle.h"

namespace gfx {
class RectF;
class Transform;
}  // namespace gfx

namespace IPC {

template <class P>
struct ParamTraits;

template <class P>
void WriteParam(base::Pickle* m, const P& p) {
  ParamTraits<P>::Write(m, p);
}

template <class P>
[[nodiscard]] bool ReadParam(const base::Pickle* m, base::PickleIterator* iter, P* r) {
  return ParamTraits<P>::Read(m, iter, r);
}

template <class P>
void LogParam(const P& p, std::string* l) {
  ParamTraits<P>::Log(p, l);
}

template <>
struct ParamTraits<bool> {
  using param_type = bool;
  static void Write(base::Pickle* m, const param_type& p) { m->WriteBool(p); }
  static bool Read(const base::Pickle* m, base::PickleIterator* iter, param_type* r) {
    return iter->ReadBool(r);
  }
  static void Log(const param_type& p, std::string* l);
};

template <>
struct ParamTraits<int> {
  using param_type = int;
  static void Write(base::Pickle* m, const param_type& p) { m->WriteInt(p); }
  static bool Read(const base::Pickle* m, base::PickleIterator* iter, param_type* r) {
    return iter->ReadInt(r);
  }
  static void Log(const param_type& p, std::string* l);
};

template <>
struct ParamTraits<unsigned int> {
  using param_type = unsigned int;
  static void Write(base::Pickle* m, const param_type& p) { m->WriteInt(static_cast<int>(p)); }
  static bool Read(const base::Pickle* m, base::PickleIterator* iter, param_type* r) {
    int value;
    if (!iter->ReadInt(&value))
      return false;
    *r = static_cast<unsigned int>(value);
    return true;
  }
  static void Log(const param_type& p, std::string* l);
};

template <>
struct ParamTraits<int64_t> {
  using param_type = int64_t;
  static void Write(base::Pickle* m, const param_type& p) { m->WriteInt64(p); }
  static bool Read(const base::Pickle* m, base::PickleIterator* iter, param_type* r) {
    return iter->ReadInt64(r);
  }
  static void Log(const param_type& p, std::string* l);
};

template <>
struct ParamTraits<uint64_t> {
  using param_type = uint64_t;
  static void Write(base::Pickle* m, const param_type& p) {
    m->WriteInt64(static_cast<int64_t>(p));
  }
  static bool Read(const base::Pickle* m, base::PickleIterator* iter, param_type* r) {
    int64_t value;
    if (!iter->ReadInt64(&value))
      return false;
    *r = static_cast<uint64_t>(value);
    return true;
  }
  static void Log(const param_type& p, std::string* l);
};

template <>
struct ParamTraits<float> {
  using param_type = float;
  static void Write(base::Pickle* m, const param_type& p) { m->WriteFloat(p); }
  static bool Read(const base::Pickle* m, base::PickleIterator* iter, param_type* r) {
    return iter->ReadFloat(r);
  }
  static void Log(const param_type& p, std::string* l);
};

template <>
struct ParamTraits<std::string> {
  using param_type = std::string;
  static void Write(base::Pickle* m, const param_type& p) { m->WriteString(p); }
  static bool Read(const base::Pickle* m, base::PickleIterator* iter, param_type* r) {
    return iter->ReadString(r);
  }
  static void Log(const param_type& p, std::string* l) { l->append(p); }
};

// Every item of a list takes at least this many bytes of the pickle.
inline constexpr size_t kMinListItemWireSize = 4;

// An int count, then the items. A count that the rest of the pickle cannot
// hold is refused before anything is allocated, and the list grows only
// with items actually read, so a short pickle cannot demand much memory.
template <class P>
struct ParamTraits<std::vector<P>> {
  using param_type = std::vector<P>;
  static void Write(base::Pickle* m, const param_type& p) {
    CHECK_LE(p.size(), static_cast<size_t>(INT_MAX));
    m->WriteInt(static_cast<int>(p.size()));
    for (const P& item : p)
      WriteParam(m, item);
  }
  static bool Read(const base::Pickle* m, base::PickleIterator* iter, param_type* r) {
    int size;
    if (!iter->ReadInt(&size) || size < 0 ||
        static_cast<size_t>(size) > INT_MAX / sizeof(P) ||
        static_cast<size_t>(size) > iter->RemainingBytes() / kMinListItemWireSize) {
      return false;
    }
    r->clear();
    for (int i = 0; i < size; ++i) {
      r->emplace_back();
      if (!ReadParam(m, iter, &r->back()))
        return false;
    }
    return true;
  }
  static void Log(const param_type& p, std::string* l) {
    for (size_t i = 0; i < p.size(); ++i) {
      if (i != 0)
        l->append(" ");
      LogParam(p[i], l);
    }
  }
};

template <class A, class B>
struct ParamTraits<std::pair<A, B>> {
  using param_type = std::pair<A, B>;
  static void Write(base::Pickle* m, const param_type& p) {
    WriteParam(m, p.first);
    WriteParam(m, p.second);
  }
  static bool Read(const base::Pickle* m, base::PickleIterator* iter, param_type* r) {
    return ReadParam(m, iter, &r->first) && ReadParam(m, iter, &r->second);
  }
  static void Log(const param_type& p, std::string* l) {
    l->append("(");
    LogParam(p.first, l);
    l->append(", ");
    LogParam(p.second, l);
    l->append(")");
  }
};

// x, y, width, height as floats.
template <>
struct ParamTraits<gfx::RectF> {
  using param_type = gfx::RectF;
  static void Write(base::Pickle* m, const param_type& p);
  static bool Read(const base::Pickle* m, base::PickleIterator* iter, param_type* r);
  static void Log(const param_type& p, std::string* l);
};

// The 16 entries in column-major order, as floats.
template <>
struct ParamTraits<gfx::Transform> {
  using param_type = gfx::Transform;
  static void Write(base::Pickle* m, const param_type& p);
  static bool Read(const base::Pickle* m, base::PickleIterator* iter, param_type* r);
  static void Log(const param_type& p, std::string* l);
};

}  // namespace IPC

#endif  // IPC_IPC_PARAM_TRAITS_H_
