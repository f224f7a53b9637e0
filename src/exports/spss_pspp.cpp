// SALIDA SPSS: the syntax of the SPSS exports run through the statistics package
// (PSPP), waited for. Its data and syntax go to files of unique names in the work
// folder; the data file named by ARCHIVO is saved beside its place and put there
// only when PSPP ended without errors and it holds every case written, so a
// failed run leaves the old one whole.
#include "exports/spss.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <string_view>
#include <system_error>
#include <tuple>
#include <vector>

#include "exports/spss_archivos.h"
#include "platform/archivos.h"
#include "platform/estadistica.h"
#include "platform/estadistica_pspp.h"
#include "platform/numeros.h"
#include "platform/rutas.h"
#include "platform/texto.h"
#include "project/carpetas.h"
#include "sesion/sesion.h"

namespace orva {

namespace {

// Files of one run, removed when it ends unless kept.
class Temporales {
public:
    ~Temporales() {
        std::error_code ec;
        for (const fs::path& r : rutas_) fs::remove(r, ec);
    }
    fs::path Nuevo(const fs::path& carpeta, std::string_view prefijo, std::string_view sufijo) {
        rutas_.push_back(ArchivoTemporalUnico(carpeta, prefijo, sufijo));
        return rutas_.back();
    }
    void Conserva(const fs::path& ruta) { std::erase(rutas_, ruta); }

private:
    std::vector<fs::path> rutas_;
};

// The dictionary and the cases of the .sav that PSPP saved, as they can be
// read back; -1 with `error` set when it cannot be read.
long CasosGuardados(const fs::path& sav, DiccionarioSav& d, std::string& error) {
    long contados = 0;
    error = LeeSav(sav, d);
    if (error.empty() && d.casos < 0) error = LeeSav(sav, d, [&contados](const std::vector<ValorSav>&) {
        ++contados;
        return true;
    });
    if (!error.empty()) return -1;
    return d.casos >= 0 ? d.casos : contados;
}

// The missing values in a comparable order.
std::vector<PerdidoSav> Ordenados(std::vector<PerdidoSav> p) {
    const auto clave = [](const PerdidoSav& x) {
        return std::tuple(x.desde.numero, x.hasta.numero, RecortaDerecha(x.desde.texto), RecortaDerecha(x.hasta.texto));
    };
    std::sort(p.begin(), p.end(), [&](const PerdidoSav& a, const PerdidoSav& b) { return clave(a) < clave(b); });
    for (PerdidoSav& x : p) x.desde.texto = RecortaDerecha(x.desde.texto), x.hasta.texto = RecortaDerecha(x.hasta.texto);
    return p;
}

// The names of `estos` that `aquellos` lacks, parted by ", ".
std::string Faltan(const std::vector<std::string>& estos, const std::vector<std::string>& aquellos) {
    std::string t;
    for (const std::string& n : estos)
        if (std::find(aquellos.begin(), aquellos.end(), n) == aquellos.end()) t += (t.empty() ? "" : ", ") + n;
    return t;
}

// A variable more or fewer than the syntax defined, named.
std::string OtrasVariables(const DiccionarioSav& d, const std::vector<CampoSpss>& campos) {
    std::vector<std::string> guardadas, exportadas;
    for (const VariableSav& v : d.variables) guardadas.push_back(v.nombre);
    for (const CampoSpss& c : campos) exportadas.push_back(c.Nombre);
    const std::string faltan = Faltan(exportadas, guardadas), sobran = Faltan(guardadas, exportadas);
    std::string t;
    if (!faltan.empty()) t += "no guardó " + faltan;
    if (!sobran.empty()) t += (t.empty() ? "" : "; ") + std::string("guardó ") + sobran + ", que no se exportó";
    return "PSPP guardó " + TextoEntero(static_cast<long long>(d.variables.size())) + " variables de las " +
           TextoEntero(static_cast<long long>(campos.size())) + " que se exportaron" + (t.empty() ? "" : " (" + t + ")");
}

// The value labels of a field as the package keeps them: a value labelled twice
// keeps its last label, and a blank one says nothing.
std::map<double, std::string> EtiquetasDefinidas(const CampoSpss& c) {
    std::map<double, std::string> valores;
    for (const auto& [valor, etiqueta] : c.Valores)
        if (const auto x = LeeNumero(valor)) valores[*x] = Recorta(etiqueta);
    std::erase_if(valores, [](const auto& v) { return v.second.empty(); });
    return valores;
}

// The value labels that the .sav holds otherwise than the syntax defined them,
// both ways: one defined that it lacks or holds with another label, one it holds
// that was never defined. "" when they are the same.
std::string EtiquetasDistintas(const VariableSav& v, const CampoSpss& c) {
    const std::map<double, std::string> definidas = EtiquetasDefinidas(c);
    for (const auto& [valor, etiqueta] : definidas) {
        const auto it = std::find_if(v.etiquetasValor.begin(), v.etiquetasValor.end(), [&](const EtiquetaValorSav& e) {
            return !v.esTexto && e.valor.numero == valor && Recorta(e.etiqueta) == etiqueta;
        });
        if (it == v.etiquetasValor.end())
            return "PSPP no guardó la etiqueta del valor " + TextoDoble(valor) + " de la variable " + c.Nombre;
    }
    for (const EtiquetaValorSav& e : v.etiquetasValor) {
        if (Recorta(e.etiqueta).empty()) continue;
        if (!v.esTexto && definidas.count(e.valor.numero)) continue;
        const std::string valor = v.esTexto ? "'" + RecortaDerecha(e.valor.texto) + "'" : TextoDoble(e.valor.numero);
        return "PSPP guardó una etiqueta del valor " + valor + " de la variable " + c.Nombre + " que no se definió";
    }
    return "";
}

// What of the dictionary that the syntax defined the .sav does not hold as
// defined (a variable more, fewer or under another name, a label or a missing
// value lost or changed, a value label added), naming the variable; "" when it
// holds it all.
std::string DiccionarioDistinto(const DiccionarioSav& d, const std::vector<CampoSpss>& campos) {
    if (d.variables.size() != campos.size()) return OtrasVariables(d, campos);
    for (size_t i = 0; i < campos.size(); ++i) {
        const CampoSpss& c = campos[i];
        const VariableSav& v = d.variables[i];
        if (v.nombre != c.Nombre) return "PSPP guardó la variable " + c.Nombre + " con el nombre " + v.nombre;
        if (Recorta(v.etiqueta) != Recorta(c.Etiqueta))
            return "PSPP " + std::string(Recorta(v.etiqueta).empty() ? "no guardó la etiqueta" : "guardó otra etiqueta") +
                   " de la variable " + c.Nombre;
        if (std::string e = EtiquetasDistintas(v, c); !e.empty()) return e;
        std::vector<PerdidoSav> perdidos;
        if (!LeePerdidosSav(c.Perdidos, c.Texto, perdidos) || Ordenados(perdidos) != Ordenados(v.perdidos))
            return "PSPP no guardó los valores perdidos de la variable " + c.Nombre + " como se declararon";
    }
    return "";
}

// The first column that a report line of PSPP's places in the data file
// ("<path>/orva123456.tmp:7.3-7.8: ..."); 0 when the line places nothing there,
// -1 when it names the file without a column. What PSPP says of a value it could
// not read is in the user's language, where it stands is not.
long ColumnaEnDatos(std::string_view linea, std::string_view archivo) {
    const std::string clave = std::string(archivo) + ":";
    const size_t en = linea.find(clave);
    if (en == std::string_view::npos) return 0;
    std::string_view resto = linea.substr(en + clave.size());
    const auto cifras = [&resto]() -> long {
        long v = -1;
        const auto [fin, ec] = std::from_chars(resto.data(), resto.data() + resto.size(), v);
        if (ec != std::errc() || v < 0) return -1;
        resto.remove_prefix(static_cast<size_t>(fin - resto.data()));
        return v;
    };
    if (cifras() < 0) return 0;
    if (!resto.starts_with(".")) return -1;
    resto.remove_prefix(1);
    const long columna = cifras();
    return columna > 0 ? columna : -1;
}

// What PSPP did not read of the data file as it was written, from what it
// printed: the variables whose values it reported, the report's first lines;
// "" when it read it all. PSPP only warns of such a value and goes on with it
// missing, or stops after a hundred warnings: either way the file is not the data.
std::string ValoresNoLeidos(const std::string& salida, const fs::path& datos, const std::vector<CampoSpss>& campos) {
    const std::string archivo = TextoDeRuta(datos.filename());
    std::vector<bool> nombrados(campos.size(), false);
    std::string lineas;
    int citadas = 0;
    bool alguna = false;
    for (const std::string& l : Divide(Reemplaza(salida, "\r", ""), "\n")) {
        const long columna = ColumnaEnDatos(l, archivo);
        if (columna == 0) continue;
        alguna = true;
        for (size_t i = 0; i < campos.size(); ++i)
            if (columna >= campos[i].Desde && columna <= campos[i].Hasta) nombrados[i] = true;
        if (citadas++ < 3) lineas += "\n" + l;
    }
    if (!alguna) return "";
    std::string nombres;
    int cuantos = 0;
    for (size_t i = 0; i < campos.size(); ++i)
        if (nombrados[i]) nombres += (cuantos++ ? ", " : "") + campos[i].Nombre;
    const std::string que = cuantos == 0   ? "PSPP no leyó el archivo de datos como se escribió"
                            : cuantos == 1 ? "PSPP no leyó valores de la variable " + nombres
                                           : "PSPP no leyó valores de las variables " + nombres;
    return que + lineas;
}

void CorreSPSS(Sesion& s) {
    PlanSpss plan;
    if (!LeePlanSpss(s, FormaExportacion{}, plan)) return;
    Temporales temporales;
    fs::path destino, aparte;
    // What a failed run leaves: the file there was before, or none.
    std::string queda;
    if (!plan.Archivo.empty()) {
        destino = RutaArchivoExportacion(s, plan.Archivo);
        std::error_code ec;
        if (fs::exists(destino, ec)) queda = "; el archivo anterior quedó como estaba";
        if (!fs::is_directory(destino.parent_path(), ec))
            return void(RechazaExportacion(s, "No existe la carpeta del archivo " + TextoExactoDeRuta(destino)));
        aparte = temporales.Nuevo(destino.parent_path(), ".orva", ".sav");
    }
    const fs::path trabajo = CarpetaDeTrabajo(s);
    FormaArchivosSpss forma;
    forma.Datos = temporales.Nuevo(trabajo, "orva", ".tmp");
    forma.Sintaxis = temporales.Nuevo(trabajo, "orva", ".sps");
    const fs::path informe = temporales.Nuevo(trabajo, "orva", ".txt");
    // Whole paths: PSPP takes a relative one from its own working folder.
    forma.DatosEnSintaxis = fs::absolute(forma.Datos);
    forma.EstadoEtiquetas = false;
    forma.EstadoDatos = "Grabando datos...";
    forma.EstadoSintaxis = "Generando SPSS...";
    // What a .sav keeps of a label (PSPP would cut a longer one without a word).
    forma.LargoEtiquetas = 255;
    if (!aparte.empty()) forma.Final = "SAVE OUTFILE=" + RutaEnSintaxisSpss(fs::absolute(aparte)) + "/COMPRESSED.";
    ResultadoArchivosSpss escrito;
    if (!GrabaArchivosSpss(s, plan, forma, &escrito)) return;

    const ResultadoPspp r = EjecutaSintaxisPspp(forma.Sintaxis, informe, trabajo);
    if (!r.error.empty()) {
        // The syntax and its data stay in the work folder, where PSPP's lines point.
        temporales.Conserva(forma.Sintaxis);
        temporales.Conserva(forma.Datos);
        return void(RechazaExportacion(s, r.error));
    }
    if (const std::string e = ValoresNoLeidos(r.salida, forma.Datos, escrito.Campos); !e.empty()) {
        temporales.Conserva(forma.Sintaxis);
        temporales.Conserva(forma.Datos);
        const size_t corte = e.find('\n');
        return void(RechazaExportacion(s, e.substr(0, corte) +
                                              (aparte.empty() ? "" : ": no se guardaron los datos en " +
                                                                         TextoExactoDeRuta(destino) + queda) +
                                              (corte == std::string::npos ? "" : e.substr(corte))));
    }
    if (!aparte.empty()) {
        // A run that ended well but never reached its SAVE leaves the file empty:
        // the old data file stays, and the user is told.
        std::error_code ec;
        if (fs::file_size(aparte, ec) == 0 || ec)
            return void(RechazaExportacion(s, "PSPP terminó sin guardar los datos en " + TextoExactoDeRuta(destino) + queda));
        // A record that PSPP read as two, or not at all, gives a file that looks
        // whole; so does a variable that PSPP renamed, or whose label or missing
        // values it did not take.
        std::string error;
        DiccionarioSav guardado;
        const long guardados = CasosGuardados(aparte, guardado, error);
        std::string diferencia = guardados < 0 ? "No se pudo leer el archivo que guardó PSPP (" + error + ")"
                                 : guardados != escrito.Registros
                                     ? "PSPP guardó " + TextoEntero(guardados) + " casos de los " +
                                           TextoEntero(escrito.Registros) + " que se exportaron"
                                     : DiccionarioDistinto(guardado, escrito.Campos);
        if (!diferencia.empty())
            return void(RechazaExportacion(s, diferencia + ": no se guardaron los datos en " + TextoExactoDeRuta(destino) + queda));
        bool puesto = false;
        const std::string falla = ReemplazaArchivo(aparte, destino, &puesto);
        if (const std::string e = FallaDeGrabacion(s.UI, destino, falla, puesto); !e.empty())
            return void(RechazaExportacion(s, e));
    }
    s.UI->PanelEstado(3, "Preparado");
    // PSPP runs unseen: the user learns here what became of the data.
    s.UI->Mensaje((aparte.empty() ? "PSPP leyó los datos; no se guardó ningún archivo (falta el comando ARCHIVO)"
                                  : "PSPP guardó los datos en " + TextoExactoDeRuta(destino)) +
                  AvisoArchivosSpss(escrito));
}

} // namespace

void ExportarSPSS(Sesion& s) {
    ProtegeExportacion(s, [&s] { CorreSPSS(s); });
}

} // namespace orva
