// The log's JSON reader against nlohmann/json, a reader of the whole
// standard: the same texts taken and refused, every record cut at every
// byte (as a run killed while it printed leaves it), and the same strings.
#include "logs/json_reader.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

using nlohmann::json;

// Real records, and texts at the edges of the grammar.
static const std::vector<std::string> Texts = {
    R"({"path":"Videos/a/film.avi","result":"switched","ok":true,"status":"Done","reason":null,"codes":["div3","DIV3"],"streams":[{"stream":0,"offsets":[112,188],"bitstream":{"family":null,"packed":false}}],"changes":[{"offset":112,"before":"4d503433","after":"64697633"}]})",
    R"({"path":"\u0444\u0438\u043b\u044c\u043c.avi","path_bytes":"ff","result":"writing","changes":[]})",
    R"({"a":"\"\\\/\b\f\n\r\t","b":"\ud83c\udfac","c":-0.5e+10,"d":[[],{}],"e":1E3})",
    "  {\"a\" : [ 1 , 2 ] }\r\n",
    "[1,]",
    "{\"a\":1,}",
    "{\"a\" 1}",
    "\"\\ud83c\"",
    "\"\\udfac\"",
    "\"\\x41\"",
    "\"tab\there\"",
    "01",
    "-",
    "1.",
    "1e",
    ".5",
    "tru",
    "nulls",
    "{} {}",
    "",
};

TEST(JsonReader, TakesAndRefusesWhatTheStandardDoes) {
  for (const std::string& text : Texts) {
    SCOPED_TRACE(text);
    JsonValue value;
    EXPECT_EQ(ReadJson(text, &value), json::accept(text));
    // A record cut anywhere is refused, as the standard's reader refuses it.
    for (size_t cut = 0; cut < text.size(); cut++) {
      std::string part = text.substr(0, cut);
      EXPECT_EQ(ReadJson(part, &value), json::accept(part)) << "cut at " << cut;
    }
  }
}

TEST(JsonReader, GivesTheValuesAsWritten) {
  JsonValue value;
  ASSERT_TRUE(ReadJson(Texts[2], &value));
  json expected = json::parse(Texts[2]);
  EXPECT_EQ(value.Find("a")->Text, expected["a"].get<std::string>());
  EXPECT_EQ(value.Find("b")->Text, expected["b"].get<std::string>());
  ASSERT_TRUE(ReadJson(Texts[0], &value));
  uint64_t offset = 0;
  ASSERT_TRUE(value.Find("changes")->Items[0].Find("offset")->IsUnsigned(&offset));
  EXPECT_EQ(offset, 112u);
  EXPECT_EQ(value.Find("reason")->Type, JsonValue::Null);
  EXPECT_FALSE(value.Find("missing"));
  // A name given twice: the last counts, as the standard's reader takes it.
  ASSERT_TRUE(ReadJson(R"({"result":"shown","result":"switched"})", &value));
  EXPECT_EQ(value.Find("result")->Text, "switched");
  // Only a whole number from 0 up is an offset.
  for (const char* number : {"-1", "1.0", "1e2", "18446744073709551616"}) {
    ASSERT_TRUE(ReadJson(number, &value));
    EXPECT_FALSE(value.IsUnsigned(&offset)) << number;
  }
  // Nesting past what any record has is refused, not followed down.
  EXPECT_FALSE(ReadJson(std::string(100000, '['), &value));
}
