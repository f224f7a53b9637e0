#include "network/orvared.h"

#include <algorithm>
#include <fstream>
#include <map>

#include "network/descarga_archivo.h"
#include "platform/rutas.h"
#include "platform/texto.h"
#include "project/carpetas.h"
#include "project/etiquetas.h"
#include "project/guarda_proyecto.h"
#include "project/lista_proyectos.h"
#include "project/parametros.h"
#include "project/proyecto.h"
#include "project/verificacion.h"
#include "records/archivos_proyecto.h"
#include "records/cambio_proyecto.h"
#include "records/registros.h"
#include "project/salida_proyecto.h"
#include "sesion/sesion.h"
#include "syntax/preprocesador.h"

namespace orva {

namespace {

bool TerminaEn(const std::string& nombre, std::string_view fin) {
    return nombre.size() >= fin.size() && IgualesSinMayusculas(nombre.substr(nombre.size() - fin.size()), fin);
}

bool TerminaEnExacto(const std::string& nombre, std::string_view fin) {
    return nombre.size() >= fin.size() && nombre.compare(nombre.size() - fin.size(), fin.size(), fin) == 0;
}

bool EsControl(char c) { return static_cast<unsigned char>(c) < 32 || c == 127; }

// A text for a message, its control characters shown as "?".
std::string Visible(std::string t) {
    for (char& c : t)
        if (EsControl(c)) c = '?';
    return t;
}

bool Existe(const fs::path& ruta) {
    std::error_code ec;
    return fs::is_regular_file(ruta, ec);
}

void Borra(const fs::path& ruta) {
    std::error_code ec;
    fs::remove(ruta, ec);
}

// A new folder inside this window's folder, named by a random number from 0 to 999999.
fs::path CreaCarpetaDescargas(Sesion& s) {
    std::uniform_int_distribution<long> numero(0, 999999);
    for (int intento = 0; intento < 100; ++intento) {
        const fs::path c = s.Proyecto.Carpetas.CarpetaAuxiliar / std::to_string(numero(s.Aleatorio));
        std::error_code ec;
        if (fs::create_directory(c, ec)) return c;
        if (ec) break;
    }
    return {};
}

// Fetches the published file `publicada` (its ".TXT" included) into `destino`.
// The download layer replaces `destino` only with a whole body answered 200:
// a failed or cancelled fetch leaves it as it was.
bool Trae(Sesion& s, const std::string& publicada, const fs::path& destino, const std::string& mensaje = "") {
    s.Red.UrlDescarga = ArmaUrlDescarga(s, publicada);
    s.Red.ArchivoDescarga = destino;
    DescargaArchivo(s, mensaje);
    return s.Red.EstadoDescarga == TransferenciaCompleta;
}

// Why the last fetch did not complete.
std::string CausaFalla(const Sesion& s) {
    return s.Red.ErrorDescarga.empty() ? std::string("la descarga fue cancelada") : s.Red.ErrorDescarga;
}

// One run of the network command: the catalogue's entries, the download
// folder and, per project (its code in upper case), the first fetch that failed.
struct CorridaRed {
    std::vector<EntradaCatalogo> entradas;
    fs::path descargas;
    fs::path cache;
    std::map<std::string, std::string> fallas;
    // Per project (its code in upper case), its cached files that go.
    std::map<std::string, std::vector<fs::path>> viejos;

