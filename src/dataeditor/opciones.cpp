#include "dataeditor/opciones.h"

#include <exception>

#include "dataeditor/pantalla.h"
#include "dataeditor/teclas.h"
#include "platform/numeros.h"
#include "platform/texto.h"
#include "project/parametros.h"
#include "records/registros.h"
#include "sesion/sesion.h"

namespace orva {

namespace {

// An answer read as a 16-bit whole number (rounded half to even); 0 when it is
// not a number or does not fit.
long EnteroRespuesta(const std::string& respuesta) {
    const auto n = LeeNumero(respuesta);
    if (!n) return 0;
    const double v = RedondeaPar(*n);
    return v >= -32768 && v <= 32767 ? static_cast<long>(v) : 0;
}

// Asks for a whole number in 1..maximo until one is given; false when the user
// cancels or leaves the answer empty. `defecto` follows the refused answers when asked.
bool PideEntero(Sesion& s, const std::string& pregunta, const std::string& titulo, std::string defecto,
                long maximo, const std::string& fueraDeRango, bool defectoRechazado, long& valor) {
    const std::string inicial = defecto;
    for (;;) {
        std::string r;
        if (!s.UI->PideTexto(pregunta, titulo, defecto, r)) return false;
        r = Recorta(r);
        if (r.empty()) return false;
        valor = EnteroRespuesta(r);
        if (valor >= 1 && valor <= maximo) return true;
        s.UI->Mensaje(fueraDeRango, Botones::Aceptar, Icono::Exclamacion);
        defecto = defectoRechazado ? r : inicial;
    }
}

// A switch of the run: on (not 0) becomes 0 with the first message, off becomes 1 with the second.
void Conmuta(Sesion& s, int16_t& valor, const std::string& alApagar, const std::string& alEncender) {
    valor = valor != 0 ? 0 : 1;
    s.UI->Mensaje(valor == 0 ? alApagar : alEncender);
}

// The appearance changed: the window lays itself out again and redraws.
void Redispone(Sesion& s) {
    if (s.Hooks.FormResizeDatos) s.Hooks.FormResizeDatos(s);
    MuestraDatos(s);
}

} // namespace

void MnuOpcionesIdentificador(Sesion& s) {
    // The editor reloads the case afterwards, whatever the answer.
    if (CambiosNoGrabados(s)) return;
    EstadoProyecto& p = s.Proyecto;
    const long columnas = NumColumnasEntero(s);
    const std::string pregunta = "Identificador actual: columna " + TextoEntero(p.ColumnaIdentificador) +
                                 "\n\nUtilizar como identificador a la columna:";
    long v = 0;
    if (PideEntero(s, pregunta, "Identificador de cuestionario", TextoEntero(s.Datos.ColumnaActual), columnas,
                   "Ingrese un número entre 1 y " + TextoEntero(columnas), true, v)) {
        try {
            GrabaEnteroCabecera(s, PosColumnaIdentificador, static_cast<int32_t>(v));
            p.ColumnaIdentificador = static_cast<int32_t>(v);
        } catch (const std::exception& e) {
            s.UI->Mensaje(std::string("No se pudo grabar el identificador.\n") + e.what(), Botones::Aceptar,
                          Icono::Exclamacion);
        }
    }
    s.Datos.BufferEdicion.clear();
    MuestraDatos(s);
}

void MnuOpcionesSaltos(Sesion& s) {
    EstadoDatos& d = s.Datos;
    long v = 0;
    if (!PideEntero(s, "Cantidad de columnas en secuencia que salta cuando se oprime CTRL flecha:",
                    "Salto de columnas", TextoEntero(d.MeSaltoCol), 9999, "Ingrese un número entre 1 y 9999",
                    false, v))
        return;
    d.MeSaltoCol = static_cast<int16_t>(v);
    GrabaParametro(s, "Orvawin_Salto_Col", TextoEntero(v));
}

void MnuOpcionesHabilitarPuntos(Sesion& s) {
    Conmuta(s, s.Datos.ComodinActivo,
            "El comodín ha sido deshabilitado.\nLos puntos en una columna serán considerados códigos no válidos",
            "El comodín ha sido habilitado.\nA partir de ahora y hasta cerrar el programa, llenar con puntos (.) "
            "una columna será equivalente a grabar un código válido en esa columna.");
}

void MnuOpcionesControlCodigos(Sesion& s) {
    Conmuta(s, s.Datos.SinControlCodigos, "El control de códigos ha sido activado",
            "El control de códigos ha sido desactivado\nA partir de ahora y hasta cerrar el programa no se "
            "controlarán los códigos inválidos");
}

void MnuOpcionesMarcas(Sesion& s) {
    if (CambiosNoGrabados(s)) return;
    EstadoDatos& d = s.Datos;
    d.MeMarcas = d.MeMarcas == 0 ? 1 : 0;
    d.BufferEdicion.clear();
    MuestraDatos(s);
}

void EligeColorDatos(Sesion& s, const std::string& clave) {
    const long inicial = EnteroSiCabe<long>(Val(Parametro(s, clave))).value_or(0);
    long elegido = inicial;
    if (!s.UI->EligeColor(inicial, elegido)) return;
    if (!GrabaParametro(s, clave, TextoEntero(elegido)).empty()) return;
    Redispone(s);
}

void MnuOpcionesConfigurarFuenteDatos(Sesion& s) {
    Fuente inicial;
    inicial.nombre = "courier new";
    inicial.tamano = Val(Parametro(s, "Orvawin_TamañoFuenteDatos"));
    inicial.negrita = IgualesSinMayusculas(Recorta(Parametro(s, "Orvawin_BoldFuenteDatos")), "true");
    inicial.color = EnteroSiCabe<long>(Val(Parametro(s, "Orvawin_ColorFuenteDatos"))).value_or(0);
    Fuente elegida;
    if (!s.UI->EligeFuente(inicial, elegida)) return;
    // The font name is not kept: the columns line up only in the fixed-pitch font.
    GrabaParametro(s, "Orvawin_TamañoFuenteDatos", TextoReal(static_cast<float>(elegida.tamano)));
    GrabaParametro(s, "Orvawin_BoldFuenteDatos", elegida.negrita ? "True" : "False");
    GrabaParametro(s, "Orvawin_ColorFuenteDatos", TextoEntero(elegida.color));
    Redispone(s);
}

void MnuOpcionesConfigurarRestaurar(Sesion& s) {
    for (const char* clave : kAparienciaDatos) BorraParametro(s, clave);
    Redispone(s);
}

} // namespace orva
