// The categorical axis generator: the label table of the first column, the check
// that every column shares its categories, the elements of each block and the
// counting pass that fills their masks.
#include "tables/eje_n.h"

#include <algorithm>
#include <memory>

#include "platform/numeros.h"
#include "platform/texto.h"
#include "records/codificacion.h"
#include "records/estructura.h"
#include "project/escape_estructura.h"
#include "project/etiquetas.h"
#include "records/registros.h"
#include "syntax/clausulas.h"
#include "syntax/condiciones.h"
#include "syntax/listas.h"
#include "tables/eje_base.h"
#include "tables/eje_n_pasos.h"
#include "tables/eje_tipos.h"

namespace orva {

// The labels a refusal names are shown as written, without the marks of their literal "@".
bool ParaConError(Sesion& s, const std::string& mensaje) {
    s.MensajeError = SinMarcasLiterales(mensaje);
    s.UI->Mensaje(s.MensajeError, Botones::Aceptar);
    return false;
}

bool ParaConCaja(Sesion& s, const std::string& mensaje) {
    s.UI->Mensaje(SinMarcasLiterales(mensaje), Botones::Aceptar);
    return false;
}

std::vector<std::string> PiezasParentesis(const std::string& texto) {
    return Divide(Reemplaza(texto, ")", "("), "(");
}

int32_t GruposPiezas(const std::vector<std::string>& piezas) {
    return static_cast<int32_t>(RedondeaPar(static_cast<double>(piezas.size() - 1) / 2));
}

bool EjeCategorico::ConEtiqueta(double codigo) const {
    if (codigo < 0 || codigo > Tope()) return false;
    return !Recorta(Etiquetas[static_cast<size_t>(RedondeaPar(codigo))]).empty();
}

namespace {

// The automatic coding never outlives the generation, whatever way it ends.
struct CodificacionTemporal {
    Sesion& s;
    ~CodificacionTemporal() { ApagaCodificacion(s); }
};

// Every further column must have the categories of the first; a column without
// labels passes.
bool MismasCategorias(EjeCategorico& c) {
    Sesion& s = c.s;
    const int16_t primera = c.Columnas[1];
    for (size_t i = 2; i < c.Columnas.size(); ++i) {
        std::vector<std::string> otras;
        EtiquetasEje(s, 1, c.Columnas[i], otras);
        if (!s.MensajeError.empty()) return false;
        const size_t tope = otras.size() - 1;
        const auto distintas = [&](size_t k) {
            return otras[k] + "\r" + c.Etiquetas[k] + "\rLAS COLUMNAS" + TextoConSigno(c.Columnas[i]) + " y" +
                   TextoConSigno(primera) + " TIENEN DISTINTAS CATEGORIAS";
        };
        if (otras.size() == c.Etiquetas.size() || tope == 0) {
            for (size_t k = 1; k <= tope; ++k)
                if (otras[k] != c.Etiquetas[k]) return ParaConCaja(s, distintas(k));
        } else {
            return ParaConCaja(s, distintas(0));
        }
    }
    return true;
}

// Element 1 and the title element, from R, the first column's title, T and VOL.
bool BaseYTitulo(EjeCategorico& c, const std::string& lista) {
    Sesion& s = c.s;
    DatosEje& eje = c.eje;
    ElementoBase(s, eje, eje.Peje, lista);
    if (Recorta(eje.Neje[1]).empty()) eje.Neje[1] = "TOTAL";
    std::vector<std::string> t;
    EtiquetasEje(s, 0, c.Columnas[1], t);
    if (!s.MensajeError.empty()) return false;
    std::string titulo = ProtegeReferenciasEje(t[0]);
    const std::string nuevo = BuscaClausula(eje.Peje, "T");
    if (!nuevo.empty()) {
        if (c.Columnas.size() > 2 && !c.Multiple)
            return ParaConError(s, "NO DEBE CAMBIARSE EL TITULO EN UN EJE EXCLUYENTE DE MAS DE UNA COLUMNA");
        titulo = Recorta(nuevo);
    }
    if (c.HayVol) titulo += "\nUNIDADES";
    AgregaElemento(s, eje, titulo, "T");
    return true;
}

// On a single-answer axis every further column repeats block 1 under its own title.
bool Bloques(EjeCategorico& c) {
    Sesion& s = c.s;
    DatosEje& eje = c.eje;
    if (c.Multiple) return true;
    for (size_t i = 2; i < c.Columnas.size(); ++i) {
        std::vector<std::string> t;
        EtiquetasEje(s, 0, c.Columnas[i], t);
        if (!s.MensajeError.empty()) return false;
        AgregaElemento(s, eje, ProtegeReferenciasEje(t[0]), "T");
        for (int32_t k = 3; k <= c.Bloque + 1; ++k) {
            const auto j = static_cast<size_t>(k);
            eje.Neje.push_back(eje.Neje[j]);
            eje.Feje.push_back(eje.Feje[j]);
            eje.Meje.push_back(eje.Meje[j]);
        }
    }
    return true;
}

void FilasNumericas(EjeCategorico& c) {
    const int32_t largo = c.s.Tablas.Universo.LargoUniverso;
    Matriz<float>& w = c.eje.Weje;
    if (c.HayE) {
        const auto n = static_cast<int32_t>(c.Columnas.size()) - 1;
        w.Redimensiona(n, largo);
        for (int32_t i = 1; i <= n; ++i) w(i, 0) = static_cast<float>(i * c.Bloque + 1);
    } else if (c.HayVol) {
        w.Redimensiona(1, largo);
        w(1, 0) = -1;
    }
}

// Whether the values of the axis need nothing but its one column's code: then
// CodigoDeCampo is made ready for the walk.
void PreparaCampoDirecto(EjeCategorico& c) {
    const Sesion& s = c.s;
    if (c.Columnas.size() != 2 || c.HayNiv || c.HayE || c.HayVol || c.ModoEt != 0 || c.Acumulador > 0 ||
        c.Recodifica.size() > 1)
        return;
    const int16_t columna = c.Columnas[1];
    const int32_t ancho = LongitudCampo(s, columna);
    if (columna < 1 || columna > NumColumnasEntero(s) || ancho < 1 || ancho > 2) return;
    // The whole field inside the record: never shortened at its end.
    if (static_cast<int32_t>(columna) + 3 + ancho > LongitudRegistro(s)) return;
    const auto& automaticas = s.Tablas.ColumnasAutomaticas;
    if (s.Tablas.AnchoAutomatico > 0 && static_cast<size_t>(columna) < automaticas.size() &&
        automaticas[static_cast<size_t>(columna)] == -1)
        return;
    c.InicioCampo = static_cast<size_t>(columna) + 3;
    c.AnchoCampo = ancho;
    c.CodigoDeCampo.assign(size_t{1} << (8 * ancho), -1);
}

// The code of Mapa a value enters, 0 for none.
int32_t CodigoDeValor(const EjeCategorico& c, double v) {
    const auto tope = static_cast<double>(c.Mapa.size()) - 1;
    return v >= 1 && v <= tope ? static_cast<int32_t>(RedondeaPar(v)) : 0;
}

// The field of a record (from its first byte) into its elements at position p,
// for an axis whose values need nothing but that field.
void CuentaCampo(EjeCategorico& c, const char* registro, int64_t p) {
    const std::string_view campo(registro + c.InicioCampo, static_cast<size_t>(c.AnchoCampo));
    const auto* b = reinterpret_cast<const unsigned char*>(campo.data());
    int32_t& codigo = c.CodigoDeCampo[c.AnchoCampo == 1 ? b[0] : size_t{b[0]} << 8 | b[1]];
    if (codigo < 0) codigo = CodigoDeValor(c, DecodificaCampo(c.s, campo, c.AnchoCampo));
    if (codigo > 0)
        for (int32_t e : c.Mapa[static_cast<size_t>(codigo)]) Marca(c.eje, e, p);
}

// One universe position that passed the base: every column's value into its block.
void CuentaPosicion(EjeCategorico& c, int64_t p) {
    Sesion& s = c.s;
    // Other rotations read other columns: those go the general way.
    if (!c.CodigoDeCampo.empty() && s.Tablas.RotacionActual == 1) {
        if (const std::string_view r = RegistroEnCurso(s); r.size() >= c.InicioCampo + static_cast<size_t>(c.AnchoCampo)) {
            CuentaCampo(c, r.data(), p);
            return;
        }
    }
    if (c.HayNiv) std::fill(c.Ocurrencias.begin(), c.Ocurrencias.end(), 1.0);
    const auto tope = static_cast<double>(c.Mapa.size()) - 1;
    const auto topeRecodifica = static_cast<double>(c.Recodifica.size()) - 1;
    for (size_t i = 1; i < c.Columnas.size(); ++i) {
        const int32_t d = c.Multiple ? 0 : static_cast<int32_t>(i - 1) * c.Bloque;
        if (c.HayE) Marca(c.eje, d + c.Bloque + 1, p);
        double v = ValorColumna(s, c.Columnas[i]);
        if (topeRecodifica > 0 && v >= 0 && v <= topeRecodifica)
            v = c.Recodifica[static_cast<size_t>(RedondeaPar(v))];
        if (c.Acumulador > 0 && v == ValorVacio && (!c.Multiple || i == 1)) v = c.Acumulador;
        if (c.ModoEt == 0) {
            if (c.HayNiv) v = ReglaNivel(c, v);
            if (v >= 1 && v <= tope) {
                for (int32_t e : c.Mapa[static_cast<size_t>(RedondeaPar(v))]) Marca(c.eje, e + d, p);
                if (c.HayNiv) {
                    if (c.HayVol) {
                        const double u = ValorColumna(s, c.ColumnasUnidades[i]);
                        // An empty units field weighs nothing rather than -10000001.
                        c.eje.Weje(1, static_cast<int32_t>(p)) = u == ValorVacio ? 0.0f : static_cast<float>(u);
                    }
                    return;
                }
            }
        }
        CuentaValor(c, static_cast<int32_t>(i), d, v, p);
    }
}

// Steps 2 to 27 of the generation; false at every stop.
bool Genera(EjeCategorico& c, std::string& xl) {
    Sesion& s = c.s;
    DatosEje& eje = c.eje;
    s.UI->PanelEstado(3, "Preparando eje...");
    s.UI->PanelEstado(4, "0");
    if (const std::string tr = BuscaClausula(eje.Peje, "TR"); !tr.empty())
        return ParaConError(s, tr + "\nEL COMANDO TR SE REEMPLAZÓ POR EL COMANDO ET");
    if (!BuscaClausula(eje.Peje, "FC").empty())
        return ParaConError(s, "EL COMANDO FC SE REEMPLAZÓ POR EL COMANDO EF");

    const size_t blanco = xl.find(' ');
    if (blanco == std::string::npos) return ParaConError(s, xl + " : FALTA LA LISTA DE COLUMNAS DEL EJE");
    c.Multiple = Mayusculas(xl.substr(0, blanco)) == "S";
    xl.erase(0, blanco + 1);
    std::vector<double> lista;
    std::vector<std::string> escritos;
    LeeLista(s, 1, xl, lista, escritos);
    if (!s.MensajeError.empty()) return false;
    if (lista[0] < 1) return ParaConError(s, xl + " : FALTA LA LISTA DE COLUMNAS DEL EJE");
    for (int32_t i = 1; i <= static_cast<int32_t>(lista[0]); ++i) {
        const double columna = lista[static_cast<size_t>(i)];
        if (!ColumnaPosible(s, columna, escritos[static_cast<size_t>(i)])) return false;
        c.Columnas.push_back(static_cast<int16_t>(RedondeaPar(columna)));
    }

    if (!PreparaCodificacion(c)) return false;
    EtiquetasEje(s, 1, c.Columnas[1], c.Etiquetas);
    if (!s.MensajeError.empty()) return false;
    if (!MismasCategorias(c)) return false;

    MarcaBlancos(c);
    // The labels are shown text already: the label pass of the axis gives them back as they are.
    for (size_t k = 1; k < c.Etiquetas.size(); ++k) c.Etiquetas[k] = ProtegeReferenciasEje(c.Etiquetas[k]);
    if (!AcumuladorBlancos(c)) return false;
    PrefijosCodigo(c);
    OrdenDeEstructura(c);
    if (!Recodificaciones(c)) return false;
    if (!LeeValoresE(c) || !LeeNiveles(c) || !LeeVolumen(c)) return false;

    if (!BaseYTitulo(c, xl)) return false;
    if (!ElementosIntervalos(c) || !ElementosEx(c)) return false;
    PrefijosE(c);
    if (c.ModoEt == 0) {
        PrefijosNivel(c);
        if (!Grupos(c)) return false;
    }
    if (c.HayE || c.HayVol) AgregaElemento(s, eje, "@BMD", "+");
    c.Bloque = eje.Elementos() - 1;
    if (!Bloques(c)) return false;
    ReescribeOx(c);
    FilasNumericas(c);
    UnNivelBajoLaBase(eje);

    s.UI->PanelEstado(3, "Calculando eje...");
    CompilaFiltros(s, eje.Feje[1]);
    if (!s.MensajeError.empty()) return false;
    PreparaCampoDirecto(c);
    // The walk may wait for the table's pass: it keeps its own copy of the generation.
    const auto copia = std::make_shared<EjeCategorico>(c);
    PosicionesEnBloque enBloque;
    if (!c.CodigoDeCampo.empty()) {
        enBloque = [copia](int32_t desde, int32_t hasta, const char* registro, size_t largo) {
            for (int32_t k = desde; k <= hasta; ++k, registro += largo) CuentaCampo(*copia, registro, k);
        };
    }
    RecorreUniverso(s, eje, [copia](int64_t p) {
        CuentaPosicion(*copia, p);
        return true;
    }, std::move(enBloque));
    if (!s.MensajeError.empty()) return false;
    s.UI->PanelEstado(3, "Preparado");
    s.UI->PanelEstado(4, "");
    return true;
}

} // namespace

void GeneraEjeN(Sesion& s, std::string& xl, DatosEje& eje) {
    CodificacionTemporal apaga{s};
    EjeCategorico c(s, eje);
    Genera(c, xl);
}

} // namespace orva
