#include "imports/proyecto_nuevo.h"

#include <bit>
#include <stdexcept>

#include "imports/importar_texto.h"
#include "imports/lineas.h"
#include "platform/fallas.h"
#include "platform/numeros.h"
#include "platform/rutas.h"
#include "platform/texto.h"
#include "project/carpetas.h"
#include "project/compilador_estructura.h"
#include "project/datos_modificados.h"
#include "project/proyecto.h"
#include "project/salida_proyecto.h"
#include "records/registros.h"
#include "sesion/sesion.h"
#include "syntax/preprocesador.h"

namespace orva {

namespace {

constexpr const char* kNuevo = "NUEVO";
constexpr size_t kBloque = 1 << 20;

void Comprueba(const std::string& e) {
    if (!e.empty()) throw std::runtime_error(e);
}

} // namespace

ProyectoNuevo::~ProyectoNuevo() { DescartaApartes(cambio_); }

fs::path ProyectoNuevo::Archivo(const std::string& sufijo) const {
    return s_.Proyecto.Carpetas.CarpetaAuxiliar / RutaDeTexto(kNuevo + sufijo);
}

void ProyectoNuevo::Datos(int32_t columnas, const fs::path& registros) {
    LectorLineas l;
    if (!l.Abre(registros)) throw std::runtime_error("No se puede leer el archivo " + TextoExactoDeRuta(registros));
    std::string linea;
    Datos(columnas, [&](std::string& registro) {
        if (!l.Lee(linea)) return false;
        registro += linea;
        return true;
    });
}

void ProyectoNuevo::Datos(int32_t columnas, const std::function<bool(std::string&)>& registro) {
    std::string cabecera = CabeceraNueva(s_.Ventana.VersionPrograma);
    // No columns (a file without variables): the new project's own count stays.
    if (columnas < 1) {
        uint32_t b = 0;
        for (int i = 3; i >= 0; --i) b = (b << 8) | static_cast<unsigned char>(cabecera[PosNumColumnas - 1 + i]);
        columnas = static_cast<int32_t>(std::bit_cast<float>(b));
    }
    s_.UI->PanelEstado(3, "Importando datos...");
    ArchivoAparte datos;
    Comprueba(datos.Abre(Archivo("D.QDX")));
    const size_t largo = static_cast<size_t>(columnas) + 4;
    std::string bloque;
    int32_t casos = 0;
    for (;;) {
        // Weight blank, the case's characters from column 1 on, written in place, the rest of the record blank.
        const size_t inicio = bloque.size();
        bloque.append(4, ' ');
        if (!registro(bloque)) {
            bloque.resize(inicio);
            break;
        }
        const std::string_view linea = std::string_view(bloque).substr(inicio + 4);
        if (casos % 100 == 0) s_.UI->PanelEstado(4, " " + TextoEntero(casos));
        if (PosicionControl(linea) > 0 || linea.size() > static_cast<size_t>(columnas))
            throw std::runtime_error(RechazoLineaImportada(casos + 1, std::string(linea), columnas));
        if (casos == MaximoCasos)
            throw std::runtime_error("El proyecto no puede tener más de " + TextoEntero(MaximoCasos) + " casos");
        ++casos;
        bloque.resize(inicio + largo, ' ');
        if (bloque.size() >= kBloque) {
            Comprueba(datos.Escribe(bloque));
            bloque.clear();
        }
    }
    Comprueba(datos.Escribe(bloque));
    Comprueba(datos.Cierra());
    cambio_.Renombres.emplace_back(datos.Entrega(), Archivo("D.QDX"));
    PasoOperacion("registros escritos aparte");
    cabecera.replace(PosNumCasos - 1, 4, BytesRealCabecera(static_cast<float>(casos)));
    cabecera.replace(PosNumColumnas - 1, 4, BytesRealCabecera(static_cast<float>(columnas)));
    Texto("T.QDX", cabecera);
}

void ProyectoNuevo::Texto(const std::string& sufijo, std::string_view texto) {
    AgregaTextoAparte(cambio_, Archivo(sufijo), texto);
}

std::string ProyectoNuevo::Instala() {
    EstadoProyecto& p = s_.Proyecto;
    const fs::path carpeta = p.Carpetas.CarpetaAuxiliar;
    const fs::path prefijo = carpeta / kNuevo;
    cambio_.Descripcion = "reemplazo del proyecto nuevo por una importación";
    // Every other file of an earlier NUEVO goes with the change (its syntaxes, an
    // old structure kept aside); an old journal is overwritten by this one.
    const fs::path diario = ArchivoDiario(prefijo);
    for (const fs::path& a : ListaCarpeta(carpeta)) {
        bool reemplazado = a.filename() == diario.filename();
        for (const auto& r : cambio_.Renombres) reemplazado = reemplazado || r.second.filename() == a.filename();
        if (!reemplazado && EsArchivoDelProyecto(TextoDeRuta(a.filename()), kNuevo)) cambio_.Borrados.push_back(a);
    }
    std::string aviso;
    try {
        aviso = ConfirmaCambioArchivos(prefijo, cambio_);
    } catch (const CambioPendiente& e) {
        // Decided: the open below completes it.
        aviso = e.what();
    } catch (const std::exception& e) {
        DescartaApartes(cambio_);
        cambio_ = {};
        return TextoExcepcion(e);
    }
    cambio_ = {};
    // Should the new project not open, the user goes back to the one left here
    // when its files are elsewhere and stay as they were; else to the new one.
    ProyectoAnterior anterior{carpeta, kNuevo};
    if (!MismaCarpeta(p.CarpetaProyecto, carpeta) && !EsProyectoIngreso(s_))
        anterior = {p.CarpetaProyecto, p.CodigoProyecto};
    // The open project is left; one of this folder (from the network) goes with its files.
    DejaProyectoPor(s_, carpeta, kNuevo);
    if (!aviso.empty()) s_.UI->Mensaje(aviso, Botones::Aceptar, Icono::Exclamacion);
    p.CodigoProyecto = kNuevo;
    ReabreProyectoNuevo(s_, anterior);
    // Its cases came from outside: not exported yet.
    if (s_.MensajeError.empty()) MarcaDatosModificados(s_);
    return "";
}

fs::path ArchivoEstructuraAbierto(const Sesion& s) {
    return s.Proyecto.CarpetaProyecto / RutaDeTexto(s.Proyecto.CodigoProyecto + "R.QDX");
}

std::string VerificaColumnasNuevas(long columnas) {
    if (columnas <= MaximoColumnas) return "";
    return "El proyecto necesita " + TextoEntero(columnas) + " columnas y no puede tener más de " +
           TextoEntero(MaximoColumnas);
}

std::string VerificaEstructuraNueva(Sesion& s, const std::string& texto, long columnas) {
    const std::string fallo = PruebaEstructura(s, texto, static_cast<int32_t>(columnas));
    if (fallo.empty()) return "";
    if (fallo.rfind(kDemasiadasInstrucciones, 0) == 0) {
        // The compiler numbers statements in 16 bits: say how many this file needs.
        const std::string mensaje = s.MensajeError;
        std::vector<std::string> comandos;
        int16_t primera = 0, ultima = 0;
        GeneraComandos(s, texto, 2, static_cast<long>(texto.size()), comandos, primera, ultima);
        s.MensajeError = mensaje;
        if (comandos.size() > 32767)
            return "La estructura del proyecto tendría " + TextoEntero(static_cast<long long>(comandos.size())) +
                   " sentencias y no puede tener más de 32767: el archivo tiene demasiadas variables";
    }
    return "La estructura del proyecto no se cargaría:\n" + fallo;
}

void ReabreProyectoNuevo(Sesion& s, const ProyectoAnterior& anterior) {
    EstadoProyecto& p = s.Proyecto;
    s.MensajeError.clear();
    AbreProyecto(s, 0);
    if (s.MensajeError.empty()) return;
    // The new project is whole in this window's folder, where the empty project
    // of the usual fall-back would be written over it: the project named is
    // opened instead (a failure of the disk may pass), and the empty one only
    // when that fails too.
    const std::string motivo = s.MensajeError;
    const fs::path nuevo = p.CarpetaProyecto;
    const std::string codigo = p.CodigoProyecto;
    p.CarpetaProyecto = anterior.carpeta.empty() ? nuevo : anterior.carpeta;
    p.CodigoProyecto = anterior.carpeta.empty() ? codigo : anterior.codigo;
    const bool elMismo = MismaCarpeta(p.CarpetaProyecto, nuevo) && IgualesSinMayusculas(p.CodigoProyecto, codigo);
    s.MensajeError.clear();
    AbreProyecto(s, 0);
    if (s.MensajeError.empty()) {
        if (elMismo) {
            // Open after all: what it went through is told, and it counts as opened.
            s.UI->Mensaje(motivo + "\nEl proyecto " + codigo + " se abrió al intentarlo de nuevo", Botones::Aceptar,
                          Icono::Exclamacion);
            return;
        }
        s.UI->Mensaje(motivo + "\nSe abrió de nuevo el proyecto " + p.CodigoProyecto, Botones::Aceptar,
                      Icono::Exclamacion);
        s.MensajeError = motivo;
        return;
    }
    s.UI->Mensaje(motivo);
    s.UI->Mensaje(s.MensajeError);
    AbreProyecto(s, 1);
    s.MensajeError = motivo;
}

} // namespace orva
