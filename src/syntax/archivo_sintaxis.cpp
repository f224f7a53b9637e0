/*
 * Moves syntax text between files on disk and the numbered boxes of the session. A stored file is
 * a TAB, four bytes of CRC-32 and the text; reading recomputes the CRC over what follows the
 * header and warns on a mismatch but still loads. Failures travel through s.MensajeError, so the
 * commands clear it before they start and opening tests it after the read. Each command that
 * changes a box's file first updates the text or the disk, then the modified flag and file name,
 * and last asks the window to lay itself out again.
 */
#include "syntax/archivo_sintaxis.h"

#include <array>
#include <filesystem>
#include <system_error>

#include "platform/rutas.h"
#include "platform/archivos.h"
#include "records/archivos_proyecto.h"

namespace orva {

namespace {

constexpr char kTab = '\t';

// Each entry is the CRC of one byte value, found by eight right shifts with the reflected
// polynomial. For 128, seven shifts leave 1 and the eighth gives 0xEDB88320.
std::array<uint32_t, 256> TablaCrc() {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[i] = c;
    }
    return t;
}

// Guards the per-box arrays, which are indexed directly by box number; 0 is not a box.
bool CajaValida(int caja) { return caja >= 1 && caja <= 9; }

void CajaCambiada(Sesion& s, int caja) {
    if (s.Hooks.CajaCambiada) s.Hooks.CajaCambiada(s, caja);
}

void Disposicion(Sesion& s) {
    if (s.Hooks.FormResize) s.Hooks.FormResize(s);
}

} // namespace

int32_t ControlSintaxis(std::string_view texto) {
    static const std::array<uint32_t, 256> tabla = TablaCrc();
    uint32_t c = 0xFFFFFFFFu;
    for (char ch : texto) c = tabla[(c ^ static_cast<unsigned char>(ch)) & 0xFF] ^ (c >> 8);
    return static_cast<int32_t>(c ^ 0xFFFFFFFFu);
}

std::string FormatoSintaxis(std::string_view texto) {
    const auto v = static_cast<uint32_t>(ControlSintaxis(texto));
    std::string r;
    r.reserve(texto.size() + 5);
    r += kTab;
    // Shifting writes the low byte first whatever the machine's byte order: 0x12345678 is stored
    // as 78 56 34 12.
    for (int k = 0; k < 4; ++k) r += static_cast<char>((v >> (8 * k)) & 0xFF);
    r += texto;
    return r;
}

void LeeArchivoSintaxis(Sesion& s, const std::string& archivo, std::string& texto, bool aceptaGrande) {
    std::error_code ec;
    const fs::path ruta = RutaDeTextoExacto(archivo);
    const auto largo = fs::file_size(ruta, ec);
    // The size is judged before any content is loaded. If it cannot be obtained, largo means
    // nothing, so ec is tested first and the failure is reported by the read step below.
    if (!ec && !aceptaGrande && largo > kMaximoArchivoSintaxis) {
        s.MensajeError = "ARCHIVO MAYOR DE 32K";
        // Read while a project opens, the box must say which of its files it refuses.
        s.UI->Mensaje(s.MensajeError + "\n" + TextoExactoDeRuta(ruta), Botones::Aceptar);
        return;
    }
    std::string contenido;
    if (ec || !LeeArchivo(ruta, contenido)) {
        s.MensajeError = "No se puede leer " + TextoExactoDeRuta(ruta);
        return;
    }
    // A file that begins with TAB but is too short for the header is taken as
    // plain text: nothing of it is lost, and the integrity warning tells the user.
    int32_t guardado = 0;
    if (contenido.size() >= 5 && contenido[0] == kTab) {
        uint32_t v = 0;
        for (int k = 0; k < 4; ++k) v |= static_cast<uint32_t>(static_cast<unsigned char>(contenido[1 + k])) << (8 * k);
        guardado = static_cast<int32_t>(v);
        contenido.erase(0, 5);
    }
    // Without a header guardado is still 0, so plain text normally warns while an empty file does
    // not.
    if (ControlSintaxis(contenido) != guardado) {
        s.UI->Mensaje(TextoExactoDeRuta(ruta) + " fue modificado con un editor externo, guárdelo antes de salir de ORVA",
                      Botones::Aceptar, Icono::Exclamacion);
    }
    texto = std::move(contenido);
}

// The 5 header bytes count towards the limit: a text of 31995 makes a file of exactly 32000, which
// the reader accepts.
bool CabeEnArchivoSintaxis(size_t largo) { return largo <= kMaximoArchivoSintaxis - 5; }

