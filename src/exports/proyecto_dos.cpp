#include "exports/proyecto_dos.h"

#include <algorithm>
#include <system_error>
#include <vector>

#include "exports/plan_exportacion.h"
#include "platform/archivos.h"
#include "platform/rutas.h"
#include "platform/texto.h"
#include "project/etiquetas.h"
#include "records/cambio_proyecto.h"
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

namespace {

// A copy of `origen` written into `salida` (already open), a block at a time; "" or the failure.
std::string CopiaEn(const fs::path& origen, ArchivoAparte& salida) {
    ArchivoBinario entrada;
    if (std::string e = entrada.AbreLectura(origen); !e.empty()) return e;
    std::string bloque(1 << 20, '\0');
    try {
        for (uint64_t desde = 0;;) {
            const size_t n = entrada.Lee(desde, bloque.data(), bloque.size());
            if (n == 0) return "";
            if (std::string e = salida.Escribe(std::string_view(bloque).substr(0, n)); !e.empty()) return e;
            desde += n;
        }
    } catch (const std::exception& e) {
        return TextoExcepcion(e);
    }
}

// Writes the five files of `codigo`, whose claim the caller holds.
bool EscribeProyectoDos(Sesion& s, const fs::path& carpeta, const std::string& codigo) {
    ArchivosDos archivos;
    if (!ArmaArchivosDos(s, archivos)) return false;
    const auto destino = [&](const char* sufijo) { return carpeta / RutaDeTexto(codigo + sufijo); };
    // Each file is written beside its place under a hidden name and flushed; only
    // when all five are whole do they take their names, the header last. A
    // failure removes what it wrote, so that no project is left whose header
    // counts cases its data file lacks (nor one that a next export refuses).
    constexpr size_t kArchivos = 5;
    const char* const sufijos[kArchivos] = {"N.QDX", "E.QDX", "L.QDX", "D.QDX", "T.QDX"};
    const std::string* const textos[kArchivos] = {&archivos.N, &archivos.E, &archivos.L, nullptr, nullptr};
    ArchivoAparte apartes[kArchivos];
    std::string falla;
    // A failure's text as the file layer gives it, naming the file when it does not.
    const auto nombrando = [](const fs::path& d, const std::string& e) {
        const std::string nombre = TextoExactoDeRuta(d);
        return e.find(nombre) != std::string::npos ? e : "No se pudo grabar " + nombre + "\n" + e;
    };
    for (size_t i = 0; i < kArchivos && falla.empty(); ++i) {
        const fs::path d = destino(sufijos[i]);
        std::string e = apartes[i].Abre(d);
        if (textos[i]) {
            if (e.empty()) e = apartes[i].Escribe(*textos[i]);
            if (e.empty()) e = apartes[i].Cierra();
            if (!e.empty()) falla = nombrando(d, e);
            continue;
        }
        const fs::path origen =
            BuscaSinMayusculas(s.Proyecto.CarpetaProyecto, s.Proyecto.CodigoProyecto + sufijos[i]);
        if (e.empty()) e = CopiaEn(origen, apartes[i]);
        if (e.empty()) e = apartes[i].Cierra();
        if (!e.empty())
            falla = "No se pudo copiar " + TextoExactoDeRuta(origen) + " en " + TextoExactoDeRuta(d) + "\n" + e;
    }
    std::vector<fs::path> puestos;
    for (size_t i = 0; i < kArchivos && falla.empty(); ++i) {
        const fs::path d = destino(sufijos[i]);
        std::error_code ec;
        const bool habia = fs::exists(fs::symlink_status(d, ec));
        if (std::string e = ColocaArchivo(apartes[i].Entrega(), d); !e.empty()) falla = nombrando(d, e);
        // Also one whose rename was made before the flush of the folder failed.
        if (!habia && fs::exists(fs::symlink_status(d, ec))) puestos.push_back(d);
    }
    if (falla.empty()) return true;
    // The files not yet in place go with their objects; those put in place go now.
    std::string quedan;
    for (const fs::path& p : puestos)
        if (!BorraArchivo(p).empty()) quedan += "\n" + TextoExactoDeRuta(p);
    if (!quedan.empty())
        return RechazaExportacion(s, falla + "\nNo se exportó el proyecto. Quedaron estos archivos, que no forman un "
                                             "proyecto completo: bórrelos antes de exportar de nuevo con el código " +
                                             codigo + quedan);
    return RechazaExportacion(s, falla + "\nNo se exportó el proyecto: no quedó ningún archivo " + codigo + " en " +
                                     TextoExactoDeRuta(carpeta));
}

enum class FinDos { Hecha, CodigoExistente, Fallida };

// The code is claimed before anything of it is looked at or written, and kept
// until its last file is in place: a save of a copy under that code, or another
// export to it, finds it taken; and the check that the code is free and the
// writing are one decision, so nobody's files are put in place over another's.
// A change of the code that a killed save left decided is the code's: its open
// completes it, and nothing is written beside it. `existente` receives the
// refusal of a code that is taken.
FinDos ExportaProyectoDos(Sesion& s, const fs::path& carpeta, const std::string& codigo, std::string& existente) {
    s.MensajeError.clear();
    const fs::path prefijo = carpeta / RutaDeTexto(codigo);
    Reserva reserva;
    if (std::string e = ReservaCodigo(reserva, prefijo); !e.empty()) {
        RechazaExportacion(s, e + "\nNo se exportó el proyecto: no quedó ningún archivo " + codigo + " en " +
                                  TextoExactoDeRuta(carpeta));
        return FinDos::Fallida;
    }
    existente = "Ya existe la encuesta " + codigo;
    if (HayCambioPendiente(prefijo)) {
        existente += ": tiene un cambio sin terminar (" + TextoExactoDeRuta(ArchivoDiario(prefijo)) +
                     "), que se completa al abrirla";
        return FinDos::CodigoExistente;
    }
    if (!ListaCarpeta(carpeta, codigo + "?.QDX").empty()) return FinDos::CodigoExistente;
    return EscribeProyectoDos(s, carpeta, codigo) ? FinDos::Hecha : FinDos::Fallida;
}

} // namespace

bool GrabaProyectoDos(Sesion& s, const fs::path& carpeta, const std::string& codigo) {
    std::string existente;
    switch (ExportaProyectoDos(s, carpeta, codigo, existente)) {
    case FinDos::Hecha:
        return true;
    case FinDos::CodigoExistente:
        s.UI->Mensaje(existente);
        return false;
    case FinDos::Fallida:
        break;
    }
    return false;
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
            std::string existente;
            if (ExportaProyectoDos(s, carpeta, codigo, existente) == FinDos::CodigoExistente) {
                s.UI->Mensaje(existente);
                continue;
            }
            return;
        }
    });
}

} // namespace orva
