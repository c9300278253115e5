// A fault while an output is written (a full disk, a failing flush or rename) leaves the old
// file whole, removes the partial one and is reported with the output's own diagnostic.
#include <gtest/gtest.h>

#include "backend.h"
#include "faults.h"
#include "support.h"

namespace {

// The rename fault of one output at a time, chosen by the end of its name.
const char* failing_target = "";

int rename_failing_for_target(const char* from, const char* to) {
    if (std::string_view(to).ends_with(failing_target)) return faults::failing_rename(from, to);
    return real_file_system_calls().rename(from, to);
}

size_t entries(const fs::path& folder) {
    return static_cast<size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

struct outputs : ::testing::Test {
    back_run b;
    file_system_calls one_rename_fails{real_file_system_calls().write, real_file_system_calls().fsync,
                                       rename_failing_for_target};
    void SetUp() override {
        ASSERT_EQ(b.load(), 0);
        set_config(b.run.db, "WINDOWWIDTH", "80");
        ASSERT_EQ(b.write(), 0);
        text_table_add(b.run.db.system_messages, 0, "Otro texto.");  // the next outputs differ
        set_config(b.run.db, "WINDOWWIDTH", "90");
    }
    std::string last_line() const {
        std::string out = b.out.str();
        return out.substr(out.rfind('\n', out.size() - 2) + 1);
    }
};

TEST_F(outputs, a_fault_keeps_the_old_output_whole) {
    const std::pair<const char*, const char*> cases[] = {
        {".ula", "G074: Error general: no se puede escribir el fichero de destino (Invalid cross-device link).\n"},
        {".txt", "G075: Error general: no se puede escribir el fichero de correci\xF3n ortogr\xE1"
                 "fica (Invalid cross-device link).\n"},
        {".cfg", "G076: Error general: no se puede escribir el fichero de configuracion (Invalid cross-device link).\n"},
    };
    for (const auto& [extension, message] : cases) {
        SCOPED_TRACE(extension);
        std::string old = read_file(b.output(extension));
        size_t files = entries(b.dir.path);
        failing_target = extension;
        b.run.file_calls = &one_rename_fails;
        EXPECT_EQ(b.write(), -1);
        EXPECT_EQ(last_line(), b.run.input_name + ":0:" + message);
        EXPECT_EQ(read_file(b.output(extension)), old);
        EXPECT_EQ(entries(b.dir.path), files);
    }
}

TEST_F(outputs, a_full_disk_or_a_failing_flush_keeps_every_old_output) {
    for (const faults::fault_case& c : faults::cases()) {
        SCOPED_TRACE(c.name);
        std::string listing = b.listing(), spelling = read_file(b.output(".txt"));
        b.run.file_calls = &c.calls;
        EXPECT_EQ(b.write(), -1);
        EXPECT_EQ(last_line(), b.run.input_name + ":0:G074: Error general: no se puede escribir el fichero de destino (" +
                                   c.reason + ").\n");
        EXPECT_EQ(b.listing(), listing);
        EXPECT_EQ(read_file(b.output(".txt")), spelling);
    }
}

TEST_F(outputs, a_fault_keeps_the_old_plugin_bxl_whole) {
    std::string old = read_file(b.bxl() / "plugin.bxl");
    size_t files = entries(b.bxl());
    write_file(b.bxl() / "otro.plu", ";LIB otro\n");
    failing_target = "plugin.bxl";
    b.run.file_calls = &one_rename_fails;
    EXPECT_EQ(b.load(), -1);
    EXPECT_EQ(last_line(), b.run.input_name + ":0:G030: Error general: error en carga de plugins.\n");
    EXPECT_EQ(read_file(b.bxl() / "plugin.bxl"), old);
    EXPECT_EQ(entries(b.bxl()), files + 1);
}

}  // namespace
