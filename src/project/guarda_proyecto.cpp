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

// Writes a copy of `origen` beside `destino` under a hidden name, flushed; the
// hidden file's path, or throws with the text of the failure.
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

// Header, data and structure go in first, so that an interrupted copy is
// already a project that the next open finds and completes.
bool EsArchivoPrincipal(const std::string& resto) {
    for (const char* s : {"T.QDX", "D.QDX", "R.QDX"})
        if (IgualesSinMayusculas(resto, s)) return true;
    return false;
}

} // namespace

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

bool GuardaProyectoComo(Sesion& s, const fs::path& destino, const std::string& codigo) {
    EstadoProyecto& p = s.Proyecto;
    const std::string mayusculas = Mayusculas(codigo);
    if (codigo.size() != 5) {
        s.UI->Mensaje(TextoVisible(mayusculas) + " no tiene 5 caracteres");
        return false;
    }
    // The code names files in the destination: never a way out of it.
    if (!EsNombreArchivoValido(codigo)) {
        s.UI->Mensaje("El código " + TextoVisible(codigo) + " no es un nombre de archivo válido:\n" +
                      "no puede ser \".\" ni \"..\" ni contener / \\ : * ? \" < > | ni caracteres de control");
        return false;
    }
    std::error_code ec;
    if (!fs::is_directory(destino, ec)) {
        s.UI->Mensaje("No existe la carpeta " + TextoExactoDeRuta(destino));
        return false;
    }
    // The same folder is the same file, whatever path names it.
    const bool mismaCarpeta = fs::equivalent(destino, p.CarpetaProyecto, ec) && !ec;
    if (mismaCarpeta && IgualesSinMayusculas(codigo, p.CodigoProyecto)) {
        s.UI->Mensaje("El proyecto no se puede copiar sobre sí mismo");
        return false;
    }

    const std::vector<fs::path> viejos = ArchivosDelProyecto(destino, codigo);
    // Held from the check until the copy's header is in place, and that header's
    // own lock from before its rename until the copy is open here: no other
    // window opens the destination in between, nor completes the change there.
    Candado candado, candadoCopia;
    int conflicto = viejos.empty() ? 0 : 1;
    for (const fs::path& v : viejos)
        if (TerminaEnVar(TextoDeRuta(v.filename()))) conflicto = 2;
    if (conflicto > 0) {
        if (s.UI->Mensaje("Ya existe un proyecto con ese nombre\n¿ Desea reemplazarlo ?\n", Botones::SiNo,
                          Icono::Exclamacion, 1) != Respuesta::Si)
            return false;
        if (conflicto == 2 &&
            s.UI->Mensaje("Existen variables adicionales de ese proyecto\n¿ Desea conservarlas ?\n", Botones::SiNo,
                          Icono::Exclamacion, 0) != Respuesta::No) {
            s.UI->Mensaje("Transfiera las variables adicionales a otra carpeta y vuelva a intentar");
            return false;
        }
        fs::path real = fs::canonical(destino, ec);
        if (ec) real = destino;
        std::string texto = "El proyecto " + TextoExactoDeRuta(real / "") + mayusculas + "\nserá reemplazado ";
        if (conflicto == 2) texto += "y se perderán las variables adicionales existentes";
        if (s.UI->Mensaje(texto, Botones::AceptarCancelar, Icono::Exclamacion, 1) != Respuesta::Aceptar)
            return false;
        // A project that another window holds open is not replaced under it.
        const fs::path cabecera = BuscaSinMayusculas(destino, codigo + "T.QDX");
        if (fs::exists(cabecera, ec) && !p.CandadoProyecto.Sobre(cabecera) &&
            candado.TomaExistente(cabecera) == Candado::Resultado::Ocupado) {
            s.UI->Mensaje("El proyecto " + mayusculas +
                          " no se puede reemplazar porque está abierto en otra ventana de ORVAwin");
            return false;
        }
    }

    // Every case written so far is in the files copied.
    try {
        if (p.Datos.Abierto()) p.Datos.Sincroniza();
        if (p.Cabecera.Abierto()) p.Cabecera.Sincroniza();
    } catch (const std::exception& e) {
        s.UI->Mensaje("No se pudo guardar el proyecto\n" + TextoExcepcion(e) + "\nNo se copió ningún archivo",
                      Botones::Aceptar, Icono::Critico);
        return false;
    }
    // The new names from the names as the file system holds them (bytes), so a
    // name that Windows-1252 cannot write keeps its own characters; two files
    // that would get one name are refused before anything is copied.
    std::vector<fs::path> origenes, nombres;
    const std::string codigoNativo = RutaDeTexto(codigo).native();
    for (const fs::path& a : ArchivosDelProyecto(p.CarpetaProyecto, p.CodigoProyecto)) {
        const std::string nativo = a.filename().native();
        const fs::path nombre =
            codigoNativo + Recorta(std::string_view(nativo).substr(BytesDeCaracteresUtf8(nativo, p.CodigoProyecto.size())));
        for (size_t i = 0; i < nombres.size(); ++i)
            if (nombres[i] == nombre) {
                s.UI->Mensaje("No se pudo guardar el proyecto\nLos archivos " + TextoExactoDeRuta(origenes[i].filename()) +
                                  " y " + TextoExactoDeRuta(a.filename()) + " se copiarían con el mismo nombre " +
                                  TextoExactoDeRuta(nombre) + "\nNo se copió ningún archivo",
                              Botones::Aceptar, Icono::Critico);
                return false;
            }
        origenes.push_back(a);
        nombres.push_back(nombre);
    }
    std::string aviso;
    if (std::string falla = CopiaArchivosProyecto(origenes, destino, nombres, viejos, codigo, &candadoCopia, &aviso);
        !falla.empty()) {
        s.UI->Mensaje("No se pudo guardar el proyecto\n" + falla, Botones::Aceptar, Icono::Critico);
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
