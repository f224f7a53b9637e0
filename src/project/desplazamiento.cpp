#include "project/desplazamiento.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <vector>

#include "platform/archivos.h"
#include "platform/fallas.h"
#include "platform/numeros.h"
#include "platform/rutas.h"
#include "platform/texto.h"
#include "records/cambio_proyecto.h"
#include "project/compilador_estructura.h"
#include "records/estructura.h"
#include "project/estructura_anterior.h"
#include "project/estructura_canonica.h"
#include "records/registros.h"
#include "sesion/sesion.h"
#include "syntax/listas.h"

namespace orva {

namespace {

constexpr int kMaximoColumnas = 32000;

fs::path ArchivoEstructura(const Sesion& s, const char* sufijo) {
    return BuscaSinMayusculas(s.Proyecto.CarpetaProyecto, s.Proyecto.CodigoProyecto + sufijo);
}

bool HayEstructura(const Sesion& s) { return s.Proyecto.Estructura.ColumnasConNombre.size() > 1; }

// The mention list of every variable, as the numbers of its columns shifted by n
// (each preceded by a blank); false when a list cannot be read (the parser said why).
bool MencionesDesplazadas(Sesion& s, int n, std::vector<std::string>& nuevas) {
    const EstructuraColumnas& e = s.Proyecto.Estructura;
    nuevas.assign(e.ColumnasConNombre.size(), "");
    for (size_t i = 1; i < e.ColumnasConNombre.size(); ++i) {
        const std::string& lista = e.ListaMenciones[static_cast<size_t>(e.ColumnasConNombre[i])];
        if (lista.empty()) continue;
        std::vector<double> valores;
        s.MensajeError.clear();
        LeeLista(s, 1, lista, valores);
        if (!s.MensajeError.empty()) return false;
        int cuantos = valores.empty() ? 0 : static_cast<int>(valores[0]);
        for (int k = 1; k <= cuantos; ++k)
            nuevas[i] += " " + TextoEntero(n + static_cast<long long>(valores[static_cast<size_t>(k)]));
    }
    return true;
}

// The structure arrays at the new start columns, named with the prefix.
void DesplazaArreglos(Sesion& s, int n, const std::string& prefijo, const std::vector<std::string>& menciones) {
    EstadoProyecto& p = s.Proyecto;
    const EstructuraColumnas vieja = p.Estructura;
    const std::string titulo = p.TituloEstudio;
    EstructuraVacia(s);
    p.TituloEstudio = titulo;
    EstructuraColumnas& e = p.Estructura;
    e.ColumnasConNombre.assign(vieja.ColumnasConNombre.size(), 0);
    e.TituloColumna[0] = vieja.TituloColumna[0];
    for (size_t i = 1; i < vieja.ColumnasConNombre.size(); ++i) {
        const size_t o = static_cast<size_t>(vieja.ColumnasConNombre[i]), d = o + static_cast<size_t>(n);
        e.ColumnasConNombre[i] = static_cast<int16_t>(d);
        e.TituloColumna[d] = vieja.TituloColumna[o];
        e.RangoColumna[d] = vieja.RangoColumna[o];
        e.CodigosColumna[d] = vieja.CodigosColumna[o];
        e.EtiquetasCodigos[d] = vieja.EtiquetasCodigos[o];
        e.LongitudColumna[d] = vieja.LongitudColumna[o];
        e.PpdColumna[d] = vieja.PpdColumna[o];
        e.ColumnaMadre[d] = static_cast<int16_t>(vieja.ColumnaMadre[o] + n);
        e.ListaMenciones[d] = menciones[i];
        e.NombreColumna[d] = prefijo + (vieja.NombreColumna[o].empty() ? TextoEntero(static_cast<long long>(o))
                                                                        : vieja.NombreColumna[o]);
    }
}

// The structure in memory in its canonical form: written to <code>S.QDX, then read
// back. Throws with the message when it cannot.
std::string EstructuraCanonica(Sesion& s) {
    const EstadoProyecto& p = s.Proyecto;
    s.MensajeError.clear();
    GrabaEstructuraS(s, TextoDeRuta(p.CarpetaProyecto / RutaDeTexto(p.CodigoProyecto)));
    if (!s.MensajeError.empty()) {
        std::string e = s.MensajeError;
        s.MensajeError.clear();
        throw std::runtime_error(e);
    }
    std::string canonica;
    if (!LeeArchivo(ArchivoEstructura(s, "S.QDX"), canonica))
        throw std::runtime_error("No se pudo leer " + TextoExactoDeRuta(ArchivoEstructura(s, "S.QDX")));
    return canonica;
}

// The shifted data and the canonical structure written aside, then committed with
// the header's column count and identifier, so that an interruption leaves the
// old project or the shifted one. The structure arrays in memory become the new
// ones; on a failure before the commit they are put back.
void DesplazaProyecto(Sesion& s, int n, const std::string& prefijo, const std::vector<std::string>& menciones) {
    EstadoProyecto& p = s.Proyecto;
    const int columnas = NumColumnasEntero(s);
    const EstructuraColumnas vieja = p.Estructura;
    const std::string titulo = p.TituloEstudio;
    CambioProyecto cambio;
    cambio.Descripcion = "desplazamiento de columnas en " + TextoEntero(n);
    try {
        cambio.Renombres.emplace_back(ReescribeRegistrosAparte(s, columnas + n, n), p.Datos.Ruta());
        // The arrays are sized, and the canonical text written, for the new count.
        p.NumColumnas = static_cast<float>(columnas + n);
        DesplazaArreglos(s, n, prefijo, menciones);
        AgregaTextoAparte(cambio, ArchivoEstructura(s, "R.QDX"), EstructuraCanonica(s));
        cambio.Cabecera.emplace_back(PosNumColumnas, BytesRealCabecera(static_cast<float>(columnas + n)));
        cambio.Cabecera.emplace_back(PosColumnaIdentificador, BytesEnteroCabecera(p.ColumnaIdentificador + n));
        ConfirmaCambioProyecto(s, cambio);
    } catch (const CambioPendiente&) {
        throw;
    } catch (...) {
        DescartaApartes(cambio);
        p.Estructura = vieja;
        p.TituloEstudio = titulo;
        p.NumColumnas = static_cast<float>(columnas);
        throw;
    }
    // The identifier's data moved with the other columns.
    p.ColumnaIdentificador += n;
}

} // namespace

void DesplazaColumnas(Sesion& s) {
    EstadoProyecto& p = s.Proyecto;
    if (!HayEstructura(s)) {
        s.UI->Mensaje("No se puede desplazar: la estructura no está cargada o no define variables");
        return;
    }
    const int columnas = static_cast<int>(p.NumColumnas);
    std::string respuesta;
    if (!s.UI->PideTexto("Desplazamiento hacia la derecha (cantidad de columnas):", "", "", respuesta) ||
        respuesta.empty())
        return;
    double leido = EsNumerico(respuesta) ? RedondeaPar(Val(respuesta)) : 0;
    if (leido < 1 || columnas + leido > kMaximoColumnas) {
        s.UI->Mensaje("El desplazmiento debe ser mayor que 0 y menor que " + TextoEntero(kMaximoColumnas - columnas));
        return;
    }
    const int n = static_cast<int>(leido);
    std::string prefijo;
    // Cancelar shifts nothing; an empty answer shifts without renaming.
    if (!s.UI->PideTexto("Agregar el siguiente prefijo a las columnas desplazadas:", "", "D", prefijo)) return;
    prefijo = Recorta(prefijo);
    if (prefijo.find(' ') != std::string::npos) {
        s.UI->Mensaje("El prefijo no puede contener blancos");
        return;
    }
    std::vector<std::string> menciones;
    if (!MencionesDesplazadas(s, n, menciones)) return;

    // The old text is lost by the canonical rewrite: keep it beside the project.
    const fs::path anterior = ArchivoEstructura(s, "R_ANTERIOR.QDX");
    std::string texto, error;
    if (!LeeArchivo(ArchivoEstructura(s, "R.QDX"), texto)) error = "No se pudo leer la estructura";
    else error = GuardaEstructuraAnterior(s, texto);
    if (!error.empty()) {
        s.UI->Mensaje("No se pudo guardar una copia de la estructura en " + TextoExactoDeRuta(anterior) + "\n" + error +
                      "\nNo se desplazó ninguna columna");
        return;
    }
    try {
        DesplazaProyecto(s, n, prefijo, menciones);
    } catch (const CambioPendiente& e) {
        s.UI->Mensaje(e.what());
        return;
    } catch (const std::exception& e) {
        s.UI->Mensaje(TextoExcepcion(e) + "\nNo se desplazó ninguna columna");
        return;
    }
    CargaEstructura(s);
}

void PideColumnasAEliminar(Sesion& s) {
    std::string respuesta;
    if (!s.UI->PideTexto("Eliminar columnas :", "", "", respuesta) || respuesta.empty()) return;
    std::vector<double> valores;
    std::vector<std::string> escritos;
    s.MensajeError.clear();
    LeeLista(s, 1, respuesta, valores, escritos);
    if (!s.MensajeError.empty()) return;
    const auto& inicios = s.Proyecto.Estructura.ColumnasConNombre;
    int cuantos = valores.empty() ? 0 : static_cast<int>(valores[0]);
    for (int k = 1; k <= cuantos; ++k) {
        double v = valores[static_cast<size_t>(k)];
        if (std::find(inicios.begin() + 1, inicios.end(), v) == inicios.end()) {
            s.UI->Mensaje(ValorNombrado(escritos[static_cast<size_t>(k)], TextoReal(static_cast<float>(v))) +
                          " no es una columna de la estructura");
            return;
        }
    }
    s.UI->Mensaje("No se eliminó ninguna columna: la eliminación de columnas no está disponible");
}

} // namespace orva
