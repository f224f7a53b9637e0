// Tables of a generated project against texts recorded in a fixture
// (tests/fixtures/tablas_registradas/esperado.txt): every cell of both layers of
// the table text and every accumulator of the count, for single, multiple,
// weighted, filtered, rotated and floating axes, nets, statistics, numeric rows
// and significance tests. The project is written here from a fixed pseudo-random
// sequence, so the same run always sees the same data. Setting
// ORVA_REGRABA_TABLAS=1 writes the fixture again from what the code computes.
#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "builder/lineas_tabla.h"
#include "comun/prueba.h"
#include "platform/texto.h"
#include "project/carpetas.h"
#include "project/proyecto.h"
#include "records/registros.h"
#include "tables/conteo.h"
#include "tables/pasada.h"
#include "tables/reinicio.h"
#include "tables/tabla_texto.h"

namespace orva::prueba {
namespace tablas_registradas_prueba {

constexpr int kCasos = 613;   // not a multiple of 8, 64 or 100
constexpr int kColumnas = 30;

// A fixed linear congruential sequence: the same numbers on every machine.
struct Azar {
    uint32_t x = 20240611;
    uint32_t Siguiente() {
        x = x * 1664525u + 1013904223u;
        return x >> 8;
    }
    int Entre(int a, int b) { return a + static_cast<int>(Siguiente() % static_cast<uint32_t>(b - a + 1)); }
    bool Uno(int enCada) { return Siguiente() % static_cast<uint32_t>(enCada) == 0; }
};

const char* const kEstructura =
    "-0 Estudio generado\r\n"
    "-1 Sexo\r\nNOM SEXO\r\n1 Hombre\r\n2 Mujer\r\n"
    "-2 Edad\r\nNOM EDAD\r\n1 18 a 29\r\n2 30 a 44\r\n3 45 a 59\r\n4 60 y más\r\n"
    "-3 Marcas conocidas\r\nNOM MARCAS\r\n1 Alfa\r\n2 Beta\r\n3 Gama\r\n4 Delta\r\n5 Épsilon\r\n6 Zeta\r\n"
    "-4 Marcas conocidas 2\r\n=3\r\n-5 Marcas conocidas 3\r\n=3\r\n"
    "-6 Edad exacta\r\nLON 2\r\n"
    "-8 Conoce marca A\r\n1 Sí\r\n2 No\r\n"
    "-9 Opinión marca A\r\n1 Excelente\r\n2 Buena\r\n3 Regular\r\n4 Mala\r\n5 Pésima\r\n"
    "-10 Conoce marca B\r\n=8\r\n-11 Opinión marca B\r\n=9\r\n"
    "-12 Conoce marca C\r\n=8\r\n-13 Opinión marca C\r\n=9\r\n"
    "-14 Región\r\n1 Norte\r\n2 Noreste\r\n3 Noroeste\r\n4 Centro\r\n5 Capital\r\n6 Litoral\r\n"
    "7 Sur\r\n8 Sureste\r\n9 Suroeste\r\n"
    "-15 Satisfacción\r\n1 Muy satisfecho\r\n2 Satisfecho\r\n3 Indiferente\r\n4 Insatisfecho\r\n"
    "5 Muy insatisfecho\r\n9 NS/NC=\r\n"
    "-16 Peso\r\nNOM PESO\r\nLON 3\r\n"
    "-19 Tienda\r\n1 Uno\r\n2 Dos\r\n3 Tres\r\n4 Cuatro\r\n5 Cinco\r\n6 Seis\r\n7 Siete\r\n8 Ocho\r\n"
    "9 Nueve\r\n0 Diez\r\nX Once\r\nY Doce\r\n"
    "-20 Compra\r\n1 Nunca\r\n2 A veces\r\n3 Siempre\r\n"
    "-21 Usa el producto 1\r\n1 Sí\r\n2 No\r\n"
    "-22 Usa el producto 2\r\n=21\r\n-23 Usa el producto 3\r\n=21\r\n"
    "-24 Usa el producto 4\r\n=21\r\n-25 Usa el producto 5\r\n=21\r\n"
    "-26 Gasto\r\nLON 3\r\n"
    "-30 Hijos\r\n";

char Digito(int d) { return static_cast<char>('0' + d); }

// One record: weight bytes, then the columns.
std::string Registro(Azar& a) {
    std::string r(kColumnas + 4, ' ');
    auto col = [&r](int c) -> char& { return r[static_cast<size_t>(c) + 3]; };
    if (a.Uno(17)) {
        // No weight: the four blanks.
    } else {
        const float w = static_cast<float>(a.Entre(1, 12)) * 0.25f;
        const auto b = std::bit_cast<uint32_t>(w);
        for (int i = 0; i < 4; ++i) r[static_cast<size_t>(i)] = static_cast<char>((b >> (8 * i)) & 0xFF);
    }
    col(1) = Digito(a.Entre(1, 2));
    if (!a.Uno(20)) col(2) = Digito(a.Entre(1, 4));
    for (int c = 3; c <= 5; ++c)
        if (!a.Uno(3)) col(c) = Digito(a.Entre(1, 6));
    if (!a.Uno(30)) {
        const int edad = a.Entre(18, 80);
        col(6) = Digito(edad / 10);
        col(7) = Digito(edad % 10);
    }
    for (int c = 8; c <= 12; c += 2) {
        const bool conoce = !a.Uno(3);
        col(c) = conoce ? '1' : '2';
        if (conoce && !a.Uno(8)) col(c + 1) = Digito(a.Entre(1, 5));
    }
    col(14) = Digito(a.Entre(1, 9));
    // The young are more satisfied, so that the tests find differences.
    const int satisfaccion = col(2) == '1' && !a.Uno(3) ? a.Entre(1, 2) : a.Entre(1, 6);
    col(15) = Digito(satisfaccion == 6 ? 9 : satisfaccion);
    if (!a.Uno(25)) {
        const int decimas = a.Entre(5, 25);
        col(16) = Digito(decimas / 10);
        col(17) = '.';
        col(18) = Digito(decimas % 10);
    }
    const char* const tiendas = "1234567890XY";
    col(19) = tiendas[a.Entre(0, 11)];
    col(20) = Digito(a.Entre(1, 3));
    for (int c = 21; c <= 25; ++c) col(c) = a.Uno(3) ? '1' : '2';
    if (a.Uno(15)) {
        col(26) = col(27) = col(28) = '.';
    } else if (!a.Uno(10)) {
        const int gasto = a.Entre(1, 999);
        col(26) = Digito(gasto / 100);
        col(27) = Digito(gasto / 10 % 10);
        col(28) = Digito(gasto % 10);
    }
    col(30) = Digito(a.Entre(0, 4));
    return r;
}

// Writes the project GENER under `carpeta`; returns the 1/0 mask of the men.
std::string GeneraProyecto(const fs::path& carpeta) {
    std::string cabecera = CabeceraNueva("6.12.48");
    auto real = [&cabecera](int32_t posicion, float v) {
        const auto b = std::bit_cast<uint32_t>(v);
        for (int i = 0; i < 4; ++i)
            cabecera[static_cast<size_t>(posicion - 1 + i)] = static_cast<char>((b >> (8 * i)) & 0xFF);
    };
    real(PosNumCasos, kCasos);
    real(PosNumColumnas, kColumnas);
    Azar a;
    std::string datos, hombres;
    for (int c = 1; c <= kCasos; ++c) {
        const std::string r = Registro(a);
        datos += r;
        hombres += r[4] == '1' ? '1' : '0';
    }
    EscribeArchivo(carpeta / "GENERT.QDX", cabecera);
    EscribeArchivo(carpeta / "GENERD.QDX", datos);
    EscribeArchivo(carpeta / "GENERR.QDX", kEstructura);
    return hombres;
}

// One table: the line and the option texts it runs under.
struct Tabla {
    const char* linea;
    const char* generales;
    const char* propiedades;
};

const char* const kRotar = "ROTAR Marca A (8 9) Marca B (10 11) Marca C (12 13) Marcas";

std::vector<Tabla> Tablas() {
    static const std::string rotadaX = std::string("T,XN 1,") + kRotar + ",YN 9," + kRotar;
    static const std::string rotadaR =
        std::string("T,XN @R,") + kRotar + ",F Conocen (8=1),YN 9," + kRotar + ",F Conocen (8=1)";
    static const std::string rotadaP = rotadaX + ",PONDERA 16";
    return {
        {"T,XN 1,YN 2", ",AVH 12,DECP 1", ""},
        {"T,XN 2,YN 14", ",AVH 123,DECP 2", ""},
        {"T,XN 1,YS 3 4 5", ",AVH 12,DECP 1", ""},
        {"T,XS 3 4 5,YN 15", ",AVH 2,DECP 1", ""},
        {"T,XN 1,YN 2,PONDERA 16", ",AVH 12,DECP 1", ""},
        {"T,XN 14,YN 20,PONDERA @W", ",AVH 1234,DECP 2", ""},
        {"T,XN 1,YN 2", ",AVH 12", ",PONDERA 16,AVH 2"},
        {"T,XN 1,F Jóvenes (2=1),YN 14,F Jóvenes (2=1)", ",AVH 12,DECP 1", ""},
        {"T,XN 1,F Mujeres (1=2) Conocen (8=1),YN 2,F Mujeres (1=2) Conocen (8=1)", ",AVH 12", ""},
        {rotadaX.c_str(), ",AVH 12,DECP 1", ""},
        {rotadaR.c_str(), ",AVH 2,DECP 1", ""},
        {rotadaP.c_str(), ",AVH 12,DECP 1", ""},
        {"T,XN 1,YN 9,FLOTAR (8 9)(10 11)(12 13)", ",AVH 1", ""},
        {"T,XN,YN 9,ROTAR (8 9)(10 11)(12 13)", ",AVH 12", ""},
        {"T,XN 1,YN 14,J Norte (1 2 3) Centro (4 5 6) Sur (7 8 9)", ",AVH 12,DECP 1", ""},
        {"T,XN 2,YN 15,J0 Satisfechos (1 2) Insatisfechos (4 5)", ",AVH 2", ""},
        {"T,XN 1,YN 15,E 1 1 2 2 3 3 4 4 5 5", ",AVH 1,BMD 12345,DECM 2", ""},
        {"T,XN 2,YN 15,E 1 10 2 20 3 30 4 40 5 50,PONDERA @W", ",AVH 12,BMD 123,DECM 1", ""},
        {"T,XN 1,YD 6 26,PG", ",AVH 1,BMD 12345,DECM 2", ""},
        {"T,XN 1,N 6,YN 2,N 26", ",AVH 1,BMD 12345,DECM 2", ""},
        {"T,XN 2,YN 15,N 6,PONDERA 16", ",AVH 1,BMD 12345,DECM 2", ""},
        {"T,XN 1,YN 2,W 16", ",AVH 12,DECP 1", ""},
        {"T,XN 1,YM Imagen (9 11 13),E 1 5 2 4 3 3 4 2 5 1", ",AVH 1,BMD 123,DECM 2", ""},
        {"T,XN 1,YN 6,ET 18 30 45 60", ",AVH 12,DECP 1", ""},
        {"T,XN 1,Y Jóvenes (2=1) [Hombres (1=1) Mujeres (1=2)] Mayores (2=4) Conocen (8=1+10=1)", ",AVH 12", ""},
        {"T,XN 1,YP 21 22 23 24 25 (1)", ",AVH 12,DECP 1", ""},
        {"T,XN 19,YN 1", ",AVH 1", ""},
        {"T,XN 2,YN 15", ",AVH 2,DECP 0,TEST 2", ""},
        {"T,XN 2,YN 15", ",AVH 12,DECP 0,TEST 1", ""},
        {"T,XN 1,YN 14,PONDERA 16", ",AVH 2,DECP 1,TEST 2D", ""},
        {"T,XN 14,YN 15,E 1 1 2 2 3 3 4 4 5 5", ",AVH 1,BMD 12345,DECM 2,TEST 2", ""},
    };
}

// A cell's text with its line breaks visible.
std::string Visible(const std::string& t) {
    std::string r;
    for (char ch : t) {
        if (ch == '\n') r += "\\n";
        else if (ch == '\r') r += "\\r";
        else r += ch;
    }
    return r;
}

// Everything a table shows and counts, as text.
std::string Describe(const Sesion& s, const InteraccionGuion& ui) {
    const CuadroCalculado& q = s.Tablas.Cuadro;
    std::string r = "error: " + Visible(s.MensajeError) + "\n";
    r += "mensaje: " + Visible(ui.UltimoMensaje()) + "\n";
    r += "ponderacion: " + std::to_string(s.Tablas.ColumnaPonderacion) +
         "  universo: " + std::to_string(s.Tablas.Universo.LargoUniverso) +
         "  filas: " + std::to_string(q.FilasCuadro) + "  columnas: " + std::to_string(q.ColumnasCuadro) + "\n";
    for (int32_t f = 0; f < q.FilasCuadro; ++f) {
        r += std::to_string(f) + ":";
        for (int32_t c = 0; c < q.ColumnasCuadro; ++c)
            r += " [" + Visible(q.CeldasCuadro(0, f, c)) + "|" + Visible(q.CeldasCuadro(1, f, c)) + "]";
        r += "\n";
    }
    const Acumuladores& a = q.Casilleros;
    r += "casilleros " + std::to_string(a.nX) + " x " + std::to_string(a.nY) + "\n";
    for (int32_t x = 1; x <= a.nX; ++x)
        for (int32_t y = 1; y <= a.nY; ++y) {
            r += std::to_string(x) + "," + std::to_string(y) + ":";
            for (int k = 0; k < Acumuladores::Ranuras; ++k) {
                char b[40];
                std::snprintf(b, sizeof b, " %.17g", a(k, x, y));
                r += b;
            }
            r += "\n";
        }
    return r;
}

class TablasRegistradas : public ConSesion {
protected:
    std::string hombres;

