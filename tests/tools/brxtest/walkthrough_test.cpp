#include <gtest/gtest.h>

#include "walkthrough.h"

TEST(Walkthrough, SortsLinesIntoCommandsChecksAndWaits) {
  auto steps = parse_walkthrough(
      "Bienvenido\n# comentario\n> coge la llave\r\nAhora tengo   la llave.\n!No veo\n"
      ">\n# espera 3\nEl tiempo pasa.\n");
  ASSERT_EQ(steps.size(), 4u);
  EXPECT_EQ(steps[0].line, 0);
  ASSERT_EQ(steps[0].checks.size(), 1u);
  EXPECT_EQ(steps[1].command, "coge la llave");
  ASSERT_EQ(steps[1].checks.size(), 2u);
  EXPECT_EQ(steps[1].checks[0].text, "Ahora tengo la llave.");
  EXPECT_TRUE(steps[1].checks[0].present);
  EXPECT_FALSE(steps[1].checks[1].present);
  EXPECT_EQ(steps[2].command, "");
  EXPECT_FALSE(steps[3].typed);
  EXPECT_DOUBLE_EQ(steps[3].wait_seconds, 3);
  EXPECT_EQ(steps[3].checks[0].line, 8);
}

TEST(Walkthrough, AcceptsEveryLineEnd) {
  for (std::string end : {"\n", "\r", "\r\n"}) {
    auto steps = parse_walkthrough("Hola" + end + "> mira" + end + end + "Nada" + end + "!Algo");
    ASSERT_EQ(steps.size(), 2u) << end.size();
    EXPECT_EQ(steps[0].checks.at(0).text, "Hola");
    EXPECT_EQ(steps[1].command, "mira");
    ASSERT_EQ(steps[1].checks.size(), 2u);
    EXPECT_EQ(steps[1].checks[0].line, 4);
    EXPECT_EQ(steps[1].checks[1].line, 5);
  }
}

TEST(Walkthrough, ReadsWindows1252WhenTheScriptIsNotUtf8) {
  struct {
    std::string in, out;
  } cases[] = {
      {"\xE1rbol \x80 \x93x\x94", "\xC3\xA1rbol \xE2\x82\xAC \xE2\x80\x9Cx\xE2\x80\x9D"},
      {"\xC3\xA1rbol", "\xC3\xA1rbol"},
      {"a\x81" "b\x9D", "a?b?"},  // undefined bytes as the game shows them
      {"plain", "plain"},
  };
  for (const auto& c : cases) EXPECT_EQ(script_to_utf8(c.in), c.out) << c.in;
}

TEST(Walkthrough, CollapsesBlanks) {
  EXPECT_EQ(collapse_blanks("  a \t b\n\nc  "), "a b c");
  EXPECT_EQ(collapse_blanks(" \n "), "");
}

// The browser tests play these same steps: every field, the opening step's null command, and the
// characters a JSON string or a page must not take as they are.
TEST(Walkthrough, WritesTheStepsAsJson) {
  auto steps = parse_walkthrough("Hola\n> di \"<b>\\\"\n!Nada\n# espera 0.5\n");
  EXPECT_EQ(walkthrough_json(steps),
            "[\n"
            "{\"line\": 0, \"typed\": true, \"command\": null, \"wait\": 0, \"checks\": "
            "[{\"line\": 1, \"present\": true, \"text\": \"Hola\"}]},\n"
            "{\"line\": 2, \"typed\": true, \"command\": \"di \\\"\\u003cb>\\\\\\\"\", \"wait\": 0, \"checks\": "
            "[{\"line\": 3, \"present\": false, \"text\": \"Nada\"}]},\n"
            "{\"line\": 4, \"typed\": false, \"command\": \"\", \"wait\": 0.5, \"checks\": []}\n"
            "]\n");
}

TEST(Walkthrough, AByteOrderMarkIsNoText) {
  for (std::string rest : {"> mira\nUna sala.\n", "> mira\nUna habitaci\xC3\xB3n.\n"}) {
    auto steps = parse_walkthrough(script_to_utf8("\xEF\xBB\xBF" + rest));
    ASSERT_EQ(steps.size(), 2u) << rest;
    EXPECT_TRUE(steps[0].checks.empty());
    EXPECT_EQ(steps[1].command, "mira");
  }
}
