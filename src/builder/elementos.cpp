#include "builder/elementos.h"

#include <algorithm>

#include "builder/carga_eje.h"
#include "builder/variable_editada.h"
#include "platform/texto.h"
#include "project/escape_estructura.h"

namespace orva {

namespace {

size_t U(int32_t i) { return static_cast<size_t>(i); }

int32_t Dueno(const DatosEje& eje, int32_t r) { return static_cast<int32_t>(eje.Weje(r, 0)); }

// Numeric rows `filas` of `origen` (each with its new owner) as the numeric rows of `destino`.
void PonFilas(DatosEje& destino, const DatosEje& origen, const std::vector<std::pair<int32_t, float>>& filas) {
    Matriz<float> w;
    if (!filas.empty()) {
        w.Redimensiona(static_cast<int32_t>(filas.size()), origen.Weje.Ancho);
        for (size_t k = 0; k < filas.size(); ++k) {
            const auto r = static_cast<int32_t>(k) + 1;
            std::copy(origen.Weje.Fila(filas[k].first), origen.Weje.Fila(filas[k].first) + origen.Weje.Ancho + 1, w.Fila(r));
            w(r, 0) = filas[k].second;
        }
    }
    destino.Weje = std::move(w);
}

// `destino` takes the labels, kinds and masks of the listed elements of
// `origen`, in that order, and the numeric rows they own, renumbered; with
// `sinDueno` also the rows that belong to no element (0 every element, -1 the
// weighting of the axis), as they were. Chains and axis text stay as they were.
void Reconstruye(DatosEje& destino, const DatosEje& origen, const std::vector<int32_t>& elementos, bool sinDueno) {
    DatosEje d;
    std::vector<std::pair<int32_t, float>> filas;
    for (size_t k = 0; k < elementos.size(); ++k) {
        const int32_t i = elementos[k];
        d.Neje.push_back(origen.Neje[U(i)]);
        d.Feje.push_back(origen.Feje[U(i)]);
        d.Meje.push_back(origen.Meje[U(i)]);
        for (int32_t r = 1; r <= origen.Weje.Alto; ++r)
            if (origen.Weje(r, 0) == static_cast<float>(i)) filas.emplace_back(r, static_cast<float>(k + 1));
    }
    if (sinDueno)
        for (int32_t r = 1; r <= origen.Weje.Alto; ++r)
            if (Dueno(origen, r) < 1) filas.emplace_back(r, origen.Weje(r, 0));
    PonFilas(d, origen, filas);
    destino.Neje = std::move(d.Neje);
    destino.Feje = std::move(d.Feje);
    destino.Meje = std::move(d.Meje);
    destino.Weje = std::move(d.Weje);
}

// The clipboard with nothing in it (not even a base).
void VaciaPortapapeles(Sesion& s) {
    DatosEje& e = s.Constructor.EjeE;
    e.Neje.assign(1, "");
    e.Feje.assign(1, "");
    e.Meje = Mascaras{};
    e.Weje = Matriz<float>{};
}

// A two-element clipboard: a copy of EjeF's base and one element of its own.
void PortapapelesCon(Sesion& s, const std::string& etiqueta, const std::string& tipo, const ConjuntoCasos& mascara) {
    const DatosEje& F = s.Constructor.EjeF;
    DatosEje& e = s.Constructor.EjeE;
    e.Neje = {"", F.Neje[1], etiqueta};
    e.Feje = {"", F.Feje[1], tipo};
    e.Meje = {ConjuntoCasos(), F.Meje[1], mascara};
    e.Weje = Matriz<float>{};
}

// Union, intersection and complement take their operands from row 1 on: a mark
// on the base is no operand. With none at all there is nothing to join.
bool OperandosValidos(Sesion& s) {
    if (ElementosMarcados(s).empty() || s.Constructor.EjeF.Elementos() < 1) {
        s.UI->Mensaje("Seleccione los elementos sobre los que quiere operar", Botones::Aceptar, Icono::Informacion);
        return false;
    }
    return true;
}

// The first marked element and the net label of the marked elements.
std::string EtiquetaNeto(const Sesion& s, const std::vector<int32_t>& marcados, const char* union_) {
    std::string t;
    for (int32_t i : marcados) {
        if (!t.empty()) t += union_;
        t += " [ " + s.Constructor.EjeF.Neje[U(i)] + " ] ";
    }
    return t;
}

} // namespace

bool Boole(Sesion& s, int Index) {
    if (!OperandosValidos(s)) return false;
    const DatosEje& F = s.Constructor.EjeF;
    const std::vector<int32_t> marcados = ElementosMarcados(s);
    const size_t largo = F.Meje[1].Largo();
    ConjuntoCasos neto(largo, Index != 1);
    for (int32_t i : marcados) {
        ConjuntoCasos m = F.Meje[U(i)];
        m.CambiaLargo(largo);
        if (Index == 1) neto.Une(m);
        else neto.Intersecta(m);
    }
    PortapapelesCon(s, EtiquetaNeto(s, marcados, Index == 1 ? " y/o " : " y "), "N", neto);
    InsertarEenF(s, marcados.front() - 1);
    VaciaPortapapeles(s);
    return true;
}

void CopiarEliminar(Sesion& s, int Index) {
    EstadoConstructor& k = s.Constructor;
    CopiarAF(s);
    if (k.EjeF.Elementos() < 1) return;
    std::vector<int32_t> tomados{1}, guardados{1};
    for (int32_t i = 2; i <= k.EjeF.Elementos(); ++i) {
        const auto r = U(i - 1);
        (r < k.FilasElementos.size() && k.FilasElementos[r].Marcada ? tomados : guardados).push_back(i);
    }
    Reconstruye(k.EjeE, k.EjeA, tomados, false);
    if (Index != 2) return;
    Reconstruye(k.EjeF, k.EjeA, guardados, true);
    MuestraVariableEditada(s);
}

bool InsertarEenF(Sesion& s, int32_t Inser) {
    EstadoConstructor& k = s.Constructor;
    DatosEje& F = k.EjeF;
    const DatosEje& E = k.EjeE;
    if (E.Elementos() < 1 || F.Elementos() < 1) return true;
    if (E.Meje[1].Largo() != F.Meje[1].Largo()) {
        s.UI->Mensaje("NO SE PUEDE EDITAR JUNTAS VARIABLES DE DISTINTOS UNIVERSOS", Botones::Aceptar,
                      Icono::Exclamacion);
        return false;
    }
    // The base becomes the union of both bases, and its label says so.
    if (!(E.Meje[1] == F.Meje[1]) || E.Neje[1] != F.Neje[1]) {
        const ConjuntoCasos union_ = Union(F.Meje[1], E.Meje[1]);
        const bool agrega = !(union_ == F.Meje[1]);
        const bool propias = !(Union(E.Meje[1], F.Meje[1]) == E.Meje[1]);
        if (agrega) {
            F.Neje[1] = propias ? F.Neje[1] + " [y/o] " + E.Neje[1] : E.Neje[1].Texto();
            F.Meje[1] = union_;
        }
    }
    const int32_t n = F.Elementos(), c = E.Elementos() - 1;
    Inser = std::clamp(Inser, 1, n);
    // Own rows first, owners past the insertion moved down with their elements;
    // rows of no element are never renumbered.
    std::vector<std::pair<int32_t, float>> propiasFilas;
    for (int32_t r = 1; r <= F.Weje.Alto; ++r) {
        const int32_t d = Dueno(F, r);
        propiasFilas.emplace_back(r, d > Inser ? static_cast<float>(d + c) : F.Weje(r, 0));
    }
    DatosEje nuevo = F;
    nuevo.Neje.insert(nuevo.Neje.begin() + Inser + 1, E.Neje.begin() + 2, E.Neje.end());
    nuevo.Feje.insert(nuevo.Feje.begin() + Inser + 1, E.Feje.begin() + 2, E.Feje.end());
    nuevo.Meje.insert(nuevo.Meje.begin() + Inser + 1, E.Meje.begin() + 2, E.Meje.end());
    // Every row as long as the base mask: the clipboard's rows come after ours.
    const int32_t ancho = static_cast<int32_t>(F.Meje[1].Largo());
    const int32_t m = static_cast<int32_t>(propiasFilas.size());
    std::vector<int32_t> ajenas;
    for (int32_t r = 1; r <= E.Weje.Alto; ++r)
        if (Dueno(E, r) >= 1) ajenas.push_back(r);
    Matriz<float> w;
    if (m + static_cast<int32_t>(ajenas.size()) > 0) {
        w.Redimensiona(m + static_cast<int32_t>(ajenas.size()), ancho);
        for (int32_t r = 1; r <= m; ++r) {
            const int32_t o = propiasFilas[U(r - 1)].first;
            for (int32_t p = 1; p <= std::min(ancho, F.Weje.Ancho); ++p) w(r, p) = F.Weje(o, p);
            w(r, 0) = propiasFilas[U(r - 1)].second;
        }
        for (size_t j = 0; j < ajenas.size(); ++j) {
            const int32_t r = m + static_cast<int32_t>(j) + 1, o = ajenas[j];
            for (int32_t p = 1; p <= std::min(ancho, E.Weje.Ancho); ++p) w(r, p) = E.Weje(o, p);
            w(r, 0) = static_cast<float>(Inser + Dueno(E, o) - 1);
        }
    }
    nuevo.Weje = std::move(w);
    F = std::move(nuevo);
    return true;
}

void MnuElementosUnir_Click(Sesion& s) {
    if (Boole(s, 1)) MuestraVariableEditada(s);
}

void MnuElementosIntersectar_Click(Sesion& s) {
    if (Boole(s, 2)) MuestraVariableEditada(s);
}

void MnuElementosNegar_Click(Sesion& s) {
    const std::vector<int32_t> marcados = ElementosMarcados(s);
    if (!Boole(s, 1)) return;
    DatosEje& F = s.Constructor.EjeF;
    const auto b = U(marcados.front());
    ConjuntoCasos fuera = F.Meje[b];
    fuera.CambiaLargo(F.Meje[1].Largo());
    F.Meje[b] = Interseccion(F.Meje[1], Complemento(fuera));
    const std::string etiqueta = F.Neje[b];
    F.Neje[b] = etiqueta.find("y/o") != std::string::npos ? "No [" + etiqueta + "]" : "No" + etiqueta;
    MuestraVariableEditada(s);
}

void MnuElementosFiltrarGrupo_Click(Sesion& s) {
    EstadoConstructor& k = s.Constructor;
    int32_t b = 0, c = 0;
    bool terminado = false;
    for (size_t r = 0; r < static_cast<size_t>(FilasDeElementos(s)); ++r) {
        const auto i = static_cast<int32_t>(r) + 1;
        if (k.FilasElementos[r].Marcada) {
            if (terminado) {
                s.UI->Mensaje("PARA ESTA OPERACIÓN LOS ELEMENTOS TIENE QUE SER CONTIGUOS", Botones::Aceptar,
                              Icono::Exclamacion);
                return;
            }
            if (b == 0) b = i;
            c = i;
        } else if (b != 0) {
            terminado = true;
        }
    }
    // The base never becomes a title, and nothing marked is nothing to group.
    if (b == 1) {
        s.UI->Mensaje("No se puede operar sobre el elemento base", Botones::Aceptar, Icono::Informacion);
        return;
    }
    if (b == 0) {
        s.UI->Mensaje("Seleccione los elementos sobre los que quiere operar", Botones::Aceptar, Icono::Informacion);
        return;
    }
    DatosEje& F = k.EjeF;
    for (int32_t i = b + 1; i <= c; ++i) F.Meje[U(i)].Intersecta(F.Meje[U(b)]).CambiaLargo(F.Meje[U(i)].Largo());
    // A kind is one character, given as a character: a one-character literal
    // makes GCC 12 at -O2 take the string's overlapping-copy path as possible and
    // warn of an overflow that cannot happen (-Wstringop-overflow).
    F.Feje[U(b)] = 'T';
    F.Meje[U(b)] = ConjuntoCasos(F.Meje[1].Largo(), false);
    MuestraVariableEditada(s);
    for (int32_t r = b; r <= c - 1; ++r) k.FilasElementos[U(r)].Grupo = true;
    k.FilaElementoActual = b;
    if (s.Hooks.PintaElementos) s.Hooks.PintaElementos(s);
}

void MnuElementosCopiar_Click(Sesion& s) {
    const int32_t fila = s.Constructor.FilaElementoActual;
    CopiarEliminar(s, 1);
    if (s.Constructor.EjeE.Elementos() <= 1)
        s.UI->Mensaje("No hay elementos seleccionados", Botones::Aceptar, Icono::Informacion);
    s.Constructor.FilaElementoActual = fila;
}

void MnuElementosEliminar_Click(Sesion& s) {
    const int32_t fila = s.Constructor.FilaElementoActual;
    CopiarEliminar(s, 2);
    if (s.Constructor.EjeE.Elementos() <= 1)
        s.UI->Mensaje("No hay elementos seleccionados", Botones::Aceptar, Icono::Informacion);
    // The old current row, or the last one when the cut left fewer.
    s.Constructor.FilaElementoActual = std::clamp(fila, 0, std::max(0, s.Constructor.EjeF.Elementos() - 1));
    if (s.Hooks.PintaElementos) s.Hooks.PintaElementos(s);
}

void MnuElementosInsertar_Click(Sesion& s) {
    const int32_t fila = s.Constructor.FilaElementoActual;
    if (s.Constructor.EjeE.Elementos() > 1 && InsertarEenF(s, fila + 1)) MuestraVariableEditada(s);
    s.Constructor.FilaElementoActual = fila;
    if (s.Hooks.PintaElementos) s.Hooks.PintaElementos(s);
}

void MnuElementosInsertarTitulo_Click(Sesion& s) {
    EstadoConstructor& k = s.Constructor;
    if (k.EjeF.Elementos() < 1) return;
    CopiarAE(s);
    PortapapelesCon(s, "-", "T", ConjuntoCasos(k.EjeF.Meje[1].Largo(), false));
    if (InsertarEenF(s, k.FilaElementoActual + 1)) MuestraVariableEditada(s);
    CopiarEA(s);
}

void MnuEditarCambiarNombre_Click(Sesion& s) {
    EstadoConstructor& k = s.Constructor;
    const int32_t fila = k.FilaElementoActual;
    if (fila < 0 || fila + 1 > k.EjeF.Elementos()) return;
    std::string nombre;
    std::string& etiqueta = k.EjeF.Neje[U(fila + 1)];
    if (s.UI->PideTexto("Ingrese nuevo nombre", "", SinMarcasLiterales(etiqueta), nombre) && !Recorta(nombre).empty()) {
        etiqueta = ConservaArrobasLiterales(etiqueta, nombre);
        MuestraVariableEditada(s);
    } else {
        s.UI->Pita();
    }
    k.FilaElementoActual = fila;
    if (s.Hooks.PintaElementos) s.Hooks.PintaElementos(s);
}

void MnuElementosOrden_Click(Sesion& s) {
    EstadoConstructor& k = s.Constructor;
    const int32_t i = k.FilaElementoActual + 1;
    if (i < 1 || i > k.EjeF.Elementos()) return;
    std::string& tipo = k.EjeF.Feje[U(i)];
    const std::string mayus = Mayusculas(tipo);
    if (mayus == "T") {
        s.UI->Mensaje("OPERACIÓN NO APLICABLE A ELEMENTOS TÍTULO", Botones::Aceptar, Icono::Informacion);
        return;
    }
    if (mayus == "N") tipo.clear();
    else tipo = 'N';
    MuestraVariableEditada(s);
}

void MnuElementosBaseTotal_Click(Sesion& s) {
    DatosEje& F = s.Constructor.EjeF;
    const int32_t n = F.Elementos();
    if (n < 1) return;
    const size_t largo = F.Meje[1].Largo();
    F.Neje[1] = "TOTAL";
    F.Feje[1] = '+';
    F.Meje[1] = ConjuntoCasos(largo, true);
    ConjuntoCasos alguno(largo, false);
    for (int32_t i = 2; i <= n; ++i) alguno.Une(F.Meje[U(i)]);
    alguno.CambiaLargo(largo);
    F.Neje.push_back("EN BLANCO");
    F.Feje.push_back("+");
    F.Meje.push_back(Complemento(alguno));
    MuestraVariableEditada(s);
}

void MnuElementosCancelarSeleccion_Click(Sesion& s) {
    EstadoConstructor& k = s.Constructor;
    const int32_t fila = k.FilaElementoActual;
    const std::vector<int32_t> marcados = ElementosMarcados(s, 0);
    if (marcados.empty()) {
        s.UI->Mensaje("NO HAY ELEMENTOS SELECCIONADOS", Botones::Aceptar, Icono::Informacion);
        return;
    }
    for (int32_t i : marcados) ColorDeElemento(s, i - 1);
    k.FilaElementoActual = fila;
    if (s.Hooks.PintaElementos) s.Hooks.PintaElementos(s);
}

bool MnuElementosOperaciones_Click(Sesion& s) {
    EstadoConstructor& k = s.Constructor;
    const DatosEje& F = k.EjeF;
    bool alguna = false;
    for (size_t r = 0; r < static_cast<size_t>(FilasDeElementos(s)); ++r) {
        if (!k.FilasElementos[r].Marcada) continue;
        alguna = true;
        const auto i = static_cast<int32_t>(r) + 1;
        std::string mensaje;
        if (r == 0) mensaje = "No se puede operar sobre el elemento base";
        else if (i <= F.Elementos() && Mayusculas(Recorta(F.Feje[r + 1])) == "T")
            mensaje = Recorta(SinMarcasLiterales(F.Neje[r + 1])) + "\n\nNo se puede operar sobre títulos";
        else if (PoseeFilaNumerica(F, i)) mensaje = "No se puede operar sobre elementos numéricos";
        if (!mensaje.empty()) {
            k.FilaElementoActual = static_cast<int32_t>(r);
            s.UI->Mensaje(mensaje, Botones::Aceptar, Icono::Informacion);
            return false;
        }
    }
    if (!alguna) {
        s.UI->Mensaje("Seleccione los elementos sobre los que quiere operar", Botones::Aceptar, Icono::Informacion);
        return false;
    }
    return true;
}

} // namespace orva
