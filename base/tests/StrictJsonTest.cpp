/*
 * Pins down how JSON text becomes typed values and back, using Sample and its nested Item as the
 * model types. Decoding runs from decodeJson through each type's static decode and a JsonReader;
 * encoding runs through encode and a JsonWriter. Failures come back as an error in the result,
 * with a kind and a path, and tables of bodies fix what each one reports. Other tests cover the
 * nesting limit, and compare the estimated memory cost of a tree with what the allocator says it
 * took.
 */
#include "base/StrictJson.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <cmath>
#include <limits>

using namespace orv;
using Kind = DecodeError::Kind;

namespace {

enum class Shade { light, dark };

// The nested element type: its errors show how a path grows through an array, as in
// "items.0.value". jsonTypeName is the name reported as the expected type when an element is null
// or is not an object.
struct Item {
  std::string value;
  static constexpr std::string_view jsonTypeName = "Item";
  static Item decode(const JsonReader& r) { return {r.required<std::string>("value")}; }
  void encode(JsonWriter& w) const { w.put("value", value); }
  bool operator==(const Item&) const = default;
};

// Mixes required and optional fields so that absent and null can be told apart: for a required
// field they are two different errors, while for an optional one both decode to nullopt.
struct Sample {
  int64_t id = 0;
  std::string name;
  std::optional<double> score;
  std::optional<bool> flag;
  std::vector<Item> items;
  std::optional<Shade> shade;

  static constexpr std::string_view jsonTypeName = "Sample";
  static Sample decode(const JsonReader& r) {
    Sample s;
    s.id = r.required<int64_t>("id");
    s.name = r.required<std::string>("name");
    s.score = r.optional<double>("score");
    s.flag = r.optional<bool>("flag");
    s.items = r.required<std::vector<Item>>("items");
    s.shade = r.optional<Shade>("shade");
    return s;
  }
  // Optionals are passed to put() as they are; an empty one leaves its key out of the output
  // instead of writing null.
  void encode(JsonWriter& w) const {
    w.put("id", id);
    w.put("name", name);
    w.put("score", score);
    w.put("flag", flag);
    w.put("items", items);
    w.put("shade", shade);
  }
  bool operator==(const Sample&) const = default;
};

} // namespace

// Stands outside the unnamed namespace because a specialization must be declared in a namespace
// that encloses the primary template. The strings are the exact JSON spellings: "dark" is accepted
// and "Dark" refused.
template <> struct orv::EnumCases<Shade> {
  static constexpr std::string_view typeName = "Shade";
  static constexpr std::array cases{std::pair{Shade::light, std::string_view("light")},
                                    std::pair{Shade::dark, std::string_view("dark")}};
};

