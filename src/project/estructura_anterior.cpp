/*
 * Keeps a second structure text beside the project's current one and exchanges the two when the
 * current one fails on opening. GuardaEstructuraAnterior fills the second file, and
 * CargaEstructuraAlAbrir tests it, asks the user and makes the exchange. A non-empty
 * EstructuraNoCargada holds the load error of the current file: it stops the backup and makes
 * leaving ask first.
 */
#include "project/estructura_anterior.h"

#include <system_error>

#include "platform/archivos.h"
#include "platform/rutas.h"
#include "project/compilador_estructura.h"
#include "records/registros.h"
#include "sesion/sesion.h"

namespace orva {

namespace {

fs::path ArchivoDeEstructura(const Sesion& s, const char* sufijo) {
    return BuscaSinMayusculas(s.Proyecto.CarpetaProyecto, s.Proyecto.CodigoProyecto + sufijo);
}

} // namespace

bool CargaEstructuraAlAbrir(Sesion& s) {
    if (CargaEstructura(s)) return true;
    // A NOMBRES text the user declined: no failure to mend.
    if (s.MensajeError.empty()) return false;
    // Held aside so that a failed recovery write can still leave the original load error in
    // MensajeError.
    const std::string fallo = s.MensajeError;
    const fs::path actual = ArchivoDeEstructura(s, "R.QDX");
    const fs::path anterior = ArchivoDeEstructura(s, "R_ANTERIOR.QDX");
    std::error_code ec;
    std::string previo, roto;
    // Both texts must be in memory before any write, because each ends up in the other's file.
    // Equal texts stop here, since exchanging them would only repeat the failure.
    if (!fs::is_regular_file(anterior, ec) || !LeeArchivo(anterior, previo) || !LeeArchivo(actual, roto) ||
        previo == roto || !PruebaEstructura(s, previo, NumColumnasEntero(s)).empty())
        return false;
    if (!s.UI->Pregunta("La estructura de " + TextoExactoDeRuta(actual) + " no se cargó.\n\n" +
                        "¿ Desea cargar la estructura anterior, guardada en " + TextoExactoDeRuta(anterior) + " ?\n" +
                        "El texto que no se cargó quedará en ese archivo."))
        return false;
    // The text that loads is written first: if this fails, the R_ANTERIOR file is still untouched
    // and holds it.
    if (const std::string error = GrabaArchivoAvisando(s.UI, actual, previo); !error.empty()) {
        s.UI->Mensaje("No se pudo recuperar la estructura anterior: " + error, Botones::Aceptar, Icono::Exclamacion);
        s.MensajeError = fallo;
        return false;
    }
    if (const std::string error = GrabaArchivoAvisando(s.UI, anterior, roto); !error.empty())
        s.UI->Mensaje("No se pudo guardar en " + TextoExactoDeRuta(anterior) + " el texto que no se cargó: " + error,
                      Botones::Aceptar, Icono::Exclamacion);
    return CargaEstructura(s);
}

std::string GuardaEstructuraAnterior(Sesion& s, const std::string& texto) {
    // After a Generar that failed the file holds a text that did not load: the
    // last one that did stays where it is, for the next open to offer.
    if (!s.Proyecto.EstructuraNoCargada.empty()) return "";
    return GrabaArchivoAvisando(s.UI, ArchivoDeEstructura(s, "R_ANTERIOR.QDX"), texto);
}

bool AceptaSalirConEstructuraNoCargada(Sesion& s) {
    const std::string& fallo = s.Proyecto.EstructuraNoCargada;
    if (fallo.empty()) return true;
    // The question quotes the stored load error, so the user sees what will stop the next open.
    return s.UI->Pregunta("La estructura grabada en " + TextoExactoDeRuta(ArchivoDeEstructura(s, "R.QDX")) +
                              " no se carga:\n\n" + fallo +
                              "\n\nAl abrir de nuevo el proyecto esa estructura no se cargará.\n"
                              "¿ Sale de todos modos ?",
                          false);
}

} // namespace orva
