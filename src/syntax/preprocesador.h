// The preprocessor: turns a syntax text (Inicio and a process box, a structure
// text...) into the statement list that every parser of the program reads.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sesion/sesion.h"
#include "syntax/preprocesador_cuenta.h"

namespace orva {

// Message for any failure the preprocessor does not classify.
inline constexpr const char* kProblemaGeneracionComandos =
    "PROBLEMA NO CLASIFICADO EN GENERACION DE COMANDOS: CONSULTE CON SOPORTE ORVA";
// A text that writes more statements up to the end of its selection than the
// list can index.
inline constexpr const char* kDemasiadasInstrucciones =
    "La sintaxis escribe más de 32764 instrucciones hasta el final de la selección y no puede tener más";

// Turns `texto` (CR LF line ends) into statements. `inicio` and `largo` are the
// 0-based selection in `texto` (largo 0 or less: the whole text). The result: elements 0
// and 1 empty, then the statements; those from the selected lines lie strictly
// between the statements "\x01" and "\x02", whose indices go to primeraMarca and
// ultimaMarca (0 when a mark did not survive). MensajeError is "" on success,
// else the first failure, and then the list must not be used.
// `conservaParametrosP`: the tables syntax keeps its "&P." statements (variable
// parameters) for the navigation list, although they read as "&" definitions.
void GeneraComandos(Sesion& s, const std::string& texto, long inicio, long largo,
                    std::vector<std::string>& comandos, int16_t& primeraMarca,
                    int16_t& ultimaMarca, bool conservaParametrosP = false);

// The statements that GeneraComandos writes out, as the passes leave them
// before they are: the runs of statements that brace blocks wrote by the
// hundred thousand stay in the prepared text, one element each, and are read
// there. A reader that goes through every statement once (the navigation list)
// so never holds a string for each of a million statements.
class ComandosPreparados {
public:
    ComandosPreparados() = default;
    // The runs point into `texto`: it stays where it is.
    ComandosPreparados(const ComandosPreparados&) = delete;
    ComandosPreparados& operator=(const ComandosPreparados&) = delete;

    // The elements: 0 and 1 empty, then each statement or run of statements.
    size_t Elementos() const { return elementos.size(); }
    bool EsTramo(size_t k) const { return preproceso::Apartadas::Es(elementos[k]); }
    // How many statements of the written-out list element k stands for.
    size_t Cuantas(size_t k) const { return EsTramo(k) ? apartadas.Cuantas(elementos[k]) : 1; }
    // Each statement of element k (itself, or those of its run, read in place) to
    // `f`, as the written-out list holds it, valid until the next one; false
    // from `f` stops the walk, which then answers false. `interesa` tells by a
    // statement's first character whether `f` wants it: the statements of a run
    // that it refuses are passed over.
    template <class G, class F>
    bool RecorreElemento(size_t k, G&& interesa, F&& f) {
        if (!EsTramo(k)) return f(std::string_view(elementos[k]));
        return apartadas.Recorre(elementos[k], comas, auxiliar_, interesa, f);
    }
    // The written-out list (GeneraComandos's), the elements given away.
    void Escribe(std::vector<std::string>& comandos);

    // What GeneraComandos gives of the selection marks (their places in the
    // written-out list), and the elements that hold them (0 when GeneraComandos gives 0).
    int16_t primeraMarca = 0, ultimaMarca = 0;
    size_t elementoPrimera = 0, elementoUltima = 0;

    // Filled by the preprocessor: the prepared text, which holds the runs and
    // must not change once they are set aside; the runs; the elements, statements
    // in their final form or the elements that stand for runs; and whether the
    // final form takes the blanks after commas out (the processes).
    std::string texto;
    preproceso::Apartadas apartadas;
    std::vector<std::string> elementos;
    bool comas = false;
    // The elements that the cut of the edition blocks wrote or moved, for the
    // tests and the benchmark: what it works through, whatever the machine's load.
    size_t trabajo = 0;

private:
    std::string auxiliar_;
};

// GeneraComandos without writing the list out: the same failures, panels and
// counts, the list in `comandos`.
void PreparaComandos(Sesion& s, const std::string& texto, long inicio, long largo, ComandosPreparados& comandos,
                     bool conservaParametrosP = false);
// The same, the text given up: it is let go once the selection is marked in
// the prepared copy (an edition run's text may be megabytes long).
void PreparaComandos(Sesion& s, std::string&& texto, long inicio, long largo, ComandosPreparados& comandos,
                     bool conservaParametrosP = false);

// Codes every backslash followed by a character of code 1..255 as "@a<code> ",
// codes in ascending order. Changes the text in place and returns it.
std::string& CodificaEscapes(std::string& texto);

// Expands the text of one generator list (what stands between two apostrophes)
// into its elements, from element 1 (element 0 unused). Clears MensajeError and
// sets it on failure, leaving the elements found so far.
void ExpandeListaGeneradora(Sesion& s, const std::string& lista, std::vector<std::string>& elementos);

} // namespace orva
