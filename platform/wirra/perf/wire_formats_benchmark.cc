// The runtime's wire format beside protobuf (lite), FlatBuffers and Cap'n
// Proto on one record-heavy document: writing from the in-memory form,
// validating and reading into owned values, and validation alone.
//
// Every format starts from the same seeded content. Owned forms: the
// generated wirra classes, the protobuf message, and the FlatBuffers object
// API structs, which also serve as Cap'n Proto's owned form (it has none of
// its own). Each iteration writes into a fresh buffer or reads into a fresh
// owned value, so allocation and destruction are counted for all four.
//
// A small record (the ~100-byte description of one decoder buffer, 152
// bytes on wirra's wire) is written and validated the same ways; there the
// fixed cost of a message, a builder or a validation context dominates.
//
// Before running, the binary checks that the four decoders read back the
// content it wrote (same checksum) and exits with 1 when they do not.
//
// Interleaved runs (the *Interleaved benchmarks), default preset, pinned to
// one core, medians of three on a machine loaded 22 to 27 (15 cores), wirra
// as a multiple of the peer's time:
//   small record write:    1.43 protobuf, 1.40-1.52 FlatBuffers before the
//                          message reserved 512 bytes (128 made it grow once)
//                          and its storage stopped zero-filling its spare
//                          room; 0.82-0.85 and 0.86-0.87 after (69 ns against
//                          82 and 80).
//   small record validate: 1.69 FlatBuffers' verifier while the context
//                          copied its description into a string and was made
//                          out of line; 0.67 after (14.6 ns against 21.7).
//   document write:        0.79-0.82 Cap'n Proto before, 0.72-0.73 after
//                          (42-43 us against 58-59); 0.49-0.50 protobuf.

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>
#include <capnp/message.h>
#include <capnp/serialize.h>
#include <flatbuffers/flatbuffers.h>
#include <kj/exception.h>

#include "base/check.h"
#include "platform/wirra/perf/wire_formats.wirram.h"
#include "wire_formats.capnp.h"
#include "wire_formats.pb.h"
#include "wire_formats_generated.h"
#include "wirra/public/cpp/bindings/lib/message_fragment.h"
#include "wirra/public/cpp/bindings/lib/validation_context.h"
#include "wirra/public/cpp/bindings/message.h"
#include "wirra/public/cpp/test/validation_report_capture.h"

namespace wirra_perf {
namespace {

namespace wi = ::wirra::internal;

// ---------------------------------------------------------------------------
// The content.

struct SourceChild {
  std::string label;
  int32_t count;
};

// The neutral form that the conversions below read from. A new field needs a line in MakeSource,
// in the three conversions, in WriteCapnp and ReadCapnp, and in both forms of ChecksumOf; one left
// out of the checksums would be carried but never compared.
struct SourceItem {
  std::string name;
  int32_t id;
  uint32_t flags;
  int64_t stamp;
  double score;
  double weight;
  std::vector<SourceChild> children;
  std::vector<int32_t> values;
};

struct SourceDocument {
  std::string title;
  uint64_t revision;
  std::vector<SourceItem> items;
};

constexpr int kNumItems = 300;

// A small seeded generator that uses only 64-bit unsigned arithmetic, which wraps by definition.
// The same seed therefore gives the same sequence with any compiler or standard library, which the
// standard distributions do not promise.
class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed) {}
  uint64_t Next() {
    // The state advances by a fixed step and the shifts and multiplications work on a copy. The
    // mixing thus never feeds back into the state, and each call moves the sequence on by exactly
    // one place.
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // In [lo, hi].
  int64_t Between(int64_t lo, int64_t hi) {
    // Both ends are included: Between(4, 8) takes the draw modulo 5, giving 0 to 4, and adds 4. lo
    // must not exceed hi, since hi = lo - 1 would make the divisor zero, and hi - lo + 1 must fit
    // in an int64_t. The modulo favours low values slightly, which does not matter for test
    // content.
    return lo + static_cast<int64_t>(Next() % static_cast<uint64_t>(hi - lo + 1));
  }
  std::string Word(int min_len, int max_len) {
    // 26 letters, 2 signs and 10 digits make 38 characters. The array also holds the terminating
    // zero, so the index is taken modulo sizeof - 1 = 38 and a zero byte never lands in a word.
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz_-0123456789";
    // The length is drawn first, then one value per character. A word of length 8 therefore uses 9
    // draws, and changing the bounds of one word shifts the values of everything generated after
    // it.
    std::string word(static_cast<size_t>(Between(min_len, max_len)), ' ');
    for (char& c : word)
      c = kLetters[Next() % (sizeof(kLetters) - 1)];
    return word;
  }

 private:
  uint64_t state_;
};

// 300 items, each with a 6 to 24 character name, integers, doubles, 4 to 8
// children (a 3 to 12 character label and an int) and 0 to 16 int32 values.
SourceDocument MakeSource() {
  // The content depends on the seed and on the order of the draws below. Moving, adding or
  // removing a draw changes the later fields, and with them the checksum and the encoded sizes, so
  // results from before and after such a change do not describe the same document.
  Rng rng(20261221);
  SourceDocument doc;
  doc.title = "benchmark document " + rng.Word(8, 8);
  doc.revision = rng.Next();
  doc.items.resize(kNumItems);
  for (int i = 0; i < kNumItems; ++i) {
    SourceItem& item = doc.items[static_cast<size_t>(i)];
    item.name = rng.Word(6, 24);
    item.id = i;
    item.flags = static_cast<uint32_t>(rng.Next());
    // The offset reaches up to 2^40, so the values lie well beyond 32 bits and a format or
    // accessor that narrowed them would fail the checksum.
    item.stamp = 1700000000000 + rng.Between(0, 1ll << 40);
    // The divisor is a power of two, so the quotient is exact in a double; the range is -976.5625
    // to 976.5625. Negative values occur too.
    item.score = static_cast<double>(rng.Between(-1000000, 1000000)) / 1024.0;
    // Shifting by 11 leaves 53 bits, as many as a double's significand holds, and the factor 2^-53
    // scales them into [0, 1) without rounding. Nearly every bit of the significand is in use, so
    // a trip through float would show.
    item.weight = static_cast<double>(rng.Next() >> 11) * 0x1.0p-53;
    item.children.resize(static_cast<size_t>(rng.Between(4, 8)));
    for (SourceChild& child : item.children) {
      child.label = rng.Word(3, 12);
      // The range starts below zero so that sign handling is exercised as well.
      child.count = static_cast<int32_t>(rng.Between(-5, 5000));
    }
    // Zero is a possible size, so the document may hold items whose value list is empty, and the
    // writers and readers have to cope with that.
    item.values.resize(static_cast<size_t>(rng.Between(0, 16)));
    for (int32_t& v : item.values)
      v = static_cast<int32_t>(rng.Between(-1000, 1000000));
  }
  return doc;
}

const SourceDocument& Source() {
  // Built on first use and never deleted. The initialisation of a function-local static is
  // thread-safe, and leaving the object alive means that no reference to it can dangle while other
  // statics are destroyed at exit.
  static const SourceDocument* const kSource = new SourceDocument(MakeSource());
  return *kSource;
}

// ---------------------------------------------------------------------------
// Checksums of the content, the same for every format holding it.

class Checksum {
 public:
  // Takes the bytes one at a time, xor first and then multiply, so the result depends on their
  // order as well as their values. Numbers are hashed in the host's byte order: sums can be
  // compared within one run, but not between machines of different endianness.
  void Add(const void* data, size_t size) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i)
      hash_ = (hash_ ^ bytes[i]) * 0x100000001B3ull;
  }
  // The length goes in ahead of the characters. Without it the neighbouring strings "ab", "c" and
  // "a", "bc" would feed the same bytes and hash alike.
  void Add(std::string_view text) {
    Add(static_cast<uint64_t>(text.size()));
    Add(text.data(), text.size());
  }
  void Add(uint64_t value) { Add(&value, sizeof(value)); }
  void Add(int64_t value) { Add(static_cast<uint64_t>(value)); }
  // Sign-extended to 64 bits, so -5 hashes the same here as it does as an int64_t. The unsigned
  // overload below extends with zeros instead, so a field must go through the same overload in
  // every format.
  void Add(int32_t value) { Add(static_cast<uint64_t>(static_cast<int64_t>(value))); }
  void Add(uint32_t value) { Add(static_cast<uint64_t>(value)); }
  // Hashes the bit pattern, not the numeric value. A decoder has to return the double exactly, and
  // 0.0 and -0.0 count as different.
  void Add(double value) { Add(&value, sizeof(value)); }
  uint64_t value() const { return hash_; }

 private:
  uint64_t hash_ = 0xCBF29CE484222325ull;
};

