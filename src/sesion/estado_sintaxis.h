// State of the syntax engine: the temporaries of the edition language and the
// global filter cache.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orva {

struct Temporarias {
    int16_t NumTemporarias = 0;
    std::vector<std::string> TitulosTemporarias{""};      // 0..NumTemporarias
    // ValoresTemporarias[t][case], t 0..NumTemporarias, case 0..NumCasos.
    std::vector<std::vector<float>> ValoresTemporarias{std::vector<float>{}};
    std::vector<std::string> NombresTemporarias{""};      // 0..k+1, k+1 the empty sentinel
    std::vector<int16_t> InicioTemporaria{0};             // 0..k+1
    std::vector<bool> CasoCalculado;                      // 0..NumCasos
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
    std::vector<bool> PilaFiltroEdicion;   // 0..NumCondicionesContadas
    int16_t NivelFiltro = 0;
    std::string RegistroLeido;
    std::vector<float> ListaTrabajo;       // AGR's working list, reused from case to case
};

struct EstadoSintaxis {
    Temporarias Temp;
    ProgramaEdicion Edicion;
    std::string FiltroTexto;
    int16_t FiltroInvalido = 0;
};

} // namespace orva
