/*
 * Switches the process mode and runs the command that belongs to it. The mode lives in
 * Ventana.ProcesoActual; a change is followed by the resize hook, which lays the window out again.
 * Failures travel through MensajeError.
 */
#include "mainwindow/procesos.h"

#include "builder/lineas_tabla.h"
#include "cleaning/limpieza_lectura.h"
#include "cleaning/multivariados.h"
#include "cleaning/ponderacion.h"
#include "dataeditor/secuencia.h"
#include "exports/frente_exportacion.h"
#include "imports/importar_sintaxis.h"
#include "sesion/sesion.h"
#include "syntax/columna_caret.h"
#include "edition/edicion.h"
#include "tables/navegacion.h"

namespace orva {

namespace {

// The hook may be unset, in which case the mode changes without a new layout.
void Redibuja(Sesion& s) {
    if (s.Hooks.FormResize) s.Hooks.FormResize(s);
}

} // namespace

void SeleccionaProceso(Sesion& s, int16_t modo) {
    s.Ventana.ProcesoActual = modo;
    Redibuja(s);
}

void MnuModuloNavegar(Sesion& s) {
    if (s.Ventana.ProcesoActual == ProcesoTablas) {
        // Cleared first so that the test below sees only a failure of this call. The mode changes
        // after the menu is generated, so on failure the window stays in Tablas.
        s.MensajeError.clear();
        GeneraMenuNavegacion(s);
        if (!s.MensajeError.empty()) return;
        s.Ventana.ProcesoActual = ProcesoNavegacion;
    } else {
        s.Ventana.ProcesoActual = ProcesoTablas;
    }
    Redibuja(s);
}

void MnuSintaxisEjecutar(Sesion& s) {
    switch (s.Ventana.ProcesoActual) {
    case ProcesoTablas: Text1_DblClick(s); break;
    case ProcesoEdicion:
        EjecutaEdicion(s, "");
        if (!s.MensajeError.empty()) s.UI->Mensaje(s.MensajeError);
        break;
    // Each reports its own failures.
    case ProcesoPonderacion: Ponderar(s); break;
    case ProcesoMultivariados: Multivariados(s); break;
    case ProcesoExportacion: Exportar(s); break;
    case ProcesoLimpieza:
        // Only the reading of the rules: the data editor runs them.
        LeeCondicionesClean(s);
        // The data editor is opened only when the rules were read without error.
        if (!s.MensajeError.empty()) s.UI->Mensaje(s.MensajeError);
        else if (s.Hooks.IrADatos) s.Hooks.IrADatos(s);
        break;
    case ProcesoImportacion: Importar(s); break;
    case ProcesoSecuenciador: EjecutaSecuenciador(s); break;
    default: break;   // Inicio, Navegación and no mode run nothing
    }
}

int32_t ColumnaEnCajaProceso(Sesion& s) {
    const int16_t caja = ProcesoTexto(s);
    if (caja <= 0) return 0;
    // The lookup may leave an error in MensajeError; restoring the earlier text keeps this query
    // free of side effects on it.
    const std::string mensaje = s.MensajeError;
    const CajaSintaxis& c = s.Ventana.Cajas[static_cast<size_t>(caja)];
    const int32_t columna = ColumnaEnTexto(s, c.Text, c.SelStart);
    s.MensajeError = mensaje;
    return columna;
}

} // namespace orva
