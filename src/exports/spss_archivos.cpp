#include "exports/spss_archivos.h"

#include <algorithm>
#include <functional>
#include <optional>

#include "exports/apostrofes.h"
#include "exports/nombres_spss.h"
#include "platform/archivos.h"
#include "platform/numeros.h"
#include "platform/rutas.h"
#include "platform/texto.h"
#include "records/codificacion.h"
#include "project/etiquetas.h"
#include "records/registros.h"
#include "project/traduccion.h"
#include "sesion/sesion.h"
#include "syntax/condiciones.h"
#include "tables/rotaciones.h"

namespace orva {

namespace {

constexpr const char* kFin = "\r\n";
// Data lines are gathered and written in blocks of about this size.
constexpr size_t kBloqueDatos = 1 << 16;
// Positions in the field list are 16-bit numbers in the statistics package's syntax.
constexpr int32_t kPosicionMaxima = 32767;

// The values that stand for a field without a number: empty, not numeric, dots,
// dashes or commas. They reach the statistics package as system-missing (a blank
// field), not as the numbers that code them here.
bool SinNumero(float valor) {
    return valor == static_cast<float>(ValorVacio) || valor == static_cast<float>(ValorNoNumerico) ||
           valor == static_cast<float>(ValorPuntos) || valor == static_cast<float>(ValorGuiones) ||
           valor == static_cast<float>(ValorComas);
}

// The number of a numeric field of the current record, recoded; none when it has no number.
std::optional<float> RecodificaCampo(Sesion& s, const VariableExportada& v, int16_t columna) {
    const float valor = Recodifica(v, static_cast<float>(ValorColumna(s, columna)));
    if (SinNumero(valor)) return std::nullopt;
    return valor;
}

std::string Entre(std::string texto) {
    DuplicaApostrofes(texto);
    return "'" + texto + "'";
}

// The texts of the notice that are named one by one; the rest are counted.
constexpr size_t kMostrados = 20;

// A text that another program reads in Windows-1252, by lines: each control
// byte and byte without a character as a blank, the text told by `quien`.
std::string ParaPspp(std::string texto, const std::function<std::string()>& quien, ResultadoArchivosSpss& r) {
    size_t cambiados = 0;
    texto = SoloCaracteresCp1252(std::move(texto), &cambiados);
    if (cambiados > 0 && r.TotalBlanqueados++ < static_cast<long>(kMostrados)) r.Blanqueados.push_back(quien());
    return texto;
}

// The labels as the syntax writes them (between apostrophes): readable for the
// package, and cut to the length it keeps (when one is given), each cut one
// told by `quien` (its variable, its value).
class Etiquetas {
public:
    Etiquetas(size_t largo, ResultadoArchivosSpss& r) : largo_(largo), r_(r) {}
    std::string operator()(std::string texto, const std::string& quien) const {
        texto = ParaPspp(std::move(texto), [&quien] { return quien; }, r_);
        if (largo_ > 0 && texto.size() > largo_) {
            texto.resize(largo_);   // one byte, one character
            r_.Recortadas.push_back(quien);
        }
        return texto;
    }

private:
    size_t largo_;
    ResultadoArchivosSpss& r_;
};

// A label translated sentence by sentence (its pieces between ". ").
std::string TraducePorFrases(Sesion& s, const std::string& texto) {
    std::string r;
    const std::vector<std::string> piezas = Divide(texto, ". ");
    for (size_t i = 0; i < piezas.size(); ++i) r += (i ? ". " : "") + TraduceTexto(s, piezas[i]);
    return r;
}

// Calls `porRegistro` for every case in every rotation that passes filter 1, in
// that order; stops when it returns false or a routine leaves an error text (that
// routine has shown it).
bool RecorreRegistros(Sesion& s, bool progreso, const std::function<bool()>& porRegistro) {
    const auto casos = static_cast<int32_t>(s.Proyecto.NumCasos);
    const int32_t rotaciones = NumRotaciones(s);
    s.MensajeError.clear();
    for (int32_t c = 1; c <= casos; ++c) {
        // Every case would repaint the status bar for nothing the eye can follow.
        if (progreso && (c % 100 == 0 || c == casos)) s.UI->PanelEstado(4, TextoEntero(c) + "/" + TextoEntero(casos));
        s.Proyecto.CasoActual = c;
        LeeRegistroActual(s);
        for (int32_t r = 1; r <= rotaciones; ++r) {
            s.Tablas.RotacionActual = static_cast<int16_t>(r);
            const bool pasa = EvaluaFiltro(s, 1);
            if (s.MensajeError.empty() && pasa && !porRegistro()) return false;
            if (!s.MensajeError.empty()) return false;
        }
    }
    return true;
}

bool MideVariable(Sesion& s, VariableExportada& v) {
    if (v.Clase == ClaseYB) {
        v.Anchos.assign(v.CodigosEtiquetados.size(), 1);
        return true;
    }
    if (v.Clase == ClaseYA) {
        const std::string t = TextoColumna(s, v.Columnas[0]);
        if (!s.MensajeError.empty()) return false;
        if (v.Anchos.empty()) v.Anchos.assign(1, 0);
        v.Anchos[0] = std::max(v.Anchos[0], static_cast<int32_t>(t.size()));
        return true;
    }
    if (v.Anchos.empty()) v.Anchos.assign(v.Columnas.size(), 0);
    for (size_t k = 0; k < v.Columnas.size(); ++k) {
        const int16_t c = v.Columnas[k];
        const std::optional<float> valor = RecodificaCampo(s, v, c);
        // A slot that a shorter rotation lacks reads as empty and has no field to check.
        if (c >= 1 && c <= NumColumnasEntero(s) && ColumnaRotada(s, c) >= 1) {
            const std::string t = TextoColumna(s, c);
            if (!s.MensajeError.empty()) return RechazaExportacion(s, s.MensajeError);
            if (t.size() > 6)
                return RechazaExportacion(s, v.Enunciado + "\nLas columnas de longitud mayor que 6 deben definirse como tipo A");
        }
        const auto largo = static_cast<int32_t>(valor ? TextoGeneral(*valor).size() : 1);
        v.Anchos[k] = std::max(v.Anchos[k], largo);
    }
    return true;
}

bool MideCampos(Sesion& s, PlanSpss& plan, bool progreso, long& registros) {
    s.UI->PanelEstado(3, "Campos...");
    for (VariableExportada& v : plan.Variables) v.Anchos.clear();
    registros = 0;
    return RecorreRegistros(s, progreso, [&] {
        ++registros;
        for (VariableExportada& v : plan.Variables)
            if (!MideVariable(s, v)) return false;
        return true;
    });
}

// The value labels of a Y or YS statement, after the lines of its fields; each
// value and label as written go to `valores`.
std::string EtiquetasValor(Sesion& s, const VariableExportada& v, const std::vector<std::string>& etiquetas,
                           const std::string& nombres, const Etiquetas& etiqueta,
                           std::vector<std::pair<std::string, std::string>>& valores) {
    std::string lineas;
    for (size_t i = 1; i < etiquetas.size(); ++i) {
        if (Recorta(etiquetas[i]).empty()) continue;
        const float codigo = Recodifica(v, static_cast<float>(i));
        const std::string valor = TextoGeneral(codigo);
        valores.emplace_back(valor, etiqueta(TraducePorFrases(s, etiquetas[i]), Recorta(nombres) + ", valor " + valor));
        lineas += "  " + std::string(codigo < 0 ? "" : " ") + valor + "  " + Entre(valores.back().second) + kFin;
    }
    if (lineas.empty()) return "";
    lineas.insert(lineas.size() - 2, ".");
    return "value labels  " + nombres + kFin + lineas;
}

// The name of every field, in the order of the fields: each variable's base name,
// or the base name and the field's number when the variable has several fields.
// `cambios`: the notice of each one given otherwise than asked.
std::vector<std::string> NombresDeCampos(const PlanSpss& plan, std::vector<std::string>& cambios) {
    NombresSpss nombres;
    for (const VariableExportada& v : plan.Variables)
        for (size_t k = 0; k < v.Anchos.size(); ++k)
            nombres.Pide(v.Anchos.size() == 1 ? v.Nombre : v.Nombre + "_" + TextoEntero(static_cast<long long>(k + 1)),
                         v.NombreEspecial);
    std::vector<std::string> dados = nombres.Da();
    cambios = nombres.Cambios(dados);
    return dados;
}

bool ArmaDiccionario(Sesion& s, PlanSpss& plan, bool progreso, const Etiquetas& etiqueta,
                     const std::vector<std::string>& nombresCampos, std::string& campos, std::string& diccionario,
                     std::vector<CampoSpss>& definidos) {
    int32_t posicion = 1;
    size_t campo = 0;
    const size_t n = plan.Variables.size();
    for (size_t j = 0; j < n; ++j) {
        VariableExportada& v = plan.Variables[j];
        if (progreso) s.UI->PanelEstado(4, TextoEntero(static_cast<long long>(j + 1)) + "/" + TextoEntero(static_cast<long long>(n)));
        if (v.Anchos.empty()) continue;
        std::vector<std::string> etiquetas;
        if (v.Clase != ClaseYA) {
            EtiquetasColumna(s, 1, v.Columnas[0], etiquetas);
            if (!s.MensajeError.empty()) return RechazaExportacion(s, s.MensajeError + "\n" + v.Enunciado);
        }
        std::string nombres;
        const size_t primero = definidos.size();
        for (size_t k = 0; k < v.Anchos.size(); ++k) {
            const int32_t desde = posicion, fin = posicion + v.Anchos[k] - 1;
            if (fin > kPosicionMaxima)
                return RechazaExportacion(s, v.Enunciado + "\nLa línea de datos pasaría de " + TextoEntero(kPosicionMaxima) +
                                      " posiciones");
            const std::string& nombre = nombresCampos[campo++];
            nombres += " " + nombre;
            // Indented: a line that begins with a command's name (weight, title, n ...)
            // would start that command in the package's default and batch modes.
            campos += " " + nombre + " " + TextoEntero(posicion) + "-" + TextoEntero(fin) +
                      (v.Clase == ClaseYA ? " (a)" : " (f)") + kFin;
            posicion = fin + 1;
            // The macros once per statement: what they give is shown text.
            if (k == 0) {
                ResuelveReferencias(s, v.Titulo);
                if (!s.MensajeError.empty()) return false;
                v.Titulo = RecortaDerecha(v.Titulo);   // the blanks the macros leave are no part of it
            }
            v.Titulo = TraducePorFrases(s, v.Titulo);
            CampoSpss definido{nombre, v.Clase == ClaseYA, etiqueta(v.Titulo, nombre), v.ValoresPerdidos, {}, desde, fin};
            diccionario += "variable labels  " + nombre + " " + Entre(definido.Etiqueta) + "." + kFin;
            if (!v.ValoresPerdidos.empty()) diccionario += "missing value " + nombre + "(" + v.ValoresPerdidos + ")." + kFin;
            diccionario += "variable width " + nombre + "(6)." + kFin;
            if (v.Clase == ClaseYB) {
                const auto codigo = static_cast<size_t>(v.CodigosEtiquetados[k]);
                definido.Valores.emplace_back("1", etiqueta(TraduceTexto(s, etiquetas[codigo]), nombre + ", valor 1"));
                // Indented: in the package's batch mode a line that begins in column 1 starts a command.
                diccionario += "value labels  " + nombre + kFin + "   1  " + Entre(definido.Valores[0].second) + "." + kFin;
            }
            definidos.push_back(std::move(definido));
        }
        if (v.Clase == ClaseY || v.Clase == ClaseYS) {
            std::vector<std::pair<std::string, std::string>> valores;
            diccionario += EtiquetasValor(s, v, etiquetas, nombres, etiqueta, valores);
            for (size_t k = primero; k < definidos.size(); ++k) definidos[k].Valores = valores;
        }
    }
    return true;
}

// The fields of one variable for the current record; `nombre` names its first field.
bool AgregaCampos(Sesion& s, const VariableExportada& v, const std::string& nombre, std::string& linea,
                  ResultadoArchivosSpss& r) {
    if (v.Clase == ClaseYA) {
        if (v.Anchos.empty()) return true;
        // A line break (or a NUL) of the field would split or end the record for the
        // package, and a byte without a character would reach it as "?".
        const std::string campo = TextoColumna(s, v.Columnas[0]);
        if (!s.MensajeError.empty()) return false;
        const int32_t caso = s.Proyecto.CasoActual;
        std::string t = Recorta(ParaPspp(campo, [&] { return nombre + ", caso " + TextoEntero(caso); }, r));
        t.resize(static_cast<size_t>(v.Anchos[0]), ' ');
        linea += t;
    } else if (v.Clase == ClaseYB) {
        std::string campo(v.Anchos.size(), ' ');
        for (int16_t c : v.Columnas) {
            const double valor = ValorColumna(s, c);
            for (size_t i = 0; i < campo.size(); ++i)
                if (valor == v.CodigosEtiquetados[i]) campo[i] = '1';
        }
        linea += campo;
    } else {
        for (size_t k = 0; k < v.Anchos.size(); ++k) {
            const std::optional<float> valor = RecodificaCampo(s, v, v.Columnas[k]);
            const auto ancho = static_cast<size_t>(v.Anchos[k]);
            const std::string t = std::string(ancho, ' ') + (valor ? TextoGeneral(*valor) : "");
            linea += t.substr(t.size() - ancho);
        }
    }
    return true;
}

bool EscribeDatos(Sesion& s, const PlanSpss& plan, const std::vector<std::string>& nombresCampos, bool progreso,
                  ArchivoAparte& archivo, ResultadoArchivosSpss& r) {
    std::string bloque;
    long& registros = r.Registros;
    registros = 0;
    // The first field of each variable.
    std::vector<std::string> primeros;
    for (size_t i = 0, campo = 0; i < plan.Variables.size(); campo += plan.Variables[i++].Anchos.size())
        primeros.push_back(campo < nombresCampos.size() ? nombresCampos[campo] : "");
    auto vuelca = [&] {
        const std::string e = archivo.Escribe(bloque);
        bloque.clear();
        return e.empty() || RechazaExportacion(s, e);
    };
    const bool completo = RecorreRegistros(s, progreso, [&] {
        for (size_t i = 0; i < plan.Variables.size(); ++i)
            if (!AgregaCampos(s, plan.Variables[i], primeros[i], bloque, r)) return false;
        bloque += kFin;
        ++registros;
        return bloque.size() < kBloqueDatos || vuelca();
    });
    return completo && vuelca();
}

} // namespace

std::string AvisoArchivosSpss(const ResultadoArchivosSpss& r) {
    auto lista = [](const std::string& titulo, const std::vector<std::string>& nombres, size_t total) {
        if (total == 0) return std::string();
        std::string t = "\n\n" + titulo + ":";
        for (size_t i = 0; i < nombres.size() && i < kMostrados; ++i) t += "\n" + nombres[i];
        if (total > kMostrados) t += "\ny " + TextoEntero(static_cast<long long>(total - kMostrados)) + " más";
        return t;
    };
    return lista("Nombres cambiados en la exportación", r.Renombradas, r.Renombradas.size()) +
           lista("Etiquetas de más de 255 caracteres, recortadas a 255 en el archivo", r.Recortadas,
                 r.Recortadas.size()) +
           lista("Textos con caracteres de control o sin carácter en Windows-1252, escritos con un blanco en su lugar",
                 r.Blanqueados, static_cast<size_t>(r.TotalBlanqueados));
}

std::string RutaEnSintaxisSpss(const fs::path& ruta) {
    const std::string texto = TextoDeRuta(ruta);
    if (RutaDeTexto(texto).native() == ruta.native() && SoloCaracteresCp1252(texto) == texto) return Entre(texto);
    // A character that Windows-1252 lacks (or a byte no text gives) would reach
    // the package as "?", and a line break would end the command: the bytes
    // themselves go instead.
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string r = "X'";
    for (const char c : ruta.native()) {
        const auto b = static_cast<unsigned char>(c);
        r += kHex[b >> 4];
        r += kHex[b & 15];
    }
    return r + "'";
}

std::string TextoSintaxisSpss(const fs::path& datosEnSintaxis, const std::string& campos,
                              const std::string& diccionario, const std::string& final) {
    // The statistics package reads the data file and keeps its texts in the code
    // page of the project's files, so that an accented text takes one column.
    return std::string("SET LOCALE='WINDOWS-1252'.") + kFin + "DATA LIST FILE=" + RutaEnSintaxisSpss(datosEnSintaxis) +
           "/" + kFin + campos + kFin + "." + kFin + "EXECUTE." + kFin + diccionario + kFin + "." + kFin + final;
}

bool GrabaArchivosSpss(Sesion& s, PlanSpss& plan, const FormaArchivosSpss& forma, ResultadoArchivosSpss* resultado) {
    ResultadoArchivosSpss propio;
    ResultadoArchivosSpss& r = resultado ? *resultado : propio;
    r = ResultadoArchivosSpss{};
    long registros = 0;
    if (!MideCampos(s, plan, forma.Progreso, registros)) return false;
    if (forma.EstadoEtiquetas) s.UI->PanelEstado(3, "Etiquetas...");
    std::string campos, diccionario;
    const std::vector<std::string> nombresCampos = NombresDeCampos(plan, r.Renombradas);
    if (!ArmaDiccionario(s, plan, forma.Progreso, Etiquetas(forma.LargoEtiquetas, r), nombresCampos, campos,
                         diccionario, r.Campos))
        return false;
    // A DATA LIST without fields stops the statistics package: no pair is written.
    if (campos.empty())
        return RechazaExportacion(s, plan.Variables.empty() ? "No hay variables para exportar (comandos Y, YS, YA o YB)"
                                     : registros == 0
                                         ? "Ningún caso pasa el filtro de la exportación: no se grabó ningún archivo"
                                         : "Ninguna variable tiene campos que exportar: no se grabó ningún archivo");

    // Both files are written aside and put in place only once both are whole;
    // what an export cut short left beside them goes first.
    BorraCopiasOcultas(forma.Datos);
    BorraCopiasOcultas(forma.Sintaxis);
    ArchivoAparte datos, sintaxis;
    std::string e = datos.Abre(forma.Datos);
    if (e.empty()) e = sintaxis.Abre(forma.Sintaxis);
    if (!e.empty()) return RechazaExportacion(s, e);
    s.UI->PanelEstado(3, forma.EstadoDatos);
    if (!EscribeDatos(s, plan, nombresCampos, forma.Progreso, datos, r)) return false;
    if (!forma.EstadoSintaxis.empty()) s.UI->PanelEstado(3, forma.EstadoSintaxis);
    e = sintaxis.Escribe(TextoSintaxisSpss(forma.DatosEnSintaxis, campos, diccionario, forma.Final));
    // A file in place that only the disk did not confirm is told, and the other one follows it.
    if (e.empty()) {
        e = datos.Confirma();
        e = FallaDeGrabacion(s.UI, forma.Datos, e, datos.Reemplazado());
    }
    if (e.empty()) {
        e = sintaxis.Confirma();
        e = FallaDeGrabacion(s.UI, forma.Sintaxis, e, sintaxis.Reemplazado());
    }
    if (!e.empty()) return RechazaExportacion(s, e);
    return true;
}

} // namespace orva
