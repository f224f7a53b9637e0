// State of the syntax engine: the temporaries of the edition language, the
// global filter and its cache.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/memoria_grande.h"

namespace orva {

// One value per case (0..NumCasos), in the memory of large per-case arrays.
using ValoresPorCaso = std::vector<float, AsignadorGrande<float>>;

struct Temporarias {
    int16_t NumTemporarias = 0;
    std::vector<std::string> TitulosTemporarias{""};      // 0..NumTemporarias
    // ValoresTemporarias[t][case], t 0..NumTemporarias, case 0..NumCasos.
    std::vector<ValoresPorCaso> ValoresTemporarias{ValoresPorCaso{}};
    std::vector<std::string> NombresTemporarias{""};      // 0..k+1, k+1 the empty sentinel
    std::vector<int16_t> InicioTemporaria{0};             // 0..k+1
    std::vector<bool> CasoCalculado;                      // 0..NumCasos
};

// Conditions k = 1..L compiled into three tables of 4-byte reals, kept flat:
// TerminosCondicion (0..L, 0..T): (k, 0) the number of terms, (k, j) the kind of
//   term j (1 and, 2 or; negative when negated);
// ColumnasCondicion (0..L, 0..T, 0..C): (k, j, 0) the count, then the columns;
// ValoresCondicion (0..L, 0..T, 0..V): (k, j, 0) the count, then the values.
struct CondicionesCompiladas {
    int L = 0, T = 1, C = 1, V = 1;
    std::vector<float> TerminosCondicion = std::vector<float>(4, 0.0f);
    std::vector<float> ColumnasCondicion = std::vector<float>(8, 0.0f);
    std::vector<float> ValoresCondicion = std::vector<float>(8, 0.0f);

    // Flat indices of the cells (k, j), (k, j, i).
    size_t Termino(int k, int j) const { return static_cast<size_t>(k * (T + 1) + j); }
    size_t Columna(int k, int j, int i) const {
        return Termino(k, j) * static_cast<size_t>(C + 1) + static_cast<size_t>(i);
    }
    size_t Valor(int k, int j, int i) const {
        return Termino(k, j) * static_cast<size_t>(V + 1) + static_cast<size_t>(i);
    }
};

// A column of an edition instruction as one run reaches it, worked out before the
// cases: a one-character field of the record (its byte), a temporary (its number),
// or anything else, which the general value routines read and write.
struct CampoEdicion {
    enum Clase : uint8_t { General, Caracter, Temporaria };
    Clase lectura = General;      // how it is read
    Clase escritura = General;    // how it is written (a field only in the modes that write)
    uint32_t lugar = 0;           // the byte in the record, or the temporary's number
    float columna = 0;            // the column as the instruction holds it
};

// The columns of every condition worked out once for a run that evaluates them
// case after case (ResuelveCampo), in the order the evaluation reads them. They
// hold while what ResuelveCampo looks at stays as it was.
struct CamposCondiciones {
    std::vector<uint32_t> primero;      // index: condition; its first field in `campos`
    std::vector<CampoEdicion> campos;
    std::vector<char> simple;           // index: condition; one term of one column
};

// The prepared edition program, kept between runs (cache key TextoPreparado).
// Instructions are numbered 1..NumInstrucciones; every table has element 0 unused.
// Each list holds its count at [0] and its elements from [1].
struct ProgramaEdicion {
    std::string TextoPreparado;
    int16_t NumInstrucciones = 0;
    int16_t NumCondicionesContadas = 0;
    int16_t InstruccionActual = 0;
    int16_t NumCondiciones = 0;
    std::string LineasCondicion;
    CondicionesCompiladas CondicionesEdicion;

    std::vector<std::string> ComandoInstruccion;
    std::vector<std::string> TextoInstruccion;
    std::vector<std::string> SentenciaInstruccion;
    std::vector<int16_t> CondicionInstruccion;
    std::vector<std::vector<float>> DestinoInstruccion;
    std::vector<std::vector<float>> OrigenInstruccion;
    std::vector<std::vector<float>> ValoresE;
    std::vector<float> ValorOtrosE;
    std::vector<float> HayOtrosE;
    std::vector<float> FactorInstruccion;
    std::vector<float> SumandoInstruccion;
    std::vector<std::vector<float>> ValoresW;
    std::vector<std::vector<float>> ValoresV;
    std::vector<int16_t> DecimalesInstruccion;
    std::vector<std::vector<float>> ColumnasXpl;
    std::vector<int16_t> RepInstruccion;

    // Kept by the execution, overwritten by every run.
    std::vector<char> PilaFiltroEdicion;   // 0..NumCondicionesContadas (bytes: read at every instruction)
    int16_t NivelFiltro = 0;
    std::string RegistroLeido;
    std::vector<float> ListaTrabajo;       // AGR's working list, reused from case to case
    // DestinoInstruccion and OrigenInstruccion resolved for the run (element 0 unused).
    std::vector<std::vector<CampoEdicion>> DestinoResuelto;
    std::vector<std::vector<CampoEdicion>> OrigenResuelto;
    CamposCondiciones CondicionesResueltas;   // of CondicionesEdicion
};

struct EstadoSintaxis {
    Temporarias Temp;
    CondicionesCompiladas FiltroCompilado;
    ProgramaEdicion Edicion;
    std::string FiltroTexto;
    int16_t FiltroInvalido = 0;
    // A lower bound than the preprocessor's own on what a syntax may expand to
    // (bytes): the fuzzers keep the cost of each input small with it.
    size_t LimiteExpansion = SIZE_MAX;
    // What the last run of the preprocessor worked through, in bytes written
    // out and read by its look-ups: the tests and the benchmark bound and report
    // its work by it, whatever the load of the machine.
    size_t TrabajoPreproceso = 0;
    // The statements that the last run of the preprocessor had counted before
    // the end mark of the selection when its expansions ended (0 where it could
    // not count them): a text refused for passing the limit is refused with no
    // more than the limit built.
    size_t InstruccionesPreproceso = 0;
    // The elements that the last cut of the edition blocks out of the tables
    // syntax's prepared statements wrote or moved: bounded by the tests as
    // TrabajoPreproceso is.
    size_t TrabajoCorteEdo = 0;
};

} // namespace orva
