// Insert of new columns: every column of a sheet becomes a new column at the
// end of every record, filled for the cases whose identifier columns (typed in
// the dialog) match the sheet's first columns, and described by structure
// lines appended to the structure text. The new structure is compiled before
// any record changes, so a sheet either goes in whole or leaves the project as
// it was.
#include <algorithm>
#include <exception>
#include <map>
#include <unordered_map>
#include <unordered_set>

#include "dataeditor/insercion_excel.h"
#include "dataeditor/secuencia.h"
#include "platform/archivos.h"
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
    size_t anchoClave = 0;
    for (int32_t a : anchos) anchoClave += static_cast<size_t>(a);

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
        MatrizHoja m;
        std::string error = ConvierteHoja(d, k, true, m, [&](int32_t fila) {
            muestra("Arma matriz a insertar: " + std::to_string(fila));
        });
        if (!error.empty()) {
            s.UI->Mensaje("No se pudo leer la hoja " + std::to_string(k + 1) + " de " + d.Texto_archivo + "\r\n" +
                          error);
            return;
        }

        // The sheet starts with the identifier columns, in order.
        s.MensajeError.clear();
        for (size_t i = 0; i < np; ++i) {
            const std::string& encabezado = m.Celda(static_cast<int32_t>(i + 1), 1);
            const std::vector<int32_t> leidas =
                Recorta(encabezado).empty() ? std::vector<int32_t>{} : ColumnasLista(s, encabezado);
            if (leidas.size() != 1 || leidas[0] != c[i] || static_cast<int32_t>(i) >= m.h) {
                s.UI->Mensaje(encabezado + " no es el identificador ORVA " + palabra(i + 1) + "\r\n");
                return;
            }
        }

        // Every new variable takes a name of its own, told in the report.
        std::vector<std::string> cambiosNombre;
        const std::vector<std::string> nombres = NombresInsertados(s, m, cambiosNombre);

        // The keys of the rows; a key met before is blanked.
        const int32_t filas = m.m();
        std::vector<std::string> claves(static_cast<size_t>(filas) + 1);
        std::unordered_set<std::string> vistas;
        for (int32_t t = 2; t <= filas; ++t) {
            d.Caption = std::to_string(t) + " " + std::to_string(filas);
            std::string clave;
            for (size_t i = 0; i < np; ++i) {
                const std::string& celda = m.Celda(static_cast<int32_t>(i + 1), t);
                if (celda.size() > static_cast<size_t>(anchos[i])) {
                    s.UI->Mensaje("La longitud máxima de \"" + m.Celda(static_cast<int32_t>(i + 1), 1) +
                                  "\" en EXCEL supera a la de \"" + palabra(i + 1) + "\" en ORVA (" + celda + ")\r\n");
                    return;
                }
                clave += RellenaCeros(celda, static_cast<size_t>(anchos[i]));
            }
            if (!vistas.insert(clave).second) clave = std::string(anchoClave, ' ');
            claves[static_cast<size_t>(t)] = clave;
        }
        if (d.Refresca) d.Refresca();

        std::string noInsertados;
        if (Index == 1) {
            for (int32_t t = 2; t <= filas; ++t)
                if (!casosDeClave.count(claves[static_cast<size_t>(t)]))
                    noInsertados += "ATENCIÓN: " + claves[static_cast<size_t>(t)] + " No insertado\r\n";

            // Widths: b for the copies of the identifiers, w for the data columns.
            const auto pp = static_cast<int32_t>(np);
            size_t b = 1, w = 1;
            for (int32_t t = 2; t <= filas; ++t)
                for (int32_t k2 = 1; k2 <= pp; ++k2) b = std::max(b, m.Celda(k2, t).size());
            for (int32_t k2 = pp + 1; k2 <= m.h; ++k2)
                for (int32_t t = 2; t <= filas; ++t) {
                    const std::string& celda = m.Celda(k2, t);
                    if (celda.size() <= w) continue;
                    w = celda.size();
                    if (w > 10 && s.UI->Pregunta("En columna " + std::to_string(k2) + " / fila: " + std::to_string(t) +
                                                     " hay:\n" + celda + "\n ¿ Interrumpe ?",
                                                 true))
                        return;
                }
            const int64_t nuevas = static_cast<int64_t>(w) * (m.h - pp) + static_cast<int64_t>(b) * pp;
            const auto anteriores = static_cast<int64_t>(NumColumnasEntero(s));
            if (anteriores + nuevas > MaximoColumnas) {
                s.UI->Mensaje("La hoja " + m.Nombre + " agrega " + std::to_string(nuevas) +
                              " columnas: el registro pasaría de " + std::to_string(MaximoColumnas) +
                              " columnas\r\nLa hoja no se insertó");
                return;
            }
            const auto s0 = static_cast<int32_t>(anteriores + 1);
            const auto total = static_cast<int32_t>(anteriores + nuevas);

            // The structure with the new block must load before anything changes.
            const fs::path ruta = BuscaSinMayusculas(p.CarpetaProyecto, p.CodigoProyecto + "R.QDX");
            std::string texto;
            if (fs::exists(ruta) && !LeeArchivo(ruta, texto)) {
                s.UI->Mensaje("No se puede leer " + TextoExactoDeRuta(ruta) + "\r\nLa hoja no se insertó");
                return;
            }
            texto += BloqueEstructura(m, nombres, pp, s0, static_cast<int32_t>(b), static_cast<int32_t>(w));
            const std::string fallo = PruebaEstructura(s, texto, total);
            if (!fallo.empty()) {
                s.UI->Mensaje(fallo + "\r\n\r\nLa estructura con las columnas de la hoja " + m.Nombre +
                                  " no se puede cargar: la hoja no se insertó",
                              Botones::Aceptar, Icono::Exclamacion);
                return;
            }

            // The longer records with the sheet's values, the structure with its block
            // and the header's column count go in as one change: an interruption
            // leaves the project without the sheet or with all of it.
            std::unordered_map<int32_t, int32_t> filaDeCaso;
            for (int32_t t = 2; t <= filas; ++t) {
                auto [desde, hasta] = casosDeClave.equal_range(claves[static_cast<size_t>(t)]);
                for (auto it = desde; it != hasta; ++it) filaDeCaso[it->second] = t;
            }
            CambioProyecto cambio;
            cambio.Descripcion = "agregado de las columnas de la hoja " + m.Nombre;
            try {
                cambio.Renombres.emplace_back(
                    ReescribeRegistrosAparte(s, total, 0,
                                             [&](int32_t caso, std::string& registro) {
                                                 auto f = filaDeCaso.find(caso);
                                                 if (f == filaDeCaso.end()) return;
                                                 std::string campos;
                                                 for (int32_t k2 = 1; k2 <= m.h; ++k2)
                                                     campos += AlineaDerecha(m.Celda(k2, f->second), k2 <= pp ? b : w);
                                                 registro.replace(static_cast<size_t>(s0) + 3, campos.size(), campos);
                                             }),
                    p.Datos.Ruta());
                AgregaTextoAparte(cambio, ruta, texto);
                cambio.Cabecera.emplace_back(PosNumColumnas, BytesRealCabecera(static_cast<float>(total)));
                ConfirmaCambioProyecto(s, cambio);
            } catch (const CambioPendiente& e) {
                s.UI->Mensaje(e.what(), Botones::Aceptar, Icono::Critico);
                return;
            } catch (const std::exception& e) {
                DescartaApartes(cambio);
                s.UI->Mensaje("No se pudo insertar la hoja " + m.Nombre + ": " + TextoExcepcion(e) +
                                  "\r\nLa hoja no se insertó",
                              Botones::Aceptar, Icono::Critico);
                return;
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
        }

        informe += kSeparadorInforme + "HOJA " + m.Nombre + "\r\n" + kSeparadorInforme;
        for (const std::string& cambio : cambiosNombre) informe += cambio + "\r\n";
        if (!m.Aviso.empty()) informe += m.Aviso + "\r\n";
        if (!noInsertados.empty())
            informe += noInsertados + kSeparadorInforme + "HOJA NO INSERTABLE\r\n" + kSeparadorInforme;
        else
            informe += Index == 1 ? "HOJA INSERTADA\r\n" : "HOJA INSERTABLE\r\n";
        muestra(informe);
    }
}

} // namespace orva
