#include "network/orvared.h"

#include <algorithm>
#include <fstream>
#include <map>

#include "network/descarga_archivo.h"
#include "network/orvared_cache.h"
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

bool EsControl(char c) { return static_cast<unsigned char>(c) < 32 || c == 127; }

// A text for a message, its control characters shown as "?".
std::string Visible(std::string t) {
    for (char& c : t)
        if (EsControl(c)) c = '?';
    return t;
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

// The catalogue of the user into the run's download folder. False when the
// command stops (the reason already shown); `texto` is "" for a user without one.
bool TraeCatalogo(Sesion& s, const std::string& usuario, const fs::path& descargas, std::string& texto) {
    texto.clear();
    const fs::path archivo = descargas / "catalogo.txt";
    if (TraePublicado(s, "usuarios/" + usuario + ".TXT", archivo)) {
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
    if (!f || posicion < 1) return 0;
    char b[4] = {0, 0, 0, 0};
    f.seekg(posicion - 1);
    f.read(b, 4);
    if (f.gcount() != 4) return 0;
    return SelloDe(std::string_view(b, 4), 1);
}

int32_t SelloDe(std::string_view cabecera, int32_t posicion) {
    if (posicion < 1 || cabecera.size() < static_cast<size_t>(posicion) + 3) return 0;
    const auto* b = reinterpret_cast<const unsigned char*>(cabecera.data()) + (posicion - 1);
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

    // What the cache holds of each project before its fresh header comes: what
    // its update later finds changed, another window made after this look.
    for (const EntradaCatalogo& e : r.entradas) r.Mira(e.codigo);
    // Headers and the structures their stamps ask for into the download folder.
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

    r.elegido = elegido;
    const std::vector<std::string> faltan = TraeOtrosArchivos(s, r);
    for (const EntradaCatalogo& e : r.entradas) {
        if (!TerminaEn(e.archivo, "D.QDX")) continue;
        if (IgualesSinMayusculas(e.codigo, elegido)) {
            if (r.Desactualizado(e.codigo, PosSelloDatos, "D.QDX"))
                r.TraeDelProyecto(s, e, r.Aparte(e.codigo, "D.QDX"), "Datos de " + e.codigo);
        } else {
            // Stale data of the other projects go with their project's update of
            // the cache, which compares the stamps; they come again when picked.
            r.ajenos.emplace(Mayusculas(e.codigo), e.codigo);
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
        if (!EstaEnDisco(cache / RutaDeTexto(codigo + "D.QDX")) || !EstaEnDisco(estructura)) continue;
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
    const bool ingreso = EstaEnDisco(BuscaSinMayusculas(c.CarpetaTempo, codigo + ".INGRESO"));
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
