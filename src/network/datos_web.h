// The web-data response: fixed-length case records framed by a HEADER record
// (the record length) and a TRAILER record (line count, character total and the
// sums of the character codes at odd and even positions), then TIEMPOS.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace orva {

// Result codes of the check, as the download dialog turns them into messages.
enum ResultadoVerificacion : int32_t {
    VerificacionCorrecta = 0,
    RespuestaHtml = 50,
    SinCabecera = 100,
    LargoDeLinea = 200,
    LineaDesconocida = 300,
    CuentaDeLineas = 400,
    TotalDeCaracteres = 500,
    SumaImpares = 600,
    SumaPares = 700,
};

// The next line of a response from `desde` on (split at LF, a CR before it
// dropped); `desde` moves past it. Call while desde < respuesta.size().
std::string_view SiguienteLineaDatosWeb(std::string_view respuesta, size_t& desde);
// A data line: its first six characters are digits.
bool EsLineaDeDatosWeb(std::string_view linea);

// Checks a response. `cede` runs before each line; when it answers true the
// check stops (its result is then not to be used). A response must carry its
// TRAILER before it ends or before TIEMPOS (otherwise the line count cannot be
// proved: CuentaDeLineas); numbers that do not read as whole numbers fail with
// the code of their field. On success `probado` (when given) is the length of
// the part the TRAILER proved, its own line included: only that part holds cases.
int32_t VerificaDatosWeb(std::string_view respuesta, const std::function<bool()>& cede = {},
                         size_t* probado = nullptr);

} // namespace orva
