// Insert of new columns: every column of a sheet becomes a new column at the
// end of every record, filled for the cases whose identifier columns (typed in
// the dialog) match the sheet's first columns, and described by structure
// lines appended to the structure text. The new structure is compiled before
// any record changes, so a sheet either goes in whole or leaves the project as
// it was.
#include <algorithm>
#include <exception>
#include <fstream>
#include <functional>
#include <map>
#include <unordered_map>
#include <unordered_set>

#include "dataeditor/insercion_excel.h"
#include "dataeditor/secuencia.h"
#include "imports/lineas.h"
#include "libro/hoja_celdas.h"
#include "libro/libro_filas.h"
#include "platform/archivos.h"
#include "project/carpetas.h"
#include "platform/rutas.h"
#include "platform/texto.h"
#include "records/cambio_proyecto.h"
#include "project/compilador_estructura.h"
#include "project/datos_modificados.h"
#include "records/estructura.h"
#include "records/registros.h"
#include "sesion/sesion.h"
#include "syntax/listas.h"

namespace orva {

namespace {

std::string RellenaCeros(const std::string& texto, size_t ancho) { return AlineaDerecha(texto, ancho, '0'); }

// The columns of a list in column mode (none when the parser refuses it).
std::vector<int32_t> ColumnasLista(Sesion& s, const std::string& texto) {
    std::vector<double> v;
    LeeLista(s, 1, texto, v);
    std::vector<int32_t> r;
    const auto n = v.empty() ? size_t{0} : static_cast<size_t>(v[0]);
    for (size_t i = 1; i <= n && i < v.size(); ++i) r.push_back(static_cast<int32_t>(v[i]));
    return r;
}

// What the first walk of a sheet learns: its header and titles, its data
// rows, and the longest cell of each column (the widths of the new columns).
struct HojaInsertada {
    MatrizHoja m;
    int32_t filas = 0;                // rows stored, the header's among them
    std::vector<size_t> mayor;        // by sheet column (index k - 1)
    size_t b = 1, w = 1;              // widths of the identifier copies and of the data columns
};

// A sheet row's key: each identifier cell padded with zeros to its field,
// joined; "" when a cell is longer than its field (`i` says which).
std::string ClaveHoja(const std::vector<std::string_view>& fila, const std::vector<int32_t>& anchos, size_t& i) {
    std::string clave;
    for (i = 0; i < anchos.size(); ++i) {
        const std::string_view celda = fila[i];
        if (celda.size() > static_cast<size_t>(anchos[i])) return "";
        clave += AlineaDerecha(celda, static_cast<size_t>(anchos[i]), '0');
    }
    return clave;
}

// The first walk: the sheet starts with the identifier columns, in order, and
// no identifier of it is longer than its field (else a box says so and false
// ends the run); the widths of the new columns measured.
bool MideHoja(Sesion& s, DialogoInsercion& d, LibroPorFilas& libro, size_t k, const std::vector<int32_t>& c,
              const std::vector<std::string>& palabras, const std::vector<int32_t>& anchos, HojaInsertada& hoja,
              const std::function<void(const std::string&)>& muestra) {
    auto palabra = [&](size_t i) { return i < palabras.size() ? palabras[i] : std::string(); };
    const size_t np = c.size();
    bool termina = false;
    std::string error = AbreLibroInsercion(d, libro);
    if (error.empty()) error = RecorreHojaInsercion(libro, k, true, hoja.m, [&](int32_t r, const std::vector<std::string_view>& fila) {
        muestra("Arma matriz a insertar: " + std::to_string(r));
        hoja.filas = r;
        if (r == 1) {
            s.MensajeError.clear();
            for (size_t i = 0; i < np; ++i) {
                const std::string encabezado(i < fila.size() ? fila[i] : std::string_view());
                const std::vector<int32_t> leidas =
                    Recorta(encabezado).empty() ? std::vector<int32_t>{} : ColumnasLista(s, encabezado);
                if (leidas.size() != 1 || leidas[0] != c[i] || static_cast<int32_t>(i) >= hoja.m.h) {
                    s.UI->Mensaje(CitaCelda(encabezado) + " no es el identificador ORVA " + palabra(i + 1) + "\r\n");
                    termina = true;
                    return false;
                }
            }
            hoja.mayor.assign(static_cast<size_t>(hoja.m.h), 0);
            return true;
        }
        size_t i = 0;
        if (ClaveHoja(fila, anchos, i).empty() && !anchos.empty()) {
            s.UI->Mensaje("La longitud máxima de \"" + CitaCelda(hoja.m.Celda(static_cast<int32_t>(i + 1), 1)) +
                          "\" en EXCEL supera a la de \"" + palabra(i + 1) + "\" en ORVA (" + CitaCelda(fila[i]) + ")\r\n");
            termina = true;
            return false;
        }
        for (size_t k2 = 0; k2 < fila.size(); ++k2) hoja.mayor[k2] = std::max(hoja.mayor[k2], fila[k2].size());
        return true;
    });
    if (!error.empty()) {
        s.UI->Mensaje("No se pudo leer la hoja " + std::to_string(k + 1) + " de " + d.Texto_archivo + "\r\n" + error);
        return false;
    }
    if (termina) return false;
    // No stored row: no header names the identifier columns.
    if (hoja.filas == 0) {
        s.UI->Mensaje(" no es el identificador ORVA " + palabra(1) + "\r\n");
        return false;
    }
    for (size_t k2 = 0; k2 < hoja.mayor.size(); ++k2) (k2 < np ? hoja.b : hoja.w) = std::max(k2 < np ? hoja.b : hoja.w, hoja.mayor[k2]);
    if (d.Refresca) d.Refresca();
    return true;
}

// A cell that made the widest data cell grow past 10 characters: where it is, and a line of it.
struct CeldaAncha {
    int32_t columna = 0, fila = 0;
    std::string cita;
};

// The second walk of a sheet that is written: the cases of each row (a key met
// before in the sheet is blanked, and matches none), the rows that match none
// listed in `noInsertados`, the new columns of every row written to `campos`
// (A characters a row, in the order of the rows), and the cells that the
// question " ¿ Interrumpe ?" asks about, in the order the Part walks them
// (column by column, and down each): a cell longer than every cell before it
// in that order, past 10 characters. "" or why the sheet could not be read.
std::string RecorreParaEscribir(DialogoInsercion& d, LibroPorFilas& libro, size_t k, const std::vector<int32_t>& anchos,
                                const std::multimap<std::string, int32_t>& casosDeClave, const HojaInsertada& hoja,
                                std::unordered_map<int32_t, int32_t>& filaDeCaso, std::string& noInsertados,
                                const fs::path& campos, std::vector<CeldaAncha>& anchas) {
    const size_t np = anchos.size();
    size_t anchoClave = 0;
    for (int32_t a : anchos) anchoClave += static_cast<size_t>(a);
    // The widest cell met before each column, in the Part's order.
    std::vector<size_t> antes(hoja.mayor.size(), 1), enColumna(hoja.mayor.size(), 0);
    for (size_t k2 = np, mayor = 1; k2 < hoja.mayor.size(); ++k2) {
        antes[k2] = mayor;
        mayor = std::max(mayor, hoja.mayor[k2]);
    }
    std::vector<std::vector<CeldaAncha>> porColumna(hoja.mayor.size());
    std::ofstream f(campos, std::ios::binary | std::ios::trunc);
    int32_t casos = 0;
    for (const auto& [clave, caso] : casosDeClave) casos = std::max(casos, caso);
    ClavesVistas vistas(casos);
    MatrizHoja m;
    std::string linea;
    const std::string error = RecorreHojaInsercion(libro, k, true, m, [&](int32_t t, const std::vector<std::string_view>& fila) {
        if (t == 1) return true;
        d.Caption = std::to_string(t) + " " + std::to_string(hoja.filas);
        size_t i = 0;
        std::string clave = ClaveHoja(fila, anchos, i);
        const auto caso = casosDeClave.find(clave);
        if (!vistas.Nueva(clave, caso == casosDeClave.end() ? 0 : caso->second)) clave = std::string(anchoClave, ' ');
        auto [desde, hasta] = casosDeClave.equal_range(clave);
        if (desde == hasta) noInsertados += "ATENCIÓN: " + CitaCelda(clave) + " No insertado\r\n";
        for (auto it = desde; it != hasta; ++it) filaDeCaso[it->second] = t;
        linea.clear();
        for (size_t k2 = 0; k2 < fila.size(); ++k2) {
            const size_t ancho = k2 < np ? hoja.b : hoja.w;
            linea.append(ancho - std::min(ancho, fila[k2].size()), ' ');
            linea += fila[k2];
            if (k2 < np) continue;
            size_t& mayor = enColumna[k2];
            if (fila[k2].size() <= std::max(mayor, antes[k2])) continue;
            mayor = fila[k2].size();
            if (mayor > 10) porColumna[k2].push_back({static_cast<int32_t>(k2 + 1), t, CitaCelda(fila[k2])});
        }
        f.write(linea.data(), static_cast<std::streamsize>(linea.size()));
        return static_cast<bool>(f);
    });
    f.close();
    for (auto& enUna : porColumna)
        for (CeldaAncha& a : enUna) anchas.push_back(std::move(a));
    if (!error.empty()) return error;
    return f ? "" : "No se pudo escribir el archivo " + TextoExactoDeRuta(campos);
}

// Writes the sheet's columns into every record, with its block of structure
// lines, as one change (an interruption leaves the project without the sheet
// or with all of it). False ends the run (a box said why).
bool InsertaHoja(Sesion& s, DialogoInsercion& d, LibroPorFilas& libro, size_t k, const std::vector<int32_t>& c,
                 const std::vector<int32_t>& anchos, const std::multimap<std::string, int32_t>& casosDeClave,
                 const HojaInsertada& hoja, const std::vector<std::string>& nombres, std::string& noInsertados) {
    EstadoProyecto& p = s.Proyecto;
    const MatrizHoja& m = hoja.m;
    const auto pp = static_cast<int32_t>(c.size());
    const size_t anchoFila = hoja.w * static_cast<size_t>(m.h - pp) + hoja.b * static_cast<size_t>(pp);
    // The new columns of each row wait in a file of the work folder, where each case finds its row.
    struct Borra {
        fs::path ruta;
        ~Borra() {
            std::error_code ec;
            fs::remove(ruta, ec);
        }
    } campos{CarpetaDeTrabajo(s) / RutaDeTexto("insercion_" + std::to_string(NumeroAleatorio(s)) + ".tmp")};
    std::unordered_map<int32_t, int32_t> filaDeCaso;
    std::vector<CeldaAncha> anchas;
    if (std::string e = RecorreParaEscribir(d, libro, k, anchos, casosDeClave, hoja, filaDeCaso, noInsertados, campos.ruta, anchas);
        !e.empty()) {
        s.UI->Mensaje("No se pudo leer la hoja " + std::to_string(k + 1) + " de " + d.Texto_archivo + "\r\n" + e);
        return false;
    }
    for (const CeldaAncha& a : anchas)
        if (s.UI->Pregunta("En columna " + std::to_string(a.columna) + " / fila: " + std::to_string(a.fila) + " hay:\n" +
                               a.cita + "\n ¿ Interrumpe ?",
                           true))
            return false;
    const auto nuevas = static_cast<int64_t>(anchoFila);
    const auto anteriores = static_cast<int64_t>(NumColumnasEntero(s));
    if (anteriores + nuevas > MaximoColumnas) {
        s.UI->Mensaje("La hoja " + m.Nombre + " agrega " + std::to_string(nuevas) + " columnas: el registro pasaría de " +
                      std::to_string(MaximoColumnas) + " columnas\r\nLa hoja no se insertó");
        return false;
    }
    const auto s0 = static_cast<int32_t>(anteriores + 1);
    const auto total = static_cast<int32_t>(anteriores + nuevas);

    // The structure with the new block must load before anything changes.
    const fs::path ruta = BuscaSinMayusculas(p.CarpetaProyecto, p.CodigoProyecto + "R.QDX");
    std::string texto;
    if (fs::exists(ruta) && !LeeArchivo(ruta, texto)) {
        s.UI->Mensaje("No se puede leer " + TextoExactoDeRuta(ruta) + "\r\nLa hoja no se insertó");
        return false;
    }
    texto += BloqueEstructura(m, nombres, pp, s0, static_cast<int32_t>(hoja.b), static_cast<int32_t>(hoja.w));
    const std::string fallo = PruebaEstructura(s, texto, total);
    if (!fallo.empty()) {
        s.UI->Mensaje(fallo + "\r\n\r\nLa estructura con las columnas de la hoja " + m.Nombre +
                          " no se puede cargar: la hoja no se insertó",
                      Botones::Aceptar, Icono::Exclamacion);
        return false;
    }
    CambioProyecto cambio;
    cambio.Descripcion = "agregado de las columnas de la hoja " + m.Nombre;
    try {
        std::ifstream filas(campos.ruta, std::ios::binary);
        std::string campo(anchoFila, ' ');
        // The rows come in the cases' order as a rule: the file is read on without a seek then.
        uint64_t donde = 0;
        cambio.Renombres.emplace_back(
            ReescribeRegistrosAparte(s, total, 0,
                                     [&](int32_t caso, std::string& registro) {
                                         auto f = filaDeCaso.find(caso);
                                         if (f == filaDeCaso.end()) return;
                                         const uint64_t fila = static_cast<uint64_t>(f->second - 2) * anchoFila;
                                         if (fila != donde) filas.seekg(static_cast<std::streamoff>(fila));
                                         if (!filas.read(campo.data(), static_cast<std::streamsize>(anchoFila)))
                                             throw std::runtime_error("No se puede leer " + TextoExactoDeRuta(campos.ruta));
                                         donde = fila + anchoFila;
                                         registro.replace(static_cast<size_t>(s0) + 3, campo.size(), campo);
                                     }),
            p.Datos.Ruta());
        AgregaTextoAparte(cambio, ruta, texto);
        cambio.Cabecera.emplace_back(PosNumColumnas, BytesRealCabecera(static_cast<float>(total)));
        ConfirmaCambioProyecto(s, cambio);
    } catch (const CambioPendiente& e) {
        s.UI->Mensaje(e.what(), Botones::Aceptar, Icono::Critico);
        return false;
    } catch (const std::exception& e) {
        DescartaApartes(cambio);
        s.UI->Mensaje("No se pudo insertar la hoja " + m.Nombre + ": " + TextoExcepcion(e) + "\r\nLa hoja no se insertó",
                      Botones::Aceptar, Icono::Critico);
        return false;
    }
    p.NumColumnas = static_cast<float>(total);
    MarcaDatosModificados(s);
    CargaEstructura(s);
    int16_t tipo = SecuenciaEstructura;
    GeneraSecuencia(s, tipo);
    if (!s.MensajeError.empty()) {
        tipo = SecuenciaNatural;
        GeneraSecuencia(s, tipo);
    }
    s.Datos.BufferEdicion.clear();
    if (s.Datos.ColumnaActual > NumColumnasEntero(s)) s.Datos.ColumnaActual = NumColumnasEntero(s);
    return true;
}

} // namespace

void Importar3(Sesion& s, DialogoInsercion& d, int16_t Index) {
    EstadoProyecto& p = s.Proyecto;
    std::string informe;
    d.Texto_mensajes.clear();
    auto muestra = [&](const std::string& texto) {
        d.Texto_mensajes = texto;
        if (d.Refresca) d.Refresca();
    };
    muestra("");

    // The identifier columns: word i of the box names column c(i).
    const std::string ids = Recorta(d.Texto_IDs);
    const std::vector<std::string> palabras = Divide(" " + ids, " ");
    auto palabra = [&](size_t i) { return i < palabras.size() ? palabras[i] : std::string(); };
    const std::vector<int32_t> c = ids.empty() ? std::vector<int32_t>{} : ColumnasLista(s, ids);
    // Without identifiers every row would match every case.
    if (c.empty()) {
        s.UI->Mensaje("Indique las columnas ORVA que usará como identificadores");
        return;
    }
    const size_t np = c.size();
    std::vector<int32_t> anchos;
    for (size_t i = 0; i < np; ++i) {
        if (c[i] < 1 || c[i] > p.NumColumnas) {
            s.UI->Mensaje("\"" + palabra(i + 1) + "\" no es una columna ORVA");
            return;
        }
        if (std::find(c.begin(), c.begin() + static_cast<long>(i), c[i]) != c.begin() + static_cast<long>(i)) {
            s.UI->Mensaje("La columa identificador \"" + palabra(i + 1) + "\" está repetida");
            return;
        }
        anchos.push_back(LongitudCampo(s, c[i]));
    }
    // The keys of the cases.
    const auto casos = static_cast<int32_t>(p.NumCasos);
    std::multimap<std::string, int32_t> casosDeClave;
    bool repeticionVista = false;
    for (int32_t f = 1; f <= casos; ++f) {
        if (f % 100 == 0) muestra("Arma identificador ORVA: " + std::to_string(f) + " de " + std::to_string(casos));
        LeeRegistro(s, f);
        std::string clave;
        for (size_t i = 0; i < np; ++i) {
            const std::string campo = Recorta(TextoColumna(s, static_cast<int16_t>(c[i])));
            if (campo.empty()) {
                s.UI->Mensaje("El identificador \"" + palabra(i + 1) + "\" del caso " + std::to_string(f) +
                              " está vacío");
                return;
            }
            if (campo.find(' ') != std::string::npos) {
                s.UI->Mensaje("El identificador \"" + palabra(i + 1) + "\" del caso " + std::to_string(f) +
                              " tiene un blanco en el medio (" + campo + ")");
                return;
            }
            clave += RellenaCeros(campo, static_cast<size_t>(anchos[i]));
        }
        if (!repeticionVista && casosDeClave.count(clave)) {
            repeticionVista = true;
            const std::string aviso = "ATENCIÓN: El identificador ORVA " + clave + " está repetido";
            if (Index == 1) {
                if (!s.UI->Pregunta(aviso + "\r\n¿Continúa?", false)) return;
            } else {
                informe += aviso + "\r\n";
            }
        }
        casosDeClave.emplace(clave, f);
    }

    std::vector<size_t> hojas;
    if (!HojasSeleccionadas(s, d, hojas)) return;

    for (size_t k : hojas) {
        HojaInsertada hoja;
        LibroPorFilas libro;
        if (!MideHoja(s, d, libro, k, c, palabras, anchos, hoja, muestra)) return;
        (void)palabra;

        // Every new variable takes a name of its own, told in the report.
        std::vector<std::string> cambiosNombre;
        const std::vector<std::string> nombres = NombresInsertados(s, hoja.m, cambiosNombre);

        std::string noInsertados;
        if (Index == 1 && !InsertaHoja(s, d, libro, k, c, anchos, casosDeClave, hoja, nombres, noInsertados)) return;

        informe += kSeparadorInforme + "HOJA " + hoja.m.Nombre + "\r\n" + kSeparadorInforme;
        for (const std::string& cambio : cambiosNombre) informe += cambio + "\r\n";
        if (!hoja.m.Aviso.empty()) informe += hoja.m.Aviso + "\r\n";
        if (!noInsertados.empty())
            informe += noInsertados + kSeparadorInforme + "HOJA NO INSERTABLE\r\n" + kSeparadorInforme;
        else
            informe += Index == 1 ? "HOJA INSERTADA\r\n" : "HOJA INSERTABLE\r\n";
        muestra(informe);
    }
}

} // namespace orva
