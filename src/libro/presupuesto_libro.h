// One budget for the whole use of a workbook: made where the file is opened and
// charged by everything its content makes the program do or keep, whoever does
// it (the package, the readers of its parts, the users of the sheet read):
// bytes inflated, elements and attributes parsed, and the bytes kept (the
// workbook's tables, the package's entries, a sheet held whole, the copies a
// user keeps). A shape that goes through a path nobody thought of still meets
// it. What may be inflated and parsed grows with the data the reading gives:
// a fixed allowance, and so much more for each cell with a value handed over
// and each text of the shared table, so that a sheet of real data is read
// however large it is (and however well it compresses), while XML that gives
// no data is refused. What may be kept does not grow (the program's memory
// does not): the commands that take a sheet a row at a time keep nothing of
// its cells.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>

namespace orva {

// What a workbook's content may make the program keep at once.
inline constexpr size_t kGuardadoLibro = size_t{128} << 20;
// What it may make the program inflate and parse: the first figure, and the
// second more for each cell with a value read (and, the elements, for each text
// of the shared table). A cell of a real sheet takes tens of bytes of XML and a
// handful of elements, one of an open answer written in the cell its
// characters (up to a couple of thousand).
inline constexpr uint64_t kInfladoLibro = uint64_t{256} << 20;
inline constexpr uint64_t kInfladoPorDato = 2048;
inline constexpr uint64_t kNodosLibro = 4'000'000;
inline constexpr uint64_t kNodosPorDato = 32;

class PresupuestoLibro {
public:
    // The bounds of the file at `ruta`, or with the fixed allowances given.
    explicit PresupuestoLibro(const std::filesystem::path& ruta);
    PresupuestoLibro(const std::filesystem::path& ruta, uint64_t inflado, uint64_t nodos, size_t guardado);

    // Each returns false once its bound is passed (and every later charge too);
    // `donde` names what was being read when it was (a part), for the message.
    bool Infla(uint64_t bytes, std::string_view donde = {});
    bool Nodos(uint64_t n, std::string_view donde = {}) {
        // (Charged for every tag read: the usual case without a call.)
        if (motivo_.empty() && nodos_ + n <= maxNodos_ + kNodosPorDato * (datos_ + textos_)) {
            nodos_ += n;
            return true;
        }
        return NodosPasados(n, donde);
    }
    bool Guarda(size_t bytes, std::string_view donde = {});
    void Devuelve(size_t bytes);
    // Keeps what is charged for `bytes` equal to `costo` (a table that grows and shrinks).
    bool Ajusta(size_t& cargado, size_t costo, std::string_view donde = {});
    // `n` cells with a value handed over: each lets the reading inflate and
    // parse so much more.
    void Datos(uint64_t n) { datos_ += n; }
    // `n` texts of the shared table read: each lets the reading parse so much
    // more (the elements of a text of many runs), not inflate more: the table
    // comes before any cell, and what it inflates stays within the fixed allowance.
    void Textos(uint64_t n) { textos_ += n; }

    bool Agotado() const { return !motivo_.empty(); }
    // Why it ran out ("sus partes se descomprimen a más de 256 MB ... (al leer xl/...)"); "" while it has not.
    const std::string& Motivo() const { return motivo_; }
    // "El libro <archivo> es demasiado grande para leerlo: " + Motivo().
    std::string Mensaje() const;
    const std::string& Archivo() const { return archivo_; }

    uint64_t Inflado() const { return inflado_; }
    uint64_t NodosContados() const { return nodos_; }
    size_t Guardado() const { return guardado_; }
    uint64_t DatosLeidos() const { return datos_; }

private:
    bool Agota(std::string motivo, std::string_view donde);
    bool NodosPasados(uint64_t n, std::string_view donde);
    // " y da 12 celdas con valor y textos (se leen a lo sumo 256 MB y 2 KB por cada una)".
    std::string Permitido(uint64_t fijo, uint64_t porDato, bool bytes) const;

    std::string archivo_;
    uint64_t maxInflado_, maxNodos_;
    size_t maxGuardado_;
    uint64_t inflado_ = 0, nodos_ = 0, datos_ = 0, textos_ = 0;
    size_t guardado_ = 0;
    std::string motivo_;
};

// The message of a failure to allocate while a workbook was used (an allocation
// or a length the content asked for), naming the file.
std::string SinMemoriaLibro(const std::string& archivo);

// Runs a use of a workbook (`uso` returns "" or why not): an allocation its
// content asks for that fails, or a length past what a container holds, ends
// it with `sinMemoria` instead of ending the program.
template <class Uso>
std::string UsaLibro(const std::string& sinMemoria, Uso&& uso) {
    try {
        return uso();
    } catch (const std::bad_alloc&) {
        return sinMemoria;
    } catch (const std::length_error&) {
        return sinMemoria;
    }
}

} // namespace orva
