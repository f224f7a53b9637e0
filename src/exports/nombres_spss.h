// The names of the variables handed to the statistics package, made by one rule
// for every export that writes its syntax (SALIDA SPS, SALIDA SPSS and the project
// export), so that the package defines every variable the export describes.
#pragma once

#include <string>
#include <vector>

namespace orva {

// The names of one syntax: every name is asked for first, then all are given at
// once, so that a later name can keep what it asked for ahead of an earlier one.
class NombresSpss {
public:
    // Asks for `deseado` as a name the package takes: letters (Windows-1252's
    // accented ones too), digits and _ . @ # $, beginning with a letter, at most 64
    // bytes, no reserved word (nor one the package reads at the start of a
    // line as another command: COMM..., DOC..., DEFINE). Any other character becomes "_" and what stands
    // before the first letter is dropped ("¿Le" gives Le, a-b gives a_b, c-9998
    // gives c_9998); a final point is dropped; a reserved word, or a name left
    // without letters, takes "v" in front. `especial`: the own name of a special
    // variable (Caso, Peso ...), which yields to every name the user gave.
    void Pide(const std::string& deseado, bool especial = false);

    // The names in the order asked, unlike each other as the package compares
    // them (case aside, ß as SS, ª as A, º as O). A name keeps
    // what it asked for (repaired) unless another name holds it first: the valid
    // names as written, then the repaired ones, then the special variables' own
    // names, each kind in the order asked. A name that lost takes "_2", "_3" ...
    std::vector<std::string> Da() const;

private:
    struct Pedido {
        std::string nombre;   // repaired
        int orden = 0;        // 0 valid as written, 1 repaired, 2 a special variable's own name
    };
    std::vector<Pedido> pedidos_;
};

} // namespace orva
