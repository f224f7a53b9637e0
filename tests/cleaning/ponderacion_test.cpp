// The weighting run over twelve cases written by hand. Columns: SEXO (1), EDAD
// (2), ZONA (3), the factor FW (4-5), V (6, blank in case 11), Z (7, "@" = 0 for
// the men) and C (8, "@" everywhere):
//
//  case  SEXO EDAD ZONA FW  V  Z  C    stored weight before the run
//    1     1    1    1  10  1  @  @    0.25
//    2     1    2    1  20  1  @  @    0.5
//    3     1    3    2  10  1  @  @    (blank bytes)
//    4     1    1    2  15  1  @  @    1
//    5     1    2    1  10  1  @  @    1.25
//    6     2    1    2  10  1  1  @    1.5
//    7     2    2    1  20  1  1  @    1.75
//    8     2    3    2  30  1  1  @    2
//    9     2    1    1  10  1  1  @    2.25
//   10     2    2    2  10  1  1  @    2.5
//   11     2    3    1  10     1  @    2.75
//   12     2    1    2  10  1  1  @    3
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cmath>
#include <csignal>
#include <algorithm>
#include <functional>
#include <random>

#include "cleaning/ponderacion_lectura.h"
#include "platform/numeros.h"
#include "proyecto_ponderacion.h"

