// The cleaning run: the cases from the starting one, the rules of each in their
// order, the filter levels, and every way a run ends. The rules read the stored
// records, never the editor's buffer.
#include "cleaning/limpieza.h"

#include <charconv>
#include <cmath>
#include <exception>

#include "cleaning/informe_errores.h"
#include "cleaning/limpieza_corrida.h"
#include "cleaning/limpieza_lectura.h"
#include "platform/archivos.h"
#include "platform/numeros.h"
#include "platform/texto.h"
#include "records/registros.h"
#include "sesion/proceso_en_curso.h"
#include "sesion/sesion.h"
#include "syntax/condiciones.h"
#include "edition/edicion.h"
#include "syntax/listas.h"
#include "sesion/procesos.h"

namespace orva {

namespace {

// The message in MnuInformeErrores spells this limit out as text, so a change here has to be made
// there too.
constexpr size_t kMaximoColumnasInforme = 220;

// Reads the type texts of every rule once, so that the loop over the cases tests flags and not
// strings. Element 0 stays unused and the rule number is the index. "F" has to match whole, while
// Y and C go by the first letter: "C>" gives class C with implicacion set, "YS" gives class Y with
// ys set.
std::vector<ReglaPreparada> Prepara(const ReglasLimpieza& r) {
    std::vector<ReglaPreparada> v(static_cast<size_t>(r.C) + 1);
    for (int32_t i = 1; i <= r.C; ++i) {
        ReglaPreparada& p = v[static_cast<size_t>(i)];
        const std::string& tipo = r.TipoRegla[r.I(0, i)];
        if (tipo == "F") p.clase = 'F';
        else if (!tipo.empty() && tipo[0] == 'Y') p.clase = 'Y';
        else if (!tipo.empty() && tipo[0] == 'C') p.clase = 'C';
        p.y = tipo == "Y";
        p.ys = tipo == "YS";
        p.implicacion = !tipo.empty() && tipo.back() == '>';
        // Fills place 0, so that tipos[k] is the type of subcommand k.
        p.tipos.push_back("");
        for (int32_t k = 1; k <= r.D; ++k) {
            const std::string t = Recorta(r.TipoRegla[r.I(k, i)]);
            // The first blank type ends the subcommands; whatever is stored after it is not looked
            // at.
            if (t.empty()) break;
            p.tipos.push_back(t);
            p.subcomandos = k;
            // A one-letter type can be found by its letter: "C" as subcommand 3 sets letra[2] to
            // 3. When a letter is repeated the last one stays.
            if (t.size() == 1 && t[0] >= 'A' && t[0] <= 'Z') p.letra[t[0] - 'A'] = k;
        }
        // Comes after the loop because it is handed p with its subcommands already listed.
        if (p.clase == 'Y') PreparaReglaColumnas(r, i, p);
    }
    return v;
}

// The buffer is emptied between the two hooks, so that the display cannot start from the bytes of
// the case shown before.
void Redibuja(Sesion& s) {
    if (s.Hooks.FormResizeDatos) s.Hooks.FormResizeDatos(s);
    s.Datos.BufferEdicion.clear();
    if (s.Hooks.MuestraDatos) s.Hooks.MuestraDatos(s);
}

void Pinta(Sesion& s) {
    if (s.Hooks.PintaDatos) s.Hooks.PintaDatos(s);
}

// The rules of one case from rule `desde`; filter rules before it still keep the stack.
void ExaminaCaso(CorridaLimpieza& c, int32_t desde) {
    Sesion& s = c.s;
    const ReglasLimpieza& r = c.r;
    const CondicionesCompiladas& cc = s.Limpieza.CondicionesLimpieza;
    // The stack begins with a '1' for the whole file, and ceros is kept equal to the number of '0'
    // in it. A filter that holds and one inside it that does not give "110" and ceros 1; closing
    // the inner one gives "11" and ceros 0.
    c.pila.assign(1, '1');
    c.ceros = 0;
    c.etiquetas.clear();
    for (int32_t i = 1; i <= r.C; ++i) {
        // Filter rules before `desde` skip the checks at the end of the loop, so an error in one
        // of their conditions is caught here, on the next turn.
        if (c.HayError()) return;
        const ReglaPreparada& p = c.preparadas[static_cast<size_t>(i)];
        c.regla = i;
        if (p.clase == 'F') {
            const int16_t cond = r.CondicionRegla[r.I(0, i)];
            // An F rule with a condition opens a level, and one without closes the last. The
            // condition is evaluated even under a level that already failed, and etiquetas grows
            // and shrinks with the stack so that LineaSintaxis can quote the open filters.
            if (cond >= 1) {
                const bool cumple = c.Condicion(cond);
                c.pila += cumple ? '1' : '0';
                c.ceros += !cumple;
                c.etiquetas.push_back(i);
            } else if (c.pila.size() > 1) {
                // The whole file's level is never closed.
                c.ceros -= c.pila.back() == '0';
                c.pila.pop_back();
                c.etiquetas.pop_back();
            }
        }
        if (i < desde) continue;
        if (p.clase == 'Y') {
            ExaminaReglaColumnas(c);
        } else if (p.clase == 'C' && !c.HayCero()) {
            const int16_t c1 = r.CondicionRegla[r.I(0, i)], c2 = r.CondicionRegla[r.I(1, i)];
            // A missing first condition counts as true, which leaves both kinds of rule asking
            // only that the second holds.
            const bool primera = c1 == 0 || c.Condicion(c1);
            const bool segunda = c.Condicion(c2);
            // With first false and second true an implication passes, but a plain rule fails,
            // since it asks that both be equal.
            const bool falla = p.implicacion ? primera && !segunda : primera != segunda;
            if (falla) {
                int32_t columna = 0;
                const int k = c2;
                // The column shown is taken from the first entry of the second condition, when it
                // has one; 0 leaves the column fields of the report blank.
                if (k >= 1 && k <= cc.L && cc.ColumnasCondicion[cc.Columna(k, 1, 0)] >= 1)
                    columna = static_cast<int32_t>(cc.ColumnasCondicion[cc.Columna(k, 1, 1)]);
                c.Reporta("No se cumple la condición", columna, 0);
            }
        }
        // Leaves before UltimaRegla is advanced, so it keeps the failing rule that Reporta stored.
        // In a report fin stays Sigue and the next rules are examined as well.
        if (c.fin != FinCorrida::Sigue) return;
        if (c.HayError()) return;
        s.Datos.UltimaRegla = static_cast<int16_t>(i);
    }
}

void Corre(Sesion& s, int16_t modo, const std::vector<int32_t>& listar) {
    EstadoDatos& d = s.Datos;
    InformeErrores informe(s, listar);
    if (modo == LimpiezaInforme) {
        if (std::string e = informe.Abre(); !e.empty()) {
            s.UI->Mensaje(e, Botones::Aceptar, Icono::Critico);
            return;
        }
    }
    LeeCondicionesClean(s);
    if (!s.MensajeError.empty()) {
        s.UI->Mensaje("NO SE CARGARON CONTROLES DE LIMPIEZA\n\n" + s.MensajeError);
        return;
    }
    const EstadoLimpieza& l = s.Limpieza;
    CorridaLimpieza c(s, l.Reglas, modo);
    c.preparadas = Prepara(l.Reglas);
    if (modo == LimpiezaInforme) c.informe = &informe;

    const int32_t guardado = d.CasoEditor;
    const int32_t inicio = modo == LimpiezaInforme ? 1 : d.CasoEditor;
    // After a failure in rule 5 the automatic run begins again at 5 and the continued one at 6.
    // This holds for the first case only; later cases start at rule 1.
    const int32_t reglaInicial = modo == LimpiezaAutomatica   ? d.UltimaRegla
                                 : modo == LimpiezaContinuar ? d.UltimaRegla + 1
                                                             : 1;
    if (s.Hooks.FormResizeDatos) s.Hooks.FormResizeDatos(s);
    d.Label3 = " Buscando errores...";
    Pinta(s);
    const auto ultimo = static_cast<int32_t>(std::lround(s.Proyecto.NumCasos));
    const std::string total = TextoReal(s.Proyecto.NumCasos);
    s.Tablas.RotacionActual = 1;
    c.ResuelveCampos();

    int64_t pintado = -1;   // the editor's last painting in the run (the painting rule)
    for (int32_t caso = inicio; caso <= ultimo; ++caso) {
        d.CasoEditor = caso;
        // The flag is -1 just while the run yields. It ends as Esc if Cede returns true or if
        // something run meanwhile sets the flag to 0.
        d.MeProcesoEnCurso = -1;
        if (s.UI->Cede()) d.MeProcesoEnCurso = 0;
        if (d.MeProcesoEnCurso == 0) {
            c.fin = FinCorrida::Esc;
            s.UI->Pita();
            break;
        }
        d.MeProcesoEnCurso = 0;
        // Rebuilt in place: a new text for every case costs more than its rules.
        char cifras[16];
        const char* fin = std::to_chars(cifras, cifras + sizeof cifras, caso).ptr;
        d.Label2.assign(" Caso: ").append(cifras, static_cast<size_t>(fin - cifras)).append(" / ").append(total);
        if (caso == inicio || caso == ultimo || s.UI->Ritmo().Toca(pintado)) Pinta(s);
        const auto& calculados = s.Sintaxis.Temp.CasoCalculado;
        // The edition runs only for cases not yet marked as calculated, and a case past the end of
        // the marks counts as unmarked. It goes before LeeRegistro, so that the rules examine the
        // record as read after it, and the fields are resolved again.
        if (!l.EdoLimpieza.empty() && (static_cast<size_t>(caso) >= calculados.size() || !calculados[static_cast<size_t>(caso)])) {
            EjecutaEdicion(s, l.EdoLimpieza);
            if (c.HayError()) break;
            c.ResuelveCampos();
        }
        LeeRegistro(s, caso);
        ExaminaCaso(c, caso == inicio && (modo == LimpiezaAutomatica || modo == LimpiezaContinuar) ? reglaInicial : 1);
        if (c.fin != FinCorrida::Sigue) break;
        // The automatic run examines the current case only, silently when it passes.
        if (modo == LimpiezaAutomatica) return;
    }

    switch (c.fin) {
    case FinCorrida::Falla: return;   // the editor shows the failing case (Reporta)
    case FinCorrida::Esc:
    case FinCorrida::Error: {
        // Back to the case shown when the run began, its buffer reloaded from
        // the file, so that the next save cannot write it over another case.
        const std::string error = s.MensajeError;
        d.CasoEditor = guardado;
        d.MensajesEditor.clear();
        Redibuja(s);
        if (!error.empty()) {
            // Put back because the hooks that Redibuja runs may have changed it. After a plain Esc
            // it is normally empty and nothing is shown.
            s.MensajeError = error;
            s.UI->Mensaje(error, Botones::Aceptar, Icono::Exclamacion);
        }
        return;
    }
    case FinCorrida::Sigue: break;
    }
    d.CasoEditor = guardado;
    d.MensajesEditor.clear();
    if (modo != LimpiezaInforme) s.UI->Mensaje("No hay más errores", Botones::Aceptar, Icono::Exclamacion);
    if (s.Hooks.FormResizeDatos) s.Hooks.FormResizeDatos(s);
    // Only a run that reaches its last case gets here. One that is stopped makes no workbook, and
    // its lines stay in Observaciones.Txt until the next Abre truncates it.
    if (modo == LimpiezaInforme) {
        if (std::string e = informe.Termina(); !e.empty()) s.UI->Mensaje(e, Botones::Aceptar, Icono::Critico);
    }
    Redibuja(s);
}

} // namespace

// Quotes the open filters in parentheses and then the parts of the rule up to the first empty one:
// filters A and B over a rule with parts X and Y read "( A ) ( B ) X, Y".
std::string CorridaLimpieza::LineaSintaxis() const {
    std::string t;
    for (size_t j = 0; j < etiquetas.size(); ++j) t += "( " + r.TextoRegla[r.I(0, etiquetas[j])] + " ) ";
    std::string partes;
    for (int32_t k = 0; k <= r.D; ++k) {
        const std::string texto = Recorta(r.TextoRegla[r.I(k, regla)]);
        if (texto.empty()) break;
        partes += texto + ", ";
    }
    if (partes.size() >= 2) partes.resize(partes.size() - 2);
    return UnBlanco(t + partes);
}

// Returns true when the run has to stop at this failure, false when a report goes on. A `campo`
// outside 0..D keeps the column given and adds no prefix; otherwise the column written in the
// rule, if any, replaces it.
bool CorridaLimpieza::Reporta(const std::string& mensaje, int32_t columna, int32_t campo) {
    EstadoDatos& d = s.Datos;
    d.ColumnaActual = columna;
    std::string prefijo;
    if (campo >= 0 && campo <= r.D) {
        const size_t x = r.I(campo, regla);
        const std::string propia = Recorta(r.ColumnaRegla[x]);
        if (!propia.empty()) d.ColumnaActual = static_cast<int32_t>(Val(propia));
        prefijo = r.MensajeRegla[x];
    }
    // InformeErrores::Linea cuts this text at its first line break into observation and syntax, so
    // the message itself should hold none.
    d.MensajesEditor = prefijo + mensaje + "\n" + LineaSintaxis();
    if (modo == LimpiezaInforme) {
        if (informe) informe->Linea();
        return false;
    }
    d.MeBeep = 1;
    d.UltimaRegla = static_cast<int16_t>(regla);
    fin = FinCorrida::Falla;
    Redibuja(s);
    return true;
}

void EjecutaClean(Sesion& s, int16_t Modo, const std::vector<int32_t>& ListarColumnas) {
    // One run at a time, and none while another long run yields.
    if (s.Limpieza.EnCurso || s.Ventana.ProcesoEnCurso) {
        s.UI->Pita();
        return;
    }
    MarcaProcesoEnCurso marca(s);
    s.Limpieza.EnCurso = true;
    // A destructor frees both flags on each way out, exceptions included. One thrown during a
    // yield would otherwise leave MeProcesoEnCurso at -1, and MnuInformeErrores would refuse to
    // start.
    struct Libera {
        Sesion& s;
        ~Libera() {
            s.Limpieza.EnCurso = false;
            s.Datos.MeProcesoEnCurso = 0;
        }
    } libera{s};
    // Kept here as well, because the copy inside Corre is lost when it throws.
    const int32_t guardado = s.Datos.CasoEditor;
    try {
        Corre(s, Modo, ListarColumnas);
    } catch (const std::exception& e) {
        // A record that cannot be read: back to the case shown, reloaded.
        s.Datos.CasoEditor = guardado;
        s.Datos.MensajesEditor.clear();
        s.UI->Mensaje("Error en la limpieza: " + TextoExcepcion(e), Botones::Aceptar, Icono::Critico);
        // Showing the case reads records again and can fail in the same way; the buffer is then
        // left empty, not half loaded.
        try {
            Redibuja(s);
        } catch (const std::exception&) {
            s.Datos.BufferEdicion.clear();
        }
    }
}

void MnuLimpiezaAutomatica(Sesion& s) {
    EstadoDatos& d = s.Datos;
    if (d.MeLimpiezaAutomatica != 0) {
        d.MeLimpiezaAutomatica = 0;
        s.UI->Mensaje("Control automático de errores desactivado");
    } else {
        d.MeLimpiezaAutomatica = 1;
        s.UI->Mensaje("Control automático de errores activado\n"
                      "Se ejecutará el programa de limpieza cada vez que se modifique una columna excluyente");
    }
    if (s.Hooks.FormResizeDatos) s.Hooks.FormResizeDatos(s);
}

void MnuInformeErrores(Sesion& s) {
    EstadoDatos& d = s.Datos;
    if (d.MeProcesoEnCurso != 0 || s.Ventana.ProcesoEnCurso) {
        s.UI->Pita();
        return;
    }
    // The rules read stored records, so edits still pending in the editor would be missed; the
    // hook can end the command by returning true.
    if (s.Hooks.CambiosNoGrabados && s.Hooks.CambiosNoGrabados(s)) return;
    std::string respuesta;
    // Cancelar (or Esc) ends the command; an empty answer lists no columns.
    if (!s.UI->PideTexto("Escriba las columnas que desea listar junto con los errores", "Listar columnas", " ",
                         respuesta))
        return;
    std::vector<double> lista;
    std::vector<std::string> escritos;
    if (!Recorta(respuesta).empty()) {
        const std::string error = s.MensajeError;
        LeeLista(s, 1, respuesta, lista, escritos);
        // Whatever message the reading of the list leaves is dropped; from here on only the
        // contents of `lista` count.
        s.MensajeError = error;
    }
    // Element 0 holds how many values follow: {2, 3, 7} lists columns 3 and 7.
    const size_t n = lista.empty() ? 0 : static_cast<size_t>(std::max(0.0, lista[0]));
    if (n > kMaximoColumnasInforme) {
        s.UI->Mensaje("Hasta 220 columnas");
        return;
    }
    // Starts with a filler because InformeErrores reads its columns from element 1: {0, 3, 7} adds
    // the headings "c3" and "c7".
    std::vector<int32_t> columnas{0};
    for (size_t j = 1; j <= n && j < lista.size(); ++j) {
        const double c = lista[j];
        const std::optional<int16_t> columna = ColumnaDeLista(s, c, VariablesLista::Datos);
        // One column out of range cancels the whole command before any case is examined.
        if (!columna) {
            s.UI->Mensaje(ValorNombrado(escritos[j], TextoReal(static_cast<float>(c))) + " columna fuera de rango");
            return;
        }
        columnas.push_back(*columna);
    }
    const int16_t proceso = s.Ventana.ProcesoActual;
    // Set for the length of the run and then put back; EjecutaClean catches standard exceptions
    // itself, so the line that restores it is reached after those too.
    s.Ventana.ProcesoActual = ProcesoLimpieza;
    EjecutaClean(s, LimpiezaInforme, columnas);
    s.Ventana.ProcesoActual = proceso;
}

} // namespace orva
