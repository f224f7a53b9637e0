// The value coding of fields: decoding a column, temporary or special variable
// of the current case into a number, encoding a number into a field of the
// record buffer or into a temporary, and the text of a code for display.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "records/estructura.h"
#include "records/registros.h"
#include "records/valores.h"
#include "sesion/sesion.h"

namespace orva {

// The value of a column, temporary or special variable for the current case.
// Bad field contents become special values; only a column out of range gives a
// message (shown at once and left in MensajeError) and the result 0.
double ValorColumnaGeneral(Sesion& s, int16_t columna);

// The value of a one-character field holding a code or a blank; false for any
// other character (the general rules then read it).
inline bool ValorCaracterSimple(const Sesion& s, char caracter, double& valor) {
    const unsigned char ch = static_cast<unsigned char>(caracter);
    if (const int16_t p = s.PosicionAlfabeto[ch]) {
        valor = p;
        return true;
    }
    if (ch != ' ') return false;
    valor = ValorVacio;
    return true;
}

// ValorColumnaGeneral, with the reads of every case (a one-character column or a
// temporary, without rotation or automatic coding) taken here, inline.
inline double ValorColumna(Sesion& s, int16_t columna) {
    if (columna >= 1 && s.Tablas.RotacionActual == 1) {
        const int columnas = NumColumnasEntero(s);
        if (columna <= columnas) {
            if (s.Tablas.AnchoAutomatico <= 0 && LongitudCampo(s, columna) == 1) {
                const std::string_view registro = RegistroEnCurso(s);
                const size_t inicio = static_cast<size_t>(columna) + 3;
                double v;
                if (inicio < registro.size() && ValorCaracterSimple(s, registro[inicio], v)) return v;
            }
        } else if (columna <= columnas + s.Sintaxis.Temp.NumTemporarias) {
            const auto& valores = s.Sintaxis.Temp.ValoresTemporarias;
            const size_t t = static_cast<size_t>(columna - columnas);
            const int32_t caso = s.Proyecto.CasoActual;
            if (t >= valores.size() || caso < 0 || static_cast<size_t>(caso) >= valores[t].size()) return ValorVacio;
            return valores[t][static_cast<size_t>(caso)];
        }
    }
    return ValorColumnaGeneral(s, columna);
}

// The value of a field's text `t` of `w` columns, by the rules of the code
// alphabet and the special values (what ValorColumna reads from a data column).
double DecodificaCampo(const Sesion& s, std::string_view t, int w);

// Writes a value into a field of RegistroActual (only in modes Edición and
// Limpieza; not to the file: the caller writes the record) or into a temporary
// for CasoActual. Sets MensajeError and leaves the record unchanged on refusal.
void GrabaValorColumnaGeneral(Sesion& s, float columna, float valor, int16_t decimales);
// GrabaValorColumnaGeneral, with the writes of every case (a code or a blank into
// a one-character column, a value into a temporary) taken on their own.
void GrabaValorColumna(Sesion& s, float columna, float valor, int16_t decimales);

// A column number as a run of the edition will read and write it, worked out once
// (`columna` as its instruction holds it): the shortcuts ValorCampo and
// GrabaValorCampo take hold only while rotation, automatic coding, the mode, the
// structure and the temporaries stay as they are now.
CampoEdicion ResuelveCampo(const Sesion& s, float columna);

// ValorColumna of a resolved column for the current case (RegistroActual).
inline double ValorCampo(Sesion& s, const CampoEdicion& c) {
    if (c.lectura == CampoEdicion::Caracter) {
        const std::string& registro = s.Proyecto.RegistroActual;
        double v;
        if (c.lugar < registro.size() && ValorCaracterSimple(s, registro[c.lugar], v)) return v;
    } else if (c.lectura == CampoEdicion::Temporaria) {
        const auto& valores = s.Sintaxis.Temp.ValoresTemporarias[c.lugar];
        const int32_t caso = s.Proyecto.CasoActual;
        return caso >= 0 && static_cast<size_t>(caso) < valores.size() ? valores[static_cast<size_t>(caso)] : ValorVacio;
    }
    return ValorColumnaGeneral(s, static_cast<int16_t>(c.columna));
}

// GrabaValorColumna into a resolved column.
inline void GrabaValorCampo(Sesion& s, const CampoEdicion& c, float valor, int16_t decimales) {
    if (c.escritura == CampoEdicion::Caracter) {
        std::string& registro = s.Proyecto.RegistroActual;
        if (c.lugar < registro.size() && decimales <= 0) {
            if (valor == static_cast<float>(ValorVacio)) {
                registro[c.lugar] = ' ';
                return;
            }
            const int codigo = valor >= 1 && valor <= LargoAlfabeto ? static_cast<int>(valor) : 0;
            if (codigo > 0 && static_cast<float>(codigo) == valor) {
                registro[c.lugar] = s.Ventana.AlfabetoCodigos[static_cast<size_t>(codigo) - 1];
                return;
            }
        }
    } else if (c.escritura == CampoEdicion::Temporaria) {
        auto& valores = s.Sintaxis.Temp.ValoresTemporarias[c.lugar];
        const int32_t caso = s.Proyecto.CasoActual;
        if (caso >= 0 && static_cast<size_t>(caso) < valores.size()) {
            valores[static_cast<size_t>(caso)] = valor;
            return;
        }
    }
    GrabaValorColumnaGeneral(s, c.columna, valor, decimales);
}

// The text of a code for a field as wide as the format (w "0" characters).
std::string FormateaCodigo(const Sesion& s, float valor, std::string_view formato);

} // namespace orva