    void SetUp() override {
        ASSERT_TRUE(IniciaCarpetasSesion(s)) << s.MensajeError;
        const fs::path p = carpeta.Ruta() / "proyectos" / "GENER";
        fs::create_directories(p);
        hombres = GeneraProyecto(p);
        ASSERT_TRUE(AbreProyectoDe(s, p, "GENER")) << s.MensajeError;
        ASSERT_EQ(s.Proyecto.NumCasos, kCasos);
    }

    // With `conjunta`, the line is loaded and counted as the run command does,
    // the axes and the weights reading the records in one pass.
    std::string Cuenta(const std::string& titulo, const std::string& generales, const std::string& propiedades,
                       const std::string& linea, bool conjunta) {
        ui.mensajes.clear();
        s.MensajeError.clear();
        s.Tablas.OpcionesGenerales = generales;
        s.Tablas.PropiedadesTabla = propiedades;
        if (conjunta) {
            PasadaConjunta pasada(s);
            CargaTabla(s, linea);
            ProcesaTabla(s);
        } else {
            CargaTabla(s, linea);
            ProcesaTabla(s);
        }
        ConstruyeTabla(s);
        return "=== " + titulo + "\nopciones: " + generales + " | " + propiedades + "\n" + Describe(s, ui);
    }

    // Every table in turn, as text.
    std::string Recorre(bool conjunta) {
        // The table the open itself leaves (two empty axes).
        std::string texto = "=== apertura\n" + Describe(s, ui);
        for (const Tabla& t : Tablas()) texto += Cuenta(t.linea, t.generales, t.propiedades, t.linea, conjunta);

        // The table filters of the builder: men, then men and a block of three
        // copies of the universe on a rotated pair of axes.
        s.Tablas.Filtros.TitulosFiltro = {"Hombres"};
        s.Tablas.Filtros.MascarasFiltro = {hombres};
        texto += Cuenta("filtro de tabla", ",AVH 12,DECP 1", "", "T,XN 2,YN 14", conjunta);
        texto += Cuenta("filtro de tabla rotada", ",AVH 12", "", std::string("T,XN 2,") + kRotar + ",YN 9," + kRotar,
                        conjunta);
        s.Tablas.Filtros = PilaFiltros{};

        // From the Tablas box: a filter block, an option statement and one axis line.
        s.Ventana.ProcesoActual = 1;
        CajaSintaxis& caja = s.Ventana.Cajas[1];
        caja.Text = "AVH 12\r\nPONDERA 16\r\nF Hombres (1=1)\r\nY 2\r\nX 14\r\nF\r\n";
        for (const char* marca : {"Y 2", "X 14"}) {
            caja.SelStart = static_cast<long>(caja.Text.find(marca));
            caja.SelLength = 3;
            ui.mensajes.clear();
            Text1_DblClick(s);
            ConstruyeTabla(s);
            texto += std::string("=== sintaxis ") + marca + "\n" + Describe(s, ui);
        }
        return texto;
    }