namespace orva::prueba {
namespace {

const std::vector<std::string> kColumnas = {"111101@@", "121201@@", "132101@@", "112151@@",
                                            "121101@@", "2121011@", "2212011@", "2323011@",
                                            "2111011@", "2221011@", "23110 1@", "2121011@"};

class Ponderacion : public ConProyectoPonderacion {
protected:
    void SetUp() override {
        std::vector<std::pair<std::string, std::string>> casos;
        for (size_t c = 0; c < kColumnas.size(); ++c)
            casos.emplace_back(c == 2 ? std::string("    ") : BytesPeso(0.25f * static_cast<float>(c + 1)), kColumnas[c]);
        Crea(8, casos,
             {{"SEXO", 1, 1}, {"EDAD", 2, 1}, {"ZONA", 3, 1}, {"FW", 4, 2}, {"V", 6, 1}, {"Z", 7, 1}, {"C", 8, 1}});
        antes_ = Datos();
    }
    // Column `columna` (1-based) of case c as written above.
    static char Col(int c, int columna) { return kColumnas[static_cast<size_t>(c - 1)][static_cast<size_t>(columna - 1)]; }
    // The weighted percentage of the cases with `valor` in `columna` among the cases that pass `alcance`.
    double Porcentaje(int columna, char valor, const std::function<bool(int)>& alcance = [](int) { return true; }) {
        double parte = 0, total = 0;
        for (int c = 1; c <= Casos(); ++c) {
            if (!alcance(c)) continue;
            total += Peso(c);
            if (Col(c, columna) == valor) parte += Peso(c);
        }
        return parte * 100 / total;
    }
    double Suma() {
        double t = 0;
        for (int c = 1; c <= Casos(); ++c) t += Peso(c);
        return t;
    }
    // Every byte of the data file but the weight bytes is as written.
    void SoloCambiaronLosPesos() {
        const std::string d = Datos();
        ASSERT_EQ(d.size(), antes_.size());
        for (size_t c = 0; c < kColumnas.size(); ++c) EXPECT_EQ(d.substr(c * 12 + 4, 8), antes_.substr(c * 12 + 4, 8));
    }
    std::string antes_;
};

TEST_F(Ponderacion, DosCeldasConvergenALaMitadYLosPesosSumanLaPoblacion) {
    Corre("POBLACION 1000\r\nY (1=1)(1=2),E 1 1");
    EXPECT_TRUE(guion.mensajes.empty()) << guion.UltimoMensaje();
    // Read back from the data bytes: the five men share 500, the seven women 500.
    for (int c = 1; c <= 5; ++c) EXPECT_NEAR(Peso(c), 100.0, 1e-3) << c;
    for (int c = 6; c <= 12; ++c) EXPECT_NEAR(Peso(c), 500.0 / 7, 1e-3) << c;
    for (int c = 2; c <= 5; ++c) EXPECT_EQ(Peso(c), Peso(1));
    EXPECT_NEAR(Suma(), 1000, 1e-3);
    SoloCambiaronLosPesos();
    EXPECT_EQ(guion.paneles[3], "Preparado");
    EXPECT_EQ(guion.paneles[4], " ");
    EXPECT_EQ(s.Ventana.DetenerPonderacion, -1);
    EXPECT_EQ(s.Tablas.ColumnaPonderacion, 0);
}

TEST_F(Ponderacion, LasMetasSonProporciones) {
    Corre("Y (1=1)(1=2),E 30 70");
    const std::string treinta = Datos();
    EXPECT_NEAR(Porcentaje(1, '1'), 30, 1e-3);
    EXPECT_NEAR(Suma(), 12, 1e-4);   // no POBLACION: the number of cases
    Corre("Y (1=1)(1=2),E 3 7");
    EXPECT_EQ(Datos(), treinta);
}

TEST_F(Ponderacion, DosGruposYElTextoDeLasIteraciones) {
    bool marcado = false;
    guion.alCeder = [&] { marcado = s.Ventana.ProcesoEnCurso; };
    Corre("Y (1=1)(1=2),E 1 1\r\nY (2=1)(2=2)(2=3),E 2 1 1");
    EXPECT_TRUE(guion.mensajes.empty()) << guion.UltimoMensaje();
    EXPECT_TRUE(marcado);
    EXPECT_FALSE(s.Ventana.ProcesoEnCurso);
    EXPECT_NEAR(Porcentaje(1, '1'), 50, 1e-3);
    EXPECT_NEAR(Porcentaje(2, '1'), 50, 1e-3);
    EXPECT_NEAR(Porcentaje(2, '2'), 25, 1e-3);
    // Each group statement is loaded, then every iteration shows complete passes and the last difference.
    const std::vector<std::string>& e = guion.estados;
    auto carga = std::find(e.begin(), e.end(), "3:Carga variable");
    ASSERT_LT(carga + 7, e.end());
    EXPECT_EQ(carga[1], "4:1 / 2");
    EXPECT_EQ(carga[2], "3:Carga variable");
    EXPECT_EQ(carga[3], "4:2 / 2");
    EXPECT_EQ(carga[4], "3:Iteración 0.5");
    EXPECT_EQ(carga[5], "4:0.000");
    ASSERT_EQ(carga[8], "3:Iteración 1.5");
    EXPECT_NE(carga[9], "4:0.000");
}

TEST_F(Ponderacion, FiltrosYCondicionRLimitanElAlcanceDeUnGrupo) {
    const auto zona1 = [](int c) { return Col(c, 3) == '1'; };
    Corre("F 3=1\r\nY (2=1)(2=2)(2=3),E 1 1 1\r\nF\r\nY (1=1)(1=2),E 1 1");
    EXPECT_TRUE(guion.mensajes.empty()) << guion.UltimoMensaje();
    for (char edad : {'1', '2', '3'}) EXPECT_NEAR(Porcentaje(2, edad, zona1), 100.0 / 3, 1e-3) << edad;
    EXPECT_NEAR(Porcentaje(1, '1'), 50, 1e-3);
    EXPECT_GT(std::fabs(Porcentaje(2, '1') - 100.0 / 3), 0.1);   // the cases of zone 2 are not held to it
    const std::string conFiltro = Datos();

    Corre("Y (2=1)(2=2)(2=3),E 1 1 1,R 3=1\r\nY (1=1)(1=2),E 1 1");
    EXPECT_EQ(Datos(), conFiltro);
}

// A tab parts the words of a statement as a blank does: after the word Y (after
// another Y, and alone), after F and POBLACION, around the E values and inside a
// cell. The weights meet the targets and are those of the same syntax with blanks.
TEST_F(Ponderacion, UnTabuladorSeparaLasPalabrasComoUnBlanco) {
    const auto zona1 = [](int c) { return Col(c, 3) == '1'; };
    const std::string conBlancos = "POBLACION 100\r\nY (1=1)(1=2),E 1 1\r\nF 3=1\r\nY (EDAD=1)(EDAD=2)(EDAD=3),E 2 3 5\r\nF";
    Corre(conBlancos);
    ASSERT_TRUE(guion.mensajes.empty()) << guion.UltimoMensaje();
    EXPECT_NEAR(Porcentaje(2, '3', zona1), 50, 1e-3);
    const std::string esperados = Datos();
    for (const std::string& sintaxis :
         {"POBLACION\t100\r\nY\t(1=1)(1=2),E 1 1\r\nF\t3=1\r\nY\t(EDAD=1)(EDAD=2)(EDAD=3),E\t2\t3 5\r\nF",
          "POBLACION 100\r\nY (1=1)(1=2),E 1 1\r\nF 3=1\r\nY (EDAD=1)\t(EDAD=2)(EDAD=3),E 2 3\t5\r\nF"}) {
        Corre(sintaxis);
        EXPECT_TRUE(guion.mensajes.empty()) << guion.UltimoMensaje();
        EXPECT_EQ(Datos(), esperados) << sintaxis;
    }
    // Alone: not "No hay comandos Y", equal weights.
    Corre("Y\t(1=1)(1=2),E 1 3");
    EXPECT_TRUE(guion.mensajes.empty()) << guion.UltimoMensaje();
    EXPECT_NEAR(Porcentaje(1, '1'), 25, 1e-3);
}

// Cells read from a field two columns wide, and from the case number, which the
// bytes of the record do not give: each case still lands in its own cell.
TEST_F(Ponderacion, CeldasDeUnCampoAnchoYDelNumeroDeCaso) {
    const auto parte = [this](const std::function<bool(int)>& en) {
        double p = 0;
        for (int c = 1; c <= Casos(); ++c) p += en(c) ? Peso(c) : 0;
        return p * 100 / Suma();
    };
    Corre("Y (FW=10)(FW=15/30),E 1 3\r\nY (1=1)(1=2),E 1 1");
    EXPECT_TRUE(guion.mensajes.empty()) << guion.UltimoMensaje();
    EXPECT_NEAR(parte([](int c) { return Col(c, 4) == '1' && Col(c, 5) == '0'; }), 25, 1e-3);
    EXPECT_NEAR(Porcentaje(1, '1'), 50, 1e-3);

    Corre("Y (@N=1/3)(@N=4/12),E 1 3\r\nY (1=1)(1=2),E 1 1");
    EXPECT_TRUE(guion.mensajes.empty()) << guion.UltimoMensaje();
    EXPECT_NEAR(parte([](int c) { return c <= 3; }), 25, 1e-3);
    EXPECT_NEAR(Porcentaje(1, '1'), 50, 1e-3);
}

TEST_F(Ponderacion, SinComandosDeGrupoTodosPesanLoMismo) {
    Corre("POBLACION 24");
    ASSERT_EQ(guion.mensajes.size(), 1u);
    EXPECT_EQ(guion.UltimoMensaje(), "No hay comandos Y en la selección: todos los casos reciben el mismo peso");
    for (int c = 1; c <= 12; ++c) EXPECT_EQ(Peso(c), 2.0f);

    // A W factor scales the population; a later POBLACION without W keeps the factor.
    const float esperado = 24.0f / 165.0f;   // 165: the sum of FW
    for (const char* sintaxis : {"POBLACION 24,W FW", "POBLACION 100,W FW\r\nPOBLACIÓN 24", "Y(1=1)(1=2),E 1 1\r\npoblacion 24,W 4"}) {
        Corre(sintaxis);
        EXPECT_EQ(guion.UltimoMensaje(), "No hay comandos Y en la selección: todos los casos reciben el mismo peso");
        for (int c = 1; c <= 12; ++c) EXPECT_EQ(Peso(c), esperado) << sintaxis;
    }
}

// Targets that contradict each other (half men, then 90 % men): the raking gives
// up after 100 rounds and stores nothing, not the last round's weights.
TEST_F(Ponderacion, SinConvergenciaNoGrabaNingunPeso) {
    Corre("Y (1=1)(1=2),E 1 1\r\nY (1=1)(1=2),E 9 1");
    ASSERT_EQ(guion.mensajes.size(), 1u);
    EXPECT_EQ(guion.UltimoMensaje(), "Proceso detenido sin converger: no se graban pesos");
    size_t iteraciones = 0;
    for (const std::string& e : guion.estados) iteraciones += e.rfind("3:Iteración", 0) == 0;
    EXPECT_EQ(iteraciones, 200u);
    EXPECT_EQ(Datos(), antes_);
    EXPECT_EQ(s.Ventana.DetenerPonderacion, -1);
    EXPECT_NE(guion.paneles[3], "Preparado");
}

TEST_F(Ponderacion, InicioYSeleccion) {
    const std::string inicio = "POBLACION 120\r\nY (1=1)(1=2),E 1 3";
    // A group statement of the Inicio syntax is not selected; its POBLACION applies.
    Corre("Y (2=1)(2=2)(2=3),E 1 1 1", inicio);
    EXPECT_TRUE(guion.mensajes.empty()) << guion.UltimoMensaje();
    EXPECT_NEAR(Suma(), 120, 1e-3);
    EXPECT_NEAR(Porcentaje(2, '3'), 100.0 / 3, 1e-3);
    EXPECT_GT(std::fabs(Porcentaje(1, '1') - 25), 1);
    const std::string soloEdad = Datos();

    // With an empty box the whole text is selected, the Inicio syntax included.
    Corre("", inicio);
    EXPECT_NEAR(Porcentaje(1, '1'), 25, 1e-3);
    EXPECT_NEAR(Suma(), 120, 1e-3);

    // Only the selected group statement counts (the selection is widened to whole lines).
    const std::string caja = "Y (1=1)(1=2),E 1 3\r\nY (2=1)(2=2)(2=3),E 1 1 1\r\n";
    Corre(caja, "POBLACION 120", static_cast<long>(caja.find("(2=2)")), 3);
    EXPECT_EQ(Datos(), soloEdad);
}

// Every refusal leaves every stored weight byte as it was, with its message.
TEST_F(Ponderacion, UnErrorDeSintaxisNoCambiaNingunPeso) {
    const std::string largo = "Y (1=1" + std::string(1000, ' ') + "1)(1=1),E 1 1";
    const std::string diminuta = "0." + std::string(39, '0') + "1";
    struct Caso {
        std::string sintaxis;
        std::string mensaje;   // the whole message; "~" in front: its beginning
    } casos[] = {
        {"POBLACION mil\r\nY (1=1)(1=2),E 1 1", "Error en comando población"},
        {"POBLACION 0\r\nY (1=1)(1=2),E 1 1", "POBLACION 0\nLa población debe ser mayor que 0"},
        {"Y (1=1)(1=2),E 1 1\r\npoblación -1000,W FW", "población -1000,W FW\nLa población debe ser mayor que 0"},
        {"POBLACION 100,W 4 6", "POBLACION 100,W 4 6\nSólo un factor está permitido en el subcomando W"},
        {"POBLACION 100,W 99", "POBLACION 100,W 99\nEl factor W no es una columna permitida"},
        {"POBLACION 100,W @W", "POBLACION 100,W @W\nEl factor W no es una columna permitida"},
        {"Y (1=1)(1=2),E 1 1,W V", "Y (1=1)(1=2),E 1 1,W V\nEl factor W está vacío en el caso 11"},
        {"POBLACION 100,W 2/3", "POBLACION 100,W 2/3\nSólo un factor está permitido en el subcomando W"},
        {"F\r\nY (1=1)(1=2),E 1 1", "FILTROS MAL ANIDADOS"},
        {"FOO\r\nF\r\nF\r\nY (1=1)(1=2),E 1 1", "FILTROS MAL ANIDADOS"},   // any F... opens a filter
        {"Y (1=1)(1=2)", "Y (1=1)(1=2)\nFalta subcomando E"},
        {"Y (1=1)(1=2)(1=3),E 1 1", "Y (1=1)(1=2)(1=3),E 1 1\nNo coinciden grupos y pesos\n3 grupos y 2 pesos"},
        {"Y (1=1)(1=2),E 10 0", "Y (1=1)(1=2),E 10 0\nPeso 0 o negativo no permitido"},
        {"Y (1=1)(1=2),E 0 0", "Y (1=1)(1=2),E 0 0\nLos pesos suman 0"},
        {"Y (1=1)(1=1 2),E 1 1", "Y (1=1)(1=1 2),E 1 1\n\nLos grupos no son excluyentes"},
        {largo, largo.substr(0, 900) + " .... \n\nLos grupos no son excluyentes"},
        {"Y (1=1)(1=3)(1=2),E 1 1 1", "Y (1=1)(1=3)(1=2),E 1 1 1\nNo hay población en el grupo 2"},
        {"Y (1=1)(1=2),E 1 1,W Z", "Y (1=1)(1=2),E 1 1,W Z\nPeso total 0 o negativo en el grupo 1"},
        {"Y (SEXOO=1)(1=2),E 1 1", "~" + std::string(kProcesoDetenido) + "\n\nSEXOO no es una variable"},
        {"{\r\nY (1=1)(1=2),E 1 1", "~Bloque llave no cerrado"},
        {"EDO\r\n1,AGR 3\r\nFINEDO\r\nY (1=1)(1=2),E 1 1", "~Problema en EDO: \r"},
        {"POBLACION 10,W C", "La suma de los factores de población es 0: no se graban pesos"},
        // A population whose weights a 4-byte real cannot hold: 0 (or nearly) and infinite.
        {"POBLACION 1e-44\r\nY (1=1)(1=2),E 1 1",
         "POBLACION 1e-44\nCon esta población los pesos serían 0 o no serían números válidos: no se graban pesos"},
        {"POBLACION 1e39\r\nY (1=1)(1=2),E 1 1",
         "POBLACION 1e39\nCon esta población los pesos serían 0 o no serían números válidos: no se graban pesos"},
        // A target too small for the weights of its cases (1e-40: "E" is a code letter in
        // lists of values): the statement that sets it, with or without a population.
        {"POBLACION 1000\r\nY (1=1)(1=2),E " + diminuta + " 100",
         "Y (1=1)(1=2),E " + diminuta + " 100\nLa meta del grupo 1 es tan pequeña que los pesos de sus casos serían 0 "
         "o no serían números válidos: no se graban pesos"},
        {"Y (2=1)(2=2)(2=3),E 1 1 1\r\nY (1=1)(1=2),E 100 " + diminuta,
         "Y (1=1)(1=2),E 100 " + diminuta + "\nLa meta del grupo 2 es tan pequeña que los pesos de sus casos serían 0 "
         "o no serían números válidos: no se graban pesos"},
    };
    for (const Caso& c : casos) {
        Corre(c.sintaxis);
        ASSERT_FALSE(guion.mensajes.empty()) << c.sintaxis;
        if (c.mensaje[0] == '~') EXPECT_EQ(guion.UltimoMensaje().rfind(c.mensaje.substr(1), 0), 0u) << guion.UltimoMensaje();
        else EXPECT_EQ(guion.UltimoMensaje(), c.mensaje) << c.sintaxis.substr(0, 40);
        EXPECT_EQ(Datos(), antes_) << c.sintaxis.substr(0, 40);
        EXPECT_EQ(s.Ventana.DetenerPonderacion, -1);
    }
}

TEST_F(Ponderacion, EscDetieneSinGrabarAlLeerYAlIterar) {
    const std::string sintaxis = "Y (1=1)(1=2),E 1 1\r\nY (2=1)(2=2)(2=3),E 2 1 1";
    guion.escEnCesion = 1;
    Corre(sintaxis);
    EXPECT_EQ(guion.UltimoMensaje(), kProcesoDetenido);
    EXPECT_EQ(Datos(), antes_);
    EXPECT_EQ(s.Ventana.DetenerPonderacion, -1);
    EXPECT_FALSE(s.Ventana.ProcesoEnCurso);

    // Stopped at the last iteration of a run: the raking had started, the weights stay.
    const std::string otra = "Y (1=1)(1=2),E 3 1\r\nY (2=1)(2=2)(2=3),E 2 1 1";
    guion.escEnCesion = 0;
    guion.cesiones = 0;
    Corre(otra);
    const int cesiones = guion.cesiones;
    Corre(sintaxis);
    const std::string ponderados = Datos();
    ASSERT_NE(ponderados, antes_);
    guion.cesiones = 0;
    guion.escEnCesion = cesiones - 1;
    Corre(otra);
    EXPECT_EQ(guion.UltimoMensaje(), kProcesoDetenido);
    // The last iteration was shown; the panels then tell the stop (already while
    // its box is up) and end with it.
    const auto& e = guion.estados;
    const auto parada = std::find(e.begin(), e.end(), std::string("3:") + kProcesoDetenido);
    ASSERT_GE(parada - e.begin(), 2);
    EXPECT_EQ(parada[-2].rfind("3:Iteración", 0), 0u);
    ASSERT_GE(e.size(), 2u);
    EXPECT_EQ(e.end()[-2], std::string("3:") + kProcesoDetenido);
    EXPECT_EQ(e.back(), "4:");
    EXPECT_EQ(Datos(), ponderados);
}

TEST_F(Ponderacion, UnaFallaAlGrabarDejaLosPesosComoEstaban) {
    // The file lacks the last record (read as blanks), so writing its weight grows
    // the file, which a file-size limit at the present size refuses.
    const std::string once = antes_.substr(0, 11 * 12);
    s.Proyecto.Datos.Cierra();
    EscribeArchivo(ruta_, once);
    ASSERT_EQ(s.Proyecto.Datos.Abre(ruta_, true), "");
    auto anterior = std::signal(SIGXFSZ, SIG_IGN);
    rlimit lim{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &lim), 0);
    rlimit corto = lim;
    corto.rlim_cur = once.size();
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &corto), 0);
    Corre("Y (1=1)(1=2),E 1 1");
    ::setrlimit(RLIMIT_FSIZE, &lim);
    std::signal(SIGXFSZ, anterior);
    EXPECT_EQ(guion.UltimoMensaje().rfind("No se pudieron grabar los pesos", 0), 0u);
    EXPECT_NE(guion.UltimoMensaje().find("Los pesos grabados quedaron como estaban."), std::string::npos);
    EXPECT_EQ(Datos(), once);
}

