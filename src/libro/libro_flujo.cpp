/*
 * Builds an .xlsx from sheets whose XML is already gathered in compressed entries. AgregaHoja
 * starts a sheet, its rows are then written through the reference it returns, and Cierra adds the
 * small parts that tie the sheets together, writes the package to a hidden copy and puts it in
 * place. The sheets share the workbook's list of formats, whose positions are the style numbers,
 * and its first refusal, which Cierra checks before it writes anything.
 */
#include "libro/libro_flujo.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <stdexcept>
#include <system_error>

#include "libro/libro_archivos.h"
#include "libro/libro_flujo_interno.h"
#include "libro/zip_flujo.h"
#include "platform/archivos.h"
#include "platform/rutas.h"
#include "platform/texto.h"

namespace orva {

namespace flujo {

void Numero(std::string& r, double v) {
    char b[32];
    r.append(b, NumeroXlsx(b, v));
}

// The longest value, -9223372036854775808, takes 20 characters, so the buffer cannot run out.
void Entero(std::string& r, long long v) {
    char b[24];
    const auto fin = std::to_chars(b, b + sizeof b, v).ptr;
    r.append(b, fin);
}

// Turns Windows-1252 text into UTF-8 fit for XML content or a quoted attribute. Control characters
// that XML 1.0 forbids become the format's own escape: byte 7 is written _x0007_. `celda` adds the
// two cases that matter for a cell's text to read back unchanged.
void Xml(std::string& r, std::string_view texto, bool celda) {
    for (size_t i = 0; i < texto.size(); ++i) {
        const char c = texto[i];
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
        case '&': r += "&amp;"; continue;
        case '<': r += "&lt;"; continue;
        case '>': r += "&gt;"; continue;
        case '"': r += "&quot;"; continue;
        default: break;
        }
        // An XML parser turns a bare carriage return into a line feed; the character reference
        // keeps it.
        if (celda && c == '\r') {
            r += "&#13;";
        } else if (celda && c == '_' && EscapeXlsxEn(texto, i)) {
            // The underscore of a text that merely looks like an escape is itself escaped: a typed
            // _x0041_ goes out as _x005F_x0041_, and so is not read back as the letter A.
            r += "_x005F_";
        } else if (u < 0x20 && c != '\t' && c != '\n' && c != '\r') {
            static const char hex[] = "0123456789ABCDEF";
            r += "_x00";
            r += hex[u >> 4];
            r += hex[u & 15];
            r += '_';
        } else if (u < 0x80) {
            r += c;
        } else {
            // One byte is one character in Windows-1252, so each can be converted alone; the
            // result takes two or three bytes.
            r += Cp1252AUtf8(std::string_view(&c, 1));
        }
    }
}

} // namespace flujo

using namespace flujo;

// ---- The workbook ------------------------------------------------------------

LibroEnFlujo::LibroEnFlujo(const LimitesLibro& limites) : limites_(limites), formatos_(1) {}
LibroEnFlujo::~LibroEnFlujo() = default;

// Later refusals usually follow from the first, so only that one is kept for Cierra's message.
void LibroEnFlujo::Rechaza(std::string motivo) {
    if (error_.empty()) error_ = std::move(motivo);
}

// The temporary folder is asked for once, with the first entry, and serves the others.
std::unique_ptr<EntradaComprimida> LibroEnFlujo::NuevaEntrada(std::string nombre) {
    if (carpetaTemporal_.empty()) carpetaTemporal_ = CarpetaTemporal();
    return std::make_unique<EntradaComprimida>(std::move(nombre), carpetaTemporal_);
}

// A new sheet goes after another or at the end, never in front, so the first one added stays at
// position 0, which is the activeTab that Cierra writes. The sheets are held by pointer, so
// references returned earlier survive the list's growth, but not Cierra, which empties it. A
// `despuesDe` that is not in the list counts as none.
HojaEnFlujo& LibroEnFlujo::AgregaHoja(const Hoja& modelo, double altoFilas, const HojaEnFlujo* despuesDe) {
    const std::string nombre = NombreHojaValido(modelo.Nombre(), nombres_);
    nombres_.push_back(nombre);
    auto hoja = std::make_unique<HojaEnFlujo>(*this, modelo, nombre, altoFilas, hojas_.empty());
    auto lugar = hojas_.end();
    if (despuesDe)
        for (auto it = hojas_.begin(); it != hojas_.end(); ++it)
            if (it->get() == despuesDe) lugar = it + 1;
    return **hojas_.insert(lugar, std::move(hoja));
}

// Goes through rows and columns upwards, the order that HojaEnFlujo requires. A row is begun at
// its first present cell, so Fila is not called for a row that has none.
void LibroEnFlujo::CopiaHoja(const Hoja& modelo) {
    HojaEnFlujo& h = AgregaHoja(modelo);
    for (int f = 1; f <= modelo.UltimaFila(); ++f) {
        bool empezada = false;
        for (int c = modelo.SiguienteColumna(f, 0); c > 0; c = modelo.SiguienteColumna(f, c)) {
            if (!modelo.CeldaPresente(f, c)) continue;
            const Valor v = modelo.LeeValor(f, c);
            if (!empezada) h.Fila(f);
            empezada = true;
            // A formula is written as text, not as a formula to calculate. A present cell without
            // a value is closed at once, which keeps its place and style.
            if (v.tipo == TipoValor::Numero) h.PonNumero(c, v.numero);
            else if (v.tipo == TipoValor::Texto || v.tipo == TipoValor::Formula) h.PonTexto(c, v.texto);
            else h.Celda(c, "/>");
        }
    }
}

