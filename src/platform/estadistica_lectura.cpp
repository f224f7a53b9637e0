// Reading .sav files with ReadStat: the dictionary, then the cases one by one.
#include <fcntl.h>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <map>

#include <readstat.h>

#include "platform/archivos.h"
#include "platform/estadistica.h"
#include "platform/estadistica_registros.h"
#include "platform/numeros.h"
#include "platform/rutas.h"
#include "platform/texto.h"
#include "platform/texto_cercano.h"

namespace orva {

namespace {

// The set of a character code that the library does not look up: IBM code
// pages, which some writers put where the Windows numbers go ("" when none).
std::string JuegoDeCodigo(int32_t codigo) {
    static const std::pair<int32_t, const char*> kIbm[] = {
        {819, "ISO-8859-1"}, {912, "ISO-8859-2"},   {913, "ISO-8859-3"},  {914, "ISO-8859-4"},
        {915, "ISO-8859-5"}, {1089, "ISO-8859-6"},  {813, "ISO-8859-7"},  {916, "ISO-8859-8"},
        {920, "ISO-8859-9"}, {921, "ISO-8859-13"},  {923, "ISO-8859-15"}};
    for (const auto& [c, nombre] : kIbm)
        if (c == codigo) return nombre;
    return "";
}

bool EsUtf8(const std::string& juego) {
    std::string t;
    for (char c : juego)
        if (c != '-' && c != '_') t += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return t == "UTF8";
}

// The set the file's names are written in, as the library is asked to read
// it: `juego` when it is given, else the one the file declares.
std::string JuegoDeNombres(const RegistrosSav& r, const std::string& juego) {
    if (!juego.empty()) return juego;
    if (!r.juego.empty()) return r.juego;
    const int32_t c = r.codigo;
    if (c == 65001) return "UTF-8";
    if (c >= 1250 && c <= 1258) return "WINDOWS-" + TextoEntero(c);
    if (c >= 28591 && c <= 28599) return "ISO-8859-" + TextoEntero(c - 28590);
    return JuegoDeCodigo(c);
}

struct Lectura {
    DiccionarioSav* dic = nullptr;
    const RecibeCasoSav* porCaso = nullptr;
    const RegistrosSav* registros = nullptr;
    std::map<std::string, std::vector<EtiquetaValorSav>> conjuntos;   // value labels by set name
    std::vector<std::string> conjuntoDe;                               // set name of each variable
    std::vector<ValorSav> fila;
    std::string error;
    std::string juegoNombres;   // the set of the names the library refused ("" UTF-8)
};

std::string Texto(const char* utf8) { return utf8 ? Utf8ACp1252(utf8) : std::string(); }

// Names, labels and values: a character Windows-1252 lacks becomes its closest letter, and is listed.
std::string Texto(Lectura& l, const char* utf8) {
    return utf8 ? Utf8ACp1252Cercano(utf8, l.dic->cambiados) : std::string();
}

// A name the library refused, as the file writes it (its own bytes) in the
// set of its names: through that set to UTF-8, then as the other texts
// (Windows-1252 bytes as they are). False when it is no name: no bytes, more
// than 64, a control byte, or bytes that are no character of the set (each
// then "?").
bool NombreDelArchivo(Lectura& l, const std::string& bytes, std::string& nombre, LetrasCambiadas& cambiados) {
    std::string juego;
    for (char c : l.juegoNombres)
        if (c != '-' && c != '_') juego += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    bool bien = !bytes.empty() && bytes.size() <= 64 &&
                std::none_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 32 || c == 127; });
    std::string utf8;
    if (juego == "WINDOWS1252" || juego == "CP1252") {
        nombre = bytes;
        return bien && std::none_of(bytes.begin(), bytes.end(), [](char c) { return SinCaracterCp1252(static_cast<unsigned char>(c)); });
    }
    const iconv_t c = l.juegoNombres.empty() || EsUtf8(l.juegoNombres) ? reinterpret_cast<iconv_t>(-1)
                                                                        : iconv_open("UTF-8", l.juegoNombres.c_str());
    if (c == reinterpret_cast<iconv_t>(-1)) {
        utf8 = bytes;
    } else {
        char* entrada = const_cast<char*>(bytes.data());
        size_t quedan = bytes.size();
        while (quedan > 0) {
            char salida[64];
            char* s = salida;
            size_t libre = sizeof salida;
            const size_t r = iconv(c, &entrada, &quedan, &s, &libre);
            utf8.append(salida, static_cast<size_t>(s - salida));
            if (r == static_cast<size_t>(-1) && errno != E2BIG) {
                utf8 += '\xFF';   // no UTF-8: read as "?" below
                ++entrada;
                --quedan;
            }
        }
        iconv_close(c);
    }
    nombre = Utf8ACp1252Cercano(utf8, cambiados);
    return bien && !cambiados.Contiene(0xFFFD);
}

