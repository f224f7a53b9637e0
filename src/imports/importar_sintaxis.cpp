#include "imports/importar_sintaxis.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <fstream>
#include <optional>
#include <unordered_map>
#include <vector>

#include "project/carpetas.h"
#include "edition/frente_proceso.h"
#include "imports/lineas.h"
#include "platform/numeros.h"
#include "platform/paneles.h"
#include "platform/rutas.h"
#include "platform/texto.h"
#include "records/cambio_proyecto.h"
#include "project/datos_modificados.h"
#include "records/registros.h"
#include "project/reordenacion.h"
#include "sesion/sesion.h"
#include "syntax/archivo_sintaxis.h"
#include "syntax/preprocesador.h"
#include "sesion/procesos.h"

namespace orva {

namespace {


struct RechazoSintaxis {
    std::string mensaje;
};

// Record columns desde..desde+ancho-1 take text positions texto..texto+ancho-1.
struct Mapa {
    int desde = 0;
    int texto = 0;
    int ancho = 0;
};

std::string Exclamaciones(std::string t) { return Reemplaza(t, "!", "¡"); }

// Each "@a<code> " that the preprocessor made of a backslash and a character
// becomes that backslash and character again.
std::string DecodificaEscapes(std::string t) {
    for (int k = 255; k >= 1; --k) {
        const std::string codigo = "@a" + std::to_string(k) + " ";
        if (t.find(codigo) != std::string::npos) t = Reemplaza(t, codigo, std::string("\\") + static_cast<char>(k));
    }
    return t;
}

bool Empieza(const std::string& comando, const char* clave) {
    const std::string c(clave);
    return Mayusculas(comando.substr(0, c.size())) == c;
}

// One side of a map: first and last position.
struct Tramo {
    int primero = 0;
    int ultimo = 0;
    int Ancho() const { return ultimo - primero + 1; }
};

Tramo LeeTramo(const std::string& lado) {
    std::vector<std::string> partes = Divide(lado, "/");
    if (partes.size() > 2) throw RechazoSintaxis{"Sólo una barra permitida"};
    int numeros[2] = {0, 0};
    for (size_t i = 0; i < partes.size(); ++i) {
        auto n = LeeNumero(partes[i]);
        if (!n || *n != std::floor(*n) || std::fabs(*n) > 32767) throw RechazoSintaxis{"Posición no numérica: " + Recorta(partes[i])};
        numeros[i] = static_cast<int>(*n);
    }
    return {numeros[0], partes.size() == 2 ? numeros[1] : numeros[0]};
}

// A map or key "orva=texto", checked against the record and the text record length.
Mapa LeeMapa(const std::string& texto, int columnas, int largoTexto, bool blancos) {
    std::vector<std::string> lados = Divide(texto, "=");
    if (lados.size() != 2) throw RechazoSintaxis{"Falta signo ="};
    if (blancos && (lados[0].find(' ') != std::string::npos || lados[1].find(' ') != std::string::npos))
        throw RechazoSintaxis{"Blancos no permitidos"};
    Tramo orva = LeeTramo(lados[0]);
    Tramo txt = LeeTramo(lados[1]);
    if (orva.Ancho() < 1) throw RechazoSintaxis{"Primera posición ORVA mayor que segunda"};
    // A column before the first would write into the weight bytes.
    if (orva.primero < 1 || orva.ultimo > columnas) throw RechazoSintaxis{"Columna ORVA fuera de rango"};
    if (txt.Ancho() != orva.Ancho()) throw RechazoSintaxis{"Campos de ORVA y TEXTO distintos"};
    if (txt.primero < 1 || (largoTexto >= 0 && txt.ultimo > largoTexto)) throw RechazoSintaxis{"Columna TEXTO fuera de rango"};
    return {orva.primero, txt.primero, orva.Ancho()};
}

// A key field as a whole number: blanks ignored; a blank field or one that is not
// a number has no key (never 0, which would match every blank key).
std::optional<double> ValorClave(std::string_view campo) {
    std::string t;
    for (char c : campo)
        if (c != ' ') t += c;
    if (t.empty()) return std::nullopt;
    auto n = LeeNumero(t);
    if (!n) return std::nullopt;
    return RedondeaPar(*n);
}

// The keys of a text as one lookup text; nothing when one of them is missing.
std::optional<std::string> Claves(std::string_view texto, const std::vector<Mapa>& claves, bool delRegistro) {
    std::string r;
    for (const Mapa& k : claves) {
        const size_t desde = static_cast<size_t>(delRegistro ? k.desde + 3 : k.texto - 1);
        auto v = ValorClave(desde < texto.size() ? texto.substr(desde, static_cast<size_t>(k.ancho)) : "");
        if (!v) return std::nullopt;
        r += TextoDoble(*v) + "|";
    }
    return r;
}

void Aplica(std::string& registro, const std::string& linea, const std::vector<Mapa>& mapas) {
    for (const Mapa& m : mapas)
        registro.replace(static_cast<size_t>(m.desde + 3), static_cast<size_t>(m.ancho),
                         linea.substr(static_cast<size_t>(m.texto - 1), static_cast<size_t>(m.ancho)));
}

struct Plan {
    std::string archivo;
    std::string claves;            // the key list of the last INSERTAR ("" none)
    bool hayClaves = false;
    std::vector<std::string> ys;   // the Y statements, whole
};

Plan LeePlan(const std::vector<std::string>& comandos) {
    Plan p;
    for (const std::string& bruto : comandos) {
        const std::string c = Recorta(bruto);
        if (Empieza(c, "ARCHIVO")) p.archivo = DecodificaEscapes(Recorta(c.substr(7)));
        else if (Empieza(c, "INSERTAR")) {
            p.claves = c.substr(8);
            p.hayClaves = true;
        } else if (Empieza(c, "Y ")) p.ys.push_back(c);
    }
    return p;
}

// The length of the first line; every line must have it.
int LargoTexto(const std::string& archivo, long& lineas) {
    LectorLineas l;
    if (!l.Abre(RutaDeTexto(archivo))) throw RechazoSintaxis{"No se puede leer el archivo " + archivo};
    std::string linea;
    int largo = -1;
    lineas = 0;
    while (l.Lee(linea)) {
        ++lineas;
        if (const size_t p = PosicionControl(linea))
            throw RechazoSintaxis{"Línea " + TextoEntero(lineas) + " Error en archivo TEXTO\r\nCarácter de control (código " +
                          TextoEntero(static_cast<unsigned char>(linea[p - 1])) + ") en la posición " +
                          TextoEntero(static_cast<long long>(p))};
        const int este = static_cast<int>(linea.size());
        if (largo < 0) largo = este;
        else if (este != largo)
            throw RechazoSintaxis{" " + TextoEntero(largo) + " " + TextoEntero(este) + "\r\nLínea \r\n" + TextoEntero(lineas) +
                          " Error en archivo TEXTO\r\nLa longitud de registro debe ser constante"};
    }
    return largo;
}

void Importa(Sesion& s) {
    std::vector<std::string> comandos;
    int16_t primera = 0, ultima = 0;
    s.MensajeError.clear();
    GeneraComandosProceso(s, CajaImportacion, comandos, primera, ultima);
    if (!s.MensajeError.empty()) throw RechazoSintaxis{s.MensajeError};
    const Plan plan = LeePlan(comandos);
    if (std::string que_es = NoEsArchivoComun(RutaDeTexto(plan.archivo)); !que_es.empty())
        throw RechazoSintaxis{"El archivo TEXTO de origen " + plan.archivo + " " + que_es};
    if (!fs::is_regular_file(RutaDeTexto(plan.archivo)))
        throw RechazoSintaxis{"No existe el archivo TEXTO de origen\r\n" + plan.archivo + "\r\nRevise el comando ARCHIVO"};
    long lineas = 0;
    const int largo = LargoTexto(plan.archivo, lineas);
    const int columnas = NumColumnasEntero(s);
    // An empty file has no positions to check the maps against.
    const int largoMapas = lineas == 0 ? -1 : largo;

    std::vector<Mapa> claves;
    if (plan.hayClaves) {
        for (const std::string& clave : Divide(plan.claves, "*")) {
            try {
                claves.push_back(LeeMapa(clave, columnas, largoMapas, false));
            } catch (const RechazoSintaxis& r) {
                throw RechazoSintaxis{"Error en comando INSERTAR\r\n" + plan.claves + "\r\n" + r.mensaje};
            }
        }
    }
    std::vector<Mapa> mapas;
    for (const std::string& y : plan.ys) {
        try {
            mapas.push_back(LeeMapa(y.substr(2), columnas, largoMapas, true));
        } catch (const RechazoSintaxis& r) {
            throw RechazoSintaxis{"Error en comando\r\n" + y + "\r\n" + r.mensaje};
        }
    }
    if (plan.ys.empty()) {
        if (largo > columnas)
            throw RechazoSintaxis{"El archivo TEXTO tiene registros de longitud " + TextoEntero(largo) + "\r\ny el archivo ORVA tiene " +
                          TextoEntero(columnas) + " columnas"};
        if (largo > 0) mapas.push_back({1, 1, largo});
    }
    EstadoProyecto& p = s.Proyecto;
    const int32_t casos = static_cast<int32_t>(std::lround(p.NumCasos));
    if (claves.empty() && static_cast<double>(casos) + static_cast<double>(lineas) > MaximoCasos)
        throw RechazoSintaxis{"No se pueden agregar casos: el proyecto tendría " + TextoEntero(casos + lineas) +
                      " casos y no puede tener más de " + TextoEntero(MaximoCasos)};

    // The keys of the cases as they are before the import, looked up by value.
    std::unordered_map<std::string, std::vector<int32_t>> tablaClaves;
    if (!claves.empty())
        for (int32_t c = 1; c <= casos; ++c) {
            LeeRegistro(s, c);
            if (auto k = Claves(p.RegistroActual, claves, true)) tablaClaves[*k].push_back(c);
        }

    s.UI->PanelEstado(3, "Importando");
    s.UI->PanelEstado(4, "");
    std::string informe;
    LectorLineas l;
    l.Abre(RutaDeTexto(plan.archivo));
    std::string linea;
    long n = 0;
    if (claves.empty()) {
        // Appended as every append is: the count takes the new cases in once they
        // are on disk, and what the file holds past the count stays after them.
        AgregaRegistros(s, static_cast<int32_t>(lineas), [&](int32_t, std::string& registro) {
            s.UI->PanelEstado(4, TextoEntero(++n));
            // The file was checked whole; one that shrank since reads blank.
            if (!l.Lee(linea)) linea.clear();
            if (linea.size() < static_cast<size_t>(largo)) linea.resize(static_cast<size_t>(largo), ' ');
            Aplica(registro, linea, mapas);
        });
    }
    // The updates of each case, as (case, line) in the order of the lines: they
    // are applied case by case in file order, so that the data file is read and
    // written once from start to end, whatever the order of the lines.
    std::vector<std::string> ubicadas;
    std::vector<std::pair<int32_t, size_t>> cambios;
    while (!claves.empty() && l.Lee(linea)) {
        s.UI->PanelEstado(4, TextoEntero(++n));
        auto k = Claves(linea, claves, false);
        auto it = k ? tablaClaves.find(*k) : tablaClaves.end();
        if (it == tablaClaves.end()) {
            informe += "\r\n" + linea;
            continue;
        }
        for (int32_t c : it->second) cambios.emplace_back(c, ubicadas.size());
        ubicadas.push_back(linea);
    }
    // The updated cases replace the old ones in one commit, so that an
    // interruption never leaves some cases updated and others not.
    if (!cambios.empty()) {
        std::stable_sort(cambios.begin(), cambios.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        const size_t largo = static_cast<size_t>(LongitudRegistro(s));
        size_t i = 0;
        ReemplazaCasos(s, casos, [&](int32_t k, std::string& bloque) {
            LeeRegistro(s, k);
            if (i < cambios.size() && cambios[i].first == k) {
                std::string r = p.RegistroActual;
                for (; i < cambios.size() && cambios[i].first == k; ++i) Aplica(r, ubicadas[cambios[i].second], mapas);
                bloque += RellenaTexto(r, largo);
            } else {
                bloque += p.RegistroActual;
            }
        }, "reemplazo de los casos actualizados por clave");
    }
    if (!informe.empty()) {
        const fs::path ruta = CarpetaDeTrabajo(s) / "Registros no ubicados";
        std::ofstream f(ruta, std::ios::binary | std::ios::trunc);
        f << informe;
        f.close();
        if (s.Hooks.AbreEnEditorExterno) s.Hooks.AbreEnEditorExterno(s, TextoExactoDeRuta(ruta));
    }
    MarcaDatosModificados(s);
    if (s.Hooks.ReiniciaCasos) s.Hooks.ReiniciaCasos(s);
    s.Datos.CasoEditor = 1;
    s.Datos.ColumnaActual = 1;
    if (s.Hooks.IrADatos) s.Hooks.IrADatos(s);
}

} // namespace

void ImportarTextoConSintaxis(Sesion& s) {
    try {
        Importa(s);
    } catch (const RechazoSintaxis& r) {
        s.MensajeError = r.mensaje;
        s.UI->Mensaje(s.MensajeError);
    } catch (const CambioPendiente& e) {
        s.MensajeError = std::string("Error en la importación\r\n") + e.what();
        s.UI->Mensaje(s.MensajeError);
    } catch (const std::exception& e) {
        // Updated cases are committed whole and appended ones counted last, a
        // failure before putting the file back: the project's cases are the old ones.
        s.MensajeError = "Error en la importación\r\n" + TextoExcepcion(e) + "\r\nLos casos del proyecto no cambiaron";
        s.UI->Mensaje(s.MensajeError);
    }
    PanelResultado(*s.UI, s.MensajeError);
}

void Importar(Sesion& s) {
    s.MensajeError.clear();
    const std::string& caja = s.Ventana.Cajas[CajaImportacion].Text;
    if (caja.empty()) {
        s.MensajeError = "Archivo vacío";
        s.UI->Mensaje("Importación no realizada");
        return;
    }
    std::vector<std::string> comandos;
    int16_t primera = 0, ultima = 0;
    const std::string texto = Exclamaciones(caja);
    GeneraComandos(s, texto, 0, static_cast<long>(texto.size()), comandos, primera, ultima);
    if (s.MensajeError.empty()) {
        std::string tipo;
        bool leido = false;
        for (const std::string& bruto : comandos) {
            const std::string c = Recorta(bruto);
            if (!Empieza(c, "ENTRADA ")) continue;
            if (leido) {
                s.MensajeError = "Comando ENTRADA repetido";
                break;
            }
            leido = true;
            tipo = Recorta(c.substr(8));
        }
        if (s.MensajeError.empty()) {
            if (!leido) {
                s.MensajeError = "Falta el comado ENTRADA para definir el tipo de importación\r\n\r\n"
                                 "ENTRADA texto > Importa desde TEXTO cadenas de caracteres\r\n";
            } else if (Mayusculas(tipo) == "TEXTO") {
                ImportarTextoConSintaxis(s);
                return;
            } else {
                s.MensajeError = "El parámetro del comando ENTRADA (" + tipo + ") es incorrecto";
            }
        }
    }
    s.UI->Mensaje(s.MensajeError);
    s.UI->Mensaje("Importación no realizada");
}

} // namespace orva
