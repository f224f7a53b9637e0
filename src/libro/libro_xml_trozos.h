// A large part of a workbook package (a sheet, the shared strings) read as it
// inflates, a piece at a time, so that what the reader holds is bounded by what
// it keeps and not by what the part holds: the children of one element (the
// rows of sheetData, the strings of sst) go to the reader a slice of whole
// children at a time, a few elements of the rest of the part are kept for one
// small tree, and everything else is passed over without being held. Text is
// kept only where the reader takes it (the t, v and f elements); a text, a tag,
// a nesting or a child past what a cell or a row can hold stops the reading
// with where it was. Every element and attribute met, and the XML held, are
// charged to the workbook's budget (when given).
#pragma once

#include "libro/libro.h"
#include "libro/presupuesto_libro.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace orva {

// What a text of a cell may take in XML (a character written as a reference
// takes up to ten bytes): a longer run of text has more characters than a cell
// holds, and nothing else in a row needs so much.
inline constexpr size_t kTramoXml = size_t{512} << 10;
// The most elements and attributes one child (a row, a string) or the kept rest
// may hold, and how deep elements may nest: a tree of them stays within tens of
// megabytes.
inline constexpr size_t kElementosXml = 1'000'000;
// The most XML the kept rest of a part may hold (a sheet's widths, merges,
// links and view): hundreds of thousands of each take a few megabytes.
inline constexpr size_t kRestoXml = size_t{32} << 20;
inline constexpr int kProfundidadXml = 64;

class TrozosXml {
public:
    // What the children are. Rows: a cell with no element in it shows nothing
    // and is passed over (the next cell kept that does not say its place gets
    // it written in, "r"). Strings: a string with no element in it is empty;
    // a run of them goes to the reader as one element <vacias n="count"/>.
    enum class Forma { Filas, Cadenas };

    // `contenedor`: the local name of the element whose children are handed
    // over (the root itself for the shared strings); `guardados`: the children
    // of the root kept for the tree (the rest of them is passed over); `maximo`:
    // the most bytes held at once in the slice (and in the tree, within
    // kRestoXml). `leeTrozo` gets
    // whole children, which it may parse in place (they are dropped after it),
    // and returns false to stop.
    TrozosXml(Forma forma, std::string contenedor, std::vector<std::string> guardados, size_t maximo,
              std::function<bool(char* xml, size_t largo)> leeTrozo, PresupuestoLibro* presupuesto = nullptr,
              std::string parte = {});
    ~TrozosXml();
    TrozosXml(const TrozosXml&) = delete;
    TrozosXml& operator=(const TrozosXml&) = delete;

    // False stops the reading: refused by `leeTrozo`, or a bound passed (falla).
    bool Pieza(std::string_view t);
    // The root closed (a part cut short never does). Hands over what is left.
    bool Termina();

    // Relleno: a run of blanks, comments or text that is no cell's value,
    // inside a child, longer than a cell's text may be.
    // Presupuesto: the workbook's budget ran out (it says why).
    enum class Falla { Ninguna, Retenido, Resto, Texto, Relleno, Etiqueta, Profundidad, Elementos, Lector, Presupuesto };
    Falla falla = Falla::Ninguna;
    // Where the reading was: inside a child of the container or not; the child of the container (its number: the row
    // number its "r" gives, or the one after the last; for children without it,
    // their count) and, inside it, the cell (the column its "r" gives, or the
    // one after the last); 0 outside them.
    bool enHijo = false;
    long hijo = 0, nieto = 0;
    // The kept elements of the rest of the part, within the root's tags.
    std::string resto;

private:
    enum class Modo { Texto, Etiqueta, Comentario, CData, Instruccion };
    enum class Destino { Nada, Resto, Trozo };

    bool Avanza(std::string_view t);
    bool CierraEtiqueta(std::string_view e);
    // A string of the usual form, <si><t>text</t></si> (its t may keep its
    // blanks), that lies whole in the piece from `i`: what reading its four
    // tags one by one does, at once. -1: not of that form (it is read tag by
    // tag); else whether the reading goes on.
    int CadenaUsual(std::string_view t, size_t& i);
    // The same for a cell that says its place and holds a value of the usual
    // form, <v>text</v> or an inline <is><t>text</t></is>.
    int CeldaUsual(std::string_view t, size_t& i);   // the whole tag, from its '<' to its '>'
    void Emite(std::string_view bytes);
    bool Detiene(Falla f);
    bool Entrega(bool todo);
    void EmiteVacias();  // the empty strings counted, as one element
    bool Guarda(std::string_view texto);  // text, kept where a cell's value stands, else passed over
    bool Paso(size_t bytes);              // bytes passed over inside a child
    // The XML held within its bounds, and charged (when it has grown or shrunk
    // by a slice's worth: tags come by the million).
    bool Retiene() {
        const size_t retenido = pendiente_.size() + resto.size();
        if (pendiente_.size() <= maximo_ && resto.size() <= maximoResto_ && retenido < cargado_ + kCambio &&
            retenido + kCambio > cargado_)
            return true;
        return RetieneMas();
    }
    bool RetieneMas();

    Forma forma_;
    std::string contenedor_;
    std::vector<std::string> guardados_;
    size_t maximo_;
    std::function<bool(char*, size_t)> leeTrozo_;
    PresupuestoLibro* presupuesto_;
    std::string parte_;
    size_t maximoResto_;            // the most the kept rest may hold
    size_t cargado_ = 0;            // the XML held, as charged to the budget
    static constexpr size_t kCambio = size_t{4} << 10;

    Modo modo_ = Modo::Texto;
    std::string etiqueta_;          // the tag being read, from its "<"
    char comilla_ = 0;              // inside a quoted value of the tag
    size_t atributos_ = 0;          // ... and the attributes met in it (their quoted values)
    std::string cola_;              // the end mark of the comment, CDATA or instruction being passed
    size_t hecho_ = 0;              // ... and how much of it came
    int profundidad_ = 0;           // elements open (inside the root: 1)
    int nivelHijos_ = -1;           // depth of the container's children while inside it; -1 outside
    bool dentroRaiz_ = false, cerrada_ = false, contenedorVisto_ = false;
    bool guardando_ = false;        // inside a kept child of the root
    std::vector<char> textuales_;   // per open element: its text is kept
    size_t corrido_ = 0;            // bytes of the current run of kept text
    size_t relleno_ = 0;            // bytes of the current run passed over inside a child
    // A child (strings) or cell (rows) written at inicioEspera_ of pendiente_
    // and taken back when it closes before an element comes in it.
    size_t inicioEspera_ = 0;
    int nivelEspera_ = -1;
    bool saltada_ = false;          // cells of the row passed over since the last one kept
    size_t vacias_ = 0;             // empty strings not handed over yet
    std::string vacia_;             // the tag of the last one ("<si/>")
    size_t elementos_ = 0;          // elements and attributes of the current child
    size_t elementosResto_ = 0;     // ... and of the kept rest, all of its blocks together
    // The last empty cell passed over, and the column its "r" gives (0: none):
    // a run of them written alike is passed over without reading each tag.
    std::string celdaVacia_;
    long columnaVacia_ = 0;
    std::string pendiente_;         // whole children not handed over yet, then the one being read
    size_t finHijo_ = 0;            // just past the last whole child in pendiente_
};

} // namespace orva
