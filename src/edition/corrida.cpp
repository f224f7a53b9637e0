// The edition run: the run text, the cache of the prepared program, and the
// cutting of edition blocks out of another process's statements.
#include "edition/edicion.h"

#include <algorithm>
#include <deque>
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
    size_t largo = 0;
    for (const std::string& c : comandos) largo += c.size() + 2;
    std::string t;
    t.reserve(largo + 3);   // and the key's end a run without own statements adds
    for (size_t i = 0; i < comandos.size(); ++i) {
        if (i) t += "\r\n";
        t += comandos[i];
    }
    return t;
}

// Whether `comando`, with the character `marca` read as a blank, is `palabra`
// (upper case, no blanks) when trimmed, in either case; read in place: every
// statement of a text is tried, and few are marks.
bool EsMarcador(std::string_view comando, char marca, std::string_view palabra) {
    auto blanco = [marca](char c) { return c == ' ' || c == marca; };
    // Most statements are told by their first character (only its own letter
    // in lower case upper-cases into a letter of the word).
    if (!comando.empty() && !blanco(comando[0]) && comando[0] != palabra[0] && comando[0] != palabra[0] + ('a' - 'A'))
        return false;
    size_t a = 0, b = comando.size();
    while (a < b && blanco(comando[a])) ++a;
    while (b > a && blanco(comando[b - 1])) --b;
    return IgualesSinMayusculas(comando.substr(a, b - a), palabra);
}

} // namespace