// A record held by value or through a pointer-like holder.
template <typename T>
const auto& Deref(const T& value) {
  // The test is made at compile time on whether *value is well formed. Source items are held by
  // value and returned as they are, while ItemPtr and std::unique_ptr holders are dereferenced. A
  // null holder is not checked for, so the lists must not contain one.
  if constexpr (requires { *value; })
    return *value;
  else
    return value;
}

// The source, the wirra classes and the FlatBuffers object API share field
// names.
template <typename Doc>
uint64_t ChecksumOf(const Doc& doc) {
  // The casts pin each field to one Add overload whatever integer type a format declares for it,
  // so equal content feeds equal bytes. List sizes go in before the elements, which keeps an
  // element from passing unnoticed from one list to the next.
  Checksum sum;
  sum.Add(std::string_view(doc.title));
  sum.Add(static_cast<uint64_t>(doc.revision));
  sum.Add(static_cast<uint64_t>(doc.items.size()));
  for (const auto& held : doc.items) {
    const auto& item = Deref(held);
    sum.Add(std::string_view(item.name));
    sum.Add(static_cast<int32_t>(item.id));
    sum.Add(static_cast<uint32_t>(item.flags));
    sum.Add(static_cast<int64_t>(item.stamp));
    sum.Add(static_cast<double>(item.score));
    sum.Add(static_cast<double>(item.weight));
    sum.Add(static_cast<uint64_t>(item.children.size()));
    for (const auto& held_child : item.children) {
      const auto& child = Deref(held_child);
      sum.Add(std::string_view(child.label));
      sum.Add(static_cast<int32_t>(child.count));
    }
    sum.Add(static_cast<uint64_t>(item.values.size()));
    for (int32_t v : item.values)
      sum.Add(v);
  }
  return sum.value();
}

// Chosen over the template for pb::Document, because a non-template overload wins when both match
// equally well. Protobuf has accessor methods in place of fields, so the walk is written out
// again. It must add the same fields in the same order and width as the template, or equal
// documents would get different sums.
uint64_t ChecksumOf(const pb::Document& doc) {
  Checksum sum;
  sum.Add(std::string_view(doc.title()));
  sum.Add(static_cast<uint64_t>(doc.revision()));
  sum.Add(static_cast<uint64_t>(doc.items_size()));
  for (const pb::Item& item : doc.items()) {
    sum.Add(std::string_view(item.name()));
    sum.Add(item.id());
    sum.Add(item.flags());
    sum.Add(static_cast<int64_t>(item.stamp()));
    sum.Add(item.score());
    sum.Add(item.weight());
    sum.Add(static_cast<uint64_t>(item.children_size()));
    for (const pb::Child& child : item.children()) {
      sum.Add(std::string_view(child.label()));
      sum.Add(child.count());
    }
    sum.Add(static_cast<uint64_t>(item.values_size()));
    for (int32_t v : item.values())
      sum.Add(v);
  }
  return sum.value();
}

// ---------------------------------------------------------------------------
// In-memory forms built from the source.

Document ToWirra(const SourceDocument& src) {
  Document doc;
  doc.title = src.title;
  doc.revision = src.revision;
  doc.items.reserve(src.items.size());
  for (const SourceItem& s : src.items) {
    // Items are allocated one by one and the list holds the pointers. Filling the item first and
    // moving it in at the end hands over the pointer without copying the strings and lists inside.
    ItemPtr item = Item::New();
    item->name = s.name;
    item->id = s.id;
    item->flags = s.flags;
    item->stamp = s.stamp;
    item->score = s.score;
    item->weight = s.weight;
    item->children.reserve(s.children.size());
    for (const SourceChild& c : s.children)
      item->children.push_back(Child::New(c.label, c.count));
    item->values = s.values;
    doc.items.push_back(std::move(item));
  }
  return doc;
}

pb::Document ToProto(const SourceDocument& src) {
  pb::Document doc;
  doc.set_title(src.title);
  doc.set_revision(src.revision);
  for (const SourceItem& s : src.items) {
    // add_items creates the element inside doc and returns a pointer to it. The document keeps
    // ownership, so nothing here is deleted or moved.
    pb::Item* item = doc.add_items();
    item->set_name(s.name);
    item->set_id(s.id);
    item->set_flags(s.flags);
    item->set_stamp(s.stamp);
    item->set_score(s.score);
    item->set_weight(s.weight);
    for (const SourceChild& c : s.children) {
      pb::Child* child = item->add_children();
      child->set_label(c.label);
      child->set_count(c.count);
    }
    item->mutable_values()->Add(s.values.begin(), s.values.end());
  }
  return doc;
}

