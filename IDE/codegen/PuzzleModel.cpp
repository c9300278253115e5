#include "PuzzleModel.h"

namespace {

const char* const word_hint =
    "NOTA: restringir las acciones por palabras adicionales puede restar jugabilidad, por lo cual "
    "sólo se recomienda en caso de que sea expresamente necesario que el jugador indique estas "
    "palabras en el sentido del puzzle.";
const char* const object_hint = "Introduce el objeto que requiere el puzzle de un modo u otro.";
const char* const failure_label = "Texto si no se cumple:";

const std::vector<const char*> object_conditions = {
    "lo llevamos", "lo llevamos puesto", "esta presente", "esta ausente", "en esta localidad",
    "en la localidad ->"};
const std::vector<const char*> flag_relations = {"es igual a", "es distinto de", "es mayor que",
                                                  "es menor que"};
const std::vector<const char*> flag_actions = {"añadir", "restar", "asignar"};
const std::vector<const char*> connection_actions = {"destruir", "crear destino"};

constexpr bool off = false;
constexpr bool shown = false;
constexpr bool hidden = true;

using K = FieldKind;

const std::vector<GroupSpec> groups = {
    {"Condiciones", "Vocabulario", "", {},
     {{"Verb", K::Text, "Verbo"},
      {"Noun", K::Text, "Nombre"},
      {"PrepositionCheck", K::Check, "Requiere preposición", word_hint},
      {"Preposition", K::Text, "", word_hint},
      {"AdverbCheck", K::Check, "Requiere Adverbio", word_hint},
      {"Adverb", K::Text, "", word_hint},
      {"Noun2Check", K::Check, "Requiere 2º Nombre", word_hint},
      {"Noun2", K::Text, "", word_hint}}},
    {"Condiciones", "Localidad", "", {},
     {{"LocationCheck", K::Check, "Puzzle ligado a localidad"},
      {"Location", K::Text, "Localidad"},
      {"TextOnFaliureLoc", K::Text, "Texto si no se cumple"}}},
    {"Condiciones", "Condiciones ligadas a objetos", "", {1, 2, 3},
     {{"ObjConCheck", K::Check, "El objeto "},
      {"ObjConObj", K::Text, "", object_hint, {}, off},
      {"ObjConCondition", K::Combo, "", "", object_conditions, off},
      {"ObjConLocation", K::Text, "", "", {}, off, hidden},
      {"ObjConFaliure", K::Text, failure_label, "", {}, off}}},
    {"Condiciones", "Condiciones ligadas a flags", "", {1, 2, 3},
     {{"FlagConCheck", K::Check, "El flag"},
      {"FlagConFlag", K::Text, "", "", {}, off},
      {"FlagConRelation", K::Combo, "", "", flag_relations, off},
      {"FlagConValue", K::Text, "", "", {}, off},
      {"FlagConFaliure", K::Text, failure_label, "", {}, off}}},
    {"Acciones", "Acciones sobre objetos", "", {2, 3, 1},
     {{"AcObjCheck", K::Check, "Acción sobre objeto"},
      {"AcObj", K::Text, "", "", {}, off},
      {"AcObjAppear", K::Radio, "Aparece", "", {}, off, shown, 1},
      {"AcObjDisappear", K::Radio, "Desaparece", "", {}, off, shown, 0},
      {"AcObjAppearAT", K::Radio, "Aparece en locallidad", "", {}, off, shown, 2},
      {"AcObjAppearATLoc", K::Text, "", "", {}, off, hidden, 3}}},
    {"Acciones", "Acciones sobre flags", "", {1, 2, 3, 4},
     {{"AcFlgCheck", K::Check, "Acción sobre flag"},
      {"AcFlgNum", K::Text, "", "", {}, off},
      {"AcFlgAction", K::Combo, "", "", flag_actions, off},
      {"AcFlgValue", K::Text, "", "", {}, off}}},
    {"Acciones", "Acciones sobre conexiones", "", {1, 2, 3, 4},
     {{"AcConCheck", K::Check, "Acción sobre conexión"},
      {"AcConCon", K::Text, "", "", {}, off},
      {"AcConAction", K::Combo, "", "", connection_actions, off},
      {"AcConLoc", K::Text, "", "", {}, off, hidden}}},
    {"Generar", "General", "", {},
     {{"PuzzleTitle", K::Text, "Título del puzzle"},
      {"TextOnSuccess", K::Text, "Texto cuando se tiene éxito"}}},
    {"Generar", "Opciones avanzadas",
     "Si no entiendes lo que esto significa limítate a dejarlas desmarcadas.", {},
     {{"CheckAdditionalWords", K::Check, "Incluir palabras adicionales en entradas sin éxito"},
      {"CheckFlagConFirst", K::Check,
       "Evaluar condiciones de flag antes que de objeto en entradas sin éxito"}}},
};

const char* const tabs[] = {"Condiciones", "Acciones", "Generar"};

template <typename Visit>
void for_each_control(Visit visit) {
    for (const GroupSpec& group : groups) {
        if (group.rows.empty())
            for (const FieldSpec& field : group.fields) visit(QString::fromLatin1(field.name), field);
        for (int row : group.rows)
            for (const FieldSpec& field : group.fields) visit(row_name(field.name, row), field);
    }
}

}  // namespace

const std::vector<GroupSpec>& puzzle_groups() { return groups; }

const char* const* tab_captions() { return tabs; }

std::vector<PuzzleControl> puzzle_controls() {
    std::vector<PuzzleControl> controls;
    for_each_control([&](const QString& name, const FieldSpec& f) { controls.push_back({name, f.kind}); });
    return controls;
}

Puzzle start_puzzle() {
    Puzzle p;
    for_each_control([&](const QString& name, const FieldSpec& f) {
        switch (f.kind) {
        case FieldKind::Text: p.texts[name] = {QString(), f.enabled, !f.hidden}; break;
        case FieldKind::Check: p.checks[name] = false; break;
        case FieldKind::Radio: p.radios[name] = false; break;
        case FieldKind::Combo: p.combos[name] = -1; break;
        }
    });
    return p;
}
