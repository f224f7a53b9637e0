#include "libro/libro_paquete.h"
#include "platform/texto_cercano.h"

#include "libro/libro_inflado.h"
#include "libro/libro_xml_trozos.h"
#include "libro/presupuesto_libro.h"
#include "platform/archivos.h"
#include "platform/texto.h"

#include <zip.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <new>

namespace orva {

Paquete::~Paquete() { Descarta(); }

namespace {

// libzip's error in Spanish: its own texts are English and never reach the user.
std::string ErrorZip(int codigo) {
    switch (codigo) {
    case ZIP_ER_NOZIP: return "no es un libro .xlsx (no es un archivo zip)";
    case ZIP_ER_INCONS:
    case ZIP_ER_CRC:
    case ZIP_ER_EOF:
    case ZIP_ER_COMPNOTSUPP:
    case ZIP_ER_ENCRNOTSUPP:
    case ZIP_ER_ZLIB: return "el archivo está dañado o incompleto";
    case ZIP_ER_NOENT: return "el archivo no existe";
    case ZIP_ER_OPEN:
    case ZIP_ER_READ:
    case ZIP_ER_SEEK: return "el archivo no se puede leer";
    case ZIP_ER_MEMORY: return "no hay memoria suficiente";
    case ZIP_ER_WRITE:
    case ZIP_ER_TMPOPEN:
    case ZIP_ER_RENAME:
    case ZIP_ER_CLOSE: return "el archivo no se pudo escribir (¿disco lleno o sin permiso?)";
    case ZIP_ER_RDONLY:
    case ZIP_ER_WRONGPASSWD:
    case ZIP_ER_NOPASSWD: return "el archivo está protegido";
    default: return "error " + std::to_string(codigo) + " del archivo zip";
    }
}

} // namespace

namespace {

// Part names are compared without regard to case (ASCII, as libzip compares them).
std::string Clave(std::string_view parte) {
    std::string k(parte);
    for (char& c : k)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return k;
}

} // namespace

namespace {

// What each entry of an open package costs: libzip's record of it, its name
// and our index of names.
constexpr size_t kCostoEntrada = 256;

uint16_t L16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t L32(const unsigned char* p) { return L16(p) | static_cast<uint32_t>(L16(p + 2)) << 16; }
uint64_t L64(const unsigned char* p) { return L32(p) | static_cast<uint64_t>(L32(p + 4)) << 32; }

std::string Demasiado(const PresupuestoLibro& p) { return "es demasiado grande para leerlo: " + p.Motivo(); }

// The package's directory read before libzip holds it: its entries charged to
// the budget, and refused when two of them lie over the same bytes (one entry
// of a large part named again and again, each inflated anew). "" when it reads,
// or when it is not a zip directory at all (libzip says what is wrong then).
std::string RevisaDirectorio(const fs::path& ruta, PresupuestoLibro& presupuesto) {
    std::ifstream f(ruta, std::ios::binary);
    if (!f) return "";
    f.seekg(0, std::ios::end);
    const uint64_t largo = static_cast<uint64_t>(f.tellg());
    // The end record, within the last 64 KB (its comment) and 22 bytes.
    const uint64_t cola = std::min<uint64_t>(largo, 65535 + 22 + 20);
    std::string fin(static_cast<size_t>(cola), '\0');
    f.seekg(static_cast<std::streamoff>(largo - cola));
    if (!f.read(fin.data(), static_cast<std::streamsize>(cola))) return "";
    const auto* u = reinterpret_cast<const unsigned char*>(fin.data());
    size_t e = std::string::npos;
    for (size_t i = fin.size() >= 22 ? fin.size() - 22 + 1 : 0; i-- > 0;)
        if (L32(u + i) == 0x06054b50u) {
            e = i;
            break;
        }
    if (e == std::string::npos) return "";
    uint64_t entradas = L16(u + e + 10), tamano = L32(u + e + 12), inicio = L32(u + e + 16);
    if ((entradas == 0xFFFF || tamano == 0xFFFFFFFFu || inicio == 0xFFFFFFFFu) && e >= 20 &&
        L32(u + e - 20) == 0x07064b50u) {
        // ZIP64: the locator before the end record gives the record that holds them.
        const uint64_t donde = L64(u + e - 20 + 8);
        unsigned char r[56];
        f.seekg(static_cast<std::streamoff>(donde));
        if (donde + sizeof r > largo || !f.read(reinterpret_cast<char*>(r), sizeof r) || L32(r) != 0x06064b50u)
            return "";
        entradas = L64(r + 32);
        tamano = L64(r + 40);
        inicio = L64(r + 48);
    }
    if (!presupuesto.Guarda(entradas * kCostoEntrada, "el directorio del paquete")) return Demasiado(presupuesto);
    if (inicio > largo || tamano > largo - inicio) return "";
    // The directory itself is held while it is read: it is charged, and given back.
    if (!presupuesto.Guarda(static_cast<size_t>(tamano), "el directorio del paquete")) return Demasiado(presupuesto);
    struct Devuelve {
        PresupuestoLibro& p;
        size_t n;
        ~Devuelve() { p.Devuelve(n); }
    } devuelve{presupuesto, static_cast<size_t>(tamano)};
    std::string directorio(static_cast<size_t>(tamano), '\0');
    f.seekg(static_cast<std::streamoff>(inicio));
    if (!f.read(directorio.data(), static_cast<std::streamsize>(tamano))) return "";
    struct Lugar {
        uint64_t desde, hasta;  // the local header, and the end of the entry's data
        std::string nombre;
    };
    std::vector<Lugar> lugares;
    lugares.reserve(static_cast<size_t>(std::min<uint64_t>(entradas, tamano / 46)));
    const auto* d = reinterpret_cast<const unsigned char*>(directorio.data());
    for (size_t p = 0; p + 46 <= directorio.size() && L32(d + p) == 0x02014b50u;) {
        uint64_t comprimido = L32(d + p + 20), descomprimido = L32(d + p + 24), local = L32(d + p + 42);
        const size_t nombre = L16(d + p + 28), extra = L16(d + p + 30), comentario = L16(d + p + 32);
        if (p + 46 + nombre + extra + comentario > directorio.size()) break;
        // ZIP64 sizes and offset, in the order the format gives them, for the fields that overflowed.
        for (size_t x = p + 46 + nombre; x + 4 <= p + 46 + nombre + extra;) {
            const uint16_t id = L16(d + x), n = L16(d + x + 2);
            if (x + 4 + n > p + 46 + nombre + extra) break;
            if (id == 0x0001) {
                size_t k = x + 4;
                auto toma = [&](uint64_t& campo) {
                    if (campo != 0xFFFFFFFFu || k + 8 > x + 4 + n) return;
                    campo = L64(d + k);
                    k += 8;
                };
                toma(descomprimido);
                toma(comprimido);
                toma(local);
            }
            x += 4 + n;
        }
        lugares.push_back({local, local + 30 + nombre + comprimido,
                           std::string(directorio, p + 46, nombre)});
        p += 46 + nombre + extra + comentario;
    }
    std::sort(lugares.begin(), lugares.end(), [](const Lugar& a, const Lugar& b) { return a.desde < b.desde; });
    for (size_t i = 0; i < lugares.size(); ++i) {
        const uint64_t siguiente = i + 1 < lugares.size() ? lugares[i + 1].desde : inicio;
        if (lugares[i].hasta <= siguiente) continue;
        const std::string otra = i + 1 < lugares.size() ? "la entrada " + Utf8ACp1252(lugares[i + 1].nombre) : "el directorio";
        return "la entrada " + Utf8ACp1252(lugares[i].nombre) + " y " + otra +
               " ocupan los mismos bytes del archivo (el archivo está dañado)";
    }
    return "";
}

} // namespace

std::string Paquete::Abre(const fs::path& ruta, bool paraCambiar, PresupuestoLibro* presupuesto) {
    Descarta();
    presupuesto_ = presupuesto;
    if (presupuesto)
        if (std::string e = RevisaDirectorio(ruta, *presupuesto); !e.empty()) return e;
    int error = 0;
    z_ = zip_open(ruta.c_str(), paraCambiar ? 0 : ZIP_RDONLY, &error);
    if (!z_) return ErrorZip(error);
    // One index of the names: a lookup without regard to case would otherwise
    // walk every entry, which a package of thousands of parts makes quadratic.
    const zip_int64_t n = zip_get_num_entries(z_, 0);
    indice_.reserve(static_cast<size_t>(std::max<zip_int64_t>(n, 0)));
    for (zip_int64_t i = 0; i < n; ++i) {
        const char* nombre = zip_get_name(z_, static_cast<zip_uint64_t>(i), 0);
        if (!nombre) continue;
        if (!indice_.emplace(Clave(nombre), static_cast<uint64_t>(i)).second) {
            const std::string repetida = Utf8ACp1252(nombre);  // (the name is libzip's until the discard)
            Descarta();
            return "tiene dos veces la parte " + repetida + " (el archivo está dañado)";
        }
    }
    return "";
}

int64_t Paquete::Indice(std::string_view parte) const {
    if (!z_) return -1;
    const auto it = indice_.find(Clave(parte));
    return it == indice_.end() ? -1 : static_cast<int64_t>(it->second);
}

bool Paquete::Existe(std::string_view parte) const { return Indice(parte) >= 0; }

bool Paquete::Excede(std::string_view parte, size_t maximo) const {
    excedida_ = parte;
    maximoExcedido_ = maximo;
    mentirosa_.clear();
    recargada_.clear();
    return false;
}

std::string Paquete::Motivo() const {
    if (presupuesto_ && presupuesto_->Agotado()) return Demasiado(*presupuesto_);
    if (!recargada_.empty())
        return "la parte " + recargada_ + " tiene más de " + std::to_string(kElementosXml) +
               " elementos y atributos XML: es más de lo que el programa puede leer";
    if (!mentirosa_.empty())
        return "la parte " + mentirosa_ + " se descomprime a más de los " + std::to_string(declarado_) +
               " bytes que el archivo declara para ella: el archivo está dañado";
    if (!excedida_.empty())
        return "la parte " + excedida_ + " ocupa al descomprimirla más de " +
               std::to_string(maximoExcedido_ >> 20) + " MB: es más de lo que el programa puede leer";
    return "";
}

bool Paquete::Lee(std::string_view parte, std::string& contenido) const {
    contenido.clear();
    const bool ok = LeePorPiezas(parte, [&](std::string_view t) {
        contenido += t;
        return true;
    }, maximo_);
    if (!ok) contenido = std::string();
    return ok;
}

bool Paquete::LeePorPiezas(std::string_view parte, const std::function<bool(std::string_view)>& pieza,
                           size_t maximo) const {
    const int64_t i = Indice(parte);
    if (i < 0) return false;
    zip_stat_t st;
    if (zip_stat_index(z_, static_cast<zip_uint64_t>(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) return false;
    // Refused before it is inflated when the package says it is larger.
    if (st.size > maximo) return Excede(parte, maximo);
    // Pieces of up to 256 KiB, no larger than the part; the room is not zero-filled,
    // the reads fill it. One byte more than the part says it holds is asked for,
    // so that a part that inflates past its size is caught at once.
    const size_t largo = static_cast<size_t>(std::clamp<zip_uint64_t>(st.size + 1, 2, size_t{256} << 10));
    bool sigue = true, fuera = false, leida = false;
    uint64_t leidos = 0;
    // Every byte inflated counts for the whole workbook, whatever reads it and however often.
    auto toma = [&](std::string_view t) {
        leidos += t.size();
        if (presupuesto_ && !presupuesto_->Infla(t.size(), parte)) return false;
        return sigue = pieza(t);
    };
    const zip_uint64_t campos = ZIP_STAT_SIZE | ZIP_STAT_CRC | ZIP_STAT_COMP_METHOD | ZIP_STAT_ENCRYPTION_METHOD;
    if ((st.valid & campos) == campos && st.comp_method == ZIP_CM_DEFLATE && st.encryption_method == ZIP_EM_NONE) {
        // Deflated, as every writer of workbooks writes them: inflated here from its compressed bytes.
        zip_file_t* f = zip_fopen_index(z_, static_cast<zip_uint64_t>(i), ZIP_FL_COMPRESSED);
        if (!f) return false;
        const Inflado r = InflaEntrada(f, st.size, st.crc, largo, toma);
        zip_fclose(f);
        fuera = r == Inflado::Excedido;
        leida = r == Inflado::Leido || (r == Inflado::Detenido && !sigue);
    } else {
        zip_file_t* f = zip_fopen_index(z_, static_cast<zip_uint64_t>(i), 0);
        if (!f) return false;
        std::unique_ptr<char[]> buf(new char[largo]);
        zip_int64_t n;
        bool bien = true;
        while (bien && (n = zip_fread(f, buf.get(), largo)) > 0) {
            // The size the package gives is the most that is read: a part may say
            // a thousand bytes and inflate to gigabytes.
            if (leidos + static_cast<uint64_t>(n) > st.size) {
                fuera = true;
                break;
            }
            bien = toma(std::string_view(buf.get(), static_cast<size_t>(n)));
        }
        zip_fclose(f);
        leida = !fuera && (bien ? n == 0 : !sigue);
    }
    if (fuera) {
        excedida_.clear();
        recargada_.clear();
        mentirosa_ = parte;
        declarado_ = st.size;
        return false;
    }
    return leida;
}

bool Paquete::LeeXml(std::string_view parte, pugi::xml_document& doc) const {
    // The part is read into room of the tree's own, which it parses in place:
    // the XML is held once. The reading stops at the size the package gives.
    zip_stat_t st;
    const int64_t i = Indice(parte);
    if (i < 0 || zip_stat_index(z_, static_cast<zip_uint64_t>(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
        return false;
    if (st.size > maximo_) return Excede(parte, maximo_);
    const size_t largo = static_cast<size_t>(st.size);
    std::unique_ptr<char, void (*)(void*)> buf(static_cast<char*>(pugi::get_memory_allocation_function()(largo + 1)),
                                               pugi::get_memory_deallocation_function());
    if (!buf) throw std::bad_alloc();
    size_t leidos = 0;
    // The tree costs tens of bytes for each element and attribute, whatever the
    // few bytes that write one: they are counted before it is built.
    size_t piezas = 0;
    if (!LeePorPiezas(parte, [&](std::string_view t) {
            std::memcpy(buf.get() + leidos, t.data(), t.size());
            leidos += t.size();
            for (const char x : t) piezas += x == '<' || x == '=';
            return piezas <= kElementosXml;
        }, maximo_))
        return false;
    if (piezas > kElementosXml) {
        excedida_.clear();
        mentirosa_.clear();
        recargada_ = parte;
        return false;
    }
    // The tree and the text it stands in are kept as long as the reader holds them.
    if (presupuesto_ && (!presupuesto_->Nodos(piezas, parte) || !presupuesto_->Guarda(leidos, parte))) return false;
    return XmlLeido(doc.load_buffer_inplace_own(buf.release(), leidos,
                                                pugi::parse_default | pugi::parse_ws_pcdata | pugi::parse_declaration));
}

std::vector<std::string> Paquete::Partes() const {
    std::vector<std::string> r;
    if (!z_) return r;
    const zip_int64_t n = zip_get_num_entries(z_, 0);
    for (zip_int64_t i = 0; i < n; ++i)
        if (const char* nombre = zip_get_name(z_, static_cast<zip_uint64_t>(i), 0)) r.emplace_back(nombre);
    return r;
}

bool Paquete::Pon(std::string_view parte, std::string contenido) {
    if (!z_) return false;
    // libzip frees the copy when it is done with it (an empty part needs none).
    void* copia = contenido.empty() ? nullptr : std::malloc(contenido.size());
    if (!contenido.empty() && !copia) return false;
    if (copia) std::memcpy(copia, contenido.data(), contenido.size());
    zip_source_t* s = zip_source_buffer(z_, copia, contenido.size(), copia ? 1 : 0);
    if (!s) {
        std::free(copia);
        return false;
    }
    const std::string nombre(parte);
    const int64_t i = Indice(parte);
    if (i >= 0) {
        if (zip_file_replace(z_, static_cast<zip_uint64_t>(i), s, 0) == 0) return true;
        zip_source_free(s);
        return false;
    }
    const zip_int64_t nuevo = zip_file_add(z_, nombre.c_str(), s, 0);
    if (nuevo < 0) {
        zip_source_free(s);
        return false;
    }
    indice_[Clave(parte)] = static_cast<uint64_t>(nuevo);
    return true;
}

bool Paquete::Borra(std::string_view parte) {
    const int64_t i = Indice(parte);
    if (i < 0 || zip_delete(z_, static_cast<zip_uint64_t>(i)) != 0) return false;
    indice_.erase(Clave(parte));
    return true;
}

std::string Paquete::Cierra() {
    if (!z_) return "";
    const bool cerrado = zip_close(z_) == 0;
    std::string t;
    if (!cerrado) {
        // A failed write names the cause the system gave (the file-size limit, a
        // full disk), whichever call met it: the library's writes are buffered,
        // so a seek or a tell of the new file may be the one that reports it.
        zip_error_t* e = zip_get_error(z_);
        const int causa = zip_error_system_type(e) == ZIP_ET_SYS ? zip_error_code_system(e) : 0;
        t = causa != 0 ? "el archivo no se pudo escribir: " + CategoriaSistema().message(causa)
                       : ErrorZip(zip_error_code_zip(e));
    }
    if (!cerrado) zip_discard(z_);
    z_ = nullptr;
    indice_.clear();
    return t;
}

void Paquete::Descarta() {
    if (z_) zip_discard(z_);
    z_ = nullptr;
    indice_.clear();
}

bool XmlLeido(const pugi::xml_parse_result& r) {
    if (r.status == pugi::status_out_of_memory) throw std::bad_alloc();
    return static_cast<bool>(r);
}

std::string_view NombreLocal(const pugi::xml_node& n) {
    std::string_view s = n.name();
    const size_t d = s.find(':');
    return d == std::string_view::npos ? s : s.substr(d + 1);
}

bool EsLocal(const char* nombre, std::string_view local) {
    // The usual name, without a prefix, compared as it stands; a prefixed one after its ':'.
    if (std::strncmp(nombre, local.data(), local.size()) == 0 && nombre[local.size()] == '\0') return true;
    const char* d = std::strchr(nombre, ':');
    return d && std::strncmp(d + 1, local.data(), local.size()) == 0 && d[1 + local.size()] == '\0';
}

pugi::xml_node Hijo(const pugi::xml_node& n, std::string_view local) {
    for (auto h = n.first_child(); h; h = h.next_sibling())
        if (EsLocal(h.name(), local)) return h;
    return {};
}

pugi::xml_attribute Atributo(const pugi::xml_node& n, std::string_view local) {
    for (auto a : n.attributes()) {
        std::string_view s = a.name();
        const size_t d = s.find(':');
        if ((d == std::string_view::npos ? s : s.substr(d + 1)) == local) return a;
    }
    return {};
}

std::string ParteRelaciones(std::string_view parte) {
    const size_t barra = parte.rfind('/');
    if (barra == std::string_view::npos) return "_rels/" + std::string(parte) + ".rels";
    return std::string(parte.substr(0, barra + 1)) + "_rels/" + std::string(parte.substr(barra + 1)) + ".rels";
}

std::string ResuelveDestino(std::string_view parte, std::string_view destino, bool* fuera) {
    if (fuera) *fuera = false;
    std::vector<std::string> segmentos;
    if (!destino.empty() && destino[0] == '/') {
        destino.remove_prefix(1);
    } else {
        const size_t barra = parte.rfind('/');
        if (barra != std::string_view::npos) segmentos = Divide(parte.substr(0, barra), "/");
    }
    for (const auto& s : Divide(destino, "/")) {
        if (s == "..") {
            if (!segmentos.empty()) segmentos.pop_back();
            else if (fuera) *fuera = true;
        } else if (!s.empty() && s != ".") {
            segmentos.push_back(s);
        }
    }
    std::string r;
    for (const auto& s : segmentos) r += (r.empty() ? "" : "/") + s;
    return r;
}

std::map<std::string, Relacion> LeeRelaciones(const Paquete& p, std::string_view parte) {
    std::map<std::string, Relacion> r;
    pugi::xml_document doc;
    if (!p.LeeXml(ParteRelaciones(parte), doc)) return r;
    for (auto rel : doc.document_element().children()) {
        if (NombreLocal(rel) != "Relationship") continue;
        Relacion x;
        x.tipo = rel.attribute("Type").value();
        x.externa = std::string_view(rel.attribute("TargetMode").value()) == "External";
        x.destino = x.externa ? rel.attribute("Target").value()
                              : ResuelveDestino(parte, rel.attribute("Target").value(), &x.fuera);
        if (x.fuera) x.destino = rel.attribute("Target").value();
        r[rel.attribute("Id").value()] = x;
    }
    return r;
}

std::string ParteLibro(const Paquete& p) {
    for (const auto& [id, rel] : LeeRelaciones(p, ""))
        if (rel.tipo.ends_with("/officeDocument")) return rel.destino;
    return "xl/workbook.xml";
}

namespace {

int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

namespace {

// The escapes "_xHHHH_" of the format written out as the characters they stand for.
std::string SinEscapesXml(std::string_view u) {
    std::string d;
    d.reserve(u.size());
    for (size_t i = 0; i < u.size(); ++i) {
        if (u[i] == '_' && i + 6 < u.size() && u[i + 1] == 'x' && u[i + 6] == '_') {
            int v = 0;
            bool ok = true;
            for (size_t k = 2; k < 6; ++k) {
                const int h = Hex(u[i + k]);
                if (h < 0) ok = false;
                v = v * 16 + h;
            }
            if (ok) {
                AgregaUtf8(d, static_cast<unsigned>(v));
                i += 6;
                continue;
            }
        }
        d += u[i];
    }
    return d;
}

} // namespace

bool TextoXmlLiteral(std::string_view u) { return u.find("_x") == std::string_view::npos && FinAscii(u) == u.size(); }

std::string TextoXml(std::string_view u) {
    const bool sinEscapes = u.find("_x") == std::string_view::npos;
    // A text of ASCII alone is the same in Windows-1252: copied whole, not
    // character by character (a cell may hold 32,767 of them, a link more).
    if (sinEscapes && FinAscii(u) == u.size()) return std::string(u);
    if (sinEscapes) return Utf8ACp1252(u);
    return Utf8ACp1252(SinEscapesXml(u));
}

std::string TextoXml(std::string_view u, LetrasCambiadas& cambiados) {
    std::string r;
    return std::string(TextoXml(u, cambiados, r));
}

std::string_view TextoXml(std::string_view u, LetrasCambiadas& cambiados, std::string& propio) {
    if (u.find("_x") != std::string_view::npos) {
        propio.clear();
        AgregaUtf8ACp1252Cercano(SinEscapesXml(u), cambiados, propio);
        return propio;
    }
    const size_t ascii = FinAscii(u);
    if (ascii == u.size()) return u;
    propio.assign(u.data(), ascii);
    AgregaUtf8ACp1252Cercano(u.substr(ascii), cambiados, propio);
    return propio;
}

} // namespace orva