// A data file that holds more records than its header counts: the counted cases
// get their weights, and every other byte stays, the records past the count too.
TEST_F(Ponderacion, LosRegistrosMasAllaDeLaCuentaQuedanComoEstaban) {
    const std::string cola = antes_.substr(0, 2 * 12) + "1234567";   // two whole records and part of one
    s.Proyecto.Datos.Cierra();
    EscribeArchivo(ruta_, antes_ + cola);
    ASSERT_EQ(s.Proyecto.Datos.Abre(ruta_, true), "");
    Corre("Y (1=1)(1=2),E 1 1");
    ASSERT_TRUE(guion.mensajes.empty()) << guion.UltimoMensaje();
    const std::string d = Datos();
    ASSERT_EQ(d.size(), antes_.size() + cola.size());
    EXPECT_EQ(d.substr(antes_.size()), cola);
    for (size_t c = 0; c < kColumnas.size(); ++c) EXPECT_EQ(d.substr(c * 12 + 4, 8), antes_.substr(c * 12 + 4, 8));
    EXPECT_NEAR(Porcentaje(1, '1'), 50, 0.001);
    EXPECT_NEAR(Suma(), 12, 0.001);
}

// The cells of a grouping read from few field bytes are remembered per combination
// of those bytes, where that spares work; the weights are the same when the table holds every combination, when it
// fills up and goes on with those it holds (more combinations than one per 8
// cases, each met several times), when it is dropped midway (most cases meet a
// combination of their own) and when it is never kept (more than 8 bytes read).
class CeldasRecordadas : public ConProyectoPonderacion {};

