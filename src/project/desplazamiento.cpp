#include "project/desplazamiento.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <vector>

#include "platform/rutas.h"
#include "platform/archivos.h"
#include "platform/numeros.h"
#include "platform/texto.h"
#include "project/compilador_estructura.h"
#include "project/estructura.h"
#include "project/estructura_canonica.h"
#include "project/registros.h"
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

// Every case becomes its weight, n blanks, its old columns and its extra zone.
void DesplazaDatos(Sesion& s, int n, int columnasAnteriores) {
    EstadoProyecto& p = s.Proyecto;
    CambiaLongitudRegistro(s, static_cast<int16_t>(columnasAnteriores + n));
    const size_t viejas = static_cast<size_t>(columnasAnteriores), nuevas = viejas + static_cast<size_t>(n);
    const int32_t casos = static_cast<int32_t>(p.NumCasos);
    for (int32_t r = 1; r <= casos; ++r) {
        LeeRegistro(s, r);
        const std::string& a = p.RegistroActual;
        p.RegistroActual = a.substr(0, 4) + std::string(static_cast<size_t>(n), ' ') + a.substr(4, viejas) +
                           (a.size() > 4 + nuevas ? a.substr(4 + nuevas) : std::string());
        GrabaRegistro(s, r);
    }
    // The identifier's data moved with the other columns.
    p.ColumnaIdentificador += n;
    GrabaEnteroCabecera(s, PosColumnaIdentificador, p.ColumnaIdentificador);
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

// Rewrites the structure text in its canonical form and loads it again.
void ReescribeEstructura(Sesion& s) {
    const EstadoProyecto& p = s.Proyecto;
    s.MensajeError.clear();
    GrabaEstructuraS(s, TextoDeRuta(p.CarpetaProyecto / RutaDeTexto(p.CodigoProyecto)));
    if (!s.MensajeError.empty()) {
        s.UI->Mensaje(s.MensajeError);
        return;
    }
    std::string canonica;
    if (!LeeArchivo(ArchivoEstructura(s, "S.QDX"), canonica)) {
        s.UI->Mensaje("No se pudo leer " + TextoDeRuta(ArchivoEstructura(s, "S.QDX")));
        return;
    }
    if (std::string e = GrabaArchivoSeguro(ArchivoEstructura(s, "R.QDX"), canonica); !e.empty()) {
        s.UI->Mensaje(e);
        return;
    }
    CargaEstructura(s);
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
    s.UI->PideTexto("Agregar el siguiente prefijo a las columnas desplazadas:", "", "D", prefijo);
    prefijo = Recorta(prefijo);
    if (prefijo.find(' ') != std::string::npos) {
        s.UI->Mensaje("El prefijo no puede contener blancos");
        return;
    }
    std::vector<std::string> menciones;
    if (!MencionesDesplazadas(s, n, menciones)) return;

    // The old text is lost by the canonical rewrite: keep it beside the project.
    fs::path anterior = p.CarpetaProyecto / RutaDeTexto(p.CodigoProyecto + "R_ANTERIOR.QDX");
    std::string texto;
    if (!LeeArchivo(ArchivoEstructura(s, "R.QDX"), texto) || !GrabaArchivoSeguro(anterior, texto).empty()) {
        s.UI->Mensaje("No se pudo guardar una copia de la estructura en " + TextoDeRuta(anterior) +
                      "\nNo se desplazó ninguna columna");
        return;
    }
    try {
        DesplazaDatos(s, n, columnas);
        DesplazaArreglos(s, n, prefijo, menciones);
        ReescribeEstructura(s);
    } catch (const std::exception& e) {
        s.UI->Mensaje(e.what());
    }
}

void PideColumnasAEliminar(Sesion& s) {
    std::string respuesta;
    if (!s.UI->PideTexto("Eliminar columnas :", "", "", respuesta) || respuesta.empty()) return;
    std::vector<double> valores;
    s.MensajeError.clear();
    LeeLista(s, 1, respuesta, valores);
    if (!s.MensajeError.empty()) return;
    const auto& inicios = s.Proyecto.Estructura.ColumnasConNombre;
    int cuantos = valores.empty() ? 0 : static_cast<int>(valores[0]);
    for (int k = 1; k <= cuantos; ++k) {
        double v = valores[static_cast<size_t>(k)];
        if (std::find(inicios.begin() + 1, inicios.end(), v) == inicios.end()) {
            s.UI->Mensaje(TextoReal(static_cast<float>(v)) + " no es una columna de la estructura");
            return;
        }
    }
    s.UI->Mensaje("No se eliminó ninguna columna: la eliminación de columnas no está disponible");
}

} // namespace orva
