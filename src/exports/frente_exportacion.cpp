#include "exports/frente_exportacion.h"

#include <system_error>
#include <vector>

#include "edition/frente_proceso.h"
#include "exports/excel.h"
#include "exports/spss.h"
#include "exports/texto_caracteres.h"
#include "exports/texto_mapa.h"
#include "platform/archivos.h"
#include "platform/paneles.h"
#include "platform/rutas.h"
#include "platform/texto.h"
#include "sesion/sesion.h"
#include "syntax/archivo_sintaxis.h"
#include "sesion/procesos.h"

namespace orva {

namespace {

constexpr const char* kArchivoFijo = "zx193_sps.exp";

// The exporters, by the value of SALIDA. Each reads the Inicio and Exportación
// boxes itself and reports its own failures; none yet for the values still to come.
struct Exportador {
    const char* salida;
    void (*exporta)(Sesion&);
};
constexpr Exportador kExportadores[] = {
    {"EXCEL", ExportarExcel}, {"SPSS", ExportarSPSS}, {"SPS", ExportarSPS}, {"TEXTO", ExportarTexto}, {"DATOS", ExportarTextoMapa},
};

void NoRealizada(Sesion& s) {
    s.UI->Mensaje(s.MensajeError);
    s.UI->Mensaje("Exportación no realizada");
    PanelResultado(*s.UI, s.MensajeError);
}

// The SALIDA value of the statements of `texto` framed with the Inicio box ("" when
// there is none); false with MensajeError set on a preprocessor failure or a
// repeated SALIDA.
bool BuscaSalida(Sesion& s, const std::string& texto, long desde, long largo, std::string& salida) {
    std::vector<std::string> comandos;
    int16_t primera = 0, ultima = 0;
    s.MensajeError.clear();
    GeneraComandosTexto(s, texto, desde, largo, false, comandos, primera, ultima);
    if (!s.MensajeError.empty()) return false;
    bool hallada = false;
    for (const std::string& comando : comandos) {
        const std::string t = Recorta(comando);
        if (Mayusculas(t.substr(0, 7)) != "SALIDA ") continue;
        if (hallada) {
            s.MensajeError = "Comando SALIDA repetido";
            return false;
        }
        hallada = true;
        salida = Recorta(t.substr(7));
    }
    return true;
}

void Despacha(Sesion& s, const std::string& salida) {
    const std::string valor = salida.empty() ? "EXCEL" : salida;
    for (const Exportador& e : kExportadores) {
        if (Mayusculas(valor) != e.salida) continue;
        e.exporta(s);
        return;
    }
    s.MensajeError = "El parámetro del comando SALIDA (" + salida +
                     ") es incorrecto\n\n"
                     "SALIDA spss  > Exporta a SPSS\n"
                     "SALIDA excel > Exporta a EXCEL\n"
                     "SALIDA texto > Exporta a TEXTO cadenas de caracteres\n"
                     "SALIDA datos > Exporta a TEXTO datos de ORVA, con el correspondiente mapa\n";
    NoRealizada(s);
}

} // namespace

void Exportar(Sesion& s) {
    const CajaSintaxis& caja = s.Ventana.Cajas[CajaExportacion];
    std::string salida;
    if (!BuscaSalida(s, caja.Text, caja.SelStart, caja.SelLength, salida)) return NoRealizada(s);
    Despacha(s, salida);
}

void MnuExportar(Sesion& s) {
    const fs::path archivo = BuscaSinMayusculas(s.Proyecto.CarpetaProyecto, kArchivoFijo);
    std::error_code ec;
    if (!fs::is_regular_file(archivo, ec)) {
        s.MensajeError = "No existe el archivo de exportación " + TextoExactoDeRuta(archivo);
        s.UI->Mensaje(s.MensajeError);
        return PanelResultado(*s.UI, s.MensajeError);
    }
    std::string texto;
    s.MensajeError.clear();
    LeeArchivoSintaxis(s, TextoExactoDeRuta(archivo), texto, false);
    if (!s.MensajeError.empty()) return PanelResultado(*s.UI, s.MensajeError);
    std::string salida;
    if (!BuscaSalida(s, texto, 0, 0, salida)) return NoRealizada(s);
    // The file's text takes the place of the box's: an edited box is not lost unasked.
    if (!ConfirmaPerderCambios(s, CajaExportacion)) return;
    PoneTextoCaja(s, CajaExportacion, texto);
    Despacha(s, salida);
}

} // namespace orva
