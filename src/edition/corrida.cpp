// The edition run: the run text, the cache of the prepared program, and the
// cutting of edition blocks out of another process's statements.
#include "edition/edicion.h"

#include <exception>

#include "platform/archivos.h"
#include "platform/numeros.h"
#include "platform/texto.h"
#include "sesion/sesion.h"
#include "edition/ejecucion.h"
#include "edition/programa.h"
#include "syntax/preprocesador.h"
#include "sesion/procesos.h"

namespace orva {

namespace {


std::string Une(const std::vector<std::string>& comandos) {
    std::string t;
    for (size_t i = 0; i < comandos.size(); ++i) {
        if (i) t += "\r\n";
        t += comandos[i];
    }
    return t;
}

// The statement with one mark character read as a blank, trimmed and upper-cased.
std::string Marcador(const std::string& comando, char marca) {
    std::string t = comando;
    for (char& c : t)
        if (c == marca) c = ' ';
    return Mayusculas(Recorta(t));
}

// Whether Marcador(comando, marca) is `palabra` (upper case, no blanks), read in
// place: every statement of a text is tried, and few are marks.
bool EsMarcador(std::string_view comando, char marca, std::string_view palabra) {
    auto blanco = [marca](char c) { return c == ' ' || c == marca; };
    size_t a = 0, b = comando.size();
    while (a < b && blanco(comando[a])) ++a;
    while (b > a && blanco(comando[b - 1])) --b;
    return IgualesSinMayusculas(comando.substr(a, b - a), palabra);
}

} // namespace

namespace {

void CorreEdicion(Sesion& s, const std::string& SintaxisEdicion) {
    const CajaSintaxis& caja = s.Ventana.Cajas[CajaEdicion];
    std::string texto = SintaxisEdicion;
    if (texto.empty()) {
        texto = caja.Text;
        if (s.Ventana.ProcesoActual == ProcesoEdicion && caja.SelLength != 0) {
            s.UI->Mensaje("La sintaxis de edición no se puede ejecutar en forma parcial",
                          Botones::Aceptar, Icono::Exclamacion);
            return;
        }
    }

    const std::string& inicio = s.Ventana.Cajas[CajaInicio].Text;
    // The selection ends with a line break of its own: the preprocessor leaves out a
    // last selected line of one character (a closing "F") when the selection stops on it.
    const bool propias = !texto.empty();
    std::string corrida = inicio + "\r\n" + texto;
    if (propias) corrida += "\r\n";
    corrida = Reemplaza(corrida, "!", "¡");

    // An empty edition text selects nothing; the preprocessor would read a
    // selection of length 0 as the whole text, so the run then has no own statements.
    std::vector<std::string> comandos;
    int16_t primera = 0, ultima = 0;
    GeneraComandos(s, corrida, static_cast<long>(inicio.size() + 2),
                   propias ? static_cast<long>(texto.size() + 2) : 0L, comandos, primera, ultima);
    if (!s.MensajeError.empty()) {
        s.UI->Mensaje(s.MensajeError);
        return;
    }

    // The key tells apart a run without own statements from one whose own
    // statements happen to be the same text.
    std::string unido = Une(comandos);
    if (!propias) unido += "\r\n\x03";

    ProgramaEdicion& p = s.Sintaxis.Edicion;
    if (s.Proyecto.EdicionDesactualizada == -1 || unido != p.TextoPreparado) {
        int desde = 1, hasta = 0;
        if (propias && primera > 0 && ultima > primera) {
            desde = primera + 1;
            hasta = ultima - 1;
        }
        if (!PreparaEdicion(s, comandos, desde, hasta)) return;
        // An error the preparation leaves for the loop to report (a list or a condition
        // that did not compile) must not be cached, or the next identical run would
        // skip the preparation and report success.
        p.TextoPreparado = s.MensajeError.empty() ? unido : std::string();
        s.Sintaxis.Temp.CasoCalculado.assign(
            static_cast<size_t>(RedondeaPar(s.Proyecto.NumCasos)) + 1, false);
        s.Proyecto.EdicionDesactualizada = 0;
    }
    EjecutaProgramaEdicion(s);
}

} // namespace

void EjecutaEdicion(Sesion& s, const std::string& SintaxisEdicion) {
    try {
        CorreEdicion(s, SintaxisEdicion);
    } catch (const std::exception& e) {
        // An I/O failure (the header or the data file) ends the run like any error.
        s.MensajeError = TextoExcepcion(e);
    }
}

namespace {

// The walk of ExtraeBloquesEdo, one statement at a time.
class BloquesEdo {
public:
    explicit BloquesEdo(std::string& salida) : salida_(salida) { salida_.clear(); }
    // A block is open: every statement up to its end belongs to it.
    bool Abierto() const { return abierto_; }
    void Lee(std::string& comando) {
        if (EsMarcador(comando, '\x01', "EDO")) {
            abierto_ = true;
            comando = Reemplaza(Mayusculas(comando), "EDO", " ");
            return;
        }
        if (!abierto_) return;
        // The selection marks hold no command: a block that runs past one (left
        // open, or opened in the Inicio) leaves it where the caller looks for it.
        if (comando == "\x01" || comando == "\x02") return;
        std::string fin = Marcador(comando, '\x02');
        if (fin == "FINEDO" || fin == "FINED") {
            abierto_ = false;
            comando = Reemplaza(Mayusculas(comando), fin, " ");
            return;
        }
        salida_ += comando;
        salida_ += "\r\n";
        comando.assign(1, ' ');
    }
    std::string& Termina() {
        if (!salida_.empty()) salida_.insert(0, "!\r\n");
        return salida_;
    }

private:
    std::string& salida_;
    bool abierto_ = false;
};

} // namespace

std::string& ExtraeBloquesEdo(std::vector<std::string>& comandos, std::string& salida) {
    BloquesEdo bloques(salida);
    for (size_t i = 1; i < comandos.size(); ++i) bloques.Lee(comandos[i]);
    return bloques.Termina();
}

std::string& ExtraeBloquesEdo(ComandosPreparados& comandos, std::string& salida) {
    BloquesEdo bloques(salida);
    for (size_t k = 1; k < comandos.Elementos(); ++k) {
        // A run is opened out only where a block reaches into it: one open before
        // it, or one that one of its statements opens (the statements of a run
        // are trimmed and hold no mark: only one that begins with an "E" can).
        if (comandos.EsTramo(k)) {
            bool toca = bloques.Abierto();
            if (!toca)
                comandos.RecorreElemento(
                    k, [](char c) { return c == 'E' || c == 'e'; },
                    [&](std::string_view c) { return !(toca = EsMarcador(c, '\x01', "EDO")); });
            if (!toca) continue;
            comandos.Despliega(k);
        }
        bloques.Lee(comandos.elementos[k]);
    }
    return bloques.Termina();
}

} // namespace orva
