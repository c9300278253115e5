/*
 * Parses small sources straight into a database and checks what each section stores there, without
 * writing any listing. A test fills in the sections it cares about, the defaults supply the rest,
 * and whole_source joins them in the fixed order the parser expects. The parse runs inside the
 * constructor of parsed, which turns an aborted run into a status, so tests assert status 0 before
 * they read the tables. Later sections depend on earlier ones: connections, objects and processes
 * use words that must already be in the vocabulary. The last tests cover the condact table, whose
 * row positions are the numbers stored in entries.
 */
#include "front_test.h"

namespace {

using front_test::parsed;
using front_test::source_parts;
using front_test::whole_source;

// The run inside parsed points to the reader and stream of the same object. Returning the
// expression directly builds it in place in the caller; going through a named local could move it
// and leave those pointers aimed at a dead object.
parsed parse_parts(const source_parts& parts) {
    return parsed(whole_source(parts));
}

TEST(control_section, settings_replace_by_name_and_keep_values_verbatim) {
    source_parts parts;
    // Six lines give five settings: $windowwidth matches WINDOWWIDTH without regard to case and
    // replaces its value in place. The value starts after the first equals sign, so B=C survives,
    // and a comment is cut but the space before it stays.
    parts.ctl = "/CTL _\n$WINDOWWIDTH=40\n$windowwidth=80\n$WINDOWHEIGHT=\n"
                "$MUSICSTOP=B=C\n$FOREGROUND_0=ffffff ; blanco\n$SINIGUAL\n";
    parsed p = parse_parts(parts);
    ASSERT_EQ(p.status, 0) << p.output();
    const auto& vars = p.db().config_variables;
    ASSERT_EQ(vars.size(), 5u);
    EXPECT_EQ(vars[0].name, "WINDOWWIDTH");
    EXPECT_EQ(vars[0].value, "80");
    // An equals sign with nothing after it stores an empty value, which differs from the missing
    // value of SINIGUAL below.
    EXPECT_EQ(vars[1].value, "");
    EXPECT_EQ(vars[2].value, "B=C");
    EXPECT_EQ(vars[3].value, "ffffff ");
    EXPECT_EQ(vars[4].name, "SINIGUAL");  // left for the listing writer to refuse
    EXPECT_FALSE(vars[4].value.has_value());
}

TEST(control_section, is_optional) {
    parsed p = parse_parts({});
    EXPECT_EQ(p.status, 0) << p.output();
    EXPECT_TRUE(p.db().config_variables.empty());
}

TEST(vocabulary_section, stores_upper_case_cut_words_with_byte_numbers) {
    source_parts parts;
    // Words are cut to ten characters, so abrirpuerta1 becomes ABRIRPUERT, and its number 300 is
    // stored as 300 - 256 = 44. A definition may continue on an indented line, as Y does, and
    // CONJUGATION is accepted for the same type as CONJUNCTION. Raising the case also covers the
    // accented byte 0xF1, which becomes 0xD1.
    parts.voc = "coger 20 verb\nabrirpuerta1 300 Noun\n123 5 NOUN\nY 2\n CONJUGATION\nO 3 CONJUNCTION\n"
                "AGARRAR 20 VERB\n\xf1u 7 PREPOSITION\nLAMPARA 50 NOUN\nROJA 2 ADJECTIVE\n"
                "ab\"c 21 VERB\n";
    parsed p = parse_parts(parts);
    ASSERT_EQ(p.status, 0) << p.output();
    const auto& db = p.db();
    std::vector<std::string> texts;
    for (const auto& [text, word] : db.vocabulary.entries) texts.push_back(text);
    // A double quote is a word character like any other: the word is kept whole.
    EXPECT_EQ(texts, (std::vector<std::string>{"123", "AB\"C", "ABRIRPUERT", "AGARRAR", "COGER",
                                               "LAMPARA", "O", "ROJA", "Y", "\xd1U"}));
    // Lookups cut the word in the same way, so a different eleventh and twelfth character still
    // finds the entry.
    EXPECT_EQ(find_word(db, "ABRIRPUERTA9")->number, 44);
    EXPECT_EQ(find_word(db, "Y")->type, CONJUNCTION);
    EXPECT_EQ(find_word(db, "O")->type, CONJUNCTION);
    // COGER and AGARRAR share verb 20. The answer is AGARRAR, which comes later in the source but
    // earlier in the sorted entries.
    EXPECT_EQ(word_for(db, 20, VERB), "AGARRAR");
    // Number 7 exists only as a preposition, and the type has to match as well, so the result is
    // empty. The number -1 is shown as an underscore instead.
    EXPECT_EQ(word_for(db, 7, VERB), "");
    EXPECT_EQ(word_for(db, -1, NOUN), "_");
}

// Both compile on with what they stored before, but the author learns of them, with the line.
TEST(vocabulary_and_texts, a_number_past_255_and_a_zero_byte_in_a_text_are_warned_of) {
    source_parts parts;
    parts.voc = "NORTE 0 NOUN\nFAROL\n 300 NOUN\nCOGER 20 VERB\nLAMPARA 255 NOUN\n";
    parts.mtx = "/0\nUno\ndos" + std::string(1, '\0') + "tres.\n/1\nSin nada.\n";
    parsed p = parse_parts(parts);
    ASSERT_EQ(p.status, 0) << p.output();
    EXPECT_EQ(p.output(),
              "Analizando /CTL...\nAnalizando /VOC...\n"
              "juego.sce:4:A020: Aviso: el n\xFA" "mero 300 de la palabra FAROL pasa de 255; se guarda como 44.\n"
              "Analizando /STX...\nAnalizando /MTX...\n"
              "juego.sce:15:A030: Aviso: el texto tiene un byte nulo y el juego solo mostrar\xE1 lo que va antes de "
              "\xE9l.\n"
              "Analizando /OTX...\nAnalizando /LTX...\nAnalizando /CON...\nAnalizando /OBJ...\nAnalizando /PRO...\n"
              "Analisis completado.\n");
    EXPECT_EQ(find_word(p.db(), "FAROL")->number, 44);
    EXPECT_EQ(p.db().user_messages.at(0).text, "Uno dos" + std::string(1, '\0') + "tres.");
}

TEST(text_sections, store_numbers_and_bodies_in_source_order) {
    source_parts parts;
    // Number 5 comes twice and both texts are kept, so the list follows the source and is neither
    // sorted nor made unique. /60 has no body and stores an empty text.
    parts.stx = "/5\nCinco.\n/3\nTres.\n/5\nOtra vez.\n/60\n/0\nCero.\n";
    parts.mtx = "/9 ignorado\nNueve.\n\nSigue.\n";
    parsed p = parse_parts(parts);
    ASSERT_EQ(p.status, 0) << p.output();
    const auto& db = p.db();
    // This is the highest number, not the latest: /0 follows /60 in the source. In the same way,
    // one user message numbered 9 gives 9.
    EXPECT_EQ(db.last_system_message, 60);
    EXPECT_EQ(db.last_user_message, 9);
    EXPECT_EQ(db.last_object, 0);
    EXPECT_EQ(db.last_location, 1);
    std::vector<std::pair<int, std::string>> stx;
    for (const auto& t : db.system_messages) stx.emplace_back(t.number, t.text);
    EXPECT_EQ(stx, (std::vector<std::pair<int, std::string>>{
                       {5, "Cinco."}, {3, "Tres."}, {5, "Otra vez."}, {60, ""}, {0, "Cero."}}));
    // The blank line becomes a backslash and an n in the text, and the line after it is joined
    // with a space. What follows the number on the heading line is dropped.
    EXPECT_EQ(db.user_messages.at(0).text, "Nueve.\\n Sigue.");
    EXPECT_EQ(db.location_texts.at(1).text, "Otra sala.");
}

TEST(text_sections, user_object_and_location_sections_may_be_empty) {
    source_parts parts;
    parts.otx = "";
    parts.ltx = "";
    parsed p = parse_parts(parts);
    ASSERT_EQ(p.status, 0) << p.output();
    // -1 stands for no texts at all, since 0 would mean that text 0 exists.
    EXPECT_EQ(p.db().last_user_message, -1);
    EXPECT_EQ(p.db().last_object, -1);
    EXPECT_EQ(p.db().last_location, -1);
}

TEST(connection_section, fills_slots_by_direction_number) {
    source_parts parts;
    parts.voc += "ARRIBA 12 NOUN\nSALTAR 15 VERB\n";
    // An exit goes to the slot of its word's number, whether noun or verb: ARRIBA fills slot 12
    // and SALTAR slot 15. Indented lines continue the location above them. Location 2 has no text
    // in /LTX and is accepted all the same.
    parts.con = "/0 NORTE 1 SUR 2\n/1 SUR\n 0 ARRIBA 1 SALTAR 0\n SUR 1\n/2\n";
    parsed p = parse_parts(parts);
    ASSERT_EQ(p.status, 0) << p.output();
    const auto& db = p.db();
    EXPECT_EQ(connection(db, 0, 0), 1);
    EXPECT_EQ(connection(db, 0, 1), 2);
    EXPECT_EQ(connection(db, 0, 2), NO_EXIT);
    EXPECT_EQ(connection(db, 1, 1), 1);  // the later exit replaces the earlier one
    EXPECT_EQ(connection(db, 1, 12), 1);
    EXPECT_EQ(connection(db, 1, 15), 0);
    // The slot keeps the number of its word beside the destination.
    EXPECT_EQ(db.connection_table[1][15].word_number, 15);
    EXPECT_EQ(connection(db, 2, 0), NO_EXIT);
    // Location 2 counts although it lists no exits.
    EXPECT_EQ(db.last_connection, 2);
}

TEST(object_section, fills_records_in_order) {
    source_parts parts;
    parts.otx = "/0\nA.\n/1\nB.\n/2\nC.\n/3\nD.\n";
    // CARRIED, WORN and _ as places are stored as 254, 253 and 252, and a missing noun or
    // adjective as 255. Object 3 shows that a record may be spread over indented lines.
    parts.obj = "/0 CARRIED 1 LAMPARA _\n"
                "/1 WORN 2 _ ROJA 10000000000000000000000000000001\n"
                "  01000000000000000000000000000000\n"
                "/2 _ 3 LAMPARA ROJA\n"
                "/3\n 7\n 4\n _\n _\n";
    parsed p = parse_parts(parts);
    ASSERT_EQ(p.status, 0) << p.output();
    const auto& o = p.db().object_table;
    auto fields = [](const object_record& r) {
        return std::vector<int32_t>{r.location, r.weight, r.noun, r.adjective, r.attributes_1,
                                    r.attributes_2};
    };
    EXPECT_EQ(fields(o[0]), (std::vector<int32_t>{254, 1, 50, 255, 0, 0}));
    // The leftmost attribute digit is bit 0. The first word has digits 1 and 32 set, giving 1 +
    // INT32_MIN; the second has only its second digit set, giving 2.
    EXPECT_EQ(fields(o[1]), (std::vector<int32_t>{253, 2, 255, 2, INT32_MIN + 1, 2}));
    // Attribute words that are not given are zero, whatever an earlier object had.
    EXPECT_EQ(fields(o[2]), (std::vector<int32_t>{252, 3, 50, 2, 0, 0}));
    EXPECT_EQ(fields(o[3]), (std::vector<int32_t>{7, 4, 255, 255, 0, 0}));
    // No record was given for object 4, so its row stays zero, without the 255 used for a word
    // left out.
    EXPECT_EQ(fields(o[4]), (std::vector<int32_t>{0, 0, 0, 0, 0, 0}));
}

TEST(process_sections, entries_condacts_and_layout) {
    source_parts parts;
    parts.voc += "DEJAR 21 VERB\nESTE 15 NOUN\n";
    // Indented lines continue the current entry, with a space or a tab alike. A condact name is
    // accepted in lower case.
    parts.pro = "/PRO 0\n"
                "COGER LAMPARA\n"
                "PRESENT 0\n"          // the first condact may stand in the first column
                " get 0\n"
                "\tDONE\n"
                "_ _ PLUS 255 1000\n"
                "ESTE _ WRITE \"Hola\" WRITELN \"Hola\"\n"
                "/PRO 1\n"
                "/PRO 2\n"
                "DEJAR LAMPARA PROCESS 9 ADJECT1 ROJA NOUN2 _ ADJECT2 77 SET @12\n"
                "/PRO INTERRUPT 3\n";
    parsed p = parse_parts(parts);
    ASSERT_EQ(p.status, 0) << p.output();
    const auto& db = p.db();
    // The highest section is 3, but the call PROCESS 9 raises the last process to 9.
    EXPECT_EQ(db.last_process, 9);
    EXPECT_EQ(db.interrupt_process, 3);
    const auto& p0 = db.process_table[0];
    ASSERT_EQ(p0.size(), 3u);
    EXPECT_EQ(p0[0].verb, 20);
    EXPECT_EQ(p0[0].noun, 50);
    // Flattens each call to its condact number and three arguments; arguments that were not given
    // read -1.
    auto calls = [&](const entry& e) {
        std::vector<std::vector<int32_t>> out;
        for (const auto& c : e.condacts) out.push_back({c.condact, c.arg1, c.arg2, c.arg3});
        return out;
    };
    EXPECT_EQ(calls(p0[0]), (std::vector<std::vector<int32_t>>{
                                {5, 0, -1, -1}, {49, 0, -1, -1}, {32, -1, -1, -1}}));
    EXPECT_EQ(p0[1].verb, ANY_WORD);
    EXPECT_EQ(p0[1].noun, ANY_WORD);
    EXPECT_EQ(calls(p0[1]), (std::vector<std::vector<int32_t>>{{58, 255, 1000, -1}}));
    // ESTE is a noun, yet it stands in the verb place and is stored there with its number 15.
    EXPECT_EQ(p0[2].verb, 15);
    // A string argument is replaced by its position in write_texts. The second "Hola" gets number
    // 1: equal texts are stored again, not shared.
    EXPECT_EQ(calls(p0[2]), (std::vector<std::vector<int32_t>>{{119, 0, -1, -1}, {122, 1, -1, -1}}));
    ASSERT_EQ(db.write_texts.size(), 2u);
    EXPECT_EQ(db.write_texts[1].number, 1);
    EXPECT_EQ(db.write_texts[1].text, "Hola");
    EXPECT_TRUE(db.process_table[1].empty());
    // Words become their numbers, so ROJA is 2. An underscore as a word argument is 255, a plain
    // 77 is taken as it stands, and @12 is 12 with the flag bit added.
    EXPECT_EQ(calls(db.process_table[2][0]),
              (std::vector<std::vector<int32_t>>{{77, 9, -1, -1},
                                                 {17, 2, -1, -1},
                                                 {22, 255, -1, -1},
                                                 {23, 77, -1, -1},
                                                 {56, 12 | FLAG_REFERENCE_BIT, -1, -1}}));
}

struct argument_case {
    const char* condact;  // with its arguments
    std::vector<int32_t> args;
};

class condact_arguments : public testing::TestWithParam<argument_case> {};

// Each condact in an entry of its own in process 0; locations 0 and 1, object 0, messages to 60.
TEST_P(condact_arguments, are_stored_by_kind) {
    source_parts parts;
    // The default vocabulary has no adverb or preposition, and the cases below need one of each.
    parts.voc += "LENTO 4 ADVERB\nEN 6 PREPOSITION\n";
    parts.mtx = "/0\nUno.\n";
    parts.pro = std::string("/PRO 0\n_ _ ") + GetParam().condact + "\n";
    parsed p = parse_parts(parts);
    ASSERT_EQ(p.status, 0) << p.output();
    // at throws when the entry or the condact is missing, so a parse that stored nothing fails the
    // test instead of reading out of bounds.
    const condact_call& c = p.db().process_table[0].at(0).condacts.at(0);
    EXPECT_EQ((std::vector<int32_t>{c.arg1, c.arg2, c.arg3}), GetParam().args);
}

// The same sign can give different values: _ as a location is -1, while HERE is 255. PREP 300
// keeps 300, although a vocabulary number would be reduced to a byte. Cases are named by index
// because test names may not contain the spaces and @ of the condact text.
INSTANTIATE_TEST_SUITE_P(
    arguments, condact_arguments,
    testing::Values(argument_case{"CHANCE 1", {1, -1, -1}}, argument_case{"CHANCE 99", {99, -1, -1}},
                    argument_case{"ISAT 0 HERE", {0, 255, -1}},
                    argument_case{"ISAT 0 _", {0, -1, -1}},
                    argument_case{"ISAT 0 253", {0, 253, -1}},
                    argument_case{"PLACE 0 WORN", {0, 253, -1}},
                    argument_case{"PLACE 0 CARRIED", {0, 254, -1}},
                    argument_case{"GET @12", {12 | FLAG_REFERENCE_BIT, -1, -1}},
                    argument_case{"GOTO @255", {255 | FLAG_REFERENCE_BIT, -1, -1}},
                    argument_case{"NOUN2 LAMPARA", {50, -1, -1}},
                    argument_case{"ADVERB LENTO", {4, -1, -1}},
                    argument_case{"PREP EN", {6, -1, -1}},
                    argument_case{"PREP 300", {300, -1, -1}},
                    argument_case{"MESSAGE 0", {0, -1, -1}},
                    argument_case{"SYSMESS 60", {60, -1, -1}},
                    argument_case{"BEEP 1 2 3", {1, 2, 3}},
                    argument_case{"PROCESS 255", {255, -1, -1}}),
    [](const auto& info) { return "case_" + std::to_string(info.index); });

TEST(condact_arguments, plugin_rows) {
    // Plug-in rows follow the 124 built-in ones, so PONER is 124 and EXTRA, the fourth, is 127.
    // The rows that are never found still take up a number, and removing one would shift those
    // after it.
    const std::vector<condact_def> rows = {
        {"PONER", 1, {ARG_OBJECT, ARG_LOCATION, ARG_NONE}, 4},
        {"GET", 1, {ARG_VALUE, ARG_NONE, ARG_NONE}, 0},      // never found: the built-in wins
        {"Raro", 1, {ARG_NONE, ARG_NONE, ARG_NONE}, 0},      // lower case: never named
        {"EXTRA", 0, {static_cast<arg_kind>(20), ARG_NONE, ARG_NONE}, 0},  // read as a number
    };
    source_parts parts;
    parts.pro = "/PRO 0\n_ _ PONER 0 1 GET 0 EXTRA 70000\n";
    parsed p(whole_source(parts), true, rows);
    ASSERT_EQ(p.status, 0) << p.output();
    const auto& calls = p.db().process_table[0].at(0).condacts;
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ((std::vector<int32_t>{calls[0].condact, calls[0].arg1, calls[0].arg2}),
              (std::vector<int32_t>{124, 0, 1}));
    // 49 is the built-in GET; the plug-in row of that name is 125.
    EXPECT_EQ(calls[1].condact, 49);
    EXPECT_EQ((std::vector<int32_t>{calls[2].condact, calls[2].arg1}),
              (std::vector<int32_t>{127, 70000}));
    // The source word is raised to RARO before the search, and the row is compared exactly, so
    // Raro does not match.
    parts.pro = "/PRO 0\n_ _ raro\n";
    parsed lower(whole_source(parts), true, rows);
    EXPECT_EQ(front_test::last_line(lower.output()),
              "juego.sce:24:S130: Error semantico: \"RARO\" no es un condacto.\n");
}

TEST(condact_table, built_in_rows) {
    const auto& rows = builtin_condacts();
    ASSERT_EQ(rows.size(), 124u);
    // Row 0 holds a placeholder, so the first real condact, AT, has number 1 and the last of the
    // 124 rows is 123.
    EXPECT_EQ(rows[0].name, "sinCondacto");
    // A sample spread from the first real row to the last. A row inserted or removed in between
    // shifts the later ones and shows up here, which matters because entries store the row number.
    const struct {
        int row;
        condact_def def;
    } spot[] = {
        {1, {"AT", 0, {ARG_LOCATION, ARG_NONE, ARG_NONE}, 0}},
        {20, {"ISAT", 0, {ARG_OBJECT, ARG_LOCATION_PLUS, ARG_NONE}, 0}},
        {31, {"END", 1, {ARG_NONE, ARG_NONE, ARG_NONE}, 2}},
        {41, {"AUTOG", 1, {ARG_NONE, ARG_NONE, ARG_NONE}, 4}},
        {110, {"BEEP", 1, {ARG_VALUE, ARG_VALUE, ARG_VALUE}, 0}},
        {119, {"WRITE", 1, {ARG_STRING, ARG_NONE, ARG_NONE}, 0}},
        {123, {"RESTART", 1, {ARG_NONE, ARG_NONE, ARG_NONE}, 0}},
    };
    for (const auto& s : spot) {
        const condact_def& r = rows[s.row];
        EXPECT_EQ(r.name, s.def.name);
        EXPECT_EQ(r.kind, s.def.kind) << r.name;
        EXPECT_EQ(r.args, s.def.args) << r.name;
        EXPECT_EQ(r.exit_kind, s.def.exit_kind) << r.name;
    }
}

}  // namespace
