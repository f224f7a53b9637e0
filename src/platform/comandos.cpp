#include "platform/comandos.h"

#include <exception>
#include <new>
#include <stdexcept>

#include "platform/archivos.h"
#include "platform/interaccion.h"

namespace orva {

namespace {

// The cause in the user's words. The program's own failures say it in
// Spanish; the library's checks of a program fault (an index out of range)
// speak English and are told as what they are.
std::string Causa(std::exception_ptr e) {
    try {
        std::rethrow_exception(e);
    } catch (const std::bad_alloc& x) {
        return TextoExcepcion(x);
    } catch (const std::length_error& x) {
        return TextoExcepcion(x);
    } catch (const std::logic_error& x) {
        return std::string("error interno del programa (") + x.what() + ")";
    } catch (const std::exception& x) {
        return TextoExcepcion(x);
    } catch (...) {
        return "error inesperado";
    }
}

} // namespace

void AvisaFallaComando(Interaccion& ui, const std::string& comando) noexcept {
    try {
        const std::string causa = Causa(std::current_exception());
        ui.Mensaje(comando.empty() ? "Error: " + causa : "Error en " + comando + ": " + causa, Botones::Aceptar,
                   Icono::Critico);
    } catch (...) {
        // Not even the box could be made (memory still short): the command ends all the same.
    }
}

void EjecutaComando(Interaccion& ui, const std::string& comando, const std::function<void()>& orden) noexcept {
    try {
        orden();
    } catch (...) {
        AvisaFallaComando(ui, comando);
    }
}

} // namespace orva
