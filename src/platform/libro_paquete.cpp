/*
 * Reads and changes the parts of a zip package through libzip, and works out the names,
 * relationships and text that an .xlsx keeps in its XML. The calls on a Paquete share one handle,
 * z_, which Abre sets and Cierra or Descarta clears; with it null, reads and changes return false.
 * Changes made with Pon and Borra wait in the archive until Cierra writes them. The free functions
 * build on this: ParteLibro follows the package's relationships to the workbook, LeeRelaciones
 * gives the parts a part points to, and TextoXml turns XML text into Windows-1252.
 */
#include "platform/libro_paquete.h"
#include "platform/texto_cercano.h"

#include "platform/texto.h"

#include <zip.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace orva {

// Closing here writes nothing: changes not yet passed to Cierra are lost.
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
    // A code without a text of its own keeps its number, so that the message still tells which one
    // it was.
    default: return "error " + std::to_string(codigo) + " del archivo zip";
    }
}

} // namespace

// Returns an empty string on success, otherwise the message for the user. A package already open
// is dropped first, with its pending changes. Flag 0 opens for changes but does not create a
// missing file.
std::string Paquete::Abre(const fs::path& ruta, bool paraCambiar) {
    Descarta();
    int error = 0;
    z_ = zip_open(ruta.c_str(), paraCambiar ? 0 : ZIP_RDONLY, &error);
    if (!z_) return ErrorZip(error);
    return "";
}

bool Paquete::Existe(std::string_view parte) const {
    // Index 0 is a real entry, so the test is >= 0. The name is copied because a string_view need
    // not end in a null, which libzip requires.
    return z_ && zip_name_locate(z_, std::string(parte).c_str(), ZIP_FL_NOCASE) >= 0;
}

// Reads a whole part, up to maximo_ bytes. excedida_ is set when the part is over the limit and is
// not cleared by a later good read, so LeeXlsx can read several parts and check once. After a read
// error contenido may hold the bytes that came before it: use it when the result is true.
bool Paquete::Lee(std::string_view parte, std::string& contenido) const {
    contenido.clear();
    if (!z_) return false;
    const zip_int64_t i = zip_name_locate(z_, std::string(parte).c_str(), ZIP_FL_NOCASE);
    if (i < 0) return false;
    zip_stat_t st;
    if (zip_stat_index(z_, static_cast<zip_uint64_t>(i), 0, &st) != 0) return false;
    auto excede = [&] {
        excedida_ = parte;
        contenido = std::string();
        return false;
    };
    // Refuses by the declared size before anything is inflated.
    if ((st.valid & ZIP_STAT_SIZE) && st.size > maximo_) return excede();
    zip_file_t* f = zip_fopen_index(z_, static_cast<zip_uint64_t>(i), 0);
    if (!f) return false;
    if (st.valid & ZIP_STAT_SIZE) contenido.reserve(st.size);
    char buf[65536];
    zip_int64_t n;
    while ((n = zip_fread(f, buf, sizeof buf)) > 0) {
        // The size the package gives may be false: the bytes that come count.
        if (static_cast<size_t>(n) > maximo_ - contenido.size()) {
            zip_fclose(f);
            return excede();
        }
        contenido.append(buf, static_cast<size_t>(n));
    }
    zip_fclose(f);
    // zip_fread ends with 0 at the end of the part and -1 on an error, such as a bad checksum.
    return n == 0;
}

// Hands the part to pieza in order, bounded by maximo and not by maximo_. True also when pieza
// stopped the reading by returning false, so the caller must keep its own note of why it stopped,
// as LeeHoja does. Pieces handed over before a failure cannot be taken back.
bool Paquete::LeePorPiezas(std::string_view parte, const std::function<bool(std::string_view)>& pieza,
                           size_t maximo) const {
    if (!z_) return false;
    const zip_int64_t i = zip_name_locate(z_, std::string(parte).c_str(), ZIP_FL_NOCASE);
    if (i < 0) return false;
    zip_file_t* f = zip_fopen_index(z_, static_cast<zip_uint64_t>(i), 0);
    if (!f) return false;
    // Pieces of up to 1 MiB, no larger than the part; the room is not zero-filled,
    // the reads fill it.
    size_t largo = size_t{1} << 20;
    zip_stat_t st;
    if (zip_stat_index(z_, static_cast<zip_uint64_t>(i), 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE)) {
        if (st.size > maximo) {
            zip_fclose(f);
            excedida_ = parte;
            return false;
        }
        // 300 bytes give a buffer of 300, 5 MiB one of 1 MiB, and a declared 0 still gives 1, so
        // that a read can tell the end from data that does come.
        largo = static_cast<size_t>(std::clamp<zip_uint64_t>(st.size, 1, largo));
    }
    std::unique_ptr<char[]> buf(new char[largo]);
    zip_int64_t n;
    bool sigue = true;
    // The size the package gives may be false: the bytes that come count.
    for (size_t leidos = 0; sigue && (n = zip_fread(f, buf.get(), largo)) > 0;) {
        if (static_cast<size_t>(n) > maximo - leidos) {
            zip_fclose(f);
            excedida_ = parte;
            return false;
        }
        leidos += static_cast<size_t>(n);
        // The view points into buf, which the next read overwrites: pieza must copy what it wants
        // to keep.
        sigue = pieza(std::string_view(buf.get(), static_cast<size_t>(n)));
    }
    zip_fclose(f);
    return sigue ? n == 0 : true;
}

