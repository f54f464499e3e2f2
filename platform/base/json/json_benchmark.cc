// JSON reading and writing beside RapidJSON and simdjson on the same
// generated document, and dictionary lookups.
//
// Reading the 1 MB document and destroying the tree costs 50.0 million
// instructions against RapidJSON's 49.9 (callgrind; 57.5 before keys were
// read as views of the input and escaped strings put together in a stack
// buffer) and allocates about 5.6 MB in 24,000 blocks against about 2.6 MB
// in 40: the tree is twice the size of RapidJSON's and its destruction
// walks all of it, so the reader is the one of the two that memory traffic
// from other processes slows most. Times depend on the heap: a process
// whose freed memory goes back to the kernel zero-fills it again on the
// next parse (which of the peers pays for that depends on the order of
// their allocations), and the larger tree misses the caches more when other
// processes share them, so timed ratios vary far more than the counts.
//
// Writing it back costs about 21.7 million instructions against RapidJSON's
// 30.9. Medians of five, pinned, on a machine loaded 15 to 20: 0.95 to 1.11
// times RapidJSON's time in loops of their own, 0.87 to 1.11 interleaved
// with the peers (reading: 1.3 to 1.7 and 1.55 to 1.63 when RapidJSON
// takes no page faults). The same heap effect reaches the writers: the
// output string of the first writer after a peer whose freed text went back
// to the kernel is fresh memory, and faulting it in can add a third.
//
// A later round, default preset, pinned, medians of five, machine loaded 22
// to 25 (15 cores), three runs: reading 1.24, 1.35 and 1.61 times
// RapidJSON's time interleaved (the last while RapidJSON's own time rose
// by half too), 0.94 to 1.48 in loops of their own; writing 0.77 to 0.79
// interleaved, 0.81 to 1.02 alone. Inlining the string scan into the
// string reader changed nothing measurable then (it is inlined now: 0.8
// million instructions fewer).
//
// This round, default preset, pinned, medians of five, interleaved, machine
// loaded 10 to 16: reading 1.11 to 1.49 times RapidJSON's time (4.2 to 8.8
// ms against 3.7 to 5.8; the highest ratios when the peers' own times rose
// by a third or more too), 1.14 to 1.36 at load 23 to 29, 1.10 and 1.35 at
// load 47 to 48; 1.23 to 1.82 in loops of their own, where the reader's own
// time varied 4.8 to 7.4 ms. Writing 0.49 to 0.99 interleaved. The previous
// reader, run in turn with this one from the same binary at load 9 to 12:
// 1.41 to 1.62 against 1.37 to 1.39 (in that setting the peers too ran a
// third slower than otherwise).
#include <stddef.h>
#include <stdint.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <rapidjson/document.h>
#include <rapidjson/pointer.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <simdjson.h>

#include "base/check.h"
#include "base/json/json_benchmark_peers.h"
#include "base/json/json_reader.h"
#include "base/json/json_writer.h"
#include "base/values.h"

namespace base {
namespace {

// A deterministic document of about 1 MB: records with integers, doubles,
// strings with escapes and non-ASCII text, lists and nested dictionaries.
const std::string& Document() {
  static const std::string* const kDocument = [] {
    auto* text = new std::string("{\"records\":[");
    uint32_t state = 12345;
    auto next = [&state] {
      state = state * 1103515245u + 12345u;
      return state >> 8;
    };
    for (int i = 0; text->size() < (1u << 20); ++i) {
      if (i)
        text->push_back(',');
      *text += "{\"id\":" + std::to_string(i) + ",\"score\":" + std::to_string(next() % 100000) +
               "." + std::to_string(next() % 1000) + "e-2,\"big\":" +
               std::to_string(3000000000u + next()) + ",\"name\":\"item \\\"" +
               std::to_string(next()) + "\\\"\\n\\u00e9t\xC3\xA9 \xE4\xB8\xAD\\t\"" +
               ",\"ok\":" + (next() % 2 ? "true" : "false") +
               ",\"tags\":[\"alpha\",\"beta\\/gamma\",null,-" + std::to_string(next() % 1000) +
               "],\"meta\":{\"created\":\"2024-01-0" + std::to_string(1 + next() % 9) +
               "\",\"owner\":{\"uid\":" + std::to_string(next() % 5000) +
               ",\"path\":\"/home/u\\\\dir\"}}}";
    }
    *text += "],\"count\":1}";
    return text;
  }();
  return *kDocument;
}

void BM_ReadBase(benchmark::State& state) {
  const std::string& doc = Document();
  for (auto _ : state) {
    std::optional<Value> value = JSONReader::Read(doc);
    CHECK(value.has_value());
    benchmark::DoNotOptimize(value);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * doc.size()));
}
BENCHMARK(BM_ReadBase)->Unit(benchmark::kMillisecond);

void BM_ReadRapidJSON(benchmark::State& state) {
  const std::string& doc = Document();
  for (auto _ : state) {
    rapidjson::Document d;
    d.Parse<kRapidJSONStrictParseFlags>(doc.data(), doc.size());
    CHECK(!d.HasParseError());
    benchmark::DoNotOptimize(d);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * doc.size()));
}
BENCHMARK(BM_ReadRapidJSON)->Unit(benchmark::kMillisecond);

