// The names of the variables handed to the statistics package, made by one rule
// for every export that writes its syntax (SALIDA SPS, SALIDA SPSS and the project
// export), so that the package defines every variable the export describes and
// keeps its name in the data file it saves. The imports name their variables by
// the same rule, so that every export takes the names they give as they are.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace orva {

// The bytes a name may take in the package's dictionary (Windows-1252: one a character).
constexpr size_t kLargoNombreSpss = 64;

// `deseado` as a name the package takes: letters (Windows-1252's accented ones
// too, but µ and ƒ, whose capitals Windows-1252 lacks: the package would save
// such a name as one it cannot read back), digits and _ . @ # $, beginning with
// a letter, at most 64 bytes, not ending in a point, no reserved word (nor one
// the package reads at the start of a line as another command: COMM..., DOC...,
// DEFINE), and no ß among its first eight characters that the package's short
// name of eight bytes would not hold as SS (each ß of such a name becomes ss:
// straßeabc gives strasseabc; straße stays). Any other character becomes "_" and
// what stands before the first letter is dropped ("¿Qué" gives Qué, a-b gives
// a_b, c-9998 gives c_9998); final points are dropped; a reserved word, or a name
// left without letters, takes "v" in front.
std::string NombreSpss(const std::string& deseado);

// Why a variable is given another name than `deseado`, for the notices of the
// imports and the exports alike: every reason that holds, joined ("a y b",
// "a, b y c"). `otro`: the caller's own, first ("" when none: the structure or
// SPSS would read the name as another variable's); then that SPSS does not
// take it as written ("SPSS no acepta su nombre"; also when `cambiado`: the
// name was changed on its way to the rule, for the package too), and that its
// ß does not fit as SS in SPSS's short name (each ß then becomes ss).
std::string MotivoNombreSpss(const std::string& deseado, bool cambiado = false, const std::string& otro = "");

// A name as the package compares names: without regard to case and with its
// compatibility forms folded (Unicode), so straße meets STRASSE and ªb meets AB.
std::string ClaveNombreSpss(const std::string& nombre);

// The names taken so far, as the package compares them, and the free names by
// suffix: each name's next suffix is remembered, so that many repeats of one
// name cost one try each, not a search from "_2" every time.
class NombresLibres {
public:
    // Takes `nombre` when no name taken is the same; false when one is.
    bool Toma(const std::string& nombre);
    // Takes and gives the first free name of `nombre` + "_2", "_3" ..., the name
    // cut so that the whole fits in 64 bytes (and with ss for ß where the
    // suffix would bring a ß into the package's short name, as NombreSpss).
    std::string Libre(const std::string& nombre);
    // The names tried so far (taken or not), for the tests of the work done.
    size_t Intentos() const { return intentos_; }

private:
    std::unordered_set<std::string> tomados_;
    std::unordered_map<std::string, long> siguiente_;
    size_t intentos_ = 0;
};

// The names of one syntax: every name is asked for first, then all are given at
// once, so that a later name can keep what it asked for ahead of an earlier one.
class NombresSpss {
public:
    // Asks for `deseado`, repaired by NombreSpss. `especial`: the own name of a
    // special variable (Caso, Peso ...), which yields to every name the user gave.
    void Pide(const std::string& deseado, bool especial = false);

    // The names in the order asked, unlike each other as the package compares
    // them. A name keeps what it asked for (repaired) unless another name holds
    // it first: the valid names as written, then the repaired ones, then the
    // special variables' own names, each kind in the order asked. A name that
    // lost takes "_2", "_3" ...
    std::vector<std::string> Da() const;

    // The notice of each name given (`dados`, from Da) other than the user asked
    // for it: "Variable a-b: se llama a_b en el archivo, porque ..." (the special
    // variables' own names are not the user's and are not told).
    std::vector<std::string> Cambios(const std::vector<std::string>& dados) const;

private:
    struct Pedido {
        std::string deseado;  // as asked
        std::string nombre;   // repaired
        int orden = 0;        // 0 valid as written, 1 repaired, 2 a special variable's own name
    };
    std::vector<Pedido> pedidos_;
};

} // namespace orva
