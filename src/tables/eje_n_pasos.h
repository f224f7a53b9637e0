// The steps of the categorical axis generator, shared by its units: the tables
// one generation builds and reads, and the step of each subcommand.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sesion/sesion.h"

namespace orva {

// Everything one generation keeps; nothing outlives the call.
struct EjeCategorico {
    Sesion& s;
    DatosEje& eje;
    bool Multiple = false;                 // type word "S": one block for every column
    std::vector<int16_t> Columnas{0};      // 1..n, the axis columns
    std::vector<std::string> Etiquetas;    // the label table: 0 the title, k the label of code k
    int32_t Acumulador = 0;                // the blank-accumulator code, 0 for none
    bool Pc = false;                       // PC in force
    std::vector<int32_t> Recodifica{0};    // value k counts as code Recodifica[k]; one entry: no REC
    std::vector<int32_t> OrdenEstructura;  // place of each code in the structure; empty when not built

    // E pairs (code, value), the EX values, the ET intervals.
    bool HayE = false;
    std::vector<double> ParesE{0};
    bool HayDefectoE = false;
    double DefectoE = 0;
    std::vector<double> ValoresEx;
    int ModoEt = 0;                        // 0 none, 1 cut points, 2 ranges
    std::vector<double> Cortes;            // mode 1
    std::vector<std::pair<double, double>> Rangos;   // mode 2
    int32_t Intervalos = 0;                // elements made by ET (after the title)

    // Price sensitivity.
    bool HayNiv = false;
    std::vector<double> Niveles;
    std::vector<double> Ocurrencias;
    bool HayVol = false;
    std::vector<int16_t> ColumnasUnidades{0};

    // Per code, the elements of block 1 that a case holding it enters.
    std::vector<std::vector<int32_t>> Mapa;
    int32_t Bloque = 0;                    // elements per block

    // A plain axis of one column one or two characters wide reads its field
    // straight from the record and decodes each field text once: CodigoDeCampo
    // by the field's bytes is the code of Mapa it enters (0 none, -1 not decoded
    // yet). Empty when the axis reads its values the general way.
    std::vector<int32_t> CodigoDeCampo;
    size_t InicioCampo = 0;                // 0-based byte of the field in the record
    int32_t AnchoCampo = 0;

    EjeCategorico(Sesion& sesion, DatosEje& e) : s(sesion), eje(e) {}
    int32_t Tope() const { return static_cast<int32_t>(Etiquetas.size()) - 1; }
    bool ConEtiqueta(double codigo) const;
};

// Stops of the pipeline: with error sets MensajeError and shows it; with box only
// shows it. Both return false, so that a step can `return ParaConError(...)`.
bool ParaConError(Sesion& s, const std::string& mensaje);
bool ParaConCaja(Sesion& s, const std::string& mensaje);

// A value list cut at its parentheses: labels at the even pieces, values at the odd.
std::vector<std::string> PiezasParentesis(const std::string& texto);
// The number of groups "label (values)" of such pieces.
int32_t GruposPiezas(const std::vector<std::string>& piezas);
// Sets the universe position p (1-based) of element k.
inline void Marca(DatosEje& eje, int32_t k, int64_t p) { eje.Meje[static_cast<size_t>(k)].Agrega(static_cast<size_t>(p)); }

// Automatic coding (A): off, and its set-up with the collection of texts.
void ApagaCodificacion(Sesion& s);
bool PreparaCodificacion(EjeCategorico& c);

// Blank marker, AB, PC, REC on the label table, and the recoding of a value.
void MarcaBlancos(EjeCategorico& c);
bool AcumuladorBlancos(EjeCategorico& c);
void PrefijosCodigo(EjeCategorico& c);
bool Recodificaciones(EjeCategorico& c);

// Nets and groups: the structure order, the groups with the code map, OX.
void OrdenDeEstructura(EjeCategorico& c);
bool Grupos(EjeCategorico& c);
void ReescribeOx(EjeCategorico& c);
int64_t BuscaHastaCorte(int64_t inicio, const std::string& texto, const std::string& buscado,
                        const std::string& cortes);

// E, EX, ET: checks, elements, label prefixes and the value of a column.
bool LeeValoresE(EjeCategorico& c);
bool ElementosIntervalos(EjeCategorico& c);
bool ElementosEx(EjeCategorico& c);
void PrefijosE(EjeCategorico& c);
void CuentaValor(EjeCategorico& c, int32_t columna, int32_t desplazamiento, double v, int64_t p);

// NIV, VOL, TES.
bool LeeNiveles(EjeCategorico& c);
bool LeeVolumen(EjeCategorico& c);
void PrefijosNivel(EjeCategorico& c);
double ReglaNivel(EjeCategorico& c, double v);

} // namespace orva
