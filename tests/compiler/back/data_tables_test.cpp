// Data tables: vocabulary, text encoding and the spell-check file, connections and objects.
#include <gtest/gtest.h>

#include "support.h"

namespace {

struct data_tables : ::testing::Test {
    back_run b;
    adventure_database& db = b.run.db;
    void SetUp() override { ASSERT_EQ(b.load(), 0); }
    std::string listing_part(const std::string& begin, const std::string& end) {
        EXPECT_EQ(b.write(), 0);
        return section(b.listing(), begin, end);
    }
};

struct encoding_case {
    std::string text;
    std::string encoded;  // from the byte 0xE0 to the comment line
};

TEST_F(data_tables, text_encoding) {
    const encoding_case cases[] = {
        {"Hola\\n", "dc.b 0xE0\ndc.b 72 111 108 97 10 \ndc.b 0x00 0x00\n ; Hola\\n\n"},
        {"", "dc.b 0xE0\ndc.b 0x00 0x00\n ; \n"},
        {"ABCDEFGH", "dc.b 0xE0\ndc.b 65 66 67 68 69 70 71 72 \ndc.b 0x00 0x00\n ; ABCDEFGH\n"},
        {"ABCDEFGHI",
         "dc.b 0xE0\ndc.b 65 66 67 68 69 70 71 72 \ndc.b 73 \ndc.b 0x00 0x00\n ; ABCDEFGHI\n"},
        // The escape's second character at position 8 starts the new line with its byte.
        {"ABCDEFG\\nX",
         "dc.b 0xE0\ndc.b 65 66 67 68 69 70 71 \ndc.b 10 88 \ndc.b 0x00 0x00\n ; ABCDEFG\\nX\n"},
        {"a\\b\\\\c\\", "dc.b 0xE0\ndc.b 97 92 98 92 99 92 \ndc.b 0x00 0x00\n ; a\\b\\\\c\\\n"},
        {"\xF1\xAC!", "dc.b 0xE0\ndc.b 241 32 33 \ndc.b 0x00 0x00\n ; \xF1 !\n"},
    };
    for (const encoding_case& c : cases) {
        SCOPED_TRACE(c.text);
        back_run r;
        ASSERT_EQ(r.load(), 0);
        text_table_add(r.run.db.system_messages, 0, c.text);
        ASSERT_EQ(r.write(), 0);
        EXPECT_EQ(section(r.listing(), "\n:ms0000000000\n", "; MENSAJES DE USUARIO"),
                  "\n:ms0000000000\n" + c.encoded);
    }
}

TEST_F(data_tables, a_long_text_is_encoded_whole_and_shown_cut) {
    std::string text;
    for (int i = 0; i < 1001; ++i) text += static_cast<char>('a' + i % 26);
    text_table_add(db.write_texts, 0, text);
    std::string part = listing_part("dc.b 0xE0", "\n; DESCRIPCIONES");
    std::string comment = " ; " + text.substr(0, 997) + "...\n";
    EXPECT_EQ(part.substr(part.size() - comment.size()), comment);
    EXPECT_NE(part.find("\ndc.b 109 \ndc.b 0x00 0x00\n"), std::string::npos);  // the 1001st, m
    EXPECT_EQ(db.write_texts[0].text, text.substr(0, 997) + "...");
    EXPECT_EQ(section(read_file(b.output(".txt")), "-- WRITE --", "-- OBJETOS"),
              "-- WRITE --\n\n" + text.substr(0, 997) + "...\n\n\n");
}

// Its encoding needs more room than the listing's buffer holds at once, which must grow and
// keep what the listing held before the text.
TEST_F(data_tables, a_text_larger_than_the_output_block_is_encoded_whole) {
    const std::string label = "\n:dl0000000000\n";
    text_table_add(db.location_texts, 0, "x");
    ASSERT_EQ(b.write(), 0);
    std::string before = b.listing().substr(0, b.listing().find(label));
    std::string text, encoded = "dc.b 0xE0";
    for (int line = 0; line < 60000; ++line) {
        text += "ABCDEFGH";
        encoded += "\ndc.b 65 66 67 68 69 70 71 72 ";
    }
    db.location_texts[0].text = text;
    ASSERT_EQ(b.write(), 0);
    std::string listing = b.listing();
    EXPECT_EQ(listing.substr(0, listing.find(label)), before);
    EXPECT_EQ(section(listing, label, "\n;;;;;;;;;;;;;;\n; CONEXIONES"),
              label + encoded + "\ndc.b 0x00 0x00\n ; " + text.substr(0, 997) + "...\n");
}

TEST_F(data_tables, table_index_holds_four_pairs_a_line) {
    for (int32_t number : {7, 3, 3, 60, 1}) text_table_add(db.user_messages, number, "x");
    EXPECT_EQ(listing_part("; MENSAJES DE USUARIO", "dc.b 0xE0"),
              "; MENSAJES DE USUARIO\n\n:total_mensajes_usuario\ndc.l 5\n:tabla_mensajes_usuario\n"
              "\n dc.l 7 :mu0000000000 3 :mu0000000001 3 :mu0000000002 60 :mu0000000003"
              "\n dc.l 1 :mu0000000004\n:mu0000000000\n");
}

TEST_F(data_tables, spell_check_file) {
    text_table_add(db.system_messages, 0, "Hola.\\nAdi\xF3s.");
    text_table_add(db.system_messages, 1, "Fin.");
    text_table_add(db.location_texts, 0, "Una \xAC sala\\");
    ASSERT_EQ(b.write(), 0);
    EXPECT_EQ(read_file(b.output(".txt")),
              "-- MENSAJES DEL SISTEMA  --\n\nHola.  Adi\xF3s.\nFin.\n\n\n"
              "-- MENSAJES --\n\n\n\n-- WRITE --\n\n\n\n-- OBJETOS --\n\n\n\n"
              "-- LOCALIDADES --\n\nUna   sala \n\n\n");
}

TEST_F(data_tables, vocabulary_in_byte_order) {
    add_word(db, "\xD1U", NOUN, 44);
    add_word(db, "ZAPATILLAS", NOUN, 300);
    add_word(db, "COGER", VERB, 20);
    const std::string pad = " dc.b 0x00.b\n";
    std::string expected = ":pal0000\n dc.b \"COGER\"\n";
    for (int i = 0; i < 9; ++i) expected += pad;
    expected += " dc.l 0.l\n dc.l 20.l\n:pal0001\n dc.b \"ZAPATILLAS\"\n";
    for (int i = 0; i < 4; ++i) expected += pad;
    expected += " dc.l 1.l\n dc.l 44.l\n:pal0002\n dc.b \"\xD1U\"\n";
    for (int i = 0; i < 12; ++i) expected += pad;
    expected += " dc.l 1.l\n dc.l 44.l\n:pal9999";
    EXPECT_EQ(listing_part(":pal0000", ":pal9999") + ":pal9999", expected);
}

TEST_F(data_tables, a_word_holding_a_double_quote_is_written_as_bytes) {
    add_word(db, "AB\"C", VERB, 21);
    std::string expected = ":pal0000\n dc.b 224\n dc.b 65\n dc.b 66\n dc.b 34\n dc.b 67\n dc.b 0\n";
    for (int i = 0; i < 10; ++i) expected += " dc.b 0x00.b\n";
    expected += " dc.l 0.l\n dc.l 21.l\n:pal9999";
    EXPECT_EQ(listing_part(":pal0000", ":pal9999") + ":pal9999", expected);
}

TEST_F(data_tables, vocabulary_of_more_than_9998_words_is_refused) {
    for (int i = 0; i < 9998; ++i) add_word(db, "W" + std::to_string(i), NOUN, i);
    ASSERT_EQ(b.write(), 0);
    add_word(db, "OTRA", NOUN, 1);
    EXPECT_EQ(b.write(), -1);
    EXPECT_NE(b.out.str().find(":0:G072: Error general: demasiadas palabras en el vocabulario, el "
                               "maximo es 9998.\n"),
              std::string::npos);
}

TEST_F(data_tables, connections_and_their_copy) {
    db.last_location = 1;
    set_connection(db, 0, 2, 1);
    set_connection(db, 1, 15, 0);
    std::string row0 = "dc.l -1.l\ndc.l -1.l\ndc.l 1.l\n";
    for (int i = 3; i < 16; ++i) row0 += "dc.l -1.l\n";
    std::string row1;
    for (int i = 0; i < 15; ++i) row1 += "dc.l -1.l\n";
    row1 += "dc.l 0.l\n";
    EXPECT_EQ(listing_part("\n;;;;;;;;;;;;;;\n; CONEXIONES", "; vriables.bxl"),
              "\n;;;;;;;;;;;;;;\n; CONEXIONES ;\n;;;;;;;;;;;;;;\n\n:conexiones\n"
              ":cx000\n" + row0 + "\n:cx001\n" + row1 + "\n\n\n:conexiones_copia\n"
              ":cxc000\n" + row0 + "\n:cxc001\n" + row1 + "\n");
}

TEST_F(data_tables, objects_and_their_start_tables) {
    db.last_object = 2;
    set_object(db, 0, {LOCATION_CARRIED, 1, 5, -1, 50, NO_WORD});
    set_object(db, 1, {LOCATION_WORN, 2, 0, 0, 51, 60});
    set_object(db, 2, {LOCATION_NOT_CREATED, 3, 0, INT32_MIN, 52, NO_WORD});
    EXPECT_EQ(listing_part(":objetos\n", "; final.bxl"),
              ":objetos\n"
              ":obj000\n dc.l 50.l\n dc.l 255.l\n dc.l 254.l\n dc.l 1.l\n dc.l 5.l\n dc.l -1.l\n"
              " dc.l :do0000000000\n"
              ":obj001\n dc.l 51.l\n dc.l 60.l\n dc.l 253.l\n dc.l 2.l\n dc.l 0.l\n dc.l 0.l\n"
              " dc.l :do0000000001\n"
              ":obj002\n dc.l 52.l\n dc.l 255.l\n dc.l 252.l\n dc.l 3.l\n dc.l 0.l\n"
              " dc.l -2147483648.l\n dc.l :do0000000002\n"
              ":fin_de_objetos\n ds.l 1\n"
              ":numero_ultimo_objeto dc.l 2.l\n"
              ":numero_inicial_de_objetos_llevados dc.l 1\n"
              ":tama\xF1o_buffer_ramsave dc.l 1108\n:ramsave_buffer ds.l 1108\n"
              ":localidad_inicial\n dc.l 254.l\n dc.l 253.l\n dc.l 252.l\n"
              ":atributos_inicial\n dc.l 5.l\n dc.l -1.l\n dc.l 0.l\n dc.l 0.l\n"
              " dc.l 0.l\n dc.l -2147483648.l\n");
}

}  // namespace
