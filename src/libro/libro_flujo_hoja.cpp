// The streamed workbook's sheets: each row and cell goes to the sheet's part
// as it comes; the head, which names the used range, is put before them at the end.
#include "libro/libro_flujo.h"

#include <algorithm>
#include <cmath>

#include "libro/libro_archivos.h"
#include "libro/libro_flujo_interno.h"
#include "libro/zip_flujo.h"
#include "platform/numeros.h"

namespace orva {

using namespace flujo;

namespace {

constexpr size_t kBloque = 1 << 18;
// The width the spreadsheet gives a column that has none of its own.
constexpr double kAnchoNormal = 8.43;

// A width in characters as the file stores it (the spreadsheet adds the padding
// of its default font: 7 pixels a digit and 5 around).
double AnchoEnArchivo(double ancho) {
    if (ancho <= 0) return 0;
    const double pixeles = ancho < 1 ? std::floor(ancho * 12 + 0.5) : std::floor(ancho * 7 + 0.5) + 5;
    return std::floor(pixeles / 7 * 256) / 256;
}

} // namespace

HojaEnFlujo::HojaEnFlujo(LibroEnFlujo& libro, const Hoja& modelo, std::string nombre, double altoFilas, bool activa)
    : libro_(libro), modelo_(modelo), nombre_(std::move(nombre)) {
    xml_ = libro.NuevaEntrada("xl/worksheets/sheet" + std::to_string(libro.hojas_.size() + 1) + ".xml");
    estilos_.assign(modelo.Estilos().size(), UINT32_MAX);
    // The head waits for the end, when the used range is known; the rows go on now.
    std::string& b = cabeza_;
    b = "<sheetViews><sheetView workbookViewId=\"0\"";
    if (activa) b += " tabSelected=\"1\"";
    b += ">";
    if (modelo.seleccionFila != 1 || modelo.seleccionColumna != 1) {
        const std::string celda = NombreCelda(modelo.seleccionFila, modelo.seleccionColumna);
        b += "<selection activeCell=\"" + celda + "\" sqref=\"" + celda + "\"/>";
    }
    b += "</sheetView></sheetViews><sheetFormatPr defaultRowHeight=\"";
    Numero(b, altoFilas >= 0 ? altoFilas : 15);
    b += altoFilas >= 0 ? "\" customHeight=\"1\"/>" : "\"/>";

    // Columns: runs of equal width and style, then the sheet's style over the rest.
    auto estiloColumna = [&](int c) {
        const uint32_t e = modelo.EstiloColumna(c);
        return e == Hoja::kSinEstilo ? modelo.EstiloHoja() : e;
    };
    std::string cols;
    auto col = [&](int c1, int c2, double ancho, uint32_t e) {
        cols += "<col min=\"" + std::to_string(c1) + "\" max=\"" + std::to_string(c2) + "\" width=\"";
        Numero(cols, AnchoEnArchivo(ancho >= 0 ? ancho : kAnchoNormal));
        cols += "\"";
        if (e != Hoja::kSinEstilo) cols += " style=\"" + std::to_string(libro_.Formato(modelo.Estilos()[e])) + "\"";
        if (ancho >= 0) cols += " customWidth=\"1\"";
        cols += "/>";
    };
    const int ultima = modelo.UltimaColumnaDefinida();
    for (int c = 1; c <= ultima;) {
        const double ancho = modelo.AnchoColumna(c);
        const uint32_t e = estiloColumna(c);
        int fin = c;
        while (fin < ultima && modelo.AnchoColumna(fin + 1) == ancho && estiloColumna(fin + 1) == e) ++fin;
        if (ancho >= 0 || e != Hoja::kSinEstilo) col(c, fin, ancho, e);
        c = fin + 1;
    }
    if (modelo.EstiloHoja() != Hoja::kSinEstilo && ultima < kColumnasHoja)
        col(ultima + 1, kColumnasHoja, -1, modelo.EstiloHoja());
    if (!cols.empty()) b += "<cols>" + cols + "</cols>";
    b += "<sheetData>";
}

HojaEnFlujo::~HojaEnFlujo() = default;

// Rows that the model gives a height or a style of their own are written even
// without cells, as the model's writer writes them.
bool HojaEnFlujo::FilaDefinida(int fila) const {
    return modelo_.AltoFila(fila) >= 0 || modelo_.EstiloFila(fila) != Hoja::kSinEstilo;
}

void HojaEnFlujo::Vuelca() {
    if (buffer_.size() < kBloque) return;
    xml_->Escribe(buffer_);
    buffer_.clear();
}

void HojaEnFlujo::CierraFila() {
    if (filaAbierta_) buffer_ += "</row>";
    filaAbierta_ = false;
    Vuelca();
}

void HojaEnFlujo::Fila(int fila) {
    if (!libro_.error_.empty()) return;
    const int limite = libro_.limites_.Filas;
    if (fila > limite || fila < 1)
        return libro_.Rechaza("la fila " + TextoEntero(fila) + " de la hoja \"" + nombre_ + "\" pasa de las " +
                              TextoEntero(limite) + " filas de una hoja");
    if (fila <= fila_)
        return libro_.Rechaza("la fila " + TextoEntero(fila) + " de la hoja \"" + nombre_ +
                              "\" llega después de la fila " + TextoEntero(fila_));
    CierraFila();
    const int ultima = std::min(fila - 1, modelo_.UltimaFilaDefinida());
    for (int f = fila_ + 1; f <= ultima; ++f)
        if (FilaDefinida(f)) {
            AbreFila(f);
            CierraFila();
        }
    AbreFila(fila);
}

void HojaEnFlujo::AbreFila(int fila) {
    fila_ = fila;
    columna_ = 0;
    filaAbierta_ = true;
    std::string& b = buffer_;
    b += "<row r=\"";
    Entero(b, fila);
    b += "\"";
    const uint32_t e = modelo_.EstiloFila(fila);
    if (e != Hoja::kSinEstilo) {
        b += " s=\"";
        Entero(b, libro_.Formato(modelo_.Estilos()[e]));
        b += "\" customFormat=\"1\"";
    }
    if (const double alto = modelo_.AltoFila(fila); alto >= 0) {
        b += " ht=\"";
        Numero(b, alto);
        b += "\" customHeight=\"1\"";
    }
    b += ">";
}

// The start of a cell: its place when it does not follow the last one, and its
// format. False when the cell is refused (or the workbook already was).
bool HojaEnFlujo::Celda(int columna, const char* tipo) {
    if (!libro_.error_.empty()) return false;
    const int limite = libro_.limites_.Columnas;
    if (!filaAbierta_) {
        libro_.Rechaza("una celda de la hoja \"" + nombre_ + "\" no tiene fila");
        return false;
    }
    if (columna > limite || columna < 1) {
        libro_.Rechaza("la columna " + TextoEntero(columna) + " de la hoja \"" + nombre_ + "\" pasa de las " +
                       TextoEntero(limite) + " columnas de una hoja");
        return false;
    }
    if (columna <= columna_) {
        libro_.Rechaza("la celda " + NombreCelda(fila_, columna) + " de la hoja \"" + nombre_ +
                       "\" llega después de la celda " + NombreCelda(fila_, columna_));
        return false;
    }
    if (filaMin_ == 0) filaMin_ = fila_;
    filaMax_ = fila_;
    if (columnaMin_ == 0 || columna < columnaMin_) columnaMin_ = columna;
    columnaMax_ = std::max(columnaMax_, columna);
    std::string& b = buffer_;
    b += "<c";
    if (columna != columna_ + 1) b += " r=\"" + NombreCelda(fila_, columna) + "\"";
    columna_ = columna;
    const uint32_t e = modelo_.IndiceEstilo(fila_, columna);
    if (e != Hoja::kSinEstilo) {
        uint32_t& f = estilos_[e];
        if (f == UINT32_MAX) f = libro_.Formato(modelo_.Estilos()[e]);
        if (f != 0) {
            b += " s=\"";
            Entero(b, f);
            b += "\"";
        }
    }
    b += tipo;
    return true;
}

void HojaEnFlujo::PonTexto(int columna, std::string_view texto) {
    if (!Celda(columna, " t=\"inlineStr\"><is><t")) return;
    texto = TextoParaCelda(texto, &libro_.cortados_, nombre_, fila_, columna);
    // Blanks at either end are kept only when the text says so.
    if (!texto.empty() && (texto.front() == ' ' || texto.back() == ' ' || texto.front() == '\n' || texto.back() == '\n'))
        buffer_ += " xml:space=\"preserve\"";
    buffer_ += ">";
    Xml(buffer_, texto, true);
    buffer_ += "</t></is></c>";
    Vuelca();
}

void HojaEnFlujo::PonNumero(int columna, double numero) {
    char b[32];
    const size_t n = NumeroXlsx(b, numero);
    // The format has no infinity and no NaN (a reader stops at them).
    if (n == 0) {
        if (Celda(columna, " t=\"e\"><v>#NUM!</v></c>")) Vuelca();
        return;
    }
    if (!Celda(columna, "><v>")) return;
    buffer_.append(b, n);
    buffer_ += "</v></c>";
    Vuelca();
}

void HojaEnFlujo::Termina() {
    CierraFila();
    for (int f = fila_ + 1; f <= modelo_.UltimaFilaDefinida(); ++f)
        if (FilaDefinida(f)) {
            AbreFila(f);
            CierraFila();
        }
    buffer_ += "</sheetData><pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" "
               "footer=\"0.3\"/></worksheet>";
    xml_->Escribe(buffer_);
    buffer_.clear();
    xml_->Termina();
    // The used range, which readers of large sheets size them by.
    std::string cabeza = kCabeceraXml;
    cabeza += "<worksheet xmlns=\"";
    cabeza += kEspacio;
    cabeza += "\" xmlns:r=\"";
    cabeza += kRelaciones;
    cabeza += "\"><dimension ref=\"";
    if (filaMin_ == 0) {
        cabeza += "A1";
    } else {
        cabeza += NombreCelda(filaMin_, columnaMin_);
        if (filaMax_ != filaMin_ || columnaMax_ != columnaMin_) cabeza += ":" + NombreCelda(filaMax_, columnaMax_);
    }
    cabeza += "\"/>";
    xml_->Antepone(cabeza + cabeza_);
}

} // namespace orva
