#include <gtest/gtest.h>

#include "comun/prueba.h"
#include "tables/ejes_prueba.h"
#include "tables/tabla_texto.h"

using namespace orva;

namespace {

// A banner TOTAL, SEXO: Hombre, Mujer by a stub TOTAL, P1: A, B, C over ten
// cases, written by hand: row counts (total, Hombre, Mujer) per Y element.
//            TOTAL  Hombre  Mujer
//   base       10      4      6
//   A           5      2      3
//   B           3      2      1
//   C           2      0      2
class TablaTexto : public prueba::ConSesion {
protected:
    void SetUp() override {
        Eje(s.Constructor.EjeX, {"TOTAL", "SEXO", "Hombre", "Mujer"}, {"+", "T", "", ""});
        Eje(s.Constructor.EjeY, {"TOTAL", "P1", "A", "B", "C"}, {"+", "t ", "", "", ""});
        s.Constructor.EjeY.Peje = "C 5";
        Cuenta({{10, 0, 4, 6}, {0, 0, 0, 0}, {5, 0, 2, 3}, {3, 0, 2, 1}, {2, 0, 0, 2}});
        s.Tablas.OpcionesGenerales = "";
    }
    static void Eje(DatosEje& e, std::vector<std::string> n, std::vector<std::string> f) {
        prueba::EjeDeEtiquetas(e, n, f);
    }
    void Cuenta(const std::vector<std::vector<double>>& n, double peso = 1) {
        prueba::LlenaCasilleros(s.Tablas.Cuadro.Casilleros, n, peso);
    }
    const std::string& T(int32_t r, int32_t c) { return s.Tablas.Cuadro.CeldasCuadro(1, r, c); }
    const std::string& M(int32_t r, int32_t c) { return s.Tablas.Cuadro.CeldasCuadro(0, r, c); }
    void Construye(const std::string& propiedades) {
        s.Tablas.PropiedadesTabla = propiedades;
        ConstruyeTabla(s);
    }
};

} // namespace

TEST_F(TablaTexto, ConteosYPorcentajesDeColumna) {
    Construye(",AVH 12,DECP 1");
    const CuadroCalculado& q = s.Tablas.Cuadro;
    EXPECT_EQ(q.ColumnasCuadro, 5);   // TOTAL, Hombre, Mujer in columns 2..4
    EXPECT_EQ(q.FilasCuadro, 8);
    // Headers: the banner title over its columns, none over the total.
    EXPECT_EQ(T(1, 2), "");
    EXPECT_EQ(T(1, 3), "SEXO");
    EXPECT_EQ(T(1, 4), "SEXO");
    EXPECT_EQ(T(2, 2), "TOTAL");
    EXPECT_EQ(T(2, 3), "Hombre");
    EXPECT_EQ(T(2, 4), "Mujer");
    // Base row.
    EXPECT_EQ(T(3, 0), "S");
    EXPECT_EQ(T(3, 1), "TOTAL");
    EXPECT_EQ(T(3, 2), "10\n100.0");
    EXPECT_EQ(T(3, 3), "4\n100.0");
    EXPECT_EQ(M(3, 3), "*T1");
    // Title row: marker T, its label in columns 1 and 2, no cells.
    EXPECT_EQ(T(4, 0), "T");
    EXPECT_EQ(T(4, 1), "P1");
    EXPECT_EQ(T(4, 2), "P1");
    EXPECT_EQ(M(4, 2), "");
    EXPECT_EQ(T(5, 1), "A");
    EXPECT_EQ(T(5, 2), "5\n50.0");
    EXPECT_EQ(T(6, 4), "1\n16.7");
    // A cell without weight stays blank and unmarked.
    EXPECT_EQ(T(7, 3), "");
    EXPECT_EQ(M(7, 3), "");
    EXPECT_EQ(T(7, 4), "2\n33.3");
    EXPECT_EQ(M(0, 0), "C 5");
    // Kind marks were normalised in the list itself.
    EXPECT_EQ(s.Constructor.EjeY.Feje[2], "T");
}

