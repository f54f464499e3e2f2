/*
 * Builds JSON text by appending straight to one caller-owned string, which must outlive every
 * writer on it. A slot, dictionary or array holds only a pointer to that string plus a little
 * state, so the order of calls and destruction is the order of the output. Opening a container
 * writes its bracket at once and its destructor writes the closing one, so a nested container must
 * be destroyed before its parent gets another entry.
 */
#include "base/trace_event/strandel/traced_value.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "base/check.h"
#include "base/json/string_escape.h"
#include "base/strings/utf_string_conversions.h"

namespace strandel {

namespace {

void AppendDouble(double value, std::string* out) {
  if (std::isnan(value)) {
    out->append("\"NaN\"");
    return;
  }
  if (std::isinf(value)) {
    out->append(value > 0 ? "\"Infinity\"" : "\"-Infinity\"");
    return;
  }
  char buffer[64];
  // to_chars gives the shortest text that reads back as the same double, whatever the locale, and
  // adds no terminator, so the end comes from `result.ptr`.
  auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
  out->append(buffer, result.ptr);
}

void AppendKey(std::string_view key, bool* first, std::string* out) {
  // The comma goes before each entry except the first, so none is left over when the dictionary
  // closes.
  if (!*first)
    out->push_back(',');
  *first = false;
  base::EscapeJSONString(key, /*put_in_quotes=*/true, out);
  out->push_back(':');
}

}  // namespace

// Marks the source used so that its destructor does not append a stray null; the duty to write
// passes to the new slot.
TracedValue::TracedValue(TracedValue&& other) noexcept : writer_(other.writer_), used_(other.used_) {
  other.used_ = true;
}

// An unfilled slot still has to produce a value, or its key would be left bare: dropping the
// result of AddItem("a") gives "a":null.
TracedValue::~TracedValue() {
  if (!used_)
    writer_.out()->append("null");
}

// static
TracedValue TracedValue::CreateForJson(std::string* out) {
  CHECK(out);
  return TracedValue(internal::JsonWriter(out));
}

bool TracedValue::Consume() {
  // Where DCHECKs are compiled out, the false return makes the scalar writers drop a second value,
  // so the first one stands.
  DCHECK(!used_) << "a traced value slot can be written only once";
  if (used_)
    return false;
  used_ = true;
  return true;
}

void TracedValue::WriteInt64(int64_t value) && {
  if (Consume())
    writer_.out()->append(std::to_string(value));
}

void TracedValue::WriteUInt64(uint64_t value) && {
  if (Consume())
    writer_.out()->append(std::to_string(value));
}

void TracedValue::WriteDouble(double value) && {
  if (Consume())
    AppendDouble(value, writer_.out());
}

void TracedValue::WriteBoolean(bool value) && {
  if (Consume())
    writer_.out()->append(value ? "true" : "false");
}

void TracedValue::WriteString(const char* value) && {
  // A string_view must not be built from a null pointer, so null is handled before the conversion.
  if (!value) {
    std::move(*this).WriteNull();
    return;
  }
  std::move(*this).WriteString(std::string_view(value));
}

void TracedValue::WriteString(const char* value, size_t len) && {
  std::move(*this).WriteString(std::string_view(value, len));
}

void TracedValue::WriteString(std::string_view value) && {
  if (Consume())
    base::EscapeJSONString(value, /*put_in_quotes=*/true, writer_.out());
}

void TracedValue::WritePointer(const void* value) && {
  if (!Consume())
    return;
  char buffer[32];
  // Two quotes, 0x, up to 16 digits and the terminator need at most 21 bytes; a null pointer
  // typically gives "0x0".
  std::snprintf(buffer, sizeof(buffer), "\"0x%llx\"",
                static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(value)));
  writer_.out()->append(buffer);
}

void TracedValue::WriteNull() && {
  if (Consume())
    writer_.out()->append("null");
}

void TracedValue::WriteRawJson(std::string_view json) && {
  if (Consume())
    writer_.out()->append(json.empty() ? std::string_view("null") : json);
}

TracedDictionary TracedValue::WriteDictionary() && {
  Consume();
  return TracedDictionary(writer_);
}

TracedArray TracedValue::WriteArray() && {
  Consume();
  return TracedArray(writer_);
}

TracedDictionary::TracedDictionary(internal::JsonWriter writer) : writer_(writer) {
  writer_.out()->push_back('{');
}

TracedDictionary::TracedDictionary(TracedDictionary&& other) noexcept
    : writer_(other.writer_), first_(other.first_), moved_(other.moved_) {
  // Only the object moved to may append the closing brace, or it would appear twice.
  other.moved_ = true;
}

TracedDictionary::~TracedDictionary() {
  if (!moved_)
    writer_.out()->push_back('}');
}

TracedValue TracedDictionary::AddItem(std::string_view key) {
  AppendKey(key, &first_, writer_.out());
  return TracedValue(writer_);
}

TracedDictionary TracedDictionary::AddDictionary(std::string_view key) {
  // The temporary slot is already consumed when it is destroyed, so it adds no null after the
  // opening brace.
  return AddItem(key).WriteDictionary();
}

TracedArray TracedDictionary::AddArray(std::string_view key) {
  return AddItem(key).WriteArray();
}

TracedArray::TracedArray(internal::JsonWriter writer) : writer_(writer) {
  writer_.out()->push_back('[');
}

TracedArray::TracedArray(TracedArray&& other) noexcept
    : writer_(other.writer_), first_(other.first_), moved_(other.moved_) {
  other.moved_ = true;
}

TracedArray::~TracedArray() {
  if (!moved_)
    writer_.out()->push_back(']');
}

TracedValue TracedArray::AppendItem() {
  if (!first_)
    writer_.out()->push_back(',');
  first_ = false;
  return TracedValue(writer_);
}

TracedDictionary TracedArray::AppendDictionary() {
  return AppendItem().WriteDictionary();
}

TracedArray TracedArray::AppendArray() {
  return AppendItem().WriteArray();
}

namespace internal {

void WriteUtf16String(TracedValue context, std::u16string_view value) {
  std::move(context).WriteString(base::UTF16ToUTF8(value));
}

}  // namespace internal

}  // namespace strandel
