// The cleaning run: where each mode starts, how each way of ending leaves the
// editor (case, column, buffer, messages), and what is refused while it runs.
#include "dataeditor/pantalla.h"
#include "dataeditor/teclas.h"
#include "limpieza_prueba.h"

namespace orva::prueba {
namespace {

class CorridaLimpieza : public ConLimpieza {
protected:
    // Case 2 lacks P1, case 4 lacks P1 and Q; the others are clean.
    void SetUp() override {
        Proyecto({"0011     1", "002      1", "0031     1", "004", "0051     1"});
        Sintaxis("Y 4\r\nY 10");
    }
    void En(int caso) {
        s.Datos.CasoEditor = caso;
        s.Datos.ColumnaActual = 1;
        s.Datos.BufferEdicion.clear();
        MuestraDatos(s);
    }
    // The edit buffer holds the stored record of the case shown.
    void BufferDelCasoMostrado() {
        LeeRegistro(s, s.Datos.CasoEditor);
        EXPECT_EQ(s.Datos.BufferEdicion, s.Proyecto.RegistroActual);
    }
};

TEST_F(CorridaLimpieza, ComenzarContinuarYFinDeDatos) {
    En(1);
    EjecutaClean(s, LimpiezaComenzar, {0});
    EXPECT_EQ(s.Datos.CasoEditor, 2);
    EXPECT_EQ(s.Datos.ColumnaActual, 4);
    EXPECT_EQ(s.Datos.MensajesEditor, "Falta respuesta\nY 4");
    EXPECT_EQ(s.Datos.UltimaRegla, 1);
    BufferDelCasoMostrado();
    // Continuar goes on after the rule reported: case 4, rule 1.
    EjecutaClean(s, LimpiezaContinuar, {0});
    EXPECT_EQ(s.Datos.CasoEditor, 4);
    EXPECT_EQ(s.Datos.ColumnaActual, 4);
    EjecutaClean(s, LimpiezaContinuar, {0});
    EXPECT_EQ(s.Datos.CasoEditor, 4);
    EXPECT_EQ(s.Datos.ColumnaActual, 10);
    EXPECT_EQ(s.Datos.UltimaRegla, 2);
    // Then the end of the data: back to the case shown, "No hay más errores".
    EjecutaClean(s, LimpiezaContinuar, {0});
    EXPECT_EQ(uiLimpieza.UltimoMensaje(), "No hay más errores");
    EXPECT_EQ(s.Datos.CasoEditor, 4);
    EXPECT_EQ(s.Datos.MensajesEditor, "");
    EXPECT_EQ(s.Datos.UltimaRegla, 2);
    BufferDelCasoMostrado();
    // Continuar after the end: every rule of the current case is skipped.
    uiLimpieza.mensajes.clear();
    EjecutaClean(s, LimpiezaContinuar, {0});
    EXPECT_EQ(uiLimpieza.UltimoMensaje(), "No hay más errores");
    EXPECT_EQ(s.Proyecto.RegistroActual.substr(4, 3), "004");
}

TEST_F(CorridaLimpieza, AutomaticaExaminaSoloElCasoActualDesdeLaUltimaRegla) {
    En(4);
    s.Datos.UltimaRegla = 2;
    s.Datos.MensajesEditor = "sin tocar";
    EjecutaClean(s, LimpiezaAutomatica, {0});
    EXPECT_EQ(s.Datos.ColumnaActual, 10);
    En(5);
    s.Datos.MensajesEditor = "sin tocar";
    uiLimpieza.mensajes.clear();
    EjecutaClean(s, LimpiezaAutomatica, {0});
    // A clean case: the run returns at once, silently, leaving everything as it was.
    EXPECT_EQ(s.Datos.MensajesEditor, "sin tocar");
    EXPECT_TRUE(uiLimpieza.mensajes.empty());
    EXPECT_EQ(s.Datos.CasoEditor, 5);
}

TEST_F(CorridaLimpieza, EscDevuelveElCasoMostradoYVaciaElBuffer) {
    En(1);
    s.Datos.BufferEdicion[5] = 'Z';   // an edit not stored: the run reads the stored records
    uiLimpieza.alCeder = [](int n) { return n == 2; };
    EjecutaClean(s, LimpiezaComenzar, {0});
    EXPECT_EQ(s.Datos.CasoEditor, 1);
    EXPECT_EQ(s.Datos.MensajesEditor, "");
    EXPECT_EQ(s.Datos.MeProcesoEnCurso, 0);
    EXPECT_TRUE(uiLimpieza.mensajes.empty());
    BufferDelCasoMostrado();
    EXPECT_GE(uiLimpieza.pitidos, 1);
}

TEST_F(CorridaLimpieza, UnErrorDeUnaRutinaDevuelveElCasoMostradoYLoDice) {
    En(1);
    uiLimpieza.alCeder = [this](int n) {
        if (n == 3) s.MensajeError = "5 Columna fuera de rango";
        return false;
    };
    EjecutaClean(s, LimpiezaInforme, {0});   // a report stops at the error too
    EXPECT_EQ(s.Datos.CasoEditor, 1);
    EXPECT_EQ(s.Datos.MensajesEditor, "");
    EXPECT_EQ(s.MensajeError, "5 Columna fuera de rango");
    EXPECT_EQ(uiLimpieza.UltimoMensaje(), "5 Columna fuera de rango");
    BufferDelCasoMostrado();
    // The F1 that follows stores case 1's own record over case 1.
    s.MensajeError.clear();
    int16_t tecla = TeclaF1, shift = SinModificador;
    Form_KeyDown(s, tecla, shift);
    EXPECT_EQ(ColumnasEnArchivo(1, 12), "0011     1  ");
    EXPECT_EQ(ColumnasEnArchivo(3, 12), "0031     1  ");
}

TEST_F(CorridaLimpieza, ReglasQueNoCompilan) {
    Sintaxis("Y 4,U 1");
    En(1);
    EjecutaClean(s, LimpiezaComenzar, {0});
    EXPECT_EQ(uiLimpieza.UltimoMensaje(), "NO SE CARGARON CONTROLES DE LIMPIEZA\n\nY 4\nU 1\nSubcomando no definido");
    EXPECT_EQ(s.Datos.CasoEditor, 1);
    // Only the report writes the observations file.
    EXPECT_FALSE(fs::exists(s.Proyecto.Carpetas.CarpetaTrabajo / "Observaciones.Txt"));
}

TEST_F(CorridaLimpieza, DuranteLaCorridaSoloPasaEsc) {
    En(1);
    int intentos = 0;
    uiLimpieza.alCeder = [&](int n) {
        if (n != 2) return false;
        ++intentos;
        const int pitidos = uiLimpieza.pitidos;
        // A second run, the report and the editor's keys are refused.
        EjecutaClean(s, LimpiezaComenzar, {0});
        MnuInformeErrores(s);
        EXPECT_EQ(uiLimpieza.pitidos, pitidos + 2);
        EXPECT_TRUE(uiLimpieza.preguntasTexto.empty());
        s.Datos.MeProcesoEnCurso = -1;   // as while the run yields
        int16_t tecla = TeclaF1, shift = SinModificador;
        Form_KeyDown(s, tecla, shift);
        EXPECT_EQ(s.Proyecto.NumCasos, 5);
        EXPECT_TRUE(s.Ventana.ProcesoEnCurso);
        return false;
    };
    EjecutaClean(s, LimpiezaComenzar, {0});
    EXPECT_EQ(intentos, 1);
    EXPECT_EQ(s.Datos.CasoEditor, 2);
    EXPECT_FALSE(s.Ventana.ProcesoEnCurso);
    EXPECT_FALSE(s.Limpieza.EnCurso);
}

TEST_F(CorridaLimpieza, LasTeclasMasYLaOpcionAutomatica) {
    En(1);
    int16_t tecla = TeclaMas, shift = SinModificador;
    Form_KeyDown(s, tecla, shift);
    EXPECT_EQ(s.Datos.CasoEditor, 2);
    EXPECT_EQ(s.Datos.MensajesEditor, "Falta respuesta\nY 4");
    // Shift + "+": the option on, its message, then a Comenzar from the current case.
    En(3);
    tecla = TeclaMas;
    shift = ConMayusculas;
    Form_KeyDown(s, tecla, shift);
    EXPECT_EQ(s.Datos.MeLimpiezaAutomatica, 1);
    EXPECT_EQ(uiLimpieza.mensajes.at(uiLimpieza.mensajes.size() - 1).texto.substr(0, 38),
              "Control automático de errores activado");
    EXPECT_EQ(s.Datos.CasoEditor, 4);
    MnuLimpiezaAutomatica(s);
    EXPECT_EQ(s.Datos.MeLimpiezaAutomatica, 0);
    EXPECT_EQ(uiLimpieza.UltimoMensaje(), "Control automático de errores desactivado");
}

TEST_F(CorridaLimpieza, ConLaOpcionAutomaticaCompletarUnCampoGrabaYLimpia) {
    s.Datos.MeLimpiezaAutomatica = 1;
    En(2);
    s.Datos.ColumnaActual = 4;
    MuestraDatos(s);
    int16_t tecla = '1', shift = SinModificador;
    Form_KeyDown(s, tecla, shift);
    EXPECT_EQ(ColumnasEnArchivo(2, 12), "0021     1  ");
    // Case 2 passes now; the run stops at the next case that fails.
    EXPECT_EQ(s.Datos.CasoEditor, 4);
    EXPECT_EQ(s.Datos.MensajesEditor, "Falta respuesta\nY 4");
    // With the option off, the same field only moves the cursor.
    s.Datos.MeLimpiezaAutomatica = 0;
    s.Datos.ColumnaActual = 4;
    MuestraDatos(s);
    tecla = '2';
    Form_KeyDown(s, tecla, shift);
    EXPECT_EQ(ColumnasEnArchivo(4, 12), "004         ");
    EXPECT_EQ(s.Datos.CasoEditor, 4);
}

} // namespace
} // namespace orva::prueba