TEST_F(TablaTexto, LineasSegunAvh) {
    struct Caso {
        const char* opciones;
        const char* base;    // cell (base, Mujer)
        const char* fila;    // cell (B, Mujer)
    } casos[] = {
        {",AVH 2,DECP 1", "6\n100.0", "16.7"},
        {",AVH 29,DECP 1", "6", "16.7"},
        {",AVH 1", "6", "1"},
        {",AVH 3,DECP 2", "60.00", "33.33"},        // of the row's total
        {",AVH 4,DECP 0", "60.", "10."},             // of the table total
        {",AVH 5,DECP 1", "100.0", "55.6"},         // (1/6) / (3/10)
        {",AVH 2,DECP -2", "6\n100.", "17."},        // negative decimals read as none
        {"", "", ""},
    };
    for (const Caso& c : casos) {
        Construye(c.opciones);
        EXPECT_EQ(T(3, 4), c.base) << c.opciones;
        EXPECT_EQ(T(6, 4), c.fila) << c.opciones;
    }
}

TEST_F(TablaTexto, TablaPonderadaMuestraLaBaseSinPonderar) {
    Cuenta({{10, 0, 4, 6}, {0, 0, 0, 0}, {5, 0, 2, 3}, {3, 0, 2, 1}, {2, 0, 0, 2}}, 2.5);
    s.Tablas.ColumnaPonderacion = 7;
    Construye(",AVH 12,DECP 1");
    EXPECT_EQ(T(3, 2), "(10)\n25\n100.0");
    EXPECT_EQ(T(3, 3), "(4)\n10\n100.0");
    EXPECT_EQ(T(5, 4), "8\n50.0");   // 7.5 rounds half away from zero
}

TEST_F(TablaTexto, OrdenDeFilas) {
    // Elements: base, title, A(5) B(3) C(2), a net N(8), D(1) E(4) F(6).
    Eje(s.Constructor.EjeY, {"TOTAL", "P1", "A", "B", "C", "@NETO Neto", "D", "E", "F"},
        {"+", "T", "", "", "", "", "", "", ""});
    Cuenta({{20, 0, 0, 0}, {0, 0, 0, 0}, {5, 0, 0, 0}, {3, 0, 0, 0}, {2, 0, 0, 0}, {8, 0, 0, 0},
            {1, 0, 0, 0}, {4, 0, 0, 0}, {6, 0, 0, 0}});
    // Without the rows of averages: only the rows of the elements are listed.
    auto Etiquetas = [&](const char* opciones) {
        Construye(std::string(opciones) + ",PM 0");
        std::string r;
        for (int32_t f = 3; f < s.Tablas.Cuadro.FilasCuadro; ++f) r += T(f, 1) + ",";
        return r;
    };
    EXPECT_EQ(Etiquetas(",AVH 1,IM -1"), "TOTAL,P1,A,B,C,Neto,D,E,F,");
    EXPECT_EQ(T(8, 0), "N");
    EXPECT_EQ(Etiquetas(",AVH 1,IM -1,O 1"), "TOTAL,P1,A,B,C,Neto,F,E,D,");
    EXPECT_EQ(Etiquetas(",AVH 1,IM -1,O 2"), "TOTAL,P1,C,B,A,Neto,D,E,F,");
    // Listed rows go last in their run, in the order of the list.
    EXPECT_EQ(Etiquetas(",AVH 1,IM -1,O 1,OX 3 9 8"), "TOTAL,P1,B,C,A,Neto,D,F,E,");
    EXPECT_EQ(Etiquetas(",AVH 1,IM -1,O 1,OX 8 7"), "TOTAL,P1,A,B,C,Neto,F,E,D,");
    EXPECT_EQ(Etiquetas(",AVH 1,IM -1,O 0,OX 8 7"), "TOTAL,P1,A,B,C,Neto,D,E,F,");
}

TEST_F(TablaTexto, FilasMostradas) {
    // Without the rows of averages: only the rows of the elements are listed.
    auto Etiquetas = [&](const char* opciones) {
        Construye(std::string(opciones) + ",PM 0");
        std::string r;
        for (int32_t f = 3; f < s.Tablas.Cuadro.FilasCuadro; ++f) r += T(f, 1) + ",";
        return r;
    };
    Cuenta({{10, 0, 4, 6}, {0, 0, 0, 0}, {5, 0, 2, 3}, {0, 0, 0, 0}, {2, 0, 0, 2}});
    EXPECT_EQ(Etiquetas(",AVH 1"), "TOTAL,P1,A,C,");              // IM 0 hides rows without cases
    EXPECT_EQ(Etiquetas(",AVH 1,IM -1"), "TOTAL,P1,A,B,C,");
    EXPECT_EQ(Etiquetas(",AVH 1,IM 20"), "TOTAL,P1,A,");          // 20 % is not above 20
    EXPECT_EQ(Etiquetas(",AVH 1,IM -1,I0 1"), "TOTAL,P1,");       // only base, titles, nets
    s.Constructor.EjeY.Neje[4] = "  ";
    EXPECT_EQ(Etiquetas(",AVH 1,IM -1"), "TOTAL,P1,A,C,");        // a blank label hides its row
}