// The result feeds both WriteFlat and WriteCapnp, so a mistake here would affect two formats at
// once. DecodersAgree therefore checks this form against the source before it looks at any
// encoding.
fb::DocumentT ToOwned(const SourceDocument& src) {
  fb::DocumentT doc;
  doc.title = src.title;
  doc.revision = src.revision;
  doc.items.reserve(src.items.size());
  for (const SourceItem& s : src.items) {
    auto item = std::make_unique<fb::ItemT>();
    item->name = s.name;
    item->id = s.id;
    item->flags = s.flags;
    item->stamp = s.stamp;
    item->score = s.score;
    item->weight = s.weight;
    item->children.reserve(s.children.size());
    for (const SourceChild& c : s.children) {
      auto child = std::make_unique<fb::ChildT>();
      child->label = c.label;
      child->count = c.count;
      item->children.push_back(std::move(child));
    }
    item->values = s.values;
    doc.items.push_back(std::move(item));
  }
  return doc;
}

// ---------------------------------------------------------------------------
// Writing.

wirra::Message WriteWirra(const Document& doc) {
  // No interface method is being called; the message only supplies the buffer. The fragment refers
  // to the message and the serializer writes through it, so the message must be created first and
  // outlive the fragment.
  wirra::Message message(0, 0, 0, 0, nullptr);
  wi::MessageFragment<Document::Data_> fragment(message);
  wi::Serializer<Document::DataView, Document>::Serialize(doc, fragment);
  return message;
}

std::string WriteProto(const pb::Document& doc) {
  std::string bytes;
  // The serialising happens inside the CHECK condition, so this function depends on CHECK
  // evaluating its argument in every build. A failure ends the process instead of timing an
  // incomplete result.
  CHECK(doc.SerializeToString(&bytes));
  return bytes;
}

flatbuffers::DetachedBuffer WriteFlat(const fb::DocumentT& doc) {
  flatbuffers::FlatBufferBuilder builder;
  // Pack runs first, as the argument: it writes the nested strings, vectors and tables into the
  // builder and returns the root's offset, which the finish call then records. Release passes the
  // finished memory to the DetachedBuffer, which stays valid after the builder is gone.
  fb::FinishDocumentBuffer(builder, fb::Document::Pack(builder, &doc));
  return builder.Release();
}

kj::Array<capnp::word> WriteCapnp(const fb::DocumentT& doc) {
  capnp::MallocMessageBuilder builder;
  cp::Document::Builder root = builder.initRoot<cp::Document>();
  root.setTitle(doc.title);
  root.setRevision(doc.revision);
  // A Cap'n Proto list gets its final length when it is initialised and cannot grow by appending.
  // That is why the sizes are passed up front here and for the children and values, and why
  // elements are then set by index.
  auto items = root.initItems(static_cast<unsigned>(doc.items.size()));
  for (unsigned i = 0; i < doc.items.size(); ++i) {
    // Dereferenced without a null check, so items must hold no null pointer. The lists made by
    // ToOwned meet this.
    const fb::ItemT& s = *doc.items[i];
    cp::Item::Builder item = items[i];
    item.setName(s.name);
    item.setId(s.id);
    item.setFlags(s.flags);
    item.setStamp(s.stamp);
    item.setScore(s.score);
    item.setWeight(s.weight);
    auto children = item.initChildren(static_cast<unsigned>(s.children.size()));
    for (unsigned j = 0; j < s.children.size(); ++j) {
      children[j].setLabel(s.children[j]->label);
      children[j].setCount(s.children[j]->count);
    }
    auto values = item.initValues(static_cast<unsigned>(s.values.size()));
    for (unsigned j = 0; j < s.values.size(); ++j)
      values.set(j, s.values[j]);
  }
  // Copies the builder's segments, with the segment table in front, into one contiguous array. The
  // copy belongs to the measured write time, and the array does not depend on the builder, which
  // is destroyed on return.
  return capnp::messageToFlatArray(builder);
}

// ---------------------------------------------------------------------------
// Validation and reading into owned values. Each returns false for bytes it
// refuses.

bool ValidateWirra(const wirra::Message& message) {
  // The context is given the bounds of the payload and the number of handles. It is made anew for
  // each call, so the cost of setting it up is part of every validation measured.
  wi::ValidationContext context(message.payload(), message.payload_num_bytes(),
                                message.handles().size(), 0, &message, "wirra_perf");
  return Document::Data_::Validate(message.payload(), &context);
}

bool ReadWirra(wirra::Message& message, Document* out) {
  // Must come before the cast below. Deserialize works on the raw payload as a Data_ struct, so
  // sizes and offsets have to be checked while they are still plain bytes.
  if (!ValidateWirra(message))
    return false;
  const auto* data = reinterpret_cast<const Document::Data_*>(message.payload());
  return wi::Serializer<Document::DataView, Document>::Deserialize(data, out, &message);
}

bool ReadProto(const std::string& bytes, pb::Document* out) {
  // Protobuf parses and checks in a single pass, so it has no counterpart in the group of
  // benchmarks that only validate.
  return out->ParseFromString(bytes);
}

bool ValidateFlat(const uint8_t* data, size_t size) {
  flatbuffers::Verifier verifier(data, size);
  return fb::VerifyDocumentBuffer(verifier);
}

bool ReadFlat(const uint8_t* data, size_t size, fb::DocumentT* out) {
  // The generated accessors follow offsets in the buffer without checking them. Verification
  // therefore has to come first, and its cost counts as part of the read.
  if (!ValidateFlat(data, size))
    return false;
  fb::GetDocument(data)->UnPackTo(out);
  return true;
}

// Cap'n Proto checks bounds as it reads; a full traversal is its nearest
// thing to a validation pass.
bool ValidateCapnp(kj::ArrayPtr<const capnp::word> words) {
  try {
    // A reader has a limit on how much data may be traversed through it, and repeated traversals
    // add up. Making a new reader for each pass starts that count afresh, so a long benchmark
    // cannot run into it.
    capnp::FlatArrayMessageReader reader(words);
    // totalSize has to walk the whole tree from the root, following and bounds-checking the
    // pointers on the way. The sum itself is not needed; DoNotOptimize keeps the compiler from
    // dropping the walk.
    benchmark::DoNotOptimize(reader.getRoot<cp::Document>().totalSize().wordCount);
    return true;
  } catch (const kj::Exception&) {
    return false;
  }
}

