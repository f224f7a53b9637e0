// A workbook written as it is made, for sheets of millions of cells: each
// sheet's rows go, compressed, to a file of their own as they come, and the
// .xlsx is put together at the end (written aside and renamed into place). The
// cells take the formats of a model sheet (its styles, column widths, row
// heights and selected cell), so memory stays small whatever the rows. Merges,
// links and the page set-up are not written (the model workbook's GrabaLibro
// writes them). A row or column that a sheet cannot hold is refused: the
// workbook then fails at Cierra and nothing reaches its path.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "libro/libro.h"
#include "libro/libro_archivos.h"

namespace orva {

namespace fs = std::filesystem;

class LibroEnFlujo;
class EntradaComprimida;

// The largest sheet of the format, and the size from which the package needs
// ZIP64 records; a test makes them smaller.
struct LimitesLibro {
    int Columnas = kColumnasHoja;
    int Filas = kFilasHoja;
    uint64_t Zip32 = 0xFFFFFFFFu;
};

// A sheet whose rows are written in increasing order, and each row's cells in
// increasing columns.
class HojaEnFlujo {
public:
    HojaEnFlujo(LibroEnFlujo& libro, const Hoja& modelo, std::string nombre, double altoFilas, bool activa);
    ~HojaEnFlujo();
    HojaEnFlujo(const HojaEnFlujo&) = delete;
    HojaEnFlujo& operator=(const HojaEnFlujo&) = delete;

    // Row `fila` begins (later than the last one begun); its height and style are
    // the model's.
    void Fila(int fila);
    // Cells of the current row, styled as the model styles that cell. Texts hold
    // at most kLargoCelda characters, as a cell does (a longer one is cut and
    // noted in the workbook's Cortados). A number that is not finite becomes
    // the error value #NUM!, which readers take.
    void PonTexto(int columna, std::string_view texto);
    void PonNumero(int columna, double numero);

    const std::string& Nombre() const { return nombre_; }

private:
    friend class LibroEnFlujo;
    bool Celda(int columna, const char* tipo);
    bool FilaDefinida(int fila) const;
    void AbreFila(int fila);
    void CierraFila();
    void Vuelca();
    void Termina();

    LibroEnFlujo& libro_;
    const Hoja& modelo_;
    std::string nombre_;
    std::unique_ptr<EntradaComprimida> xml_;
    std::vector<uint32_t> estilos_;   // the model's style index -> the workbook's format
    std::string cabeza_;              // what follows the used range at the top of the sheet
    std::string buffer_;
    int fila_ = 0, columna_ = 0;
    bool filaAbierta_ = false;
    int filaMin_ = 0, filaMax_ = 0, columnaMin_ = 0, columnaMax_ = 0;   // the used range (0: no cell)
};

class LibroEnFlujo {
public:
    explicit LibroEnFlujo(const LimitesLibro& limites = {});
    ~LibroEnFlujo();   // an unfinished workbook leaves nothing behind
    LibroEnFlujo(const LibroEnFlujo&) = delete;
    LibroEnFlujo& operator=(const LibroEnFlujo&) = delete;

    // A sheet named as `modelo` (made valid and unique), with its column widths
    // and styles and its selected cell; rows without a height in the model take
    // `altoFilas` points (< 0: the spreadsheet's own). `modelo` must outlive the
    // sheet's rows. The first sheet added is the one shown. The sheet stands after
    // `despuesDe` in the workbook (nullptr: after the last).
    HojaEnFlujo& AgregaHoja(const Hoja& modelo, double altoFilas = -1, const HojaEnFlujo* despuesDe = nullptr);
    // A whole sheet of the model, its values included.
    void CopiaHoja(const Hoja& modelo);
    // Puts the workbook together and at `ruta` (after what saves of it cut short
    // left beside it goes). "" or why it failed (nothing is then left at the
    // path, nor beside it); `reemplazado` as ReemplazaArchivo's.
    std::string Cierra(const fs::path& ruta, bool* reemplazado = nullptr);
    // The texts cut to what a cell holds.
    const TextosCortados& Cortados() const { return cortados_; }

private:
    friend class HojaEnFlujo;
    uint32_t Formato(const Estilo& e);
    std::string Estilos() const;
    std::unique_ptr<EntradaComprimida> NuevaEntrada(std::string nombre);
    void Rechaza(std::string motivo);

    LimitesLibro limites_;
    fs::path carpetaTemporal_;
    std::vector<std::unique_ptr<HojaEnFlujo>> hojas_;
    std::vector<std::string> nombres_;
    std::vector<Estilo> formatos_;   // 0: the normal style
    std::string error_;              // the first refusal
    TextosCortados cortados_;
};

} // namespace orva