// The name of a variable that the library read under a stand-in: its long
// name, or when that is no name its short name, as PSPP names it (and told).
std::string NombreOriginal(Lectura& l, const std::string& suplente) {
    const RegistrosSav& r = *l.registros;
    LetrasCambiadas cambiados;
    std::string nombre;
    const bool esNombre = NombreDelArchivo(l, r.originales.at(suplente), nombre, cambiados);
    const auto corto = r.cortos.find(suplente);
    if (!esNombre && corto != r.cortos.end()) {
        std::string propio;
        cambiados = LetrasCambiadas();
        NombreDelArchivo(l, corto->second, propio, cambiados);
        l.dic->avisos.push_back("La variable " + propio + " tiene en el archivo un nombre largo que no es un nombre (" +
                                TextoVisible(nombre.substr(0, 64)) + (nombre.size() > 64 ? "..." : "") +
                                "): se leyó con su nombre corto");
        nombre = propio;
    }
    l.dic->cambiados.Agrega(cambiados);
    return nombre;
}

// The library takes for system-missing, besides that value (the lowest double),
// a NaN and the package's HIGHEST and LOWEST: numbers of the file, which the
// package lists. They keep what they are, HIGHEST and LOWEST as the infinities
// they stand for (as the library reads them in a missing range).
ValorSav NumeroMarcado(double leido) {
    if (leido == -std::numeric_limits<double>::max()) return ValorSav::Perdido();
    if (std::isnan(leido)) return ValorSav::Numero(leido);
    return ValorSav::Numero(leido > 0 ? HUGE_VAL : -HUGE_VAL);
}

ValorSav Valor(Lectura& l, readstat_value_t v) {
    if (readstat_value_type(v) == READSTAT_TYPE_STRING) return ValorSav::Texto(Texto(l, readstat_string_value(v)));
    if (readstat_value_is_system_missing(v)) return NumeroMarcado(v.v.double_value);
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
    // A name the library refused was read under a stand-in: its own name again.
    if (l.registros->originales.count(var.nombre)) var.nombre = NombreOriginal(l, var.nombre);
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
    case READSTAT_ERROR_CONVERT:
    case READSTAT_ERROR_CONVERT_BAD_STRING:
        return "tiene textos que no son del juego de caracteres que declara";
    // The library's own texts are English and say nothing to the user.
    default: return "no es un archivo SPSS o está dañado";
    }
}

// The file as the library reads it: its own bytes, with the replacements of
// the refused names in their places (a record rewritten may change its length,
// so positions are those of the file as read).
struct Trozo {
    uint64_t inicio;               // where it starts in the file as read
    uint64_t origen;               // where its bytes are in the file (without `bytes`)
    uint64_t largo;
    const std::string* bytes;      // a replacement, or null for the file's own bytes
};

struct Entrada {
    int fd = -1;
    uint64_t posicion = 0;
    uint64_t tamano = 0;
    std::vector<Trozo> trozos;
    const std::map<uint64_t, ReemplazoSav>* reemplazos = nullptr;
};

int AbreEntrada(const char* ruta, void* ctx) {
    auto& e = *static_cast<Entrada*>(ctx);
    e.fd = AbreArchivoComun(ruta, O_RDONLY | O_CLOEXEC);
    e.posicion = 0;
    e.trozos.clear();
    struct stat st {};
    if (e.fd < 0 || fstat(e.fd, &st) != 0) return -1;
    const auto archivo = static_cast<uint64_t>(st.st_size);
    uint64_t propio = 0, leido = 0;
    auto agrega = [&](uint64_t origen, uint64_t largo, const std::string* bytes) {
        if (largo == 0) return;
        e.trozos.push_back(Trozo{leido, origen, largo, bytes});
        leido += largo;
    };
    for (const auto& [posicion, r] : *e.reemplazos) {
        if (posicion < propio || posicion + r.largo > archivo) continue;
        agrega(propio, posicion - propio, nullptr);
        agrega(0, r.bytes.size(), &r.bytes);
        propio = posicion + r.largo;
    }
    agrega(propio, archivo - propio, nullptr);
    e.tamano = leido;
    return e.fd;
}

