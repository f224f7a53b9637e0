// Writing .sav files with ReadStat: one pass measures the texts (a text variable
// holds UTF-8, which may need more bytes than its Windows-1252 width), the
// second writes the cases into a file beside the target, renamed when whole.
#include <algorithm>
#include <cmath>

#include <readstat.h>

#include "platform/archivos.h"
#include "platform/estadistica.h"
#include "platform/rutas.h"
#include "platform/texto.h"

namespace orva {

namespace {

// The limit counts UTF-8 bytes, not characters: a text of 32767 bytes passes and one of 32768 is
// refused. The message in MideTextos spells the number out, so change both together.
constexpr size_t kAnchoTextoMaximo = 32767;

// The context ReadStat hands back to EscribeDatos. The library can only report an error code, so
// the text of a failed write waits here for GrabaSav to show.
struct Escritura {
    ArchivoAparte archivo;
    std::string error;
};

// Returning the full length tells ReadStat that the block was written, and -1 makes the library
// stop with an error. Only the first failure is kept, since later ones would hide the cause.
ssize_t EscribeDatos(const void* datos, size_t largo, void* ctx) {
    auto& e = *static_cast<Escritura*>(ctx);
    std::string falla = e.archivo.Escribe(std::string_view(static_cast<const char*>(datos), largo));
    if (!falla.empty()) {
        if (e.error.empty()) e.error = falla;
        return -1;
    }
    return static_cast<ssize_t>(largo);
}

// Frees the writer whatever way the writing ends.
struct Escritor {
    readstat_writer_t* w = readstat_writer_init();
    ~Escritor() { readstat_writer_free(w); }
};

// The width only grows. "año" takes 3 bytes in Windows-1252 but 4 in UTF-8, so a declared width of
// 3 becomes 4.
void Mide(size_t& ancho, const ValorSav& v) { ancho = std::max(ancho, Cp1252AUtf8(v.texto).size()); }

// Bytes each text variable needs (0 for numbers); "" or the failure.
std::string MideTextos(const DiccionarioSav& dic, long casos, const DaCasoSav& daCaso, std::vector<size_t>& anchos) {
    const size_t n = dic.variables.size();
    anchos.assign(n, 0);
    for (size_t i = 0; i < n; ++i) {
        const VariableSav& v = dic.variables[i];
        if (!v.esTexto) continue;
        // A text variable declared with width 0 and holding only empty texts still gets one byte.
        anchos[i] = static_cast<size_t>(std::max(v.anchoTexto, 1));
        // Labelled and missing values are written as texts of the variable too, so they count even
        // when no case holds them.
        for (const auto& e : v.etiquetasValor) Mide(anchos[i], e.valor);
        for (const auto& p : v.perdidos) Mide(anchos[i], p.desde), Mide(anchos[i], p.hasta);
    }
    std::vector<ValorSav> fila;
    for (long c = 0; c < casos; ++c) {
        // Starting from empty values keeps a value that daCaso leaves unset from carrying over
        // from the case before.
        fila.assign(n, ValorSav{});
        daCaso(c, fila);
        // Checked before the loop below indexes fila by variable.
        if (fila.size() != n) return "el caso " + std::to_string(c + 1) + " no tiene un valor por variable";
        for (size_t i = 0; i < n; ++i)
            if (dic.variables[i].esTexto) Mide(anchos[i], fila[i]);
    }
    for (size_t i = 0; i < n; ++i)
        if (anchos[i] > kAnchoTextoMaximo)
            return "la variable " + dic.variables[i].nombre + " tiene textos de más de 32767 bytes";
    return "";
}

// Must be called in dictionary order: Inserta later finds each variable by its position. `ancho`
// is the measured width in bytes, 0 for numbers.
void Define(readstat_writer_t* w, const VariableSav& v, size_t indice, size_t ancho) {
    readstat_variable_t* var = readstat_add_variable(w, Cp1252AUtf8(v.nombre).c_str(),
                                                     v.esTexto ? READSTAT_TYPE_STRING : READSTAT_TYPE_DOUBLE, ancho);
    if (!v.etiqueta.empty()) readstat_variable_set_label(var, Cp1252AUtf8(v.etiqueta).c_str());
    FormatoSav f = v.formato;
    // The format has to agree with the measured width: a variable given as A3 that holds "año" is
    // written as A4.
    if (v.esTexto) f = FormatoSav{"A", static_cast<int>(ancho), 0};
    readstat_variable_set_format(var, TextoFormatoSav(f).c_str());
    if (!v.etiquetasValor.empty()) {
        // Each variable gets a label set of its own, and the index keeps the names distinct:
        // "etiquetas0", "etiquetas1".
        readstat_label_set_t* c = readstat_add_label_set(w, v.esTexto ? READSTAT_TYPE_STRING : READSTAT_TYPE_DOUBLE,
                                                         ("etiquetas" + std::to_string(indice)).c_str());
        for (const auto& e : v.etiquetasValor) {
            const std::string etiqueta = Cp1252AUtf8(e.etiqueta);
            if (v.esTexto) readstat_label_string_value(c, Cp1252AUtf8(e.valor.texto).c_str(), etiqueta.c_str());
            else readstat_label_double_value(c, e.valor.numero, etiqueta.c_str());
        }
        readstat_variable_set_label_set(var, c);
    }
    // A missing value with equal ends, such as 9 to 9, is declared as a single value, and 7 to 9
    // as a range.
    for (const PerdidoSav& p : v.perdidos) {
        if (v.esTexto && p.desde.texto == p.hasta.texto)
            readstat_variable_add_missing_string_value(var, Cp1252AUtf8(p.desde.texto).c_str());
        else if (v.esTexto)
            readstat_variable_add_missing_string_range(var, Cp1252AUtf8(p.desde.texto).c_str(),
                                                       Cp1252AUtf8(p.hasta.texto).c_str());
        else if (p.desde.numero == p.hasta.numero)
            readstat_variable_add_missing_double_value(var, p.desde.numero);
        else
            readstat_variable_add_missing_double_range(var, p.desde.numero, p.hasta.numero);
    }
}

// NaN and the infinities are written as system-missing, like values already marked so. Texts have
// no such state, and an empty one is written as it is.
readstat_error_t Inserta(readstat_writer_t* w, const VariableSav& v, int indice, const ValorSav& valor) {
    const readstat_variable_t* var = readstat_get_variable(w, indice);
    if (v.esTexto) return readstat_insert_string_value(w, var, Cp1252AUtf8(valor.texto).c_str());
    if (valor.perdidoSistema || !std::isfinite(valor.numero)) return readstat_insert_missing_value(w, var);
    return readstat_insert_double_value(w, var, valor.numero);
}

} // namespace

std::string GrabaSav(const fs::path& ruta, const DiccionarioSav& dic, long casos, const DaCasoSav& daCaso) {
    const std::string titulo = "No se pudo grabar el archivo SPSS " + TextoExactoDeRuta(ruta) + ": ";
    std::vector<size_t> anchos;
    if (std::string e = MideTextos(dic, casos, daCaso, anchos); !e.empty()) return titulo + e;

    // Declared before the writer, so it is destroyed after it and outlives the library's use of
    // the pointer.
    Escritura esc;
    if (std::string e = esc.archivo.Abre(ruta); !e.empty()) return e;
    Escritor escritor;
    readstat_writer_t* w = escritor.w;
    readstat_set_data_writer(w, EscribeDatos);
    readstat_writer_set_compression(w, READSTAT_COMPRESS_ROWS);
    if (!dic.etiquetaArchivo.empty()) readstat_writer_set_file_label(w, Cp1252AUtf8(dic.etiquetaArchivo).c_str());
    // All variables must be defined before writing begins, because the dictionary goes out ahead
    // of the cases.
    for (size_t i = 0; i < dic.variables.size(); ++i) Define(w, dic.variables[i], i, anchos[i]);

    auto falla = [&](readstat_error_t e) {
        return titulo + (esc.error.empty() ? std::string(readstat_error_message(e)) : esc.error);
    };
    // The case count is announced here, so the loop below must write exactly that many rows.
    readstat_error_t e = readstat_begin_writing_sav(w, &esc, casos);
    if (e != READSTAT_OK) return falla(e);
    std::vector<ValorSav> fila;
    for (long c = 0; c < casos; ++c) {
        fila.assign(dic.variables.size(), ValorSav{});
        daCaso(c, fila);
        // Checked again because this pass calls daCaso anew. It must give the same texts as in the
        // measuring pass, or one may exceed its width.
        if (fila.size() != dic.variables.size())
            return titulo + "el caso " + std::to_string(c + 1) + " no tiene un valor por variable";
        if ((e = readstat_begin_row(w)) != READSTAT_OK) return falla(e);
        for (size_t i = 0; i < fila.size(); ++i)
            if ((e = Inserta(w, dic.variables[i], static_cast<int>(i), fila[i])) != READSTAT_OK) return falla(e);
        if ((e = readstat_end_row(w)) != READSTAT_OK) return falla(e);
    }
    if ((e = readstat_end_writing(w)) != READSTAT_OK) return falla(e);
    // Reached only after ReadStat has finished the file; every earlier return leaves without
    // confirming, so a partial file never takes the target's name.
    return esc.archivo.Confirma();
}

} // namespace orva
