// Inside the cleaning run: the state one run shares with the examination of the
// column rules and with the report.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cleaning/listas_codigos.h"
#include "sesion/sesion.h"
#include "syntax/condiciones.h"

namespace orva {

class InformeErrores;

// A rule's subcommands as the run reads them, prepared once per run.
struct ReglaPreparada {
    char clase = 0;                  // 'F' filter, 'Y' column rule, 'C' condition rule, 0 nothing
    bool y = false, ys = false;      // the kind is exactly "Y" / "YS"
    bool implicacion = false;        // a condition kind ending in ">"
    int32_t subcomandos = 0;         // fields 1..subcomandos, up to the first empty kind
    std::vector<std::string> tipos;  // their kinds, trimmed (index k)
    int32_t letra[26] = {};          // the last field of each letter subcommand (0 absent)
    int32_t Letra(char l) const { return letra[l - 'A']; }
    // What a column rule looks at in every case, worked out once: its columns, the
    // check each subcommand makes (index k) and each field's code list (index k).
    enum class Control : char { Otro, Unicos, Prohibidos, Suma, Debe, NoDebe };
    std::vector<int16_t> columnas;
    std::vector<Control> controles;
    std::vector<ListaConTabla> listas;
    // The same, resolved for reading (CorridaLimpieza::ResuelveCampos): the
    // columns, the valid codes of the first column's mother column, and for each
    // subcommand (index k) the other columns it names (a sum's, a transfer's targets).
    std::vector<CampoEdicion> campos;
    const ListaConTabla* validos = nullptr;
    std::vector<std::vector<CampoEdicion>> otras;
    // A rule of one-character columns that a case passes or not by their bytes
    // (no sums, no transfers, no exclusive codes): what each byte is to it, blank,
    // a code it takes (one that may repeat, in its M list), or anything else,
    // which the full examination reads; and what it asks of several columns.
    enum Byte : uint8_t { Valido = 1, Blanco = 2, Otro = 4, Repetible = 8 };
    bool directa = false;
    bool sinVacios = false, sinHuecos = false, sinRepetidos = false;
    std::array<uint8_t, 256> bytes{};
};

// How the run ended (Sigue: it goes on).
enum class FinCorrida { Sigue, Falla, Error, Esc };

struct CorridaLimpieza {
    CorridaLimpieza(Sesion& sesion, const ReglasLimpieza& reglas, int16_t m) : s(sesion), r(reglas), modo(m) {}

    Sesion& s;
    const ReglasLimpieza& r;
    int16_t modo;
    int32_t regla = 0;                 // the rule examined
    std::string pila = "1";            // the filter levels: "1" the whole file, then one per open level
    std::vector<int32_t> etiquetas;    // the rule whose text labels each open level
    FinCorrida fin = FinCorrida::Sigue;
    InformeErrores* informe = nullptr; // mode 3
    std::vector<ReglaPreparada> preparadas;   // index: rule
    // The values of the columns of the rule examined (kept to spare allocations).
    std::vector<float> valores;
    std::vector<int16_t> destinos;        // the targets of a transfer and their values
    std::vector<float> valoresDestino;
    // The valid codes of each mother column, built the first time a rule needs them.
    struct Validos {
        std::vector<float> codigos;
        ListaConTabla lista;
    };
    std::vector<std::unique_ptr<Validos>> validos;
    int32_t ceros = 0;                 // the levels of `pila` that are off
    // The columns of the rules and of the conditions, resolved once for the cases
    // read while what resolved them (the record's shape, the temporaries, the
    // rotation) stays as it was; an edition run for a case may change that.
    CamposCondiciones camposCondiciones;
    std::array<int64_t, 7> clave{-1};

    // Resolves the columns anew when what they were resolved for has changed.
    void ResuelveCampos();
    bool Condicion(int16_t k) { return EvaluaCondicion(s, k, s.Limpieza.CondicionesLimpieza, camposCondiciones); }

    bool HayCero() const { return ceros > 0; }
    // The syntax line of the rule examined.
    std::string LineaSintaxis() const;
    // A failed check: message, column shown and the field whose prefix and own
    // column apply (-1 none). True when the run ends here (modes 0 to 2).
    bool Reporta(const std::string& mensaje, int32_t columna, int32_t campo);
    // True (and the run ends) when a called routine left an error text.
    bool HayError() {
        if (s.MensajeError.empty()) return false;
        fin = FinCorrida::Error;
        return true;
    }
};

// Examines column rule `regla` for the current case (filters already applied).
void ExaminaReglaColumnas(CorridaLimpieza& c);
// Works out what column rule i looks at in every case (ReglaPreparada's columns,
// checks and lists); its kinds must be read already.
void PreparaReglaColumnas(const ReglasLimpieza& r, int32_t i, ReglaPreparada& p);

// A number of a message: the shortest text of its single-precision value.
std::string NumeroMensaje(double valor);

} // namespace orva