    // A file of the project fetched in this run: it waits in the download
    // folder until it goes into the cache together with the project's header.
    fs::path Aparte(const std::string& codigo, const char* fin) const { return descargas / RutaDeTexto(codigo + fin); }
    fs::path Fresca(const std::string& codigo) const { return Aparte(codigo, "T.QDX"); }
    fs::path EnCache(const std::string& codigo, const char* fin) const { return cache / RutaDeTexto(codigo + fin); }
    // The structure the list reads: the one fetched in this run, else the cached one.
    fs::path Estructura(const std::string& codigo) const {
        const fs::path a = Aparte(codigo, "R.QDX");
        return Existe(a) ? a : EnCache(codigo, "R.QDX");
    }
    // True when the fresh stamp at `posicion` asks for the cached file `fin` again.
    bool Desactualizado(const std::string& codigo, int32_t posicion, const char* fin) const {
        const fs::path cabecera = EnCache(codigo, "T.QDX");
        return !Existe(cabecera) || LeeSello(Fresca(codigo), posicion) != LeeSello(cabecera, posicion) ||
               !Existe(EnCache(codigo, fin));
    }
    void Falla(Sesion& s, const EntradaCatalogo& e) {
        fallas.emplace(Mayusculas(e.codigo), e.archivo + ": " + CausaFalla(s));
    }
    // A project one of whose files did not arrive fetches nothing more in this
    // run, so that no newer file joins what the cache keeps of it.
    bool Fallo(const std::string& codigo) const { return fallas.count(Mayusculas(codigo)) > 0; }
    bool TraeDelProyecto(Sesion& s, const EntradaCatalogo& e, const fs::path& destino, const std::string& mensaje = "") {
        if (Fallo(e.codigo)) return false;
        if (Trae(s, e.ruta + ".TXT", destino, mensaje)) return true;
        Falla(s, e);
        return false;
    }
};

// The catalogue of the user into the run's download folder. False when the
// command stops (the reason already shown); `texto` is "" for a user without one.
bool TraeCatalogo(Sesion& s, const std::string& usuario, const fs::path& descargas, std::string& texto) {
    texto.clear();
    const fs::path archivo = descargas / "catalogo.txt";
    if (Trae(s, "usuarios/" + usuario + ".TXT", archivo)) {
        if (LeeArchivo(archivo, texto)) return true;
        s.UI->Mensaje("No se pudo leer el catálogo de ORVAred " + TextoExactoDeRuta(archivo));
        return false;
    }
    // The service has no catalogue for a user without projects.
    if (s.Red.CodigoHttpDescarga == 404) return true;
    if (s.Red.EstadoDescarga != ErrorTransferencia) return false;   // cancelled
    s.UI->Mensaje("No se pudo obtener el catálogo de ORVAred del usuario " + Mayusculas(usuario) + ":\n" +
                  s.Red.ErrorDescarga);
    return false;
}

// The files of the picked project that do not end in ".QDX": fetched aside
// first, and put into the cache in place of the old ones only when all arrived.
// They are the project's extras: one the server does not have (404) is left
// out and its catalogue path returned, so that the project opens without it.
std::vector<std::string> TraeOtrosArchivos(Sesion& s, CorridaRed& r, const std::string& elegido) {
    const fs::path aparte = r.descargas / "otros";
    std::error_code ec;
    fs::create_directories(aparte, ec);
    std::vector<std::string> traidos, faltan;
    for (const EntradaCatalogo& e : r.entradas) {
        if (!IgualesSinMayusculas(e.codigo, elegido) || TerminaEn(e.archivo, ".QDX")) continue;
        if (r.Fallo(e.codigo)) return faltan;
        if (!Trae(s, e.ruta + ".TXT", aparte / RutaDeTexto(e.archivo))) {
            if (s.Red.EstadoDescarga == ErrorTransferencia && s.Red.CodigoHttpDescarga == 404) {
                faltan.push_back(e.ruta);
                continue;
            }
            r.Falla(s, e);
            return faltan;
        }
        // Two paths of one file name: the last one fetched is the file.
        if (std::find(traidos.begin(), traidos.end(), e.archivo) == traidos.end()) traidos.push_back(e.archivo);
    }
    for (const fs::path& a : ListaCarpeta(r.cache)) {
        const std::string nombre = TextoDeRuta(a.filename());
        if (nombre.compare(0, elegido.size(), elegido) == 0 && !TerminaEnExacto(nombre, ".QDX")) Borra(a);
    }
    for (const std::string& n : traidos) {
        if (std::string falla = MueveArchivo(aparte / RutaDeTexto(n), r.cache / RutaDeTexto(n)); !falla.empty()) {
            r.fallas.emplace(Mayusculas(elegido), n + ": " + falla);
            break;
        }
    }
    return faltan;
}

// The cache's copy of the project `codigo`, taken as an open takes a project:
// under the code's claim in the cache, which every window of the user shares
// (`reserva` then holds it), a change that an interruption left decided is
// completed and what one left before its journal goes. "" or why the copy
// cannot be taken.
std::string TomaDeCache(const fs::path& cache, const std::string& codigo, Reserva& reserva) {
    const fs::path prefijo = cache / RutaDeTexto(codigo);
    if (std::string e = ReservaCodigo(reserva, prefijo); !e.empty()) return e;
    std::string completado;
    if (std::string e = CompletaCambioInterrumpido(prefijo, completado); !e.empty())
        return "La copia del proyecto " + codigo + " en " + TextoExactoDeRuta(cache) + " no se puede usar porque" + e;
    BorraTemporalesProyecto(cache, codigo);
    return "";
}

// What the run fetched for one project goes into the cache as one change of
// that project there: its structure and data (`frescos`), its header and the
// removal of its stale data, so that a cached file and the stamp that tells its
// version change together. An interruption leaves the old files, or a change
// that whoever next takes the project from the cache completes. "" or why the
// cache keeps its old files.
std::string GuardaProyectoEnCache(const CorridaRed& r, const std::string& codigo, bool frescos) {
    Reserva reserva;
    if (std::string e = TomaDeCache(r.cache, codigo, reserva); !e.empty()) return e;
    CambioProyecto cambio;
    cambio.Descripcion = "actualización de la copia de ORVAred";
    try {
        if (frescos) {
            for (const char* fin : {"R.QDX", "D.QDX"})
                if (const fs::path traido = r.Aparte(codigo, fin); Existe(traido)) {
                    cambio.Renombres.emplace_back(CopiaAparte(traido, r.EnCache(codigo, fin)), r.EnCache(codigo, fin));
                    Borra(traido);
                }
            std::string cabecera;
            if (!LeeArchivo(r.Fresca(codigo), cabecera))
                throw std::runtime_error("No se pudo leer " + TextoExactoDeRuta(r.Fresca(codigo)));
            AgregaTextoAparte(cambio, r.EnCache(codigo, "T.QDX"), cabecera);
        }
        if (auto v = r.viejos.find(Mayusculas(codigo)); v != r.viejos.end()) cambio.Borrados = v->second;
        // A header alone takes its place whole by its rename.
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

// Each project's update of the cache: those with a fresh header, except those
// whose files did not all arrive (their old header keeps the old stamps, so the
// next run fetches the same files again); then the stale data of the others.
void GuardaEnCache(CorridaRed& r) {
    std::vector<std::string> hechos;
    for (const fs::path& a : ListaCarpeta(r.descargas)) {
        const std::string nombre = TextoDeRuta(a.filename());
        if (!TerminaEnExacto(nombre, "T.QDX")) continue;
        const std::string codigo = nombre.substr(0, nombre.size() - 5);
        if (r.Fallo(codigo)) continue;
        hechos.push_back(Mayusculas(codigo));
        if (std::string f = GuardaProyectoEnCache(r, codigo, true); !f.empty()) r.fallas.emplace(Mayusculas(codigo), f);
    }
    for (const auto& [codigo, archivos] : r.viejos) {
        if (std::find(hechos.begin(), hechos.end(), codigo) != hechos.end()) continue;
        const std::string nombre = TextoDeRuta(archivos.front().filename());
        if (std::string f = GuardaProyectoEnCache(r, nombre.substr(0, nombre.size() - 5), false); !f.empty())
            r.fallas.emplace(codigo, f);
    }
}

// The text of a structure's title line from `desde` up to the first of `fines`.
std::string LineaTitulo(Sesion& s, const std::string& estructura, size_t desde, const char* fines) {
    std::string t;
    if (desde < estructura.size()) {
        const size_t fin = estructura.find_first_of(fines, desde);
        t = estructura.substr(desde, fin == std::string::npos ? std::string::npos : fin - desde);
    }
    CodificaEscapes(t);
    ResuelveReferencias(s, t);
    s.MensajeError.clear();
    return t;
}

std::string LeeEstructura(const fs::path& ruta) {
    std::string texto;
    LeeArchivo(ruta, texto);
    return texto;
}

} // namespace

bool EsEntradaCatalogoValida(const std::string& ruta) {
    if (ruta.empty()) return false;
    for (char c : ruta)
        if (c == '\\' || EsControl(c)) return false;
    const std::vector<std::string> segmentos = Divide(ruta, "/");
    for (const std::string& g : segmentos)
        if (g.empty() || g == "." || g == "..") return false;
    return EsNombreArchivoValido(segmentos.back());
}

std::vector<EntradaCatalogo> LeeCatalogo(const std::string& texto, std::vector<std::string>& rechazadas) {
    std::vector<EntradaCatalogo> r;
    size_t i = 0;
    const char* blancos = " \t\r\n";
    while ((i = texto.find_first_not_of(blancos, i)) != std::string::npos) {
        const size_t fin = texto.find_first_of(blancos, i);
        std::string ruta = texto.substr(i, fin == std::string::npos ? std::string::npos : fin - i);
        i = fin;
        if (!EsEntradaCatalogoValida(ruta)) {
            rechazadas.push_back(ruta);
            continue;
        }
        const size_t barra = ruta.rfind('/');
        std::string archivo = barra == std::string::npos ? ruta : ruta.substr(barra + 1);
        std::string codigo = archivo.substr(0, 5);
        r.push_back({std::move(ruta), std::move(archivo), std::move(codigo)});
    }
    return r;
}

int32_t LeeSello(const fs::path& cabecera, int32_t posicion) {
    std::ifstream f(cabecera, std::ios::binary);
    if (!f) return 0;
    unsigned char b[4] = {0, 0, 0, 0};
    f.seekg(posicion - 1);
    f.read(reinterpret_cast<char*>(b), 4);
    if (f.gcount() != 4) return 0;
    return static_cast<int32_t>(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
}

std::string TituloRed(Sesion& s, const std::string& estructura) {
    const size_t i = estructura.find("-0");
    if (i == std::string::npos) return "SIN TÍTULO";
    return AlineaTitulo(Recorta(LineaTitulo(s, estructura, i + 3, "\r\n")));
}

std::string TituloSinConexion(Sesion& s, const std::string& estructura) {
    const size_t i = estructura.find("-0");
    if (i == std::string::npos) return "";
    return LineaTitulo(s, estructura, i + 2, "\r");
}

std::string LeeUsuarioRed(Sesion& s) {
    LeeParametro(s, "Orvawin_UsuarioRed", s.Red.UsuarioRed);
    return s.Red.UsuarioRed;
}

void MnuProyectoInternet_Click(Sesion& s, const MuestraListaRed& lista) {
    if (!ConfirmaSalidaProyecto(s)) return;
    s.UI->PanelEstado(3, "Espere...");

    // The user's code names the catalogue's file on the server: a name, never a path.
    const std::string usuario = LeeUsuarioRed(s);
    if (!EsNombreArchivoValido(usuario)) {
        s.UI->Mensaje("El usuario de ORVAred \"" + Visible(usuario) + "\" no es un nombre válido.\n" +
                      "Revise la configuración Orvawin_UsuarioRed.");
        return;
    }
    CorridaRed r;
    r.cache = s.Proyecto.Carpetas.CarpetaTempo;
    r.descargas = CreaCarpetaDescargas(s);
    if (r.descargas.empty()) {
        s.UI->Mensaje("No se pudo crear la carpeta de descarga en " + TextoExactoDeRuta(s.Proyecto.Carpetas.CarpetaAuxiliar));
        return;
    }
    std::string catalogo;
    if (!TraeCatalogo(s, usuario, r.descargas, catalogo)) return;
    if (catalogo.empty()) {
        s.UI->Mensaje("No hay proyectos en ORVAred para el usuario " + Mayusculas(usuario));
        return;
    }
    std::vector<std::string> rechazadas;
    r.entradas = LeeCatalogo(catalogo, rechazadas);
    if (!rechazadas.empty()) {
        std::string texto = "Estas entradas del catálogo de ORVAred no son rutas válidas y se omitieron:";
        for (const std::string& e : rechazadas) texto += "\n" + Visible(e);
        s.UI->Mensaje(texto, Botones::Aceptar, Icono::Exclamacion);
    }

    // Headers into the download folder; structures into the cache when their stamp says so.
    for (const EntradaCatalogo& e : r.entradas)
        if (TerminaEn(e.ruta, "T.QDX")) r.TraeDelProyecto(s, e, r.Fresca(e.codigo));
    for (const EntradaCatalogo& e : r.entradas)
        if (TerminaEn(e.archivo, "R.QDX") && r.Desactualizado(e.codigo, PosSelloEstructura, "R.QDX"))
            r.TraeDelProyecto(s, e, r.Aparte(e.codigo, "R.QDX"), "Etiquetas de " + e.codigo);

    std::vector<std::string> items;
    for (const EntradaCatalogo& e : r.entradas)
        if (TerminaEn(e.ruta, "R.QDX"))
            items.push_back(e.codigo + "  " + TituloRed(s, LeeEstructura(r.Estructura(e.codigo))));
    s.Red.ProyectoRedElegido.clear();
    lista(s, "Proyectos en ORVAred", items);
    const std::string elegido = s.Red.ProyectoRedElegido;
    if (elegido.empty()) return;   // the cache keeps its old headers

    const std::vector<std::string> faltan = TraeOtrosArchivos(s, r, elegido);
    for (const EntradaCatalogo& e : r.entradas) {
        if (!TerminaEn(e.archivo, "D.QDX")) continue;
        if (IgualesSinMayusculas(e.codigo, elegido)) {
            if (r.Desactualizado(e.codigo, PosSelloDatos, "D.QDX"))
                r.TraeDelProyecto(s, e, r.Aparte(e.codigo, "D.QDX"), "Datos de " + e.codigo);
        } else if (Existe(r.EnCache(e.codigo, "D.QDX"))) {
            // Stale data of the other projects go with their project's update of
            // the cache; they come again when picked.
            const int32_t fresco = LeeSello(r.Fresca(e.codigo), PosSelloDatos);
            if (!Existe(r.EnCache(e.codigo, "T.QDX")) || fresco == 0 ||
                fresco != LeeSello(r.EnCache(e.codigo, "T.QDX"), PosSelloDatos))
                r.viejos[Mayusculas(e.codigo)].push_back(r.EnCache(e.codigo, "D.QDX"));
        }
    }
    GuardaEnCache(r);

    // A project whose files did not all arrive is not opened half fetched.
    if (auto f = r.fallas.find(Mayusculas(elegido)); f != r.fallas.end()) {
        s.UI->Mensaje("No se pudo descargar el proyecto " + elegido + " de ORVAred:\n" + f->second +
                          "\nEl proyecto abierto no cambió.",
                      Botones::Aceptar, Icono::Exclamacion);
        return;
    }
    if (!faltan.empty()) {
        std::string texto = "Estos archivos del proyecto " + elegido + " no están en ORVAred y el proyecto se abre sin ellos:";
        for (const std::string& f : faltan) texto += "\n" + Visible(f);
        s.UI->Mensaje(texto, Botones::Aceptar, Icono::Exclamacion);
    }
    AbreProyectoRed(s, elegido);
}

void MnuProyectoOrvaredSinConexion_Click(Sesion& s, const MuestraListaRed& lista) {
    if (!ConfirmaSalidaProyecto(s)) return;
    const fs::path& cache = s.Proyecto.Carpetas.CarpetaTempo;
    // A change of the cache that an interruption left is completed first, so that
    // the list shows what the open will find.
    for (const fs::path& a : ListaCarpeta(cache)) {
        const std::string nombre = TextoDeRuta(a.filename());
        if (nombre.size() <= 10 || !TerminaEn(nombre, "CAMBIO.QDX")) continue;
        Reserva reserva;
        TomaDeCache(cache, nombre.substr(0, nombre.size() - 10), reserva);
    }
    std::vector<std::string> items;
    for (const fs::path& a : ListaCarpeta(cache)) {
        const std::string nombre = TextoDeRuta(a.filename());
        if (!TerminaEnExacto(nombre, "T.QDX")) continue;
        const std::string codigo = nombre.substr(0, nombre.size() - 5);
        const fs::path estructura = cache / RutaDeTexto(codigo + "R.QDX");
        if (!Existe(cache / RutaDeTexto(codigo + "D.QDX")) || !Existe(estructura)) continue;
        items.push_back(codigo + " " + TituloSinConexion(s, LeeEstructura(estructura)));
    }
    if (items.empty()) {
        s.UI->Mensaje("No hay proyectos en ORVAred disponibles sin conexión", Botones::Aceptar, Icono::Exclamacion);
        return;
    }
    if (s.UI->Mensaje("Los proyectos en ORVAred sin conexión pueden estar desactualizados\n¿Continúa?", Botones::SiNo,
                      Icono::Exclamacion) != Respuesta::Si)
        return;
    s.Red.ProyectoRedElegido.clear();
    lista(s, "PROYECTOS EN ORVARED SIN CONEXIÓN", items);
    if (s.Red.ProyectoRedElegido.empty()) return;
    AbreProyectoRed(s, s.Red.ProyectoRedElegido);
}

bool AbreProyectoRed(Sesion& s, const std::string& codigo) {
    EstadoProyecto& p = s.Proyecto;
    const CarpetasSesion& c = p.Carpetas;
    const bool ingreso = Existe(BuscaSinMayusculas(c.CarpetaTempo, codigo + ".INGRESO"));
    fs::path destino;
    if (ingreso) {
        if (CarpetasVentanas(c.CarpetaTemporal).size() > 1) {
            s.UI->Mensaje("Este es un proyecto de ingreso remoto de datos\n"
                          "Para abrirlo, debe cerrar todas las carpetas de ORVAwin abiertas, incluida ésta, y volver "
                          "a intentar");
            return false;
        }
        destino = c.CarpetaIngreso;
        std::error_code ec;
        fs::create_directories(destino, ec);
    } else {
        // The new project of this window's folder goes with its files: never without asking.
        if (!AceptaPerderCasosAuxiliar(s, "al abrir el proyecto " + codigo + " de ORVAred")) return false;
        destino = c.CarpetaAuxiliar;
    }
    // The project is copied whole into its folder beside the open one, which
    // stays open until the copy is in place: a copy that fails (a full disk)
    // leaves it as it was. The copy's header is locked before its rename, and
    // the lock passes to the open below. The cache's copy is read whole, under
    // its claim, so that no other window's update of it is read half made.
    Reserva reservaCache;
    Candado candado;
    std::string aviso;
    bool pendiente = false;
    std::string falla = TomaDeCache(c.CarpetaTempo, codigo, reservaCache);
    if (falla.empty()) {
        std::vector<fs::path> origenes, nombres;
        for (const fs::path& a : ArchivosDelProyecto(c.CarpetaTempo, codigo)) {
            origenes.push_back(a);
            nombres.push_back(a.filename());
        }
        falla = CopiaArchivosProyecto(origenes, destino, nombres, ArchivosDelProyecto(destino, codigo), codigo,
                                      &candado, &aviso, &pendiente);
    }
    reservaCache.Suelta();
    if (!falla.empty()) {
        if (!pendiente) {
            // A remote data-entry project open before was left by the leave check: a new empty one takes its place.
            const bool abierto = p.Cabecera.Abierto();
            s.UI->Mensaje("No se pudo abrir el proyecto " + codigo + " de ORVAred:\n" + falla +
                              (abierto ? "\nEl proyecto abierto no cambió." : ""),
                          Botones::Aceptar, Icono::Exclamacion);
            if (!abierto) {
                s.MensajeError.clear();
                AbreProyecto(s, 1);
                if (!s.MensajeError.empty()) s.UI->Mensaje(s.MensajeError);
            }
            return false;
        }
        // Decided: the open below completes it.
        aviso = falla;
    }
    DejaProyectoPor(s, destino, codigo, ingreso);
    if (!aviso.empty()) s.UI->Mensaje(aviso, Botones::Aceptar, Icono::Exclamacion);
    if (candado.Tomado()) p.CandadoProyecto = std::move(candado);
    p.CodigoProyecto = codigo;
    AbreProyectoElegido(s);
    if (ingreso && !EsProyectoIngreso(s)) {
        std::error_code ec;
        fs::remove_all(c.CarpetaIngreso, ec);
    }
    return true;
}

void MnuAyudaRestaurar_Click(Sesion& s) {
    if (s.UI->Mensaje("Se eliminarán todos los archivos temporales bajados de Internet", Botones::AceptarCancelar,
                      Icono::Exclamacion, 1) != Respuesta::Aceptar)
        return;
    const fs::path& cache = s.Proyecto.Carpetas.CarpetaTempo;
    // Files first, then the folders with their content (hidden names included).
    std::error_code ec;
    std::vector<fs::path> archivos, carpetas;
    for (fs::directory_iterator it(cache, ec), fin; !ec && it != fin; it.increment(ec)) {
        std::error_code e2;
        (it->is_directory(e2) ? carpetas : archivos).push_back(it->path());
    }
    bool completo = true;
    for (const fs::path& a : archivos) {
        std::error_code e2;
        fs::remove(a, e2);
        if (e2) completo = false;
    }
    for (const fs::path& d : carpetas) {
        std::error_code e2;
        fs::remove_all(d, e2);
        if (e2) completo = false;
    }
    if (ec || !completo) {
        s.UI->Mensaje("No se pudieron borrar todos los archivos de " + TextoExactoDeRuta(cache), Botones::Aceptar,
                      Icono::Exclamacion);
        return;
    }
    s.UI->Mensaje("La conexión a ORVAred fue restaurada");
}

} // namespace orva
