/*
 * Checks the parser and writer, the task context, the text helpers and the generated protobuf
 * messages. Parser tests go through the local Parse helper, which builds a fresh parser and
 * descriptor for each spec, so cases do not affect one another. Fatal paths use EXPECT_DEATH,
 * which runs the statement in a child process and lets the test go on.
 */
#include "langid/lexor_3/task_context.h"

#include <gtest/gtest.h>

#include <string>

#include "langid/lexor_3/language_identifier.h"
#include "langid/lexor_3/proto/sentence.pb.h"

namespace ostrel_lang_id {
namespace {

FeatureExtractorDescriptor Parse(const std::string& spec) {
  FeatureExtractorDescriptor d;
  FeatureSpecParser().Parse(spec, &d);
  return d;
}

TEST(FeatureSpecParserTest, ParsesAndWritesBack) {
  // Only the piece before the first semicolon is parsed, so the test depends on the first feature
  // set of that constant.
  const std::string bigrams = SplitOn(kLanguageIdentifierFeatures, ';')[0];
  FeatureExtractorDescriptor d = Parse(bigrams);
  ASSERT_EQ(d.feature_size(), 1);
  const FeatureFunctionDescriptor& f = d.feature(0);
  EXPECT_EQ(f.type(), "continuous-bag-of-ngrams");
  ASSERT_EQ(f.parameter_size(), 5);
  const char* values[] = {"true", "false", "false", "1000", "2"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(f.parameter(i).value(), values[i]);
  EXPECT_FALSE(f.has_argument());
  EXPECT_EQ(WriteFeatureSpec(f),
            "continuous-bag-of-ngrams(include_terminators=\"true\",include_spaces=\"false\","
            "use_equal_weight=\"false\",id_dim=\"1000\",size=\"2\")");

  // Each spec is paired with its normal form, which may differ from the input: the comment, the
  // feature name and the zero argument all disappear.
  struct Case {
    const char* spec;
    const char* written;
  };
  const Case cases[] = {
      {"script", "script\n"},
      {"a.b", "a.b\n"},
      {"a { b c }", "a { b c } \n"},
      {"f(3)", "f(3)\n"},
      {"# comment\nf(x=\"a, b c\"):named", "f(x=\"a, b c\")\n"},
      {"f(0)", "f\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(WriteFeatureSpec(Parse(c.spec)), c.written) << c.spec;
  // The written form drops a zero argument, so its presence has to be checked on the descriptor
  // itself.
  EXPECT_EQ(Parse("f(0)").feature(0).has_argument(), true);
  EXPECT_EQ(Parse("f:\"my name\"").feature(0).name(), "my name");
}

TEST(FeatureSpecParserTest, SyntaxErrorsAreFatal) {
  // Each spec breaks one rule, for example an empty parameter list, a parameter without a value,
  // an unclosed bracket or quote, or nothing after a dot.
  for (const char* spec : {"f=1", "f(0x10)", "f()", "f(a)", "f(a=1", "f{ g", "f.", "f: (",
                           "f(x=\"open", "f )"}) {
    EXPECT_DEATH(Parse(spec), "") << spec;
  }
}

TEST(TaskSpecContextTest, ParametersAndInputs) {
  TaskSpecContext context;
  context.SetParameterValue("n", "1");
  context.SetParameterValue("n", "5000");
  EXPECT_EQ(context.spec().parameter_size(), 1);
  EXPECT_EQ(context.ParameterOr("n", 10000), 5000);
  // Stored but empty, so the numeric and bool getters fall back to their defaults.
  context.SetParameterValue("e", "");
  EXPECT_EQ(context.ParameterOr("e", 10000), 10000);
  context.SetParameterValue("d", "12abc");
  EXPECT_EQ(context.ParameterInt("d"), 12);
  context.SetParameterValue("w", "abc");
  EXPECT_EQ(context.ParameterInt("w"), 0);
  EXPECT_EQ(context.ParameterOr("missing", std::string("dflt")), "dflt");
  context.SetParameterValue("b", "yes");
  EXPECT_FALSE(context.ParameterOr("b", true));
  EXPECT_TRUE(context.ParameterOr("e", true));
  context.SetParameterValue("r", "2.5");
  EXPECT_EQ(context.ParameterReal("r"), 2.5);

  TaskInput* input = context.FindOrAddInput("in", "x", "");
  // The same name must return the same object. This call adds "y" to field_4 but does not repeat
  // "x" in field_3.
  EXPECT_EQ(context.FindOrAddInput("in", "x", "y"), input);
  EXPECT_EQ(input->field_3_size(), 1);
  EXPECT_TRUE(TaskSpecContext::InputAccepts(*input, "x", "y"));
  EXPECT_FALSE(TaskSpecContext::InputAccepts(*input, "z", "y"));
  // The input has no part yet, so the check for exactly one part fails; after one is added below,
  // the same call succeeds.
  EXPECT_DEATH(TaskSpecContext::SingleInputPart(*input), "");
  input->add_part()->set_field_7("part");
  EXPECT_EQ(TaskSpecContext::SingleInputPart(*input), "part");
}

TEST(TextUtilsTest, SplitTrimEscape) {
  EXPECT_EQ(SplitOn("a;;b;", ';'), (std::vector<std::string>{"a", "", "b", ""}));
  EXPECT_TRUE(SplitOn("", ';').empty());
  std::string_view v = "  x y \n";
  // Two spaces are removed in front, and a space and a newline behind; the inner space stays.
  EXPECT_EQ(TrimSpace(&v), 4);
  EXPECT_EQ(v, "x y");
  int n = 0;
  EXPECT_TRUE(ParseIntAnyBase("0x1F", &n));
  EXPECT_EQ(n, 31);
  EXPECT_FALSE(ParseIntAnyBase("017z", &n));
  EXPECT_EQ(n, 15);
  EXPECT_EQ(EscapeCString("a\t\"\\\x01\xC3"), "a\\t\\\"\\\\\\001\\303");
  std::string s = "\"q\"12";
  RemoveDoubleQuotes(&s);
  ReplaceDigitsWithNine(&s);
  EXPECT_EQ(s, "q99");
}

TEST(MessagesTest, WireFormatAndDefaults) {
  TaskSpec spec;
  for (const char* name : {"a", "b"}) {
    TaskSpec::Parameter* p = spec.add_parameter();
    p->set_name(name);
    p->set_value("v");
  }
  const std::string wire = spec.SerializeAsString();
  // 0x1B and 0x1C open and close field 3 as a group, and 0x22 and 0x2A are the length-prefixed
  // fields 4 and 5. The literals are split after \x01 because a following a or b would be read as
  // another hex digit.
  EXPECT_EQ(wire, std::string("\x1B\x22\x01" "a\x2A\x01v\x1C\x1B\x22\x01" "b\x2A\x01v\x1C"));
  TaskSpec back;
  ASSERT_TRUE(back.ParseFromString(wire));
  EXPECT_EQ(back.SerializeAsString(), wire);
  EXPECT_EQ(back.GetTypeName(), "ostrel_lang_id.TaskSpec");

  FeatureExtractorDescriptor d;
  d.add_feature()->add_feature();
  // Neither feature has its required fields set, and the check descends into nested messages.
  EXPECT_FALSE(d.IsInitialized());

  TaskInput input;
  ASSERT_TRUE(input.ParseFromString(std::string("\x0A\x01n\x52\x01z", 6)));  // field 10
  EXPECT_EQ(input.SerializeAsString(), std::string("\x0A\x01n\x52\x01z", 6));

  Token token;
  EXPECT_EQ(token.field_4(), -1);
  EXPECT_EQ(token.break_kind(), Token::SPACE_BREAK);
  EXPECT_EQ(token.ByteSizeLong(), 0u);
  // 0x40 is the tag of field 8 as a varint, here with value 7. The value is not reported as a
  // break kind, yet it must survive being written back. The partial calls skip the check for
  // required fields.
  ASSERT_TRUE(token.ParsePartialFromString(std::string("\x40\x07", 2)));
  EXPECT_FALSE(token.has_break_kind());
  EXPECT_EQ(token.SerializePartialAsString(), std::string("\x40\x07", 2));
  EXPECT_EQ(Token::BreakKind_Name(Token::LINE_BREAK), "LINE_BREAK");
  Token::BreakKind kind;
  EXPECT_TRUE(Token::BreakKind_Parse("NO_BREAK", &kind));
  EXPECT_EQ(kind, Token::NO_BREAK);
  EXPECT_FALSE(Token::BreakKind_Parse("BREAK", &kind));

  Sentence sentence;
  // Setting field_1 alone does not complete the token, so the sentence that holds it is incomplete
  // as well.
  sentence.add_token()->set_field_1("t");
  EXPECT_FALSE(sentence.IsInitialized());
}

}  // namespace
}  // namespace ostrel_lang_id