std::string GrabaArchivoSintaxis(const std::string& archivo, std::string_view texto, Interaccion* ui) {
    return GrabaArchivoAvisando(ui, RutaDeTextoExacto(archivo), FormatoSintaxis(texto));
}

std::string ExtensionCaja(int caja) {
    return CajaValida(caja) ? kExtensionesCajas[caja] : "";
}

bool SintaxisVacia(std::string_view texto) { return texto.find_first_not_of(' ') == std::string_view::npos; }

bool ConfirmaPerderCambios(Sesion& s, int caja) {
    // An invalid box also answers true, so callers must check the number themselves before using
    // it.
    if (!CajaValida(caja) || !s.Ventana.SintaxisModificada[caja]) return true;
    return s.UI->Pregunta("¿ Desea perder los cambios de \r" + TextoVisibleDeRuta(s.Ventana.ArchivoSintaxis[caja]) + " ?",
                          false);
}

bool ConfirmaSobreescribir(Sesion& s, const std::string& archivo) {
    std::error_code ec;
    // If the check itself fails, exists gives false and no question is asked.
    if (!fs::exists(RutaDeTextoExacto(archivo), ec)) return true;
    return s.UI->Pregunta("¿ Desea sobreescribir \r" + TextoVisibleDeRuta(archivo) + " ?", false);
}

void AbreArchivoEnCaja(Sesion& s, int caja, const std::string& archivo) {
    if (!CajaValida(caja) || !ConfirmaPerderCambios(s, caja)) return;
    // The reader never clears this, so an old message would be mistaken for a failed read.
    s.MensajeError.clear();
    std::string texto;
    // Only box 2 may load a file over the size limit.
    LeeArchivoSintaxis(s, archivo, texto, caja == 2);
    if (!s.MensajeError.empty()) {
        s.UI->Mensaje(s.MensajeError, Botones::Aceptar);
        return;
    }
    PoneTextoCaja(s, caja, texto);
    // Must follow PoneTextoCaja, which marks the box as modified.
    s.Ventana.SintaxisModificada[caja] = false;
    s.Ventana.ArchivoSintaxis[caja] = archivo;
    Disposicion(s);
}

void GrabaCajaEnArchivo(Sesion& s, int caja, const std::string& archivo) {
    s.MensajeError.clear();
    if (!CajaValida(caja)) return;
    if (SintaxisVacia(s.Ventana.Cajas[caja].Text)) {
        s.UI->Mensaje("El archivo está vacío", Botones::Aceptar);
        return;
    }
    const std::string falla = GrabaArchivoSintaxis(archivo, s.Ventana.Cajas[caja].Text, s.UI);
    if (!falla.empty()) {
        s.MensajeError = falla;
        s.UI->Mensaje(s.MensajeError, Botones::Aceptar, Icono::Critico);
        return;
    }
    // Reached only after a successful save, so a failed one leaves the box still marked as changed
    // and under its former file name.
    s.Ventana.SintaxisModificada[caja] = false;
    s.Ventana.ArchivoSintaxis[caja] = archivo;
    Disposicion(s);
}

void VaciaCaja(Sesion& s, int caja) {
    s.MensajeError.clear();
    if (!CajaValida(caja)) return;
    if (!ConfirmaPerderCambios(s, caja)) {
        s.MensajeError = "Cancelar";
        return;
    }
    PoneTextoCaja(s, caja, "");
    s.Ventana.ArchivoSintaxis[caja].clear();
    s.Ventana.SintaxisModificada[caja] = false;
    Disposicion(s);
}

void PoneTextoCaja(Sesion& s, int caja, const std::string& texto) {
    if (!CajaValida(caja)) return;
    auto& c = s.Ventana.Cajas[caja];
    c.Text = texto;
    c.SelStart = 0;
    c.SelLength = 0;
    // Marked before the hook runs, so the hook already sees the new text and the raised flag.
    MarcaCajaModificada(s, caja);
    CajaCambiada(s, caja);
}

// Multivariados (box 9) is tracked like the others, so that leaving a project
// asks about its unsaved changes too.
void MarcaCajaModificada(Sesion& s, int caja) {
    if (CajaValida(caja)) s.Ventana.SintaxisModificada[caja] = true;
}

char RemapeaTecla(char tecla, int caja) {
    if (caja < 1 || caja > 7) return tecla;
    // The cast matters where char is signed: 170 would arrive as -86 and match no case.
    switch (static_cast<unsigned char>(tecla)) {
    case 170: return '~';
    case 231:
    case 199: return '@';
    default: return tecla;
    }
}

} // namespace orva
