// The AYUDA menu of the main window and the button-help mode of the button bar:
// help files shown in the text viewer at their section, the version window and
// the remote assistance.
#include <QAction>
#include <QApplication>

#include "mainwindow/ayuda_menu.h"
#include "mainwindow/form1.h"
#include "widgets/qt_editor.h"
#include "mainwindow/frmSplash.h"
#include "network/ayuda.h"
#include "platform/interaccion.h"
#include "sesion/sesion.h"

namespace orva {

namespace {

// The help file in the viewer, placed by `coloca`, lines wrapped at its edge,
// shown modeless and owned by the main window; nullptr (told) when it cannot be read.
frmEditor* MuestraAyudaEnVisor(Sesion& s, QWidget* dueno, const fs::path& ruta, const std::string& titulo,
                               const std::function<void(frmEditor*)>& coloca) {
    frmEditor* v = frmEditor::Abre(s, dueno);
    coloca(v);
    v->PonMargenDerecho(0);
    v->PonTitulo(titulo);
    if (!v->CargaArchivo(ruta)) {
        s.UI->Mensaje(kAyudaNoDisponible);
        return nullptr;
    }
    v->Muestra(false);
    return v;
}

} // namespace

void form1::ConectaAyuda() {
    auto conecta = [this](const std::string& nombre, std::function<void()> funcion) {
        ConectaComando(nombre, std::move(funcion));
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
    if (!TraeArchivoAyuda(sesion_, kAyudaBotonesArchivo, ruta)) return;
    frmEditor* v = MuestraAyudaEnVisor(sesion_, this, ruta, "ORVAwin - Ayuda Botones", [](frmEditor* e) {
        // A viewer already open keeps the place the user gave it.
        if (!e->isVisible()) e->PonGeometria(1500, 2000, 5000, 9000);
    });
    if (!v) return;
    if (Tipo.empty()) return;
    if (const long p = v->Busca(Tipo, 0); p >= 0) v->PonSeleccion(p, 0);
}

void form1::MuestraAyuda(bool novedades) {
    fs::path ruta;
    if (!TraeArchivoAyuda(sesion_, ArchivoAyudaMenu(sesion_, novedades), ruta)) return;
    frmEditor* v = MuestraAyudaEnVisor(sesion_, this, ruta, "ORVAwin - Ayuda", [novedades](frmEditor* e) {
        if (novedades) e->PonGeometria(1600, 500, 5800, 10600);
        else e->PonGeometria(2000, 10000, 7000, 9000);
    });
    if (!v) return;
    const std::string seccion = novedades ? "* Novedades" : SeccionAyuda(sesion_.Ventana.ProcesoActual);
    if (!novedades) {
        // From the end, so that the view scrolls up to the section.
        const long fin = static_cast<long>(v->Texto().size());
        v->PonSeleccion(fin, 0);
    }
    if (const long p = v->Busca(seccion, 0); p >= 0) v->PonSeleccion(p, 0);
}

} // namespace orva
