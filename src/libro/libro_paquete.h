// The .xlsx package as the readers and the sheet append see it: a zip of XML
// parts (libzip) linked by relationship parts, read with pugixml.
#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/texto_cercano.h"

struct zip;

namespace orva {

class PresupuestoLibro;

namespace fs = std::filesystem;

class Paquete {
public:
    Paquete() = default;
    ~Paquete();
    Paquete(const Paquete&) = delete;
    Paquete& operator=(const Paquete&) = delete;

    // Opens for reading, or for changing (the changes reach the file at Cierra).
    // Returns "" or why it failed. A package with two entries of one part name
    // (compared as part names are, without regard to case) is refused: readers
    // differ on which of them is the part.
    // With a budget, the package's directory is read first: each entry is
    // charged to it (what the entries cost the program while it is open), a
    // package of more entries than it allows is refused before they are held,
    // and so are entries whose bytes overlap (one entry inflated again under
    // many names); every byte inflated from the package is charged afterwards.
    std::string Abre(const fs::path& ruta, bool paraCambiar = false, PresupuestoLibro* presupuesto = nullptr);
    bool Existe(std::string_view parte) const;
    bool Lee(std::string_view parte, std::string& contenido) const;
    bool LeeXml(std::string_view parte, pugi::xml_document& doc) const;
    // Reads a part a piece at a time (a large part is never held whole); `pieza`
    // returns false to stop. False when the part is missing or damaged, or
    // inflates past `maximo` bytes (then ParteExcedida names it).
    bool LeePorPiezas(std::string_view parte, const std::function<bool(std::string_view)>& pieza,
                      size_t maximo = SIZE_MAX) const;
    std::vector<std::string> Partes() const;
    // The most bytes a part read whole (Lee, LeeXml) may inflate to: a larger
    // one is refused before it is inflated, by the size the package gives it
    // and by the bytes that come, and ParteExcedida names it. No bound until set.
    void LimitaPartes(size_t maximo) { maximo_ = maximo; }
    size_t LimiteDePartes() const { return maximo_; }
    const std::string& ParteExcedida() const { return excedida_; }
    // Why the last read that failed did, as a reader's message says it: the
    // part past the bound it was read with, a part that inflates past the size
    // the package gives it (the reading stops there), or one whose tree would
    // hold more than kElementosXml elements and attributes, or the workbook's
    // budget spent ("es demasiado grande ..."); "" for a part that is missing
    // or damaged otherwise.
    std::string Motivo() const;
    // Adds or replaces a part (only when opened for changing).
    bool Pon(std::string_view parte, std::string contenido);
    bool Borra(std::string_view parte);
    // Writes the changes; returns "" or why it failed.
    std::string Cierra();
    void Descarta();

private:
    // The entry of a part, or -1: looked up in the names' index, not entry by entry.
    int64_t Indice(std::string_view parte) const;
    bool Excede(std::string_view parte, size_t maximo) const;

    zip* z_ = nullptr;
    PresupuestoLibro* presupuesto_ = nullptr;
    size_t maximo_ = SIZE_MAX;
    std::unordered_map<std::string, uint64_t> indice_;   // part name in lower case -> entry
    mutable std::string excedida_;
    mutable size_t maximoExcedido_ = 0;
    mutable std::string mentirosa_;
    mutable std::string recargada_;   // a part whose tree would hold too many elements
    mutable uint64_t declarado_ = 0;
};

// Relationships of a part: Id -> (type, target resolved to a part name).
struct Relacion {
    std::string tipo, destino;
    bool externa = false;
    // The target climbs out of the package ("../../x.xml"): `destino` holds it as written.
    bool fuera = false;
};
std::map<std::string, Relacion> LeeRelaciones(const Paquete& p, std::string_view parte);
// The relationship part of a part ("xl/workbook.xml" -> "xl/_rels/workbook.xml.rels").
std::string ParteRelaciones(std::string_view parte);
// A target relative to the folder of `parte` as a part name ("/xl/a.xml" and "../a.xml" too).
// `fuera` (when given) tells whether it climbs out of the package.
std::string ResuelveDestino(std::string_view parte, std::string_view destino, bool* fuera = nullptr);
// The package's main workbook part ("xl/workbook.xml" usually).
std::string ParteLibro(const Paquete& p);

// Whether pugixml read the XML; memory run out is thrown as such (std::bad_alloc),
// so that it is told as what it is and not as a damaged part.
bool XmlLeido(const pugi::xml_parse_result& r);

// Element names without their namespace prefix.
std::string_view NombreLocal(const pugi::xml_node& n);
// Whether a name is `local` once its prefix is dropped ("x:row" is "row"), told fast.
bool EsLocal(const char* nombre, std::string_view local);
pugi::xml_node Hijo(const pugi::xml_node& n, std::string_view local);
// An attribute by its local name ("r:id" is found as "id").
pugi::xml_attribute Atributo(const pugi::xml_node& n, std::string_view local);

// An XML text of the files as Windows-1252, with the _xHHHH_ escapes decoded.
std::string TextoXml(std::string_view utf8);
// Whether an XML text reads as itself in Windows-1252 (ASCII, no _xHHHH_
// escapes): a reader may then take it as it stands, without a copy.
bool TextoXmlLiteral(std::string_view utf8);
// The same for cell texts: a character that Windows-1252 lacks becomes its
// closest letter, recorded in `cambiados`.
std::string TextoXml(std::string_view utf8, LetrasCambiadas& cambiados);
// ... into `propio` (whose room is reused), or the text itself when it reads as
// itself: a view of the one or the other.
std::string_view TextoXml(std::string_view utf8, LetrasCambiadas& cambiados, std::string& propio);

inline constexpr std::string_view kTipoHoja =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet";

} // namespace orva
