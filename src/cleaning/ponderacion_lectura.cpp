#include "cleaning/ponderacion_lectura.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "cleaning/celdas_ponderacion.h"
#include "platform/numeros.h"
#include "platform/texto.h"
#include "records/codificacion.h"
#include "records/estructura.h"
#include "records/registros.h"
#include "sesion/sesion.h"
#include "syntax/clausulas.h"
#include "syntax/condiciones.h"
#include "syntax/listas.h"
#include "syntax/referencias.h"

namespace orva {

namespace {

// Shown, and kept as the run's outcome.
bool Falla(Sesion& s, const std::string& mensaje) {
    s.MensajeError = mensaje;
    s.UI->Mensaje(mensaje);
    return false;
}

// True when a number's text is written above 0: no minus sign, and a digit
// other than 0 before its exponent (a number too small for a double reads as 0).
bool EscritoSobreCero(std::string_view numero) {
    const size_t a = numero.find_first_not_of(' ');
    if (a == std::string_view::npos || numero[a] == '-') return false;
    const std::string_view mantisa = numero.substr(a, numero.find_first_of("eE", a) - a);
    return mantisa.find_first_of("123456789") != std::string_view::npos;
}

int32_t NumeroCasos(const Sesion& s) { return std::max<int32_t>(0, static_cast<int32_t>(std::lround(s.Proyecto.NumCasos))); }

// The last statement the weighting reads: the end of the selection.
size_t UltimoComando(const LecturaPonderacion& l) {
    return l.Ultima > 0 ? static_cast<size_t>(l.Ultima) : l.Comandos.size() - 1;
}

bool Seleccionado(const LecturaPonderacion& l, size_t i) {
    return i > static_cast<size_t>(l.Primera) && (l.Ultima == 0 || i < static_cast<size_t>(l.Ultima));
}

// A group statement: its first blank-separated word is "Y".
bool EsGrupo(const std::string& comando) {
    const std::string t = Recorta(comando);
    return IgualesSinMayusculas(t.substr(0, t.find(' ')), "Y");
}

// The value of a W factor for a case; false, with the message shown, for a field
// without a number (a special value would be taken as a huge negative factor) and
// for a negative factor, which would weigh its case against the others.
bool FactorValido(Sesion& s, const std::string& comando, double valor, int32_t caso) {
    if (valor == ValorVacio)
        return Falla(s, comando + "\nEl factor W está vacío en el caso " + TextoEntero(caso));
    if (valor == ValorNoNumerico || valor == ValorPuntos || valor == ValorGuiones || valor == ValorComas)
        return Falla(s, comando + "\nEl factor W no es un número en el caso " + TextoEntero(caso));
    if (valor < 0) return Falla(s, comando + "\nEl factor W es negativo en el caso " + TextoEntero(caso));
    return true;
}

// Reads the one column of a W clause and its value for every case into `factor`.
bool LeeFactorW(Sesion& s, const std::string& comando, const std::string& clausula, std::vector<float>& factor) {
    std::vector<double> lista;
    LeeLista(s, 1, clausula, lista);
    if (lista.empty() || lista[0] != 1)
        return Falla(s, comando + "\nSólo un factor está permitido en el subcomando W");
    const std::optional<int16_t> permitida = ColumnaDeLista(s, lista[1], VariablesLista::ConTemporarias);
    if (!permitida) return Falla(s, comando + "\nEl factor W no es una columna permitida");
    const int16_t columna = *permitida;
    const int32_t casos = NumeroCasos(s);
    factor.assign(static_cast<size_t>(casos), 1.0f);
    s.Tablas.RotacionActual = 1;
    for (int32_t c = 1; c <= casos; ++c) {
        s.Proyecto.CasoActual = c;
        LeeRegistroActual(s);
        const double v = ValorColumna(s, columna);
        if (!FactorValido(s, comando, v, c)) return false;
        factor[static_cast<size_t>(c - 1)] = static_cast<float>(v);
    }
    return true;
}

// POBLACION statements from the first statement to the end of the selection.
bool PasadaPoblacion(Sesion& s, LecturaPonderacion& l) {
    l.Poblacion = static_cast<float>(NumeroCasos(s));
    l.ComandoPoblacion.clear();
    l.FactorPoblacion.clear();
    for (size_t i = 1; i <= UltimoComando(l); ++i) {
        const std::string t = Reemplaza(Mayusculas(Recorta(l.Comandos[i])), "Ó", "O");
        if (t.compare(0, 9, "POBLACION") != 0) continue;
        std::string numero = Medio(t, 10);
        numero = numero.substr(0, numero.find(','));
        // A number beyond a double is an infinite population, as one beyond a 4-byte real is.
        const std::optional<double> valor = LeeNumeroSinTope(numero);
        if (!valor) return Falla(s, "Error en comando población");
        l.Poblacion = static_cast<float>(*valor);
        l.ComandoPoblacion = l.Comandos[i];
        // A population written above 0 that a 4-byte real holds only as 0 would make every weight 0.
        if (l.Poblacion == 0 && EscritoSobreCero(numero)) return Falla(s, MensajePoblacionInvalida(l.Comandos[i]));
        // Weights add up to the population: one of 0 or below would make them 0 or negative.
        if (!(l.Poblacion > 0)) return Falla(s, l.Comandos[i] + "\nLa población debe ser mayor que 0");
        const std::string w = BuscaClausula(t, "W");
        if (!w.empty() && !LeeFactorW(s, l.Comandos[i], w, l.FactorPoblacion)) return false;
    }
    return true;
}

// The E values as the list reader gives them (count first). The reader takes
// every letter for a code letter, so a number in exponent form ("1e1", "2.5E-3")
// would read as digits and a code (1E1 as 1171, 1E400 as 117400), and it reads a
// number beyond a double, or one above 0 that a 4-byte real holds only as 0, as
// 0: a word that is such a number is the number written (an infinity beyond a
// double, the least double above 0 below it); the words between go to the reader.
std::vector<double> ValoresMetas(Sesion& s, const std::string& e) {
    std::vector<double> valores;
    const std::vector<std::string> fichas = Fichas(Reemplaza(e, "=", " "));
    const auto propia = [](const std::string& f) {
        const std::optional<double> v = LeeNumero(f);
        return LeeNumeroSinTope(f).has_value() &&
               (f.find_first_of("eE") != std::string::npos || !v || (static_cast<float>(*v) == 0 && EscritoSobreCero(f)));
    };
    if (std::none_of(fichas.begin(), fichas.end(), propia)) {
        LeeLista(s, 3, e, valores);
        return valores;
    }
    valores.assign(1, 0.0);
    std::string tramo;
    const auto leeTramo = [&] {
        if (tramo.empty()) return true;
        std::vector<double> v;
        LeeLista(s, 3, tramo, v);
        tramo.clear();
        if (v.empty() || v[0] < 1) return false;   // every word gives a value unless the reader refused
        valores.insert(valores.end(), v.begin() + 1, v.begin() + 1 + static_cast<std::ptrdiff_t>(v[0]));
        return true;
    };
    for (const std::string& f : fichas) {
        if (!propia(f)) {
            tramo += (tramo.empty() ? "" : " ") + f;
        } else if (leeTramo()) {
            const double v = *LeeNumeroSinTope(f);
            valores.push_back(v == 0 && EscritoSobreCero(f) ? std::numeric_limits<double>::denorm_min() : v);
        } else {
            return {0.0};   // the reader showed its message
        }
    }
    if (!leeTramo()) return {0.0};
    valores[0] = static_cast<double>(valores.size() - 1);
    return valores;
}

// The targets of a group statement from its E values: shares of 100. A target
// beyond a 4-byte real is refused as too large (it would make every share no
// number); one above 0 whose share a 4-byte real holds only as 0, as too small.
bool LeeMetas(Sesion& s, const std::string& comando, const std::string& e, int32_t celdas, std::vector<float>& metas) {
    const std::vector<double> valores = ValoresMetas(s, e);
    const int32_t n = valores.empty() ? 0 : static_cast<int32_t>(valores[0]);
    if (n != celdas)
        return Falla(s, comando + "\nNo coinciden grupos y pesos\n" + TextoEntero(celdas) + " grupos y " +
                            TextoEntero(n) + " pesos");
    for (int32_t j = 1; j <= n; ++j)
        if (static_cast<float>(valores[static_cast<size_t>(j)]) > std::numeric_limits<float>::max())
            return Falla(s, comando + "\nLa meta del grupo " + TextoEntero(j) +
                                " es demasiado grande: una meta no puede pasar de 3.4E+38");
    double suma = 0;
    for (int32_t j = 1; j <= n; ++j) suma += static_cast<float>(valores[static_cast<size_t>(j)]);
    const auto rehusa = [&](int32_t j) {
        return Falla(s, valores[static_cast<size_t>(j)] > 0 ? MensajeMetaPequena(comando, j)
                                                            : comando + "\nPeso 0 o negativo no permitido");
    };
    // Shares that add up to nothing cannot be turned into percentages. Without a
    // negative target they add up to 0 only when each positive one is too small
    // for a 4-byte real to hold its share; with one, they cancel each other out.
    if (suma == 0) {
        bool negativa = false;
        for (int32_t j = 1; j <= n; ++j) negativa = negativa || valores[static_cast<size_t>(j)] < 0;
        for (int32_t j = 1; j <= n && !negativa; ++j)
            if (valores[static_cast<size_t>(j)] > 0) return rehusa(j);
        return Falla(s, comando + "\nLos pesos suman 0");
    }
    metas.assign(static_cast<size_t>(n) + 1, 0.0f);
    for (int32_t j = 1; j <= n; ++j) {
        const auto m = static_cast<float>(static_cast<float>(valores[static_cast<size_t>(j)]) * 100.0 / suma);
        if (!(m > 0)) return rehusa(j);
        metas[static_cast<size_t>(j)] = m;
    }
    return true;
}

// "Los grupos no son excluyentes" with at most 900 characters of the statement.
std::string MensajeNoExcluyentes(const std::string& comando) {
    std::string t = comando.substr(0, 900) + " .... ";
    t.resize(std::min(t.size(), comando.size()));
    return t + "\n\nLos grupos no son excluyentes";
}

constexpr int32_t kFueraDeAlcance = -1, kDosCeldas = -2;

// The cell of the current case among conditions 1..n of the compiled filter, 0
// for none; kFueraDeAlcance when conditions n + 1 to n + filtros + 2 (the scope:
// an empty one, the open filters, R) are not all true, evaluated in that order up
// to the first false one; kDosCeldas when two cells hold it. Every cell is evaluated.
int32_t CeldaDelCaso(Sesion& s, int32_t n, int32_t filtros) {
    for (int32_t q = n + 1; q <= n + filtros + 2; ++q)
        if (!EvaluaFiltro(s, q)) return kFueraDeAlcance;
    int32_t celda = 0;
    for (int32_t j = 1; j <= n; ++j) {
        if (!EvaluaFiltro(s, j)) continue;
        if (celda != 0) return kDosCeldas;
        celda = j;
    }
    return celda;
}

// Puts every case in the cell of group k that holds it. The filter text compiled
// holds the cells as conditions 1..n, then an empty condition, the open filters
// and the R condition, which together decide whether the case is in the group's scope.
bool Pertenencia(Sesion& s, LecturaPonderacion& l, int32_t k, const std::string& comando, int32_t n,
                 int32_t filtros) {
    const int32_t casos = NumeroCasos(s);
    std::vector<bool> poblada(static_cast<size_t>(n) + 1, false);
    // The cells are read from the cases as stored, whatever rotation a table left current.
    s.Tablas.RotacionActual = 1;
    std::vector<std::pair<size_t, size_t>> campos;
    size_t lecturas = 0;
    const bool porCampos = CamposDeLasCeldas(s, n + filtros + 2, campos, lecturas);
    CeldasVistas vistas(static_cast<size_t>(casos), lecturas, porCampos ? s.Limpieza.Ponderacion.Tabla : TablaCeldas::Nunca);
    const auto evalua = [&] {
        ++s.Limpieza.Ponderacion.Evaluadas;
        return CeldaDelCaso(s, n, filtros);
    };
    for (int32_t c = 1; c <= casos; ++c) {
        if (!s.MensajeError.empty()) return Falla(s, std::string(kProcesoDetenido) + "\n\n" + s.MensajeError);
        LeeRegistro(s, c);
        const int32_t celda =
            vistas.Activa() ? vistas.Celda(ClaveCampos(s.Proyecto.RegistroActual, campos), evalua) : evalua();
        if (celda == kDosCeldas) return Falla(s, MensajeNoExcluyentes(comando));
        if (celda > 0) {
            l.Grupos.Celda(c - 1, k) = static_cast<uint16_t>(celda);
            poblada[static_cast<size_t>(celda)] = true;
        }
    }
    for (int32_t j = 1; j <= n; ++j)
        if (!poblada[static_cast<size_t>(j)])
            return Falla(s, comando + "\nNo hay población en el grupo " + TextoEntero(j));
    return true;
}

// One group statement: its cells, targets, factor and the cell of every case.
bool LeeGrupo(Sesion& s, LecturaPonderacion& l, int32_t k, const std::string& comando, const std::string& resuelto,
              const std::vector<std::string>& filtros) {
    std::string celdas = Recorta(resuelto.substr(0, resuelto.find(',')));
    celdas = Reemplaza(Recorta(Medio(celdas, 2)), ")", " ");
    const std::vector<std::string> piezas = Divide(celdas, "(");
    const auto n = static_cast<int32_t>(piezas.size()) - 1;
    const std::string r = BuscaClausula(resuelto, "R");
    const std::string e = BuscaClausula(resuelto, "E");
    if (e.empty()) return Falla(s, comando + "\nFalta subcomando E");
    std::vector<float> metas;
    if (!LeeMetas(s, comando, e, n, metas)) return false;
    l.Grupos.AgregaGrupo(metas);
    l.ComandoGrupo.push_back(comando);
    const std::string w = BuscaClausula(resuelto, "W");
    if (!w.empty() && !LeeFactorW(s, comando, w, l.Grupos.FactorGrupo.back())) return false;

    s.UI->PanelEstado(3, "Carga variable");
    s.UI->PanelEstado(4, TextoEntero(k + 1) + " / " + TextoEntero(l.Grupos.G));

    std::string texto = piezas[0];
    for (int32_t j = 1; j <= n; ++j) texto += "\n" + piezas[static_cast<size_t>(j)];
    for (const std::string& f : filtros) texto += "\n" + f;
    texto += "\n" + r;
    CompilaFiltros(s, texto);
    return Pertenencia(s, l, k, comando, n, static_cast<int32_t>(filtros.size()) - 1);
}

} // namespace

std::string MensajeMetaPequena(const std::string& comando, int32_t celda) {
    return comando + "\nLa meta del grupo " + TextoEntero(celda) +
           " es tan pequeña que los pesos de sus casos serían 0 o no serían números válidos: no se graban pesos";
}

std::string MensajePoblacionInvalida(const std::string& comando) {
    return comando + "\nCon esta población los pesos serían 0 o no serían números válidos: no se graban pesos";
}

bool PonderacionDetenida(Sesion& s) {
    if (s.UI->Cede()) s.Ventana.DetenerPonderacion = -1;
    return s.Ventana.DetenerPonderacion == -1;
}

bool LeeSintaxisPonderacion(Sesion& s, LecturaPonderacion& l) {
    s.Limpieza.Ponderacion.Evaluadas = 0;
    if (!PasadaPoblacion(s, l)) return false;

    const size_t ultimo = UltimoComando(l);
    int32_t G = 0;
    for (size_t i = 1; i <= ultimo; ++i) G += Seleccionado(l, i) && EsGrupo(l.Comandos[i]);
    l.Grupos = GruposPonderacion{};
    l.ComandoGrupo.clear();
    l.Grupos.PreparaCasos(NumeroCasos(s), G);

    std::vector<std::string> filtros{""};
    int32_t k = 0;
    for (size_t i = 1; i <= ultimo; ++i) {
        if (PonderacionDetenida(s)) return Falla(s, kProcesoDetenido);
        const std::string& comando = l.Comandos[i];
        std::string resuelto = Recorta(comando);
        ResuelveNombres(s, resuelto);
        resuelto = Recorta(resuelto);
        if (!resuelto.empty() && (resuelto[0] == 'F' || resuelto[0] == 'f')) {
            const std::string condicion = Recorta(resuelto.substr(1));
            if (!condicion.empty()) filtros.push_back(condicion);
            else if (filtros.size() > 1) filtros.pop_back();
            else return Falla(s, "FILTROS MAL ANIDADOS");
        } else if (Seleccionado(l, i) && EsGrupo(comando)) {
            if (!LeeGrupo(s, l, k++, comando, resuelto, filtros)) return false;
        }
    }
    return true;
}

} // namespace orva
