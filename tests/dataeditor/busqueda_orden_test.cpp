// Finding and counting cases by a condition, checked against PSPP's SELECT IF
// over the same data file, and the sort checked against Python's stable sort.
#include <sstream>

#include "dataeditor/busqueda_casos.h"
#include "dataeditor/orden_casos.h"
#include "datos_prueba.h"
#include "platform/programas.h"

namespace orva::prueba {
namespace {

// Columns A (1), B (2) and C (3), digits 1 to 4, from a fixed generator.
class Busqueda : public ConDatos {
protected:
    static constexpr int kCasos = 60;
    void SetUp() override {
        std::vector<std::string> c;
        uint32_t x = 12345;
        for (int k = 0; k < kCasos; ++k) {
            std::string r;
            for (int j = 0; j < 3; ++j) {
                // The unsigned product wraps at 32 bits, so the sequence is the same on each run
                // and platform. From 12345 the first step gives 3554416254; shifted right by 16
                // that is 54236, and 54236 % 4 = 0, so the first record starts with '1'.
                x = x * 1103515245u + 12345u;
                r += static_cast<char>('1' + (x >> 16) % 4);
            }
            c.push_back(r);
        }
        AbreDatos(3, c);
        DefineVariable(s, 1, "A", 1);
        DefineVariable(s, 2, "B", 1);
        DefineVariable(s, 3, "C", 1);
        Secuencia(SecuenciaNatural);
    }
};

TEST_F(Busqueda, BuscaYCuentaComoSelectIfDePspp) {
    // Each pair holds the editor's condition and the same test in PSPP syntax. On the left a bare
    // number is a column, a slash makes a range, * is AND and binds tighter than +, which is OR,
    // and ~ negates. Two columns before the equals sign match when either holds the value. The
    // last pair matches no case, as the digits stop at 4.
    const std::vector<std::pair<std::string, std::string>> condiciones = {
        {"1 = 1/2", "a >= 1 AND a <= 2"},
        {"A = 1 * B = 2/3", "a = 1 AND b >= 2 AND b <= 3"},
        {"1 = 3 + 3 = 1 * 2 = 4", "a = 3 OR (c = 1 AND b = 4)"},
        {"~1 = 2", "NOT (a = 2)"},
        {"1 = 4 * ~3 = 1/2", "a = 4 AND NOT (c >= 1 AND c <= 2)"},
        {"1 2 = 4", "a = 4 OR b = 4"},
        {"1 = 9", "a = 9"},
    };
    // A record is 4 weight bytes followed by the 3 columns: LRECL is 7 and column 1 is read at
    // position 5.
    std::string job = "FILE HANDLE datos /NAME='PRUEBD.QDX' /MODE=IMAGE /LRECL=7.\n"
                      "DATA LIST FILE=datos FIXED /a 5 b 6 c 7.\n"
                      "COMPUTE n = $CASENUM.\n";
    std::string lista = "LIST n";
    for (size_t i = 0; i < condiciones.size(); ++i) {
        job += "COMPUTE f" + std::to_string(i) + " = (" + condiciones[i].second + ").\n";
        lista += " f" + std::to_string(i);
    }
    job += lista + ".\n";
    // And each count by SELECT IF and FREQUENCIES (which prints nothing for no case: 0 after its marker).
    for (size_t i = 0; i < condiciones.size(); ++i)
        job += "ECHO 'condicion " + std::to_string(i) + "'.\nTEMPORARY.\nSELECT IF (" + condiciones[i].second +
               ").\nFREQUENCIES VARIABLES=n /FORMAT=NOTABLE.\n";
    // TEMPORARY limits a SELECT IF to the FREQUENCIES after it. Without it the selections would
    // pile up, and later conditions would count within the cases left by earlier ones.
    EscribeArchivo(carpeta.Ruta() / "job.sps", job);
    const ResultadoPrograma r = EjecutaPrograma(
        {"pspp", {"-o", "out.csv", "-O", "format=csv", "--syntax-encoding=windows-1252", "job.sps"}, carpeta.Ruta(), ""},
        true);
    ASSERT_EQ(r.error, "") << "PSPP no se pudo ejecutar (scripts/dependencias.sh lo instala)";
    ASSERT_EQ(r.codigo, 0) << r.salida;
    // The rows of the listing: n, then one flag per condition.
    std::vector<std::vector<int>> marcas(condiciones.size());
    std::vector<int> cuentas;
    std::istringstream csv(LeeTodo(carpeta.Ruta() / "out.csv"));
    std::string linea;
    bool enLista = false;
    while (std::getline(csv, linea)) {
        // The echoed marker opens a count of 0, which the "N,Valid," line overwrites if it comes.
        // A condition without cases has no such line and keeps its 0, so counts and conditions
        // stay aligned by position.
        if (linea.rfind("condicion ", 0) == 0) {
            enLista = false;
            cuentas.push_back(0);
            continue;
        }
        if (linea.rfind("N,Valid,", 0) == 0 && !cuentas.empty()) {
            cuentas.back() = std::stoi(linea.substr(8));
            continue;
        }
        if (linea.rfind("Table: Data List", 0) == 0) {
            enLista = true;
            std::getline(csv, linea);   // the header
            continue;
        }
        // A blank line or another table's title ends the listing, so rows of the frequency tables
        // never reach the number parsing below, where std::stod would throw on text.
        if (!enLista || linea.empty() || linea.rfind("Table:", 0) == 0) {
            enLista = false;
            continue;
        }
        std::vector<double> campos;
        std::istringstream l(linea);
        for (std::string c; std::getline(l, c, ',');) campos.push_back(std::stod(c));
        ASSERT_EQ(campos.size(), condiciones.size() + 1) << linea;
        for (size_t i = 0; i < condiciones.size(); ++i)
            if (campos[i + 1] == 1) marcas[i].push_back(static_cast<int>(campos[0]));
    }
    ASSERT_EQ(cuentas.size(), condiciones.size());
    for (size_t i = 0; i < condiciones.size(); ++i) {
        const std::string& c = condiciones[i].first;
        // PSPP's two answers, the flags and the selected count, must agree first; a misread CSV
        // shows up here and not as a fault of the editor's search.
        EXPECT_EQ(static_cast<int>(marcas[i].size()), cuentas[i]) << c;
        ui.mensajes.clear();
        // The prepared condition stays in the session, and the counting and searching calls below
        // take it from there, so this must come before them.
        ASSERT_TRUE(PreparaBusqueda(s, c)) << c;
        EXPECT_EQ(CuentaCasos(s), cuentas[i]) << c;
        // Mostrar todos from the first case walks the matches in order, then wraps to the first.
        std::vector<int> vistos;
        // BuscaConVuelta looks past the case it is given, so 0 starts at case 1 and passing the
        // last match moves on. With matches 3 and 8 the calls go 0 to 3, 3 to 8, then 8 back to 3
        // with a beep.
        int32_t desde = 0;
        // The previous condition's wrap left a beep in the counter.
        ui.pitidos = 0;
        for (size_t paso = 0; paso < marcas[i].size(); ++paso) {
            const Hallazgo h = BuscaConVuelta(s, desde);
            ASSERT_FALSE(h.error);
            vistos.push_back(h.caso);
            desde = h.caso;
        }
        EXPECT_EQ(vistos, marcas[i]) << c;
        EXPECT_EQ(ui.pitidos, 0) << c;
        if (marcas[i].empty()) {
            EXPECT_EQ(BuscaConVuelta(s, 0).caso, 0);
            EXPECT_EQ(TextoCuenta(0), "NO HAY CUESTIONARIOS EN ESTE FILTRO");
            continue;
        }
        EXPECT_EQ(BuscaConVuelta(s, desde).caso, marcas[i][0]) << c;
        EXPECT_EQ(ui.pitidos, 1) << "the wrap beeps";
        // Ir al primero from the last match's successor finds nothing; from a match, itself.
        EXPECT_EQ(BuscaDesde(s, marcas[i].back() + 1).caso, 0);
        // Unlike BuscaConVuelta, BuscaDesde includes its starting case and does not wrap.
        EXPECT_EQ(BuscaDesde(s, marcas[i].back()).caso, marcas[i].back());
        EXPECT_TRUE(ui.mensajes.empty()) << ui.UltimoMensaje();
    }
}

TEST_F(Busqueda, UnaCondicionQueNoCompilaDiceSuMensaje) {
    EXPECT_FALSE(PreparaBusqueda(s, "ZZZ = 1"));
    ASSERT_EQ(ui.mensajes.size(), 1u);
    EXPECT_NE(ui.UltimoMensaje().find("no es una variable"), std::string::npos) << ui.UltimoMensaje();
    EXPECT_EQ(s.MensajeError, "");
    // Filtro > Siguiente with it: the message, and the editor stays.
    ui.mensajes.clear();
    s.Datos.CasoEditor = 5;
    s.Datos.MeFiltro = "ZZZ = 1";
    MnuFiltroSiguiente(s);
    ASSERT_EQ(ui.mensajes.size(), 1u);
    EXPECT_EQ(s.Datos.CasoEditor, 5);
}

TEST_F(Busqueda, SiguienteVaAlProximoCasoYSeQuedaEnElUltimo) {
    s.Datos.MeFiltro = "2 = 4";
    s.Datos.CasoEditor = 1;
    std::vector<int32_t> vistos;
    // The first message ends the walk; the bound of kCasos stops it should the search wrap and
    // never report the end.
    for (int i = 0; i < kCasos && ui.mensajes.empty(); ++i) {
        MnuFiltroSiguiente(s);
        if (ui.mensajes.empty()) vistos.push_back(s.Datos.CasoEditor);
    }
    ASSERT_FALSE(vistos.empty());
    EXPECT_EQ(ui.UltimoMensaje(), "Cuestionario no encontrado");
    EXPECT_EQ(s.Datos.CasoEditor, vistos.back());
    EXPECT_EQ(s.Datos.ColumnaActual, 2);
    // The walk starts after case 1, so a match there is missing from vistos and is added by
    // reading column 2 from the file. This generator puts '1' there, so the term is 0.
    EXPECT_EQ(TextoCuenta(static_cast<int32_t>(vistos.size()) + (ColumnasEnArchivo(1, 3)[1] == '4' ? 1 : 0)),
              "HAY " + std::to_string(*CuentaCasos(s)) + " CUESTIONARIOS EN ESTE FILTRO");
}

// Sort: keys A (columns 1-2, some blank) and B (column 3), each record with its own weight bytes.
class Orden : public ConDatos {
protected:
    void SetUp() override {
        std::string r;
        uint32_t x = 777;
        for (int k = 0; k < 300; ++k) {
            x = x * 1103515245u + 12345u;
            // A is blank for 0 to 2 and otherwise 3 to 22, right-aligned; B is blank or 1 to 4.
            // That allows at most 21 * 5 = 105 key pairs for 300 records, so ties are certain.
            const uint32_t a = (x >> 16) % 23, b = (x >> 8) % 5;
            std::string columnas = a < 3 ? std::string("  ") : (a < 10 ? " " : "") + std::to_string(a);
            columnas += b == 0 ? std::string(" ") : std::to_string(b);
            columnas += static_cast<char>('A' + k % 26);
            // Weight byte and letter together differ in all 300 records: they would repeat only
            // after 251 * 26 = 6526. A swap between records with equal keys is therefore visible,
            // and so is a weight parted from its columns.
            r += std::string(4, static_cast<char>(k % 251)) + columnas;
        }
        Abre(4, 300, r);
        s.Ventana.ProcesoActual = 11;
        DefineVariable(s, 1, "A", 2);
        DefineVariable(s, 3, "B", 1);
        Secuencia(SecuenciaNatural);
    }
};

TEST_F(Orden, OrdenaComoElOrdenEstableDePythonConLosVaciosAlFinal) {
    const std::string antes = LeeTodo(datos);
    EscribeArchivo(carpeta.Ruta() / "antes.bin", antes);
    // Column 1 sits at byte index 4, hence the 3 + col. Descending order negates the value instead
    // of reversing the sort, which keeps ties in file order and blanks last: 7 becomes (0, -7), a
    // blank (1, 0).
    const char* guion = R"(import sys
d = open(sys.argv[1], 'rb').read()
r = [d[i:i + 8] for i in range(0, len(d), 8)]
def clave(rec, col, ancho, desc):
    t = rec[3 + col:3 + col + ancho].strip()
    if not t:
        return (1, 0)
    v = int(t)
    return (0, -v if desc else v)
r = sorted(r, key=lambda x: clave(x, 1, 2, True) + clave(x, 3, 1, False))
open(sys.argv[2], 'wb').write(b''.join(r))
)";
    EscribeArchivo(carpeta.Ruta() / "orden.py", guion);
    const ResultadoPrograma p =
        EjecutaPrograma({"/usr/bin/python3", {"orden.py", "antes.bin", "esperado.bin"}, carpeta.Ruta(), ""}, true);
    ASSERT_EQ(p.codigo, 0) << p.salida;
    // The scripted answer sorts by A descending, given by name, then by column 3, which is B,
    // ascending.
    ui.textos = {"-A 3"};
    // Starting away from case 1 lets the check below show that the sort moves the editor there.
    s.Datos.CasoEditor = 7;
    MnuDatosOrdenar(s);
    EXPECT_TRUE(ui.mensajes.empty()) << ui.UltimoMensaje();
    EXPECT_EQ(ui.defectosTexto[0], "1");
    EXPECT_EQ(ui.preguntasTexto[0], "Escriba la lista de columnas por las que quiere ordenar.\nSi quiere ordenar de "
                                    "mayor a menor, escriba la columa con un menos (-) adelante.");
    const std::string esperado = LeeTodo(carpeta.Ruta() / "esperado.bin");
    ASSERT_EQ(esperado.size(), antes.size());
    EXPECT_TRUE(LeeTodo(datos) == esperado);
    EXPECT_EQ(CuentaCabecera(), 300.0f);
    EXPECT_EQ(s.Datos.CasoEditor, 1);
    EXPECT_EQ(s.Proyecto.EdicionDesactualizada, -1);
}

TEST_F(Orden, IdentificadoresGrandesNoEmpatan) {
    std::string r;
    // 16777217 is 2^24 + 1, which a 4-byte float rounds to 16777216. Keys held as floats would tie
    // the first two records and leave 016777217 in front.
    for (const char* id : {"016777217", "016777216", "016777218", "         ", "016777216"})
        r += std::string("    ") + id;
    Abre(9, 5, r);
    DefineVariable(s, 1, "ID", 9);
    Secuencia(SecuenciaNatural);
    ui.textos = {"1"};
    MnuDatosOrdenar(s);
    EXPECT_EQ(LeeTodo(datos), std::string("    016777216") + "    016777216" + "    016777217" + "    016777218" +
                                  "             ");
}

TEST_F(Orden, ClavesRechazadasNoCambianNada) {
    const std::string antes = LeeTodo(datos);
    // The message drops the leading minus, and a valid first key does not lead to a partial sort
    // when a later one is refused.
    for (const auto& [respuesta, mensaje] : std::vector<std::pair<std::string, std::string>>{
             {"5", "5 columna fuera de rango "},
             {"-7", "7 columna fuera de rango "},
             // Past a 4-byte real, past a double (read as 0): told as written.
             {"-1e39", "1e39 columna fuera de rango "},
             {"99999999999", "99999999999 columna fuera de rango "},
             {"-1e400", "1e400 columna fuera de rango "},
             // A word, a mark, a range: told as written.
             {"1 CLAVEE", "CLAVEE columna fuera de rango "},
             {"1 -", "- columna fuera de rango "},
             {"1 *", "* columna fuera de rango "},
             {"2/9", "2/9 columna fuera de rango "},
             {"@N", "Las variables especiales (@) no sirven para ordenar"},
             {"1 -@W", "Las variables especiales (@) no sirven para ordenar"}}) {
        ui.mensajes.clear();
        ui.textos = {respuesta};
        MnuDatosOrdenar(s);
        EXPECT_EQ(ui.UltimoMensaje(), mensaje) << respuesta;
    }
    ui.textos = {""};
    MnuDatosOrdenar(s);
    // The file is not restored between answers, so this one comparison covers the refused keys and
    // the empty answer alike.
    EXPECT_EQ(LeeTodo(datos), antes);
}

TEST_F(Orden, SinCasosNoSeOrdenaNada) {
    Abre(4, 0, "    zzzz");   // a record past the count is not a case, and it stays
    ui.textos = {"1"};
    MnuDatosOrdenar(s);
    EXPECT_EQ(LeeTodo(datos), "    zzzz");
    EXPECT_EQ(CuentaCabecera(), 0.0f);
}

} // namespace
} // namespace orva::prueba
