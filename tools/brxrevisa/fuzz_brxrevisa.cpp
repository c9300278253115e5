// libFuzzer target: arbitrary bytes as a game, through the checker (which reads no file).
#include <cstdint>
#include <string>

#include "checker.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string source(reinterpret_cast<const char*>(data), size);
    check_result result = check_game(source, "juego.sce", {});
    for (const finding& f : result.findings) finding_line("juego.sce", f);
    return 0;
}
