#include "driver.h"

#include <ostream>

int run_brxc(const std::vector<std::string>&, const brxc_environment&, std::ostream& out,
             std::ostream&) {
    out << "=== Compilador de Brelandix v1.1.1 ===\n\n";
    return -1;
}