bool Paquete::LeeXml(std::string_view parte, pugi::xml_document& doc) const {
    std::string c;
    if (!Lee(parte, c)) return false;
    // parse_ws_pcdata keeps text made of blanks alone, such as a cell holding one space, and
    // parse_declaration keeps the XML declaration in the tree. load_buffer works on its own copy,
    // so c may go away on return.
    return static_cast<bool>(doc.load_buffer(c.data(), c.size(), pugi::parse_default | pugi::parse_ws_pcdata | pugi::parse_declaration));
}

std::vector<std::string> Paquete::Partes() const {
    std::vector<std::string> r;
    if (!z_) return r;
    const zip_int64_t n = zip_get_num_entries(z_, 0);
    for (zip_int64_t i = 0; i < n; ++i)
        if (const char* nombre = zip_get_name(z_, static_cast<zip_uint64_t>(i), 0)) r.emplace_back(nombre);
    return r;
}

// Replaces the part if some entry has that name in any case, otherwise adds it, so no second entry
// differing in case appears.
bool Paquete::Pon(std::string_view parte, std::string contenido) {
    if (!z_) return false;
    // libzip frees the copy when it is done with it (an empty part needs none).
    void* copia = contenido.empty() ? nullptr : std::malloc(contenido.size());
    if (!contenido.empty() && !copia) return false;
    if (copia) std::memcpy(copia, contenido.data(), contenido.size());
    // Once the source exists it owns the copy; until then it is freed by hand.
    zip_source_t* s = zip_source_buffer(z_, copia, contenido.size(), copia ? 1 : 0);
    if (!s) {
        std::free(copia);
        return false;
    }
    const std::string nombre(parte);
    const zip_int64_t i = zip_name_locate(z_, nombre.c_str(), ZIP_FL_NOCASE);
    const bool ok = i >= 0 ? zip_file_replace(z_, static_cast<zip_uint64_t>(i), s, 0) == 0
                           : zip_file_add(z_, nombre.c_str(), s, 0) >= 0;
    // libzip takes the source over when the call succeeds; after a failure it is still ours, and
    // freeing it frees the copy too.
    if (!ok) zip_source_free(s);
    return ok;
}

bool Paquete::Borra(std::string_view parte) {
    if (!z_) return false;
    const zip_int64_t i = zip_name_locate(z_, std::string(parte).c_str(), ZIP_FL_NOCASE);
    return i >= 0 && zip_delete(z_, static_cast<zip_uint64_t>(i)) == 0;
}

std::string Paquete::Cierra() {
    if (!z_) return "";
    if (zip_close(z_) != 0) {
        // The error lives inside the archive, so it is read before zip_discard. A failed zip_close
        // leaves the archive open, hence the discard.
        std::string t = ErrorZip(zip_error_code_zip(zip_get_error(z_)));
        zip_discard(z_);
        z_ = nullptr;
        return t;
    }
    z_ = nullptr;
    return "";
}

void Paquete::Descarta() {
    if (z_) zip_discard(z_);
    z_ = nullptr;
}

// "x:row" gives "row". The view points into the document and lasts no longer than it.
std::string_view NombreLocal(const pugi::xml_node& n) {
    std::string_view s = n.name();
    const size_t d = s.find(':');
    return d == std::string_view::npos ? s : s.substr(d + 1);
}

// A null node has no children, so calls can be nested and a missing level gives a null node at the
// end.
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

// "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels"; the empty name, which stands for the
// package itself, gives "_rels/.rels".
std::string ParteRelaciones(std::string_view parte) {
    const size_t barra = parte.rfind('/');
    if (barra == std::string_view::npos) return "_rels/" + std::string(parte) + ".rels";
    return std::string(parte.substr(0, barra + 1)) + "_rels/" + std::string(parte.substr(barra + 1)) + ".rels";
}

// From "xl/worksheets/sheet1.xml", "../media/a.png" gives "xl/media/a.png"; a target starting with
// "/" counts from the root.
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
            // A ".." above the root is ignored.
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
        // An external target is kept as written, since it names no part of the package.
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

// Takes code points up to 0xFFFF, all that four hex digits can give: 0x20AC becomes E2 82 AC.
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
                // With the loop's own step this passes the seven characters of the escape. Thus
                // "_x005F_x0041_" gives "_x0041_": the underscore just written does not start
                // another escape.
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
    // The escapes go first, because they are written out as UTF-8, which the conversion expects.
    return Utf8ACp1252(SinEscapesXml(u));
}

std::string TextoXml(std::string_view u, std::vector<std::string>& cambiados) {
    if (u.find("_x") == std::string_view::npos) return Utf8ACp1252Cercano(u, cambiados);
    return Utf8ACp1252Cercano(SinEscapesXml(u), cambiados);
}

} // namespace orva