void BM_WriteBase(benchmark::State& state) {
  const Value value = *JSONReader::Read(Document());
  // The text reads back to the same tree.
  CHECK(JSONReader::Read(*WriteJson(value)) == value);
  for (auto _ : state) {
    std::optional<std::string> text = WriteJson(value);
    CHECK(text.has_value());
    benchmark::DoNotOptimize(text);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Document().size()));
}
BENCHMARK(BM_WriteBase)->Unit(benchmark::kMillisecond);

void BM_WriteRapidJSON(benchmark::State& state) {
  rapidjson::Document d;
  d.Parse<kRapidJSONStrictParseFlags>(Document().data(), Document().size());
  CHECK(!d.HasParseError());
  for (auto _ : state) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    CHECK(d.Accept(writer));
    benchmark::DoNotOptimize(buffer.GetString());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Document().size()));
}
BENCHMARK(BM_WriteRapidJSON)->Unit(benchmark::kMillisecond);

void BM_ReadSimdjson(benchmark::State& state) {
  const simdjson::padded_string doc(Document());
  simdjson::dom::parser parser;
  for (auto _ : state) {
    simdjson::dom::element root;
    CHECK(parser.parse(doc).get(root) == simdjson::SUCCESS);
    benchmark::DoNotOptimize(root);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * doc.size()));
}
BENCHMARK(BM_ReadSimdjson)->Unit(benchmark::kMillisecond);

void BM_WriteSimdjson(benchmark::State& state) {
  const simdjson::padded_string doc(Document());
  simdjson::dom::parser parser;
  simdjson::dom::element root;
  CHECK(parser.parse(doc).get(root) == simdjson::SUCCESS);
  for (auto _ : state) {
    std::string text = simdjson::to_string(root);
    benchmark::DoNotOptimize(text);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Document().size()));
}
BENCHMARK(BM_WriteSimdjson)->Unit(benchmark::kMillisecond);

// The three peers timed in turn within each iteration, so that they share
// the machine's state. Reports the median time per document of each (ms)
// and the reader's or writer's time as a multiple of each peer's.
class PeerTimes {
 public:
  template <typename Fn>
  void Time(size_t peer, Fn&& fn) {
    const auto start = std::chrono::steady_clock::now();
    fn();
    times_[peer].push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count());
  }

  void Report(benchmark::State& state) {
    const double base = Median(0), rapidjson = Median(1), simdjson = Median(2);
    state.counters["base_ms"] = base;
    state.counters["rapidjson_ms"] = rapidjson;
    state.counters["simdjson_ms"] = simdjson;
    state.counters["x_rapidjson"] = base / rapidjson;
    state.counters["x_simdjson"] = base / simdjson;
  }

 private:
  double Median(size_t peer) {
    std::vector<double>& t = times_[peer];
    std::nth_element(t.begin(), t.begin() + static_cast<ptrdiff_t>(t.size() / 2), t.end());
    return t[t.size() / 2];
  }

  std::vector<double> times_[3];
};

