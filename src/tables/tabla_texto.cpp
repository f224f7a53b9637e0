#include "tables/tabla_texto.h"

#include <algorithm>

#include "platform/numeros.h"
#include "platform/texto.h"
#include "project/escape_estructura.h"
#include "sesion/sesion.h"
#include "tables/mensajes.h"
#include "tables/tabla_estadisticas.h"

namespace orva {

namespace {

// Upper bounds the build may walk: the element lists and the accumulators agree
// after every count, but a mismatch must never read outside either.
int32_t Limite(int32_t elementos, int32_t acumulados) { return std::min(elementos, acumulados); }

// The text of the build's own: what every phase of one build shares.
struct Construccion {
    Sesion& s;
    const Acumuladores& C;
    const DatosEje& X;
    const DatosEje& Y;
    const OpcionesTabla& o;
    int32_t nX;
    int32_t nY;
    std::string listaBmd;        // statistic names that replace "@BMD"
    std::string formatoPct;      // "0." and DECP zeros
    std::vector<bool> columnas;  // shown X elements
    std::string formatoEst;      // "0." and DECM zeros
    PruebasSignificacion test{};
    SumasPromedio sumas{};
};

std::string ListaEstadisticas(const Sesion& s, const std::string& bmd) {
    static constexpr int Entradas[8] = {5, 6, 7, 8, 9, 10, 12, 13};
    std::string lista;
    for (int d = 0; d < 8; ++d)
        if (TieneDigito(bmd, static_cast<char>('1' + d)))
            lista += s.Tablas.TextosEstadisticos[Entradas[d]] + "\n";
    if (!lista.empty()) lista.pop_back();
    return lista;
}

double Cociente(double a, double b) { return b > 0 ? a / b : 0; }

// The lines of a count cell, each ended by a line feed.
std::string LineasConteo(const Construccion& k, int32_t j, int32_t i) {
    const Acumuladores& C = k.C;
    const std::string& avh = k.o.Avh;
    std::string t;
    if (i == 1 && k.s.Tablas.ColumnaPonderacion != 0)
        t += "(" + FormatoNumero(C(1, j, 1), "0") + ")\n";
    if (TieneDigito(avh, '1') || (TieneDigito(avh, '2') && i == 1))
        t += FormatoNumero(C(2, j, i), "0") + "\n";
    if (TieneDigito(avh, '2') && !(TieneDigito(avh, '9') && i == 1))
        t += FormatoNumero(Cociente(C(2, j, i) * 100, C(2, j, 1)), k.formatoPct) +
             (k.test.Modo == 1 && i > 1 ? k.test.Marca(j, i) : std::string()) + "\n";
    if (TieneDigito(avh, '3'))
        t += FormatoNumero(Cociente(C(2, j, i) * 100, C(2, 1, i)), k.formatoPct) + "\n";
    if (TieneDigito(avh, '4'))
        t += FormatoNumero(Cociente(C(2, j, i) * 100, C(2, 1, 1)), k.formatoPct) + "\n";
    if (TieneDigito(avh, '5')) {
        double indice = 0;
        if (C(2, j, 1) != 0 && C(2, 1, i) != 0 && C(2, 1, 1) != 0)
            indice = (C(2, j, i) / C(2, j, 1)) * 100 / (C(2, 1, i) / C(2, 1, 1));
        t += FormatoNumero(indice, k.formatoPct) + "\n";
    }
    return t;
}

// Writes the cell of Y element i and X element j into row r, column c, unless it stays blank.
void EscribeCelda(Construccion& k, int32_t i, int32_t j, int32_t r, int32_t c) {
    const Acumuladores& C = k.C;
    int tipo = static_cast<int>(C(0, j, i));
    const bool marcada = k.test.Modo == 1 && i > 1;
    std::string t = tipo == 1 ? LineasConteo(k, j, i)
                              : LineasEstadistica(C, j, i, k.o.Bmd, k.formatoEst,
                                                  marcada ? &k.test.Marca(j, i) : nullptr);
    if (k.test.Modo == 2 && i > 1) t += k.test.Marca(j, i) + "\n";
    // The rows of averages count every category cell, blank ones included.
    if (tipo == 1 && i != 1 && k.Y.Feje[i] != "N") k.sumas.Suma(C, j, i);
    t = Recorta(t);
    if (t.size() < 2) t.clear();
    else t.pop_back();
    if (C(2, j, i) <= 0 && i != 1 && (k.o.Cero != "0" || C(1, j, 1) <= 0)) return;
    Celdas& celdas = k.s.Tablas.Cuadro.CeldasCuadro;
    celdas(1, r, c) = t;
    celdas(0, r, c) = "*T" + std::to_string(tipo) + (k.test.Resaltada(j, i) ? "*DF" : "");
}

void EscribeTitulosFiltro(Sesion& s) {
    const auto& titulos = s.Tablas.Filtros.TitulosFiltro;
    std::string t;
    for (size_t f = 1; f < titulos.size(); ++f) t += SinMarcasLiterales(titulos[f]) + "\n";
    t = Recorta(t);
    if (!t.empty() && t.back() == '\n') t.pop_back();
    s.Tablas.Cuadro.CeldasCuadro(1, 1, 1) = t;
}

size_t CuentaArrobas(std::string_view t) { return static_cast<size_t>(std::count(t.begin(), t.end(), '@')); }

void EscribeCabeceras(Construccion& k) {
    CuadroCalculado& q = k.s.Tablas.Cuadro;
    // Each title heads the columns from its own to the table's last; a later
    // title takes over from its own. Only the columns the table keeps are
    // written (one for each element that shows any, as below): a title of a
    // long list over thousands of elements left without columns was copied
    // into every column the count began with.
    int32_t ultima = q.ColumnasCuadro;
    for (int32_t j = 1; j <= k.nX; ++j)
        if (!k.columnas[j]) --ultima;
    int32_t mostradas = 0;
    for (int32_t j = 1; j <= k.nX; ++j) {
        if (k.X.Feje[j] == "T" && !Recorta(k.X.Neje[j]).empty() && 2 + mostradas <= ultima) {
            const std::string titulo = SinMarcasLiterales(k.X.Neje[j]);
            for (int32_t c = 2 + mostradas; c <= ultima; ++c) q.CeldasCuadro(1, 1, c) = titulo;
        }
        mostradas += k.columnas[j];
    }
    int32_t c = 2;
    TextoCompartido::Recuento arrobas;
    for (int32_t j = 1; j <= k.nX; ++j) {
        if (!k.columnas[j]) {
            --q.ColumnasCuadro;
            continue;
        }
        std::string letra;
        if (q.ModoTest == 2)
            letra = k.test.Letras[j] ? std::string("(") + static_cast<char>(k.test.Letras[j] - 'A' + 'a') + ")\n"
                                     : std::string(" \n");
        // A head that shares its filters' titles with its neighbours shares
        // them in the table too, where it has nothing to replace.
        const TextoCompartido& cabeza = k.X.Neje[j];
        if (cabeza.Compartido() && cabeza.Cuenta(CuentaArrobas, arrobas) == 0) {
            q.CeldasCuadro(1, 2, c++) = TextoCompartido::Antepone(std::move(letra), cabeza);
            continue;
        }
        std::string apoyo;
        q.CeldasCuadro(1, 2, c++) = letra + SinMarcasLiterales(Reemplaza(cabeza.Vista(apoyo), "@BMD", k.listaBmd));
    }
}

// Writes one row per shown Y element; returns the last row written.
int32_t EscribeFilas(Construccion& k, const std::vector<int32_t>& orden, const std::vector<bool>& filas) {
    Celdas& celdas = k.s.Tablas.Cuadro.CeldasCuadro;
    int32_t r = 2;
    int32_t titulos = 0;
    TextoCompartido::Recuento arrobas;
    for (size_t p = 1; p < orden.size(); ++p) {
        int32_t i = orden[p];
        if (!filas[i]) continue;
        ++r;
        std::string& marcas = celdas(1, r, 0);
        // The marks read, the label is shown as written; a label that shares
        // its lines (a grid's heads turned into rows) shares them here too.
        const TextoCompartido& etiqueta = k.Y.Neje[i];
        if (etiqueta.Compartido() && etiqueta.Cuenta(CuentaArrobas, arrobas) == 0) {
            celdas(1, r, 1) = etiqueta;
        } else {
            std::string apoyo;
            celdas(1, r, 1) = SinMarcasLiterales(Reemplaza(etiqueta.Vista(apoyo), "@BMD", k.listaBmd));
        }
        const std::string& tipo = k.Y.Feje[i];
        bool titulo = tipo == "T";
        if (titulo) {
            marcas += "T";
            celdas(1, r, 2) = celdas(1, r, 1);
            if (k.o.Sp > 0 && titulos > 0 && titulos % k.o.Sp == 0) marcas += "S";
            ++titulos;
        }
        if (tipo == "N") marcas += "N";
        if (tipo == "R") marcas += "R";
        if (r == 3 && k.o.Sp >= 0) marcas += "S";
        if (titulo) continue;
        int32_t c = 2;
        for (int32_t j = 1; j <= k.nX; ++j)
            if (k.columnas[j]) EscribeCelda(k, i, j, r, c++);
    }
    return r;
}

} // namespace

// Where "@NETO" first stands in a label, in either case (npos: nowhere), read
// in place: the heads of a grid inside nested filters hold megabytes.
size_t BuscaNeto(std::string_view etiqueta) {
    for (size_t p = etiqueta.find('@'); p != std::string_view::npos; p = etiqueta.find('@', p + 1))
        if (IgualesSinMayusculas(etiqueta.substr(p + 1, 4), "NETO")) return p;
    return std::string_view::npos;
}

void NormalizaNetos(DatosEje& eje) {
    TextoCompartido::Recuento arrobas;
    for (size_t e = 1; e < eje.Neje.size() && e < eje.Feje.size(); ++e) {
        if (eje.Neje[e].Cuenta(CuentaArrobas, arrobas) == 0) continue;
        std::string& etiqueta = eje.Neje[e];
        size_t p = BuscaNeto(etiqueta);
        if (p != std::string::npos) {
            etiqueta = etiqueta.substr(0, p) + (p + 6 < etiqueta.size() ? etiqueta.substr(p + 6) : "");
            eje.Feje[e] = "N";
        }
    }
    for (std::string& f : eje.Feje) f = Mayusculas(Recorta(f));
}

std::vector<int32_t> OrdenFilas(const Acumuladores& C, const DatosEje& ejeY, const OpcionesTabla& o) {
    int32_t nY = Limite(ejeY.Elementos(), C.nY);
    std::vector<int32_t> orden(nY + 1);
    for (int32_t i = 0; i <= nY; ++i) orden[i] = i;
    if (o.O <= 0) return orden;
    std::vector<double> clave(nY + 1);
    std::vector<bool> fija(nY + 1);
    for (int32_t i = 1; i <= nY; ++i) {
        clave[i] = o.O == 1 ? C(2, 1, i) : -C(2, 1, i);
        for (size_t j = 0; j < o.Ox.size(); ++j)
            if (o.Ox[j] == i) clave[i] = -99999999.0 - 1000.0 * static_cast<double>(j);
        fija[i] = ejeY.Feje[i] == "T" || ejeY.Feje[i] == "N" || C(0, 1, i) == 3;
    }
    // Adjacent swaps keep rows of equal keys in their order and never cross a fixed row.
    for (bool cambio = true; cambio;) {
        cambio = false;
        for (int32_t p = 1; p < nY; ++p) {
            if (fija[p] || fija[p + 1] || !(clave[p] < clave[p + 1])) continue;
            std::swap(orden[p], orden[p + 1]);
            std::swap(clave[p], clave[p + 1]);
            cambio = true;
        }
    }
    return orden;
}

std::vector<bool> FilasVisibles(const Acumuladores& C, const DatosEje& ejeY, const OpcionesTabla& o) {
    int32_t nY = Limite(ejeY.Elementos(), C.nY);
    std::vector<bool> visible(nY + 1);
    for (int32_t i = 1; i <= nY; ++i) {
        if (ejeY.Neje[i].EnBlanco()) continue;
        visible[i] = C(2, 1, 1) > 0 && C(2, 1, i) * 100 / C(2, 1, 1) > static_cast<double>(o.Im);
        if (o.I0) visible[i] = ejeY.Feje[i] == "N";
        if (ejeY.Feje[i] == "T") visible[i] = true;
    }
    if (nY >= 1) visible[1] = true;
    return visible;
}

std::vector<bool> ColumnasVisibles(const Acumuladores& C, const DatosEje& ejeX, const OpcionesTabla& o) {
    int32_t nX = Limite(ejeX.Elementos(), C.nX);
    std::vector<bool> visible(nX + 1);
    for (int32_t j = 1; j <= nX; ++j)
        visible[j] = ejeX.Feje[j] != "T" && !ejeX.Neje[j].EnBlanco() &&
                     C(1, j, 1) >= static_cast<double>(o.LimCab);
    return visible;
}

std::string EtiquetaBase(const std::string& baseX, const std::string& baseY, const std::string& filtro0) {
    std::vector<std::string> lineasX = Divide(baseX, "\n");
    std::string t;
    for (const std::string& l : lineasX)
        if (Mayusculas(l) != "TOTAL") t += l + "\n";
    for (const std::string& l : Divide(baseY, "\n")) {
        std::string m = Mayusculas(l);
        if (m == "TOTAL") continue;
        bool repetida = std::any_of(lineasX.begin(), lineasX.end(),
                                    [&](const std::string& x) { return Mayusculas(x) == m; });
        if (!repetida) t += l + "\n";
    }
    if (t.empty()) t = "TOTAL";
    else t.pop_back();
    if (!Recorta(filtro0).empty()) t = filtro0 + "\n" + t;
    t = Recorta(Reemplaza(t, "\n\n", "\n"));
    if (!t.empty() && t.back() == '\n') t.pop_back();
    return t;
}

void ConstruyeTabla(Sesion& s) {
    if (!s.MensajeError.empty()) return;
    DatosEje& X = s.Constructor.EjeX;
    DatosEje& Y = s.Constructor.EjeY;
    NormalizaNetos(X);
    NormalizaNetos(Y);

    OpcionesTabla o = LeeOpcionesTabla(s);
    if (o.DecM >= 11) {
        s.UI->Mensaje("Demasiados decimales definidos en DECM");
        return;
    }
    Mensajes(s, o.Idioma);
    CuadroCalculado& q = s.Tablas.Cuadro;
    const Acumuladores& C = q.Casilleros;
    q.LimiteCabeceraActivo = o.LimCab >= 0 ? 1 : 0;

    Construccion k{s, C, X, Y, o, Limite(X.Elementos(), C.nX), Limite(Y.Elementos(), C.nY),
                   ListaEstadisticas(s, o.Bmd), "0." + std::string(std::max<int16_t>(o.DecP, 0), '0'),
                   ColumnasVisibles(C, X, o), "0." + std::string(std::max<int16_t>(o.DecM, 0), '0'), {},
                   SumasPromedio(0)};
    std::vector<int32_t> orden = OrdenFilas(C, Y, o);
    std::vector<bool> filas = FilasVisibles(C, Y, o);

    k.test = EjecutaTests(s, X, o, k.nX, k.nY);
    k.sumas = SumasPromedio(k.nX);

    q.ColumnasCuadro = C.nX + 2;
    q.FilasCuadro = C.nY + 6;
    q.CeldasCuadro.Redimensiona(q.FilasCuadro, q.ColumnasCuadro);
    EscribeTitulosFiltro(s);
    EscribeCabeceras(k);
    int32_t ultima = EscribeFilas(k, orden, filas);
    ultima = EscribeFilasPromedio(s, k.sumas, o, k.columnas, ultima);
    ultima = EscribeFilaZ(s, Y, o.TestC, k.columnas, k.nY, ultima);
    ultima = EscribeNotaTest(s, k.test, o.Notas, ultima);
    q.FilasCuadro = ultima + 1;

    const auto& titulos = s.Tablas.Filtros.TitulosFiltro;
    q.CeldasCuadro(1, 3, 1) = SinMarcasLiterales(EtiquetaBase(k.nX >= 1 ? X.Neje[1].Texto() : std::string(),
                                                              k.nY >= 1 ? Y.Neje[1].Texto() : std::string(),
                                                              titulos.empty() ? std::string() : titulos[0]));
    q.CeldasCuadro(1, 2, 2) = "TOTAL";
    q.CeldasCuadro(0, 0, 0) = Y.Peje;
}

} // namespace orva
