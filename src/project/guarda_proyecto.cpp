#include "project/guarda_proyecto.h"

#include <algorithm>
#include <exception>

#include "platform/fallas.h"
#include "platform/rutas.h"
#include "platform/texto.h"
#include "records/archivos_proyecto.h"
#include "records/cambio_proyecto.h"
#include "project/parametros.h"
#include "project/proyecto.h"
#include "sesion/sesion.h"

namespace orva {

namespace {

constexpr size_t kBloqueCopia = 1 << 20;

bool TerminaEnVar(const std::string& nombre) {
    return nombre.size() >= 4 && IgualesSinMayusculas(nombre.substr(nombre.size() - 4), ".VAR");
}

// Header, data and structure go in first, so that an interrupted copy is
// already a project that the next open finds and completes.
bool EsArchivoPrincipal(const std::string& resto) {
    for (const char* s : {"T.QDX", "D.QDX", "R.QDX"})
        if (IgualesSinMayusculas(resto, s)) return true;
    return false;
}

// The open project's folder or its main files gone under the program (another
// program removed them): nothing to copy, said as such. "" when they are there.
std::string FaltaDelOrigen(const EstadoProyecto& p, const std::vector<fs::path>& propios) {
    std::error_code ec;
    if (!fs::is_directory(p.CarpetaProyecto, ec))
        return "No existe la carpeta del proyecto " + TextoExactoDeRuta(p.CarpetaProyecto);
    std::string faltan;
    for (const char* sufijo : {"T.QDX", "D.QDX", "R.QDX"}) {
        bool esta = false;
        for (const fs::path& a : propios) esta = esta || IgualesSinMayusculas(TextoDeRuta(a.filename()), p.CodigoProyecto + sufijo);
        if (!esta) faltan += (faltan.empty() ? "" : "\n") + ("No existe " + TextoExactoDeRuta(p.CarpetaProyecto / RutaDeTexto(p.CodigoProyecto + sufijo)));
    }
    return faltan;
}

} // namespace

fs::path CopiaAparte(const fs::path& origen, const fs::path& destino) {
    ArchivoBinario entrada;
    if (std::string e = entrada.AbreLectura(origen); !e.empty()) throw std::runtime_error(e);
    ArchivoAparte salida;
    if (std::string e = salida.Abre(destino); !e.empty()) throw std::runtime_error(e);
    std::string bloque(kBloqueCopia, '\0');
    for (uint64_t desde = 0;;) {
        const size_t n = entrada.Lee(desde, bloque.data(), bloque.size());
        if (n == 0) break;
        if (std::string e = salida.Escribe(std::string_view(bloque).substr(0, n)); !e.empty())
            throw std::runtime_error(e);
        desde += n;
    }
    if (std::string e = salida.Cierra(); !e.empty()) throw std::runtime_error(e);
    return salida.Entrega();
}

std::string CopiaArchivosProyecto(const std::vector<fs::path>& origenes, const fs::path& destino,
                                  const std::vector<fs::path>& nombres, const std::vector<fs::path>& viejos,
                                  const std::string& codigo, Candado* candadoCabecera, std::string* aviso,
                                  bool* pendiente) {
    if (pendiente) *pendiente = false;
    const fs::path prefijo = destino / RutaDeTexto(codigo);
    CambioProyecto cambio;
    cambio.Descripcion = "reemplazo del proyecto por una copia";
    try {
        // The journal names every file it renames or removes.
        for (const fs::path& n : nombres)
            if (!EsNombreArchivoValido(n.native()))
                throw std::runtime_error("El nombre " + TextoExactoDeRuta(n) + " no es válido para un archivo del proyecto");
        for (const fs::path& v : viejos)
            if (!EsNombreArchivoValido(v.filename().native()))
                throw std::runtime_error("El nombre " + TextoExactoDeRuta(v.filename()) +
                                         " no es válido para un archivo del proyecto");
        // A copied journal would take the place of this change's own: a project
        // whose change was cut off is completed in its own folder, by its open
        // (which finds its journal whatever the letters' case).
        for (size_t i = 0; i < nombres.size(); ++i)
            if (EsDiarioDelProyecto(TextoDeRuta(nombres[i]), codigo))
                throw std::runtime_error("El proyecto de " + TextoExactoDeRuta(origenes[i].parent_path()) +
                                         " tiene un cambio sin terminar (" + TextoExactoDeRuta(origenes[i].filename()) +
                                         "): ábralo en su carpeta para completarlo antes de copiarlo");
        // What the copies replace are plain files (a pipe, a socket or a folder
        // there is no project's file), told before anything is copied.
        for (const fs::path& n : nombres)
            if (std::string que_es = NoEsArchivoComun(destino / n); !que_es.empty())
                throw std::runtime_error(TextoExactoDeRuta(destino / n) + " " + que_es);
        for (size_t i = 0; i < origenes.size(); ++i) {
            PasoOperacion("copia");
            cambio.Renombres.emplace_back(CopiaAparte(origenes[i], destino / nombres[i]), destino / nombres[i]);
        }
        std::stable_partition(cambio.Renombres.begin(), cambio.Renombres.end(), [&](const auto& r) {
            const std::string nombre = TextoDeRuta(r.second.filename());
            return EsArchivoPrincipal(nombre.substr(std::min(nombre.size(), codigo.size())));
        });
        // An old file that a copy of the same name replaces goes with the rename;
        // an old journal is overwritten by this change's own.
        const fs::path diario = ArchivoDiario(prefijo);
        for (const fs::path& v : viejos) {
            bool reemplazado = v == diario;
            for (const fs::path& n : nombres) reemplazado = reemplazado || n == v.filename();
            if (!reemplazado) cambio.Borrados.push_back(v);
        }
        const std::string sinConfirmar = ConfirmaCambioArchivos(prefijo, cambio, candadoCabecera);
        if (aviso) *aviso = sinConfirmar;
    } catch (const CambioPendiente& e) {
        if (pendiente) *pendiente = true;
        return e.what();
    } catch (const std::exception& e) {
        DescartaApartes(cambio);
        return TextoExcepcion(e) + "\nNo se copió ningún archivo";
    }
    return "";
}

void GrabaUltimoProyecto(Sesion& s) {
    GrabaParametro(s, "Orvawin_CarpetaEncuesta", TextoDeRuta(s.Proyecto.CarpetaProyecto));
    GrabaParametro(s, "Orvawin_CodigoEncuesta", s.Proyecto.CodigoProyecto);
}

void AbreProyectoElegido(Sesion& s) {
    s.MensajeError.clear();
    AbreProyecto(s, 0);
    if (s.MensajeError.empty()) return;
    s.UI->Mensaje(s.MensajeError);
    s.MensajeError.clear();
    AbreProyecto(s, 1);
    if (!s.MensajeError.empty()) s.UI->Mensaje(s.MensajeError);
}

namespace {

// The refusals of the code and the folders: "" when the save may go on.
std::string RevisaGuardado(const EstadoProyecto& p, const fs::path& destino, const std::string& codigo) {
    if (codigo.size() != 5) return TextoVisible(Mayusculas(codigo)) + " no tiene 5 caracteres";
    // The code names files in the destination: never a way out of it.
    if (!EsNombreArchivoValido(codigo))
        return "El código " + TextoVisible(codigo) + " no es un nombre de archivo válido:\n" +
               "no puede ser \".\" ni \"..\" ni contener / \\ : * ? \" < > | ni caracteres de control";
    std::error_code ec;
    if (!fs::is_directory(destino, ec)) return "No existe la carpeta " + TextoExactoDeRuta(destino);
    // The same folder is the same file, whatever path names it.
    const bool mismaCarpeta = fs::equivalent(destino, p.CarpetaProyecto, ec) && !ec;
    if (mismaCarpeta && IgualesSinMayusculas(codigo, p.CodigoProyecto)) return "El proyecto no se puede copiar sobre sí mismo";
    return "";
}

// The questions of a destination that holds the code already (`viejos`), then
// the lock on its header (`candado`), held until the copy's header takes its
// place. True to go on.
bool AceptaReemplazo(Sesion& s, const fs::path& destino, const std::string& codigo, const std::vector<fs::path>& viejos,
                     Candado& candado) {
    int conflicto = viejos.empty() ? 0 : 1;
    for (const fs::path& v : viejos)
        if (TerminaEnVar(TextoDeRuta(v.filename()))) conflicto = 2;
    if (conflicto == 0) return true;
    if (s.UI->Mensaje("Ya existe un proyecto con ese nombre\n¿ Desea reemplazarlo ?\n", Botones::SiNo,
                      Icono::Exclamacion, 1) != Respuesta::Si)
        return false;
    if (conflicto == 2 && s.UI->Mensaje("Existen variables adicionales de ese proyecto\n¿ Desea conservarlas ?\n",
                                        Botones::SiNo, Icono::Exclamacion, 0) != Respuesta::No) {
        s.UI->Mensaje("Transfiera las variables adicionales a otra carpeta y vuelva a intentar");
        return false;
    }
    std::error_code ec;
    fs::path real = fs::canonical(destino, ec);
    if (ec) real = destino;
    const std::string mayusculas = Mayusculas(codigo);
    std::string texto = "El proyecto " + TextoExactoDeRuta(real / "") + mayusculas + "\nserá reemplazado ";
    if (conflicto == 2) texto += "y se perderán las variables adicionales existentes";
    if (s.UI->Mensaje(texto, Botones::AceptarCancelar, Icono::Exclamacion, 1) != Respuesta::Aceptar) return false;
    // A project that another window holds open is not replaced under it.
    const fs::path cabecera = BuscaSinMayusculas(destino, codigo + "T.QDX");
    if (fs::exists(cabecera, ec) && !s.Proyecto.CandadoProyecto.Sobre(cabecera) &&
        candado.TomaExistente(cabecera) == Candado::Resultado::Ocupado) {
        s.UI->Mensaje("El proyecto " + mayusculas + " no se puede reemplazar porque está abierto en otra ventana de ORVAwin");
        return false;
    }
    return true;
}

// The copies' names from the names as the file system holds them (bytes), so a
// name that Windows-1252 cannot write keeps its own characters. "" or, when two
// files would get one name, the refusal.
std::string NombresDeLaCopia(const std::vector<fs::path>& propios, const std::string& codigoViejo,
                             const std::string& codigo, std::vector<fs::path>& nombres) {
    const std::string codigoNativo = RutaDeTexto(codigo).native();
    for (const fs::path& a : propios) {
        const std::string nativo = a.filename().native();
        const fs::path nombre =
            codigoNativo + Recorta(std::string_view(nativo).substr(BytesDeCaracteresUtf8(nativo, codigoViejo.size())));
        for (size_t i = 0; i < nombres.size(); ++i)
            if (nombres[i] == nombre)
                return "Los archivos " + TextoExactoDeRuta(propios[i].filename()) + " y " +
                       TextoExactoDeRuta(a.filename()) + " se copiarían con el mismo nombre " +
                       TextoExactoDeRuta(nombre);
        nombres.push_back(nombre);
    }
    return "";
}

// Every case written so far reaches the files copied: "" or the failure.
std::string SincronizaAbierto(EstadoProyecto& p) {
    try {
        if (p.Datos.Abierto()) p.Datos.Sincroniza();
        if (p.Cabecera.Abierto()) p.Cabecera.Sincroniza();
    } catch (const std::exception& e) {
        return TextoExcepcion(e);
    }
    return "";
}

} // namespace

bool GuardaProyectoComo(Sesion& s, const fs::path& destino, const std::string& codigo) {
    EstadoProyecto& p = s.Proyecto;
    if (std::string rechazo = RevisaGuardado(p, destino, codigo); !rechazo.empty()) {
        s.UI->Mensaje(rechazo);
        return false;
    }
    auto falla = [&s](const std::string& porque) {
        s.UI->Mensaje("No se pudo guardar el proyecto\n" + porque + "\nNo se copió ningún archivo", Botones::Aceptar,
                      Icono::Critico);
        return false;
    };
    const std::vector<fs::path> propios = ArchivosDelProyecto(p.CarpetaProyecto, p.CodigoProyecto);
    if (std::string falta = FaltaDelOrigen(p, propios); !falta.empty()) return falla(falta);
    // The destination's code is claimed before anything of it is looked at or
    // written, until the copy is open here: another window's save of that code
    // there, or its open, finds it taken and touches none of this one's files.
    struct SueltaAlSalir {
        Reserva& r;
        ~SueltaAlSalir() { r.Suelta(); }
    } suelta{p.ReservaCopia};
    if (std::string e = ReservaCodigo(p.ReservaCopia, destino / RutaDeTexto(codigo)); !e.empty()) return falla(e);
    const std::vector<fs::path> viejos = ArchivosDelProyecto(destino, codigo);
    // Held from the check until the copy's header is in place, and that header's
    // own lock from before its rename until the copy is open here: no other
    // window opens the destination in between, nor completes the change there.
    Candado candado, candadoCopia;
    if (!AceptaReemplazo(s, destino, codigo, viejos, candado)) return false;
    if (std::string e = SincronizaAbierto(p); !e.empty()) return falla(e);
    std::vector<fs::path> nombres;
    if (std::string e = NombresDeLaCopia(propios, p.CodigoProyecto, codigo, nombres); !e.empty()) return falla(e);
    std::string aviso;
    if (std::string e = CopiaArchivosProyecto(propios, destino, nombres, viejos, codigo, &candadoCopia, &aviso);
        !e.empty()) {
        s.UI->Mensaje("No se pudo guardar el proyecto\n" + e, Botones::Aceptar, Icono::Critico);
        return false;
    }
    if (!aviso.empty()) s.UI->Mensaje(aviso, Botones::Aceptar, Icono::Exclamacion);
    candado.Suelta();
    // The open below finds the copy's header locked by this window already.
    if (candadoCopia.Tomado()) p.CandadoProyecto = std::move(candadoCopia);

    p.CarpetaProyecto = destino;
    p.CodigoProyecto = codigo;
    AbreProyectoElegido(s);
    GrabaUltimoProyecto(s);
    p.CarpetaLocal = p.CarpetaProyecto;
    return true;
}

} // namespace orva
