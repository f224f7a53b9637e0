// The AYUDA menu of the main window and the button-help mode of the button bar:
// help files shown in the text viewer at their section, the version window and
// the remote assistance.
#include <QAction>
#include <QApplication>

#include "mainwindow/ayuda_menu.h"
#include "mainwindow/form1.h"
#include "mainwindow/frmEditor.h"
#include "mainwindow/frmSplash.h"
#include "platform/interaccion.h"
#include "sesion/sesion.h"

namespace orva {

void form1::ConectaAyuda() {
    auto conecta = [this](const std::string& nombre, auto funcion) {
        if (QAction* a = Accion(nombre)) {
            connect(a, &QAction::triggered, this, [this, funcion] {
                if (!ProcesoOcupado()) funcion();
            });
            conComando_.insert(a);
        }
    };
    conecta("MnuAyudaNovedades", [this] { MuestraAyuda(true); });
    conecta("MnuAyudaAyuda", [this] { MuestraAyuda(false); });
    conecta("MnuAyudaMenu", [this] {
        sesion_.Ventana.AyudaBotones = 1;
        VerAyudaBotones("", 0);
    });
    conecta("MnuAyudaAsistencia", [this] { MnuAyudaAsistencia(sesion_); });
    conecta("MnuAyudaVersion", [this] {
        auto* splash = new frmSplash(sesion_.Ventana.VersionPrograma);
        QApplication::processEvents();
        splash->show();
    });
}

void form1::BotonBarra_Click(const std::string& fila, int16_t Index, const std::string& destino) {
    if (sesion_.Ventana.AyudaBotones == 1 && (fila == "BotVar" || fila == "BotEle" || fila == "BotGen")) {
        VerAyudaBotones(fila, Index);
        return;
    }
    BotonPulsado(destino);
}

void form1::VerAyudaBotones(const std::string& Tipo, int16_t /*Index*/) {
    fs::path ruta;
    if (!TraeArchivoAyuda(sesion_, kAyudaBotonesArchivo, "Archivo no encontrado", ruta)) return;
    frmEditor* v = frmEditor::Abre(sesion_, this);
    if (!v->isVisible()) v->PonGeometria(1500, 2000, 5000, 9000);
    v->PonMargenDerecho(0);
    v->PonTitulo("ORVAwin - Ayuda Botones");
    if (!v->CargaArchivo(ruta)) {
        sesion_.UI->Mensaje("Ayuda no disponible");
        return;
    }
    v->Muestra(false);
    if (Tipo.empty()) return;
    if (const long p = v->Busca(Tipo, 0); p >= 0) v->PonSeleccion(p, 0);
}

void form1::MuestraAyuda(bool novedades) {
    fs::path ruta;
    if (!TraeArchivoAyuda(sesion_, ArchivoAyudaMenu(sesion_, novedades), "Ayuda no disponible", ruta)) return;
    frmEditor* v = frmEditor::Abre(sesion_, this);
    if (novedades) v->PonGeometria(1600, 500, 5800, 10600);
    else v->PonGeometria(2000, 10000, 7000, 9000);
    v->PonMargenDerecho(0);
    v->PonTitulo("ORVAwin - Ayuda");
    if (!v->CargaArchivo(ruta)) {
        sesion_.UI->Mensaje("Ayuda no disponible");
        return;
    }
    v->Muestra(false);
    const std::string seccion = novedades ? "* Novedades" : SeccionAyuda(sesion_.Ventana.ProcesoActual);
    if (!novedades) {
        // From the end, so that the view scrolls up to the section.
        const long fin = static_cast<long>(v->Texto().size());
        v->PonSeleccion(fin, 0);
    }
    if (const long p = v->Busca(seccion, 0); p >= 0) v->PonSeleccion(p, 0);
}

} // namespace orva
