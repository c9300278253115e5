// Process code: the table of process functions and the code of entries and condacts.
#include <gtest/gtest.h>

#include "support.h"

namespace {

struct process_code : ::testing::Test {
    back_run b;
    adventure_database& db = b.run.db;

    void SetUp() override { ASSERT_EQ(b.load(), 0); }

    void add(int process, int32_t verb, int32_t noun, const std::vector<condact_call>& calls) {
        add_entry(db, process, {verb, noun, {}});
        for (const condact_call& c : calls) add_condact(db, process, c);
    }
    std::string process_text(int p) {
        EXPECT_EQ(b.write(), 0);
        char begin[16], end[16];
        std::snprintf(begin, sizeof begin, ":pro%03d\n", p);
        std::snprintf(end, sizeof end, ":pro%03d\n", p + 1);
        return section(b.listing(), begin, end);
    }
};

const int32_t flag_ref = INT32_MIN;

TEST_F(process_code, empty_process_and_interrupt_labels) {
    db.last_process = 3;
    db.interrupt_process = 3;
    std::string text = process_text(2);
    EXPECT_EQ(text,
              ":pro002\n dc.b 0xc1 0x04 0x03 0x00 0x00\n:pro002_restart\n"
              " jz (:bandera_en_doall).l :no_entrada_para_doall_p002.l\n"
              " jne (:proceso_en_doall).l 002.l :no_entrada_para_doall_p002.l\n"
              " jump (:entrada_para_doall).l\n:no_entrada_para_doall_p002\n"
              ":p002e0000\n:p002e9999\nreturn 0\n:interrupt_proc\n");
    EXPECT_NE(b.listing().find(":hay_interrupt dc.l 1\n\n"), std::string::npos);
}

TEST_F(process_code, nine_processes_take_two_table_lines) {
    db.last_process = 8;
    ASSERT_EQ(b.write(), 0);
    EXPECT_NE(b.listing().find("\n dc.l :pro000 :pro001 :pro002 :pro003 :pro004 :pro005 :pro006 "
                               ":pro007\n dc.l :pro008\n\n:ultimo_proceso dc.l 8.l\n"),
              std::string::npos);
}

TEST_F(process_code, entry_tests_verb_before_noun_and_arguments_by_kind) {
    add_word(db, "LAMPARA", NOUN, 50);
    add_word(db, "COGER", VERB, 20);
    add(0, 20, 50,
        {call(db, "TIMEOUT"), call(db, "ISAT", flag_ref | 7, -1),
         call(db, "BEEP", flag_ref | 200, 0x7fffffff, 0)});
    EXPECT_EQ(section(process_text(0), ":p000e0000\n", ":p000e0001\n"),
              ":p000e0000\n; COGER LAMPARA\n"
              " jz (:bandera_en_response).l :p000e0000_condactos.l\n"
              " jne (:flag033).l 0x14.l :p000e0001.l\n"
              " jne (:flag034).l 0x32.l :p000e0001.l\n"
              ":p000e0000_condactos\n"
              " call :cnd_timeout.l 0x0.b (sp)\n jz (sp) :p000e0001.l\n"
              // "_" as a location is -1, a literal, though its bit 31 is set.
              " copy 0xffffffff.l (sp)\n copy (:flag007).l (sp)\n"
              " call :cnd_isat.l 0x2.b (sp)\n jz (sp) :p000e0001.l\n"
              " copy 0x0.l (sp)\n copy 0x7fffffff.l (sp)\n copy (:flag200).l (sp)\n"
              " call :acc_beep.l 3.b ~\n");
}

TEST_F(process_code, exit_kinds_and_plugin_names) {
    add_condact_def(db, {"Mi_Cnd\xD1", 0, {}, 1});
    add(0, -1, -1, {call(db, "DESC"), call(db, "END"), call(db, "Mi_Cnd\xD1")});
    EXPECT_EQ(section(process_text(0), " call", ":p000e0001\n"),
              " call :acc_desc.l 0.b ~\n return 0 ; debemos salir de todas las funciones\n"
              " call :acc_end.l 0.b ~\n return 0 ; debemos salir de todas las funciones\n"
              " call :cnd_mi_cnd\xD1.l 0x0.b (sp)\n jz (sp) :p000e0001.l\n"
              " return 0 ; debemos salir de todas las funciones\n");
    EXPECT_EQ(b.out.str(), "Cargando plugin poner.plu\n\n");
}

TEST_F(process_code, a_process_of_9999_entries_is_refused) {
    for (int n = 0; n < 9998; ++n) add_entry(db, 1, {});
    ASSERT_EQ(b.write(), 0);
    add_entry(db, 1, {});
    EXPECT_EQ(b.write(), -1);
    EXPECT_NE(b.out.str().find("G073: Error general: demasiadas entradas en el proceso 1, el maximo "
                               "es 9998.\n"),
              std::string::npos);
}

}  // namespace