bool ReadCapnp(kj::ArrayPtr<const capnp::word> words, fb::DocumentT* out) {
  try {
    // Bad input surfaces as an exception at the field being read, so on false out may already hold
    // a title and some items. Items are appended without clearing the list first, so out must be a
    // fresh object.
    capnp::FlatArrayMessageReader reader(words);
    cp::Document::Reader root = reader.getRoot<cp::Document>();
    out->title = root.getTitle();
    out->revision = root.getRevision();
    auto items = root.getItems();
    out->items.reserve(items.size());
    for (cp::Item::Reader r : items) {
      auto item = std::make_unique<fb::ItemT>();
      item->name = r.getName();
      item->id = r.getId();
      item->flags = r.getFlags();
      item->stamp = r.getStamp();
      item->score = r.getScore();
      item->weight = r.getWeight();
      auto children = r.getChildren();
      item->children.reserve(children.size());
      for (cp::Child::Reader c : children) {
        auto child = std::make_unique<fb::ChildT>();
        child->label = c.getLabel();
        child->count = c.getCount();
        item->children.push_back(std::move(child));
      }
      auto values = r.getValues();
      item->values.reserve(values.size());
      for (int32_t v : values)
        item->values.push_back(v);
      out->items.push_back(std::move(item));
    }
    return true;
  } catch (const kj::Exception&) {
    return false;
  }
}

// ---------------------------------------------------------------------------
// The encoded document in each format, written once.

struct Encoded {
  // The initialisers run in declaration order. The three documents must stay above the encodings,
  // because each encoding is written from a document that has to be complete by then.
  Document wirra_doc = ToWirra(Source());
  pb::Document proto_doc = ToProto(Source());
  fb::DocumentT owned_doc = ToOwned(Source());
  wirra::Message wirra_bytes = WriteWirra(wirra_doc);
  std::string proto_bytes = WriteProto(proto_doc);
  flatbuffers::DetachedBuffer flat_bytes = WriteFlat(owned_doc);
  kj::Array<capnp::word> capnp_words = WriteCapnp(owned_doc);

  // A view that owns nothing: it is valid for as long as capnp_words is, and slicing it copies no
  // data.
  kj::ArrayPtr<const capnp::word> capnp() const { return capnp_words.asPtr(); }
  // The array counts 8-byte words, so an array of 100 words is reported as 800 bytes and can be
  // compared with the other formats' sizes.
  size_t capnp_size() const { return capnp_words.size() * sizeof(capnp::word); }
};

// Returned as non-const because ReadWirra takes its message by non-const reference. The benchmarks
// share this one object and must leave its contents as they found them, or later ones would
// measure something else.
Encoded& Data() {
  static Encoded* const kEncoded = new Encoded();
  return *kEncoded;
}

// One iteration handles one document; the formats differ in size, so they
// compare by time per document, with the encoding's size beside it.
void SetWireBytes(benchmark::State& state, size_t wire_bytes) {
  // A plain counter, printed as set and not divided by time or iterations.
  state.counters["wire_bytes"] = static_cast<double>(wire_bytes);
}

// ---------------------------------------------------------------------------
// Write.

void BM_Write_Wirra(benchmark::State& state) {
  // DecodersAgree has already built the shared data by the time a benchmark runs, so no encoding
  // work from Data() falls into the timed loop here or in the ones below.
  const Document& doc = Data().wirra_doc;
  for (auto _ : state) {
    wirra::Message message = WriteWirra(doc);
    benchmark::DoNotOptimize(message.payload());
  }
  // The size comes from the encoding stored in Data(), which was written from the same document by
  // the same function, so the loop does not have to keep one of its messages.
  SetWireBytes(state, Data().wirra_bytes.payload_num_bytes());
}
BENCHMARK(BM_Write_Wirra)->Unit(benchmark::kMicrosecond);

void BM_Write_Protobuf(benchmark::State& state) {
  const pb::Document& doc = Data().proto_doc;
  for (auto _ : state) {
    std::string bytes = WriteProto(doc);
    benchmark::DoNotOptimize(bytes.data());
  }
  SetWireBytes(state, Data().proto_bytes.size());
}
BENCHMARK(BM_Write_Protobuf)->Unit(benchmark::kMicrosecond);

void BM_Write_FlatBuffers(benchmark::State& state) {
  const fb::DocumentT& doc = Data().owned_doc;
  for (auto _ : state) {
    flatbuffers::DetachedBuffer bytes = WriteFlat(doc);
    benchmark::DoNotOptimize(bytes.data());
  }
  SetWireBytes(state, Data().flat_bytes.size());
}
BENCHMARK(BM_Write_FlatBuffers)->Unit(benchmark::kMicrosecond);

void BM_Write_CapnProto(benchmark::State& state) {
  const fb::DocumentT& doc = Data().owned_doc;
  for (auto _ : state) {
    kj::Array<capnp::word> words = WriteCapnp(doc);
    benchmark::DoNotOptimize(words.begin());
  }
  SetWireBytes(state, Data().capnp_size());
}
BENCHMARK(BM_Write_CapnProto)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------------------
// Validate and read into owned values.

void BM_Read_Wirra(benchmark::State& state) {
  // The same message is read again in each iteration, so this relies on a read leaving the payload
  // unchanged.
  wirra::Message& message = Data().wirra_bytes;
  for (auto _ : state) {
    Document doc;
    // The read itself is the CHECK condition. A refused message ends the process, so a fast
    // failure can never pass for a good time.
    CHECK(ReadWirra(message, &doc));
    benchmark::DoNotOptimize(doc.items.data());
  }
  SetWireBytes(state, message.payload_num_bytes());
}
BENCHMARK(BM_Read_Wirra)->Unit(benchmark::kMicrosecond);

void BM_Read_Protobuf(benchmark::State& state) {
  const std::string& bytes = Data().proto_bytes;
  for (auto _ : state) {
    pb::Document doc;
    CHECK(ReadProto(bytes, &doc));
    benchmark::DoNotOptimize(doc.items().data());
  }
  SetWireBytes(state, bytes.size());
}
BENCHMARK(BM_Read_Protobuf)->Unit(benchmark::kMicrosecond);

void BM_Read_FlatBuffers(benchmark::State& state) {
  const flatbuffers::DetachedBuffer& bytes = Data().flat_bytes;
  for (auto _ : state) {
    fb::DocumentT doc;
    CHECK(ReadFlat(bytes.data(), bytes.size(), &doc));
    benchmark::DoNotOptimize(doc.items.data());
  }
  SetWireBytes(state, bytes.size());
}
BENCHMARK(BM_Read_FlatBuffers)->Unit(benchmark::kMicrosecond);

void BM_Read_CapnProto(benchmark::State& state) {
  const kj::ArrayPtr<const capnp::word> words = Data().capnp();
  for (auto _ : state) {
    fb::DocumentT doc;
    CHECK(ReadCapnp(words, &doc));
    benchmark::DoNotOptimize(doc.items.data());
  }
  SetWireBytes(state, Data().capnp_size());
}
BENCHMARK(BM_Read_CapnProto)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------------------
// Validation alone.

