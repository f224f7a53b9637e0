/*
 * Turns the navigation list into three texts that describe one fixed-width layout: codebook,
 * structure and data. ArmaArchivosIms numbers the titles and tables, and TablaIms loads a table's
 * axis and adds its elements as fields to the Acumulado, which carries the next free column and
 * the earlier fields from table to table. The data lines come last, once the total width is known,
 * out of the per-case values kept in those fields. ExportaIMS saves the result. The outline check
 * and the hole count are separate: they work on the text of a file the user picks.
 */
#include "exports/ims.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "builder/carga_eje.h"
#include "exports/plan_exportacion.h"
#include "platform/archivos.h"
#include "platform/numeros.h"
#include "platform/rutas.h"
#include "platform/texto.h"
#include "project/escape_estructura.h"
#include "records/registros.h"
#include "records/valores.h"
#include "sesion/sesion.h"
#include "tables/navegacion.h"

namespace orva {

namespace {

// Pads on the left and cuts nothing: 7 at width 3 gives "007", but 1234 stays "1234" and pushes
// the rest of its line one place right.
std::string Ceros(long long n, size_t ancho) {
    std::string t = std::to_string(n);
    if (t.size() < ancho) t.insert(0, ancho - t.size(), '0');
    return t;
}

std::string Ajusta(const std::string& t, size_t ancho) { return RellenaTexto(t, ancho); }

std::string Importe(double x) { return FormatoNumero(x, "000000000000.00"); }

// One field of the data line. Inicio counts columns from 1, and Numerico decides which of Valores
// and Marcas is filled; both are indexed by case - 1.
struct Campo {
    int Inicio = 0, Ancho = 1;
    bool Numerico = false;
    std::string Mascara;              // numeric: "000.0"
    std::vector<double> Valores;      // numeric: per case (ValorVacio for none), from case 1
    std::string Marcas;               // flag: per case, '1' or ' '
};

// Siguiente is the first free column, counted from 1, so the data line is Siguiente - 1 characters
// long.
struct Acumulado {
    std::vector<Campo> Campos;
    int Siguiente = 1;
    // The second numeric field in order of arrival, or null while there are fewer than two. The
    // pointer goes into Campos, so it must not be used after another field is pushed.
    const Campo* Peso() const {
        int n = 0;
        for (const Campo& c : Campos)
            if (c.Numerico && ++n == 2) return &c;
        return nullptr;
    }
    int Numericos() const {
        return static_cast<int>(std::count_if(Campos.begin(), Campos.end(), [](const Campo& c) { return c.Numerico; }));
    }
};

// A level below 1 leaves four blanks, so with numbers up to 999 the number takes 11 places and the
// H falls in column 15 at any depth. Chapter 2, section 1 gives "002.001" and four blanks; a
// subsection of -1 prints like 0.
std::string Encabezado(int capitulo, int seccion, int subseccion, const std::string& texto) {
    return Ceros(capitulo, 3) + (seccion < 1 ? "    " : "." + Ceros(seccion, 3)) +
           (subseccion < 1 ? "    " : "." + Ceros(subseccion, 3)) + "   H    " + texto.substr(0, 60) + "\r\n";
}

std::string EtiquetaEstructura(std::string t) { return Reemplaza(Reemplaza(t, "'", " "), "&", "Y"); }

// Places before the point and decimals of a value as its plain text writes it.
void Digitos(double v, size_t& enteros, size_t& decimales) {
    // Both counts only grow, so after a whole column they fit its widest value. A text "12.5"
    // raises them to at least 2 and 1. At most five decimals are looked at, and decimals that are
    // all zeros ask for no places.
    const std::string t = TextoReal(static_cast<float>(v));
    const size_t punto = t.find('.');
    enteros = std::max(enteros, punto == std::string::npos ? t.size() : punto);
    if (punto == std::string::npos) return;
    const std::string d = t.substr(punto + 1, 5);
    if (d.find_first_not_of('0') != std::string::npos) decimales = std::max(decimales, d.size());
}

// Adds one table's elements to the layout; false after a refusal. Fields and lines added by
// earlier tables stay in `a` and `r`, so the caller has to drop them.
bool TablaIms(Sesion& s, const FilaNavegacion& fila, Acumulado& a, ArchivosIms& r) {
    const std::string comando = ComandoDeFila(fila);
    CargaEje(s, comando, "Y");
    if (!s.MensajeError.empty()) return RechazaExportacion(s, comando + "\n" + s.MensajeError);
    const DatosEje& eje = s.Constructor.EjeY;
    // Column 0 of a Weje row names the element that owns its values. A row owned by 0 has no field
    // to go to, so the table is refused before anything of it is written.
    for (int32_t w = 1; w <= eje.Weje.Alto; ++w)
        if (eje.Weje(w, 0) == 0)
            return RechazaExportacion(s, comando + "\nLa tabla tiene valores numéricos que no pertenecen a "
                                                        "ningún elemento: no se puede exportar a IMS");
    const auto casos = static_cast<int32_t>(s.Proyecto.NumCasos);
    const ConjuntoCasos& base = eje.Meje[1];
    // Element 1 is the base: it gets no field, and its set of cases decides below which numeric
    // values count.
    for (int32_t k = 2; k <= eje.Elementos(); ++k) {
        std::string etiqueta = eje.Neje[static_cast<size_t>(k)];
        int32_t numerica = 0;
        // If two rows name the same element, the last one is used.
        for (int32_t w = 1; w <= eje.Weje.Alto; ++w)
            if (eje.Weje(w, 0) == static_cast<float>(k)) numerica = w;
        Campo c;
        c.Inicio = a.Siguiente;
        if (numerica > 0) {
            c.Numerico = true;
            const Campo* peso = a.Peso();
            // The field under construction is not in `a` yet, so totals start with the third
            // numeric field. The same condition guarantees that `peso` is not null where it is
            // read.
            const bool pondera = a.Numericos() >= 2;
            double suma = 0, ponderada = 0;
            size_t enteros = 0, decimales = 0;
            for (int32_t caso = 1; caso <= casos; ++caso) {
                // A case past the width of Weje, or outside the base, becomes ValorVacio but is
                // still pushed: Valores needs one entry per case to be indexed by case - 1.
                double v = caso <= eje.Weje.Ancho ? eje.Weje(numerica, caso) : ValorVacio;
                if (!base.Contiene(static_cast<size_t>(caso))) v = ValorVacio;
                c.Valores.push_back(v);
                if (v == ValorVacio) continue;
                suma += v;
                if (pondera) {
                    const double p = peso->Valores[static_cast<size_t>(caso - 1)];
                    if (p != ValorVacio) ponderada += v * p;
                }
                Digitos(v, enteros, decimales);
            }
            // Three integer places and one decimal give "000.0", width 5. A column with no values
            // at all still gets "0", width 1.
            c.Mascara = std::string(std::max<size_t>(enteros, 1), '0') +
                        (decimales ? "." + std::string(decimales, '0') : "");
            c.Ancho = static_cast<int>(c.Mascara.size());
            if (Recorta(etiqueta) == "@BMD") etiqueta.clear();
            r.Codebook += std::string(14, ' ') + "N    " + Ajusta("NUMERIC", 60) + Ajusta(c.Mascara, 13) +
                          Ceros(c.Inicio, 5) + "," + std::to_string(c.Ancho) +
                          (pondera ? " " + Importe(suma) + " " + Importe(ponderada) : "") + "\r\n";
            r.Estructura += "-" + std::to_string(c.Inicio) + " NUM  " + EtiquetaEstructura(Recorta(SinMarcasLiterales(etiqueta))) +
                            "; lon " + std::to_string(c.Ancho) + "\r\n";
        } else {
            const bool titulo = Mayusculas(Recorta(eje.Feje[static_cast<size_t>(k)])) == "T";
            const std::string t = Recorta(etiqueta);
            // Titles, empty labels and labels that begin with a dash leave before Siguiente moves,
            // so they take no column and no line in the texts.
            if (titulo || t.empty() || t[0] == '-') continue;
            // The second numeric field weighs the cases; before there is one, each weighs 1.
            const Campo* peso = a.Peso();
            double cuenta = 0, ponderada = 0;
            const ConjuntoCasos& m = eje.Meje[static_cast<size_t>(k)];
            for (int32_t caso = 1; caso <= casos; ++caso) {
                const bool dentro = m.Contiene(static_cast<size_t>(caso));
                c.Marcas += dentro ? '1' : ' ';
                if (!dentro) continue;
                ++cuenta;
                // A case with an empty weight counts in `cuenta` but adds nothing to `ponderada`:
                // weights 1.5, none and 2 give 3 and 3.5.
                const double p = peso ? peso->Valores[static_cast<size_t>(caso - 1)] : 1;
                if (p != ValorVacio) ponderada += p;
            }
            r.Codebook += std::string(14, ' ') + "B    " + Ajusta(Recorta(SinMarcasLiterales(Reemplaza(etiqueta, "@neto", ""))), 61) +
                          std::string(12, ' ') + Ceros(c.Inicio, 5) + ".1 " + Importe(cuenta) + " " +
                          Importe(ponderada) + "\r\n";
            r.Estructura += "-" + std::to_string(c.Inicio) + " " + EtiquetaEstructura(SinMarcasLiterales(etiqueta)) + "\r\n";
        }
        // Keeps the fields contiguous: a field at column 1 with width 5 puts the next one at 6.
        a.Siguiente += c.Ancho;
        a.Campos.push_back(std::move(c));
    }
    return true;
}

// False both when the user cancels, without a message, and when the file can't be read, after one;
// callers just return.
bool EligeEntrada(Sesion& s, const std::string& titulo, fs::path& ruta, std::string& texto) {
    if (!s.UI->EligeArchivoAbrir(titulo, "Archivos de texto (*.txt)|*.txt|Todos (*.*)|*.*",
                                 s.Proyecto.CarpetaProyecto, ruta))
        return false;
    if (!LeeArchivo(ruta, texto)) return RechazaExportacion(s, "No se pudo leer el archivo " + TextoExactoDeRuta(ruta));
    return true;
}

// Takes lines ended by CR LF or by LF alone. The empty piece after the last line end is dropped,
// while blank lines in between stay.
std::vector<std::string> LineasDe(const std::string& texto) {
    std::vector<std::string> lineas = Divide(texto, "\n");
    if (!lineas.empty() && lineas.back().empty()) lineas.pop_back();
    for (std::string& l : lineas)
        if (!l.empty() && l.back() == '\r') l.pop_back();
    return lineas;
}

} // namespace

// Starts from empty texts, so the same struct can be filled again. After false it holds only part
// of the codebook and structure, and no data.
bool ArmaArchivosIms(Sesion& s, ArchivosIms& r) {
    r = ArchivosIms{};
    Acumulado a;
    int capitulo = 0, seccion = 0, subseccion = 0;
    const auto& filas = s.Tablas.Navegacion;
    for (size_t i = 0; i < filas.size(); ++i) {
        const FilaNavegacion& f = filas[i];
        // Moves the current row of the list along; a refusal returns with it still on the table
        // that failed.
        s.Tablas.FilaNavegacionActual = static_cast<int32_t>(i);
        const char letra = MayusculaCp1252(f.Comando.empty() ? ' ' : f.Comando[0]);
        std::string texto = EtiquetaConSangria(f);
        if (letra == 'T') {
            // A title that begins with '*' opens a section and any other a chapter. The -1 marks a
            // chapter with no section title yet, whose tables are numbered as sections themselves.
            // Title, table, table, '*' title, table gives 001, 001.001, 001.002, 001.003,
            // 001.003.001.
            if (!texto.empty() && texto[0] == '*') {
                texto = Recorta(texto.substr(1));
                ++seccion;
                subseccion = 0;
            } else {
                ++capitulo;
                seccion = 0;
                subseccion = -1;
            }
        } else if (letra == 'X' || letra == 'Y') {
            if (subseccion == -1) ++seccion;
            else ++subseccion;
        } else {
            continue;
        }
        r.Codebook += Encabezado(capitulo, seccion, subseccion, texto);
        // TablaIms takes any message present after loading the axis as a failure, so one left from
        // before would refuse a good table.
        s.MensajeError.clear();
        if ((letra == 'X' || letra == 'Y') && !TablaIms(s, f, a, r)) return false;
    }
    const auto casos = static_cast<int32_t>(s.Proyecto.NumCasos);
    std::string linea;
    for (int32_t caso = 1; caso <= casos; ++caso) {
        linea.assign(static_cast<size_t>(a.Siguiente - 1), ' ');
        for (const Campo& c : a.Campos) {
            const size_t i = static_cast<size_t>(caso - 1);
            std::string t;
            if (!c.Numerico) t = std::string(1, c.Marcas[i]);
            else if (c.Valores[i] != ValorVacio) t = FormatoNumero(c.Valores[i], c.Mascara);
            // Pads an empty value with blanks and cuts a longer text, so the replacement below
            // never changes the length of the line or moves a neighbouring field.
            t.resize(static_cast<size_t>(c.Ancho), ' ');
            linea.replace(static_cast<size_t>(c.Inicio - 1), t.size(), t);
        }
        r.Datos += linea + "\r\n";
    }
    return true;
}

void ExportaIMS(Sesion& s) {
    ProtegeExportacion(s, [&s] {
        fs::path carpeta;
        if (!s.UI->EligeCarpeta("Carpeta de los archivos para IMS", s.Proyecto.CarpetaProyecto, carpeta)) return;
        ArchivosIms r;
        // The three texts are complete before the first file is written, so a refused table leaves
        // no files. A failed write stops the loop, and the files already saved remain.
        if (!ArmaArchivosIms(s, r)) return;
        const std::string& codigo = s.Proyecto.CodigoProyecto;
        const std::pair<std::string, const std::string*> archivos[] = {
            {codigo + "_codebook.txt", &r.Codebook}, {codigo + "R.txt", &r.Estructura}, {codigo + "_data.txt", &r.Datos}};
        for (const auto& [nombre, texto] : archivos) {
            const fs::path ruta = carpeta / RutaDeTexto(nombre);
            if (const std::string error = GrabaArchivoAvisando(s.UI, ruta, *texto); !error.empty())
                return void(RechazaExportacion(s, "No se pudo grabar " + TextoExactoDeRuta(ruta) + "\n" + error));
        }
    });
}

// Compares each number with the one before it, level by level. The starting {0} makes 001 the
// expected first number.
std::string SimulaIms(Sesion& s, const std::string& layout) {
    std::string salida;
    std::vector<long> previo{0};
    std::string previoTexto = "000";
    size_t profundidad = 0;
    for (const std::string& l : LineasDe(layout)) {
        const std::string numero = Recorta(l.substr(0, 15));
        // A line without a number belongs to the last numbered one and is written one star deeper.
        if (numero.empty()) {
            salida += std::string(profundidad + 2, '*') + Medio(l, 16, 90) + "\r\n";
            continue;
        }
        // A numbered line whose 16th character is not H is shown to the user, yet it still enters
        // the outline and the order check.
        if (MayusculaCp1252(l.size() >= 16 ? l[15] : ' ') != 'H') s.UI->Mensaje(l);
        std::vector<long> actual;
        for (const std::string& p : Divide(numero, ".")) actual.push_back(std::lround(Val(p)));
        const size_t d = actual.size() - 1, e = previo.size() - 1;
        const auto informa = [&] { s.UI->Mensaje(previoTexto + " " + numero); };
        // At the same depth the last level must go up by one. One level deeper must keep the
        // previous number and start at 1, as 002.003 to 002.003.001. Going back up must raise the
        // level it returns to, as 002.003.004 to 002.004. A jump of two or more levels down is
        // reported outright.
        if (d == e) {
            if (actual[d] != previo[d] + 1) informa();
        } else if (d == e + 1) {
            for (size_t i = 0; i <= e; ++i)
                if (actual[i] != previo[i]) informa();
            if (actual[d] != 1) informa();
        } else if (d < e) {
            for (size_t i = 0; i < d; ++i)
                if (actual[i] != previo[i]) informa();
            if (actual[d] != previo[d] + 1) informa();
        } else {
            informa();
        }
        // The number just read becomes the reference even if it was reported, so later ones are
        // judged against it.
        previo = actual;
        previoTexto = numero;
        profundidad = d;
        salida += std::string(d + 1, '*') + Medio(l, 16, 90) + "\r\n";
    }
    return salida;
}

void MnuUtilSimulaIMS(Sesion& s) {
    ProtegeExportacion(s, [&s] {
        fs::path entrada;
        std::string texto;
        if (!EligeEntrada(s, "Esquema numerado para IMS", entrada, texto)) return;
        const std::string salida = SimulaIms(s, texto);
        const fs::path ruta = entrada.parent_path() / entrada.stem().concat("_ver.txt");
        if (const std::string error = GrabaArchivoAvisando(s.UI, ruta, salida); !error.empty())
            return void(RechazaExportacion(s, "No se pudo grabar " + TextoExactoDeRuta(ruta) + "\n" + error));
        s.UI->MuestraTexto(TextoDeRuta(ruta), salida);
    });
}

// Slots 0 to 9 count the digits, 11 the blanks and 12 the points; nothing raises slot 10, which
// prints 0. Other characters are not counted, nor are positions a short line lacks, so a row may
// add up to less than the number of lines. Lines "1 " and "12" give "2,0,0,1,0,0,0,0,0,0,0,0,1,0,"
// for position 2. Empty data gives an empty text.
std::string CuentaPerforaciones(const std::string& datos) {
    const std::vector<std::string> lineas = LineasDe(datos);
    size_t largo = 0;
    for (const std::string& l : lineas) largo = std::max(largo, l.size());
    std::vector<std::array<long, 13>> cuentas(largo, std::array<long, 13>{});
    for (const std::string& l : lineas)
        for (size_t i = 0; i < l.size(); ++i) {
            const char c = l[i];
            if (c >= '0' && c <= '9') ++cuentas[i][static_cast<size_t>(c - '0')];
            else if (c == ' ') ++cuentas[i][11];
            else if (c == '.') ++cuentas[i][12];
        }
    std::string r;
    for (size_t i = 0; i < largo; ++i) {
        r += std::to_string(i + 1) + ",";
        for (long n : cuentas[i]) r += std::to_string(n) + ",";
        r += "\r\n";
    }
    return r;
}

void MnuUtilHolecount(Sesion& s) {
    ProtegeExportacion(s, [&s] {
        fs::path entrada, salida;
        std::string texto;
        // The input is read before the destination is asked for, and the count is made only once
        // both are settled.
        if (!EligeEntrada(s, "Archivo de datos para IMS", entrada, texto)) return;
        if (!s.UI->EligeArchivoGrabar("Cuenta de perforaciones", "Archivos de texto (*.txt)|*.txt",
                                      entrada.parent_path() / entrada.stem().concat("_holecount.txt"), salida))
            return;
        if (const std::string error = GrabaArchivoAvisando(s.UI, salida, CuentaPerforaciones(texto)); !error.empty())
            RechazaExportacion(s, "No se pudo grabar " + TextoExactoDeRuta(salida) + "\n" + error);
    });
}

} // namespace orva
