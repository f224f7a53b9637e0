#include "project/salida_proyecto.h"

#include "sesion/procesos.h"
#include "records/cambio_proyecto.h"
#include "project/carpetas.h"
#include "project/estructura_anterior.h"
#include "project/proyecto.h"
#include "platform/archivos.h"
#include "platform/rutas.h"
#include "platform/texto.h"
#include "sesion/sesion.h"

namespace orva {

bool ConfirmaSalidaProyecto(Sesion& s) {
    if (!AceptaSalirConEstructuraNoCargada(s)) return false;
    EstadoProyecto& p = s.Proyecto;
    bool ingreso = EsProyectoIngreso(s);
    if (ingreso && p.NumCasos > 0 && s.Datos.DatosSinExportar == 1) {
        s.UI->Mensaje("No fueron guardados los últimos cambios en los datos.\n"
                      "Vuelva a DATOS y exporte la base completa.");
        return false;
    }
    for (int i = 1; i <= 9; ++i) {
        if (!s.Ventana.SintaxisModificada[i]) continue;
        // The box by the name the user sees; a box never saved has no file to name.
        std::string pregunta = std::string("¿ Acepta perder los cambios de ") + DefinicionDe(ModoDeCaja(i)).nombre;
        if (!s.Ventana.ArchivoSintaxis[i].empty()) pregunta += "\r" + TextoVisibleDeRuta(s.Ventana.ArchivoSintaxis[i]);
        pregunta += " ?";
        if (!s.UI->Pregunta(pregunta, false)) return false;
    }
    if (ingreso) {
        p.Cabecera.Cierra();
        p.Datos.Cierra();
        p.CandadoProyecto.Suelta();
        std::error_code ec;
        fs::remove_all(p.Carpetas.CarpetaIngreso, ec);
        if (ec) {
            s.UI->Mensaje("No se pudo borrar la carpeta " + TextoExactoDeRuta(p.Carpetas.CarpetaIngreso) + "\n" +
                          CategoriaSistema().message(ec.value()));
            return false;
        }
    }
    return true;
}

bool AceptaPerderCasosAuxiliar(Sesion& s, const std::string& alHacer) {
    const EstadoProyecto& p = s.Proyecto;
    // This window's folder also holds projects built by imports and from the
    // network: their cases go with its files.
    return !(MismaCarpeta(p.CarpetaProyecto, p.Carpetas.CarpetaAuxiliar) && p.NumCasos > 0 &&
             s.Datos.DatosSinExportar == 1 &&
             s.UI->Mensaje("El proyecto " + p.CodigoProyecto + " tiene casos que no fueron exportados\n" +
                               "y se perderán " + alHacer + ".\n¿ Desea continuar ?",
                           Botones::SiNo, Icono::Exclamacion, 1) != Respuesta::Si);
}

// The window's lock stays held: only the project's files are closed. An empty
// code keeps no project's files.
void VaciaCarpetaAuxiliar(Sesion& s) { DejaProyectoPor(s, s.Proyecto.Carpetas.CarpetaAuxiliar, ""); }

void DejaProyectoPor(Sesion& s, const fs::path& carpeta, const std::string& codigo, bool subcarpetas) {
    EstadoProyecto& p = s.Proyecto;
    p.Cabecera.Cierra();
    p.Datos.Cierra();
    p.CandadoProyecto.Suelta();
    // The listing leaves hidden names out: the hidden copies stay.
    for (const fs::path& a : ListaCarpeta(carpeta)) {
        std::error_code ec;
        if (!EsArchivoDelProyecto(TextoDeRuta(a.filename()), codigo)) fs::remove(a, ec);
    }
    if (subcarpetas)
        for (const fs::path& d : ListaCarpeta(carpeta, "", TipoEntrada::Carpetas)) {
            std::error_code ec;
            fs::remove_all(d, ec);
        }
    p.CarpetaProyecto = carpeta;
}

bool CreaProyectoNuevoVacio(Sesion& s) {
    if (!AceptaPerderCasosAuxiliar(s, "al crear un proyecto nuevo")) return false;
    VaciaCarpetaAuxiliar(s);
    s.MensajeError.clear();
    AbreProyecto(s, 1);
    if (s.MensajeError.empty()) return true;
    s.UI->Mensaje(s.MensajeError);
    return false;
}

bool RecuperaProyectoIngreso(Sesion& s) {
    CarpetasSesion& c = s.Proyecto.Carpetas;
    std::error_code ec;
    if (!fs::is_directory(c.CarpetaIngreso, ec)) return false;
    auto ventanas = CarpetasVentanas(c.CarpetaTemporal);
    if (ventanas.size() != 1 || !MismaCarpeta(ventanas.front(), c.CarpetaAuxiliar)) return false;

    bool recuperado = false;
    if (s.UI->Pregunta("ORVAwin se cerró incorrectamente mientras estaba abierto un proyecto de ingreso remoto\n"
                       "¿ Desea intentar recuperarlo ?")) {
        // The project's code is the prefix of its header, the one "T.QDX" file of the folder.
        for (fs::directory_iterator it(c.CarpetaIngreso, ec), fin; !ec && it != fin; it.increment(ec)) {
            std::string n = TextoDeRuta(it->path().filename());
            if (n.size() == 10 && IgualesSinMayusculas(n.substr(5), "T.QDX")) {
                s.Proyecto.CodigoProyecto = n.substr(0, 5);
                break;
            }
        }
        s.Proyecto.CarpetaProyecto = c.CarpetaIngreso;
        s.MensajeError.clear();
        AbreProyecto(s, 0, /*conservaCasos=*/true);
        recuperado = s.MensajeError.empty();
        if (!recuperado) s.UI->Mensaje("No se pudo recuperar el proyecto");
    }
    if (!recuperado) {
        s.Proyecto.Cabecera.Cierra();
        s.Proyecto.Datos.Cierra();
        s.Proyecto.CandadoProyecto.Suelta();
        fs::remove_all(c.CarpetaIngreso, ec);
        s.MensajeError.clear();
        AbreProyecto(s, 1);
    } else if (s.Proyecto.NumCasos > 0) {
        // Nobody knows whether these cases were exported: leaving asks for an export first.
        s.Datos.DatosSinExportar = 1;
    }
    return true;
}

} // namespace orva
