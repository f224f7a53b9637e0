#include "imports/importar_texto.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <fstream>
#include <functional>
#include <optional>
#include <vector>

#include "imports/lineas.h"
#include "platform/numeros.h"
#include "platform/paneles.h"
#include "platform/rutas.h"
#include "platform/texto.h"
#include "platform/archivos.h"
#include "records/cambio_proyecto.h"
#include "project/carpetas.h"
#include "project/datos_modificados.h"
#include "project/reordenacion.h"
#include "records/registros.h"
#include "sesion/sesion.h"

namespace orva {

namespace {

constexpr int kLargoTarjeta = 100;
constexpr int kMaximoTarjeta = 300;

// Stops the import with a message; nothing has been written.
struct RechazoTexto {
    std::string mensaje;
};

std::string Filtro(const std::string& codigo) {
    std::string f;
    for (const std::string& p : {std::string("*.txt"), std::string("*.dat"), std::string("*.asc"),
                                 codigo + "*.txt", codigo + "*.dat", codigo + "*.asc", std::string("*.*")}) {
        if (!f.empty()) f += "|";
        f += p + " |" + p;
    }
    return f;
}

// Shows the first lines of the chosen file; true when the user accepts it.
bool AceptaVistaPrevia(Sesion& s, const std::string& arc) {
    LectorLineas l;
    l.Abre(RutaDeTexto(arc));
    std::string linea, lista;
    long cuenta = 0;
    while (l.Lee(linea)) {
        if (++cuenta <= 30) lista += linea.substr(0, 50) + "\r\n";
    }
    std::string texto = "Se importará el archivo " + arc + "\r\n\r\n( " + TextoEntero(cuenta) +
                        " registros )\r\n\r\n" + lista + std::string(20, '.');
    return s.UI->Mensaje(texto, Botones::AceptarCancelar) == Respuesta::Aceptar;
}

// The file dialog; false (MensajeError "Cancela") when the user gives up.
bool EligeArchivo(Sesion& s, std::string& arc) {
    for (;;) {
        std::error_code ec;
        fs::path inicial = fs::is_directory(s.Proyecto.CarpetaLocal, ec) ? s.Proyecto.CarpetaLocal : fs::path();
        fs::path elegido;
        if (!s.UI->EligeArchivoAbrir("Importación de archivos de texto", Filtro(s.Proyecto.CodigoProyecto), inicial,
                                     elegido)) {
            s.MensajeError = "Cancela";
            return false;
        }
        arc = TextoDeRuta(elegido);
        if (!fs::is_regular_file(elegido, ec)) {
            s.UI->Mensaje("NO EXISTE " + arc);
            continue;
        }
        if (AceptaVistaPrevia(s, arc)) return true;
    }
}

// A numeric field as a whole number (the platform's numeric test: blanks around it allowed).
std::optional<double> CampoNumerico(const std::string& campo) {
    if (!EsNumerico(campo)) return std::nullopt;
    return LeeNumero(campo);
}

std::string Registro(long n) { return "EL REGISTRO " + TextoEntero(n); }

void RehusaControl(long n, std::string_view linea) {
    if (const size_t p = PosicionControl(linea))
        throw RechazoTexto{Registro(n) + " TIENE UN CARÁCTER DE CONTROL (CÓDIGO " +
                      TextoEntero(static_cast<unsigned char>(linea[p - 1])) + ") EN LA POSICIÓN " +
                      TextoEntero(static_cast<long long>(p))};
}

// Checks the card lines and assembles each questionnaire into one line of the
// intermediate file, which `arc` then names.
void ArmaTarjetas(Sesion& s, std::string& arc, int cues1, int cues2, int tar1, int tar2) {
    LectorLineas l;
    if (!l.Abre(RutaDeTexto(arc))) throw RechazoTexto{"No se puede leer el archivo " + arc};
    std::string linea;
    long n = 0;
    int maximo = 0;
    while (l.Lee(linea)) {
        ++n;
        RehusaControl(n, linea);
        if (linea.size() > static_cast<size_t>(kLargoTarjeta))
            throw RechazoTexto{Registro(n) + " TIENE " + TextoEntero(static_cast<long long>(linea.size())) + " POSICIONES"};
        std::string cues = TramoLinea(linea, cues1, cues2);
        if (!CampoNumerico(cues))
            throw RechazoTexto{Registro(n) + " TIENE UN NÚMERO DE CUESTIONARIO (" + cues + ") NO NUMÉRICO"};
        std::string tar = TramoLinea(linea, tar1, tar2);
        auto tarjeta = CampoNumerico(tar);
        if (!tarjeta) throw RechazoTexto{Registro(n) + " TIENE UN NÚMERO DE TARJETA (" + tar + ") NO NUMÉRICO"};
        // A card is a whole number: 1.5 has no place in the record.
        if (*tarjeta < 1 || *tarjeta > kMaximoTarjeta || *tarjeta != std::floor(*tarjeta))
            throw RechazoTexto{Registro(n) + " TIENE UNA TARJETA (" + tar + ") NO PERMITIDA (1 A 300)"};
        maximo = std::max(maximo, static_cast<int>(*tarjeta));
    }
    const long largo = static_cast<long>(kLargoTarjeta) * maximo;
    if (largo > NumColumnasEntero(s))
        throw RechazoTexto{"Expanda la longitud del cuestionario a " + TextoEntero(largo) + " posiciones"};

    const fs::path intermedio =
        CarpetaDeTrabajo(s) / RutaDeTexto(" " + TextoEntero(NumeroAleatorio(s)) + ".txt");
    std::ofstream salida(intermedio, std::ios::binary | std::ios::trunc);
    LectorLineas otra;
    otra.Abre(RutaDeTexto(arc));
    std::string registro;
    double actual = 0;
    bool primero = true;
    while (otra.Lee(linea)) {
        // Equal texts give equal numbers: 007 and 7 are one questionnaire, 1.5 stays 1.5.
        // (Checked above; a file changed since then reads as questionnaire 0 and card 1.)
        double q = LeeNumero(TramoLinea(linea, cues1, cues2)).value_or(0);
        if (primero || q != actual) {
            if (!primero) salida << registro << "\r\n";
            registro.assign(static_cast<size_t>(largo), ' ');
            actual = q;
            primero = false;
        }
        const double t = LeeNumero(TramoLinea(linea, tar1, tar2)).value_or(1);
        const auto tarjeta = static_cast<size_t>(std::clamp(t, 1.0, static_cast<double>(std::max(maximo, 1))));
        registro.replace((tarjeta - 1) * kLargoTarjeta, std::min<size_t>(linea.size(), kLargoTarjeta),
                         linea.substr(0, kLargoTarjeta));
    }
    if (!primero) salida << registro << "\r\n";
    salida.close();
    if (!salida) throw RechazoTexto{"No se pudo escribir el archivo " + TextoExactoDeRuta(intermedio)};
    arc = TextoDeRuta(intermedio);
}

// Every line must fit the record; returns the number of lines.
long VerificaLongitudes(Sesion& s, const std::string& arc) {
    LectorLineas l;
    if (!l.Abre(RutaDeTexto(arc))) throw RechazoTexto{"No se puede leer el archivo " + arc};
    const int32_t columnas = NumColumnasEntero(s);
    std::string linea;
    long n = 0;
    for (;;) {
        if (n % 100 == 0) {
            s.Datos.Label3 = " " + TextoEntero(n);
            s.UI->PanelEstado(4, s.Datos.Label3);
        }
        if (!l.Lee(linea)) break;
        ++n;
        if (std::string r = RechazoLineaImportada(n, linea, columnas); !r.empty()) throw RechazoTexto{r};
    }
    return n;
}

// The project can take `lineas` more cases (from case 1 on with `modo` 0).
void CompruebaMaximo(const Sesion& s, int16_t modo, long lineas) {
    const int32_t primero = modo == 0 ? 0 : static_cast<int32_t>(std::lround(s.Proyecto.NumCasos));
    if (static_cast<double>(primero) + static_cast<double>(lineas) > MaximoCasos)
        throw RechazoTexto{"No se pueden agregar casos: el proyecto tendría " + TextoEntero(primero + lineas) +
                      " casos y no puede tener más de " + TextoEntero(MaximoCasos)};
}

void Carga(Sesion& s, const std::string& arc, int16_t modo, long lineas) {
    EstadoProyecto& p = s.Proyecto;
    const int32_t primero = modo == 0 ? 0 : static_cast<int32_t>(std::lround(p.NumCasos));
    CompruebaMaximo(s, modo, lineas);
    LectorLineas l;
    l.Abre(RutaDeTexto(arc));
    const size_t columnas = static_cast<size_t>(NumColumnasEntero(s));
    // Each line is read where it lies in the block read and copied once, into its record.
    std::string_view linea;
    if (modo == 0) {
        // The new cases are written beside the old ones and take their place with
        // the count in one commit: an interruption leaves the old cases or the new.
        const size_t largo = static_cast<size_t>(LongitudRegistro(s));
        ReemplazaCasos(s, static_cast<int32_t>(lineas), [&](int32_t k, std::string& bloque) {
            if (k % 100 == 0) s.UI->PanelEstado(4, " " + TextoEntero(k));
            // The file was checked whole; one that shrank since reads blank, one that grew stops at the count.
            if (!l.Lee(linea)) linea = {};
            const size_t inicio = bloque.size();
            bloque.append(largo, ' ');
            const size_t n = std::min(linea.size(), columnas);
            bloque.replace(inicio + 4, n, linea.substr(0, n));
        }, "reemplazo de los casos por una importación");
        return;
    }
    // Appended after the counted cases, which the count takes in once they are on
    // disk; a failure leaves the file as it was.
    AgregaRegistros(s, static_cast<int32_t>(lineas), [&](int32_t k, std::string& registro) {
        if ((primero + k) % 100 == 0) s.UI->PanelEstado(4, " " + TextoEntero(primero + k));
        // The file was checked whole; one that shrank since reads blank, one that grew stops at the count.
        if (!l.Lee(linea)) linea = {};
        const size_t n = std::min(linea.size(), columnas);
        registro.replace(4, n, linea.substr(0, n));
    });
}

} // namespace

std::string RechazoLineaImportada(long n, std::string_view linea, int32_t columnas) {
    try {
        RehusaControl(n, linea);
    } catch (const RechazoTexto& r) {
        return r.mensaje;
    }
    if (linea.size() > static_cast<size_t>(columnas))
        return Registro(n) + " DEL ARCHIVO A IMPORTAR TIENE " + TextoEntero(static_cast<long long>(linea.size())) +
               " POSICIONES\r\nY LA ENCUESTA ACTUAL TIENE  " + TextoEntero(columnas) + " POSICIONES";
    return "";
}

namespace {

// An import: `cuenta` checks what is imported whole and gives its count of
// lines (or throws RechazoTexto), `carga` loads them; its messages, and the
// project left as it was on a refusal or a failure.
void Importa(Sesion& s, const std::function<long()>& cuenta, const std::function<void(long)>& carga) {
    s.MensajeError.clear();
    PanelesDeCorrida paneles(*s.UI, s.MensajeError);
    s.UI->PanelEstado(3, "Importando datos...");
    s.UI->PanelEstado(4, "0");
    try {
        carga(cuenta());
    } catch (const RechazoTexto& r) {
        s.MensajeError = r.mensaje;
        s.UI->Mensaje(s.MensajeError);
        return;
    } catch (const CambioPendiente& e) {
        s.MensajeError = std::string("Error en la importación de datos\r\n") + e.what();
        s.UI->Mensaje(s.MensajeError);
        return;
    } catch (const std::exception& e) {
        SueltaEscrituras(s);
        s.MensajeError = "Error en la importación de datos\r\n" + TextoExcepcion(e);
        s.MensajeError += "\r\nLos casos del proyecto no cambiaron";
        s.UI->Mensaje(s.MensajeError);
        return;
    }
    MarcaDatosModificados(s);
    if (s.Hooks.ReiniciaCasos) s.Hooks.ReiniciaCasos(s);
}

} // namespace

void ImportarTextoDirecto(Sesion& s, std::string& Arc, int16_t Modo, int16_t Cues1, int16_t Cues2, int16_t Tar1,
                          int16_t Tar2) {
    if (Arc.empty() && !EligeArchivo(s, Arc)) return;
    Importa(s, [&] {
        if (Cues1 > 0) ArmaTarjetas(s, Arc, Cues1, Cues2, Tar1, Tar2);
        return VerificaLongitudes(s, Arc);
    }, [&](long lineas) { Carga(s, Arc, Modo, lineas); });
}

void ImportarRegistrosVerificados(Sesion& s, long lineas, const std::string& rechazo,
                                  const std::function<void()>& reemplaza) {
    Importa(s, [&] {
        if (!rechazo.empty()) throw RechazoTexto{rechazo};
        // The count the check of every line would have left on the status bar.
        s.Datos.Label3 = " " + TextoEntero(lineas / 100 * 100);
        s.UI->PanelEstado(4, s.Datos.Label3);
        return lineas;
    }, [&](long) {
        CompruebaMaximo(s, 0, lineas);
        reemplaza();
    });
}

} // namespace orva
