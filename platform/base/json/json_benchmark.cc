// JSON reading and writing beside RapidJSON on the same generated document,
// and dictionary lookups.
#include <stddef.h>
#include <stdint.h>

#include <optional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <rapidjson/document.h>
#include <rapidjson/pointer.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "base/check.h"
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

constexpr unsigned kRapidParseFlags =
    rapidjson::kParseValidateEncodingFlag | rapidjson::kParseFullPrecisionFlag;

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
    d.Parse<kRapidParseFlags>(doc.data(), doc.size());
    CHECK(!d.HasParseError());
    benchmark::DoNotOptimize(d);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * doc.size()));
}
BENCHMARK(BM_ReadRapidJSON)->Unit(benchmark::kMillisecond);

void BM_WriteBase(benchmark::State& state) {
  const Value value = *JSONReader::Read(Document());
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
  d.Parse<kRapidParseFlags>(Document().data(), Document().size());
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
