#include "syntax/temporarias.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/numeros.h"
#include "platform/texto.h"
#include "records/registros.h"
#include "records/valores.h"

namespace orva {

namespace {

// The reason a name cannot be declared, "" when it can.
std::string NombreNoPermitido(const Sesion& s, const std::string& nombre, const std::string& comando) {
    const std::string& delimitadores = s.Ventana.DelimitadoresNombre;
    for (char ch : nombre)
        if (delimitadores.find(ch) != std::string::npos)
            return std::string("[").append(1, ch).append("] Caracter no permitido en\n").append(comando);
    if (EsNumerico(nombre)) return "[" + nombre + "] EL NOMBRE DE UNA VARIABLE NO PUEDE SER UN NÚMERO";
    const auto& e = s.Proyecto.Estructura;
    const std::string buscado = Recorta(nombre);
    for (size_t i = 1; i < e.ColumnasConNombre.size(); ++i) {
        const int16_t c = e.ColumnasConNombre[i];
        if (c < 0 || static_cast<size_t>(c) >= e.NombreColumna.size()) continue;
        const std::string nombreColumna = Recorta(e.NombreColumna[static_cast<size_t>(c)]);
        // A column without a name has no name to collide with.
        if (!nombreColumna.empty() && IgualesSinMayusculas(nombreColumna, buscado))
            return nombre + " : nombre usado para la columna " + TextoEntero(c);
    }
    return "";
}

} // namespace

void VaciaTemporarias(Sesion& s) {
    auto& t = s.Sintaxis.Temp;
    t.NumTemporarias = 0;
    t.TitulosTemporarias.assign(1, "");
    t.ValoresTemporarias.resize(1);
    t.NombresTemporarias.assign(1, "");
    t.InicioTemporaria.assign(1, 0);
}

void DeclaraTemporarias(Sesion& s, const std::vector<std::string>& comandos) {
    s.MensajeError.clear();
    auto& t = s.Sintaxis.Temp;
    // The value arrays of the last declaration are filled again rather than made
    // anew: each run of the edition declares its temporaries, and fresh arrays of
    // a value per case cost the run more than its instructions on a large file.
    std::vector<ValoresPorCaso> anteriores = std::move(t.ValoresTemporarias);
    VaciaTemporarias(s);
    const size_t casos = static_cast<size_t>(std::max(0L, std::lround(s.Proyecto.NumCasos))) + 1;
    // Temporaries are addressed as columns, which are 16-bit numbers.
    const long maximo = std::numeric_limits<int16_t>::max() - NumColumnasEntero(s);

    for (const std::string& comando : comandos) {
        if (Mayusculas(comando.substr(0, 4)) != "DEC ") continue;
        const std::string declaracion = Recorta(Medio(comando, 4));
        std::string nombre = declaracion.substr(0, declaracion.find(' '));
        double cuantas = 1;
        if (size_t parentesis = nombre.find('('); parentesis != std::string::npos) {
            // The count runs from "(" to the character before the last one, the ")" that closes it.
            const size_t largo = nombre.size() >= parentesis + 2 ? nombre.size() - parentesis - 2 : 0;
            cuantas = RedondeaPar(Val(nombre.substr(parentesis + 1, largo)));
            nombre.erase(parentesis);
        }
        if (std::string e = NombreNoPermitido(s, nombre, comando); !e.empty()) {
            s.MensajeError = e;
            break;
        }
        if (cuantas <= 0) continue;
        if (cuantas > maximo - t.NumTemporarias) {
            s.MensajeError = "[" + nombre + "] Demasiadas variables temporarias en\n" + comando;
            break;
        }
        t.NombresTemporarias.push_back(nombre);
        t.InicioTemporaria.push_back(static_cast<int16_t>(t.NumTemporarias + 1));
        for (long k = 0; k < static_cast<long>(cuantas); ++k) {
            ++t.NumTemporarias;
            t.TitulosTemporarias.push_back(k == 0 ? declaracion : "titulo (0)");
            ValoresPorCaso valores;
            if (anteriores.size() > 1) {
                valores = std::move(anteriores.back());
                anteriores.pop_back();
            }
            valores.assign(casos, static_cast<float>(ValorVacio));
            t.ValoresTemporarias.push_back(std::move(valores));
        }
    }
    t.NombresTemporarias.push_back("");
    t.InicioTemporaria.push_back(static_cast<int16_t>(t.NumTemporarias + 1));
}

} // namespace orva
