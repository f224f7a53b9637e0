// Table lines into axes over the axis fixture project: the line chosen from the
// Tablas box, the universe fallback, tables, grids and sums of variables; then
// the grid plan of the counted table and the table state reset.
#include "builder/lineas_tabla.h"

#include "builder/carga_eje.h"
#include "platform/texto.h"
#include "proyecto_ejes.h"
#include "tables/conteo.h"
#include "tables/filtros_eje.h"
#include "tables/muestra_tabla.h"
#include "tables/reinicio.h"

namespace orva::prueba {
namespace {

class Lineas : public ConEjesEnTablas {
protected:
    // Puts the syntax in the Tablas box with the caret at `marca` and runs F1.
    void Ejecuta(const std::string& tablas, const std::string& marca) {
        s.Ventana.Cajas[1].Text = Reemplaza(tablas, "\n", "\r\n");
        s.Ventana.Cajas[1].SelStart = static_cast<long>(s.Ventana.Cajas[1].Text.find(marca));
        s.Ventana.Cajas[1].SelLength = 0;
        ui.mensajes.clear();
        Text1_DblClick(s);
    }
    static std::vector<std::string> Etiquetas(const DatosEje& e) { return {e.Neje.begin() + 1, e.Neje.end()}; }
    static std::vector<std::string> Mascaras(const DatosEje& e) { return {e.Meje.begin() + 1, e.Meje.end()}; }
};

TEST_F(Lineas, LaUltimaLineaDeLaSeleccionSeCuentaYSeMuestra) {
    // Five characters after the caret reach into the next line: the last line is loaded.
    Ejecuta("XN 1\nYN 3\n", "1\r\n");
    EXPECT_EQ(s.Ventana.Cajas[1].SelLength, 5);
    ASSERT_EQ(s.MensajeError, "");
    ASSERT_EQ(s.Constructor.EjeY.Elementos(), 5);
    EXPECT_EQ(s.Constructor.EjeY.Neje[2], "Conocimiento");
    EXPECT_EQ(s.Constructor.EjeX.Neje, (std::vector<TextoCompartido>{"", "TOTAL"}));
    EXPECT_GT(s.Tablas.Plan.Filas, 4);
    EXPECT_EQ(s.Tablas.Navegacion[s.Tablas.FilaNavegacionActual].Comando, "YN 3");

    // A line that is no table: nothing loaded, nothing counted.
    const DatosEje y = s.Constructor.EjeY;
    Ejecuta("XN 1\nF Hombres (1=1)\n", "F H");
    EXPECT_EQ(ui.UltimoMensaje(), "Esto no es una variable");
    EXPECT_EQ(s.Constructor.EjeY, y);
}

TEST_F(Lineas, UnUniversoDistintoVuelveElOtroEjeAlTotal) {
    Ejecuta("YN 1\n", "YN");
    ASSERT_EQ(s.MensajeError, "");
    const DatosEje y = s.Constructor.EjeY;
    // A rotated axis counts each case twice: its universe is not the cases'.
    Ejecuta("XN 3,ROTAR (3)(5)\n", "XN");
    EXPECT_EQ(ui.UltimoMensaje(), "Cambia el universo");
    EXPECT_EQ(s.MensajeError, "");
    EXPECT_EQ(s.Constructor.EjeY.Neje, (std::vector<TextoCompartido>{"", "TOTAL"}));
    EXPECT_NE(s.Constructor.EjeY, y);
    EXPECT_EQ(s.Constructor.EjeX.Meje[1].size(), 10u);

    // Variables > Eje Y does the same without a word.
    s.Ventana.Cajas[1].Text = "YN 1";
    s.Ventana.Cajas[1].SelLength = 0;
    ui.mensajes.clear();
    MnuVariablesEje_Click(s, "Y");
    EXPECT_TRUE(ui.mensajes.empty());
    EXPECT_EQ(s.Constructor.EjeX.Neje, (std::vector<TextoCompartido>{"", "TOTAL"}));
}

TEST_F(Lineas, TablaConUnSoloMarcadorCargaSoloEseEje) {
    // The markers are found whatever their case.
    CargaTabla(s, "T,yN 1,xN 3");
    EXPECT_EQ(s.Constructor.EjeX.Neje[2], "Conocimiento");
    EXPECT_EQ(s.Constructor.EjeY.Neje[2], "Sexo");
    CargaTabla(s, "T,YN 3,XN 1");
    EXPECT_EQ(s.Constructor.EjeX.Neje[2], "Sexo");
    EXPECT_EQ(s.Constructor.EjeY.Neje[2], "Conocimiento");
    const DatosEje y = s.Constructor.EjeY;
    CargaTabla(s, "T,XN 5");
    EXPECT_EQ(ui.UltimoMensaje(), "Esto no es una variable");   // the head "T" as a Y axis
    EXPECT_EQ(s.Constructor.EjeY, y);
    // The line is refused: the Y axis is an earlier line's, and is not counted with it.
    EXPECT_EQ(s.MensajeError, "Esto no es una variable");
    EXPECT_EQ(s.Constructor.EjeX.Neje[2], "Conocimiento");   // marca B uses A's categories
    // Without ",X" the head is refused as an X axis, which keeps its list, and Y is loaded.
    const DatosEje x = s.Constructor.EjeX;
    ui.mensajes.clear();
    CargaTabla(s, "T,YN 1");
    EXPECT_EQ(ui.UltimoMensaje(), "Esto no es una variable");
    EXPECT_EQ(s.Constructor.EjeX, x);
    EXPECT_EQ(s.Constructor.EjeY.Neje[2], "Sexo");
    EXPECT_EQ(s.MensajeError, "Esto no es una variable");
}

// A line refused for its PONDERA column, then a line that loads no axis of its
// own (a table line without its Y part, a table line taken as an axis by
// Variables > Eje X): each shows its own refusal, never the earlier line's again.
TEST_F(Lineas, UnaLineaRehusadaNoRepiteLaAnterior) {
    Ejecuta("T,XN 1,YN 3,PONDERA 99\n", "T,");
    EXPECT_EQ(ui.mensajes.size(), 1u);
    EXPECT_EQ(ui.UltimoMensaje(), "99 : Columna no válida en comando 'PONDERA'");
    Ejecuta("T,XN 1,YN 3,PONDERA 99\nT,XN 5\n", "T,XN 5");
    ASSERT_EQ(ui.mensajes.size(), 1u);
    EXPECT_EQ(ui.UltimoMensaje(), "Esto no es una variable");
    ui.mensajes.clear();
    MnuVariablesEje_Click(s, "X");
    ASSERT_EQ(ui.mensajes.size(), 1u);
    EXPECT_EQ(ui.UltimoMensaje(), "Esto no es una variable");
}

TEST_F(Lineas, UnEjeXQueFallaDetieneLaTabla) {
    Ejecuta("T,XN 1,YN 3\n", "T,");
    ASSERT_EQ(s.MensajeError, "");
    const DatosEje y = s.Constructor.EjeY;
    const PlanCuadro plan = s.Tablas.Plan;
    int mostradas = 0;
    s.Hooks.MuestraCuadro = [&mostradas](Sesion&) { ++mostradas; };
    // The X part fails: its message stands, Y is not loaded, nothing is counted or shown.
    Ejecuta("T,XN 25,YN 1\n", "T,");
    EXPECT_EQ(s.MensajeError, "25: Columna fuera de rango");
    EXPECT_EQ(ui.mensajes.front().texto, "25: Columna fuera de rango");
    EXPECT_EQ(s.Constructor.EjeY, y);
    EXPECT_EQ(mostradas, 0);
    EXPECT_EQ(s.Tablas.Plan.Filas, plan.Filas);
}

TEST_F(Lineas, GrillaDeTresVariables) {
    CargaGrilla(s, "G,TX Marcas,TY Respuesta,yN 3,YN 5,YN 7");
    ASSERT_EQ(s.MensajeError, "");
    const DatosEje& x = s.Constructor.EjeX;
    const DatosEje& y = s.Constructor.EjeY;
    EXPECT_EQ(Etiquetas(x), (std::vector<std::string>{"TOTAL", "Marcas ", "Conocimiento", "Conocimiento",
                                                      "Conocimiento"}));
    // The title element keeps the mask of the first variable alone.
    EXPECT_EQ(Mascaras(x), (std::vector<std::string>{std::string(15, '1'), std::string(5, '0'),
                                                     "111110000000000", "000001111100000", "000000000011111"}));
    EXPECT_EQ(y.Neje[2], "Respuesta ");
    EXPECT_EQ(y.Meje[1].size(), 15u);
    EXPECT_EQ(y.Neje[1], x.Neje[1] == "TOTAL" ? y.Neje[1] : "");

    // CXY: the variables run down the rows.
    CargaGrilla(s, "G,CXY,YN 3,YN 5");
    EXPECT_EQ(s.Constructor.EjeY.Neje[2], "VARIABLES");
    EXPECT_EQ(s.Constructor.EjeX.Neje[2], "DISTRIBUCIÓN");

    // Different categories: refused, both axes empty, no error left.
    CargaGrilla(s, "G,YN 3,YN 1");
    EXPECT_NE(ui.UltimoMensaje().find("TIENE DISTINTAS CATEGORÍAS"), std::string::npos);
    EXPECT_EQ(s.MensajeError, "");
    EXPECT_EQ(s.Constructor.EjeX.Neje, (std::vector<TextoCompartido>{"", "TOTAL"}));
    EXPECT_EQ(s.Constructor.EjeY.Neje, (std::vector<TextoCompartido>{"", "TOTAL"}));
}

TEST_F(Lineas, SumasEnYYEnOtraLista) {
    CargaSuma(s, "YS,YN 3,YN 5", "Y");
    ASSERT_EQ(s.MensajeError, "");
    const DatosEje& y = s.Constructor.EjeY;
    EXPECT_EQ(y.Neje[2], "Conocimiento/Conocimiento");
    EXPECT_EQ(y.Meje[1], "11111");

    // An XS line leaves Y as it was and puts the sum into X; a refusal keeps both.
    CargaEje(s, "YN 1", "Y");
    const DatosEje y1 = s.Constructor.EjeY;
    CargaEje(s, "XS,T Marcas,YN 3,YN 5", "X");
    EXPECT_EQ(s.Constructor.EjeY, y1);
    EXPECT_EQ(s.Constructor.EjeX.Neje[2], "Marcas ");
    const DatosEje x = s.Constructor.EjeX;
    CargaEje(s, "XS,YN 3,YN 1", "X");
    EXPECT_NE(ui.UltimoMensaje().find("TIENE DISTINTAS CATEGORÍAS"), std::string::npos);
    EXPECT_EQ(s.MensajeError, "");
    EXPECT_EQ(s.Constructor.EjeY, y1);
    EXPECT_EQ(s.Constructor.EjeX, x);
}

TEST_F(Lineas, PlanDeLaTablaContada) {
    CargaEje(s, "XN 1", "X");
    ProcesaTabla(s);
    MuestraTabla(s);
    ASSERT_EQ(s.MensajeError, "");
    const PlanCuadro& p = s.Tablas.Plan;
    EXPECT_EQ(p.Filas, s.Tablas.Cuadro.FilasCuadro);
    EXPECT_EQ(p.Columnas, s.Tablas.Cuadro.ColumnasCuadro + 1);
    EXPECT_EQ(p.AnchoColumna[0], 200);
    EXPECT_EQ(p.AnchoColumna[1], 2600);
    EXPECT_EQ(p.AnchoColumna[2], 800);
    EXPECT_EQ(p.AnchoColumna.back(), 0);
    EXPECT_EQ(p.AltoFila[0], 0);
    EXPECT_EQ(p.AltoFila[1], 500);
    for (int32_t r = 0; r < p.Filas; ++r)
        for (int32_t c = 1; c + 1 < p.Columnas; ++c) EXPECT_EQ(p.Celda(r, c).Texto, s.Tablas.Cuadro.CeldasCuadro(1, r, c));
    EXPECT_FALSE(p.Cortada);

    // The user's own layout survives the next table.
    s.Ventana.AnchosPredeterminados = 0;
    MuestraTabla(s);
    EXPECT_TRUE(s.Tablas.Plan.DisenoUsuario);
    EXPECT_EQ(s.Tablas.Plan.AnchoColumna[2], -1);
}

// A built table of the given size, every text cell its position, for the plan alone.
void CuadroSintetico(Sesion& s, int32_t filas, int32_t columnas) {
    CuadroCalculado& q = s.Tablas.Cuadro;
    q.FilasCuadro = filas;
    q.ColumnasCuadro = columnas;
    q.CeldasCuadro.Redimensiona(filas, columnas);
    for (int32_t r = 0; r <= filas; ++r)
        for (int32_t c = 0; c <= columnas; ++c) q.CeldasCuadro(1, r, c) = "c";
    q.Casilleros.Redimensiona(1, 1);
    q.Casilleros(1, 1, 1) = 5;
}

TEST_F(Lineas, PlanMarcasColoresUnionesYBaseNula) {
    CuadroSintetico(s, 6, 5);
    Celdas& c = s.Tablas.Cuadro.CeldasCuadro;
    c(1, 1, 0) = "T";
    c(1, 1, 1) = "Marca";
    c(1, 1, 2) = c(1, 1, 3) = "Banner";
    c(1, 4, 0) = "T";
    c(1, 4, 1) = " - ";
    c(1, 3, 0) = "R";
    c(1, 5, 2) = "a\nb\nc";
    c(0, 5, 2) = "*T4*DF";
    c(0, 5, 3) = "*T2";
    s.Tablas.Cuadro.Casilleros(1, 1, 1) = 0;
    s.Tablas.Filtros.TitulosFiltro[0] = "Hombres";
    const PlanCuadro p = PlanificaCuadro(s);
    EXPECT_EQ(p.Celda(5, 2).ColorTexto, ColorRojo);
    EXPECT_EQ(p.Celda(5, 2).ColorFondo, s.Ventana.ColorDiferencia);
    EXPECT_EQ(p.Celda(5, 3).ColorTexto, ColorAzul);
    EXPECT_EQ(p.Celda(5, 3).ColorFondo, -1);
    EXPECT_TRUE(p.Celda(3, 1).Negrita);
    EXPECT_EQ(p.Celda(3, 1).ColorTexto, ColorAzul);   // a filter stands in front of the base
    EXPECT_EQ(p.Celda(3, 2).Texto, "BASE NULA");
    EXPECT_EQ(p.Celda(2, 0).Texto, "");               // column 0 is a margin
    EXPECT_EQ(p.AltoFila[3], 500 + 210);             // two line feeds in one cell
    EXPECT_EQ(p.AltoFila[4], 100);                   // separator
    // Title rows and the banner row merge equal neighbours.
    ASSERT_EQ(p.Uniones.size(), 2u);
    EXPECT_EQ((std::vector<int32_t>{p.Uniones[0].Fila, p.Uniones[0].Columna, p.Uniones[0].Ancho}),
              (std::vector<int32_t>{1, 2, 2}));
    EXPECT_EQ((std::vector<int32_t>{p.Uniones[1].Fila, p.Uniones[1].Columna, p.Uniones[1].Ancho}),
              (std::vector<int32_t>{4, 2, 3}));
    EXPECT_EQ(p.ColumnasFijas, 3);
    EXPECT_EQ(p.FilasFijas, 4);
}

TEST_F(Lineas, MasDeCienMilCasillerosSeCorta) {
    CuadroSintetico(s, 1000, 100);   // exactly 100000 cells: whole
    EXPECT_FALSE(PlanificaCuadro(s).Cortada);
    EXPECT_EQ(PlanificaCuadro(s).Celda(999, 99).Texto, "c");
    CuadroSintetico(s, 1001, 100);
    ui.mensajes.clear();
    MuestraTabla(s);   // the build itself is skipped by the plan: the counted table is empty
    CuadroSintetico(s, 1001, 100);
    const PlanCuadro p = PlanificaCuadro(s);
    EXPECT_TRUE(p.Cortada);
    EXPECT_EQ(p.Filas, 1001);
    EXPECT_EQ(p.Celda(11, 5).Texto, "c");
    EXPECT_EQ(p.Celda(12, 5).Texto, "");
}

TEST_F(Lineas, ReinicioDejaElEstadoDeLaTablaVacia) {
    s.Tablas.Filtros.TitulosFiltro = {"a", "b"};
    s.Tablas.PropiedadesTabla = ",avh 1";
    s.Tablas.ColumnaPonderacion = 3;
    s.Ventana.AnchosPredeterminados = 0;
    s.Proyecto.TablasDesactualizadas = 1;
    s.Sintaxis.FiltroTexto = "1=1";
    // What a weighted, filtered table left behind.
    s.Tablas.Universo.Pesos.assign(6, 2.0f);
    s.Tablas.Universo.CasoEnTabla.Redimensiona(5, 1);
    s.Tablas.Universo.FiltroEjeCompilado = "Mujeres (1=2)";
    CargaEje(s, "XN 1", "X");
    CargaEje(s, "YN 3", "F");
    ReiniciaCasos(s);
    const Sesion& r = s;
    EXPECT_EQ(r.Tablas.Filtros.TitulosFiltro, std::vector<std::string>{""});
    EXPECT_EQ(r.Tablas.PropiedadesTabla, "");
    EXPECT_EQ(r.Tablas.OpcionesGenerales, "");
    EXPECT_EQ(r.Tablas.ColumnaPonderacion, 0);
    EXPECT_EQ(r.Ventana.AnchosPredeterminados, -1);
    EXPECT_EQ(r.Proyecto.TablasDesactualizadas, 0);
    EXPECT_EQ(r.Sintaxis.FiltroTexto, "");
    // Every case is in the table and weighs 1, with nothing kept per case for it.
    EXPECT_TRUE(r.Tablas.Universo.Pesos.empty());
    EXPECT_TRUE(r.Tablas.Universo.CasoEnTabla.Datos.empty());
    for (int32_t c = 1; c <= 5; ++c) EXPECT_TRUE(CasoFiltrado(r, c, 1));
    EXPECT_EQ(r.Tablas.Cuadro.Casilleros(1, 1, 1), 5.0f);
    for (const DatosEje* e : {&r.Constructor.EjeX, &r.Constructor.EjeY, &r.Constructor.EjeF, &r.Constructor.EjeE})
        EXPECT_EQ(e->Neje, (std::vector<TextoCompartido>{"", "TOTAL"}));
    EXPECT_GT(r.Tablas.Plan.Filas, 0);   // the empty table is shown
    // In mode Navegación the list is built again.
    s.Ventana.ProcesoActual = 5;
    s.Ventana.Cajas[1].Text = "XN 1";
    ReiniciaCasos(s);
    EXPECT_EQ(s.Tablas.Navegacion[0].Comando, "XN 1");
    // With no cases every array holds element 0 alone.
    s.Proyecto.NumCasos = 0;
    ReiniciaCasos(s);
    EXPECT_TRUE(s.Tablas.Universo.Pesos.empty());
    EXPECT_TRUE(s.Tablas.Universo.CasoEnTabla.Datos.empty());
}

} // namespace
} // namespace orva::prueba
