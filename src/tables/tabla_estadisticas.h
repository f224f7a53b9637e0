// The parts of the table text beyond counts: the lines of statistic cells, the
// rows of averages, the significance tests with their marks, the row of z
// values between two categories and the note row.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tables/opciones.h"

namespace orva {

struct Sesion;
struct DatosEje;
struct Acumuladores;

// ---- Significance tests ----

// The critical values of z for 80, 90, 95 and 99 % (two-sided or directional).
struct ValoresCriticos {
    double z80, z90, z95, z99;
};

// What one build's tests found: the test chosen and one mark per cell.
struct PruebasSignificacion {
    int16_t Modo = 0;             // ModoTest of this build
    int32_t Niveles = 0;          // 909599, 809095, 9599, 9095, 8090; 0 without a test
    bool Direccional = false;
    ValoresCriticos Criticos{};
    std::vector<char> Letras;     // per X element (mode 2), '\0' = none
    int32_t nY = 0;
    std::vector<std::string> Marcas;   // (x, y) at x * (nY + 1) + y

    std::string& Marca(int32_t x, int32_t y) { return Marcas[static_cast<size_t>(x) * (nY + 1) + y]; }
    const std::string& Marca(int32_t x, int32_t y) const {
        return Marcas[static_cast<size_t>(x) * (nY + 1) + y];
    }
    // Whether the written cell gets the highlighting marker "*DF".
    bool Resaltada(int32_t x, int32_t y) const;
};

// Reads TEST into a mode, a level set and the critical values ("D" makes it directional).
PruebasSignificacion SeleccionaTest(const std::string& test);

// The z statistic of X element nx against X element nxx (nxx > 0), or against
// the rest of X element -nxx (nxx <= 0), in Y element ny, from Casilleros and
// BaseMinimaTest: proportions in count cells, means in statistic cells.
// -1 when the comparison cannot be tested; 0 after an arithmetic failure.
float TestZ(const Sesion& s, int32_t nx, int32_t nxx, int32_t ny);

// Chooses the test from TEST and BASETEST (setting ModoTest and BaseMinimaTest)
// and marks every cell of the nX by nY elements.
PruebasSignificacion EjecutaTests(Sesion& s, const DatosEje& X, const OpcionesTabla& o, int32_t nX, int32_t nY);

// The row of z values between two categories named by TESTC, written after
// row `r` over the shown columns; returns the last row written.
int32_t EscribeFilaZ(Sesion& s, const DatosEje& Y, const std::string& testc, const std::vector<bool>& columnas,
                     int32_t nY, int32_t r);

// The note row naming the test and its levels, after row `r`; returns the last row written.
int32_t EscribeNotaTest(Sesion& s, const PruebasSignificacion& p, int16_t notas, int32_t r);

// ---- Statistic cells and rows of averages ----

// The lines of the statistic cell of Y element i and X element j (each ended by
// a line feed) for the digits of BMD, in the statistics `formato`; `marca`, when
// not null, follows the mean.
std::string LineasEstadistica(const Acumuladores& C, int32_t j, int32_t i, const std::string& bmd,
                              const std::string& formato, const std::string* marca);

// The sums of the counted rows of each X element, kept while the rows are written.
struct SumasPromedio {
    std::vector<int32_t> Filas;        // per X element: counted rows
    std::vector<float> Ponderadas;     // sum of weighted counts
    std::vector<float> Simples;        // sum of unweighted counts

    explicit SumasPromedio(int32_t nX = 0) : Filas(nX + 1), Ponderadas(nX + 1), Simples(nX + 1) {}
    void Suma(const Acumuladores& C, int32_t j, int32_t i);
};

// The rows of average mentions and of average percentages after row `r`, when
// PM asks for them and the counted rows do not add up to the base; returns
// the last row written.
int32_t EscribeFilasPromedio(Sesion& s, const SumasPromedio& sumas, const OpcionesTabla& o,
                             const std::vector<bool>& columnas, int32_t r);

} // namespace orva