int CierraEntrada(void* ctx) {
    auto& e = *static_cast<Entrada*>(ctx);
    const int r = e.fd >= 0 ? close(e.fd) : 0;
    e.fd = -1;
    return r;
}

readstat_off_t BuscaEntrada(readstat_off_t desplazamiento, readstat_io_flags_t desde, void* ctx) {
    auto& e = *static_cast<Entrada*>(ctx);
    const auto base = static_cast<readstat_off_t>(desde == READSTAT_SEEK_SET ? 0
                                                  : desde == READSTAT_SEEK_CUR ? e.posicion
                                                                               : e.tamano);
    const readstat_off_t p = base + desplazamiento;
    if (p < 0) return -1;
    e.posicion = static_cast<uint64_t>(p);
    return p;
}

ssize_t LeeEntrada(void* destino, size_t n, void* ctx) {
    auto& e = *static_cast<Entrada*>(ctx);
    auto* b = static_cast<char*>(destino);
    size_t leidos = 0;
    while (leidos < n && e.posicion < e.tamano) {
        const auto it = std::prev(std::upper_bound(e.trozos.begin(), e.trozos.end(), e.posicion,
                                                   [](uint64_t p, const Trozo& t) { return p < t.inicio; }));
        const uint64_t dentro = e.posicion - it->inicio;
        size_t k = static_cast<size_t>(std::min<uint64_t>(n - leidos, it->largo - dentro));
        if (it->bytes) {
            std::memcpy(b + leidos, it->bytes->data() + dentro, k);
        } else {
            const ssize_t r = pread(e.fd, b + leidos, k, static_cast<off_t>(it->origen + dentro));
            if (r < 0) return -1;
            if (r == 0) break;
            k = static_cast<size_t>(r);
        }
        leidos += k;
        e.posicion += k;
    }
    return static_cast<ssize_t>(leidos);
}

readstat_error_t AvanceEntrada(long, readstat_progress_handler, void*, void*) { return READSTAT_OK; }

// How the library is asked to read: in the set `juego` ("" the one the file
// declares), or `crudo`, its bytes as they are (a file that declares UTF-8: the
// reading decodes them, an invalid byte as "?", as the statistics package does).
readstat_error_t Analiza(const fs::path& ruta, Lectura& l, const std::string& juego, bool crudo) {
    readstat_parser_t* parser = readstat_parser_init();
    readstat_set_metadata_handler(parser, Metadatos);
    readstat_set_variable_handler(parser, Variable);
    readstat_set_value_label_handler(parser, EtiquetaValor);
    readstat_set_error_handler(parser, Error);
    if (*l.porCaso) readstat_set_value_handler(parser, ValorCaso);
    // Without a limit the library reads no case of uncompressed data whose
    // header leaves their number unknown (it is given the number the data hold,
    // but for more than a header counts); a header that counts them bounds it.
    readstat_set_row_limit(parser, std::numeric_limits<long>::max());
    readstat_error_t e = READSTAT_OK;
    Entrada entrada;
    entrada.reemplazos = &l.registros->reemplazos;
    if (!l.registros->reemplazos.empty()) {
        readstat_set_open_handler(parser, AbreEntrada);
        readstat_set_close_handler(parser, CierraEntrada);
        readstat_set_seek_handler(parser, BuscaEntrada);
        readstat_set_read_handler(parser, LeeEntrada);
        readstat_set_update_handler(parser, AvanceEntrada);
        readstat_set_io_ctx(parser, &entrada);
    }
    // The same set in and out: the library passes the bytes through.
    if (crudo) {
        e = readstat_set_file_character_encoding(parser, "ISO-8859-1");
        if (e == READSTAT_OK) e = readstat_set_handler_character_encoding(parser, "ISO-8859-1");
    } else if (!juego.empty()) {
        e = readstat_set_file_character_encoding(parser, juego.c_str());
    }
    if (e == READSTAT_OK) e = readstat_parse_sav(parser, ruta.c_str(), &l);
    readstat_parser_free(parser);
    if (entrada.fd >= 0) CierraEntrada(&entrada);
    return e;
}

} // namespace

