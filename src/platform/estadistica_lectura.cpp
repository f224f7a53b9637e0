// Reading .sav files with ReadStat: the dictionary, then the cases one by one.
#include <cstdint>
#include <fstream>
#include <map>

#include <readstat.h>

#include "platform/estadistica.h"
#include "platform/numeros.h"
#include "platform/rutas.h"
#include "platform/texto.h"
#include "platform/texto_cercano.h"

namespace orva {

namespace {

struct Lectura {
    DiccionarioSav* dic = nullptr;
    const RecibeCasoSav* porCaso = nullptr;
    std::map<std::string, std::vector<EtiquetaValorSav>> conjuntos;   // value labels by set name
    std::vector<std::string> conjuntoDe;                               // set name of each variable
    std::vector<ValorSav> fila;
    std::string error;
};

std::string Texto(const char* utf8) { return utf8 ? Utf8ACp1252(utf8) : std::string(); }

// Names, labels and values: a character Windows-1252 lacks becomes its closest letter, and is listed.
std::string Texto(Lectura& l, const char* utf8) {
    return utf8 ? Utf8ACp1252Cercano(utf8, l.dic->cambiados) : std::string();
}

ValorSav Valor(Lectura& l, readstat_value_t v) {
    if (readstat_value_type(v) == READSTAT_TYPE_STRING) return ValorSav::Texto(Texto(l, readstat_string_value(v)));
    if (readstat_value_is_system_missing(v)) return ValorSav::Perdido();
    return ValorSav::Numero(readstat_double_value(v));
}

int Metadatos(readstat_metadata_t* m, void* ctx) {
    auto& l = *static_cast<Lectura*>(ctx);
    l.dic->casos = readstat_get_row_count(m);
    l.dic->etiquetaArchivo = Texto(l, readstat_get_file_label(m));
    return READSTAT_HANDLER_OK;
}

int Variable(int, readstat_variable_t* v, const char* conjunto, void* ctx) {
    auto& l = *static_cast<Lectura*>(ctx);
    VariableSav var;
    var.nombre = Texto(l, readstat_variable_get_name(v));
    var.etiqueta = Texto(l, readstat_variable_get_label(v));
    var.esTexto = readstat_variable_get_type_class(v) == READSTAT_TYPE_CLASS_STRING;
    if (var.esTexto) var.anchoTexto = static_cast<int>(readstat_variable_get_storage_width(v));
    if (!LeeFormatoSav(Texto(readstat_variable_get_format(v)), var.formato)) {
        var.formato = var.esTexto ? FormatoSav{"A", var.anchoTexto, 0} : FormatoSav{};
    }
    for (int k = 0; k < readstat_variable_get_missing_ranges_count(v); ++k)
        var.perdidos.push_back(PerdidoSav{Valor(l, readstat_variable_get_missing_range_lo(v, k)),
                                          Valor(l, readstat_variable_get_missing_range_hi(v, k))});
    l.dic->variables.push_back(std::move(var));
    l.conjuntoDe.push_back(conjunto ? conjunto : "");
    return READSTAT_HANDLER_OK;
}

int EtiquetaValor(const char* conjunto, readstat_value_t valor, const char* etiqueta, void* ctx) {
    auto& l = *static_cast<Lectura*>(ctx);
    l.conjuntos[conjunto].push_back(EtiquetaValorSav{Valor(l, valor), Texto(l, etiqueta)});
    return READSTAT_HANDLER_OK;
}

int ValorCaso(int, readstat_variable_t* v, readstat_value_t valor, void* ctx) {
    auto& l = *static_cast<Lectura*>(ctx);
    const size_t i = static_cast<size_t>(readstat_variable_get_index(v));
    if (l.fila.size() != l.dic->variables.size()) l.fila.assign(l.dic->variables.size(), ValorSav{});
    if (i < l.fila.size()) l.fila[i] = Valor(l, valor);
    if (i + 1 == l.fila.size() && !(*l.porCaso)(l.fila)) return READSTAT_HANDLER_ABORT;
    return READSTAT_HANDLER_OK;
}

void Error(const char* mensaje, void* ctx) {
    auto& l = *static_cast<Lectura*>(ctx);
    if (l.error.empty() && mensaje) l.error = Texto(mensaje);
}

std::string Causa(readstat_error_t e) {
    switch (e) {
    case READSTAT_ERROR_OPEN: return "no se pudo abrir";
    case READSTAT_ERROR_READ:
    case READSTAT_ERROR_SEEK:
    case READSTAT_ERROR_PARSE: return "no es un archivo SPSS o está dañado";
    case READSTAT_ERROR_MALLOC: return "no hay memoria suficiente";
    // The library's own texts are English and say nothing to the user.
    default: return "no es un archivo SPSS o está dañado";
    }
}

// The character set a file declares: the code of its machine record and the
// name of its encoding record ("" when it has none). The dictionary is read as
// bytes: an extension record is its type 7, its subtype, the size and count of
// its items, then the items; no text of a dictionary holds those zero bytes.
struct JuegoCaracteres {
    int32_t codigo = 0;
    std::string nombre;
};

JuegoCaracteres JuegoDeclarado(const fs::path& ruta) {
    JuegoCaracteres j;
    std::ifstream f(ruta, std::ios::binary);
    std::string b(size_t{1} << 20, '\0');
    f.read(b.data(), static_cast<std::streamsize>(b.size()));
    b.resize(static_cast<size_t>(f.gcount()));
    // The layout code (2) of the header says the byte order.
    const bool directo = b.size() >= 68 && b[64] == 2;
    auto entero = [&](size_t i) {
        uint32_t v = 0;
        for (size_t k = 0; k < 4; ++k) v = v << 8 | static_cast<unsigned char>(b[i + (directo ? 3 - k : k)]);
        return static_cast<int32_t>(v);
    };
    for (size_t i = 176; i + 16 <= b.size(); ++i) {   // records of text are not padded
        if (entero(i) != 7) continue;
        const int32_t subtipo = entero(i + 4), tamano = entero(i + 8), cuenta = entero(i + 12);
        if (subtipo == 3 && tamano == 4 && cuenta == 8 && i + 48 <= b.size()) j.codigo = entero(i + 44);
        if (subtipo == 20 && tamano == 1 && cuenta > 0 && cuenta < 64 && i + 16 + static_cast<size_t>(cuenta) <= b.size())
            j.nombre = b.substr(i + 16, static_cast<size_t>(cuenta));
    }
    // IBM code pages, which some writers put where the Windows numbers go.
    static const std::pair<int32_t, const char*> kIbm[] = {
        {819, "ISO-8859-1"}, {912, "ISO-8859-2"},   {913, "ISO-8859-3"},  {914, "ISO-8859-4"},
        {915, "ISO-8859-5"}, {1089, "ISO-8859-6"},  {813, "ISO-8859-7"},  {916, "ISO-8859-8"},
        {920, "ISO-8859-9"}, {921, "ISO-8859-13"},  {923, "ISO-8859-15"}};
    if (j.nombre.empty())
        for (const auto& [codigo, nombre] : kIbm)
            if (codigo == j.codigo) j.nombre = nombre;
    return j;
}

readstat_error_t Analiza(const fs::path& ruta, Lectura& l, const std::string& juego) {
    readstat_parser_t* parser = readstat_parser_init();
    readstat_set_metadata_handler(parser, Metadatos);
    readstat_set_variable_handler(parser, Variable);
    readstat_set_value_label_handler(parser, EtiquetaValor);
    readstat_set_error_handler(parser, Error);
    if (*l.porCaso) readstat_set_value_handler(parser, ValorCaso);
    readstat_error_t e = READSTAT_OK;
    if (!juego.empty()) e = readstat_set_file_character_encoding(parser, juego.c_str());
    if (e == READSTAT_OK) e = readstat_parse_sav(parser, ruta.c_str(), &l);
    readstat_parser_free(parser);
    return e;
}

} // namespace

std::string LeeSav(const fs::path& ruta, DiccionarioSav& diccionario, const RecibeCasoSav& porCaso) {
    diccionario = DiccionarioSav{};
    Lectura l;
    l.dic = &diccionario;
    l.porCaso = &porCaso;
    readstat_error_t e = Analiza(ruta, l, "");
    if (e == READSTAT_ERROR_UNSUPPORTED_CHARSET) {
        // A character set that the file names in a way the library does not
        // look up: read again in the set it names, when the library converts it.
        const JuegoCaracteres j = JuegoDeclarado(ruta);
        if (!j.nombre.empty()) {
            diccionario = DiccionarioSav{};
            l = Lectura{};
            l.dic = &diccionario;
            l.porCaso = &porCaso;
            e = Analiza(ruta, l, j.nombre);
        }
        if (e == READSTAT_ERROR_UNSUPPORTED_CHARSET)
            return "No se pudo leer el archivo SPSS " + TextoDeRuta(ruta) + ": juego de caracteres " +
                   (j.codigo != 0 ? TextoEntero(j.codigo) : j.nombre) + " no soportado";
    }
    if (e != READSTAT_OK && e != READSTAT_ERROR_USER_ABORT) {
        return "No se pudo leer el archivo SPSS " + TextoDeRuta(ruta) + ": " + Causa(e);
    }
    for (size_t i = 0; i < diccionario.variables.size(); ++i) {
        auto it = l.conjuntos.find(l.conjuntoDe[i]);
        if (!l.conjuntoDe[i].empty() && it != l.conjuntos.end()) diccionario.variables[i].etiquetasValor = it->second;
    }
    return "";
}

} // namespace orva
