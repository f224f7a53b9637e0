// Reading .sav files with ReadStat: the dictionary, then the cases one by one.
#include <map>

#include <readstat.h>

#include "platform/estadistica.h"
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

} // namespace

std::string LeeSav(const fs::path& ruta, DiccionarioSav& diccionario, const RecibeCasoSav& porCaso) {
    diccionario = DiccionarioSav{};
    Lectura l;
    l.dic = &diccionario;
    l.porCaso = &porCaso;
    readstat_parser_t* parser = readstat_parser_init();
    readstat_set_metadata_handler(parser, Metadatos);
    readstat_set_variable_handler(parser, Variable);
    readstat_set_value_label_handler(parser, EtiquetaValor);
    readstat_set_error_handler(parser, Error);
    if (porCaso) readstat_set_value_handler(parser, ValorCaso);
    const readstat_error_t e = readstat_parse_sav(parser, ruta.c_str(), &l);
    readstat_parser_free(parser);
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
