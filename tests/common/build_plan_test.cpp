// The build stages brx and the editor share: the files each reads and writes, and that no stage
// ever writes the author's document.
#include <gtest/gtest.h>

#include "brx/build_plan.h"

namespace {

TEST(BuildPlan, EachStageGetsItsFilesAsArguments) {
    build_files f = plan_build("dir/juego.bxs", "dir/juego.TMP", true);
    EXPECT_EQ(command_for(build_stage::preprocessor, f).args, (std::vector<std::string>{"dir/juego.TMP"}));
    EXPECT_EQ(command_for(build_stage::compiler, f).args, (std::vector<std::string>{"dir/juego.sce"}));
    EXPECT_EQ(command_for(build_stage::assembler, f).args,
              (std::vector<std::string>{"-i", "dir/juego.ula", "-o", "dir/juego.ulx"}));
    EXPECT_EQ(command_for(build_stage::packer, f).args, (std::vector<std::string>{"dir/juego.blc", "dir/juego.blb"}));
    EXPECT_EQ(plan_build("juego.bxs", "juego.TMP", false).compiled, "juego.TMP");
}

TEST(BuildPlan, StagesRunInOrderAndOnlyWhenWanted) {
    using enum build_stage;
    EXPECT_EQ(build_stages(true, true), (std::vector<build_stage>{preprocessor, compiler, assembler, packer}));
    EXPECT_EQ(build_stages(false, false), (std::vector<build_stage>{compiler, assembler}));
}

// The preprocessor's usual output NAME.sce is the document itself for these; it goes elsewhere.
TEST(BuildPlan, NoStageWritesTheDocument) {
    const struct {
        const char* document;
        const char* input;
    } cases[] = {{"juego.sce", "juego.TMP"}, {"a/b.c/juego.sce", "a/b.c/juego.TMP"}, {"juego.sce", "juego.sce"},
                 {"juego.bxs", "juego.bxs"}, {"juego.bxs", "juego.TMP"}};
    for (const auto& c : cases) {
        build_files f = plan_build(c.document, c.input, true);
        for (const std::string& written : {f.preprocessed, f.listing, f.story, f.control, f.blorb})
            EXPECT_NE(written, c.document) << c.document << " " << c.input;
        std::vector<std::string> args = command_for(build_stage::preprocessor, f).args;
        EXPECT_EQ(args.front(), c.input);
        EXPECT_NE(f.preprocessed, c.input);
    }
    build_files own = plan_build("juego.sce", "juego.TMP", true);
    EXPECT_EQ(own.preprocessed, "juego-preprocesado.sce");
    EXPECT_EQ(command_for(build_stage::preprocessor, own).args,
              (std::vector<std::string>{"juego.TMP", "juego-preprocesado.sce"}));
    EXPECT_EQ(own.story, "juego.ulx");
    EXPECT_EQ(own.control, "juego.blc");
}

TEST(BuildPlan, ADirectiveLineAsksForThePreprocessor) {
    EXPECT_TRUE(source_wants_preprocessor("#define X 1\r\n/VOC\r\n"));
    EXPECT_TRUE(source_wants_preprocessor("/VOC\r\n#picture 1 \"a.png\"\r\n"));
    EXPECT_FALSE(source_wants_preprocessor("/VOC\r\nA 1 NOUN ; #no\r\n"));
}

}  // namespace