void BM_ReadPeers(benchmark::State& state) {
  const std::string& doc = Document();
  const simdjson::padded_string padded(doc);
  simdjson::dom::parser parser;
  PeerTimes times;
  for (auto _ : state) {
    times.Time(0, [&] {
      std::optional<Value> value = JSONReader::Read(doc);
      CHECK(value.has_value());
      benchmark::DoNotOptimize(value);
    });
    times.Time(1, [&] {
      rapidjson::Document d;
      d.Parse<kRapidJSONStrictParseFlags>(doc.data(), doc.size());
      CHECK(!d.HasParseError());
      benchmark::DoNotOptimize(d);
    });
    times.Time(2, [&] {
      simdjson::dom::element root;
      CHECK(parser.parse(padded).get(root) == simdjson::SUCCESS);
      benchmark::DoNotOptimize(root);
    });
  }
  times.Report(state);
}
BENCHMARK(BM_ReadPeers)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_WritePeers(benchmark::State& state) {
  const std::string& doc = Document();
  const Value value = *JSONReader::Read(doc);
  rapidjson::Document d;
  d.Parse<kRapidJSONStrictParseFlags>(doc.data(), doc.size());
  CHECK(!d.HasParseError());
  const simdjson::padded_string padded(doc);
  simdjson::dom::parser parser;
  simdjson::dom::element root;
  CHECK(parser.parse(padded).get(root) == simdjson::SUCCESS);
  PeerTimes times;
  for (auto _ : state) {
    times.Time(0, [&] {
      std::optional<std::string> text = WriteJson(value);
      CHECK(text.has_value());
      benchmark::DoNotOptimize(text);
    });
    times.Time(1, [&] {
      rapidjson::StringBuffer buffer;
      rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
      CHECK(d.Accept(writer));
      benchmark::DoNotOptimize(buffer.GetString());
    });
    times.Time(2, [&] {
      std::string text = simdjson::to_string(root);
      benchmark::DoNotOptimize(text);
    });
  }
  times.Report(state);
}
BENCHMARK(BM_WritePeers)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Lookups of every key of a dictionary with state.range(0) keys, in a
// scrambled order.
std::vector<std::string> Keys(int64_t count) {
  std::vector<std::string> keys;
  for (int64_t i = 0; i < count; ++i)
    keys.push_back("key_" + std::to_string((i * 7919) % count));
  return keys;
}

void BM_DictFind(benchmark::State& state) {
  const std::vector<std::string> keys = Keys(state.range(0));
  Value::Dict dict;
  for (size_t i = 0; i < keys.size(); ++i)
    dict.Set(keys[i], static_cast<int>(i));
  for (auto _ : state) {
    for (const std::string& key : keys)
      benchmark::DoNotOptimize(dict.FindInt(key));
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * keys.size()));
}
BENCHMARK(BM_DictFind)->Arg(8)->Arg(64)->Arg(1024);

void BM_RapidJSONFindMember(benchmark::State& state) {
  const std::vector<std::string> keys = Keys(state.range(0));
  rapidjson::Document d;
  d.SetObject();
  for (size_t i = 0; i < keys.size(); ++i) {
    d.AddMember(rapidjson::Value(keys[i].c_str(), d.GetAllocator()),
                rapidjson::Value(static_cast<int>(i)), d.GetAllocator());
  }
  for (auto _ : state) {
    for (const std::string& key : keys) {
      auto it = d.FindMember(rapidjson::StringRef(key.data(), key.size()));
      benchmark::DoNotOptimize(it);
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * keys.size()));
}
BENCHMARK(BM_RapidJSONFindMember)->Arg(8)->Arg(64)->Arg(1024);

// Four levels of dictionaries with eight keys each; the path names the
// last key at every level.
Value::Dict NestedDict() {
  Value::Dict root;
  for (const char* a : {"a0", "a1", "a2", "a3", "a4", "a5", "a6", "a7"}) {
    for (const char* b : {"b0", "b1", "b2", "b3", "b4", "b5", "b6", "b7"}) {
      for (const char* c : {"c0", "c1", "c2", "c3", "c4", "c5", "c6", "c7"})
        root.SetByDottedPath(std::string(a) + "." + b + "." + c + ".leaf", 1);
    }
  }
  return root;
}

void BM_DictFindByDottedPath(benchmark::State& state) {
  const Value::Dict dict = NestedDict();
  for (auto _ : state)
    benchmark::DoNotOptimize(dict.FindIntByDottedPath("a7.b7.c7.leaf"));
}
BENCHMARK(BM_DictFindByDottedPath);

void BM_DictFindChained(benchmark::State& state) {
  const Value::Dict dict = NestedDict();
  for (auto _ : state) {
    const Value::Dict* d = dict.FindDict("a7");
    d = d ? d->FindDict("b7") : nullptr;
    d = d ? d->FindDict("c7") : nullptr;
    benchmark::DoNotOptimize(d ? d->FindInt("leaf") : std::nullopt);
  }
}
BENCHMARK(BM_DictFindChained);

void BM_RapidJSONPointer(benchmark::State& state) {
  std::optional<std::string> text = WriteJson(NestedDict());
  CHECK(text.has_value());
  rapidjson::Document d;
  d.Parse(text->data(), text->size());
  CHECK(!d.HasParseError());
  const rapidjson::Pointer pointer("/a7/b7/c7/leaf");
  for (auto _ : state)
    benchmark::DoNotOptimize(pointer.Get(d));
}
BENCHMARK(BM_RapidJSONPointer);

}  // namespace
}  // namespace base
