#include "diagnostics.h"

void end_run(int status) {
    throw run_ended{status};
}

void report_error(compiler_run&, int, int) {
    end_run(-1);
}

void report_line(compiler_run&, const std::string&) {
    end_run(-1);
}
