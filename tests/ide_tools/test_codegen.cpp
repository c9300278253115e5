// Puzzle code generation and the completeness checks, on the plain puzzle model.
#include <QtTest>

#include "PuzzleCodeGen.h"
#include "worked_example.h"

namespace {

void tick(Puzzle& p, const QString& check) { p.checks[check] = true; }
void set(Puzzle& p, const QString& field, const QString& text) { p.texts[field].text = text; }

Puzzle minimal() {
    Puzzle p = start_puzzle();
    set(p, "PuzzleTitle", "T");
    set(p, "Verb", "ABRIR");
    set(p, "Noun", "PUERTA");
    set(p, "TextOnSuccess", "Hecho.");
    return p;
}

const QStringList worked_example_lines = {
    ";****************************************************",
    ";Puzzle: La puerta del sótano",
    ";Generado automáticamente por Brelandix IDE",
    ";****************************************************",
    "ABRIR PUERTA",
    " NOTAT 5",
    " WRITE \"Aquí no hay ninguna puerta.\"",
    " DONE",
    "",
    "ABRIR PUERTA",
    " AT 5",
    " NOTCARR 3",
    " WRITE \"No tienes la llave.\"",
    " DONE",
    "",
    "ABRIR PUERTA",
    " AT 5",
    " NOTEQ 100 0",
    " WRITE \"La puerta ya está abierta.\"",
    " DONE",
    "",
    "ABRIR PUERTA; Solución del puzzle",
    " PREP CON",
    " AT 5",
    " EQ 100 0",
    " CARRIED 3",
    " LET 100 1",
    " SETEXIT _voc_NORTE 6",
    " WRITELN \"Abres la puerta con la llave.\"",
    " DONE",
    "",
    ";****************************************************",
};

// The lines of the success entry between its header and its WRITELN.
QStringList success_body(const Puzzle& p) {
    QStringList out;
    CodeGenSuccess(p, out);
    return out.mid(1, out.size() - 4);
}

QStringList failure_entries(const Puzzle& p) {
    QStringList out;
    CodeGenFailureOnLocation(p, out);
    CodeGenFaliureOnObjects(p, out);
    CodeGenFaliureOnFlags(p, out);
    return out;
}

}  // namespace

class TestCodeGen : public QObject {
    Q_OBJECT
private slots:
    void worked_example_line_for_line() {
        QCOMPARE(CodeGen(worked_example()), worked_example_lines);
    }

    void advanced_options_of_the_worked_example() {
        Puzzle p = worked_example();
        tick(p, "CheckAdditionalWords");
        const QStringList with_words = CodeGen(p);
        for (int header : {4, 10, 17}) {
            QCOMPARE(with_words[header], QString("ABRIR PUERTA"));
            QCOMPARE(with_words[header + 1], QString(" PREP CON"));
        }
        p = worked_example();
        tick(p, "CheckFlagConFirst");
        const QStringList flags_first = CodeGen(p);
        QCOMPARE(flags_first[5], QString(" NOTAT 5"));
        QCOMPARE(flags_first[11], QString(" NOTEQ 100 0"));
        QCOMPARE(flags_first[17], QString(" NOTCARR 3"));
        QCOMPARE(flags_first.mid(21), worked_example_lines.mid(21));
    }

    void bare_puzzle_is_banner_and_success_entry() {
        QCOMPARE(CodeGen(minimal()), QStringList({worked_example_lines[0], ";Puzzle: T",
                                                  worked_example_lines[2], worked_example_lines[3],
                                                  "ABRIR PUERTA; Solución del puzzle",
                                                  " WRITELN \"Hecho.\"", " DONE", "",
                                                  worked_example_lines[0]}));
    }

    void location_only() {
        Puzzle p = minimal();
        tick(p, "LocationCheck");
        set(p, "Location", "7");
        set(p, "TextOnFaliureLoc", "No aquí.");
        QCOMPARE(failure_entries(p),
                 QStringList({"ABRIR PUERTA", " NOTAT 7", " WRITE \"No aquí.\"", " DONE", ""}));
        QCOMPARE(success_body(p), QStringList({" AT 7"}));
    }