TEST_F(TablaTexto, ColumnasConLimcabYCero) {
    Construye(",AVH 2,DECP 0,LIMCAB 5");
    EXPECT_EQ(s.Tablas.Cuadro.ColumnasCuadro, 4);   // Hombre (4 cases) left out
    EXPECT_EQ(s.Tablas.Cuadro.LimiteCabeceraActivo, 1);
    EXPECT_EQ(T(2, 3), "Mujer");
    EXPECT_EQ(T(5, 3), "50.");

    Construye(",AVH 2,DECP 0,CERO 0");
    EXPECT_EQ(s.Tablas.Cuadro.LimiteCabeceraActivo, 0);
    EXPECT_EQ(T(7, 3), "0.");       // zero cell written in a column with cases
    EXPECT_EQ(M(7, 3), "*T1");
    Cuenta({{10, 0, 0, 10}, {0, 0, 0, 0}, {5, 0, 0, 5}, {3, 0, 0, 3}, {2, 0, 0, 2}});
    Construye(",AVH 2,DECP 0,CERO 0");
    EXPECT_EQ(M(7, 3), "");         // unless the column has no cases
}

TEST_F(TablaTexto, SeccionesCadaSpTitulos) {
    Eje(s.Constructor.EjeY, {"TOTAL", "T1", "a", "T2", "b", "T3", "c"}, {"+", "T", "", "T", "", "T", ""});
    Cuenta({{3, 0, 0, 0}, {0, 0, 0, 0}, {1, 0, 0, 0}, {0, 0, 0, 0}, {1, 0, 0, 0}, {0, 0, 0, 0}, {1, 0, 0, 0}});
    Construye(",AVH 1,SP 2");
    EXPECT_EQ(T(3, 0), "S");
    EXPECT_EQ(T(4, 0), "T");
    EXPECT_EQ(T(6, 0), "T");
    EXPECT_EQ(T(8, 0), "TS");   // the third title row
    Construye(",AVH 1,SP -1");
    EXPECT_EQ(T(3, 0), "");
}

TEST_F(TablaTexto, EtiquetaDeLaBase) {
    EXPECT_EQ(EtiquetaBase("TOTAL", "TOTAL", ""), "TOTAL");
    EXPECT_EQ(EtiquetaBase("Total\nMayores", "total\nMayores\nActivos", ""), "Mayores\nActivos");
    EXPECT_EQ(EtiquetaBase("TOTAL", "TOTAL", "Zona Norte"), "Zona Norte\nTOTAL");
    EXPECT_EQ(EtiquetaBase("TOTAL", "Base", "  "), "Base");

    s.Tablas.Filtros.TitulosFiltro = {"Zona Norte", "Mujeres", "Mayores"};
    Construye(",AVH 1");
    EXPECT_EQ(T(3, 1), "Zona Norte\nTOTAL");
    EXPECT_EQ(T(1, 1), "Mujeres\nMayores");
}

TEST_F(TablaTexto, EtiquetasEstadisticasEIdioma) {
    s.Constructor.EjeY.Neje[3] = "Edad @BMD";
    Construye(",AVH 1,BMD 21,IDIOMA 1");
    EXPECT_EQ(T(5, 1), "Edad Base of calculation\nMean");
    Construye(",AVH 1,BMD 12,IDIOMA 2");
    EXPECT_EQ(T(5, 1), "Edad Base\nMedia");
}

TEST_F(TablaTexto, DemasiadosDecimalesDejaLaTablaAnterior) {
    Construye(",AVH 1");
    Construye(",AVH 2,DECM 11,IDIOMA 1");
    EXPECT_EQ(ui.UltimoMensaje(), "Demasiados decimales definidos en DECM");
    EXPECT_EQ(s.MensajeError, "");
    EXPECT_EQ(T(3, 3), "4");
    EXPECT_EQ(s.Tablas.TextosEstadisticos[6], "Media");

    s.MensajeError = "Universos incompatibles 0";
    Construye(",AVH 2");
    EXPECT_EQ(T(3, 3), "4");
}