TEST_F(CeldasRecordadas, LosPesosNoDependenDeLaTablaDeCombinaciones) {
    // A: 1 or 2; B: one of `distintos` numbers from 000 to 999, drawn at random; K:
    // 1111111 everywhere. The table holds 100 of them: 40 fit; 150 fill it, and
    // the cases go on meeting those it holds; 800 hardly repeat.
    for (const int distintos : {800, 150, 40}) {
        std::mt19937 azar(7);
        std::vector<std::pair<std::string, std::string>> casos;
        for (int c = 1; c <= 800; ++c) {
            const auto v = static_cast<int>(azar() % static_cast<unsigned>(distintos)) * 1000 / distintos;
            const std::string b = std::to_string(1000 + v).substr(1);
            casos.emplace_back(BytesPeso(1), std::to_string(c % 3 == 0 ? 1 : 2) + b + "1111111");
        }
        s.Proyecto.Datos.Cierra();
        s.Proyecto.Cabecera.Cierra();
        Crea(11, casos, {{"A", 1, 1}, {"B", 2, 3}, {"K", 5, 7}});
        std::string celdas, conK;
        for (int j = 0; j < 8; ++j) {
            const std::string b = "B=" + std::to_string(j * 125) + "/" + std::to_string(j * 125 + 124);
            celdas += "(" + b + ")";
            conK += "(" + b + "*K=1111111)";
        }
        Corre("Y (A=1)(A=2),E 1 1\r\nY " + celdas + ",E 3 7 3 7 3 7 3 7");
        ASSERT_TRUE(guion.mensajes.empty()) << guion.UltimoMensaje();
        const std::string recordadas = Datos();
        Corre("Y (A=1)(A=2),E 1 1\r\nY " + conK + ",E 3 7 3 7 3 7 3 7");
        ASSERT_TRUE(guion.mensajes.empty()) << guion.UltimoMensaje();
        EXPECT_EQ(Datos(), recordadas) << distintos;
        EXPECT_NE(Peso(1), Peso(3));   // the raking did move the weights
    }
}