TEST(StrictJson, AcceptsWhatTheRulesAllow) {
  struct Case {
    const char* body;
    int64_t id;
    std::optional<double> score;
  };
  // An integer may be written with a fraction or exponent if its value is whole, so 1.0 reads as 1
  // and 1e2 as 100. Both ends of the int64 range are accepted, unknown keys such as "extra" are
  // passed over, and an integer too big for int64 may still fill a double.
  const Case cases[] = {
      {R"({"id":1,"name":"a","items":[]})", 1, std::nullopt},
      {R"({"id":1.0,"name":"a","items":[],"score":null,"flag":null,"shade":null})", 1,
       std::nullopt},
      {R"({"id":-9223372036854775808,"name":"a","items":[],"score":2})", INT64_MIN, 2.0},
      {R"({"id":9223372036854775807,"name":"a","items":[],"score":-0.5})", INT64_MAX, -0.5},
      {R"({"id":1e2,"name":"a","items":[],"extra":{"x":[1,2]},"score":18446744073709551615})", 100,
       18446744073709551615.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    auto r = decodeJson<Sample>(std::string_view(c.body));
    ASSERT_TRUE(r) << r.error->diagnosticLines()[0];
    EXPECT_EQ(r->id, c.id);
    EXPECT_EQ(r->score, c.score);
  }
}

TEST(StrictJson, FailuresCarryPathKindTypeAndKey) {
  struct Case {
    const char* body;
    Kind kind;
    const char* path;
    const char* expectedType;
    const char* missingKey;
  };
  // A missing key is reported at the path of the object that lacks it, with the key apart: the
  // second item without "value" gives path "items.1" and missingKey "value". A null or wrongly
  // typed value is reported at its own path with the expected type. A number that does not fit
  // int64 is corrupted data at its field, such as 9223372036854775808, one above the maximum.
  // 1e999 is beyond a double and fails with an empty path, like malformed text.
  const Case cases[] = {
      {R"({"name":"a","items":[]})", Kind::keyNotFound, "", "", "id"},
      {R"({"id":null,"name":"a","items":[]})", Kind::valueNotFound, "id", "Int64", ""},
      {R"({"id":"1","name":"a","items":[]})", Kind::typeMismatch, "id", "Int64", ""},
      {R"({"id":true,"name":"a","items":[]})", Kind::typeMismatch, "id", "Int64", ""},
      {R"({"id":3.5,"name":"a","items":[]})", Kind::dataCorrupted, "id", "", ""},
      {R"({"id":1e30,"name":"a","items":[]})", Kind::dataCorrupted, "id", "", ""},
      {R"({"id":9223372036854775808,"name":"a","items":[]})", Kind::dataCorrupted, "id", "", ""},
      {R"({"id":-9223372036854777856,"name":"a","items":[]})", Kind::dataCorrupted, "id", "", ""},
      {R"({"id":1,"name":5,"items":[]})", Kind::typeMismatch, "name", "String", ""},
      {R"({"id":1,"name":"a","items":[],"score":"2"})", Kind::typeMismatch, "score", "Double", ""},
      {R"({"id":1,"name":"a","items":[],"score":1e999})", Kind::dataCorrupted, "", "", ""},
      {R"({"id":1,"name":"a","items":[],"flag":1})", Kind::typeMismatch, "flag", "Bool", ""},
      {R"({"id":1,"name":"a","items":{}})", Kind::typeMismatch, "items", "Array", ""},
      {R"({"id":1,"name":"a","items":null})", Kind::valueNotFound, "items", "Array", ""},
      {R"({"id":1,"name":"a","items":[{"value":"x"},{}]})", Kind::keyNotFound, "items.1", "",
       "value"},
      {R"({"id":1,"name":"a","items":[{"value":"x"},null]})", Kind::valueNotFound, "items.1",
       "Item", ""},
      {R"({"id":1,"name":"a","items":[{"value":"x"},"y"]})", Kind::typeMismatch, "items.1", "Item",
       ""},
      {R"({"id":1,"name":"a","items":[{"value":[]}]})", Kind::typeMismatch, "items.0.value",
       "String", ""},
      {R"({"id":1,"name":"a","items":[],"shade":"Dark"})", Kind::dataCorrupted, "shade", "", ""},
      {R"({"id":1,"name":"a","items":[],"shade":1})", Kind::typeMismatch, "shade", "String", ""},
      {R"([])", Kind::typeMismatch, "", "Sample", ""},
      {R"(null)", Kind::valueNotFound, "", "Sample", ""},
      {R"()", Kind::dataCorrupted, "", "", ""},
      {R"({"id":1,)", Kind::dataCorrupted, "", "", ""},
      {"{\"id\":1,\"name\":\"\xff\",\"items\":[]}", Kind::dataCorrupted, "", "", ""},
      {R"({"id":1,"name":"a","items":[]} x)", Kind::dataCorrupted, "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    auto r = decodeJson<Sample>(std::string_view(c.body));
    ASSERT_FALSE(r);
    ASSERT_TRUE(r.error);
    EXPECT_EQ(r.error->kind, c.kind);
    EXPECT_EQ(r.error->path, c.path);
    EXPECT_EQ(r.error->expectedType, c.expectedType);
    EXPECT_EQ(r.error->missingKey, c.missingKey);
  }
}

TEST(StrictJson, DiagnosticLinesAndTheyNeverEchoTheBody) {
  const std::string secret = "tok_s3cr3t";
  struct Case {
    std::string body;
    std::vector<std::string> lines;
  };
  // The secret is placed in a valid sibling, an unknown key, a refused enum value and a string cut
  // short, since each takes a different way to an error. In the last, 7 bytes of opening text and
  // 10 of secret make 17, so the missing closing quote is reported at byte 18.
  const Case cases[] = {
      {R"({"id":1,"name":"a","items":[{"value":")" + secret + R"("},{"value":1}]})",
       {"[Decode] Type mismatch: expected String at: items.1.value",
        "[Decode] Debug: Expected to decode String but found a number instead."}},
      {R"({"id":1,"name":null,"items":[],"token":")" + secret + R"("})",
       {"[Decode] Null value for non-optional String at: name"}},
      {R"({"token":")" + secret + R"("})", {"[Decode] Missing key 'id' at: "}},
      {R"({"id":1,"name":"a","items":[],"shade":")" + secret + R"("})",
       {"[Decode] Data corrupted at: shade - Cannot initialize Shade from an invalid String "
        "value."}},
      {R"({"id":")" + secret,
       {"[Decode] Data corrupted at:  - The given data was not valid JSON "
        "(at byte 18)."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    auto r = decodeJson<Sample>(c.body);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error->diagnosticLines(), c.lines);
    // The full description and the explanation are searched too, as the expected lines alone would
    // not cover them.
    EXPECT_EQ(r.error->description().find(secret), std::string::npos);
    EXPECT_EQ(r.error->explanation.find(secret), std::string::npos);
  }
}

TEST(StrictJson, DeepNestingIsRefusedBeforeParsing) {
  std::string deep(100000, '[');
  auto r = decodeJson<Sample>(deep);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error->kind, Kind::dataCorrupted);
  // The limit must still let 500 levels through.
  std::string fine = std::string(500, '[') + std::string(500, ']');
  EXPECT_TRUE(parseJson(fine));
  // Brackets inside strings do not count.
  EXPECT_TRUE(parseJson("\"" + std::string(1000, '[') + "\\\"\""));
}

// Bytes the allocator hands out now.
size_t allocatedBytes() {
  // glibc counts blocks from its arenas in uordblks and blocks mapped on their own in hblkhd;
  // large buffers may be of the second kind, so the sum is needed.
  auto info = ::mallinfo2();
  return info.uordblks + info.hblkhd;
}

// Joins count copies of item with commas between open and close: "[", "1", 3 and "]" give
// "[1,1,1]", and a count of 0 gives "[]".
std::string repeated(const std::string& open, const std::string& item, size_t count,
                     const std::string& close) {
  std::string text = open;
  for (size_t i = 0; i < count; ++i)
    text += (i ? "," : "") + item;
  return text + close;
}

TEST(StrictJson, TreeCostEstimateCoversWhatTheParsedTreeTakes) {
  struct Case {
    const char* shape;
    std::string text;
  };
  // The keys k0 to k49999 are all distinct, so every member stays in the tree instead of replacing
  // an earlier one.
  std::string keyed = "{";
  for (int i = 0; i < 50000; ++i)
    keyed += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":{}";
  const Case cases[] = {
      {"empty objects", repeated("[", "{}", 100000, "]")},
      {"empty arrays", repeated("[", "[]", 100000, "]")},
      {"numbers", repeated("[", "1", 100000, "]")},
      {"empty strings", repeated("[", "\"\"", 100000, "]")},
      {"short strings", repeated("[", "\"abcdefghijklmnopqrstuvwxyz\"", 50000, "]")},
      {"members", keyed + "}"},
      {"one long string", "{\"content\":\"" + std::string(1 << 20, 'x') + "\"}"},
      {"a small record", R"({"id":1,"name":"n","items":[{"value":"a"}]})"},
  };
  {
    // A known 1 MiB allocation must show up in the figures; if it does not, the comparisons below
    // would mean nothing and the test is skipped.
    size_t before = allocatedBytes();
    std::vector<char> probe(1 << 20, 'p');
    if (allocatedBytes() - before < probe.size())
      GTEST_SKIP() << "this allocator reports no figures (a sanitizer build)";
  }
  for (const auto& c : cases) {
    size_t before = allocatedBytes();
    auto tree = parseJson(c.text);
    // Taken while the tree is alive and the text was already built before the first reading, so
    // the difference is what parsing left allocated.
    size_t taken = allocatedBytes() - before;
    ASSERT_TRUE(tree) << c.shape;
    size_t estimate = jsonTreeCost(c.text);
    EXPECT_GE(estimate, taken) << c.shape;
    // The estimate may exceed the real cost only by a factor of three; the extra 1024 bytes give
    // small trees room, where fixed overheads weigh most.
    EXPECT_LE(estimate, 3 * taken + 1024) << c.shape << ": far above the real cost";
  }
  // Quotes, brackets and commas inside strings are text, not values.
  EXPECT_EQ(jsonTreeCost(R"(["{[,:\"]"])"), jsonTreeCost(R"(["abcdefg"])"));
}

TEST(StrictJson, EncodeLeavesOutAbsentOptionalsAndRoundTrips) {
  Sample s{7, "n", std::nullopt, false, {{"a"}, {"b"}}, Shade::dark};
  auto j = toJson(s);
  EXPECT_FALSE(j.contains("score"));
  // A flag of false is a present value and must be written, unlike the empty score.
  EXPECT_EQ(j["flag"], false);
  EXPECT_EQ(j["shade"], "dark");
  auto text = encodeJson(s);
  ASSERT_TRUE(text);
  auto back = decodeJson<Sample>(*text.text);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, s);
}

TEST(StrictJson, EncodingANonFiniteDoubleFails) {
  // JSON has no notation for NaN or infinity, so encoding has to fail instead of writing something
  // a reader would refuse or misread.
  for (double bad : {std::nan(""), std::numeric_limits<double>::infinity(),
                     -std::numeric_limits<double>::infinity()}) {
    Sample s{1, "n", bad, std::nullopt, {}, std::nullopt};
    auto text = encodeJson(s);
    ASSERT_FALSE(text);
    EXPECT_EQ(text.error->path, "score");
    // The same failure has two forms: encodeJson returns it in the result, toJson throws it.
    EXPECT_THROW(toJson(s), EncodeError);
  }
}

TEST(StrictJson, EncodingTextThatIsNotUtf8Fails) {
  // Window classes and process names come from outside and need not be UTF-8.
  Sample s{1, "caf\xE9", std::nullopt, std::nullopt, {}, std::nullopt};
  // The lone byte E9 opens a multi-byte UTF-8 sequence that never continues; C3 A9 further down is
  // the valid form of the same letter.
  auto text = encodeJson(s);
  ASSERT_FALSE(text);
  EXPECT_EQ(text.error->path, "name");
  EXPECT_EQ(text.error->description().find("caf"), std::string::npos);
  s.name = "caf\xC3\xA9";
  EXPECT_TRUE(encodeJson(s));
}

TEST(StrictJson, OptionalTopLevelReadsNullAsNothing) {
  // Two layers are checked: the result holds because decoding succeeded, while the optional inside
  // it is empty. For a plain Sample the same text is a valueNotFound error.
  auto none = decodeJson<std::optional<Sample>>(std::string_view("null"));
  ASSERT_TRUE(none);
  EXPECT_FALSE(none->has_value());
  auto some =
      decodeJson<std::optional<Sample>>(std::string_view(R"({"id":1,"name":"a","items":[]})"));
  ASSERT_TRUE(some);
  EXPECT_TRUE(some->has_value());
}
