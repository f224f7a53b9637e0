// The data entry keys: sequences of keys against the edit buffer, the current
// column and case, the data file's bytes and the header's case count.
#include "dataeditor/pantalla.h"
#include "dataeditor/teclas.h"
#include "datos_prueba.h"
#include "platform/fallas.h"
#include "project/datos_modificados.h"
#include "records/cambio_proyecto.h"

namespace orva::prueba {
namespace {

struct Tecla {
    int16_t codigo;
    int16_t shift = SinModificador;
};
using Teclas = std::vector<Tecla>;

Teclas Escribe(const std::string& t) {
    Teclas r;
    for (char c : t) r.push_back({static_cast<int16_t>(c == ' ' ? int{TeclaEspacio} : int{c})});
    return r;
}

// 8 columns: A at 1, B at 2-3, C at 4, D at 5, the multiple M at 6 and 7, column 8 free.
class TeclasDatos : public ConDatos {
protected:
    std::vector<int16_t> limpiezas;        // the modes of the cleaning runs asked for
    std::vector<int16_t> procesosLimpieza; // ProcesoActual during each run
    int automaticas = 0;

    void Proyecto(int casos) {
        std::vector<std::string> registros;
        for (int i = 1; i <= casos; ++i) registros.push_back("c" + std::to_string(i % 10) + "xxxxxz");
        AbreDatos(8, registros);
        DefineVariable(s, 1, "A", 1);
        DefineVariable(s, 2, "B", 2);
        DefineVariable(s, 4, "C", 1);
        DefineVariable(s, 5, "D", 1);
        DefineVariable(s, 6, "M", 1, "6 7");
        s.Proyecto.Estructura.GrupoMultiple[6] = 6;
        s.Proyecto.Estructura.GrupoMultiple[7] = 6;
        s.Sintaxis.Temp.CasoCalculado.assign(static_cast<size_t>(casos) + 1, true);
        s.Hooks.EjecutaClean = [this](Sesion& ses, int16_t modo, const std::vector<int32_t>& columnas) {
            limpiezas.push_back(modo);
            procesosLimpieza.push_back(ses.Ventana.ProcesoActual);
            EXPECT_EQ(columnas, std::vector<int32_t>{0});
        };
        s.Hooks.LimpiezaAutomatica = [this](Sesion&) { ++automaticas; };
        s.Ventana.ProcesoActual = 1;
    }
    // The sequence: groups "1 2 4" and "5 *| 6 7", with the settings given before them.
    void Secuenciador(const std::string& ajustes = "") {
        Secuencia(ajustes + "1 2 4\r\n5 *| 6 7");
        ASSERT_EQ(s.MensajeError, "");
    }
    void En(int caso, int columna) {
        s.Datos.CasoEditor = caso;
        s.Datos.ColumnaActual = columna;
        s.Datos.BufferEdicion.clear();
        MuestraDatos(s);
    }
    // Presses the keys in order; true when one of them asked to leave the editor.
    bool Pulsa(const Teclas& teclas) {
        bool sale = false;
        for (Tecla t : teclas) sale = Form_KeyDown(s, t.codigo, t.shift) || sale;
        return sale;
    }
    std::string Buffer() const { return s.Datos.BufferEdicion.substr(4); }
};

TEST_F(TeclasDatos, EscrituraYMovimientos) {
    struct Caso {
        const char* nombre;
        const char* ajustes;
        int columna;
        Teclas teclas;
        int columnaFinal;
        const char* buffer;   // the case's columns afterwards
        int pitidos = 0;
    } casos[] = {
        // A two-column field typed column by column; the cursor passes the blank to the next field.
        {"campo", "", 2, Escribe("12"), 4, "c12xxxxz"},
        {"ultima columna", "", 7, Escribe("9"), 7, "c1xxxx9z"},
        {"teclado numerico", "", 1, {{96 + 7}, {TeclaNumericoMenos}, {TeclaNumericoPunto}, {TeclaMenos}}, 5, "7-.-xxxz"},
        {"espacio y letras", "", 4, Escribe("A B"), 7, "c1xA Bxz"},
        // A PARAR separator stops the cursor, with a beep, on the column just typed.
        {"parar", "PARAR |\r\n", 5, Escribe("8"), 5, "c1xx8xxz", 1},
        {"parar y derecha", "PARAR |\r\n", 5, {{'8'}, {TeclaDerecha}}, 6, "c1xx8xxz", 1},
        {"izquierda", "", 3, {{TeclaIzquierda}}, 2, "c1xxxxxz"},
        {"izquierda dos veces", "", 3, {{TeclaIzquierda}, {TeclaIzquierda}}, 1, "c1xxxxxz"},
        {"izquierda en un grupo", "", 5, {{TeclaIzquierda}}, 4, "c1xxxxxz"},
        {"derecha", "", 1, {{TeclaDerecha}}, 2, "c1xxxxxz"},
        {"derecha al grupo", "", 4, {{TeclaDerecha}}, 5, "c1xxxxxz"},
        {"derecha al final", "", 7, {{TeclaDerecha}}, 7, "c1xxxxxz"},
        {"mayus derecha", "", 2, {{TeclaDerecha, ConMayusculas}}, 3, "c1xxxxxz"},
        {"mayus izquierda", "", 4, {{TeclaIzquierda, ConMayusculas}}, 3, "c1xxxxxz"},
        {"ctrl inicio", "", 7, {{TeclaInicio, ConControl}}, 1, "c1xxxxxz"},
        {"ctrl fin", "", 1, {{TeclaFin, ConControl}}, 7, "c1xxxxxz"},
        {"tab", "TAB |\r\n", 1, {{TeclaTab}}, 6, "c1xxxxxz"},
        {"tab sin marca adelante", "TAB |\r\n", 6, {{TeclaTab}}, 1, "c1xxxxxz"},
        {"enter", "", 2, {{TeclaEnter}}, 5, "c1xxxxxz"},
        {"enter a su marca", "ENTRAR |\r\n", 5, {{TeclaEnter}}, 6, "c1xxxxxz"},
        {"retroceso", "", 6, {{TeclaRetroceso}}, 5, "c1xxxxxz"},
        {"retroceso al grupo anterior", "", 5, {{TeclaRetroceso}}, 1, "c1xxxxxz"},
        {"retroceso a su marca", "ATRAS |\r\n", 7, {{TeclaRetroceso}}, 6, "c1xxxxxz"},
        {"ctrl derecha", "", 1, {{TeclaDerecha, ConControl}}, 2, "c1xxxxxz"},
        {"ctrl izquierda", "", 7, {{TeclaIzquierda, ConControl}}, 6, "c1xxxxxz"},
        // Shift with a letter or digit, Ctrl+Shift and Alt do nothing.
        {"mayus letra", "", 1, {{'A', ConMayusculas}, {'1', ConMayusculas}}, 1, "c1xxxxxz"},
        {"ctrl mayus", "", 1, {{TeclaDerecha, ConMayusculas | ConControl}, {'1', ConAlt}}, 1, "c1xxxxxz"},
        {"otra tecla", "", 1, {{TeclaF1 + 11}, {TeclaSuprimir}}, 1, "c1xxxxxz"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Proyecto(3);
        Secuenciador(c.ajustes);
        s.Datos.MeSaltoCol = 1;
        En(1, c.columna);
        ui.pitidos = 0;
        EXPECT_FALSE(Pulsa(c.teclas));
        EXPECT_EQ(s.Datos.ColumnaActual, c.columnaFinal);
        EXPECT_EQ(Buffer(), c.buffer);
        EXPECT_EQ(ui.pitidos, c.pitidos);
        EXPECT_EQ(s.Datos.CasoEditor, 1);
        // Nothing reaches the data file before the case is saved.
        EXPECT_EQ(ColumnasEnArchivo(1, 8), "c1xxxxxz");
        EXPECT_TRUE(ui.mensajes.empty());
    }
}

TEST_F(TeclasDatos, TabSinMarcas) {
    Proyecto(1);
    Secuenciador();
    En(1, 1);
    Pulsa({{TeclaTab}});
    EXPECT_EQ(ui.UltimoMensaje(), "No hay marcas asociadas al tabulador");
    EXPECT_EQ(s.Datos.ColumnaActual, 1);
}

TEST_F(TeclasDatos, SaltosEnOrdenDeEstructura) {
    // Fields separated by blank entries: Right goes to the next field, Ctrl+Right
    // passes them and stops at the next group start only.
    Proyecto(1);
    Secuencia(SecuenciaEstructura);
    s.Datos.MeSaltoCol = 1;
    En(1, 6);
    Pulsa({{TeclaDerecha}});
    EXPECT_EQ(s.Datos.ColumnaActual, 7);
    En(1, 1);
    Pulsa({{TeclaDerecha, ConControl}});
    EXPECT_EQ(s.Datos.ColumnaActual, 2);
    En(1, 6);
    Pulsa({{TeclaDerecha, ConControl}});
    EXPECT_EQ(s.Datos.ColumnaActual, 1);
    // MeSaltoCol 0: the Ctrl moves do nothing.
    s.Datos.MeSaltoCol = 0;
    En(1, 4);
    Pulsa({{TeclaDerecha, ConControl}, {TeclaIzquierda, ConControl}});
    EXPECT_EQ(s.Datos.ColumnaActual, 4);
}

TEST_F(TeclasDatos, MovimientosEntreCasos) {
    struct Caso {
        int casos;
        int desde;
        Tecla tecla;
        int hasta;
    } casos[] = {
        {12, 7, {TeclaArriba}, 6},  {12, 1, {TeclaArriba}, 1},   {12, 7, {TeclaAbajo}, 8},
        {12, 12, {TeclaAbajo}, 12}, {12, 7, {TeclaInicio}, 1},   {12, 7, {TeclaFin}, 12},
        {0, 1, {TeclaFin}, 1},      {12, 7, {TeclaRePag}, 7},    {12, 11, {TeclaRePag}, 1},
        {12, 1, {TeclaAvPag}, 11},  {12, 2, {TeclaAvPag}, 2},    {12, 7, {TeclaArriba, ConControl}, 6},
        {12, 11, {TeclaArriba, ConControl}, 1}, {12, 1, {TeclaAbajo, ConControl}, 11},
        {12, 11, {TeclaAbajo, ConControl}, 12}, {12, 12, {TeclaAbajo, ConControl}, 12},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(::testing::Message() << c.casos << " casos, de " << c.desde << " con " << c.tecla.codigo);
        Proyecto(c.casos);
        Secuenciador();
        En(c.desde, 1);
        Pulsa({c.tecla});
        EXPECT_EQ(s.Datos.CasoEditor, c.hasta);
        EXPECT_TRUE(ui.mensajes.empty());
    }
}

TEST_F(TeclasDatos, NoSeSaleDeUnCasoConCambios) {
    Proyecto(12);
    Secuenciador();
    En(7, 1);
    for (Tecla t : Teclas{{TeclaArriba}, {TeclaAbajo}, {TeclaFin}, {TeclaInicio}, {TeclaAbajo, ConControl}}) {
        Pulsa({{'9'}});
        ui.mensajes.clear();
        Pulsa({t});
        ASSERT_EQ(ui.mensajes.size(), 1u);
        EXPECT_EQ(ui.UltimoMensaje(),
                  "Esta operación no puede efectuarse porque se realizaron cambios en el cuestionario.\n"
                  "Antes debe grabar el cuestionario (F1) o descartar los cambios (ESC)");
        EXPECT_EQ(s.Datos.CasoEditor, 7);
        EXPECT_EQ(Buffer().substr(0, 1), "9");
    }
    EXPECT_TRUE(CambiosNoGrabados(s));
    EXPECT_EQ(ui.UltimoMensaje(), "Grabe o descarte los cambios realizados");
}

TEST_F(TeclasDatos, GrabarConF1) {
    // F1 on the new case of 10 cases stores case 11 and shows the new case 12 at the first column.
    Proyecto(10);
    Secuenciador();
    En(11, 4);
    Pulsa(Escribe("7"));
    Pulsa({{TeclaF1}});
    EXPECT_EQ(ColumnasEnArchivo(11, 8), "   7    ");
    EXPECT_EQ(LeeTodo(datos).substr(10 * 12, 4), "    ");
    EXPECT_EQ(CuentaCabecera(), 11.0f);
    EXPECT_EQ(s.Proyecto.NumCasos, 11.0f);
    EXPECT_EQ(s.Datos.CasoEditor, 12);
    EXPECT_EQ(s.Datos.ColumnaActual, 1);
    EXPECT_EQ(s.Datos.Label2, " Caso: NUEVO / 11");
    // Every cache learns that the data changed.
    EXPECT_EQ(s.Datos.DatosSinExportar, 1);
    EXPECT_EQ(s.Proyecto.TablasDesactualizadas, 1);
    EXPECT_EQ(s.Proyecto.EdicionDesactualizada, -1);
    EXPECT_EQ(s.Sintaxis.Temp.CasoCalculado.size(), 12u);

    // F1 on case 4 of 11 stores it and shows case 5; only case 4 is computed again.
    s.Proyecto.EdicionDesactualizada = 0;
    s.Sintaxis.Temp.CasoCalculado.assign(12, true);
    En(4, 1);
    Pulsa({{'Q'}, {TeclaF1}});
    EXPECT_EQ(ColumnasEnArchivo(4, 8), "Q4xxxxxz");
    EXPECT_EQ(CuentaCabecera(), 11.0f);
    EXPECT_EQ(s.Datos.CasoEditor, 5);
    EXPECT_EQ(s.Proyecto.EdicionDesactualizada, 0);
    EXPECT_FALSE(s.Sintaxis.Temp.CasoCalculado[4]);
    EXPECT_TRUE(s.Sintaxis.Temp.CasoCalculado[5]);
    EXPECT_TRUE(limpiezas.empty());
}

TEST_F(TeclasDatos, MasGrabaYLimpia) {
    Proyecto(3);
    Secuenciador();
    En(2, 1);
    Pulsa({{'Q'}, {TeclaMas}});
    EXPECT_EQ(ColumnasEnArchivo(2, 8), "Q2xxxxxz");
    EXPECT_EQ(s.Datos.CasoEditor, 2);
    EXPECT_EQ(s.Datos.ColumnaActual, 2);
    EXPECT_EQ(limpiezas, (std::vector<int16_t>{0}));
    EXPECT_EQ(procesosLimpieza, (std::vector<int16_t>{6}));
    EXPECT_EQ(s.Ventana.ProcesoActual, 1);
    EXPECT_EQ(s.Datos.ContadorLimpieza, 1);
    // The plus key of the main keyboard is the keypad's, with Ctrl and with Shift too.
    Pulsa({{'R'}, {TeclaMasTeclado, ConControl}});
    EXPECT_EQ(ColumnasEnArchivo(2, 8), "QRxxxxxz");
    EXPECT_EQ(limpiezas, (std::vector<int16_t>{0, 2}));
    Pulsa({{TeclaMasTeclado, ConMayusculas}, {TeclaMas, ConMayusculas}});
    EXPECT_EQ(automaticas, 2);
    EXPECT_EQ(limpiezas.size(), 2u);
}

TEST_F(TeclasDatos, RedefinicionDelTecladoNumerico) {
    Proyecto(3);
    Secuenciador("REDNUM / = F1 * = TAB + = A\r\nTAB |\r\n");
    En(1, 1);
    // Keypad "/" saves as F1; keypad "*" moves as Tab; keypad "+" types A, the main "+" still saves.
    Pulsa({{'W'}, {TeclaNumericoBarra}});
    EXPECT_EQ(ColumnasEnArchivo(1, 8), "W1xxxxxz");
    EXPECT_EQ(s.Datos.CasoEditor, 2);
    Pulsa({{TeclaNumericoPor}});
    EXPECT_EQ(s.Datos.ColumnaActual, 6);
    Pulsa({{TeclaMas}});
    EXPECT_EQ(Buffer(), "c2xxxAxz");
    Pulsa({{TeclaMasTeclado}});
    EXPECT_EQ(ColumnasEnArchivo(2, 8), "c2xxxAxz");
}

TEST_F(TeclasDatos, LimpiezaAutomatica) {
    Proyecto(3);
    Secuenciador();
    s.Datos.MeLimpiezaAutomatica = 1;
    En(1, 1);
    // Completing a single-answer field saves the case and runs the rules.
    Pulsa(Escribe("5"));
    EXPECT_EQ(ColumnasEnArchivo(1, 8), "51xxxxxz");
    EXPECT_EQ(limpiezas, (std::vector<int16_t>{0}));
    // Completing a column of a multiple group does not.
    En(1, 6);
    Pulsa(Escribe("6"));
    EXPECT_EQ(s.Datos.ColumnaActual, 7);
    EXPECT_EQ(limpiezas.size(), 1u);
    EXPECT_EQ(ColumnasEnArchivo(1, 8), "51xxxxxz");
    Pulsa({{TeclaEsc}});
    ui.mensajes.clear();

    // Enter saves and checks as "+" does.
    En(2, 1);
    Pulsa({{'E'}, {TeclaEnter}});
    EXPECT_EQ(ColumnasEnArchivo(2, 8), "E2xxxxxz");
    EXPECT_EQ(s.Datos.ColumnaActual, 5);

    // From the third check in a row the case is first examined again from the rule last reported.
    limpiezas.clear();
    En(3, 1);
    Pulsa({{TeclaInicio, ConControl}});   // a key that types nothing starts the count again
    Pulsa(Escribe("11"));
    Pulsa(Escribe("2"));
    Pulsa(Escribe("3"));
    EXPECT_EQ(limpiezas, (std::vector<int16_t>{0, 0, 1, 0}));
}

TEST_F(TeclasDatos, Escape) {
    Proyecto(3);
    Secuenciador();
    // A case without changes: Esc leaves the editor.
    En(2, 1);
    EXPECT_TRUE(Pulsa({{TeclaEsc}}));
    // The empty new case steps back to the last case; a second Esc leaves.
    En(4, 1);
    EXPECT_FALSE(Pulsa({{TeclaEsc}}));
    EXPECT_EQ(s.Datos.CasoEditor, 3);
    EXPECT_TRUE(Pulsa({{TeclaEsc}}));
    // Changes: OK restores the stored case, Cancel keeps what was typed.
    En(2, 1);
    Pulsa(Escribe("9"));
    ui.respuestas = {Respuesta::Cancelar};
    EXPECT_FALSE(Pulsa({{TeclaEsc}}));
    EXPECT_EQ(ui.UltimoMensaje(), "Se perderán los cambios realizados en este cuestionario");
    EXPECT_EQ(Buffer(), "92xxxxxz");
    ui.respuestas = {Respuesta::Aceptar};
    EXPECT_FALSE(Pulsa({{TeclaEsc}}));
    EXPECT_EQ(Buffer(), "c2xxxxxz");
    EXPECT_EQ(ColumnasEnArchivo(2, 8), "c2xxxxxz");
    EXPECT_FALSE(CambiosNoGrabados(s));
    // The new case with something typed: OK empties it.
    En(4, 1);
    Pulsa(Escribe("7"));
    ui.respuestas = {Respuesta::Aceptar};
    Pulsa({{TeclaEsc}});
    EXPECT_EQ(Buffer(), std::string(8, ' '));
    EXPECT_EQ(s.Proyecto.NumCasos, 3.0f);
}

TEST_F(TeclasDatos, DuranteLaLimpiezaSoloEscape) {
    Proyecto(3);
    Secuenciador();
    En(1, 1);
    s.Datos.MeProcesoEnCurso = -1;
    Pulsa({{'9'}, {TeclaF1}, {TeclaAbajo}});
    EXPECT_EQ(Buffer(), "c1xxxxxz");
    EXPECT_EQ(s.Datos.CasoEditor, 1);
    EXPECT_FALSE(Pulsa({{TeclaEsc}}));
    EXPECT_EQ(s.Datos.MeProcesoEnCurso, 0);
    EXPECT_EQ(ui.pitidos, 1);
}

TEST_F(TeclasDatos, CambiosNoGrabadosDelCasoNuevo) {
    Proyecto(3);
    Secuenciador();
    s.Datos.CasoEditor = 4;
    s.Datos.BufferEdicion.clear();
    EXPECT_FALSE(CambiosNoGrabados(s));
    En(4, 1);
    EXPECT_FALSE(CambiosNoGrabados(s));
    Pulsa(Escribe("1"));
    EXPECT_TRUE(CambiosNoGrabados(s));
    EXPECT_TRUE(ui.mensajes.size() == 1);
}

// A failure while appending leaves the count as the file is: never ahead of it.
TEST_F(TeclasDatos, GrabacionFallidaNoAdelantaLaCuenta) {
    Proyecto(10);
    Secuenciador();
    const std::string antes = LeeTodo(datos);
    En(11, 1);
    Pulsa(Escribe("8"));
    {
        LimiteArchivos limite(125);
        Pulsa({{TeclaF1}});
    }
    EXPECT_EQ(LeeTodo(datos), antes);
    EXPECT_EQ(CuentaCabecera(), 10.0f);
    EXPECT_EQ(s.Proyecto.NumCasos, 10.0f);
    EXPECT_EQ(s.Datos.CasoEditor, 11);
    EXPECT_EQ(Buffer().substr(0, 1), "8");
    EXPECT_NE(ui.UltimoMensaje().find("No se pudo grabar el cuestionario."), std::string::npos);

    // The header cannot be written after the record was: the record is taken back.
    s.Proyecto.Cabecera.Cierra();
    Pulsa({{TeclaF1}});
    EXPECT_EQ(LeeTodo(datos), antes);
    EXPECT_EQ(CuentaCabecera(), 10.0f);
    EXPECT_EQ(s.Proyecto.NumCasos, 10.0f);
    EXPECT_EQ(Buffer().substr(0, 1), "8");
}

// Records past the header's count (cases a crash left uncounted, or the start
// of one cut off): a new case saved with F1 goes after the counted ones and
// they stay after it, byte for byte. With each call of the save failing in
// turn: the failure says the case was not saved only when the file is as it
// was; or the save completes at the next open, and says so; never a tail
// written over, never a count that takes in another record.
TEST_F(TeclasDatos, UnCasoNuevoDejaLoQueHabiaMasAllaDeLaCuenta) {
    const struct {
        const char* nombre;
        std::string cola;
    } colas[] = {
        {"five whole records", "    c1yyyyyz" + std::string("wwwwc2zzzzzz") + "    c3yyyyyz" + "wwwwc4zzzzzz" +
                                   "    c5yyyyyz"},
        {"a record cut off", "wwwwc6z"},
    };
    for (const auto& [nombre, cola] : colas) {
        SCOPED_TRACE(nombre);
        std::string casos;
        auto prepara = [&] {
            Proyecto(10);
            Secuenciador();
            casos = LeeTodo(datos);
            s.Proyecto.Datos.Cierra();
            EscribeArchivo(datos, casos + cola);
            ASSERT_EQ(s.Proyecto.Datos.Abre(datos, true), "");
            En(11, 1);
            Pulsa(Escribe("8"));
            ui.mensajes.clear();
        };
        auto graba = [&](PlanFallas& plan) {
            InyeccionFallas inyeccion(plan);
            Pulsa({{TeclaF1}});
        };
        prepara();
        const std::string antes = casos + cola;
        PlanFallas medida;
        graba(medida);
        EXPECT_TRUE(ui.mensajes.empty()) << ui.UltimoMensaje();
        const std::string despues = casos + "    8       " + cola;
        EXPECT_EQ(LeeTodo(datos), despues);
        EXPECT_EQ(CuentaCabecera(), 11.0f);
        EXPECT_EQ(s.Datos.Label2, " Caso: NUEVO / 11");
        int viejos = 0, nuevos = 0;
        for (size_t llamada = 1; llamada <= medida.llamadas.size(); ++llamada) {
            const std::string donde = medida.llamadas[llamada - 1] + " failing";
            prepara();
            PlanFallas plan;
            plan.fallaEnLlamada = static_cast<int64_t>(llamada);
            graba(plan);
            const std::string dicho = ui.mensajes.empty() ? "" : ui.UltimoMensaje();
            if (dicho.find("No se pudo grabar el cuestionario.") != std::string::npos) {
                ++viejos;
                EXPECT_EQ(LeeTodo(datos), antes) << donde << "\n" << dicho;
                EXPECT_EQ(CuentaCabecera(), 10.0f) << donde;
                EXPECT_EQ(Buffer().substr(0, 1), "8") << donde << ": the typed case is kept";
                continue;
            }
            ++nuevos;
            if (dicho.find("se completará al abrir") != std::string::npos) {
                std::string completado;
                s.Proyecto.Cabecera.Cierra();
                EXPECT_EQ(CompletaCambioInterrumpido(carpeta.Ruta() / "PRUEB", completado), "") << donde;
                EXPECT_EQ(completado, "agregado de casos") << donde;
            } else if (!dicho.empty()) {
                // Complete: the disk did not confirm it, or the files could not be opened again after it.
                EXPECT_TRUE(dicho.find("aunque el disco no confirmó que quedara grabado") != std::string::npos ||
                            dicho.find("se completó: abra el proyecto de nuevo") != std::string::npos)
                    << donde << "\n" << dicho;
            }
            EXPECT_EQ(LeeTodo(datos), despues) << donde << "\n" << dicho;
            EXPECT_EQ(CuentaCabecera(), 11.0f) << donde << "\n" << dicho;
        }
        EXPECT_GT(viejos, 0);
        EXPECT_GT(nuevos, 0);
        std::vector<std::string> ocultos;
        for (const auto& e : fs::directory_iterator(carpeta.Ruta()))
            if (e.path().filename().string()[0] == '.') ocultos.push_back(e.path().filename().string());
        EXPECT_EQ(ocultos, std::vector<std::string>{});
    }
}

TEST(DatosModificados, UnaSolaMarca) {
    InteraccionGuion ui;
    Sesion s(ui);
    s.Proyecto.NumCasos = 3;
    s.Sintaxis.Temp.CasoCalculado.assign(4, true);
    MarcaDatosModificados(s, 2);
    EXPECT_EQ(s.Datos.DatosSinExportar, 1);
    EXPECT_EQ(s.Proyecto.TablasDesactualizadas, 1);
    EXPECT_EQ(s.Proyecto.EdicionDesactualizada, 0);
    EXPECT_EQ(s.Sintaxis.Temp.CasoCalculado, (std::vector<bool>{true, true, false, true}));
    s.Proyecto.NumCasos = 5;
    MarcaDatosModificados(s);
    EXPECT_EQ(s.Proyecto.EdicionDesactualizada, -1);
    EXPECT_EQ(s.Sintaxis.Temp.CasoCalculado.size(), 6u);
    EXPECT_FALSE(s.Sintaxis.Temp.CasoCalculado[5]);
}

} // namespace
} // namespace orva::prueba
