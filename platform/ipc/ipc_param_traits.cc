/*
 * Holds the out-of-line parts of the parameter traits: the log texts of scalars, and rects and
 * transforms pickled as runs of floats. Write and Read of a type must agree on the number and
 * order of the floats. Both Read methods gather the values in a local array first, so a failed
 * read leaves the caller's object unchanged.
 */
#include "ipc/ipc_param_traits.h"

#include <cmath>

#include "base/strings/string_number_conversions.h"
#include "base/strings/stringprintf.h"
#include "gfx/geometry/rect_f.h"
#include "gfx/geometry/transform.h"

namespace IPC {

void ParamTraits<bool>::Log(const param_type& p, std::string* l) {
  l->append(p ? "true" : "false");
}

void ParamTraits<int>::Log(const param_type& p, std::string* l) {
  l->append(base::NumberToString(p));
}

void ParamTraits<unsigned int>::Log(const param_type& p, std::string* l) {
  l->append(base::NumberToString(p));
}

void ParamTraits<int64_t>::Log(const param_type& p, std::string* l) {
  // int64_t is long on some platforms and long long on others; the cast makes the argument type
  // the same everywhere.
  l->append(base::NumberToString(static_cast<long long>(p)));
}

void ParamTraits<uint64_t>::Log(const param_type& p, std::string* l) {
  l->append(base::NumberToString(static_cast<unsigned long long>(p)));
}

void ParamTraits<float>::Log(const param_type& p, std::string* l) {
  // Six digits follow the point, so 0.5 is logged as 5.000000e-01.
  l->append(base::StringPrintf("%e", static_cast<double>(p)));
}

void ParamTraits<gfx::RectF>::Write(base::Pickle* m, const param_type& p) {
  m->WriteFloat(p.x());
  m->WriteFloat(p.y());
  m->WriteFloat(p.width());
  m->WriteFloat(p.height());
}

bool ParamTraits<gfx::RectF>::Read(const base::Pickle* m, base::PickleIterator* iter,
                                   param_type* r) {
  float values[4];
  for (float& value : values) {
    if (!iter->ReadFloat(&value))
      return false;
  }
  // A size that is negative or not a number makes no rect.
  if (!(values[2] >= 0) || !(values[3] >= 0))
    return false;
  // The origin may be negative. The sizes are tested with a negated >= because any comparison with
  // NaN is false, so a plain < 0 would let NaN through.
  r->SetRect(values[0], values[1], values[2], values[3]);
  return true;
}

void ParamTraits<gfx::RectF>::Log(const param_type& p, std::string* l) {
  l->append(p.ToString());
}

void ParamTraits<gfx::Transform>::Write(base::Pickle* m, const param_type& p) {
  float entries[16];
  p.GetColMajorF(entries);
  for (float entry : entries)
    m->WriteFloat(entry);
}

bool ParamTraits<gfx::Transform>::Read(const base::Pickle* m, base::PickleIterator* iter,
                                       param_type* r) {
  float entries[16];
  // Unlike for the rect, no value is refused; only a pickle with fewer than 16 floats left fails.
  for (float& entry : entries) {
    if (!iter->ReadFloat(&entry))
      return false;
  }
  *r = gfx::Transform::ColMajorF(entries);
  return true;
}

void ParamTraits<gfx::Transform>::Log(const param_type& p, std::string* l) {
  l->append(p.ToString());
}

}  // namespace IPC
