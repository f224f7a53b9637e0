// PROYECTO > SPSS and UTILITARIOS > Listar variables SPSS: the .sav file read
// with the statistics layer (its dictionary and its cases, values formatted by
// the program), the new project written and opened.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <fstream>
#include <set>

#include "imports/lineas.h"
#include "imports/codigos_importados.h"
#include "imports/proyecto_nuevo.h"
#include "imports/proyecto_sav.h"
#include "platform/estadistica.h"
#include "platform/numeros.h"
#include "platform/paneles.h"
#include "platform/rutas.h"
#include "platform/texto.h"
#include "project/carpetas.h"
#include "records/registros.h"
#include "project/salida_proyecto.h"
#include "sesion/sesion.h"

namespace orva {

namespace {

// The open dialog until a .sav file that exists is chosen; false on Cancel.
bool EligeSav(Sesion& s, const fs::path& inicial, fs::path& sav) {
    for (;;) {
        if (!s.UI->EligeArchivoAbrir("Importación de Spss", "*.sav|*.sav", inicial, sav)) return false;
        std::error_code ec;
        if (!fs::is_regular_file(sav, ec)) {
            s.UI->Mensaje("El archivo " + TextoExactoDeRuta(sav) + " no existe");
            continue;
        }
        if (Mayusculas(TextoDeRuta(sav.extension())) != ".SAV") {
            s.UI->Mensaje("El archivo debe tener extensión 'SAV'");
            continue;
        }
        return true;
    }
}

void Falla(Sesion& s, const std::string& mensaje) {
    s.MensajeError = mensaje;
    s.UI->Mensaje(mensaje);
}

// The values of the data kept of each range a file declares missing: enough
// for a survey's codes; a range that holds more values than this is told.
constexpr size_t kValoresEnRangos = 200;

bool EnRangoPerdido(const VariableSav& v, double x) {
    for (const PerdidoSav& p : v.perdidos)
        if (p.desde.numero != p.hasta.numero && x >= p.desde.numero && x <= p.hasta.numero) return true;
    return false;
}

// The missing values of a numeric variable as the structure lists them (E "-"):
// each range by its bounds and then the values of the data in it, then the single values.
std::vector<double> ValoresPerdidos(const VariableSav& v, const std::set<double>& enRangos) {
    std::vector<double> r;
    auto agrega = [&](double x) {
        if (std::isfinite(x) && std::find(r.begin(), r.end(), x) == r.end()) r.push_back(x);
    };
    for (const PerdidoSav& p : v.perdidos)
        if (p.desde.numero != p.hasta.numero) {
            agrega(p.desde.numero);
            agrega(p.hasta.numero);
            for (double x : enRangos)
                if (x >= p.desde.numero && x <= p.hasta.numero) agrega(x);
        }
    for (const PerdidoSav& p : v.perdidos)
        if (p.desde.numero == p.hasta.numero) agrega(p.desde.numero);
    return r;
}

// A text missing value that the structure keeps as a word of its default
// clause VP: no blank, comma or character that the structure text or the
// syntax reads, nothing the statistics package would not read back.
bool PalabraDeEstructura(const std::string& t) {
    if (t.empty() || t.back() == '_') return false;
    return std::none_of(t.begin(), t.end(), [](char x) {
        const auto c = static_cast<unsigned char>(x);
        return c <= ' ' || c == 127 || c == 0xA1 || SinCaracterCp1252(c) || std::strchr(",'\";&{}\\!@=", c);
    });
}

// The missing values of a single variable as the source declares them, for the
// default clause VP; `fuera` gets the text values that the structure cannot keep.
std::string Declarados(const VariableSav& v, std::vector<std::string>& fuera) {
    std::vector<PerdidoSav> guardados;
    for (const PerdidoSav& p : v.perdidos) {
        if (v.esTexto && !PalabraDeEstructura(RecortaDerecha(p.desde.texto))) {
            fuera.push_back("'" + RecortaDerecha(p.desde.texto) + "'");
            continue;
        }
        if (!v.esTexto && (std::isnan(p.desde.numero) || std::isnan(p.hasta.numero) ||
                           (p.desde.numero == p.hasta.numero && !std::isfinite(p.desde.numero))))
            continue;
        guardados.push_back(p);
    }
    return TextoPerdidosSav(guardados, v.esTexto, false);
}

// The items of a list parted by ", ".
std::string Lista(const std::vector<std::string>& items) {
    std::string t;
    for (const std::string& i : items) t += (t.empty() ? "" : ", ") + i;
    return t;
}

// The notice of a variable's missing values: what the tables and exports do
// with them; `fuera`, the text values that the structure could not keep, which
// the exports do not declare.
std::string AvisoPerdidos(const VariableSav& v, bool multiple, const std::vector<std::string>& fuera) {
    std::vector<std::string> lista, guardados;
    for (const PerdidoSav& p : v.perdidos) {
        std::string t;
        if (v.esTexto) {
            t = "'" + RecortaDerecha(p.desde.texto) + "'";
            if (std::find(fuera.begin(), fuera.end(), t) == fuera.end()) guardados.push_back(t);
        } else if (p.desde.numero == p.hasta.numero) {
            t = TextoNumeroImportado(p.desde.numero);
        } else {
            const bool bajo = std::isfinite(p.desde.numero), alto = std::isfinite(p.hasta.numero);
            t = !bajo && !alto ? "todos los valores"
                : !bajo        ? "hasta " + TextoNumeroImportado(p.hasta.numero)
                : !alto        ? "desde " + TextoNumeroImportado(p.desde.numero)
                               : TextoNumeroImportado(p.desde.numero) + " a " + TextoNumeroImportado(p.hasta.numero);
        }
        lista.push_back(t);
    }
    const std::string inicio = "Variable " + v.nombre + ": los valores perdidos del archivo SPSS (" + Lista(lista) + ") ";
    if (multiple) return inicio + "se cuentan como los demás: una variable múltiple no tiene estadísticas";
    if (!v.esTexto)
        return inicio + "quedan fuera de las estadísticas de las tablas; SALIDA SPS y SPSS los declaran perdidos";
    const std::string tablas = inicio + "se cuentan como los demás en las tablas (una variable de texto no tiene "
                                        "estadísticas); ";
    if (fuera.empty()) return tablas + "SALIDA SPS y SPSS los declaran perdidos";
    const std::string noCaben = (fuera.size() == 1 ? " no se puede guardar" : " no se pueden guardar") +
                                std::string(" en el proyecto");
    if (guardados.empty()) return tablas + Lista(fuera) + noCaben + ", y SALIDA SPS y SPSS no los declaran perdidos";
    return tablas + "SALIDA SPS y SPSS declaran perdidos solo " + Lista(guardados) + ": " + Lista(fuera) + noCaben;
}

// The notice of the values of a variable that the records leave blank though
// the file holds them (the system-missing value is blank by design).
std::string AvisoEnBlanco(const std::string& variable, long cuantos) {
    return "Variable " + variable + ": " + TextoEntero(cuantos) +
           (cuantos == 1 ? " valor quedó" : " valores quedaron") +
           " en blanco: el proyecto no guarda infinitos, NaN ni el mayor y el menor número de SPSS "
           "(HIGHEST y LOWEST)";
}

} // namespace

void ImportaProyectoSav(Sesion& s, const fs::path& sav, bool multiples) {
    // The whole file is read, laid out and checked, and the records written
    // aside, before the open project is left: a damaged or refused file leaves
    // it as it was.
    s.MensajeError.clear();
    PanelesDeCorrida fin(*s.UI, s.MensajeError);
    s.UI->PanelEstado(3, "Lee información de SPSS...");
    DiccionarioSav dic;
    if (std::string r = LeeSav(sav, dic); !r.empty()) return Falla(s, r);
    const auto& vs = dic.variables;
    std::vector<VariableImportada> v(vs.size());

    // The widths of the values of the cases, which numbers have decimals, and
    // which values lie in the ranges the file declares missing.
    s.UI->PanelEstado(3, "Extrae datos...");
    std::vector<std::set<double>> enRangos(vs.size());
    std::vector<long> enBlanco(vs.size(), 0);
    std::string r = LeeSav(sav, dic, [&](const std::vector<ValorSav>& valores) {
        for (size_t i = 0; i < v.size() && i < valores.size(); ++i) {
            v[i].ancho = std::max(v[i].ancho, static_cast<int>(TextoValorImportado(vs[i], valores[i]).size()));
            if (vs[i].esTexto || valores[i].perdidoSistema) continue;
            if (!std::isfinite(valores[i].numero)) ++enBlanco[i];
            v[i].valores.Agrega(valores[i].numero);
            if (enRangos[i].size() < kValoresEnRangos && EnRangoPerdido(vs[i], valores[i].numero))
                enRangos[i].insert(valores[i].numero);
        }
        return true;
    });
    if (!r.empty()) return Falla(s, r);

    s.UI->PanelEstado(3, "Extrae etiquetas...");
    std::vector<std::string> avisos = dic.avisos;
    AvisaLetrasCercanas(dic.cambiados, avisos);
    for (size_t i = 0; i < vs.size(); ++i)
        if (enBlanco[i] > 0) avisos.push_back(AvisoEnBlanco(vs[i].nombre, enBlanco[i]));
    for (size_t i = 0; i < vs.size(); ++i) {
        s.UI->PanelEstado(4, TextoEntero(std::lround(RedondeaPar(static_cast<double>(i) * 100.0 / vs.size()))));
        v[i].nombre = vs[i].nombre;
        v[i].etiqueta = vs[i].etiqueta;
        // A text declared missing fits the field, which the exports declare it for.
        if (vs[i].esTexto)
            for (const PerdidoSav& p : vs[i].perdidos)
                v[i].ancho = std::max(v[i].ancho, static_cast<int>(TextoValorImportado(vs[i], p.desde).size()));
        for (const EtiquetaValorSav& e : vs[i].etiquetasValor) {
            const std::string valor = TextoValorImportado(vs[i], e.valor);
            if (std::string motivo = MotivoValorEtiqueta(valor, v[i].valores); !motivo.empty()) {
                avisos.push_back(AvisoEtiqueta(v[i].nombre, valor, e.etiqueta, motivo));
                continue;
            }
            v[i].ancho = std::max(v[i].ancho, static_cast<int>(valor.size()));
            v[i].etiquetas.emplace_back(valor, e.etiqueta);
            v[i].textoEtiquetas += valor + " " + e.etiqueta + "\r\n";
        }
    }
    s.UI->PanelEstado(3, "Detecta múltiples...");
    const long columnas = DisponeVariables(v, multiples);
    if (std::string rechazo = VerificaColumnasNuevas(columnas); !rechazo.empty()) return Falla(s, rechazo);
    s.UI->PanelEstado(3, "Extrae etiquetas corregidas...");
    FijaCodigosImportados(s, v, avisos);
    for (size_t i = 0; i < vs.size(); ++i) {
        if (vs[i].perdidos.empty() || v[i].cabeza >= 0) continue;
        if (!vs[i].esTexto) v[i].perdidos = ValoresPerdidos(vs[i], enRangos[i]);
        std::vector<std::string> fuera;
        if (v[i].menciones.empty()) v[i].declarados = Declarados(vs[i], fuera);
        avisos.push_back(AvisoPerdidos(vs[i], !v[i].menciones.empty(), fuera));
        if (enRangos[i].size() >= kValoresEnRangos)
            avisos.push_back("Variable " + vs[i].nombre + ": sus rangos de valores perdidos tienen más de " +
                             TextoEntero(static_cast<long long>(kValoresEnRangos)) +
                             " valores distintos en los datos; solo esos quedan fuera de las estadísticas");
    }
    s.UI->PanelEstado(3, "Arma estructura...");
    const std::string titulo = TextoRutaCercano(sav, avisos);
    const std::string estructura = EstructuraImportada(s, v, titulo, avisos);
    if (std::string rechazo = VerificaEstructuraNueva(s, estructura, columnas); !rechazo.empty()) return Falla(s, rechazo);

    const fs::path registros = CarpetaDeTrabajo(s) / "orva2.tmp";
    {
        std::ofstream f(registros, std::ios::binary | std::ios::trunc);
        std::string linea(static_cast<size_t>(columnas), ' ');
        r = LeeSav(sav, dic, [&](const std::vector<ValorSav>& valores) {
            for (size_t i = 0; i < v.size() && i < valores.size(); ++i) {
                const std::string campo =
                    AlineaDerecha(TextoCampo(TextoValorImportado(vs[i], valores[i]), v[i].ancho, v[i].ceros),
                                  static_cast<size_t>(std::max(0, static_cast<int>(v[i].ancho))));
                linea.replace(static_cast<size_t>(v[i].inicio - 1), static_cast<size_t>(v[i].ancho), campo);
            }
            f << linea << "\r\n";
            return static_cast<bool>(f);
        });
        f.close();
        if (r.empty() && !f) r = "No se pudo escribir el archivo " + TextoExactoDeRuta(registros);
        if (!r.empty()) return Falla(s, r);
    }

    if (!AceptaPerderCasosAuxiliar(s, "al crear un proyecto nuevo")) return;
    // Built whole beside the open project, which is left only for the finished one.
    ProyectoNuevo nuevo(s);
    try {
        nuevo.Datos(static_cast<int32_t>(columnas), registros);
        nuevo.Texto("R.QDX", estructura);
    } catch (const std::exception& e) {
        return Falla(s, TextoExcepcion(e) + "\nNo se creó el proyecto nuevo");
    }
    if (std::string e = nuevo.Instala(); !e.empty()) return Falla(s, e + "\nNo se creó el proyecto nuevo");
    // What the import left out is told only of a project the user has open.
    if (s.MensajeError.empty()) MuestraAvisosImportacion(s, avisos);
}

void MnuProyectoSPSS(Sesion& s) {
    if (!ConfirmaSalidaProyecto(s)) return;
    std::error_code ec;
    const fs::path inicial = fs::is_directory(s.Proyecto.CarpetaLocal, ec) ? s.Proyecto.CarpetaLocal : fs::path();
    fs::path sav;
    if (!EligeSav(s, inicial, sav)) return;
    const bool multiples = s.UI->Pregunta("¿ Detecta múltiples ?", true);
    ImportaProyectoSav(s, sav, multiples);
}

fs::path ListaVariablesSav(Sesion& s, const fs::path& sav) {
    s.UI->PanelEstado(3, "Lee información de SPSS...");
    s.UI->PanelEstado(4, "");
    DiccionarioSav dic;
    if (std::string r = LeeSav(sav, dic); !r.empty()) {
        s.UI->Mensaje(r);
        return {};
    }
    s.UI->PanelEstado(3, "Extrae etiquetas...");
    const fs::path listado = CarpetaDeTrabajo(s) /
                             RutaDeTexto(TextoDeRuta(sav.stem()) + "  " + TextoEntero(NumeroAleatorio(s)) + ".txt");
    std::string t;
    const size_t n = dic.variables.size();
    for (size_t i = 0; i < n; ++i) {
        s.UI->PanelEstado(4, TextoEntero(static_cast<long long>(i)) + "/" + TextoEntero(static_cast<long long>(n) - 1));
        const VariableSav& x = dic.variables[i];
        t += " " + x.nombre + ": " + x.etiqueta + "\r\n";
        if (!x.etiquetasValor.empty()) {
            t += "\r\n";
            for (const EtiquetaValorSav& e : x.etiquetasValor) {
                const std::string valor = x.esTexto ? Recorta(e.valor.texto) : TextoNumeroImportado(RedondeaPar(e.valor.numero));
                t += " " + valor + "      " + e.etiqueta + "\r\n";
            }
        }
        t += " " + std::string(200, '-') + "\r\n";
    }
    if (std::string r = GrabaArchivoAvisando(s.UI, listado, t); !r.empty()) {
        s.UI->Mensaje(r);
        return {};
    }
    if (s.Hooks.AbreEnEditorExterno) s.Hooks.AbreEnEditorExterno(s, TextoExactoDeRuta(listado));
    return listado;
}

void MnuOpcionesUtilVariablesSpss(Sesion& s) {
    fs::path sav;
    if (!EligeSav(s, fs::path(), sav)) return;
    ListaVariablesSav(s, sav);
}

} // namespace orva
