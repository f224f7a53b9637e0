// The workbooks of the tablet-survey update, each walked a row at a time:
// measured (the columns row 1 names, the longest value of each, the
// interviews), aligned by their identifiers, and written as records, so that
// neither the rows nor the records are ever held together.
#include "imports/actualiza_tablets.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <unordered_map>


#include "imports/importar_texto.h"
#include "libro/hoja_celdas.h"
#include "libro/libro_filas.h"
#include "platform/archivos.h"
#include "platform/numeros.h"
#include "platform/rutas.h"
#include "platform/texto.h"
#include "platform/fallas.h"
#include "records/cambio_proyecto.h"
#include "records/registros.h"
#include "sesion/sesion.h"
#include "syntax/referencias.h"

namespace orva {

namespace {

constexpr const char* kInterrumpido = "El proceso fue interrumpido";
constexpr const char* kProblemaLibro = "Hay un problema en el EXCEL bajado: ";

// Whether a reader's message is that of a file that is no workbook at all (the
// exporter left something else): any other names what is wrong with one.
bool NoEsLibro(const std::string& mensaje) { return mensaje.find(" no es un libro de Excel (") != std::string::npos; }

// A cell's text as the export gives it: a line break inside it becomes a
// blank, so that it stays one record (a short text, most cells, looked at a
// byte at a time).
std::string_view EnUnaLineaTexto(std::string_view t, std::string& copia) {
    const bool salto = t.size() > 32 ? BuscaCualquiera(t, "\r\n") != std::string_view::npos
                                     : std::any_of(t.begin(), t.end(), [](char c) { return c == '\r' || c == '\n'; });
    if (!salto) return t;
    copia.assign(t);
    std::replace(copia.begin(), copia.end(), '\r', ' ');
    std::replace(copia.begin(), copia.end(), '\n', ' ');
    return copia;
}

// A cell's value as it goes into a record: a blank cell (TABs, blanks and line
// breaks alone) holds none, and a line break inside a value is a blank.
std::string_view ValorEnLinea(std::string_view mostrado, std::string& copia) {
    return CeldaEnBlanco(mostrado) ? std::string_view() : EnUnaLineaTexto(mostrado, copia);
}

std::string_view EnUnaLinea(const CeldaLeida& c, std::string& numero, std::string& copia) {
    return ValorEnLinea(c.Mostrado(numero), copia);
}

// Whether a variable is TEST, whose truth values are 1 and 2.
bool EsPrueba(const std::string& variable) { return variable.size() == 4 && variable == "TEST"; }

// A cell's text trimmed as it goes into a record (its line breaks are blanks).
std::string_view RecortaEnLinea(std::string_view t) {
    const size_t a = t.find_first_not_of(" \r\n");
    if (a == std::string_view::npos) return {};
    return t.substr(a, t.find_last_not_of(" \r\n") - a + 1);
}

// The mention that a column name addresses: NAME_Ok is mention k of NAME.
void SeparaMencion(std::string& nombre, long& mencion) {
    mencion = 1;
    const size_t p = nombre.rfind("_O");
    if (p == std::string::npos) return;
    const std::string k = nombre.substr(p + 2);
    if (k.empty() || k.size() > 4 || !std::all_of(k.begin(), k.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return;
    const long n = std::stol(k);
    if (n < 1) return;
    mencion = n;
    nombre.resize(p);
}

// The value as it goes into the record: TEST holds truth values as 1 and 2.
std::string ValorRegistro(const std::string& variable, std::string_view celda) {
    std::string v(RecortaVista(celda));
    if (!EsPrueba(variable)) return v;
    const std::string m = Mayusculas(v);
    if (m == "VERDADERO" || m == "TRUE") return "1";
    if (m == "FALSO" || m == "FALSE") return "2";
    return v;
}

// The structure's first variable of that name (upper case), 0 when none.
int16_t BuscaVariable(const Sesion& s, const std::string& nombre) {
    const auto& e = s.Proyecto.Estructura;
    if (nombre.empty()) return 0;
    for (size_t i = 1; i < e.ColumnasConNombre.size(); ++i) {
        const auto c = static_cast<size_t>(e.ColumnasConNombre[i]);
        if (c < e.NombreColumna.size() && Mayusculas(e.NombreColumna[c]) == nombre) return e.ColumnasConNombre[i];
    }
    return 0;
}

// Walks the first sheet of a workbook: `fila` gets each row after row 1 that
// counts as an interview (number from 1), with its cells; rows without any
// cell come too, with none. "" or the reader's message.
std::string RecorreEntrevistas(const HojaExportada& h, const std::function<bool(size_t, const FilaLeida*)>& fila) {
    size_t siguiente = 1;
    bool sigue = true;
    std::string e = h.libro->Recorre(0, [&](const FilaLeida& f) {
        if (f.numero < 2) return true;
        const auto n = static_cast<size_t>(f.numero - 1);
        for (; sigue && siguiente < n && siguiente <= h.filas; ++siguiente) sigue = fila(siguiente, nullptr);
        if (!sigue || n > h.filas) return false;
        sigue = fila(n, &f);
        siguiente = n + 1;
        return sigue;
    });
    if (!e.empty()) return e;
    for (; sigue && siguiente <= h.filas; ++siguiente) sigue = fila(siguiente, nullptr);
    return "";
}

// The identifier of an interview, as the alignment compares it: its trimmed
// text, kept as two hashes (the identifiers of a million interviews are not held).
using ClaveId = std::pair<uint64_t, uint64_t>;
struct HashClaveId {
    size_t operator()(const ClaveId& c) const { return c.first ^ (c.second * 0x9E3779B97F4A7C15ull); }
};
ClaveId Clave(std::string_view id) {
    uint64_t fnv = 1469598103934665603ull;
    for (char c : id) fnv = (fnv ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return {std::hash<std::string_view>{}(id), fnv};
}
std::string_view IdDe(const FilaLeida* f, std::string& numero, std::string& copia) {
    if (!f || f->celdas.empty() || f->celdas[0].columna != 1) return {};
    return RecortaVista(EnUnaLinea(f->celdas[0], numero, copia));
}


// Where the values of a column go: its variable's field and width (`largo` 0: nowhere).
struct Destino {
    int columna = 0;
    std::string nombre;
    size_t desde = 0, largo = 0;
};

// The destinations of a workbook's columns, and the viewer's lines of those
// that do not fit the structure.
std::vector<Destino> Destinos(Sesion& s, const HojaExportada& h, std::string& lineas) {
    const auto& e = s.Proyecto.Estructura;
    std::vector<Destino> r;
    auto linea = [&](const std::string& t) { lineas += t + "\r\n"; };
    for (const ColumnaExportada& c : h.columnas) {
        const int16_t variable = c.variable;
        if (variable == 0) continue;
        std::vector<int16_t> posiciones;
        s.MensajeError.clear();
        LeeColumnaMencion(s, e.NombreColumna[static_cast<size_t>(variable)], posiciones);
        if (!s.MensajeError.empty()) {
            linea(c.nombre + ": " + s.MensajeError);
            s.MensajeError.clear();
            continue;
        }
        if (static_cast<long>(posiciones.size()) - 1 < c.mencion) {
            linea(c.nombre + ": No alcanza la multiplicidad definida en ORVA (" + TextoEntero(c.mencion) + ")");
            continue;
        }
        const auto largo = static_cast<size_t>(std::max<int16_t>(e.LongitudColumna[static_cast<size_t>(variable)], 0));
        // Measured as written, so that TEST's truth values count as one character.
        if (largo < c.mayor) {
            linea(c.nombre + ": No alcanza la longitud definida en ORVA. Debe ser >= " +
                  TextoEntero(static_cast<long long>(c.mayor)));
            continue;
        }
        r.push_back({c.columna, c.nombre, static_cast<size_t>(posiciones[static_cast<size_t>(c.mencion)]) - 1, largo});
    }
    return r;
}

// Puts the row's values into the record of `ancho` columns at the start of
// `registro`, each right-aligned in its field (a missing cell is a field of
// blanks); nothing past the record's last column. Returns where the record's
// values end: only blanks are written past it.
size_t PonValores(const std::vector<Destino>& destinos, const FilaLeida* f, std::string& registro, size_t ancho,
                  std::string& numero, std::string& copia, const std::vector<std::string_view>* mostrados = nullptr) {
    size_t k = 0, hasta = 0;
    std::string prueba;
    for (const Destino& d : destinos) {
        std::string_view celda;
        if (f) {
            while (k < f->celdas.size() && f->celdas[k].columna < d.columna) ++k;
            if (k < f->celdas.size() && f->celdas[k].columna == d.columna)
                celda = mostrados ? ValorEnLinea((*mostrados)[k], copia) : EnUnaLinea(f->celdas[k], numero, copia);
        }
        if (d.desde >= ancho) continue;
        // The value right-aligned in its field, written in place.
        const std::string_view v = EsPrueba(d.nombre) ? std::string_view(prueba = ValorRegistro(d.nombre, celda))
                                                      : RecortaVista(celda);
        const size_t fin = std::min(d.desde + d.largo, ancho);
        std::fill(registro.begin() + static_cast<std::ptrdiff_t>(d.desde), registro.begin() + static_cast<std::ptrdiff_t>(fin), ' ');
        const size_t largo = std::min(v.size(), d.largo);
        const size_t desde = d.desde + d.largo - largo;
        if (desde >= fin) continue;
        const std::string_view escrito = v.substr(0, fin - desde);
        registro.replace(desde, escrito.size(), escrito);
        if (const size_t u = escrito.find_last_not_of(' '); u != std::string_view::npos) hasta = std::max(hasta, desde + u + 1);
    }
    return hasta;
}


} // namespace

// The records of the only workbook of an export, written as its measuring walk
// reads the rows, as the project's records into a new data file beside the
// project's own (a row whose values are all blank is a blank record, written
// only once a later row holds a value: the interviews end at the last such
// row). Confirma puts them in place of the cases as one change; dropped
// unless confirmed, leaving the cases as they were.
class RegistrosAdelantados {
public:
    explicit RegistrosAdelantados(Sesion& s)
        : ancho_(static_cast<size_t>(std::max<int32_t>(NumColumnasEntero(s), 0))),
          largo_(static_cast<size_t>(std::max<int32_t>(LongitudRegistro(s), 0))) {
        error_ = aparte_.Abre(s.Proyecto.Datos.Ruta());
    }
    RegistrosAdelantados(const RegistrosAdelantados&) = delete;
    RegistrosAdelantados& operator=(const RegistrosAdelantados&) = delete;

    // Row `f` (2 on) of the workbook, which holds a value that is not blank,
    // with its cells as shown.
    void Fila(Sesion& s, const HojaExportada& h, const FilaLeida& f, const std::vector<std::string_view>& mostrados) {
        if (!destinosHechos_) {
            std::string lineas;
            destinos_ = Destinos(s, h, lineas);
            destinosHechos_ = true;
        }
        for (; escritas_ + 2 < static_cast<size_t>(f.numero); ++escritas_) Pon({});
        // Each field is blanked before its value goes in: the record is made once.
        if (registro_.size() != ancho_) registro_.assign(ancho_, ' ');
        const std::string_view linea =
            std::string_view(registro_).substr(0, PonValores(destinos_, &f, registro_, ancho_, numero_, copia_, &mostrados));
        // Each record is checked as the import of a file of them would check its lines.
        if (rechazo_.empty())
            rechazo_ = RechazoLineaImportada(static_cast<long>(escritas_ + 1), linea, static_cast<int32_t>(ancho_));
        Pon(linea);
        ++escritas_;
    }
    // The import's refusal of the first record it would refuse, "" when none: a blank record passes.
    const std::string& Rechazo() const { return rechazo_; }
    // The records of the `filas` interviews in place of the cases, with what the
    // data file holds past its count after them, as ReemplazaCasos leaves them; throws on failure.
    void Confirma(Sesion& s, size_t filas) {
        EstadoProyecto& p = s.Proyecto;
        if (!p.Datos.Abierto() || !p.Cabecera.Abierto())
            throw std::runtime_error("Los archivos del proyecto no están abiertos");
        Vacia();
        if (error_.empty() && escritas_ != filas) error_ = "No se pudo escribir el archivo " + TextoExactoDeRuta(p.Datos.Ruta());
        if (!error_.empty()) throw std::runtime_error(error_);
        p.Datos.AcumulaEscrituras(false);
        std::string cola;
        const uint64_t tamano = p.Datos.Tamano();
        for (uint64_t desde = FinDeLosCasos(s); desde < tamano;) {
            cola.resize(static_cast<size_t>(std::min<uint64_t>(uint64_t{1} << 20, tamano - desde)));
            const size_t leidos = p.Datos.Lee(desde, cola.data(), cola.size());
            if (leidos == 0) break;
            Escribe(std::string_view(cola).substr(0, leidos));
            desde += leidos;
        }
        if (error_.empty()) error_ = aparte_.Cierra();
        if (!error_.empty()) throw std::runtime_error(error_);
        CambioProyecto cambio;
        cambio.Descripcion = "reemplazo de los casos por una importación";
        cambio.Renombres.emplace_back(aparte_.Entrega(), p.Datos.Ruta());
        cambio.Cabecera.emplace_back(PosNumCasos, BytesRealCabecera(static_cast<float>(filas)));
        ConfirmaCambioProyecto(s, cambio);
        p.NumCasos = static_cast<float>(filas);
        p.RegistroEnVentana = nullptr;
        p.CasoActual = 0;
    }

private:
    // A record: a blank weight, its columns (`linea` and blanks after it) and a blank extra zone.
    void Pon(std::string_view linea) {
        bloque_.append(4, ' ');
        bloque_ += linea.substr(0, largo_ > 4 ? std::min(linea.size(), largo_ - 4) : 0);
        bloque_.append(largo_ - std::min(largo_, 4 + linea.size()), ' ');
        if (bloque_.size() >= (size_t{1} << 20)) Vacia();
    }
    void Vacia() {
        Escribe(bloque_);
        bloque_.clear();
    }
    void Escribe(std::string_view datos) {
        if (!error_.empty() || datos.empty()) return;
        error_ = aparte_.Escribe(datos);
        PasoOperacion("bloque de registros escrito");
    }

    size_t ancho_, largo_;
    ArchivoAparte aparte_;
    std::string error_;   // why the records could not be written ("" while they can)
    std::string bloque_, registro_, numero_, copia_, rechazo_;
    bool destinosHechos_ = false;
    std::vector<Destino> destinos_;
    size_t escritas_ = 0;
};

std::string LeeHojasExportadas(const fs::path& carpeta, std::vector<HojaExportada>& hojas, Sesion& s, bool registros) {
    hojas.clear();
    bool fallo = false;
    const std::vector<fs::path> archivos = ListaCarpeta(carpeta);
    // The only workbook of an export writes its records as it is measured:
    // several are walked again, in the order of the last one.
    const bool adelanta = registros && archivos.size() == 1;
    for (const fs::path& archivo : archivos) {
        HojaExportada h;
        h.ruta = archivo;
        h.archivo = TextoDeRuta(archivo.filename());
        // The first sheet is the export: the cells of no other are read. A file
        // that is no workbook was not made by the exporter; a workbook that
        // does not read says why, naming it.
        h.libro = std::make_shared<LibroPorFilas>();
        LibroPorFilas& l = *h.libro;
        if (adelanta)
            h.registrosAdelantados = std::make_shared<RegistrosAdelantados>(s);
        else
            l.GuardaRecorridos();
        std::string e = l.Abre(archivo);
        if (!e.empty() && NoEsLibro(e)) {
            fallo = true;
            continue;
        }
        if (!e.empty()) return e;
        size_t ultima = 0;    // the last row holding a value that is not blank
        bool hayValores = false;
        std::string copia;
        // The row's cells as shown, each number in a place of its own (shown once for the record too).
        std::vector<std::string> numeros;
        std::vector<std::string_view> mostrados;
        e = l.Recorre(0, [&](const FilaLeida& f) {
            bool conValor = false;
            if (numeros.size() < f.celdas.size()) numeros.resize(f.celdas.size());
            mostrados.clear();
            for (const CeldaLeida& c : f.celdas) {
                mostrados.push_back(c.Mostrado(numeros[mostrados.size()]));
                // Trimmed as the value goes into a record: line breaks are blanks, a blank cell empty.
                const bool sinTexto = CeldaEnBlanco(mostrados.back());
                const std::string_view t = sinTexto ? std::string_view() : RecortaEnLinea(mostrados.back());
                const bool blanca = CeldaEnBlanco(c, mostrados.back());
                hayValores = true;
                conValor = conValor || !blanca;
                if (!blanca) ultima = std::max(ultima, static_cast<size_t>(f.numero));
                if (f.numero == 1) {
                    if (c.columna == 1) h.primera = ValorEnLinea(mostrados.back(), copia);
                    if (c.columna == 1 || sinTexto) continue;
                    ColumnaExportada col;
                    col.columna = c.columna;
                    col.nombre = Mayusculas(std::string(RecortaVista(EnUnaLineaTexto(mostrados.back(), copia))));
                    SeparaMencion(col.nombre, col.mencion);
                    col.variable = BuscaVariable(s, col.nombre);
                    h.columnas.push_back(std::move(col));
                    continue;
                }
                // The named columns in order: found by a search, as the row's cells come by column.
                auto it = std::lower_bound(h.columnas.begin(), h.columnas.end(), c.columna,
                                           [](const ColumnaExportada& x, int k) { return x.columna < k; });
                // Only a column whose name addresses a variable is measured.
                if (it == h.columnas.end() || it->columna != c.columna || it->variable == 0) continue;
                it->mayor = std::max(it->mayor, EsPrueba(it->nombre) ? ValorRegistro(it->nombre, t).size() : t.size());
            }
            if (h.registrosAdelantados && f.numero >= 2 && conValor) h.registrosAdelantados->Fila(s, h, f, mostrados);
            return true;
        });
        if (!e.empty()) return e;
        h.filas = hayValores ? std::max<size_t>(ultima, 1) - 1 : 0;
        if (!hayValores) h.primera.clear();
        hojas.push_back(std::move(h));
    }
    if (fallo) s.MensajeError = "No se generaron los archivos de exportación";
    if (fallo || hojas.empty()) return kInterrumpido;
    for (size_t i = 0; i < hojas.size(); ++i) {
        s.UI->PanelEstado(4, TextoEntero(static_cast<long long>(i + 1)) + "/" + TextoEntero(static_cast<long long>(hojas.size())));
        if (hojas[i].primera.empty()) return kInterrumpido;
    }
    return "";
}

std::string AlineaHojas(std::vector<HojaExportada>& hojas) {
    if (hojas.empty()) return "";
    const HojaExportada& ultima = hojas.back();
    for (const HojaExportada& h : hojas)
        if (h.filas != ultima.filas)
            return kProblemaLibro + std::string("el libro ") + h.archivo + " tiene " +
                   TextoEntero(static_cast<long long>(h.filas)) + " filas de datos y el libro " + ultima.archivo +
                   " tiene " + TextoEntero(static_cast<long long>(ultima.filas));
    if (hojas.size() == 1) return "";
    // The record of each identifier of the last workbook; an identifier may appear once.
    std::unordered_map<ClaveId, uint32_t, HashClaveId> registro;
    std::string numero, copia, problema;
    std::string e = RecorreEntrevistas(ultima, [&](size_t n, const FilaLeida* f) {
        const std::string_view id = IdDe(f, numero, copia);
        if (registro.emplace(Clave(id), static_cast<uint32_t>(n - 1)).second) return true;
        problema = kProblemaLibro + std::string("el identificador ") + CitaCelda(id) + " se repite en el libro " +
                   ultima.archivo;
        return false;
    });
    if (e.empty()) e = problema;
    for (size_t i = 0; e.empty() && i + 1 < hojas.size(); ++i) {
        HojaExportada& h = hojas[i];
        h.registros.assign(h.filas, UINT32_MAX);
        std::vector<bool> tomado(h.filas, false);
        e = RecorreEntrevistas(h, [&](size_t n, const FilaLeida* f) {
            const std::string_view id = IdDe(f, numero, copia);
            const auto it = registro.find(Clave(id));
            if (it == registro.end())
                problema = kProblemaLibro + std::string("el identificador ") + CitaCelda(id) + " del libro " +
                           h.archivo + " no está en el libro " + ultima.archivo;
            else if (tomado[it->second])
                problema = kProblemaLibro + std::string("el identificador ") + CitaCelda(id) + " se repite en el libro " +
                           h.archivo;
            if (!problema.empty()) return false;
            tomado[it->second] = true;
            h.registros[n - 1] = it->second;
            return true;
        });
        if (e.empty()) e = problema;
    }
    return e;
}

std::string ProblemasRegistros(Sesion& s, const std::vector<HojaExportada>& hojas) {
    std::string lineas;
    s.UI->PanelEstado(3, "Calcula campos...");
    for (const HojaExportada& h : hojas) Destinos(s, h, lineas);
    return lineas;
}

std::string GrabaRegistros(Sesion& s, const std::vector<HojaExportada>& hojas, const fs::path& datos) {
    const size_t ancho = static_cast<size_t>(std::max<int32_t>(NumColumnasEntero(s), 0));
    const size_t filas = hojas.empty() ? 0 : hojas.back().filas;
    const std::string vacio = std::string(ancho, ' ') + "\r\n";
    const std::string error = "No se pudo escribir el archivo " + TextoExactoDeRuta(datos);
    std::string lineas, numero, copia;
    // One workbook whose records were written as it was measured: ImportaRegistros puts them in place.
    if (hojas.size() == 1 && hojas[0].registrosAdelantados) return "";
    if (hojas.size() == 1) {
        const std::vector<Destino> destinos = Destinos(s, hojas[0], lineas);
        std::ofstream f(datos, std::ios::binary | std::ios::trunc);
        std::string registro, bloque;
        std::string e = RecorreEntrevistas(hojas[0], [&](size_t, const FilaLeida* fila) {
            registro = vacio;
            PonValores(destinos, fila, registro, ancho, numero, copia);
            bloque += registro;
            if (bloque.size() >= (size_t{16} << 10)) {
                f.write(bloque.data(), static_cast<std::streamsize>(bloque.size()));
                bloque.clear();
            }
            return static_cast<bool>(f);
        });
        f.write(bloque.data(), static_cast<std::streamsize>(bloque.size()));
        f.close();
        return !e.empty() ? e : f ? "" : error;
    }
    // Several: blank records, which each workbook's values change in place, in
    // the order of the workbooks (a later one writes over an earlier one).
    {
        std::ofstream f(datos, std::ios::binary | std::ios::trunc);
        for (size_t r = 0; r < filas && f; ++r) f << vacio;
        if (!f) return error;
    }
    std::fstream f(datos, std::ios::binary | std::ios::in | std::ios::out);
    std::string registro(vacio.size(), ' ');
    for (size_t i = 0; i < hojas.size(); ++i) {
        const HojaExportada& h = hojas[i];
        const std::vector<Destino> destinos = Destinos(s, h, lineas);
        if (destinos.empty()) continue;
        std::string e = RecorreEntrevistas(h, [&](size_t n, const FilaLeida* fila) {
            const uint64_t r = i + 1 == hojas.size() ? n - 1 : h.registros[n - 1];
            const auto donde = static_cast<std::streamoff>(r * vacio.size());
            f.seekg(donde);
            f.read(registro.data(), static_cast<std::streamsize>(registro.size()));
            PonValores(destinos, fila, registro, ancho, numero, copia);
            f.seekp(donde);
            f.write(registro.data(), static_cast<std::streamsize>(registro.size()));
            return static_cast<bool>(f);
        });
        if (!e.empty()) return e;
        if (!f) return error;
    }
    f.close();
    return f ? "" : error;
}

void ImportaRegistros(Sesion& s, const std::vector<HojaExportada>& hojas, const fs::path& datos) {
    // Records written as the only workbook was measured were checked as they were written.
    if (hojas.size() == 1 && hojas[0].registrosAdelantados) {
        RegistrosAdelantados& r = *hojas[0].registrosAdelantados;
        ImportarRegistrosVerificados(s, static_cast<long>(hojas[0].filas), r.Rechazo(),
                                     [&] { r.Confirma(s, hojas[0].filas); });
        return;
    }
    std::string arc = TextoDeRuta(datos);
    ImportarTextoDirecto(s, arc, 0);
}

} // namespace orva
