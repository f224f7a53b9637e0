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
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "dataeditor/insercion_columnas.h"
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
#include "syntax/listas.h"
#include "project/compilador_estructura.h"
#include "project/datos_modificados.h"
#include "records/estructura.h"
#include "records/registros.h"
#include "sesion/sesion.h"

namespace orva {

namespace {

std::string RellenaCeros(const std::string& texto, size_t ancho) { return AlineaDerecha(texto, ancho, '0'); }

// Writes the sheet's columns into every record, with its block of structure
// lines, as one change (an interruption leaves the project without the sheet
// or with all of it). False ends the run (a box said why).
bool InsertaHoja(Sesion& s, DialogoInsercion& d, LibroPorFilas& libro, size_t k, const std::vector<int32_t>& c,
                 HojaInsertada& hoja, FilasAparte& aparte, const std::vector<std::string>& nombres) {
    EstadoProyecto& p = s.Proyecto;
    const MatrizHoja& m = hoja.m;
    const auto pp = static_cast<int32_t>(c.size());
    const size_t anchoFila = hoja.w * static_cast<size_t>(m.h - pp) + hoja.b * static_cast<size_t>(pp);
    // The caption counts the data rows as they are matched: it is left at the last.
    if (hoja.filas >= 2) d.Caption = std::to_string(hoja.filas) + " " + std::to_string(hoja.filas);
    std::vector<CeldaAncha> anchas;
    std::string e = aparte.Cierra();
    if (e.empty()) e = AnchasPreguntadas(libro, k, c.size(), hoja, anchas);
    if (!e.empty()) {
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
        std::ifstream filas(aparte.Ruta(), std::ios::binary);
        std::string campo(anchoFila, ' ');
        // The rows come in the cases' order as a rule: the file is read on without a seek then.
        uint64_t donde = 0;
        cambio.Renombres.emplace_back(
            ReescribeRegistrosAparte(s, total, 0,
                                     [&](int32_t caso, std::string& registro) {
                                         auto f = aparte.FilaDeCaso().find(caso);
                                         if (f == aparte.FilaDeCaso().end()) return;
                                         LeeFilaAparte(filas, aparte.Ruta(), donde, f->second, c.size(), hoja.b,
                                                       hoja.w, campo);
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

    // The identifier columns: word i names column c(i), as the user wrote it (a
    // range names each of its columns; a name holding a blank, its word of the box).
    const std::string ids = Recorta(d.Texto_IDs);
    std::vector<std::string> palabras = Divide(" " + ids, " ");
    std::vector<std::string> escritos;
    const std::vector<int32_t> c = ids.empty() ? std::vector<int32_t>{} : ColumnasIdentificador(s, ids, &escritos);
    if (palabras.size() < escritos.size()) palabras.resize(escritos.size());
    for (size_t i = 1; i < escritos.size(); ++i) palabras[i] = ValorNombrado(escritos[i], palabras[i]);
    auto palabra = [&](size_t i) { return i < palabras.size() ? palabras[i] : std::string(); };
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
        HojaInsertada hoja;
        LibroPorFilas libro;
        // A writing run keeps the rows that match a case aside as the sheet is walked.
        std::unique_ptr<FilasAparte> aparte;
        if (Index == 1)
            aparte = std::make_unique<FilasAparte>(
                casosDeClave, anchoClave, static_cast<int64_t>(NumColumnasEntero(s)),
                CarpetaDeTrabajo(s) / RutaDeTexto("insercion_" + std::to_string(NumeroAleatorio(s)) + ".tmp"));
        if (!MideHoja(s, d, libro, k, c, palabras, anchos, hoja, muestra, aparte.get())) return;

        // Every new variable takes a name of its own, told in the report.
        std::vector<std::string> cambiosNombre;
        const std::vector<std::string> nombres = NombresInsertados(s, hoja.m, cambiosNombre);

        if (Index == 1 && !InsertaHoja(s, d, libro, k, c, hoja, *aparte, nombres)) return;
        const std::string noInsertados = aparte ? aparte->NoInsertados() : std::string();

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