void BM_Validate_Wirra(benchmark::State& state) {
  const wirra::Message& message = Data().wirra_bytes;
  // The outcome of each validation decides whether CHECK fails, so the work is used and needs no
  // DoNotOptimize.
  for (auto _ : state)
    CHECK(ValidateWirra(message));
  SetWireBytes(state, message.payload_num_bytes());
}
BENCHMARK(BM_Validate_Wirra)->Unit(benchmark::kMicrosecond);

void BM_Validate_FlatBuffers(benchmark::State& state) {
  const flatbuffers::DetachedBuffer& bytes = Data().flat_bytes;
  for (auto _ : state)
    CHECK(ValidateFlat(bytes.data(), bytes.size()));
  SetWireBytes(state, bytes.size());
}
BENCHMARK(BM_Validate_FlatBuffers)->Unit(benchmark::kMicrosecond);

void BM_Validate_CapnProtoTraversal(benchmark::State& state) {
  const kj::ArrayPtr<const capnp::word> words = Data().capnp();
  for (auto _ : state)
    CHECK(ValidateCapnp(words));
  SetWireBytes(state, Data().capnp_size());
}
BENCHMARK(BM_Validate_CapnProtoTraversal)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------------------
// A small record: the description of one decoder buffer, as a media
// pipeline sends one per packet. Here the fixed costs of a message, a
// builder or a validation context count, not the per-byte ones.

struct SourceDescription {
  // The four record readers fill this struct from a positional braced list, so the order of the
  // fields matters to them. They must also list every field: one left off the end would take its
  // default from here, such as 500 for back_discard, and that is the very value the comparison
  // expects.
  int64_t timestamp = 1234567;
  int64_t duration = 33333;
  bool is_end_of_stream = false;
  uint32_t data_size = 4096;
  bool is_key_frame = true;
  std::vector<uint8_t> side_data = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  int64_t reserved_7 = 0;
  int64_t front_discard = 0;
  int64_t back_discard = 500;
};

// The source is kept beside the three forms made from it, so that DecodersAgree can compare what
// the readers return with the values everything started from.
struct SmallRecord {
  SourceDescription source;
  BufferDescription wirra_record;
  pb::BufferDescription proto_record;
  fb::BufferDescriptionT owned_record;
};

SmallRecord MakeSmallRecord() {
  SmallRecord r;
  const SourceDescription& s = r.source;
  BufferDescription& w = r.wirra_record;
  w.timestamp = Duration::New(s.timestamp);
  w.duration = Duration::New(s.duration);
  w.is_end_of_stream = s.is_end_of_stream;
  w.data_size = s.data_size;
  w.is_key_frame = s.is_key_frame;
  w.side_data = s.side_data;
  w.reserved_7 = s.reserved_7;
  w.front_discard = Duration::New(s.front_discard);
  w.back_discard = Duration::New(s.back_discard);

  pb::BufferDescription& p = r.proto_record;
  // The mutable_ accessor creates the nested message and marks it as present. front_discard is
  // therefore written as a submessage even though its value is 0.
  p.mutable_timestamp()->set_microseconds(s.timestamp);
  p.mutable_duration()->set_microseconds(s.duration);
  p.set_is_end_of_stream(s.is_end_of_stream);
  p.set_data_size(s.data_size);
  p.set_is_key_frame(s.is_key_frame);
  // Protobuf keeps a bytes field in a std::string, so the bytes change type here and are turned
  // back into uint8_t by ReadProtoRecord.
  p.set_side_data(std::string(s.side_data.begin(), s.side_data.end()));
  p.set_reserved_7(s.reserved_7);
  p.mutable_front_discard()->set_microseconds(s.front_discard);
  p.mutable_back_discard()->set_microseconds(s.back_discard);

  fb::BufferDescriptionT& f = r.owned_record;
  // All four durations are set, including the one with value 0. WriteCapnpRecord dereferences them
  // without a check, so none of these pointers may stay null.
  f.timestamp = std::make_unique<fb::Duration>(s.timestamp);
  f.duration = std::make_unique<fb::Duration>(s.duration);
  f.is_end_of_stream = s.is_end_of_stream;
  f.data_size = s.data_size;
  f.is_key_frame = s.is_key_frame;
  f.side_data = s.side_data;
  f.reserved_7 = s.reserved_7;
  f.front_discard = std::make_unique<fb::Duration>(s.front_discard);
  f.back_discard = std::make_unique<fb::Duration>(s.back_discard);
  return r;
}

wirra::Message WriteWirraRecord(const BufferDescription& record) {
  wirra::Message message(0, 0, 0, 0, nullptr);
  wi::MessageFragment<BufferDescription::Data_> fragment(message);
  wi::Serializer<BufferDescription::DataView, BufferDescription>::Serialize(record, fragment);
  return message;
}

std::string WriteProtoRecord(const pb::BufferDescription& record) {
  std::string bytes;
  CHECK(record.SerializeToString(&bytes));
  return bytes;
}

flatbuffers::DetachedBuffer WriteFlatRecord(const fb::BufferDescriptionT& record) {
  flatbuffers::FlatBufferBuilder builder;
  // Finished without a file identifier, which matches the nullptr given to VerifyBuffer in
  // ValidateFlatRecord. Adding an identifier on one side only would leave the two out of step.
  builder.Finish(fb::BufferDescription::Pack(builder, &record));
  return builder.Release();
}

kj::Array<capnp::word> WriteCapnpRecord(const fb::BufferDescriptionT& record) {
  capnp::MallocMessageBuilder builder;
  cp::BufferDescription::Builder root = builder.initRoot<cp::BufferDescription>();
  root.initTimestamp().setMicroseconds(record.timestamp->microseconds());
  root.initDuration().setMicroseconds(record.duration->microseconds());
  root.setIsEndOfStream(record.is_end_of_stream);
  root.setDataSize(record.data_size);
  root.setIsKeyFrame(record.is_key_frame);
  // arrayPtr only wraps the vector's storage; the setter copies the bytes into the message, so the
  // record need not outlive the call.
  root.setSideData(kj::arrayPtr(record.side_data.data(), record.side_data.size()));
  root.setReserved7(record.reserved_7);
  root.initFrontDiscard().setMicroseconds(record.front_discard->microseconds());
  root.initBackDiscard().setMicroseconds(record.back_discard->microseconds());
  return capnp::messageToFlatArray(builder);
}

bool ValidateWirraRecord(const wirra::Message& message) {
  wi::ValidationContext context(message.payload(), message.payload_num_bytes(),
                                message.handles().size(), 0, &message, "wirra_perf");
  return BufferDescription::Data_::Validate(message.payload(), &context);
}

bool ValidateFlatRecord(const uint8_t* data, size_t size) {
  flatbuffers::Verifier verifier(data, size);
  return verifier.VerifyBuffer<fb::BufferDescription>(nullptr);
}