// Gives equal styles one number: styles A, B, A get 1, 2, 1, and the default style gets 0. Formats
// are only appended, so a number already written into a sheet's rows stays right.
uint32_t LibroEnFlujo::Formato(const Estilo& e) {
    const auto it = std::find(formatos_.begin(), formatos_.end(), e);
    if (it != formatos_.end()) return static_cast<uint32_t>(it - formatos_.begin());
    formatos_.push_back(e);
    return static_cast<uint32_t>(formatos_.size() - 1);
}

// Ends the workbook whether it succeeds or fails: the sheets are let go on each way out, so a
// second call cannot save them again.
std::string LibroEnFlujo::Cierra(const fs::path& ruta, bool* reemplazado) {
    if (reemplazado) *reemplazado = false;
    const std::string error = "No se pudo grabar el libro " + TextoExactoDeRuta(ruta);
    if (!error_.empty()) {
        hojas_.clear();
        return error + ": " + error_;
    }
    if (hojas_.empty()) return error + ": no tiene hojas";
    fs::path temporal;
    // Held while the copy is written: another save's clearing leaves it alone.
    Candado candado;
    // Declared outside the try, as `temporal` is, so that the handler can close and remove what
    // was begun.
    std::FILE* zip = nullptr;
    try {
        std::vector<std::unique_ptr<EntradaComprimida>> partes;
        auto parte = [&](std::string nombre, const std::string& texto) {
            partes.push_back(NuevaEntrada(std::move(nombre)));
            partes.back()->Escribe(texto);
            partes.back()->Termina();
        };
        std::string tipos = kCabeceraXml;
        tipos += "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                 "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                 "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                 "<Override PartName=\"/xl/workbook.xml\" "
                 "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
                 "<Override PartName=\"/xl/styles.xml\" "
                 "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>";
        std::string hojas, relaciones;
        for (size_t i = 0; i < hojas_.size(); ++i) {
            const std::string n = std::to_string(i + 1);
            // Sheets stand in the workbook's order; their parts are named in the order they were begun.
            const std::string& parteHoja = hojas_[i]->xml_->Nombre();
            tipos += "<Override PartName=\"/" + parteHoja +
                     "\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
            hojas += "<sheet name=\"";
            Xml(hojas, hojas_[i]->Nombre());
            hojas += "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
            // Targets are relative to the xl folder, so the three characters "xl/" are dropped
            // from the part's name. With two sheets these are rId1 and rId2, and the styles take
            // rId3.
            relaciones += "<Relationship Id=\"rId" + n +
                          "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
                          "Target=\"" + parteHoja.substr(3) + "\"/>";
        }
        tipos += "</Types>";
        relaciones += "<Relationship Id=\"rId" + std::to_string(hojas_.size() + 1) +
                      "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
                      "Target=\"styles.xml\"/>";
        parte("[Content_Types].xml", tipos);
        parte("_rels/.rels", std::string(kCabeceraXml) +
                                 "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                                 "<Relationship Id=\"rId1\" "
                                 "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
                                 "officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>");
        parte("xl/workbook.xml", std::string(kCabeceraXml) + "<workbook xmlns=\"" + kEspacio + "\" xmlns:r=\"" +
                                     kRelaciones + "\"><bookViews><workbookView activeTab=\"0\"/></bookViews><sheets>" +
                                     hojas + "</sheets></workbook>");
        parte("xl/_rels/workbook.xml.rels",
              std::string(kCabeceraXml) +
                  "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" +
                  relaciones + "</Relationships>");
        // The sheets end before the styles part is made, so that it holds the formats registered
        // up to then, and before EscribeZip gathers their entries.
        for (auto& h : hojas_) h->Termina();
        parte("xl/styles.xml", Estilos());

        BorraCopiasOcultas(ruta);
        temporal = CopiaOcultaTomada(ruta, ".tmp", candado);
        zip = std::fopen(temporal.c_str(), "wb");
        if (!zip) throw std::system_error(errno, CategoriaSistema());
        std::vector<EntradaComprimida*> todas;
        for (auto& p : partes) todas.push_back(p.get());
        for (auto& h : hojas_) todas.push_back(h->xml_.get());
        EscribeZip(zip, todas, limites_.Zip32);
        // fclose writes out what is still buffered, so a full disk may show only here. The pointer
        // is cleared before the check because the handler must not close the file a second time.
        errno = 0;
        const int cerrado = std::fclose(zip);
        zip = nullptr;
        if (cerrado != 0) LanzaEscrituraFallida(errno, "no se pudo escribir el archivo");
    } catch (const std::exception& e) {
        if (zip) std::fclose(zip);
        std::error_code ec;
        // The error_code form does not throw, so a failed removal cannot hide the reason reported
        // below.
        if (!temporal.empty()) fs::remove(temporal, ec);
        hojas_.clear();
        return error + ": " + TextoExcepcion(e);
    }
    hojas_.clear();
    return ColocaArchivo(temporal, ruta, reemplazado);
}

} // namespace orva
