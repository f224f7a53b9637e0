#include "exports/proyecto_dos.h"

#include <algorithm>
#include <system_error>

#include "exports/plan_exportacion.h"
#include "platform/archivos.h"
#include "platform/rutas.h"
#include "platform/texto.h"
#include "project/etiquetas.h"
#include "records/registros.h"
#include "sesion/sesion.h"

namespace orva {

namespace {

constexpr size_t kRanura = 50;
constexpr size_t kMaximoEtiquetas = 250;

void Entero16(std::string& b, size_t posicion, int16_t valor) {
    b[posicion] = static_cast<char>(valor & 0xFF);
    b[posicion + 1] = static_cast<char>((valor >> 8) & 0xFF);
}

// `texto` padded with blanks or cut to `ancho`, at `posicion` (0-based), growing the file.
void Texto(std::string& b, size_t posicion, const std::string& texto, size_t ancho) {
    if (b.size() < posicion + ancho) b.resize(posicion + ancho, '\0');
    b.replace(posicion, ancho, RellenaTexto(texto, ancho));
}

} // namespace

bool ArmaArchivosDos(Sesion& s, ArchivosDos& a) {
    const EstructuraColumnas& e = s.Proyecto.Estructura;
    const auto columnas = static_cast<size_t>(NumColumnasEntero(s));
    a = ArchivosDos{};
    a.E.assign(2 * columnas, '\0');
    size_t ranura = 1;
    for (size_t c = 1; c <= columnas; ++c) {
        std::vector<std::string> etiquetas;
        EtiquetasColumna(s, 1, static_cast<long>(c), etiquetas);
        if (!s.MensajeError.empty()) return false;
        size_t n = std::min(etiquetas.size() - 1, kMaximoEtiquetas);
        if (e.ColumnaMadre[c] != static_cast<int16_t>(c)) n = 0;
        a.E[c - 1] = static_cast<char>(n + 1);
        const size_t inicio = (ranura - 1) * kRanura;
        Texto(a.N, inicio, "", 2 * kRanura);
        Entero16(a.N, inicio, static_cast<int16_t>(n));
        Texto(a.N, inicio + 2, etiquetas[0], 96);
        Entero16(a.N, inicio + 98, e.ColumnaMadre[c]);
        for (size_t i = 1; i <= n; ++i) Texto(a.N, (ranura + i) * kRanura, etiquetas[i], kRanura);
        if (!Recorta(e.ListaMenciones[c]).empty()) a.L += std::to_string(c) + " = " + e.ListaMenciones[c] + "\r\n";
        const int ancho = e.LongitudColumna[c];
        a.E[columnas + c - 1] = ancho > 9 ? '1' : static_cast<char>('0' + ancho);
        ranura += n + 3;
    }
    return true;
}

bool GrabaProyectoDos(Sesion& s, const fs::path& carpeta, const std::string& codigo) {
    ArchivosDos archivos;
    s.MensajeError.clear();
    if (!ArmaArchivosDos(s, archivos)) return false;
    const auto destino = [&](const char* sufijo) { return carpeta / RutaDeTexto(codigo + sufijo); };
    for (const char* sufijo : {"T.QDX", "D.QDX"}) {
        const fs::path origen = BuscaSinMayusculas(s.Proyecto.CarpetaProyecto, s.Proyecto.CodigoProyecto + sufijo);
        std::error_code ec;
        fs::copy_file(origen, destino(sufijo), fs::copy_options::overwrite_existing, ec);
        if (ec)
            return RechazaExportacion(s, "No se pudo copiar " + TextoExactoDeRuta(origen) + " en " +
                                             TextoExactoDeRuta(destino(sufijo)) + "\n" + CategoriaSistema().message(ec.value()));
    }
    const std::pair<const char*, const std::string*> estructura[] = {
        {"N.QDX", &archivos.N}, {"E.QDX", &archivos.E}, {"L.QDX", &archivos.L}};
    for (const auto& [sufijo, bytes] : estructura)
        if (const std::string error = GrabaArchivoAvisando(s.UI, destino(sufijo), *bytes); !error.empty())
            return RechazaExportacion(s, "No se pudo grabar " + TextoExactoDeRuta(destino(sufijo)) + "\n" + error);
    return true;
}

void MnuOpcionesUtilExportarDOS(Sesion& s) {
    ProtegeExportacion(s, [&s] {
        std::error_code ec;
        const fs::path& local = s.Proyecto.CarpetaLocal;
        const fs::path inicial = !local.empty() && fs::is_directory(local, ec) ? local : fs::path();
        for (;;) {
            fs::path elegido;
            if (!s.UI->EligeArchivoGrabar("CÓDIGO DE 5 CARACTERES DEL PROYECTO", "", inicial, elegido)) return;
            const fs::path carpeta = elegido.parent_path();
            const std::string nombre = TextoDeRuta(elegido.filename());
            const std::string codigo = Recorta(nombre.substr(0, nombre.find('.')));
            if (codigo.size() != 5) {
                s.UI->Mensaje(codigo + " no tiene 5 caracteres");
                continue;
            }
            if (!ListaCarpeta(carpeta, codigo + "?.QDX").empty()) {
                s.UI->Mensaje("Ya existe la encuesta " + codigo);
                continue;
            }
            GrabaProyectoDos(s, carpeta, codigo);
            return;
        }
    });
}

} // namespace orva
