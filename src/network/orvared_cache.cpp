#include "network/orvared_cache.h"

#include <algorithm>
#include <stdexcept>

#include "network/descarga_archivo.h"
#include "platform/rutas.h"
#include "platform/texto.h"
#include "project/guarda_proyecto.h"
#include "records/archivos_proyecto.h"
#include "records/cambio_proyecto.h"
#include "records/registros.h"
#include "sesion/sesion.h"

namespace orva {

namespace {

void QuitaDeCache(const fs::path& ruta) {
    std::error_code ec;
    fs::remove(ruta, ec);
}

// A header file whole into `cabecera` (nothing when there is none). "" or why it
// could not be read.
std::string LeeCabeceraRed(const fs::path& ruta, std::optional<std::string>& cabecera) {
    cabecera.reset();
    if (!EstaEnDisco(ruta)) return "";
    std::string texto;
    if (!LeeArchivo(ruta, texto)) return "No se pudo leer " + TextoExactoDeRuta(ruta);
    cabecera = std::move(texto);
    return "";
}

// Why the run leaves a project's copy as another window made it.
std::string OtraVentanaActualizo(const CorridaRed& r, const std::string& codigo) {
    return "Otra ventana de ORVAwin actualizó la copia del proyecto " + codigo + " en " + TextoExactoDeRuta(r.cache) +
           " mientras se descargaba: vuelva a intentarlo";
}

// Why the last fetch did not complete.
std::string CausaFallaRed(const Sesion& s) {
    return s.Red.ErrorDescarga.empty() ? std::string("la descarga fue cancelada") : s.Red.ErrorDescarga;
}

// The picked project's other files into the cache, in place of its old ones
// (every file whose name begins with its code and does not end in ".QDX"),
// under the project's claim. "" or why one did not go in.
std::string ColocaOtros(const CorridaRed& r) {
    for (const fs::path& a : ListaCarpeta(r.cache)) {
        const std::string nombre = TextoDeRuta(a.filename());
        if (nombre.compare(0, r.elegido.size(), r.elegido) == 0 && !TerminaEnExacto(nombre, ".QDX")) QuitaDeCache(a);
    }
    const fs::path aparte = r.descargas / "otros";
    for (const std::string& n : r.otros)
        if (std::string falla = MueveArchivo(aparte / RutaDeTexto(n), r.cache / RutaDeTexto(n)); !falla.empty())
            return n + ": " + falla;
    return "";
}

// What the run fetched for one project goes into the cache as one change of
// that project there: its structure and data, its header and the removal of
// its stale data, so that a cached file and the stamp that tells its version
// change together. Each is decided under the project's claim against what its
// copy holds then: a copy that another window remade to other stamps since this
// run looked at it may be newer than what this run fetched, and stays as it is;
// one remade to the same stamps keeps what it has. An interruption leaves the
// old files, or a change that whoever next takes the project from the cache
// completes. "" or why the cache keeps its old files.
std::string GuardaProyectoEnCache(const CorridaRed& r, const std::string& codigo) {
    Reserva reserva;
    if (std::string e = TomaDeCache(r.cache, codigo, reserva); !e.empty()) return e;
    const std::string clave = Mayusculas(codigo);
    std::optional<std::string> cabecera, fresca;
    if (std::string e = LeeCabeceraRed(r.EnCache(codigo, "T.QDX"), cabecera); !e.empty()) return e;
    if (std::string e = LeeCabeceraRed(r.Fresca(codigo), fresca); !e.empty()) return e;
    // A project whose files did not all arrive keeps its header; its stale data go all the same.
    const bool escribe = fresca && !r.Fallo(codigo);
    auto igual = [&](int32_t posicion) {
        return cabecera && fresca && SelloDe(*cabecera, posicion) == SelloDe(*fresca, posicion);
    };
    const auto vista = r.vistas.find(clave);
    const bool tocada = vista == r.vistas.end() || vista->second != cabecera;
    if (tocada && !(escribe && igual(PosSelloDatos) && igual(PosSelloEstructura)))
        return OtraVentanaActualizo(r, codigo);
    const bool ajeno = r.ajenos.count(clave) > 0;
    const fs::path datos = r.EnCache(codigo, "D.QDX");
    const bool datosViejos = !cabecera || !fresca || SelloDe(*fresca, PosSelloDatos) == 0 || !igual(PosSelloDatos);

    CambioProyecto cambio;
    cambio.Descripcion = "actualización de la copia de ORVAred";
    try {
        if (escribe) {
            for (const char* fin : {"R.QDX", "D.QDX"}) {
                const fs::path traido = r.Aparte(codigo, fin), copia = r.EnCache(codigo, fin);
                // Data of a project not picked are stale with a fresh stamp 0 too.
                const bool datosAlDia = ajeno ? !datosViejos : igual(PosSelloDatos);
                const bool vigente = (fin[0] == 'R' ? igual(PosSelloEstructura) : datosAlDia) && EstaEnDisco(copia);
                if (EstaEnDisco(traido)) {
                    if (!vigente) cambio.Renombres.emplace_back(CopiaAparte(traido, copia), copia);
                    QuitaDeCache(traido);
                } else if (!vigente && fin[0] == 'D' && ajeno && EstaEnDisco(copia)) {
                    cambio.Borrados.push_back(copia);
                }
            }
            if (!cabecera || (*cabecera != *fresca && !tocada))
                AgregaTextoAparte(cambio, r.EnCache(codigo, "T.QDX"), *fresca);
        } else if (ajeno && datosViejos && EstaEnDisco(datos)) {
            cambio.Borrados.push_back(datos);
        }
        if (IgualesSinMayusculas(codigo, r.elegido))
            if (std::string e = ColocaOtros(r); !e.empty()) throw std::runtime_error(e);
        // A file alone takes its place whole by its rename.
        if (cambio.Renombres.size() == 1 && cambio.Borrados.empty())
            return ColocaArchivo(cambio.Renombres[0].first, cambio.Renombres[0].second);
        // Complete, even when the disk did not confirm it: the next run compares the stamps again.
        if (!cambio.Renombres.empty() || !cambio.Borrados.empty())
            ConfirmaCambioArchivos(r.cache / RutaDeTexto(codigo), cambio);
    } catch (const CambioPendiente& e) {
        return e.what();
    } catch (const std::exception& e) {
        DescartaApartes(cambio);
        return TextoExcepcion(e);
    }
    return "";
}

} // namespace

bool EstaEnDisco(const fs::path& ruta) {
    std::error_code ec;
    return fs::is_regular_file(ruta, ec);
}

bool TerminaEnExacto(const std::string& nombre, std::string_view fin) {
    return nombre.size() >= fin.size() && nombre.compare(nombre.size() - fin.size(), fin.size(), fin) == 0;
}

bool TraePublicado(Sesion& s, const std::string& publicada, const fs::path& destino, const std::string& mensaje) {
    s.Red.UrlDescarga = ArmaUrlDescarga(s, publicada);
    s.Red.ArchivoDescarga = destino;
    DescargaArchivo(s, mensaje);
    return s.Red.EstadoDescarga == TransferenciaCompleta;
}

fs::path CorridaRed::Aparte(const std::string& codigo, const char* fin) const {
    return descargas / RutaDeTexto(codigo + fin);
}

fs::path CorridaRed::EnCache(const std::string& codigo, const char* fin) const {
    return cache / RutaDeTexto(codigo + fin);
}

fs::path CorridaRed::Estructura(const std::string& codigo) const {
    const fs::path a = Aparte(codigo, "R.QDX");
    return EstaEnDisco(a) ? a : EnCache(codigo, "R.QDX");
}

void CorridaRed::Mira(const std::string& codigo) {
    const std::string clave = Mayusculas(codigo);
    if (vistas.count(clave)) return;
    // A change that an interruption left is completed first, as the update will find it.
    if (HayCambioPendiente(cache / RutaDeTexto(codigo))) {
        Reserva reserva;
        TomaDeCache(cache, codigo, reserva);
    }
    // One that cannot be read counts as none: the update then finds it changed.
    std::optional<std::string> cabecera;
    LeeCabeceraRed(EnCache(codigo, "T.QDX"), cabecera);
    vistas.emplace(clave, std::move(cabecera));
}

bool CorridaRed::Desactualizado(const std::string& codigo, int32_t posicion, const char* fin) const {
    const fs::path cabecera = EnCache(codigo, "T.QDX");
    return !EstaEnDisco(cabecera) || LeeSello(Fresca(codigo), posicion) != LeeSello(cabecera, posicion) ||
           !EstaEnDisco(EnCache(codigo, fin));
}

void CorridaRed::Falla(Sesion& s, const EntradaCatalogo& e) {
    fallas.emplace(Mayusculas(e.codigo), e.archivo + ": " + CausaFallaRed(s));
}

bool CorridaRed::Fallo(const std::string& codigo) const { return fallas.count(Mayusculas(codigo)) > 0; }

bool CorridaRed::TraeDelProyecto(Sesion& s, const EntradaCatalogo& e, const fs::path& destino,
                                 const std::string& mensaje) {
    if (Fallo(e.codigo)) return false;
    if (TraePublicado(s, e.ruta + ".TXT", destino, mensaje)) return true;
    Falla(s, e);
    return false;
}

std::string TomaDeCache(const fs::path& cache, const std::string& codigo, Reserva& reserva) {
    const fs::path prefijo = cache / RutaDeTexto(codigo);
    if (std::string e = ReservaCodigo(reserva, prefijo); !e.empty()) return e;
    std::string completado;
    if (std::string e = CompletaCambioInterrumpido(prefijo, completado); !e.empty())
        return "La copia del proyecto " + codigo + " en " + TextoExactoDeRuta(cache) + " no se puede usar porque" + e;
    BorraTemporalesProyecto(cache, codigo);
    return "";
}

std::vector<std::string> TraeOtrosArchivos(Sesion& s, CorridaRed& r) {
    const fs::path aparte = r.descargas / "otros";
    std::error_code ec;
    fs::create_directories(aparte, ec);
    std::vector<std::string> faltan;
    for (const EntradaCatalogo& e : r.entradas) {
        const std::string& n = e.archivo;
        if (!IgualesSinMayusculas(e.codigo, r.elegido) ||
            (n.size() >= 4 && IgualesSinMayusculas(std::string_view(n).substr(n.size() - 4), ".QDX")))
            continue;
        if (r.Fallo(e.codigo)) return faltan;
        if (!TraePublicado(s, e.ruta + ".TXT", aparte / RutaDeTexto(n))) {
            if (s.Red.EstadoDescarga == ErrorTransferencia && s.Red.CodigoHttpDescarga == 404) {
                faltan.push_back(e.ruta);
                continue;
            }
            r.Falla(s, e);
            return faltan;
        }
        // Two paths of one file name: the last one fetched is the file.
        if (std::find(r.otros.begin(), r.otros.end(), n) == r.otros.end()) r.otros.push_back(n);
    }
    return faltan;
}

void GuardaEnCache(CorridaRed& r) {
    std::vector<std::string> hechos;
    for (const fs::path& a : ListaCarpeta(r.descargas)) {
        const std::string nombre = TextoDeRuta(a.filename());
        if (!TerminaEnExacto(nombre, "T.QDX")) continue;
        const std::string codigo = nombre.substr(0, nombre.size() - 5);
        if (r.Fallo(codigo)) continue;
        hechos.push_back(Mayusculas(codigo));
        if (std::string f = GuardaProyectoEnCache(r, codigo); !f.empty()) r.fallas.emplace(Mayusculas(codigo), f);
    }
    // The picked project's other files go in with its update, even without a fresh header.
    if (!r.elegido.empty() && !r.Fallo(r.elegido) &&
        std::find(hechos.begin(), hechos.end(), Mayusculas(r.elegido)) == hechos.end())
        if (std::string f = GuardaProyectoEnCache(r, r.elegido); !f.empty()) r.fallas.emplace(Mayusculas(r.elegido), f);
    for (const auto& [clave, codigo] : r.ajenos) {
        if (std::find(hechos.begin(), hechos.end(), clave) != hechos.end() || !EstaEnDisco(r.EnCache(codigo, "D.QDX")))
            continue;
        if (std::string f = GuardaProyectoEnCache(r, codigo); !f.empty()) r.fallas.emplace(clave, f);
    }
}

} // namespace orva