// Cells that read one field twice (a sex): each combination of its bytes is
// evaluated once, and not every case, whichever way the cells are found by;
// the weights are the same when the table is always or never kept.
TEST_F(CeldasRecordadas, DosLecturasDeUnCampoSeEvaluanUnaVezPorCombinacion) {
    std::mt19937 azar(11);
    std::vector<std::pair<std::string, std::string>> casos;
    for (int c = 1; c <= 2000; ++c) casos.emplace_back(BytesPeso(1), std::string(1, azar() % 3 ? '1' : '2'));
    Crea(1, casos, {{"SEXO", 1, 1}});
    Corre("Y (SEXO=1)(SEXO=2),E 1 1");
    ASSERT_TRUE(guion.mensajes.empty()) << guion.UltimoMensaje();
    EXPECT_EQ(s.Limpieza.Ponderacion.Evaluadas, 2);
    const std::string porCosto = Datos();
    for (const TablaCeldas t : {TablaCeldas::Siempre, TablaCeldas::Nunca}) {
        s.Limpieza.Ponderacion.Tabla = t;
        Corre("Y (SEXO=1)(SEXO=2),E 1 1");
        EXPECT_EQ(Datos(), porCosto);
    }
    EXPECT_EQ(s.Limpieza.Ponderacion.Evaluadas, 2000);
}

