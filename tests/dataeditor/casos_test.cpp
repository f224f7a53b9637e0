// The editor's commands on whole cases: the text export and import, the record
// length, deleting and duplicating cases (also interrupted by a full disk), and
// the sort. Data bytes and the header's count are checked against records
// written by hand.
#include <cstring>
#include <functional>

#include "comun/copias_ajenas.h"
#include "comun/fallas_prueba.h"
#include "dataeditor/orden_casos.h"
#include "dataeditor/registros_editor.h"
#include "dataeditor/texto_casos.h"
#include "datos_prueba.h"
#include "platform/fallas.h"
#include "platform/rutas.h"
#include "project/verificacion.h"
#include "records/cambio_proyecto.h"

namespace orva::prueba {
namespace {

// Menu commands run here on a small project in a folder on disk, with a scripted user interface. A
// test opens the project, puts file choices, texts and button answers in the queues of `ui`, calls
// the command, then reads back the files, the session `s` and what `ui` recorded. A second fixture
// builds on this one with ten cases that can be told apart and optional bytes after them. Failure
// tests pass a fault plan to an injector or to a child process, then look for leftovers. Loops
// that rerun a command must clear the recorded messages, and reopen the project if the last run
// changed it.
class Casos : public ConDatos {
protected:
    // Records written by hand: a weight of four bytes (w0..w3 = 'a' + k), the columns, an extra zone "XY".
    static std::string Registro(int k, const std::string& columnas, int ancho) {
        // The resize pads a short text with blanks and cuts a long one, so a record takes 4 +
        // ancho + 2 bytes: 12 for six columns, 9 for three. The cut also lets the length tests
        // state what a narrowed record should hold.
        std::string c = columnas;
        c.resize(static_cast<size_t>(ancho), ' ');
        return std::string(4, static_cast<char>('a' + k)) + c + "XY";
    }
    // Weights follow the position from k = 0, so the first case carries "aaaa" and the second
    // "bbbb"; a record that is moved, lost or doubled shows in the bytes. The header count comes
    // from the size of the list, which may be empty.
    void AbreConPesos(int columnas, const std::vector<std::string>& casos) {
        std::string r;
        for (size_t k = 0; k < casos.size(); ++k) r += Registro(static_cast<int>(k), casos[k], columnas);
        Abre(columnas, static_cast<int>(casos.size()), r, 2);
        s.Proyecto.CodigoProyecto = "PRUEB";
        s.Proyecto.CarpetaProyecto = carpeta.Ruta();
        s.Ventana.ProcesoActual = 11;
        Secuencia(SecuenciaNatural);
        s.Datos.CasoEditor = 1;
        s.Datos.BufferEdicion.clear();
    }
    // Datos > Cargar of the file `entrada` under a fault plan.
    void CargaBajo(PlanFallas& plan, const fs::path& entrada) {
        // Old messages are dropped first, because the callers judge the outcome by the messages of
        // this load alone.
        ui.mensajes.clear();
        ui.archivosElegidos = {entrada};
        InyeccionFallas inyeccion(plan);
        MnuDatosCargar(s);
    }
    // A write that was cut off leaves a file whose name starts with a dot, so an empty list means
    // that nothing was left in the project folder. The names are returned rather than a count so
    // that a failed check can show them.
    std::vector<std::string> Ocultos() const {
        std::vector<std::string> r;
        for (const auto& e : fs::directory_iterator(carpeta.Ruta()))
            if (e.path().filename().string()[0] == '.') r.push_back(e.path().filename().string());
        return r;
    }
};

// The weight "aaaa" and the zone "XY" must not reach the text, while the padding does: "ab" comes
// out as six characters and the empty case as six blanks, each line closed by CR LF. The old file
// makes the command ask before it writes, hence two messages.
TEST_F(Casos, ExportaLasColumnasDeCadaCasoSinPesoNiZonaExtra) {
    AbreConPesos(6, {"123456", "ab", ""});
    const fs::path salida = carpeta.Ruta() / "casos.txt";
    EscribeArchivo(salida, "viejo");
    ui.archivosElegidos.push_back(salida);
    s.Datos.DatosSinExportar = 1;
    MnuDatosGuardar(s);
    EXPECT_EQ(LeeTodo(salida), "123456\r\nab    \r\n      \r\n");
    ASSERT_EQ(ui.mensajes.size(), 2u);
    EXPECT_EQ(ui.mensajes[0].texto, "El archivo " + salida.string() + " ya existe,\n¿ Desea reescribirlo ?");
    EXPECT_EQ(ui.UltimoMensaje(), "Exportación terminada");
    EXPECT_EQ(s.Datos.DatosSinExportar, 0);
    EXPECT_EQ(ui.selectores.back().titulo, "Exportar Texto Total");
    EXPECT_EQ(ui.selectores.back().filtro, "PRUEB*.txt|PRUEB*.txt");
}

TEST_F(Casos, UnaExportacionQueFallaDejaElArchivoAnteriorYLoDice) {
    AbreConPesos(6, {"123456", "ab"});
    const fs::path salida = carpeta.Ruta() / "casos.txt";
    EscribeArchivo(salida, "viejo");
    ui.archivosElegidos.push_back(salida);
    s.Datos.DatosSinExportar = 1;
    PlanFallas plan;
    // The whole export is 16 bytes, two lines of six columns plus CR LF, so a limit of 5 stops it
    // before the first line could be complete.
    plan.bytesHastaFalla = 5;
    {
        // The inner block ends the injection before the checks, so reading the files back does not
        // run under the fault plan.
        InyeccionFallas inyeccion(plan);
        MnuDatosGuardar(s);
    }
    EXPECT_EQ(LeeTodo(salida), "viejo");
    // Searching backwards from position 0 can match only at the very start, so this checks the
    // prefix and leaves the system's own error text open.
    EXPECT_EQ(ui.UltimoMensaje().rfind("Error durante la exportación: ", 0), 0u) << ui.UltimoMensaje();
    // The mark must survive the failure, or the session would treat the cases as exported when the
    // file still holds the old text.
    EXPECT_EQ(s.Datos.DatosSinExportar, 1);
    EXPECT_TRUE(Ocultos().empty());
}

// An export killed while it writes leaves its hidden copy beside the file; the
// next export of that file removes it.
TEST_F(Casos, LaExportacionSiguienteBorraLoQueDejoUnaCortada) {
    AbreConPesos(6, {"123456", "ab"});
    const fs::path salida = carpeta.Ruta() / "casos.txt";
    // Both queues are assigned rather than appended to, so the run in the child and the later one
    // in this process start from the same script.
    const auto exporta = [&] {
        ui.archivosElegidos = {salida};
        ui.respuestas = {Respuesta::Si};
        MnuDatosGuardar(s);
    };
    ASSERT_TRUE(CorreEnHijo(MuereEnByte(5), exporta));
    // Exactly one leftover has to exist at this point; otherwise the empty list at the end would
    // prove nothing about the clearing.
    EXPECT_EQ(Ocultos().size(), 1u);
    exporta();
    EXPECT_EQ(ui.UltimoMensaje(), "Exportación terminada");
    EXPECT_EQ(LeeTodo(salida), "123456\r\nab    \r\n");
    EXPECT_TRUE(Ocultos().empty());
}

// The export clears what a cut one left beside its file, and nothing that
// only looks like it.
TEST_F(Casos, LasCopiasQueNoSonDelProgramaQuedanJuntoALaExportacion) {
    AbreConPesos(6, {"123456", "ab"});
    const fs::path salida = carpeta.Ruta() / "casos.txt";
    EscribeArchivo(salida, "viejo");
    // Built before the export, so that its files already stand beside the target when the command
    // clears leftovers. An empty text from Revisa is the passing result.
    CopiasAjenas ajenas(salida);
    ui.archivosElegidos = {salida};
    ui.respuestas = {Respuesta::Si};
    MnuDatosGuardar(s);
    EXPECT_EQ(ui.UltimoMensaje(), "Exportación terminada");
    EXPECT_EQ(LeeTodo(salida), "123456\r\nab    \r\n");
    EXPECT_EQ(ajenas.Revisa(), "");
}

// The empty project is noticed before a file is asked for, which is why no selector may have been
// opened.
TEST_F(Casos, SinCasosNoHayNadaQueExportar) {
    AbreConPesos(6, {});
    MnuDatosGuardar(s);
    EXPECT_EQ(ui.UltimoMensaje(), "No hay datos grabados");
    EXPECT_TRUE(ui.selectores.empty());
}

// The text holds four lines: "abcdef", "x", an empty one closed by the lone CR, and "zz". The LF
// and CR in "\n\r" therefore count as two ends, not one. The empty line still becomes a case,
// twelve blanks long, and the count goes from 2 to 6.
TEST_F(Casos, ImportaLineasCompletasCortasYVaciasConCualquierFinDeLinea) {
    AbreConPesos(6, {"111111", "222222"});
    const std::string antes = LeeTodo(datos);
    const fs::path entrada = carpeta.Ruta() / "entrada.txt";
    // CR LF, LF alone (Linux), CR alone, and a last line without an end.
    EscribeArchivo(entrada, "abcdef\r\nx\n\rzz");
    ui.archivosElegidos.push_back(entrada);
    s.Datos.DatosSinExportar = 0;
    MnuDatosCargar(s);
    EXPECT_TRUE(ui.mensajes.empty()) << ui.UltimoMensaje();
    EXPECT_EQ(LeeTodo(datos), antes + "    abcdef  " + "    x       " + "            " + "    zz      ")
        << "the extra zone of an appended record is blank";
    EXPECT_EQ(CuentaCabecera(), 6.0f);
    EXPECT_EQ(s.Proyecto.NumCasos, 6.0f);
    // An import does not set this mark, unlike a deletion, which leaves it at 1.
    EXPECT_EQ(s.Datos.DatosSinExportar, 0);
    EXPECT_EQ(s.Proyecto.EdicionDesactualizada, -1);
    EXPECT_EQ(ui.selectores.back().titulo, "Importación de archivos de texto");
    EXPECT_EQ(ui.selectores.back().filtro,
              "*.txt |*.txt|*.dat |*.dat|*.asc |*.asc|PRUEB*.txt |PRUEB*.txt|PRUEB*.dat |PRUEB*.dat|"
              "PRUEB*.asc |PRUEB*.asc|*.* |*.*");
}

TEST_F(Casos, UnaLineaLargaNoImportaNadaYElArchivoVacioNoAgregaCasos) {
    AbreConPesos(6, {"111111"});
    const std::string antes = LeeTodo(datos);
    const fs::path largo = carpeta.Ruta() / "largo.txt", vacio = carpeta.Ruta() / "vacio.txt";
    EscribeArchivo(largo, "1\r\n2\r\n3\r\n4\r\n1234567\r\n6\r\n");
    EscribeArchivo(vacio, "");
    ui.archivosElegidos = {largo, carpeta.Ruta() / "no_existe.txt", std::nullopt};
    // With one case in the project, 2 is the position of the new case, so the return to 1 can be
    // seen.
    s.Datos.CasoEditor = 2;
    MnuDatosCargar(s);
    ASSERT_EQ(ui.mensajes.size(), 2u);
    EXPECT_EQ(ui.mensajes[0].texto,
              "El registro 5 del archivo a importar tiene 7 posiciones\ny la encuesta actual tiene  6 posiciones");
    EXPECT_EQ(ui.mensajes[1].texto, "No existe " + (carpeta.Ruta() / "no_existe.txt").string());
    EXPECT_EQ(LeeTodo(datos), antes);
    EXPECT_EQ(CuentaCabecera(), 1.0f);
    EXPECT_EQ(s.Datos.CasoEditor, 1) << "cancelling moves the editor to case 1";

    ui.mensajes.clear();
    ui.archivosElegidos = {vacio};
    MnuDatosCargar(s);
    EXPECT_TRUE(ui.mensajes.empty());
    EXPECT_EQ(LeeTodo(datos), antes);
    EXPECT_EQ(CuentaCabecera(), 1.0f);
}

// The 2000 new records need 24000 bytes at 12 each, so every limit falls short, the last by a
// single byte. Limits of 12 and 6000 bytes equal 1 and 500 whole records, where a partial append
// would look well formed; it must still be undone. The project is not reopened between rounds, so
// a failed load must also leave the session fit for the next.
TEST_F(Casos, UnaImportacionQueFallaAMitadNoAgregaNingunCaso) {
    AbreConPesos(6, {"111111"});
    const std::string antes = LeeTodo(datos);
    const fs::path entrada = carpeta.Ruta() / "entrada.txt";
    std::string lineas;
    for (int i = 0; i < 2000; ++i) lineas += "abcdef\r\n";
    EscribeArchivo(entrada, lineas);
    for (int64_t bytes : {0, 5, 12, 6000, 23999}) {
        PlanFallas plan;
        plan.bytesHastaFalla = bytes;
        CargaBajo(plan, entrada);
        EXPECT_EQ(LeeTodo(datos), antes) << bytes;
        EXPECT_EQ(CuentaCabecera(), 1.0f) << bytes;
        EXPECT_EQ(s.Proyecto.NumCasos, 1.0f) << bytes;
        ASSERT_EQ(ui.mensajes.size(), 1u) << bytes;
        EXPECT_NE(ui.UltimoMensaje().find("No se agregó ningún cuestionario"), std::string::npos) << bytes;
    }
}

// Records past the header's count (cases a crash left uncounted) or a last one
// cut off stay after the appended cases, byte for byte, as every rewrite keeps
// them. With each call failing in turn: nothing added, and said so; or the
// append completes at the next open, and said so; never a file without them.
TEST_F(Casos, CargarConservaLoQueHabiaMasAllaDeLaCuenta) {
    const fs::path entrada = carpeta.Ruta() / "entrada.txt";
    EscribeArchivo(entrada, "abcdef\r\nghij\r\n");
    // Weight and extra zone blank.
    const std::string nuevos = "    abcdef  " + std::string("    ghij    ");
    // Both tails lie past a header count of 1: two whole records of 12 bytes, or 5 bytes that hold
    // one weight and a single column.
    const struct {
        const char* nombre;
        std::string cola;
    } colas[] = {
        {"whole records", Registro(7, "x7", 6) + Registro(8, "x8", 6)},
        {"a record cut off", Registro(7, "x7", 6).substr(0, 5)},
    };
    for (const auto& [nombre, cola] : colas) {
        SCOPED_TRACE(nombre);
        std::string casos;
        // The session's data file is closed before its bytes are replaced and opened again
        // afterwards, so the command sees the tail. The header is not touched and keeps counting
        // one case.
        auto prepara = [&] {
            AbreConPesos(6, {"111111"});
            casos = LeeTodo(datos);
            s.Proyecto.Datos.Cierra();
            EscribeArchivo(datos, casos + cola);
            ASSERT_EQ(s.Proyecto.Datos.Abre(datos, true), "");
        };
        prepara();
        // This plan sets no failure. It records the calls a complete load makes, and that list
        // then fixes how many rounds the loop below needs and names the call that failed in each.
        PlanFallas medida;
        CargaBajo(medida, entrada);
        EXPECT_TRUE(ui.mensajes.empty()) << ui.UltimoMensaje();
        // New cases go between the counted ones and the tail. Placed after the tail, they would
        // not be the records that a count of 3 reaches.
        const std::string antes = casos + cola, despues = casos + nuevos + cola;
        EXPECT_EQ(LeeTodo(datos), despues);
        EXPECT_EQ(CuentaCabecera(), 3.0f);
        // Calls are numbered from 1 in the plan but from 0 in the list, hence the subtraction for
        // the name. The project is prepared again each time because the previous round may have
        // completed the append.
        for (size_t llamada = 1; llamada <= medida.llamadas.size(); ++llamada) {
            const std::string donde = medida.llamadas[llamada - 1] + " failing";
            prepara();
            PlanFallas plan;
            plan.fallaEnLlamada = static_cast<int64_t>(llamada);
            CargaBajo(plan, entrada);
            const std::string dicho = ui.mensajes.empty() ? "" : ui.UltimoMensaje();
            // The message decides which state is right. A refusal requires the old bytes and the
            // old count; any other outcome falls through to the check for the finished append.
            if (dicho.find("No se agregó ningún cuestionario") != std::string::npos) {
                EXPECT_EQ(LeeTodo(datos), antes) << donde;
                EXPECT_EQ(CuentaCabecera(), 1.0f) << donde;
                continue;
            }
            // Here the change was already decided when the call failed, so the test does what the
            // next open would do and completes it. The returned text is the error, empty when
            // there is none, and the name of the completed change comes back through the second
            // argument.
            if (dicho.find("se completará al abrir") != std::string::npos) {
                std::string completado;
                EXPECT_EQ(CompletaCambioInterrumpido(carpeta.Ruta() / "PRUEB", completado), "") << donde;
                EXPECT_EQ(completado, "agregado de casos") << donde;
            }
            EXPECT_EQ(LeeTodo(datos), despues) << donde << "\n" << dicho;
            EXPECT_EQ(CuentaCabecera(), 3.0f) << donde << "\n" << dicho;
        }
        EXPECT_EQ(Ocultos(), std::vector<std::string>{});
    }
}

// The bad answers cover both edges, text, a sign, and sizes such as 40000 that a signed 16-bit
// number could not hold. 0.4 is below 1 before and after rounding.
TEST_F(Casos, LongitudFueraDeRangoSeRechaza) {
    AbreConPesos(6, {"111111"});
    const std::string antes = LeeTodo(datos);
    for (const char* respuesta : {"0", "32001", "palabra", "40000", "-3", "1e9", "0.4"}) {
        ui.mensajes.clear();
        ui.textos = {respuesta};
        MnuEstructuraLongitud(s);
        ASSERT_EQ(ui.mensajes.size(), 1u) << respuesta;
        EXPECT_EQ(ui.UltimoMensaje(), "Ingrese un número entre 1 y 32000") << respuesta;
    }
    // The proposal is still the present width after seven refused answers, not the last of them.
    EXPECT_EQ(ui.defectosTexto.back(), "6");
    // The same length asks about adding no column; Cancelar changes nothing.
    ui.mensajes.clear();
    ui.textos = {"6"};
    ui.respuestas = {Respuesta::Cancelar};
    MnuEstructuraLongitud(s);
    EXPECT_EQ(ui.UltimoMensaje(), "Se agregarán 0 columnas");
    ui.textos = {"3.5"};   // half to even: 4
    ui.respuestas = {Respuesta::Cancelar};
    MnuEstructuraLongitud(s);
    EXPECT_EQ(ui.UltimoMensaje(), "Se eliminarán 2 columnas");
    EXPECT_EQ(LeeTodo(datos), antes);
}

// The field covers columns 2 to 4. "abcd" is one character too long, so there is a beep and the
// question returns with that text as its default. "x" is padded to the field's width and turns
// "111111" into "1x  11", leaving columns 1, 5 and 6 alone.
TEST_F(Casos, TextoEnElCampoActual) {
    AbreConPesos(6, {"111111"});
    DefineVariable(s, 2, "B", 3);
    Secuencia(SecuenciaNatural);
    s.Datos.ColumnaActual = 2;
    // The buffer starts empty, yet the first default is "111", so the command has to fetch the
    // current case itself.
    s.Datos.BufferEdicion.clear();
    ui.textos = {"abcd", "x"};
    MnuColumnaTexto(s);
    EXPECT_EQ(ui.defectosTexto, (std::vector<std::string>{"111", "abcd"}));
    EXPECT_EQ(ui.pitidos, 1);
    EXPECT_EQ(s.Datos.BufferEdicion.substr(4, 6), "1x  11");
    // An answer of blanks does not erase the field.
    ui.textos = {"   "};
    MnuColumnaTexto(s);
    EXPECT_EQ(s.Datos.BufferEdicion.substr(4, 6), "1x  11");
}

TEST_F(Casos, ExportacionParcialPorPosiciones) {
    AbreConPesos(4, {"1111", "2222", "3333"});
    const fs::path salida = carpeta.Ruta() / "parcial.txt";
    EXPECT_EQ(ArchivoTextoPropuesto(s), (carpeta.Ruta() / "PRUEB.TXT").string());
    struct Caso {
        bool todos;
        std::string lista;
        std::string contenido;   // "-": no file written
        std::string mensaje;
    };
    const std::vector<Caso> casos = {
        {false, "3 1/2", "3333\r\n1111\r\n2222\r\n", "Exportación terminada"},
        {false, "2 2", "2222\r\n2222\r\n", "Exportación terminada"},
        {false, "5/2", "", "Exportación terminada"},
        {false, "0", "-", "0: posición no válida\nLas posiciones deben estar entre 1 y 3"},
        {false, "1 4", "-", "4: posición no válida\nLas posiciones deben estar entre 1 y 3"},
        {false, "", "-", "Ingrese posiciones"},
        {true, "0", "1111\r\n2222\r\n3333\r\n", "Exportación terminada"},
    };
    for (const Caso& c : casos) {
        std::error_code ec;
        // Removing the file first lets its existence tell whether this very row wrote it.
        fs::remove(salida, ec);
        ui.mensajes.clear();
        s.Datos.DatosSinExportar = 1;
        const bool hecho = ExportaTextoParcial(s, c.todos, c.lista, salida.string());
        EXPECT_EQ(ui.UltimoMensaje(), c.mensaje) << c.lista;
        EXPECT_EQ(hecho, c.contenido != "-") << c.lista;
        if (c.contenido == "-") EXPECT_FALSE(fs::exists(salida)) << c.lista;
        else EXPECT_EQ(LeeTodo(salida), c.contenido) << c.lista;
        // Only the export of all questionnaires counts as the full export.
        EXPECT_EQ(s.Datos.DatosSinExportar, c.todos && hecho ? 0 : 1) << c.lista;
    }
    EXPECT_FALSE(ExportaTextoParcial(s, true, "", "  "));
    EXPECT_EQ(ui.UltimoMensaje(), "Archivo de salida no definido");
}

// Only the columns are cut, from six to four; weight and extra zone move along unchanged, which
// gives 10 bytes per record. The editor stood on column 6, which no longer exists, so it is
// brought back to the last one.
TEST_F(Casos, LongitudNuevaReescribeLosCasosYAjustaLaColumna) {
    AbreConPesos(6, {"123456", "abcdef"});
    EscribeArchivo(carpeta.Ruta() / "PRUEBR.QDX", "");
    s.Datos.ColumnaActual = 6;
    ui.textos = {"4"};
    ui.respuestas = {Respuesta::Aceptar};
    MnuEstructuraLongitud(s);
    EXPECT_EQ(ui.mensajes[0].texto, "Se eliminarán 2 columnas");
    EXPECT_EQ(LeeTodo(datos), "aaaa1234XYbbbbabcdXY");
    EXPECT_EQ(s.Proyecto.NumColumnas, 4.0f);
    EXPECT_EQ(s.Datos.ColumnaActual, 4);
}

// Ten cases "c01".."c10" of 3 columns, each with its own weight and extra zone.
class Registros : public Casos {
protected:
    // Caso(1) is "bbbbc01XY", nine bytes. The two digits start at column 2, where the sort test
    // defines its variable.
    std::string Caso(int k) const { return Registro(k, k < 10 ? "c0" + std::to_string(k) : "c10", 3); }
    // Tests also call this in the middle of a loop to bring back the ten cases after a command has
    // changed them.
    void SetUp() override { AbreConCola(""); }
    // The ten cases, and `cola` past them in the data file (the header counts ten).
    void AbreConCola(const std::string& cola) {
        std::string r;
        for (int k = 1; k <= 10; ++k) r += Caso(k);
        Abre(3, 10, r + cola, 2);
        s.Proyecto.CodigoProyecto = "PRUEB";
        s.Proyecto.CarpetaProyecto = carpeta.Ruta();
        s.Ventana.ProcesoActual = 11;
        Secuencia(SecuenciaNatural);
        En(1);
    }
    // Takes the case numbers in file order, so a gap stands for a deletion and a repeated number
    // for a copy.
    std::string Esperado(const std::vector<int>& casos) const {
        std::string r;
        for (int k : casos) r += Caso(k);
        return r;
    }
    // Case 11 is allowed too: it is the new case, one past the ten recorded.
    void En(int caso) {
        s.Datos.CasoEditor = caso;
        s.Datos.BufferEdicion.clear();
    }
};

TEST_F(Registros, EliminaUnTramoEnCualquierSentido) {
    struct Caso {
        int desde;
        std::string respuesta;
        std::vector<int> quedan;
        int casoEditor;
    };
    // From 10 to 4 the range is taken backwards and cases 4 to 10 go, after which the editor drops
    // to the last one left, 3. Deleting 3 to 5 leaves it on 3, now the old case 6. With none left
    // it stands on 1, the new case. Rounding 2.5 upwards would have removed case 3 as well.
    const std::vector<Caso> casos = {
        {10, "4", {1, 2, 3}, 3},
        {10, "10", {1, 2, 3, 4, 5, 6, 7, 8, 9}, 9},
        {3, "5", {1, 2, 6, 7, 8, 9, 10}, 3},
        {1, "10", {}, 1},
        {2, " 2.5 ", {1, 3, 4, 5, 6, 7, 8, 9, 10}, 2},   // rounded half to even: 2
    };
    for (const Caso& c : casos) {
        SetUp();
        ui.textos = {c.respuesta};
        En(c.desde);
        MnuCuestionarioEliminar(s);
        EXPECT_EQ(LeeTodo(datos), Esperado(c.quedan)) << c.desde << " " << c.respuesta;
        EXPECT_EQ(CuentaCabecera(), static_cast<float>(c.quedan.size()));
        EXPECT_EQ(s.Proyecto.NumCasos, static_cast<float>(c.quedan.size()));
        EXPECT_EQ(s.Datos.CasoEditor, c.casoEditor) << c.respuesta;
        EXPECT_EQ(s.Datos.DatosSinExportar, 1);
        EXPECT_EQ(s.Proyecto.EdicionDesactualizada, -1);
        EXPECT_TRUE(Ocultos().empty());
    }
}

// The first default is the current case and each later one is the answer just refused. The empty
// answer ends the command without a fourth message and without deleting anything.
TEST_F(Registros, EliminarPreguntaDeNuevoConLaRespuestaRechazada) {
    En(4);
    ui.textos = {"0", "11", "x", ""};
    MnuCuestionarioEliminar(s);
    ASSERT_EQ(ui.mensajes.size(), 3u);
    EXPECT_EQ(ui.mensajes[0].texto, "0 Caso fuera de rango");
    EXPECT_EQ(ui.mensajes[2].texto, "x Caso fuera de rango");
    EXPECT_EQ(ui.defectosTexto, (std::vector<std::string>{"4", "0", "11", "x"}));
    EXPECT_EQ(ui.preguntasTexto[0],
              "\nEliminar cuestionarios.\nDesde el ubicado en el registro 4\nHasta el ubicado en el registro:");
    EXPECT_EQ(LeeTodo(datos), Esperado({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    // On the new case nothing is asked.
    ui.preguntasTexto.clear();
    En(11);
    MnuCuestionarioEliminar(s);
    MnuCuestionarioInsertar(s);
    EXPECT_TRUE(ui.preguntasTexto.empty());
    EXPECT_EQ(CuentaCabecera(), 10.0f);
}

// The copy goes right behind its original, with the same weight and extra zone, and the editor
// stays on the original. Case 10 is tried first because there the copy becomes the last record;
// the copy of 2 has to shift records that follow it.
TEST_F(Registros, InsertaUnaCopiaDelCasoActualDetras) {
    En(10);
    MnuCuestionarioInsertar(s);
    EXPECT_EQ(LeeTodo(datos), Esperado({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 10}));
    EXPECT_EQ(CuentaCabecera(), 11.0f);
    EXPECT_EQ(s.Datos.CasoEditor, 10);
    En(2);
    MnuCuestionarioInsertar(s);
    EXPECT_EQ(LeeTodo(datos), Esperado({1, 2, 2, 3, 4, 5, 6, 7, 8, 9, 10, 10}));
    EXPECT_EQ(CuentaCabecera(), 12.0f);
    EXPECT_EQ(s.Proyecto.TablasDesactualizadas, 1);
}

TEST_F(Registros, UnFalloAMitadNoPierdeNiDuplicaCasos) {
    const std::string antes = LeeTodo(datos);
    // Deleting 3 to 7 leaves five records, 45 bytes, and duplicating one makes eleven, 99 bytes.
    // The limits run from nothing at all to beyond both sizes, and even 120 must end with the old
    // files intact.
    for (int64_t bytes : {0, 1, 17, 50, 85, 120}) {
        for (int operacion = 0; operacion < 2; ++operacion) {
            ui.mensajes.clear();
            // Only the deletion asks for a text. The queue is filled again each round so that an
            // insertion cannot leave an extra answer behind.
            ui.textos = {"7"};
            En(3);
            PlanFallas plan;
            plan.bytesHastaFalla = bytes;
            {
                InyeccionFallas inyeccion(plan);
                if (operacion == 0) MnuCuestionarioEliminar(s);
                else MnuCuestionarioInsertar(s);
            }
            EXPECT_EQ(LeeTodo(datos), antes) << bytes << " " << operacion;
            EXPECT_EQ(CuentaCabecera(), 10.0f);
            EXPECT_EQ(s.Proyecto.NumCasos, 10.0f);
            // The streamed part is evaluated only if the check fails, so the index is not applied
            // to an empty list.
            EXPECT_TRUE(Ocultos().empty()) << Ocultos()[0];
            ASSERT_EQ(ui.mensajes.size(), 1u);
            EXPECT_NE(ui.UltimoMensaje().find(operacion == 0 ? "No se eliminó ningún cuestionario"
                                                             : "No se insertó ningún cuestionario"),
                      std::string::npos);
        }
    }
    // The project still works: a deletion afterwards goes through.
    ui.textos = {"7"};
    En(3);
    MnuCuestionarioEliminar(s);
    EXPECT_EQ(LeeTodo(datos), Esperado({1, 2, 8, 9, 10}));
}

TEST_F(Registros, MatadoEnCadaPasoDejaLosCasosViejosONuevos) {
    const std::string antes = LeeTodo(datos);
    const std::string despues = Esperado({1, 2, 8, 9, 10});
    // Each round kills the child one step later, until a child gets through the whole deletion;
    // that round is checked too before the loop ends.
    for (int paso = 1;; ++paso) {
        SetUp();
        const bool muerto = CorreEnHijo(MuereEnPaso(paso), [this] {
            ui.textos = {"7"};
            En(3);
            MnuCuestionarioEliminar(s);
        });
        // What the next open finds: a decided change completes.
        std::string completado;
        // The deletion ran in the child, so this process still holds the data file open from
        // SetUp; it lets go before the completion may replace the file.
        s.Proyecto.Datos.Cierra();
        ASSERT_EQ(CompletaCambioInterrumpido(carpeta.Ruta() / "PRUEB", completado), "");
        const std::string d = LeeTodo(datos);
        const float cuenta = CuentaCabecera();
        // Data and count must belong together. Old records with a count of 5, or new ones with a
        // count of 10, would be a torn change.
        EXPECT_TRUE((d == antes && cuenta == 10.0f) || (d == despues && cuenta == 5.0f)) << "step " << paso;
        if (!muerto) break;
        // Keeps the loop from running forever if the child were killed at whatever step is asked
        // for.
        ASSERT_LT(paso, 20);
    }
}

// A data file that holds more records than its header counts (cases appended
// before a crash could count them, or the start of one cut off): deleting,
// duplicating and sorting cases keep those bytes, as they were, after the cases.
TEST_F(Registros, LoQueHayMasAllaDeLaCuentaQuedaTrasLosCasos) {
    // The commands are stored as functions because they have to run after the project is opened
    // again, which also puts the editor back on case 1.
    struct Orden {
        const char* nombre;
        std::function<void()> corre;
        std::vector<int> quedan;
    };
    // "-N" sorts downwards on the digits in columns 2 and 3, so the ten cases end up reversed. A
    // sort that took in the tail would put x12 and x11 ahead of c10.
    const std::vector<Orden> ordenes = {
        {"eliminar", [this] { ui.textos = {"7"}; En(3); MnuCuestionarioEliminar(s); }, {1, 2, 8, 9, 10}},
        {"insertar", [this] { En(4); MnuCuestionarioInsertar(s); }, {1, 2, 3, 4, 4, 5, 6, 7, 8, 9, 10}},
        {"ordenar", [this] { DefineVariable(s, 2, "N", 2); ui.textos = {"-N"}; MnuDatosOrdenar(s); },
         {10, 9, 8, 7, 6, 5, 4, 3, 2, 1}},
    };
    const std::string dosRegistros = Registro(11, "x11", 3) + Registro(12, "x12", 3);
    // One tail is two whole records, 18 bytes; the other is the first 6 of a record's 9 bytes.
    for (const std::string& cola : {dosRegistros, Registro(13, "x13", 3).substr(0, 6)}) {
        for (const Orden& o : ordenes) {
            AbreConCola(cola);
            ui.mensajes.clear();
            o.corre();
            EXPECT_TRUE(ui.mensajes.empty()) << o.nombre << ": " << ui.UltimoMensaje();
            EXPECT_EQ(LeeTodo(datos), Esperado(o.quedan) + cola) << o.nombre << " " << cola.size();
            EXPECT_EQ(CuentaCabecera(), static_cast<float>(o.quedan.size())) << o.nombre;
            // A data file longer than its count must pass the project's own check as well, since
            // the tail is kept on purpose.
            EXPECT_EQ(VerificaCabeceraYDatos(cabecera, datos), "") << o.nombre;
        }
    }
}

// A new record length over such a file: whole records past the count take it as
// the cases do; the start of one stays as it is while it is still the start of a
// record, else the change is refused before anything is written.
TEST_F(Registros, UnaLongitudNuevaAlcanzaLosRegistrosMasAllaDeLaCuenta) {
    EscribeArchivo(carpeta.Ruta() / "PRUEBR.QDX", "");
    // Builds the expected records at any width, for the ten cases and for 11 and 12 past the
    // count. At width 1 the texts shrink to "c" or "x".
    auto registros = [this](const std::vector<int>& casos, int ancho) {
        std::string r;
        for (int k : casos) r += Registro(k, k < 10 ? "c0" + std::to_string(k) : k == 10 ? "c10" : "x" + std::to_string(k), ancho);
        return r;
    };
    struct Caso {
        std::string cola;
        const char* columnas;
        std::string quedan;   // "" refused
    };
    // A record of three columns has 9 bytes, so both pieces are incomplete now. At five columns a
    // record has 11 bytes and at one column 7, which is what separates the 6-byte piece from the
    // 8-byte one.
    const std::string parte6 = Registro(13, "x13", 3).substr(0, 6), parte8 = Registro(13, "x13", 3).substr(0, 8);
    const std::vector<int> diez = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, doce = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    const std::vector<Caso> casos = {
        {registros({11, 12}, 3), "5", registros(doce, 5)},
        {registros({11, 12}, 3), "1", registros(doce, 1)},
        {parte6, "5", registros(diez, 5) + parte6},
        {parte6, "1", registros(diez, 1) + parte6},   // 6 bytes: still the start of a 7-byte record
        {parte8, "1", ""},                            // 8 bytes would be more than one 7-byte record
    };
    for (const Caso& c : casos) {
        AbreConCola(c.cola);
        const std::string antes = LeeTodo(datos);
        ui.mensajes.clear();
        ui.textos = {c.columnas};
        ui.respuestas = {Respuesta::Aceptar};
        MnuEstructuraLongitud(s);
        // A refusal must leave bytes, width and folder as they were; the message gives the size of
        // the piece and of the new record.
        if (c.quedan.empty()) {
            EXPECT_EQ(LeeTodo(datos), antes);
            EXPECT_EQ(s.Proyecto.NumColumnas, 3.0f);
            EXPECT_EQ(ui.UltimoMensaje(), "El archivo de datos " + TextoDeRuta(datos) +
                                              " tiene más registros de los que cuenta la cabecera (10 casos) y el "
                                              "último está incompleto (8 bytes): con registros de 7 bytes no se "
                                              "podría conservar\nLa longitud del cuestionario no cambió");
            EXPECT_TRUE(Ocultos().empty());
            continue;
        }
        EXPECT_EQ(LeeTodo(datos), c.quedan) << c.cola.size() << " " << c.columnas;
        // The count stays at ten even where twelve records were rewritten: a new length does not
        // turn uncounted records into cases.
        EXPECT_EQ(CuentaCabecera(), 10.0f);
        EXPECT_EQ(VerificaCabeceraYDatos(cabecera, datos), "");
    }
}

TEST_F(Registros, TarjetasPideCamposValidosYLlamaAlImportador) {
    // Slashes and blanks separate alike and runs of them count once, so three spellings give 1, 5,
    // 6, 7. The ranges 1/5 and 5/7 share just column 5, which is enough to overlap. In "a/5 6/b"
    // the message names b, not a.
    const std::vector<std::pair<std::string, std::string>> casos = {
        {"1/5 6/7", ""},
        {" 1 5   6 7 ", ""},
        {"1//5 6/7", ""},
        {"1/5 5/7", "Los rangos 1/5 y 5/7 se superponen"},
        {"0/5 6/7", "0/5 no es un rango para cuestionario"},
        {"1/5 6", "Tiene que haber 4 valores y hay 3"},
        {"1/101 6/7", "1/101 no es un rango para cuestionario"},
        {"1/5 8/7", "8/7 no es un rango para tarjeta"},
        {"a/5 6/b", "b no es un número"},
    };
    for (const auto& [respuesta, mensaje] : casos) {
        std::vector<double> campos;
        EXPECT_EQ(LeeCamposTarjetas(respuesta, campos), mensaje) << respuesta;
        if (mensaje.empty()) {
            EXPECT_EQ(campos, (std::vector<double>{1, 5, 6, 7})) << respuesta;
        }
    }
    std::vector<std::vector<int16_t>> llamadas;
    // The hook stands in for the importer and notes its arguments, so the test sees how often it
    // is called and with which fields, without importing a file.
    s.Hooks.ImportarTextoDirecto = [&](Sesion&, const std::string& arc, int16_t modo, int16_t c1, int16_t c2,
                                       int16_t t1, int16_t t2) {
        EXPECT_EQ(arc, "");
        llamadas.push_back({modo, c1, c2, t1, t2});
    };
    En(4);
    // The first answer overlaps and is offered again as the default; the importer must run just
    // once, with the second. The editor then goes from case 4 to 1.
    ui.textos = {"1/5 5/7", "1/5 6/7"};
    MnuDatosImportarFormatoTextoTarjetas(s);
    EXPECT_EQ(ui.mensajes.size(), 1u);
    EXPECT_EQ(ui.defectosTexto, (std::vector<std::string>{"", "1/5 5/7"}));
    EXPECT_EQ(llamadas, (std::vector<std::vector<int16_t>>{{1, 1, 5, 6, 7}}));
    EXPECT_EQ(s.Datos.CasoEditor, 1);
    // The last answer is offered the next time.
    ui.textos = {""};
    MnuDatosImportarFormatoTextoTarjetas(s);
    EXPECT_EQ(ui.defectosTexto.back(), "1/5 6/7");
    EXPECT_EQ(llamadas.size(), 1u);
}

} // namespace
} // namespace orva::prueba