    // Compares with the recorded text table by table, so that a difference names its table.
    void Compara(const std::string& texto) {
        const fs::path registrado = Fixtures() / "tablas_registradas" / "esperado.txt";
        if (const char* r = std::getenv("ORVA_REGRABA_TABLAS"); r && std::string(r) == "1") {
            EscribeArchivo(registrado, texto);
            GTEST_SKIP() << "Texto registrado de nuevo en " << registrado;
        }
        const std::string esperado = LeeTodo(registrado);
        ASSERT_FALSE(esperado.empty()) << registrado;
        const std::vector<std::string> a = Divide(esperado, "=== "), b = Divide(texto, "=== ");
        for (size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
            const std::string uno = i < a.size() ? a[i] : "", otro = i < b.size() ? b[i] : "";
            EXPECT_EQ(otro, uno);
        }
    }
};

TEST_F(TablasRegistradas, IgualesAlTextoRegistrado) { Compara(Recorre(false)); }

// Loaded and counted as the run command does: the same texts.
TEST_F(TablasRegistradas, EnUnaPasadaIgualesAlTextoRegistrado) {
    if (std::getenv("ORVA_REGRABA_TABLAS")) GTEST_SKIP();
    Compara(Recorre(true));
}

} // namespace tablas_registradas_prueba
} // namespace orva::prueba
