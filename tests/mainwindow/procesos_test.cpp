/*
 * Checks how the current mode selects a name, a syntax box and a file extension, and how the
 * commands that change or run a mode behave. State lives in the session: ProcesoActual holds the
 * mode, and Cajas and SintaxisModificada are indexed by box number, not by mode. The fixture
 * replaces hooks of the session with counters, so the tests see layouts and editor openings
 * without a window.
 */
#include <gtest/gtest.h>

#include "comun/prueba.h"
#include "mainwindow/procesos.h"
#include "records/estructura.h"

using namespace orva;

TEST(Procesos, TablaDeProcesos) {
    struct Caso {
        int16_t modo;
        const char* nombre;
        int16_t caja;
        const char* ext;
    };
    // Box and mode numbers part ways from mode 7 on: Importación is mode 7 with box 5, and
    // Ponderación is mode 10 with box 7. Navegación has a name but no box, hence 0 and an empty
    // extension.
    const Caso casos[] = {
        {0, "", 0, ""},           {1, "Tablas", 1, "tab"},         {2, "Inicio", 2, "uno"},
        {3, "Exportación", 3, "exp"}, {4, "Edición", 4, "edo"},     {5, "Navegación", 0, ""},
        {6, "Limpieza", 6, "lim"},    {7, "Importación", 5, "imp"}, {10, "Ponderación", 7, "pnd"},
        {11, "Secuenciador", 8, "scd"}, {14, "Multivariados", 9, "mul"},
        // Values that are not modes read as 0.
        {8, "", 0, ""},           {9, "", 0, ""},                  {12, "", 0, ""},
        {13, "", 0, ""},          {-1, "", 0, ""},                 {99, "", 0, ""},
    };
    // Locals are destroyed in reverse order, so the session goes before the ui it was built on and
    // before the folder.
    prueba::CarpetaPrueba carpeta;
    InteraccionGuion ui;
    Sesion s(ui);
    for (const Caso& c : casos) {
        s.Ventana.ProcesoActual = c.modo;
        EXPECT_EQ(ProcesoNombre(s), c.nombre) << c.modo;
        EXPECT_EQ(ProcesoTexto(s), c.caja) << c.modo;
        EXPECT_EQ(ProcesoExtension(s), c.ext) << c.modo;
    }
    // The way back from box to mode: box 5 gives mode 7, while box 6 gives mode 6. Box 0 is shared
    // by several modes, so it maps to ProcesoNinguno.
    EXPECT_EQ(ModoDeCaja(5), ProcesoImportacion);
    EXPECT_EQ(ModoDeCaja(6), ProcesoLimpieza);
    EXPECT_EQ(ModoDeCaja(0), ProcesoNinguno);
}

class ProcesosSesion : public prueba::ConSesion {
protected:
    int disposiciones = 0;
    void SetUp() override {
        // Counts the layouts requested, so a test can tell that a mode change asked for one.
        s.Hooks.FormResize = [this](Sesion&) { ++disposiciones; };
    }
};

TEST_F(ProcesosSesion, NavegarAlternaTablasYNavegacionYVuelveDeOtrosModos) {
    s.Ventana.ProcesoActual = ProcesoTablas;
    MnuModuloNavegar(s);
    EXPECT_EQ(s.Ventana.ProcesoActual, ProcesoNavegacion);
    MnuModuloNavegar(s);
    EXPECT_EQ(s.Ventana.ProcesoActual, ProcesoTablas);
    SeleccionaProceso(s, ProcesoEdicion);
    MnuModuloNavegar(s);   // from any other mode F4 goes to Tablas, not to Navegación
    EXPECT_EQ(s.Ventana.ProcesoActual, ProcesoTablas);
    // Three uses of MnuModuloNavegar and one of SeleccionaProceso give 4, one layout per change.
    // Assigning ProcesoActual directly does not count.
    EXPECT_EQ(disposiciones, 4);
}

TEST_F(ProcesosSesion, CambiarDeModoConservaTextoYMarca) {
    // Box 4 belongs to Edición. Leaving the mode and returning must neither clear its text nor
    // reset the mark of unsaved changes.
    s.Ventana.Cajas[4].Text = "x=1\r\n";
    s.Ventana.SintaxisModificada[4] = true;
    SeleccionaProceso(s, ProcesoEdicion);
    SeleccionaProceso(s, ProcesoTablas);
    SeleccionaProceso(s, ProcesoEdicion);
    EXPECT_EQ(s.Ventana.Cajas[4].Text, "x=1\r\n");
    EXPECT_TRUE(s.Ventana.SintaxisModificada[4]);
}

TEST_F(ProcesosSesion, EjecutarSinMotorLoDiceYEnInicioNoHaceNada) {
    // These three modes return silently. Importación, run next, must give exactly one message, and
    // that message names the mode.
    for (int16_t m : {ProcesoInicio, ProcesoNavegacion, ProcesoNinguno}) {
        s.Ventana.ProcesoActual = m;
        MnuSintaxisEjecutar(s);
    }
    EXPECT_TRUE(ui.mensajes.empty());
    s.Ventana.ProcesoActual = ProcesoImportacion;
    MnuSintaxisEjecutar(s);
    ASSERT_EQ(ui.mensajes.size(), 1u);
    EXPECT_NE(ui.UltimoMensaje().find("Importación"), std::string::npos);
}

TEST_F(ProcesosSesion, EjecutarSecuenciadorAbreElEditorSoloSiLaSecuenciaSeArma) {
    int aperturas = 0;
    // Stands in for opening the data editor and counts how often it is asked for.
    s.Hooks.IrADatos = [&](Sesion&) { ++aperturas; };
    s.Proyecto.NumColumnas = 3;
    EstructuraVacia(s);
    s.Ventana.ProcesoActual = ProcesoSecuenciador;
    // An empty box: the message, natural order, and the editor stays closed.
    MnuSintaxisEjecutar(s);
    EXPECT_EQ(ui.UltimoMensaje(), "No hay secuenciador");
    EXPECT_EQ(aperturas, 0);
    EXPECT_EQ(s.Datos.TipoSecuenciaMarcado, 3);
    // Box 8 is the one of mode 11. With a usable list the marked sequence type goes from 3 to 1
    // and the editor opens once.
    s.Ventana.Cajas[8].Text = "3 1";
    MnuSintaxisEjecutar(s);
    EXPECT_EQ(aperturas, 1);
    EXPECT_EQ(s.Datos.TipoSecuenciaMarcado, 1);
}

TEST_F(ProcesosSesion, EjecutarEdicionMuestraElErrorYSigueEnSuModo) {
    s.Ventana.ProcesoActual = ProcesoEdicion;
    s.Ventana.Cajas[4].Text = "}\r\n";   // a brace that no block opened
    s.Ventana.Cajas[4].SelStart = 0;
    s.Ventana.Cajas[4].SelLength = 0;
    MnuSintaxisEjecutar(s);
    // Checked first because two empty texts would also compare equal in the next line.
    ASSERT_FALSE(s.MensajeError.empty());
    EXPECT_EQ(ui.UltimoMensaje(), s.MensajeError);
    EXPECT_EQ(s.Ventana.ProcesoActual, ProcesoEdicion);
}
