#include "network/actualiza_datos_web.h"

#include <array>
#include <optional>
#include <string_view>
#include <system_error>

#include "builder/carga_eje.h"
#include "imports/importar_texto.h"
#include "imports/lineas.h"
#include "network/datos_web.h"
#include "network/descarga.h"
#include "network/descarga_archivo.h"
#include "platform/archivos.h"
#include "platform/mapeo.h"
#include "platform/numeros.h"
#include "platform/rutas.h"
#include "platform/texto.h"
#include "project/carpetas.h"
#include "project/parametros.h"
#include "sesion/sesion.h"
#include "tables/conteo.h"
#include "tables/muestra_tabla.h"
#include "tables/navegacion.h"
#include "sesion/procesos.h"

namespace orva {

namespace {


void Avisa(Sesion& s, const std::string& texto) { s.UI->Mensaje(texto, Botones::Aceptar); }

// What the status line says for each state of the transfer.
std::string DescribeEstado(int estado) {
    static const std::array<const char*, 13> kTextos = {
        "",
        "El control está buscando la dirección IP del host",
        "El control encontró la dirección IP del host",
        "El control está conectando con el equipo host",
        "El control conectó correctamente con el equipo host",
        "El control está enviando una solicitud al equipo host",
        "El control envió correctamente la solicitud",
        "El control está recibiendo una respuesta del equipo host",
        "El control recibió correctamente una respuesta del equipo host",
        "El control se está desconectando del equipo host",
        "El control se desconectó correctamente del equipo host",
        "Se produjo un error en la comunicación con el equipo host",
        "La solicitud se completó y se recibieron todos los datos",
    };
    return estado > 0 && estado < static_cast<int>(kTextos.size()) ? kTextos[static_cast<size_t>(estado)] : "";
}

// Each line of a response, yielding before each; false when the user stopped
// it or `porLinea` answered false.
template <class F>
bool RecorreLineas(std::string_view texto, Interaccion& ui, F porLinea) {
    for (size_t desde = 0; desde < texto.size();)
        if (ui.Cede() || !porLinea(SiguienteLineaDatosWeb(texto, desde))) return false;
    return true;
}

// The data lines of the checked response into ArchivoDatosWeb, each ended by
// CR LF; the HEADER, TRAILER and TIEMPOS lines stay behind. False when the
// user stopped it (nothing is left then) or writing failed (`falla` says why).
bool CopiaLineasDeDatos(std::string_view respuesta, const fs::path& destino, Interaccion& ui, std::string& falla) {
    ArchivoAparte salida;
    if (falla = salida.Abre(destino); !falla.empty()) return false;
    std::string bloque;
    auto vuelca = [&] {
        falla = salida.Escribe(bloque);
        bloque.clear();
        return falla.empty();
    };
    const bool completa = RecorreLineas(respuesta, ui, [&](std::string_view linea) {
        if (!EsLineaDeDatosWeb(linea)) return true;
        bloque.append(linea);
        bloque.append("\r\n");
        return bloque.size() < 65536 || vuelca();
    });
    if (!completa || !vuelca()) return false;
    falla = salida.Confirma();
    return falla.empty();
}

// Every message of the download: critical, under its title.
void AvisaCritico(Interaccion& ui, const std::string& texto) {
    ui.Mensaje(texto, Botones::Aceptar, Icono::Critico, 0, kTituloDatosWeb);
}

// The message of a finished download; none for 0. `causa` says why the
// connection failed, when it did: then the status (of a response cut short)
// is not the server's refusal.
void MuestraResultado(Interaccion& ui, int32_t r, const std::string& causa = "") {
    const int32_t codigo = r - kDatosWebConexion;
    if (r == RespuestaHtml) AvisaCritico(ui, "ERROR EN EL SERVIDOR\r\nDESCARGA CANCELADA");
    else if (r >= SinCabecera && r <= SumaPares)
        AvisaCritico(ui, "ERROR EN EL ARCHIVO BAJADO DE INTERNET\r\nCODIGO DE ERROR " + std::to_string(r) +
                             "\r\nDESCARGA CANCELADA");
    else if (codigo < 0) return;
    else if (!causa.empty())
        AvisaCritico(ui, "ERROR EN LA CONEXION CON INTERNET\r\n" + Mayusculas(causa.substr(0, 1)) + causa.substr(1) +
                             "\r\nDESCARGA CANCELADA");
    else if (codigo / 100 == 3)
        AvisaCritico(ui, "ERROR EN EL SERVIDOR\r\nRESPONDIÓ CON UNA REDIRECCIÓN (CODIGO HTTP " + std::to_string(codigo) +
                             "), QUE NO SE SIGUE\r\nDESCARGA CANCELADA");
    else if (codigo > 0)
        AvisaCritico(ui, "ERROR EN EL SERVIDOR\r\nRESPONDIÓ CON EL CODIGO HTTP " + std::to_string(codigo) +
                             "\r\nDESCARGA CANCELADA");
    else AvisaCritico(ui, "ERROR EN LA CONEXION CON INTERNET\r\nDESCARGA CANCELADA");
}

// The receiving phases: the first arrival starts gathering, the next one ends
// it and starts downloading, later ones change nothing.
struct Fases {
    const AvisosDatosWeb& avisos;
    int fase = SinFase;
    void Cambia(int nueva) {
        fase = nueva;
        if (avisos.fase) avisos.fase(nueva);
    }
    void Llena(int barra) {
        if (avisos.llena) avisos.llena(barra);
    }
    void Recibe() {
        if (fase == SinFase) {
            Cambia(FaseRecopilacion);
        } else if (fase == FaseRecopilacion) {
            Llena(FaseRecopilacion);
            Cambia(FaseDescarga);
        }
    }
};

// Checks the received file and keeps its data lines (or the failed file) in
// ArchivoDatosWeb. The result, or nullopt when the user stopped it.
std::optional<int32_t> VerificaYGraba(Sesion& s, Interaccion& ui, const fs::path& temporal, std::string& falla) {
    const fs::path& destino = s.Red.ArchivoDatosWeb;
    int32_t r = VerificacionCorrecta;
    {
        ArchivoMapeado m;
        if (falla = m.Abre(temporal); !falla.empty()) return kDatosWebPendiente;
        const std::string_view respuesta(m.Datos(), m.Tamano());
        bool parada = false;
        size_t probado = 0;
        r = VerificaDatosWeb(respuesta, [&] { return parada = ui.Cede(); }, &probado);
        if (parada) return std::nullopt;
        if (r == VerificacionCorrecta) {
            std::error_code ec;
            fs::remove(destino, ec);
            // What follows the TRAILER's proof (TIEMPOS and anything after it) is never loaded.
            if (!CopiaLineasDeDatos(respuesta.substr(0, probado), destino, ui, falla))
                return falla.empty() ? std::nullopt : std::optional<int32_t>(kDatosWebPendiente);
        }
    }
    std::error_code ec;
    if (r == VerificacionCorrecta) fs::remove(temporal, ec);
    else if (falla = MueveArchivo(temporal, destino); !falla.empty()) return kDatosWebPendiente;
    return r;
}

// After new cases: the four element lists emptied, the table counted and shown again.
void MuestraTablaVacia(Sesion& s) {
    for (const char* eje : {"X", "Y", "F", "E"}) CargaEje(s, "", eje);
    ProcesaTabla(s);
    MuestraTabla(s);
    if (s.Hooks.MuestraVariableEditada) s.Hooks.MuestraVariableEditada(s);
    if (s.Hooks.FormResize) s.Hooks.FormResize(s);
    if (s.Ventana.ProcesoActual == ProcesoNavegacion) GeneraMenuNavegacion(s);
}

} // namespace

std::string UrlServidorDatosWeb(Sesion& s, int servidor) {
    if (servidor < 1 || servidor > 3) return "";
    static const char* const kClaves[] = {"Orvawin_ServidorPrincipal", "Orvawin_ServidorAlternativo",
                                          "Orvawin_ServidorSeguro"};
    std::string servidorSinEsquema = ParametroRecortado(s, kClaves[servidor - 1]);
    // The scheme is the server's (HTTPS only for the secure host), whatever the setting says.
    if (const size_t p = servidorSinEsquema.find("://"); p != std::string::npos)
        servidorSinEsquema.erase(0, p + 3);
    while (!servidorSinEsquema.empty() && servidorSinEsquema.back() == '/') servidorSinEsquema.pop_back();
    return std::string(servidor == 3 ? "https://" : "http://") + servidorSinEsquema + "/" +
           ParametroRecortado(s, "Orvawin_CarpetaDatosWeb") + "/default.asp";
}

bool LeeBaseDatosWeb(Sesion& s) {
    std::string inicio = Reemplaza(s.Ventana.Cajas[2].Text, "\r\n", ";");
    inicio = Reemplaza(inicio, "\n", ";");
    std::optional<std::string> parametros;
    for (const std::string& comando : Divide(inicio, ";")) {
        const std::string c = Mayusculas(Recorta(comando));
        if (c.starts_with("BASE ")) parametros = c.substr(4);
    }
    if (!parametros) {
        Avisa(s, "Este proyecto no tiene datos en ORVAweb");
        return false;
    }
    const std::vector<std::string> partes = Divide(*parametros, ",");
    if (partes.size() != 3) {
        Avisa(s, "El comando BASE tiene que tener 3 parámetros");
        return false;
    }
    const std::optional<double> servidor = LeeNumero(partes[2]);
    if (!servidor || (*servidor != 1 && *servidor != 2 && *servidor != 3)) {
        Avisa(s, "El tercer parámetro de BASE tiene que ser 1, 2 ó 3");
        return false;
    }
    EstadoRed& red = s.Red;
    red.RedicDatosWeb = Recorta(partes[0]);
    red.TraxxDatosWeb = Recorta(partes[1]);
    red.UrlDatosWeb = UrlServidorDatosWeb(s, static_cast<int>(*servidor));
    return true;
}

std::vector<std::string> EncabezadosDatosWeb(Sesion& s) {
    std::string cliente;
    LeeParametro(s, "Orvawin_ClienteDatosWeb", cliente);
    return {"KT-AGENT: " + cliente, "KT-TRAXX: " + s.Red.TraxxDatosWeb, "KT-REDIC: " + s.Red.RedicDatosWeb};
}

int32_t BajaDatosWeb(Sesion& s, Interaccion& ui, const AvisosDatosWeb& avisos) {
    EstadoRed& red = s.Red;
    auto estado = [&](const std::string& t) {
        if (avisos.estado) avisos.estado(t);
    };
    estado("");
    Fases fases{avisos};
    auto noArranca = [&] {
        // The proxy commands are in no menu the user sees: name what the user can reach.
        AvisaCritico(ui, "NO SE PUEDE ABRIR EL CONTROLADOR DE INTERNET\r\n"
                         "REVISE LA CARPETA TEMPORAL (TMPDIR) Y EL PROXY DEL SISTEMA (https_proxy, http_proxy)");
        return red.ResultadoDatosWeb;
    };

    // A new file of the temporary folder, under a name nobody else can take.
    fs::path temporal;
    try {
        const fs::path& carpeta = s.Proyecto.Carpetas.CarpetaTemporal;
        temporal = ArchivoTemporalUnico(carpeta.empty() ? CarpetaTemporal() : carpeta, "orvaweb", ".tmp");
    } catch (const std::exception&) {
        return noArranca();
    }
    // Nothing stays in the temporary folder: a response kept is moved out of it.
    struct BorraTemporal {
        const fs::path& ruta;
        ~BorraTemporal() {
            std::error_code ec;
            fs::remove(ruta, ec);
        }
    } borraTemporal{temporal};
    PeticionDescarga p;
    p.url = red.UrlDatosWeb;
    p.archivo = temporal;
    p.encabezados = EncabezadosDatosWeb(s);
    p.proxy = ProxyDescarga(s);
    // The data page answers itself: a redirect would take the client key elsewhere.
    p.sigueRedirecciones = false;
    if (const std::string c = ParametroRecortado(s, "Orvawin_CertificadosDescarga"); !c.empty()) p.certificados = RutaDeTexto(c);

    bool empezada = false;
    AvisosDescarga a;
    a.estado = [&](int e) {
        empezada = true;
        if (e == ErrorTransferencia) return;
        estado(DescribeEstado(e));
        if (e == RecibiendoRespuesta) fases.Recibe();
    };
    // Every chunk after the first is one more arrival.
    a.bloque = [&](uint64_t n) {
        if (n > 1) fases.Recibe();
    };
    const ResultadoDescarga r = Descarga(ui, p, a);
    if (r.fin == FinDescarga::Cancelada) return kDatosWebCancelada;
    if (r.fin == FinDescarga::Fallida) {
        if (!empezada) return noArranca();
        estado(DescribeEstado(ErrorTransferencia));
        estado("ERROR " + std::to_string(r.codigoHttp) + " - " + r.error);
        // A file that could not be written says so, as after the check; the result stays pending.
        if (r.falla == FallaDescarga::Archivo) {
            AvisaCritico(ui, r.error);
            return red.ResultadoDatosWeb;
        }
        red.ResultadoDatosWeb = kDatosWebConexion + static_cast<int32_t>(r.codigoHttp);
        MuestraResultado(ui, red.ResultadoDatosWeb, r.falla == FallaDescarga::Conexion ? r.causa : "");
        return red.ResultadoDatosWeb;
    }

    // A response that came in one piece stays in the gathering phase to the end.
    if (fases.fase == FaseDescarga) {
        fases.Llena(FaseDescarga);
        fases.Cambia(FaseVerificacion);
    }
    std::string falla;
    const std::optional<int32_t> v = VerificaYGraba(s, ui, temporal, falla);
    if (!v) return kDatosWebCancelada;
    if (!falla.empty()) {
        AvisaCritico(ui, falla);
        return red.ResultadoDatosWeb;
    }
    red.ResultadoDatosWeb = *v;
    fases.Llena(FaseVerificacion);
    fases.Cambia(SinFase);
    MuestraResultado(ui, red.ResultadoDatosWeb);
    return red.ResultadoDatosWeb;
}

void ActualizaDatosWeb(Sesion& s, const std::function<void(Sesion&)>& descarga) {
    if (!LeeBaseDatosWeb(s)) return;
    EstadoRed& red = s.Red;
    red.ResultadoDatosWeb = kDatosWebPendiente;
    red.ArchivoDatosWeb =
        CarpetaDeTrabajo(s) / RutaDeTexto(" " + std::to_string(NumeroAleatorio(s)) + ".txt");
    if (descarga) descarga(s);
    else BajaDatosWeb(s, *s.UI);
    if (red.ResultadoDatosWeb != VerificacionCorrecta) return;
    if (s.UI->Mensaje("LA  DESCARGA FUE EXITOSA.\n"
                      "LOS DATOS ACTUALES SERÁN REEMPLAZADOS POR LOS DATOS BAJADOS DE INTERNET",
                      Botones::AceptarCancelar) != Respuesta::Aceptar)
        return;
    // The import checks the whole file before it writes a case and reports its
    // own refusal; the cases and their export mark then stay as they were.
    std::string arc = TextoDeRuta(red.ArchivoDatosWeb);
    s.MensajeError.clear();
    ImportarTextoDirecto(s, arc, 0);
    if (!s.MensajeError.empty()) {
        s.MensajeError.clear();
        return;
    }
    MuestraTablaVacia(s);
    s.Datos.DatosSinExportar = 0;
}

} // namespace orva
