/*
 * Gives a read cell's visible text; a number is formatted into the caller's string, which must
 * outlive the view.
 */
#include "libro/fila_leida.h"

#include "libro/libro_formato.h"

namespace orva {

std::string_view CeldaLeida::Mostrado(std::string& numeroMostrado) const {
    if (tipo == TipoValor::Numero) {
        numeroMostrado = TextoConFormato(numero, formato, fechas1904);
        return numeroMostrado;
    }
    return tipo == TipoValor::Texto ? texto : std::string_view();
}

} // namespace orva