std::string LeeSav(const fs::path& ruta, DiccionarioSav& diccionario, const RecibeCasoSav& porCaso) {
    // A pipe or a device in its place would hold the reads below.
    if (std::string que_es = RevisaArchivoComun(ruta); !que_es.empty())
        return "No se pudo leer el archivo SPSS " + TextoExactoDeRuta(ruta) + ": " + que_es;
    const RegistrosSav registros = LeeRegistrosSav(ruta);
    // Refused as data that end short of the cases their header counts.
    if (registros.casoPartido && porCaso)
        return "No se pudo leer el archivo SPSS " + TextoExactoDeRuta(ruta) + ": " + Causa(READSTAT_ERROR_PARSE);
    Lectura l;
    auto analiza = [&](const std::string& juego, bool crudo) {
        diccionario = DiccionarioSav{};
        l = Lectura{};
        l.dic = &diccionario;
        l.porCaso = &porCaso;
        l.registros = &registros;
        l.juegoNombres = crudo ? "" : JuegoDeNombres(registros, juego);
        return Analiza(ruta, l, juego, crudo);
    };
    const bool utf8 = registros.juego.empty() ? registros.codigo == 65001 : EsUtf8(registros.juego);
    readstat_error_t e = analiza("", utf8);
    std::string aviso;
    if (e == READSTAT_ERROR_UNSUPPORTED_CHARSET) {
        // A set that the file declares in a way the library does not look up
        // (the charset is read before any case): the one its encoding record
        // names, else the one of its code, when the library converts it.
        const std::string porCodigo = JuegoDeCodigo(registros.codigo);
        for (const std::string& juego : {registros.juego, porCodigo}) {
            if (juego.empty()) continue;
            e = analiza(juego, false);
            if (e != READSTAT_ERROR_UNSUPPORTED_CHARSET) {
                if (juego != registros.juego && !registros.juego.empty())
                    aviso = "El archivo nombra el juego de caracteres " + Texto(registros.juego.c_str()) +
                            ", que no se conoce: se leyó en " + juego + ", el de su código " +
                            TextoEntero(registros.codigo);
                break;
            }
        }
        if (e == READSTAT_ERROR_UNSUPPORTED_CHARSET) {
            const std::string codigo = registros.codigo != 0 ? TextoEntero(registros.codigo) : "";
            const std::string nombre = Texto(registros.juego.c_str());
            return "No se pudo leer el archivo SPSS " + TextoExactoDeRuta(ruta) + ": juego de caracteres " +
                   (nombre.empty() ? codigo : codigo.empty() ? nombre : nombre + " (código " + codigo + ")") +
                   " no soportado";
        }
    }
    if (e != READSTAT_OK && e != READSTAT_ERROR_USER_ABORT) {
        return "No se pudo leer el archivo SPSS " + TextoExactoDeRuta(ruta) + ": " + Causa(e);
    }
    for (size_t i = 0; i < diccionario.variables.size(); ++i) {
        auto it = l.conjuntos.find(l.conjuntoDe[i]);
        if (!l.conjuntoDe[i].empty() && it != l.conjuntos.end()) diccionario.variables[i].etiquetasValor = it->second;
    }
    if (!aviso.empty()) diccionario.avisos.push_back(aviso);
    if (registros.especialesAjenos)
        diccionario.avisos.push_back("El archivo no da el valor perdido del sistema, HIGHEST y LOWEST como SPSS: esa "
                                     "declaración no se usó y el archivo se leyó con los valores de SPSS");
    if (registros.perdidosDeTextoIlegibles)
        diccionario.avisos.push_back("Los valores perdidos de las variables de texto de más de 8 caracteres no se "
                                     "pudieron leer del archivo: esas variables se leyeron sin valores perdidos");
    // Bytes that are no UTF-8 in a file that says it is: told as such, not as a letter.
    if (utf8 && diccionario.cambiados.Quita(0xFFFD))
        diccionario.avisos.push_back("El archivo dice estar en UTF-8 pero tiene bytes que no lo son: se leyeron como \"?\"");
    return "";
}

} // namespace orva