bool ValidateCapnpRecord(kj::ArrayPtr<const capnp::word> words) {
  try {
    capnp::FlatArrayMessageReader reader(words);
    benchmark::DoNotOptimize(reader.getRoot<cp::BufferDescription>().totalSize().wordCount);
    return true;
  } catch (const kj::Exception&) {
    return false;
  }
}

// Reads a record back into the source's form, for the agreement check.
bool ReadWirraRecord(wirra::Message& message, SourceDescription* out) {
  // Reading can fail in two places, here and in Deserialize. In both cases out keeps its old
  // content, because it is assigned only after the whole record has been read.
  if (!ValidateWirraRecord(message))
    return false;
  BufferDescription record;
  const auto* data = reinterpret_cast<const BufferDescription::Data_*>(message.payload());
  if (!wi::Serializer<BufferDescription::DataView, BufferDescription>::Deserialize(data, &record,
                                                                                   &message)) {
    return false;
  }
  *out = {record.timestamp->microseconds, record.duration->microseconds,
          record.is_end_of_stream,        record.data_size,
          record.is_key_frame,            record.side_data,
          record.reserved_7,              record.front_discard->microseconds,
          record.back_discard->microseconds};
  return true;
}

bool ReadProtoRecord(const std::string& bytes, SourceDescription* out) {
  pb::BufferDescription r;
  if (!r.ParseFromString(bytes))
    return false;
  *out = {r.timestamp().microseconds(),
          r.duration().microseconds(),
          r.is_end_of_stream(),
          r.data_size(),
          r.is_key_frame(),
          std::vector<uint8_t>(r.side_data().begin(), r.side_data().end()),
          r.reserved_7(),
          r.front_discard().microseconds(),
          r.back_discard().microseconds()};
  return true;
}

bool ReadFlatRecord(const flatbuffers::DetachedBuffer& bytes, SourceDescription* out) {
  if (!ValidateFlatRecord(bytes.data(), bytes.size()))
    return false;
  const fb::BufferDescription* r = flatbuffers::GetRoot<fb::BufferDescription>(bytes.data());
  // The verifier accepts a table that lacks an optional field, and the accessor then returns null.
  // These five are dereferenced below and so need their own test; the scalar accessors fall back
  // to a default value instead.
  if (!r->timestamp() || !r->duration() || !r->side_data() || !r->front_discard() ||
      !r->back_discard()) {
    return false;
  }
  *out = {r->timestamp()->microseconds(),
          r->duration()->microseconds(),
          r->is_end_of_stream(),
          r->data_size(),
          r->is_key_frame(),
          std::vector<uint8_t>(r->side_data()->begin(), r->side_data()->end()),
          r->reserved_7(),
          r->front_discard()->microseconds(),
          r->back_discard()->microseconds()};
  return true;
}

bool ReadCapnpRecord(kj::ArrayPtr<const capnp::word> words, SourceDescription* out) {
  try {
    capnp::FlatArrayMessageReader reader(words);
    cp::BufferDescription::Reader r = reader.getRoot<cp::BufferDescription>();
    // A view into words, so its bytes are copied into the vector below. If an accessor throws
    // while the list is being evaluated, the assignment has not started and out is unchanged.
    const capnp::Data::Reader side = r.getSideData();
    *out = {r.getTimestamp().getMicroseconds(),
            r.getDuration().getMicroseconds(),
            r.getIsEndOfStream(),
            r.getDataSize(),
            r.getIsKeyFrame(),
            std::vector<uint8_t>(side.begin(), side.end()),
            r.getReserved7(),
            r.getFrontDiscard().getMicroseconds(),
            r.getBackDiscard().getMicroseconds()};
    return true;
  } catch (const kj::Exception&) {
    return false;
  }
}

// Compares the record field by field, without a checksum. A field added to SourceDescription is
// checked only once it is added here as well.
bool SameDescription(const SourceDescription& a, const SourceDescription& b) {
  return a.timestamp == b.timestamp && a.duration == b.duration &&
         a.is_end_of_stream == b.is_end_of_stream && a.data_size == b.data_size &&
         a.is_key_frame == b.is_key_frame && a.side_data == b.side_data &&
         a.reserved_7 == b.reserved_7 && a.front_discard == b.front_discard &&
         a.back_discard == b.back_discard;
}

// As in Encoded, the order of the members matters: record is complete before the four encodings
// are written from it.
struct EncodedRecord {
  SmallRecord record = MakeSmallRecord();
  wirra::Message wirra_bytes = WriteWirraRecord(record.wirra_record);
  std::string proto_bytes = WriteProtoRecord(record.proto_record);
  flatbuffers::DetachedBuffer flat_bytes = WriteFlatRecord(record.owned_record);
  kj::Array<capnp::word> capnp_words = WriteCapnpRecord(record.owned_record);

  kj::ArrayPtr<const capnp::word> capnp() const { return capnp_words.asPtr(); }
  size_t capnp_size() const { return capnp_words.size() * sizeof(capnp::word); }
};

EncodedRecord& RecordData() {
  static EncodedRecord* const kEncoded = new EncodedRecord();
  return *kEncoded;
}

void BM_WriteSmall_Wirra(benchmark::State& state) {
  const BufferDescription& record = RecordData().record.wirra_record;
  for (auto _ : state) {
    wirra::Message message = WriteWirraRecord(record);
    benchmark::DoNotOptimize(message.payload());
  }
  SetWireBytes(state, RecordData().wirra_bytes.payload_num_bytes());
}
// No unit is set for the small-record benchmarks, so they are reported in the library's default of
// nanoseconds; the document benchmarks use microseconds.
BENCHMARK(BM_WriteSmall_Wirra);

void BM_WriteSmall_Protobuf(benchmark::State& state) {
  const pb::BufferDescription& record = RecordData().record.proto_record;
  for (auto _ : state) {
    std::string bytes = WriteProtoRecord(record);
    benchmark::DoNotOptimize(bytes.data());
  }
  SetWireBytes(state, RecordData().proto_bytes.size());
}
BENCHMARK(BM_WriteSmall_Protobuf);

void BM_WriteSmall_FlatBuffers(benchmark::State& state) {
  const fb::BufferDescriptionT& record = RecordData().record.owned_record;
  for (auto _ : state) {
    flatbuffers::DetachedBuffer bytes = WriteFlatRecord(record);
    benchmark::DoNotOptimize(bytes.data());
  }
  SetWireBytes(state, RecordData().flat_bytes.size());
}
BENCHMARK(BM_WriteSmall_FlatBuffers);

