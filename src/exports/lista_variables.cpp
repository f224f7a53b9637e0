/*
 * Writes the project's structure file through GrabaEstructuraS, and the navigation list as a
 * one-column sheet. LibroListaVariables only fills the workbook it is given; ExportaListaVariables
 * creates it, saves it and has it shown.
 */
#include "exports/lista_variables.h"

#include "exports/plan_exportacion.h"
#include "libro/libro_archivos.h"
#include "platform/numeros.h"
#include "platform/rutas.h"
#include "project/estructura_canonica.h"
#include "sesion/sesion.h"
#include "tables/navegacion.h"

namespace orva {

namespace {

constexpr int32_t kAzul = 16711680;              // highlighted rows of the list
constexpr long kFondoResaltado = 16777164;       // light turquoise
constexpr long kFondoTitulo = 11513775;          // grey

} // namespace

void GrabaArchivoQuantum(Sesion& s) {
    ProtegeExportacion(s, [&s] {
        // A message left from before would be taken below for a failure of this save. A failure
        // comes back in MensajeError, while the returned text lists omissions and is shown as a
        // warning.
        s.MensajeError.clear();
        const std::string faltas =
            GrabaEstructuraS(s, TextoDeRuta(s.Proyecto.CarpetaProyecto / RutaDeTexto(s.Proyecto.CodigoProyecto)));
        if (!s.MensajeError.empty()) RechazaExportacion(s, s.MensajeError);
        else if (!faltas.empty()) s.UI->Mensaje(faltas, Botones::Aceptar, Icono::Exclamacion);
    });
}

void LibroListaVariables(Sesion& s, Libro& libro) {
    Hoja& h = libro.AgregaHoja();
    const auto& filas = s.Tablas.Navegacion;
    for (size_t r = 0; r < filas.size(); ++r) {
        const FilaNavegacion& f = filas[r];
        // List row r goes to sheet row r + 1; a row without a label stays blank, so the positions
        // still match.
        const int fila = static_cast<int>(r) + 1;
        if (!f.Etiqueta.empty()) h.PonTexto(fila, 1, EtiquetaConSangria(f));
        long fondo = kSinColor;
        if (f.ColorTexto == kAzul) fondo = kFondoResaltado;
        // Tested last, so the title background wins when a row has both colours.
        if (f.ColorFondo == s.Ventana.ColorTitulo) fondo = kFondoTitulo;
        if (fondo != kSinColor) h.Formatea(Rango::Celda(fila, 1), [fondo](Estilo& e) { e.colorFondo = fondo; });
    }
    // Leaves the list on its last row; an empty list keeps its current row.
    if (!filas.empty()) s.Tablas.FilaNavegacionActual = static_cast<int32_t>(filas.size()) - 1;
    // Covers the whole sheet after the backgrounds are set, and leaves colorFondo alone so that
    // they survive.
    h.Formatea(Rango::Todo(), [](Estilo& e) {
        e.fuente = "Fixedsys";
        e.horizontal = AlineacionH::Izquierda;
        e.vertical = AlineacionV::Superior;
        e.ajustaTexto = true;
        e.orientacion = 0;
        e.sangria = 0;
        e.reduceHastaAjustar = false;
    });
    h.AnchoColumna(2, 256, 10);
    // With an empty list the maximum keeps the range at row 1 instead of ending at row 0.
    h.AltoFila(1, std::max<int>(1, static_cast<int>(filas.size())), 14);
    h.AnchoColumna(1, 1, 150);
}

void ExportaListaVariables(Sesion& s) {
    ProtegeExportacion(s, [&s] {
        Libro libro;
        LibroListaVariables(s, libro);
        const fs::path ruta = BaseArchivoTrabajo(s).concat(".xlsx");
        if (const std::string error = GrabaLibroAvisando(s.UI, libro, ruta); !error.empty()) return void(RechazaExportacion(s, error));
        // The hook may be unset; the workbook is then saved without being shown.
        if (s.Hooks.MuestraLibro) s.Hooks.MuestraLibro(s, ruta);
    });
}

} // namespace orva