namespace {

// `propio`: `SintaxisEdicion` itself, where the caller gives it up.
void CorreEdicion(Sesion& s, const std::string& SintaxisEdicion, std::string* propio) {
    const CajaSintaxis& caja = s.Ventana.Cajas[CajaEdicion];
    const std::string& texto = SintaxisEdicion.empty() ? caja.Text : SintaxisEdicion;
    if (SintaxisEdicion.empty()) {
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
    const size_t largoPropio = texto.size();
    // With room for the selection's marks, which the preparation then puts in place.
    const size_t largo = inicio.size() + texto.size() + 4, marcas = 16;
    std::string corrida;
    if (propio == &texto && propio->capacity() >= largo + marcas) {
        // The edition text given up, with room for the rest: it becomes the
        // run's text where it stands (a text of megabytes is not copied).
        corrida = std::move(*propio);
        corrida.insert(0, "\r\n", 2);
        corrida.insert(0, inicio);
    } else {
        corrida.reserve(largo + marcas);
        corrida += inicio;
        corrida += "\r\n";
        corrida += texto;
    }
    if (propias) corrida += "\r\n";
    // The run's text holds the edition text from here on.
    if (propio) std::string().swap(*propio);
    // Every "!" is a comment sign here ("¡" is one character too).
    std::replace(corrida.begin(), corrida.end(), '!', "¡"[0]);

    // An empty edition text selects nothing; the preprocessor would read a
    // selection of length 0 as the whole text, so the run then has no own statements.
    // Prepared in place, and written out only when the run goes on: a text of
    // a million lines is refused without a string for each.
    // The prepared text goes once its statements are written out.
    std::vector<std::string> comandos;
    int16_t primera = 0, ultima = 0;
    {
        ComandosPreparados preparados;
        PreparaComandos(s, std::move(corrida), static_cast<long>(inicio.size() + 2),
                        propias ? static_cast<long>(largoPropio + 2) : 0L, preparados);
        if (!s.MensajeError.empty()) {
            s.UI->Mensaje(s.MensajeError);
            return;
        }
        preparados.Escribe(comandos);
        primera = preparados.primeraMarca;
        ultima = preparados.ultimaMarca;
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
        p.TextoPreparado = s.MensajeError.empty() ? std::move(unido) : std::string();
        s.Sintaxis.Temp.CasoCalculado.assign(
            static_cast<size_t>(RedondeaPar(s.Proyecto.NumCasos)) + 1, false);
        s.Proyecto.EdicionDesactualizada = 0;
    }
    EjecutaProgramaEdicion(s);
}

} // namespace

namespace {

void EjecutaEdicionDe(Sesion& s, const std::string& SintaxisEdicion, std::string* propio) {
    try {
        CorreEdicion(s, SintaxisEdicion, propio);
    } catch (const std::exception& e) {
        // An I/O failure (the header or the data file) ends the run like any error.
        s.MensajeError = TextoExcepcion(e);
    }
}

} // namespace

void EjecutaEdicion(Sesion& s, const std::string& SintaxisEdicion) { EjecutaEdicionDe(s, SintaxisEdicion, nullptr); }

void EjecutaEdicion(Sesion& s, std::string&& SintaxisEdicion) { EjecutaEdicionDe(s, SintaxisEdicion, &SintaxisEdicion); }

namespace {

// The walk of ExtraeBloquesEdo, one statement at a time.
class BloquesEdo {
public:
    // The text goes behind a leading comment line, taken off again when nothing follows it.
    explicit BloquesEdo(std::string& salida) : salida_(salida) { salida_ = kCabecera; }
    // A block is open: every statement up to its end belongs to it.
    bool Abierto() const { return abierto_; }
    // Reads the next statement: its block's marks and the statements inside
    // it go, each left as one blank (true), those inside into the edition text.
    bool Lee(std::string_view comando) {
        if (EsMarcador(comando, '\x01', "EDO")) {
            abierto_ = true;
            palabra_ = "EDO";
            return true;
        }
        if (!abierto_) return false;
        // The selection marks hold no command: a block that runs past one (left
        // open, or opened in the Inicio) leaves it where the caller looks for it.
        if (comando == "\x01" || comando == "\x02") return false;
        for (const char* fin : {"FINEDO", "FINED"})
            if (EsMarcador(comando, '\x02', fin)) {
                abierto_ = false;
                palabra_ = fin;
                return true;
            }
        palabra_ = nullptr;
        salida_ += comando;
        salida_.append("\r\n", 2);
        return true;
    }
    // The statement as Lee leaves it: a mark loses its word, any other is a blank.
    void Deja(std::string& comando) const {
        if (palabra_) comando = Reemplaza(Mayusculas(comando), palabra_, " ");
        else comando.assign(1, ' ');
    }
    std::string& Termina() {
        if (salida_ == kCabecera) salida_.clear();
        return salida_;
    }
    // Room for the statements of a run of `largo` characters, each of which may
    // go into the edition text with its line end: a million of them are not
    // copied again and again as the text grows.
    void Reserva(size_t largo) {
        const size_t falta = salida_.size() + 2 * largo + 2;
        if (salida_.capacity() < falta) salida_.reserve(std::max(falta, 2 * salida_.capacity()));
    }

private:
    static constexpr const char* kCabecera = "!\r\n";
    std::string& salida_;
    bool abierto_ = false;
    const char* palabra_ = nullptr;   // the mark the last statement read was
};

// A run that a block reaches into, cut into runs of its statements that stay
// and runs of those that the blocks take, each read as a blank: no statement
// of a run is ever written on its own.
template <class F>
void CortaTramo(ComandosPreparados& c, const std::string& tramo, BloquesEdo& bloques, F&& agrega) {
    const char* desde = nullptr;
    const char* hasta = nullptr;
    size_t cuantas = 0;
    bool blancos = false;
    auto cierra = [&] {
        if (!desde) return;
        agrega(c.apartadas.Parte(std::string_view(desde, static_cast<size_t>(hasta - desde)), cuantas, blancos));
    };
    std::string auxiliar;
    bloques.Reserva(tramo.size());
    c.apartadas.RecorreEnTexto(tramo, c.comas, auxiliar, [&](std::string_view comando, std::string_view cruda) {
        const bool toma = bloques.Lee(comando);
        if (desde && toma != blancos) {
            cierra();
            desde = nullptr;
        }
        if (!desde) {
            desde = cruda.data();
            cuantas = 0;
            blancos = toma;
        }
        hasta = cruda.data() + cruda.size();
        ++cuantas;
        return true;
    });
    cierra();
}

} // namespace

std::string& ExtraeBloquesEdo(std::vector<std::string>& comandos, std::string& salida) {
    BloquesEdo bloques(salida);
    for (size_t i = 1; i < comandos.size(); ++i)
        if (bloques.Lee(comandos[i])) bloques.Deja(comandos[i]);
    return bloques.Termina();
}

namespace {

// Where a block reaches into a run, the elements are written anew, once, from
// there on. They are written where the list stands while what the cut runs
// add fits in the list's spare room: each goes to the first place already
// read, the rest waiting in a queue until a place is free. Where the cuts add
// more, the list is written into one of its own from there on.
class ListaCortada {
public:
    explicit ListaCortada(std::vector<std::string>& l) : l_(l), holgura_(l.capacity() - l.size()) {}
    bool Empezada() const { return empezada_; }
    size_t Escritas() const { return escritas_; }
    // Elements before `k` stay as they are.
    void Empieza(size_t k) {
        empezada_ = true;
        libre_ = escritas_ = k;
    }
    void Agrega(std::string e) {
        ++escritas_;
        if (aparte_) return nueva_.push_back(std::move(e));
        cola_.push_back(std::move(e));
        if (cola_.size() > holgura_) Aparta();
    }
    // Element `k` is read: its place may take the next one.
    void Leida(size_t k) {
        for (; !aparte_ && !cola_.empty() && libre_ <= k; ++libre_) {
            l_[libre_] = std::move(cola_.front());
            cola_.pop_front();
        }
    }
    void Termina() {
        if (aparte_) {
            l_ = std::move(nueva_);
            return;
        }
        l_.resize(libre_);
        for (; !cola_.empty(); cola_.pop_front()) l_.push_back(std::move(cola_.front()));
    }

private:
    void Aparta() {
        nueva_.reserve(l_.size() + 16);
        std::move(l_.begin(), l_.begin() + static_cast<long>(libre_), std::back_inserter(nueva_));
        for (; !cola_.empty(); cola_.pop_front()) nueva_.push_back(std::move(cola_.front()));
        aparte_ = true;
    }
    std::vector<std::string>& l_;
    const size_t holgura_;
    bool empezada_ = false, aparte_ = false;
    size_t libre_ = 0, escritas_ = 0;
    std::deque<std::string> cola_;
    std::vector<std::string> nueva_;
};

} // namespace

std::string& ExtraeBloquesEdo(ComandosPreparados& c, std::string& salida) {
    BloquesEdo bloques(salida);
    ListaCortada escritos(c.elementos);
    size_t primera = c.elementoPrimera, ultima = c.elementoUltima;
    const size_t elementos = c.Elementos();
    auto agrega = [&](std::string e) {
        escritos.Agrega(std::move(e));
        ++c.trabajo;
    };
    for (size_t k = 1; k < elementos; ++k) {
        std::string& e = c.elementos[k];
        if (escritos.Empezada()) {
            if (k == c.elementoPrimera) primera = escritos.Escritas();
            if (k == c.elementoUltima) ultima = escritos.Escritas();
        }
        // A run is cut only where a block reaches into it: one open before it,
        // or one that one of its statements opens (the statements of a run are
        // trimmed and hold no mark: only one that begins with an "E" can).
        bool toca = !c.EsTramo(k) || bloques.Abierto();
        if (!toca)
            c.RecorreElemento(k, [](char l) { return l == 'E' || l == 'e'; },
                              [&](std::string_view st) { return !(toca = EsMarcador(st, '\x01', "EDO")); });
        if (!c.EsTramo(k)) {
            if (bloques.Lee(e)) bloques.Deja(e);
            if (escritos.Empezada()) agrega(std::move(e));
        } else if (toca) {
            if (!escritos.Empezada()) escritos.Empieza(k);
            const std::string tramo = std::move(e);
            CortaTramo(c, tramo, bloques, agrega);
        } else if (escritos.Empezada()) {
            agrega(std::move(e));
        }
        escritos.Leida(k);
    }
    if (escritos.Empezada()) {
        escritos.Termina();
        c.elementoPrimera = primera;
        c.elementoUltima = ultima;
    }
    return bloques.Termina();
}

} // namespace orva