// Factors of a W clause, for a POBLACION or a group statement.
class FactoresPoblacion : public ConProyectoPonderacion {};

TEST_F(FactoresPoblacion, UnFactorNegativoNoSeAcepta) {
    // The factors add up to 4: a negative one would still give a positive sum.
    Crea(3, {{BytesPeso(1), "1-5"}, {BytesPeso(2), "2 9"}}, {{"S", 1, 1}, {"FW", 2, 2}});
    const std::string antes = Datos();
    for (const char* sintaxis : {"POBLACION 100,W FW", "Y (S=1)(S=2),E 1 1,W FW"}) {
        Corre(sintaxis);
        EXPECT_EQ(guion.UltimoMensaje(), std::string(sintaxis) + "\nEl factor W es negativo en el caso 1");
        EXPECT_EQ(Datos(), antes);
    }
}

TEST_F(FactoresPoblacion, SinCasosNadaCambiaEnElArchivo) {
    // The header counts no case; the file holds a record all the same.
    Crea(3, {}, {{"S", 1, 1}});
    const std::string registro = BytesPeso(2) + "1  ";
    s.Proyecto.Datos.Cierra();
    EscribeArchivo(ruta_, registro);
    ASSERT_EQ(s.Proyecto.Datos.Abre(ruta_, true), "");
    Corre("");
    EXPECT_EQ(Datos(), registro);
}

} // namespace
} // namespace orva::prueba
