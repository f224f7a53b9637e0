// The dispatch table of the edition commands and the steps they share.
#include "edition/comandos.h"

#include <array>

#include "platform/numeros.h"
#include "platform/texto.h"
#include "records/registros.h"
#include "records/valores.h"
#include "sesion/sesion.h"

namespace orva {

namespace {

struct EntradaComando {
    std::string_view palabra;
    ComandoEdicion ejecuta;
};

// One line per command; each command lives in its own unit.
constexpr std::array kComandos{
    EntradaComando{"AGR", EjecutaAGR},
    EntradaComando{"CAT", EjecutaCAT},
    EntradaComando{"DER", EjecutaDER},
    EntradaComando{"IZQ", EjecutaIZQ},
    EntradaComando{"BAJ", EjecutaBAJ},
    EntradaComando{"EXN", EjecutaEXN},
    EntradaComando{"VAL", EjecutaVAL},
    EntradaComando{"COL", EjecutaCOL},
    EntradaComando{"SUM", EjecutaSUM},
    EntradaComando{"MED", EjecutaMED},
    EntradaComando{"FIJ", EjecutaFIJ},
    EntradaComando{"BIN", EjecutaBIN},
    EntradaComando{"COC", EjecutaCOC},
    EntradaComando{"PRO", EjecutaPRO},
    EntradaComando{"YPL", EjecutaYPL},
    EntradaComando{"MXM", EjecutaMXM},
    EntradaComando{"MAX", EjecutaMAX},
};

} // namespace

ComandoEdicion BuscaComandoEdicion(std::string_view palabra) {
    for (const auto& e : kComandos)
        if (e.palabra == palabra) return e.ejecuta;
    return nullptr;
}

bool AceptaVersionRestringida(Sesion& s, const std::string& enunciado,
                              const std::string& restriccion, const std::string& aceptacion) {
    const int16_t modo = s.Ventana.ProcesoActual;
    if (modo != 1 && modo != 5) return true;
    std::vector<std::string> partes = Divide(s.Proyecto.VersionProyecto, ".");
    if (partes.size() < 2 || Val(partes[0]) != 6 || Val(partes[1]) != 12) return true;
    // Asked of a 6.12 version below 27, or of a bare "6.12.27"; never of a later third
    // part, so that the answer never lowers the version a project already requires.
    const double tercera = partes.size() > 2 ? Val(partes[2]) : 0;
    if (!(tercera < 27 || (tercera == 27 && partes.size() < 4))) return true;

    s.Proyecto.EdicionDesactualizada = -1;
    if (s.UI->Mensaje(enunciado + "\n" + restriccion + "\n" + aceptacion, Botones::AceptarCancelar) !=
        Respuesta::Aceptar)
        return false;
    s.Proyecto.VersionProyecto = "6.12.27.1";
    GrabaTextoCabecera(s, PosVersion, RellenaTexto("versión " + s.Proyecto.VersionProyecto, AnchoVersion));
    return true;
}

} // namespace orva
