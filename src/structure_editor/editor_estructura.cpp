/*
 * Carries the structure text between its project file and the editor window, and turns it into the
 * structure held in memory. CargaTextoEstructura leaves its text in MeTextoViejo, which the window
 * compares with its box to detect changes, and GeneraEstructura renews that copy once the file is
 * written. MeBuscar ties an opener to the first caret position: BuscaDeColumna builds it and
 * PosicionInicial takes it apart.
 */
#include "structure_editor/editor_estructura.h"

#include <vector>

#include "platform/archivos.h"
#include "platform/rutas.h"
#include "platform/texto.h"
#include "project/compilador_estructura.h"
#include "project/estructura_anterior.h"
#include "sesion/sesion.h"
#include "syntax/preprocesador.h"
#include "tables/eje_tipos.h"
#include "tables/reinicio.h"

namespace orva {

namespace {
constexpr int16_t kSecuenciaUltima = 0;
constexpr int16_t kSecuenciaNatural = 3;
}

fs::path ArchivoEstructuraEditor(Sesion& s) {
    return BuscaSinMayusculas(s.Proyecto.CarpetaProyecto, s.Proyecto.CodigoProyecto + "R.QDX");
}

// PosicionInicial cuts this value at its first \x01, so column 12 titled "Edad" travels as "12",
// \x01 and "Edad".
std::string BuscaDeColumna(Sesion& s, int32_t columna) {
    if (columna < 1 || columna > static_cast<int32_t>(s.Proyecto.NumColumnas)) return "";
    return std::to_string(columna) + '\x01' + TituloColumna(s, columna);
}

bool CargaTextoEstructura(Sesion& s, std::string& texto) {
    const fs::path ruta = ArchivoEstructuraEditor(s);
    if (!LeeArchivo(ruta, texto)) {
        texto.clear();
        s.UI->Mensaje("No se pudo leer " + TextoExactoDeRuta(ruta));
        return false;
    }
    // Done before the copy is kept, so that tabs in the file do not look like edits on leaving.
    // One character replaces one, so positions hold.
    for (char& c : texto)
        if (c == '\t') c = ' ';
    s.EditorEstructura.MeTextoViejo = texto;
    return true;
}

long PosicionInicial(Sesion& s, const std::string& texto) {
    EstadoEditorEstructura& e = s.EditorEstructura;
    if (e.MeBuscar.empty()) {
        if (e.MeSelStart < 0 || e.MeSelStart >= static_cast<long>(texto.size())) e.MeSelStart = 0;
        return e.MeSelStart;
    }
    // Without \x01, as after a search typed by the user, the whole value serves as the column and
    // the title stays empty.
    const size_t corte = e.MeBuscar.find('\x01');
    const std::string columna = Recorta(e.MeBuscar.substr(0, corte));
    const std::string titulo = corte == std::string::npos ? "" : Recorta(e.MeBuscar.substr(corte + 1));
    // A match at the very start of the text counts as none.
    for (const std::string& forma : {"-" + columna + " ", "-&" + columna, titulo}) {
        // The forms are tried in order over the whole text. The blank after the column keeps
        // column 1 from matching "-12 ".
        const long p = BuscaSinMayusculasDesde(texto, forma, 0);
        if (p > 0 && !forma.empty()) return p;
    }
    return 0;
}

bool GeneraEstructura(Sesion& s, const std::string& texto) {
    const fs::path ruta = ArchivoEstructuraEditor(s);
    std::string anterior;
    std::string error;
    // The old text is put aside first, and a failure there stops the save before the file is
    // overwritten. Equal texts skip this, so a second Generar without edits keeps the earlier
    // copy.
    if (LeeArchivo(ruta, anterior) && anterior != texto) error = GuardaEstructuraAnterior(s, anterior);
    // A text in place that only the disk did not confirm is loaded like any other.
    if (error.empty()) error = GrabaArchivoAvisando(s.UI, ruta, texto);
    if (!error.empty()) {
        s.UI->Mensaje("No se pudo grabar " + TextoExactoDeRuta(ruta) + ": " + error);
        return false;
    }
    // Renewed even when the compile below fails, because the file already holds this text.
    s.EditorEstructura.MeTextoViejo = texto;
    // A text that does not compile must not leave the project without a structure while
    // the user mends it: the one in memory stays until a text loads.
    EstadoProyecto& p = s.Proyecto;
    EstructuraColumnas enMemoria = p.Estructura;
    std::string titulo = p.TituloEstudio;
    if (!CargaEstructura(s)) {
        p.Estructura = std::move(enMemoria);
        p.TituloEstudio = std::move(titulo);
        return false;
    }
    if (s.Hooks.GeneraSecuencia) {
        s.Hooks.GeneraSecuencia(s, kSecuenciaUltima);
        if (!s.MensajeError.empty()) s.Hooks.GeneraSecuencia(s, kSecuenciaNatural);
    }
    return true;
}

bool PrecompilaEstructura(Sesion& s, const std::string& texto, std::string& vista) {
    const std::string t = Reemplaza(texto, "!", "¡");
    const int16_t proceso = s.Ventana.ProcesoActual;
    // GeneraComandos runs with process 0. The caller's value is put back before the error check,
    // so a failure restores it too.
    s.Ventana.ProcesoActual = 0;
    std::vector<std::string> comandos;
    int16_t primera = 0, ultima = 0;
    GeneraComandos(s, t, 0, static_cast<long>(t.size()), comandos, primera, ultima);
    s.Ventana.ProcesoActual = proceso;
    if (!s.MensajeError.empty()) return false;
    // The statements between the two marks that enclose the whole text.
    size_t desde = 0, hasta = comandos.size();
    // Marks at 1 and 5 give commands 2 to 4; without a valid pair all the commands are shown.
    if (primera > 0 && ultima > primera) {
        desde = static_cast<size_t>(primera) + 1;
        hasta = static_cast<size_t>(ultima);
    }
    vista.clear();
    for (size_t i = desde; i < hasta; ++i) vista += (i == desde ? "" : "\r\n") + comandos[i];
    return true;
}

void SaleDeEstructura(Sesion& s) {
    if (s.Proyecto.TablasDesactualizadas == 1) ReiniciaCasos(s);
}

long BuscaEnEstructura(const std::string& texto, const std::string& buscado, long desde) {
    // A start equal to the length is let through, since the search for the next match passes the
    // caret plus one.
    if (desde > static_cast<long>(texto.size())) return -1;
    return BuscaSinMayusculasDesde(texto, buscado, desde);
}

} // namespace orva
