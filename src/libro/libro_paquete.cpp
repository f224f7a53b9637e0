#include "libro/libro_paquete.h"
#include "platform/texto_cercano.h"

#include "libro/libro_xml_trozos.h"
#include "platform/texto.h"

#include <zip.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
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

std::string Paquete::Abre(const fs::path& ruta, bool paraCambiar) {
    Descarta();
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
    zip_file_t* f = zip_fopen_index(z_, static_cast<zip_uint64_t>(i), 0);
    if (!f) return false;
    // Pieces of up to 1 MiB, no larger than the part; the room is not zero-filled,
    // the reads fill it. One byte more than the part says it holds is asked for,
    // so that a part that inflates past its size is caught at once.
    const size_t largo = static_cast<size_t>(std::clamp<zip_uint64_t>(st.size + 1, 2, size_t{1} << 20));
    std::unique_ptr<char[]> buf(new char[largo]);
    zip_int64_t n;
    bool sigue = true, fuera = false;
    for (uint64_t leidos = 0; sigue && (n = zip_fread(f, buf.get(), largo)) > 0;) {
        leidos += static_cast<uint64_t>(n);
        // The size the package gives is the most that is read: a part may say
        // a thousand bytes and inflate to gigabytes.
        if (leidos > st.size) {
            fuera = true;
            break;
        }
        sigue = pieza(std::string_view(buf.get(), static_cast<size_t>(n)));
    }
    zip_fclose(f);
    if (fuera) {
        excedida_.clear();
        recargada_.clear();
        mentirosa_ = parte;
        declarado_ = st.size;
        return false;
    }
    return sigue ? n == 0 : true;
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
    return static_cast<bool>(doc.load_buffer_inplace_own(buf.release(), leidos,
                                                         pugi::parse_default | pugi::parse_ws_pcdata |
                                                             pugi::parse_declaration));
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
    std::string t = cerrado ? "" : ErrorZip(zip_error_code_zip(zip_get_error(z_)));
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

std::string_view NombreLocal(const pugi::xml_node& n) {
    std::string_view s = n.name();
    const size_t d = s.find(':');
    return d == std::string_view::npos ? s : s.substr(d + 1);
}

pugi::xml_node Hijo(const pugi::xml_node& n, std::string_view local) {
    for (auto h : n.children())
        if (NombreLocal(h) == local) return h;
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

std::string ResuelveDestino(std::string_view parte, std::string_view destino) {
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
        x.destino = x.externa ? rel.attribute("Target").value() : ResuelveDestino(parte, rel.attribute("Target").value());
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

void AgregaUtf8(std::string& s, unsigned cp) {
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xE0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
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

std::string TextoXml(std::string_view u) {
    if (u.find("_x") == std::string_view::npos) return Utf8ACp1252(u);
    return Utf8ACp1252(SinEscapesXml(u));
}

std::string TextoXml(std::string_view u, std::vector<std::string>& cambiados) {
    if (u.find("_x") == std::string_view::npos) return Utf8ACp1252Cercano(u, cambiados);
    return Utf8ACp1252Cercano(SinEscapesXml(u), cambiados);
}

} // namespace orva
