// The sequencer syntax: column statements (columns, names, ranges and separator
// tokens; each statement a group), blocks between CG and FG that are ignored, and
// the keyboard settings TAB, PARAR, ATRAS, ENTRAR and REDNUM.
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "dataeditor/secuencia.h"
#include "dataeditor/secuencia_interna.h"
#include "platform/numeros.h"
#include "platform/texto.h"
#include "project/etiquetas.h"
#include "records/registros.h"
#include "sesion/sesion.h"
#include "syntax/listas.h"
#include "syntax/preprocesador.h"
#include "syntax/referencias.h"

namespace orva {

namespace {

// Values of the list parser below this are its special markers, not separators.
constexpr double kMarcasEspeciales = -99990;

bool EsLetraAscii(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The separator characters that a token stands for, or false when it is no separator token.
bool CaracteresSeparador(Sesion& s, const std::string& ficha, std::string& caracteres) {
    if (ficha.size() == 1 && !(ficha[0] >= '1' && ficha[0] <= '9') && !EsLetraAscii(ficha[0])) {
        caracteres = ficha;
        return true;
    }
    if (ficha.size() > 1 && ficha[0] == '*') {
        caracteres = ficha.substr(1);
        ResuelveReferencias(s, caracteres);
        caracteres = Recorta(caracteres);
        return true;
    }
    return false;
}

// The statement with its separator tokens written as negated character codes,
// each separator ended by a blank (-32); "0" is a blank alone.
std::string ReescribeSeparadores(Sesion& s, const std::string& sentencia) {
    std::string r;
    for (const std::string& ficha : Fichas(sentencia)) {
        std::string caracteres;
        if (ficha == "0") {
            r += " -32";
        } else if (CaracteresSeparador(s, ficha, caracteres)) {
            for (char c : caracteres) r += " -" + TextoEntero(static_cast<unsigned char>(c));
            r += " -32";
        } else {
            r += " " + ficha;
        }
    }
    return r;
}

// One column statement, one group; false when it stops the parse (message set).
bool LeeSentenciaColumnas(Sesion& s, const std::string& sentencia) {
    std::vector<double> valores;
    LeeLista(s, 1, ReescribeSeparadores(s, sentencia), valores);
    const auto n = static_cast<size_t>(valores[0]);
    const double columnas = NumColumnasEntero(s);
    SecuenciaEditor& q = s.Datos.Secuencia;
    for (size_t k = 1; k <= n; ++k) {
        const double v = valores[k];
        // A number that a 4-byte real cannot hold is no number: it counts as 0.
        if (v > columnas || v == 0 || !std::isfinite(v)) {
            s.MensajeError = "Hay una columna no permitida en el comando:\n" + sentencia;
            return false;
        }
        if (v < -256) {
            // Written digit by digit: a large real does not fit any integer type.
            s.MensajeError = FormatoNumero(RedondeaPar(v), "0") + " separador no permitido";
            return false;
        }
        const size_t antes = q.SecuenciaDatos.size();
        const auto entrada = static_cast<int32_t>(RedondeaPar(v));
        if (entrada < 0) AgregaEntrada(q, entrada);
        else AgregaCampo(s, entrada, false);
        if (k == 1 && q.SecuenciaDatos.size() > antes) q.MarcaSecuencia[antes] = true;
        if (entrada > 0 && k < n && valores[k + 1] > kMarcasEspeciales) AgregaEntrada(q, -32);
    }
    return true;
}

// A statement tested for a leading keyword: trimmed and upper-cased.
std::string Normaliza(const std::string& sentencia) { return Mayusculas(Recorta(sentencia)); }

bool Empieza(const std::string& texto, std::string_view prefijo) { return texto.rfind(prefijo, 0) == 0; }

// Empties the blocks from a CG statement to the next FG one among comandos[2..fin).
bool VaciaBloquesIgnorados(Sesion& s, std::vector<std::string>& comandos, size_t fin) {
    for (size_t i = 2; i < fin; ++i) {
        const std::string t = Normaliza(comandos[i]);
        if (!Empieza(t, "CG")) continue;
        if (Recorta(t.substr(2)) == "ESTRUCTURA") {
            s.MensajeError = "El comando ESTRUCTURA fue discontinuado en la versión 6.12.15";
            return false;
        }
        for (; i < fin; ++i) {
            const bool cierra = Empieza(Normaliza(comandos[i]), "FG");
            comandos[i].clear();
            if (cierra) break;
        }
    }
    return true;
}

// The settings statements, wherever they stand; each is emptied once read.
bool LeeAjustes(Sesion& s, std::vector<std::string>& comandos) {
    EstadoDatos& d = s.Datos;
    d.MeTab.clear();
    d.MeParar.clear();
    d.MeBack.clear();
    d.MeReturn.clear();
    d.MeRedNum.clear();
    struct Ajuste {
        std::string_view clave;
        std::string* valor;
    };
    const Ajuste ajustes[] = {{"TAB", &d.MeTab}, {"PARAR", &d.MeParar}, {"ATRAS", &d.MeBack},
                              {"ENTRAR", &d.MeReturn}, {"REDNUM", &d.MeRedNum}};
    for (size_t i = 2; i < comandos.size(); ++i) {
        const std::string t = Normaliza(comandos[i]);
        for (const Ajuste& a : ajustes) {
            if (!Empieza(t, a.clave)) continue;
            std::string resto = t.substr(a.clave.size());
            if (a.valor == &d.MeRedNum) {
                std::vector<int16_t> tabla;
                LeeRedefinicionTeclas(s, resto, tabla);
                if (!s.MensajeError.empty()) return false;
            }
            *a.valor = std::move(resto);
            comandos[i].clear();
            break;
        }
    }
    return true;
}

void Lee(Sesion& s) {
    const CajaSintaxis& caja = s.Ventana.Cajas[8];
    const std::string& inicio = s.Ventana.Cajas[2].Text;
    long selInicio = caja.SelStart;
    long selLargo = caja.SelLength;
    std::string propio = caja.Text;
    if (selLargo <= 0) {
        if (caja.Text.empty()) {
            s.MensajeError = "No hay secuenciador";
            return;
        }
        // The whole box, its last line included however short: the selection of
        // lines reaches a line only through the line break that ends it.
        propio += "\r\n";
        selInicio = 0;
        selLargo = static_cast<long>(propio.size());
    }
    // "!" starts a comment as "¡" does.
    const std::string texto = Reemplaza(inicio + "\r\n" + propio, "!", "¡");
    std::vector<std::string> comandos;
    int16_t primera = 0, ultima = 0;
    GeneraComandos(s, texto, static_cast<long>(inicio.size()) + 2 + selInicio, selLargo, comandos, primera, ultima);
    if (!s.MensajeError.empty()) return;
    if (Recorta(Reemplaza(Reemplaza(caja.Text, "\r", " "), "\n", " ")).empty()) return;

    const size_t fin = ultima > 0 ? static_cast<size_t>(ultima) : comandos.size();
    for (size_t i = 2; i < fin; ++i)
        if (static_cast<int16_t>(i) != primera && !comandos[i].empty()) ResuelveNombres(s, comandos[i]);
    if (!VaciaBloquesIgnorados(s, comandos, fin)) return;
    if (!LeeAjustes(s, comandos)) return;
    if (primera <= 0 || ultima <= primera) return;
    for (auto i = static_cast<size_t>(primera) + 1; i < static_cast<size_t>(ultima); ++i) {
        if (Recorta(comandos[i]).empty()) continue;
        if (!LeeSentenciaColumnas(s, comandos[i])) return;
    }
}

} // namespace

void LeeSecuenciador(Sesion& s) {
    s.Datos.Secuencia.SecuenciaDatos.assign(1, 0);
    s.Datos.Secuencia.MarcaSecuencia.assign(1, false);
    s.MensajeError.clear();
    try {
        Lee(s);
    } catch (const std::exception&) {
        s.MensajeError = "Problema no clasificado en el secuenciador";
    }
}

void LeeRedefinicionTeclas(Sesion& s, const std::string& texto, std::vector<int16_t>& tabla) {
    tabla.assign(1, 0);
    const std::vector<std::string> fichas = Fichas(Reemplaza(texto, "=", " "));
    if (fichas.size() % 2 != 0) {
        s.MensajeError = "REDNUM tiene un número impar de componentes";
        return;
    }
    // The keypad keys that may be remapped, and the keys they may become.
    auto origen = [](const std::string& f) -> int16_t {
        static const std::pair<const char*, int16_t> kOrigenes[] = {
            {"/", 111}, {"*", 106}, {"-", 109}, {"+", 107}, {".", 110}};
        for (const auto& [t, codigo] : kOrigenes)
            if (f == t) return codigo;
        return 0;
    };
    auto destino = [](const std::string& f) -> int16_t {
        if (f == "F1") return 112;
        if (f == "TAB") return 9;
        if (f.size() == 1 && f[0] >= 'A' && f[0] <= 'Z') return static_cast<int16_t>(f[0]);
        return 0;
    };
    for (size_t i = 0; i < fichas.size(); i += 2) {
        if (!origen(fichas[i])) {
            s.MensajeError = fichas[i] + " : Tecla origen no permitida";
            return;
        }
        if (!destino(fichas[i + 1])) {
            s.MensajeError = fichas[i + 1] + " : Tecla destino no permitida";
            return;
        }
    }
    for (const std::string& f : fichas)
        if (std::count(fichas.begin(), fichas.end(), f) > 1) {
            s.MensajeError = f + " : Tecla repetida";
            return;
        }
    for (size_t i = 0; i < fichas.size(); i += 2) {
        tabla.push_back(origen(fichas[i]));
        tabla.push_back(destino(fichas[i + 1]));
    }
}

} // namespace orva