void BM_WriteSmall_CapnProto(benchmark::State& state) {
  const fb::BufferDescriptionT& record = RecordData().record.owned_record;
  for (auto _ : state) {
    kj::Array<capnp::word> words = WriteCapnpRecord(record);
    benchmark::DoNotOptimize(words.begin());
  }
  SetWireBytes(state, RecordData().capnp_size());
}
BENCHMARK(BM_WriteSmall_CapnProto);

void BM_ValidateSmall_Wirra(benchmark::State& state) {
  const wirra::Message& message = RecordData().wirra_bytes;
  for (auto _ : state)
    CHECK(ValidateWirraRecord(message));
  SetWireBytes(state, message.payload_num_bytes());
}
BENCHMARK(BM_ValidateSmall_Wirra);

void BM_ValidateSmall_FlatBuffers(benchmark::State& state) {
  const flatbuffers::DetachedBuffer& bytes = RecordData().flat_bytes;
  for (auto _ : state)
    CHECK(ValidateFlatRecord(bytes.data(), bytes.size()));
  SetWireBytes(state, bytes.size());
}
BENCHMARK(BM_ValidateSmall_FlatBuffers);

void BM_ValidateSmall_CapnProtoTraversal(benchmark::State& state) {
  const kj::ArrayPtr<const capnp::word> words = RecordData().capnp();
  for (auto _ : state)
    CHECK(ValidateCapnpRecord(words));
  SetWireBytes(state, RecordData().capnp_size());
}
BENCHMARK(BM_ValidateSmall_CapnProtoTraversal);

// The formats timed in turn, a batch of records each per iteration, so that
// they share the machine's state (a loaded machine moves separate runs by
// more than the differences measured). Reports the median time per record
// of each (ns) and wirra's as a multiple of each peer's.
class InterleavedTimes {
 public:
  // The batch spreads the cost of two clock reads over many calls. At about 69 ns per record, a
  // batch of 200 lasts some 14 us, against which a clock read hardly counts; a single record would
  // be swamped by it.
  explicit InterleavedTimes(int batch) : batch_(batch) {}

  template <typename Fn>
  void Time(size_t format, Fn&& fn) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < batch_; ++i)
      fn();
    // The clock is read before push_back runs, so a growing sample vector does not add to its own
    // sample. The stored value is time per call: 13,800 ns for a batch of 200 becomes 69. The
    // format index must be below 4, the length of times_.
    times_[format].push_back(
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start)
            .count() /
        batch_);
  }

  void Report(benchmark::State& state, const std::vector<const char*>& names) {
    // Slot 0 must hold wirra's samples, since every ratio is formed against it. The other names
    // are matched by position, so names[i] has to describe what was passed to Time with index i.
    const double wirra = Median(0);
    state.counters["wirra_ns"] = wirra;
    for (size_t i = 1; i < names.size(); ++i) {
      const double peer = Median(i);
      state.counters[std::string(names[i]) + "_ns"] = peer;
      // Below 1 means that wirra took less time: 69 ns against 82 ns gives x_protobuf = 0.84.
      state.counters[std::string("x_") + names[i]] = wirra / peer;
    }
  }

 private:
  double Median(size_t format) {
    std::vector<double>& t = times_[format];
    // Puts only the middle element in its sorted place, which is cheaper than a full sort but
    // reorders the samples. With an even count it is the upper of the two middle values: 4, 1, 3,
    // 2 gives index 2, the value 3. There must be at least one sample, as an empty vector has no
    // element to return.
    std::nth_element(t.begin(), t.begin() + static_cast<ptrdiff_t>(t.size() / 2), t.end());
    return t[t.size() / 2];
  }

  const int batch_;
  std::vector<double> times_[4];
};

void BM_WriteSmallInterleaved(benchmark::State& state) {
  const SmallRecord& record = RecordData().record;
  // Local to the function, so when the library calls the benchmark again with more iterations the
  // samples start empty and the report covers that call alone.
  InterleavedTimes times(200);
  for (auto _ : state) {
    // The objects are created and destroyed inside the lambda, so freeing them is timed along with
    // writing them, as in the separate benchmarks.
    times.Time(0, [&] {
      wirra::Message message = WriteWirraRecord(record.wirra_record);
      benchmark::DoNotOptimize(message.payload());
    });
    times.Time(1, [&] {
      std::string bytes = WriteProtoRecord(record.proto_record);
      benchmark::DoNotOptimize(bytes.data());
    });
    times.Time(2, [&] {
      flatbuffers::DetachedBuffer bytes = WriteFlatRecord(record.owned_record);
      benchmark::DoNotOptimize(bytes.data());
    });
  }
  times.Report(state, {"wirra", "protobuf", "flatbuffers"});
}
// The time the library prints for an iteration covers the batches of all three formats together.
// The figures to compare are the counters set by Report, and the minimum time of one second gives
// the medians more samples to work with.
BENCHMARK(BM_WriteSmallInterleaved)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

void BM_ValidateSmallInterleaved(benchmark::State& state) {
  const EncodedRecord& data = RecordData();
  InterleavedTimes times(200);
  for (auto _ : state) {
    times.Time(0, [&] { CHECK(ValidateWirraRecord(data.wirra_bytes)); });
    // Protobuf and Cap'n Proto take no part here, so slot 1 is FlatBuffers and the name list
    // passed to Report has just two entries.
    times.Time(1, [&] { CHECK(ValidateFlatRecord(data.flat_bytes.data(), data.flat_bytes.size())); });
  }
  times.Report(state, {"wirra", "flatbuffers"});
}
BENCHMARK(BM_ValidateSmallInterleaved)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// The whole document, written by wirra, protobuf and Cap'n Proto in turn
// (per document, in ns).
void BM_WriteInterleaved(benchmark::State& state) {
  Encoded& data = Data();
  // One document takes tens of microseconds, long enough to time on its own, so the batch is 1 and
  // each sample is a single document.
  InterleavedTimes times(1);
  for (auto _ : state) {
    // Each iteration adds 16 samples per format. The formats take turns inside this loop, so a
    // change in machine load during an iteration touches all three and not just one.
    for (int i = 0; i < 16; ++i) {
      times.Time(0, [&] {
        wirra::Message message = WriteWirra(data.wirra_doc);
        benchmark::DoNotOptimize(message.payload());
      });
      times.Time(1, [&] {
        std::string bytes = WriteProto(data.proto_doc);
        benchmark::DoNotOptimize(bytes.data());
      });
      times.Time(2, [&] {
        kj::Array<capnp::word> words = WriteCapnp(data.owned_doc);
        benchmark::DoNotOptimize(words.begin());
      });
    }
  }
  times.Report(state, {"wirra", "protobuf", "capnproto"});
}
BENCHMARK(BM_WriteInterleaved)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// ---------------------------------------------------------------------------

