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

// The mention list of every column that has one, as the numbers of its columns
// shifted by n (each preceded by a blank); false when a list cannot be read
// (the parser said why).
bool MencionesDesplazadas(Sesion& s, int n, std::vector<std::string>& nuevas) {
    const EstructuraColumnas& e = s.Proyecto.Estructura;
    nuevas.assign(e.ListaMenciones.size(), "");
    for (size_t c = 1; c < e.ListaMenciones.size(); ++c) {
        const std::string& lista = e.ListaMenciones[c];
        if (lista.empty()) continue;
        std::vector<double> valores;
        s.MensajeError.clear();
        LeeLista(s, 1, lista, valores);
        if (!s.MensajeError.empty()) return false;
        int cuantos = valores.empty() ? 0 : static_cast<int>(valores[0]);
        for (int k = 1; k <= cuantos; ++k)
            nuevas[c] += " " + TextoEntero(n + static_cast<long long>(valores[static_cast<size_t>(k)]));
    }
    return true;
}

// The structure in memory with every column moved n to the right, its
// variables named with the prefix: what the shifted project must load to.
EstructuraColumnas EstructuraDesplazada(const Sesion& s, int n, const std::string& prefijo,
                                        const std::vector<std::string>& menciones) {
    const EstructuraColumnas& v = s.Proyecto.Estructura;
    const int columnas = static_cast<int>(v.ColumnaMadre.size()) - 1;
    EstructuraColumnas e = EstructuraSinVariables(columnas + n);
    e.TituloColumna[0] = v.TituloColumna[0];
    std::vector<bool> definida(v.ColumnaMadre.size(), false);
    for (size_t i = 1; i < v.ColumnasConNombre.size(); ++i) {
        definida[static_cast<size_t>(v.ColumnasConNombre[i])] = true;
        e.ColumnasConNombre.push_back(static_cast<int16_t>(v.ColumnasConNombre[i] + n));
    }
    for (size_t o = 1; o < v.ColumnaMadre.size(); ++o) {
        const size_t d = o + static_cast<size_t>(n);
        e.TituloColumna[d] = v.TituloColumna[o];
        e.RangoColumna[d] = v.RangoColumna[o];
        e.CodigosColumna[d] = v.CodigosColumna[o];
        e.EtiquetasCodigos[d] = v.EtiquetasCodigos[o];
        e.LongitudColumna[d] = v.LongitudColumna[o];
        e.PpdColumna[d] = v.PpdColumna[o];
        e.InicioPregunta[d] = v.InicioPregunta[o];
        e.ColumnaMadre[d] = static_cast<int16_t>(v.ColumnaMadre[o] + n);
        e.GrupoMultiple[d] = static_cast<int16_t>(v.GrupoMultiple[o] == 0 ? 0 : v.GrupoMultiple[o] + n);
        e.ListaMenciones[d] = menciones[o];
        const std::string& nombre = v.NombreColumna[o];
        if (definida[o]) e.NombreColumna[d] = prefijo + (nombre.empty() ? TextoEntero(static_cast<long long>(o)) : nombre);
        else if (!nombre.empty()) e.NombreColumna[d] = prefijo + nombre;
    }
    return e;
}

// The shifted data, the structure text (R.QDX and its canonical copy S.QDX) and
// the old text kept as R_ANTERIOR.QDX written aside, then committed with the
// header's column count and identifier, so that an interruption leaves the old
// project and its files or the shifted one. The structure arrays in memory
// become the new ones; on a failure before the commit they are put back.
void DesplazaProyecto(Sesion& s, int n, EstructuraColumnas nueva, const std::string& texto,
                      const std::string& anterior) {
    EstadoProyecto& p = s.Proyecto;
    const int columnas = NumColumnasEntero(s);
    const EstructuraColumnas vieja = p.Estructura;
    const std::string titulo = p.TituloEstudio;
    CambioProyecto cambio;
    cambio.Descripcion = "desplazamiento de columnas en " + TextoEntero(n);
    try {
        cambio.Renombres.emplace_back(ReescribeRegistrosAparte(s, columnas + n, n), p.Datos.Ruta());
        p.NumColumnas = static_cast<float>(columnas + n);
        p.Estructura = std::move(nueva);
        AgregaTextoAparte(cambio, ArchivoEstructura(s, "R_ANTERIOR.QDX"), anterior);
        AgregaTextoAparte(cambio, ArchivoEstructura(s, "S.QDX"), texto);
        AgregaTextoAparte(cambio, ArchivoEstructura(s, "R.QDX"), texto);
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
    // The text that the shifted project will load is proved before a byte changes.
    EstructuraColumnas nueva = EstructuraDesplazada(s, n, prefijo, menciones);
    std::string texto;
    if (const std::string causa = EstructuraQueCarga(s, nueva, columnas + n, n, texto); !causa.empty()) {
        s.UI->Mensaje("La estructura desplazada no se cargaría como la de ahora:\n" + causa +
                      "\nNo se desplazó ninguna columna");
        return;
    }

    // The old text is lost by the canonical rewrite: it is kept beside the project.
    std::string actual;
    if (!LeeArchivo(ArchivoEstructura(s, "R.QDX"), actual)) {
        s.UI->Mensaje("No se pudo guardar una copia de la estructura en " +
                      TextoExactoDeRuta(ArchivoEstructura(s, "R_ANTERIOR.QDX")) +
                      "\nNo se pudo leer la estructura\nNo se desplazó ninguna columna");
        return;
    }
    try {
        DesplazaProyecto(s, n, std::move(nueva), texto, actual);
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
