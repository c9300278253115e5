#include <functional>
#include <variant>
#include <vector>

#include "PuzzleCodeGen.h"

namespace {

// Only a text without any character counts as empty; blanks are text.
bool empty(const Puzzle& p, const QString& name) { return p.text(name).isEmpty(); }

struct FieldCheck {
    std::function<bool(const Puzzle&)> fails;
    const char* message;
};

struct RowCheck {
    std::function<bool(const Puzzle&, int)> fails;
    const char* rest;  // the message after "Datos de la " and the row digit
};

struct RowChecks {
    const char* check;  // the row's check box; only ticked rows are checked
    int rows;
    std::vector<RowCheck> checks;
};

auto blank(const char* name) {
    return [=](const Puzzle& p) { return empty(p, name); };
}
auto blank_if(const char* flag, const char* name) {
    return [=](const Puzzle& p) { return p.checked(flag) && empty(p, name); };
}
auto row_blank(const char* prefix) {
    return [=](const Puzzle& p, int n) { return empty(p, row_name(prefix, n)); };
}

bool no_object_action(const Puzzle& p, int n) {
    return !p.selected(row_name("AcObjDisappear", n)) && !p.selected(row_name("AcObjAppear", n)) &&
           !p.selected(row_name("AcObjAppearAT", n));
}

const std::vector<std::variant<FieldCheck, RowChecks>> checks = {
    FieldCheck{blank("PuzzleTitle"), "Es necesario un título de puzzle."},
    FieldCheck{blank_if("LocationCheck", "TextOnFaliureLoc"),
               "Es necesario un texto a mostrar cuando la localidad no concuerde."},
    FieldCheck{blank("TextOnSuccess"), "Es necesario un texto a mostrar cuando haya éxito."},
    FieldCheck{blank("Verb"), "Es necesario un verbo."},
    FieldCheck{blank("Noun"), "Es necesario un nombre."},
    RowChecks{"ObjConCheck", 3,
              {{row_blank("ObjConObj"), "ª condicion de objeto incompletos. Falta nombre de objeto."},
               {row_blank("ObjConFaliure"),
                "ª condicion de objeto incompletos. Falta texto en caso de fallo."},
               {[](const Puzzle& p, int n) {
                    const QString loc = row_name("ObjConLocation", n);
                    return p.visible(loc) && empty(p, loc);
                },
                "ª condicion de objeto incompletos. Falta localidad."}}},
    RowChecks{"FlagConCheck", 3,
              {{row_blank("FlagConFlag"), "ª condicion de flag incompletos. Falta flag."},
               {row_blank("FlagConValue"), "ª condicion de flag incompletos. Falta valor."},
               {row_blank("FlagConFaliure"),
                "ª condicion de flag incompletos. Falta texto en caso de fallo."}}},
    FieldCheck{blank_if("LocationCheck", "Location"),
               "Si el puzzle está ligado a una localidad, debe especificar la localidad."},
    FieldCheck{blank_if("PrepositionCheck", "Preposition"), "Falta preposición."},
    FieldCheck{blank_if("AdverbCheck", "Adverb"), "Falta adverbio."},
    FieldCheck{blank_if("Noun2Check", "Noun2"), "Falta segundo nombre."},
    RowChecks{"AcObjCheck", 3,
              {{row_blank("AcObj"), "ª accion de objeto incompletos. Falta objeto."},
               {no_object_action, "ª acción de objeto incompletos. Falta acción."},
               {[](const Puzzle& p, int n) {
                    return p.selected(row_name("AcObjAppearAT", n)) &&
                           empty(p, row_name("AcObjAppearATLoc", n));
                },
                "ª acción de objeto incompletos. Falta localidad."}}},
    RowChecks{"AcFlgCheck", 4,
              {{row_blank("AcFlgNum"), "ª acción de flag incompletos. Falta número de flag."},
               {row_blank("AcFlgValue"), "ª acción de flag incompletos. Falta valor."}}},
    RowChecks{"AcConCheck", 4,
              {{row_blank("AcConCon"),
                "ª acción de conexiones incompletos. Falta direccion de conexión."},
               {[](const Puzzle& p, int n) {
                    return p.index(row_name("AcConAction", n)) == 1 &&
                           empty(p, row_name("AcConLoc", n));
                },
                "ª acción de conexiones incompletos. Falta localidad de destino."}}},
};

QString failed(const Puzzle& p, const FieldCheck& check) {
    return check.fails(p) ? QString::fromUtf8(check.message) : QString();
}

QString failed(const Puzzle& p, const RowChecks& group) {
    for (int n = 1; n <= group.rows; ++n) {
        if (!p.checked(row_name(group.check, n))) continue;
        for (const RowCheck& check : group.checks)
            if (check.fails(p, n))
                return "Datos de la " + QString::number(n) + QString::fromUtf8(check.rest);
    }
    return QString();
}

}  // namespace

QString puzzle_check(const Puzzle& p) {
    for (const auto& step : checks) {
        const QString message = std::visit([&](const auto& check) { return failed(p, check); }, step);
        if (!message.isEmpty()) return message;
    }
    return QString();
}