// Reads every encoding back and compares its checksum with the source's;
// checks that each validating reader accepts the whole message and refuses
// a cut one.
bool DecodersAgree() {
  Encoded& data = Data();
  // Taken straight from the source, not from a converted document, so a mistake made in a
  // conversion shows up as a difference.
  const uint64_t expected = ChecksumOf(Source());
  bool ok = true;
  // A refused read is reported as such and its sum is ignored, since the document may be only
  // partly filled. Failures clear ok without returning, so one run lists every mismatch it finds.
  auto expect_content = [&](const char* format, bool read, uint64_t sum) {
    if (!read) {
      fprintf(stderr, "%s: refused\n", format);
      ok = false;
    } else if (sum != expected) {
      fprintf(stderr, "%s: checksum %016llx, expected %016llx\n", format,
              static_cast<unsigned long long>(sum), static_cast<unsigned long long>(expected));
      ok = false;
    }
  };
  auto expect = [&](const char* what, bool holds) {
    if (!holds) {
      fprintf(stderr, "failed: %s\n", what);
      ok = false;
    }
  };

  // The in-memory forms come first. If one of these lines fails, the fault lies in a conversion
  // and not in the encoding checked further down.
  expect_content("in-memory wirra", true, ChecksumOf(data.wirra_doc));
  expect_content("in-memory protobuf", true, ChecksumOf(data.proto_doc));
  expect_content("in-memory owned", true, ChecksumOf(data.owned_doc));

  Document wirra_doc;
  const bool wirra_read = ReadWirra(data.wirra_bytes, &wirra_doc);
  expect_content("wirra", wirra_read, ChecksumOf(wirra_doc));
  pb::Document proto_doc;
  const bool proto_read = ReadProto(data.proto_bytes, &proto_doc);
  expect_content("protobuf", proto_read, ChecksumOf(proto_doc));
  fb::DocumentT flat_doc;
  const bool flat_read = ReadFlat(data.flat_bytes.data(), data.flat_bytes.size(), &flat_doc);
  expect_content("flatbuffers", flat_read, ChecksumOf(flat_doc));
  fb::DocumentT capnp_doc;
  const bool capnp_read = ReadCapnp(data.capnp(), &capnp_doc);
  expect_content("capnproto", capnp_read, ChecksumOf(capnp_doc));

  expect("wirra validation accepts the message", ValidateWirra(data.wirra_bytes));
  expect("flatbuffers verifier accepts the buffer",
         ValidateFlat(data.flat_bytes.data(), data.flat_bytes.size()));
  expect("capnproto traversal accepts the message", ValidateCapnp(data.capnp()));

  const wirra::Message& full = data.wirra_bytes;
  // data() and data_num_bytes() cover the entire message with its header in front, so removing 64
  // bytes from the end shortens the payload and leaves the header readable.
  wirra::Message cut = wirra::Message::CreateFromReceivedData(
      base::span<const uint8_t>(full.data(), full.data_num_bytes() - 64), {}, {});
  {
    // The capture has to exist before the validation runs, because last_code() is read from it
    // straight afterwards.
    wirra::test::ScopedValidationReportCapture capture;
    expect("wirra validation refuses a cut message", !ValidateWirra(cut));
    expect("wirra reports the cut as an illegal range",
           capture.last_code() == wi::VALIDATION_ERROR_ILLEGAL_MEMORY_RANGE);
  }
  expect("flatbuffers verifier refuses a cut buffer",
         !ValidateFlat(data.flat_bytes.data(), data.flat_bytes.size() - 64));
  // A protobuf message does not state its total length, so a cut that fell exactly between two
  // top-level fields would still parse. The 3 missing bytes have to come out of the middle of a
  // field for the refusal to happen, which is worth checking if the schema or the content changes.
  pb::Document cut_proto;
  expect("protobuf refuses a cut message",
         !cut_proto.ParseFromArray(data.proto_bytes.data(),
                                   static_cast<int>(data.proto_bytes.size()) - 3));
  // The slice is counted in words: 8 words are 64 bytes, the same cut as for wirra and
  // FlatBuffers.
  expect("capnproto refuses a cut message",
         !ValidateCapnp(data.capnp().slice(0, data.capnp().size() - 8)));

  EncodedRecord& small = RecordData();
  const SourceDescription& want = small.record.source;
  auto expect_record = [&](const char* format, bool read, const SourceDescription& got) {
    // read is tested first because got is shared by the four readers. After a refusal it still
    // holds the previous format's record, which would compare as equal.
    if (!read || !SameDescription(got, want)) {
      fprintf(stderr, "%s: small record %s\n", format, read ? "differs" : "refused");
      ok = false;
    }
  };
  SourceDescription got;
  bool read = ReadWirraRecord(small.wirra_bytes, &got);
  expect_record("wirra", read, got);
  read = ReadProtoRecord(small.proto_bytes, &got);
  expect_record("protobuf", read, got);
  read = ReadFlatRecord(small.flat_bytes, &got);
  expect_record("flatbuffers", read, got);
  read = ReadCapnpRecord(small.capnp(), &got);
  expect_record("capnproto", read, got);
  {
    const wirra::Message& whole = small.wirra_bytes;
    wirra::Message cut_record = wirra::Message::CreateFromReceivedData(
        base::span<const uint8_t>(whole.data(), whole.data_num_bytes() - 8), {}, {});
    wirra::test::ScopedValidationReportCapture capture;
    // Only the refusal is checked for the small record, not the code it was reported with.
    expect("wirra validation refuses a cut small record", !ValidateWirraRecord(cut_record));
  }
  expect("flatbuffers verifier refuses a cut small record",
         !ValidateFlatRecord(small.flat_bytes.data(), small.flat_bytes.size() - 8));

  if (ok) {
    // Written to stderr, so the benchmark results on stdout stay clean for a program that reads
    // them.
    fprintf(stderr,
            "small record bytes: wirra %u, protobuf %zu, flatbuffers %zu, capnproto %zu\n",
            small.wirra_bytes.payload_num_bytes(), small.proto_bytes.size(),
            small.flat_bytes.size(), small.capnp_size());
    fprintf(stderr,
            "decoders agree on checksum %016llx; bytes: wirra %u, protobuf %zu, "
            "flatbuffers %zu, capnproto %zu\n",
            static_cast<unsigned long long>(expected), data.wirra_bytes.payload_num_bytes(),
            data.proto_bytes.size(), data.flat_bytes.size(), data.capnp_size());
  }
  return ok;
}

}  // namespace
}  // namespace wirra_perf

int main(int argc, char** argv) {
  // Initialize removes the flags it knows from argv, so whatever is left afterwards is an unknown
  // argument; a mistyped filter stops the program instead of starting a full run.
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  // Besides checking the formats, this call builds both shared data sets before the first
  // benchmark starts.
  if (!wirra_perf::DecodersAgree())
    return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