    // A condition of the object table (row 2) or the flag table (row 3): the condition and, in
    // the failure entry before its text, its opposite.
    void condition_lines_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("relation");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("success");
        QTest::addColumn<QString>("failure");
        QTest::newRow("lo llevamos") << "ObjCon" << "Condition" << 0 << " CARRIED 3" << " NOTCARR 3";
        QTest::newRow("puesto") << "ObjCon" << "Condition" << 1 << " WORN 3" << " NOTWORN 3";
        QTest::newRow("presente") << "ObjCon" << "Condition" << 2 << " PRESENT 3" << " ABSENT 3";
        QTest::newRow("ausente") << "ObjCon" << "Condition" << 3 << " ABSENT 3" << " PRESENT 3";
        QTest::newRow("en esta localidad") << "ObjCon" << "Condition" << 4 << " ISAT 3 '@38" << " ISNOTAT 3 '@38";
        QTest::newRow("en la localidad") << "ObjCon" << "Condition" << 5 << " ISAT 3 9" << " ISNOTAT 3 9";
        QTest::newRow("nothing selected") << "ObjCon" << "Condition" << -1 << "" << "";
        QTest::newRow("igual") << "FlagCon" << "Relation" << 0 << " EQ 11 2" << " NOTEQ 11 2";
        QTest::newRow("distinto") << "FlagCon" << "Relation" << 1 << " NOTEQ 11 2" << " EQ 11 2";
        QTest::newRow("mayor") << "FlagCon" << "Relation" << 2 << " GT 11 2" << " LE 11 2";
        QTest::newRow("menor") << "FlagCon" << "Relation" << 3 << " LT 11 2" << " GE 11 2";
    }
    void condition_lines() {
        QFETCH(QString, table);
        QFETCH(QString, relation);
        QFETCH(int, index);
        QFETCH(QString, success);
        QFETCH(QString, failure);
        const QString row = table == "ObjCon" ? "2" : "3";
        Puzzle p = minimal();
        tick(p, table + "Check" + row);
        set(p, "ObjConObj2", "3");
        set(p, "ObjConLocation2", "9");
        set(p, "FlagConFlag3", "11");
        set(p, "FlagConValue3", "2");
        set(p, table + "Faliure" + row, "F");
        p.combos[table + relation + row] = index;
        QStringList fail = {"ABRIR PUERTA", " WRITE \"F\"", " DONE", ""};
        if (!failure.isEmpty()) fail.insert(1, failure);
        QCOMPARE(failure_entries(p), fail);
        QCOMPARE(success_body(p), success.isEmpty() ? QStringList() : QStringList({success}));
    }

    void action_lines_in_row_and_table_order() {
        Puzzle p = minimal();
        for (int n : {3, 1, 2}) tick(p, row_name("AcObjCheck", n));
        set(p, "AcObj1", "4");
        p.radios["AcObjDisappear1"] = true;
        set(p, "AcObj2", "5");
        p.radios["AcObjAppear2"] = true;
        set(p, "AcObj3", "6");
        p.radios["AcObjAppearAT3"] = true;
        set(p, "AcObjAppearATLoc3", "12");
        for (int n = 1; n <= 4; ++n) {
            tick(p, row_name("AcFlgCheck", n));
            set(p, row_name("AcFlgNum", n), QString::number(20 + n));
            set(p, row_name("AcFlgValue", n), "1");
            p.combos[row_name("AcFlgAction", n)] = n - 1;  // row 4: index 3 writes nothing
            tick(p, row_name("AcConCheck", n));
            p.combos[row_name("AcConAction", n)] = n == 4 ? -1 : (n == 1);
        }
        set(p, "AcConCon1", "ñúñez");
        set(p, "AcConLoc1", "Sala");
        set(p, "AcConCon2", "sur");
        set(p, "AcConCon3", "Sur");
        set(p, "AcConCon4", "este");
        QCOMPARE(success_body(p),
                 QStringList({" DESTROY 4", " CREATE 5", " PLACE 6 12", " PLUS 21 1", " MINUS 22 1",
                              " LET 23 1", " SETEXIT _voc_ÑÚÑEZ Sala", " SETEXIT _voc_SUR 0",
                              " SETEXIT _voc_SUR 0"}));
    }

    void texts_go_in_unchanged() {
        Puzzle p = minimal();
        set(p, "Verb", " ABRIR ");
        set(p, "TextOnSuccess", "Dice \"hola\" ");
        tick(p, "AdverbCheck");
        set(p, "Adverb", "RAPIDO");
        tick(p, "Noun2Check");
        set(p, "Noun2", "LLAVE");
        QStringList out;
        CodeGenSuccess(p, out);
        QCOMPARE(out, QStringList({" ABRIR  PUERTA; Solución del puzzle", " ADVERB RAPIDO", " NOUN2 LLAVE",
                                   " WRITELN \"Dice \"hola\" \"", " DONE", ""}));
    }

    void connection_word_upper_case() {
        QCOMPARE(connection_word("ñandú ÿ µ ß"), QString("ÑANDÚ Ÿ µ ß"));
    }

    void ticked_row_without_selection_still_fails_alone() {
        Puzzle p = minimal();
        tick(p, "FlagConCheck1");
        set(p, "FlagConFaliure1", "F");
        QCOMPARE(failure_entries(p), QStringList({"ABRIR PUERTA", " WRITE \"F\"", " DONE", ""}));
        QCOMPARE(success_body(p), QStringList());
    }

    void checks_data() {
        QTest::addColumn<QStringList>("ticks");
        QTest::addColumn<QStringList>("texts");  // name=value
        QTest::addColumn<QString>("message");
        QTest::newRow("complete") << QStringList() << QStringList() << "";
        QTest::newRow("title") << QStringList() << QStringList({"PuzzleTitle="})
                               << "Es necesario un título de puzzle.";
        QTest::newRow("location text before location")
            << QStringList({"LocationCheck"}) << QStringList()
            << "Es necesario un texto a mostrar cuando la localidad no concuerde.";
        QTest::newRow("success") << QStringList() << QStringList({"TextOnSuccess="})
                                 << "Es necesario un texto a mostrar cuando haya éxito.";
        QTest::newRow("verb") << QStringList() << QStringList({"Verb="}) << "Es necesario un verbo.";
        QTest::newRow("blank verb is text") << QStringList() << QStringList({"Verb= "}) << "";
        QTest::newRow("noun") << QStringList() << QStringList({"Noun="}) << "Es necesario un nombre.";
        QTest::newRow("object name") << QStringList({"ObjConCheck2"}) << QStringList()
                                     << "Datos de la 2ª condicion de objeto incompletos. Falta nombre de objeto.";
        QTest::newRow("object failure") << QStringList({"ObjConCheck1"}) << QStringList({"ObjConObj1=3"})
                                        << "Datos de la 1ª condicion de objeto incompletos. Falta texto en caso de fallo.";
        QTest::newRow("hidden object location passes")
            << QStringList({"ObjConCheck1"}) << QStringList({"ObjConObj1=3", "ObjConFaliure1=F"}) << "";
        QTest::newRow("flag") << QStringList({"FlagConCheck3"}) << QStringList()
                              << "Datos de la 3ª condicion de flag incompletos. Falta flag.";
        QTest::newRow("flag value") << QStringList({"FlagConCheck1"}) << QStringList({"FlagConFlag1=5"})
                                    << "Datos de la 1ª condicion de flag incompletos. Falta valor.";
        QTest::newRow("flag failure") << QStringList({"FlagConCheck1"})
                                      << QStringList({"FlagConFlag1=5", "FlagConValue1=1"})
                                      << "Datos de la 1ª condicion de flag incompletos. Falta texto en caso de fallo.";
        QTest::newRow("objects before flags") << QStringList({"FlagConCheck1", "ObjConCheck3"}) << QStringList()
                                              << "Datos de la 3ª condicion de objeto incompletos. Falta nombre de objeto.";
        QTest::newRow("location") << QStringList({"LocationCheck"}) << QStringList({"TextOnFaliureLoc=x"})
                                  << "Si el puzzle está ligado a una localidad, debe especificar la localidad.";
        QTest::newRow("preposition") << QStringList({"PrepositionCheck"}) << QStringList() << "Falta preposición.";
        QTest::newRow("adverb") << QStringList({"AdverbCheck"}) << QStringList() << "Falta adverbio.";
        QTest::newRow("noun2") << QStringList({"Noun2Check"}) << QStringList() << "Falta segundo nombre.";
        QTest::newRow("object action") << QStringList({"AcObjCheck1"}) << QStringList()
                                       << "Datos de la 1ª accion de objeto incompletos. Falta objeto.";
        QTest::newRow("object action kind") << QStringList({"AcObjCheck2"}) << QStringList({"AcObj2=4"})
                                            << "Datos de la 2ª acción de objeto incompletos. Falta acción.";
        QTest::newRow("object action place") << QStringList({"AcObjCheck3", "AcObjAppearAT3"})
                                             << QStringList({"AcObj3=4"})
                                             << "Datos de la 3ª acción de objeto incompletos. Falta localidad.";
        QTest::newRow("flag action") << QStringList({"AcFlgCheck4"}) << QStringList()
                                     << "Datos de la 4ª acción de flag incompletos. Falta número de flag.";
        QTest::newRow("flag action value") << QStringList({"AcFlgCheck1"}) << QStringList({"AcFlgNum1=3"})
                                           << "Datos de la 1ª acción de flag incompletos. Falta valor.";
        QTest::newRow("connection") << QStringList({"AcConCheck2"}) << QStringList()
                                    << "Datos de la 2ª acción de conexiones incompletos. Falta direccion de conexión.";
        QTest::newRow("destroy needs no location") << QStringList({"AcConCheck1", "destruir"})
                                                   << QStringList({"AcConCon1=N"}) << "";
        QTest::newRow("create needs location") << QStringList({"AcConCheck1", "crear"})
                                               << QStringList({"AcConCon1=N"})
                                               << "Datos de la 1ª acción de conexiones incompletos. Falta localidad de destino.";
    }
    void checks() {
        QFETCH(QStringList, ticks);
        QFETCH(QStringList, texts);
        QFETCH(QString, message);
        Puzzle p = minimal();
        for (const QString& t : ticks) {
            if (t == "destruir" || t == "crear") p.combos["AcConAction1"] = t == "crear";
            else if (t.startsWith("AcObjAppear")) p.radios[t] = true;
            else tick(p, t);
        }
        for (const QString& t : texts) set(p, t.section('=', 0, 0), t.section('=', 1));
        QCOMPARE(puzzle_check(p), message);
    }

    void visible_empty_object_location_fails() {
        Puzzle p = minimal();
        tick(p, "ObjConCheck1");
        set(p, "ObjConObj1", "3");
        set(p, "ObjConFaliure1", "F");
        p.texts["ObjConLocation1"].visible = true;
        QCOMPARE(puzzle_check(p),
                 QString("Datos de la 1ª condicion de objeto incompletos. Falta localidad."));
    }
};

QTEST_APPLESS_MAIN(TestCodeGen)
#include "test_codegen.moc"
