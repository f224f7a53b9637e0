#include "project/proyecto.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <exception>
#include <system_error>

#include "platform/archivos.h"
#include "platform/texto.h"
#include "records/cambio_proyecto.h"
#include "project/carpetas.h"
#include "platform/rutas.h"
#include "project/compilador_estructura.h"
#include "project/estructura_anterior.h"
#include "records/registros.h"
#include "project/verificacion.h"
#include "project/version.h"
#include "sesion/sesion.h"
#include "syntax/archivo_sintaxis.h"

namespace orva {

namespace {

// A project file, found without regard to case.
fs::path ArchivoProyecto(const Sesion& s, const char* sufijo) {
    return BuscaSinMayusculas(s.Proyecto.CarpetaProyecto, s.Proyecto.CodigoProyecto + sufijo);
}

uint32_t LeeBytes32Cabecera(Sesion& s, int32_t posicion) {
    std::string b = LeeTextoCabecera(s, posicion, 4);
    b.resize(4, '\0');
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[static_cast<size_t>(i)]);
    return v;
}

float LeeRealCabecera(Sesion& s, int32_t posicion) {
    return std::bit_cast<float>(LeeBytes32Cabecera(s, posicion));
}

int32_t LeeEnteroCabecera(Sesion& s, int32_t posicion) {
    return static_cast<int32_t>(LeeBytes32Cabecera(s, posicion));
}

// Mode 1: the files of the empty project "NUEVO" in this window's folder.
void CreaProyectoNuevo(Sesion& s) {
    EstadoProyecto& p = s.Proyecto;
    p.CarpetaProyecto = p.Carpetas.CarpetaAuxiliar;
    p.CodigoProyecto = "NUEVO";
    ArchivoBinario f;
    f.Abre(ArchivoProyecto(s, "D.QDX"));
    f.Cierra();
    GrabaCabeceraNueva(ArchivoProyecto(s, "T.QDX"), s.Ventana.VersionPrograma);
    f.Abre(ArchivoProyecto(s, "R.QDX"));
    f.Cierra();
}

std::string EnOtraVentana(const std::string& codigo) {
    return "El proyecto " + codigo + " no se puede abrir porque ya está abierto en otra ventana de ORVAwin";
}

// The refusals of an existing project; "" when it may be opened.
std::string RechazoProyecto(const Sesion& s) {
    const std::string& codigo = s.Proyecto.CodigoProyecto;
    // The code names files and this window's marker: a name, never a way to another folder.
    if (!EsNombreArchivoValido(codigo))
        return "El código de proyecto \"" + TextoVisible(codigo) + "\" no es un nombre de archivo válido";
    if (AbiertoEnOtraVentana(s, codigo)) return EnOtraVentana(codigo);
    std::string faltan, otros;
    for (const char* sufijo : {"T.QDX", "D.QDX", "R.QDX"}) {
        fs::path ruta = ArchivoProyecto(s, sufijo);
        std::error_code ec;
        if (!fs::exists(ruta, ec))
            faltan += "No existe " + TextoExactoDeRuta(ruta) + "\n";
        // A pipe, a socket or a folder in a file's place: refused before anything
        // opens it (a pipe would hold the open for good).
        else if (std::string que_es = RevisaArchivoComun(ruta); !que_es.empty())
            otros += TextoExactoDeRuta(ruta) + " " + que_es + "\n";
    }
    // A change decided but interrupted puts its files in place when the open completes it.
    std::error_code ec;
    if (!otros.empty() ||
        (!faltan.empty() && !fs::exists(ArchivoDiario(s.Proyecto.CarpetaProyecto / RutaDeTexto(codigo)), ec)))
        return "El proyecto " + codigo + " no se puede abrir porque:\n" + faltan + otros;
    return "";
}

// The lock on the project's header, which keeps out every other window (of this
// user or another) while this one has the project open. A project this window
// already holds keeps its lock; a file system without locks opens unlocked.
std::string TomaCandadoProyecto(Sesion& s, Candado& candado) {
    const fs::path cabecera = ArchivoProyecto(s, "T.QDX");
    if (s.Proyecto.CandadoProyecto.Sobre(cabecera)) return "";
    if (candado.TomaExistente(cabecera) == Candado::Resultado::Ocupado)
        return EnOtraVentana(s.Proyecto.CodigoProyecto);
    return "";
}

// The claim of the project's code in its folder, held while the open completes
// a change or removes what an interruption left there (the open of a copy this
// window is saving holds it already): a save that another window has under
// way is neither completed nor undone under it. A folder where no claim can be
// made (write-protected) is one where nobody changes anything: the open goes on.
std::string ReservaAlAbrir(Sesion& s, Reserva& reserva) {
    const fs::path archivo = ArchivoReserva(s.Proyecto.CarpetaProyecto / RutaDeTexto(s.Proyecto.CodigoProyecto));
    if (s.Proyecto.ReservaCopia.Sobre(archivo) || reserva.Toma(archivo) != Reserva::Resultado::Ocupada) return "";
    return "El proyecto " + s.Proyecto.CodigoProyecto +
           " no se puede abrir porque otra ventana de ORVAwin lo está guardando en este momento";
}

// Opens a project file for reading and writing, or read-only when it is
// write-protected (the file, its folder or its disk: the version stamp then
// finds out). "" or, for any other failure (an I/O error), its text.
std::string AbreArchivoProyecto(ArchivoBinario& f, const fs::path& ruta) {
    std::string e = f.Abre(ruta);
    if (e.empty()) return "";
    if (errno != EACCES && errno != EPERM && errno != EROFS) return e;
    f.AbreLectura(ruta);
    return "";
}

// The file of syntax box i: "<code><ext>" in any case; for the tables box, else the
// first file (in name order) that starts with the code and ends in ".TAB".
fs::path ArchivoDeCaja(const Sesion& s, int i) {
    const std::string& codigo = s.Proyecto.CodigoProyecto;
    const fs::path& carpeta = s.Proyecto.CarpetaProyecto;
    fs::path ruta = BuscaSinMayusculas(carpeta, codigo + "." + ExtensionCaja(i));
    std::error_code ec;
    if (fs::exists(ruta, ec) || i != 1) return ruta;
    std::vector<fs::path> candidatos;
    for (fs::directory_iterator it(carpeta, ec), fin; !ec && it != fin; it.increment(ec)) {
        std::string n = TextoDeRuta(it->path().filename());
        if (n.size() >= codigo.size() + 4 && IgualesSinMayusculas(n.substr(0, codigo.size()), codigo) &&
            IgualesSinMayusculas(n.substr(n.size() - 4), ".TAB"))
            candidatos.push_back(it->path());
    }
    if (candidatos.empty()) return ruta;
    return *std::min_element(candidatos.begin(), candidatos.end());
}

void CargaCajasSintaxis(Sesion& s) {
    EstadoVentana& v = s.Ventana;
    for (int i = 1; i <= 9; ++i) {
        const size_t k = static_cast<size_t>(i);
        PoneTextoCaja(s, i, "");
        v.ArchivoSintaxis[k].clear();
        fs::path ruta = ArchivoDeCaja(s, i);
        std::error_code ec;
        if (fs::is_regular_file(ruta, ec)) {
            s.MensajeError.clear();
            std::string texto;
            // Only the Inicio syntax may exceed 32000 bytes.
            LeeArchivoSintaxis(s, TextoExactoDeRuta(ruta), texto, i == 2);
            if (s.MensajeError.empty()) {
                PoneTextoCaja(s, i, texto);
                v.ArchivoSintaxis[k] = TextoExactoDeRuta(ruta);
            }
            s.MensajeError.clear();
        }
        // After the text: setting a box's text marks it changed.
        v.SintaxisModificada[k] = false;
    }
}

// Version check and stamp; false when the header cannot be written.
// "" when the version was stamped, else why the open is refused: a header
// that refuses writes is write-protected; any other failure (a full disk) says
// what it was.
std::string SellaVersion(Sesion& s) {
    EstadoProyecto& p = s.Proyecto;
    const std::string& programa = s.Ventana.VersionPrograma;
    std::string campo;
    try {
        campo = LeeTextoCabecera(s, PosVersion, AnchoVersion);
    } catch (const std::exception&) {
        // An unreadable field reads as empty; the stamp below finds out whether the file works.
    }
    std::string version = VersionDeCampo(campo);
    p.VersionProyecto = version;
    if (std::string requerida = VersionRequerida(version, programa); !requerida.empty())
        s.UI->Mensaje("Este proyecto debe abrirse con ORVAwin version " + requerida + " o superior\n" +
                      "y Ud. está trabajando con ORVAwin version " + programa + "\n" +
                      "Ingrese a ORVAred para descargar la nueva versión");
    try {
        GrabaTextoCabecera(s, PosVersion,
                           CampoVersion(VersionAnterior(version, programa) ? programa : version));
    } catch (const std::system_error& e) {
        const int error = e.code().value();
        if (error == EBADF || error == EROFS || error == EACCES || error == EPERM)
            return "Este proyecto no se puede abrir porque está protegido contra escritura";
        return "Este proyecto no se puede abrir porque no se pudo grabar su cabecera:\n" + TextoExcepcion(e);
    } catch (const std::exception& e) {
        return "Este proyecto no se puede abrir porque no se pudo grabar su cabecera:\n" + TextoExcepcion(e);
    }
    return "";
}

// Header fields, the identifier column fix, the remote data-entry reset and the stamps.
void LeeCabecera(Sesion& s, bool conservaCasos) {
    EstadoProyecto& p = s.Proyecto;
    p.TituloEstudio = LeeTextoCabecera(s, PosTitulo, AnchoTitulo);
    p.TituloEstudio.resize(AnchoTitulo, ' ');
    p.NumCasos = LeeRealCabecera(s, PosNumCasos);
    p.NumColumnas = LeeRealCabecera(s, PosNumColumnas);
    p.LongitudExtra = LeeRealCabecera(s, PosLongitudExtra);
    p.ColumnaIdentificador = LeeEnteroCabecera(s, PosColumnaIdentificador);
    if (p.ColumnaIdentificador < 1 || p.ColumnaIdentificador > p.NumColumnas) {
        p.ColumnaIdentificador = 1;
        GrabaEnteroCabecera(s, PosColumnaIdentificador, 1);
    }
    // A remote data-entry project opens with no cases, except when start-up
    // recovers one: then its cases are what the user came back for.
    if (EsProyectoIngreso(s) && !conservaCasos) {
        p.NumCasos = 0;
        GrabaRealCabecera(s, PosNumCasos, 0);
    }
    std::uniform_int_distribution<int32_t> sello(1, 1000000);
    p.SelloDatos = sello(s.Aleatorio);
    p.SelloEstructura = sello(s.Aleatorio);
    GrabaEnteroCabecera(s, PosSelloDatos, p.SelloDatos);
    GrabaEnteroCabecera(s, PosSelloEstructura, p.SelloEstructura);
}

void VaciaDiccionario(EstadoVentana& v) {
    v.Diccionario = {std::vector<std::string>{""}, std::vector<std::string>{""}};
    v.FrasesSinTraduccion = {""};
    v.FrasesFaltantes = {""};
}

// The entry sequence: from the sequencer syntax, else in structure order, else natural order.
void CargaSecuencia(Sesion& s) {
    s.Ventana.ProcesoActual = 11;
    if (!s.Hooks.GeneraSecuencia) return;
    s.Hooks.GeneraSecuencia(s, 1);
    if (s.MensajeError.empty()) return;
    if (s.MensajeError != "No hay secuenciador")
        s.UI->Mensaje("Problema en el secuenciador\n\n" + s.MensajeError + "\n\nSe carga la secuencia de estructura");
    s.Hooks.GeneraSecuencia(s, 2);
    if (!s.MensajeError.empty()) s.Hooks.GeneraSecuencia(s, 3);
}

// Everything after the header: the project's syntaxes, structure, entry sequence and table state.
void CargaProyecto(Sesion& s, bool conservaCasos) {
    EstadoProyecto& p = s.Proyecto;
    LeeCabecera(s, conservaCasos);
    // Nothing of the previous project's PROYECTO menu survives.
    s.Ventana.MeSTGbase.clear();
    s.Ventana.MeExportarProyecto.clear();
    VaciaDiccionario(s.Ventana);
    CargaCajasSintaxis(s);
    s.Salida.HistorialExcel.clear();
    s.Ventana.PosicionDivisorVertical = static_cast<float>(s.Ventana.Width / 2);
    s.Ventana.AnchosPredeterminados = -1;
    // A structure error, already shown, does not stop the open: the project opens
    // with the structure the compiler left, or with the previous text when the user takes it.
    CargaEstructuraAlAbrir(s);
    CargaSecuencia(s);
    s.Ventana.ProcesoActual = 1;
    s.MensajeError.clear();
    p.EdicionDesactualizada = -1;
    p.LimpiezaDesactualizada = -1;
    if (s.Hooks.ReiniciaCasos) s.Hooks.ReiniciaCasos(s);
    if (s.Hooks.FormResize) s.Hooks.FormResize(s);
    s.Datos.CasoEditor = 1;
    s.Datos.ColumnaActual =
        p.ColumnaIdentificador >= 1 && p.ColumnaIdentificador <= p.NumColumnas ? p.ColumnaIdentificador : 1;
}

// Under the windows' lock: the refusals, the project's lock, what an
// interruption left, and this window's marker, which other windows find from
// then on. What the open tells the user goes into `avisos`, shown once the lock
// is let go: a box waits for the user, and the other windows' start-up and
// opens wait for the lock.
std::string TomaProyecto(Sesion& s, Candado& candado, AvisosApertura& avisos) {
    EstadoProyecto& p = s.Proyecto;
    // The check and the marker are one step across windows.
    BloqueoVentanas bloqueo(p.Carpetas.CarpetaTemporal);
    std::string rechazo = RechazoProyecto(s);
    if (rechazo.empty()) rechazo = TomaCandadoProyecto(s, candado);
    // Held until the header's lock is taken below.
    Reserva reserva;
    if (rechazo.empty()) rechazo = ReservaAlAbrir(s, reserva);
    // A change completed there may put a new header in place (a copy over this
    // project): the lock is taken on it before its rename, so that no other
    // window gets in between.
    Candado nuevaCabecera;
    if (rechazo.empty()) rechazo = PreparaArchivosProyecto(s, avisos, &nuevaCabecera);
    if (nuevaCabecera.Sobre(ArchivoProyecto(s, "T.QDX"))) candado = std::move(nuevaCabecera);
    // Else the lock goes onto the header that is now there.
    if (rechazo.empty() && !candado.Sobre(ArchivoProyecto(s, "T.QDX")) &&
        !p.CandadoProyecto.Sobre(ArchivoProyecto(s, "T.QDX")))
        rechazo = TomaCandadoProyecto(s, candado);
    if (rechazo.empty()) CreaMarcaAbierto(s, p.CodigoProyecto);
    return rechazo;
}

} // namespace

std::string LeeTextoCabecera(Sesion& s, int32_t posicion, size_t ancho) {
    std::string t(ancho, ' ');
    size_t n = s.Proyecto.Cabecera.Lee(static_cast<uint64_t>(posicion - 1), t.data(), ancho);
    t.resize(n);
    return t;
}

void AbreProyecto(Sesion& s, int16_t modo, bool conservaCasos) {
    EstadoProyecto& p = s.Proyecto;
    BorraMarcasAbiertas(s);
    Candado candado;
    if (modo == 1) {
        CreaProyectoNuevo(s);
        p.CandadoProyecto.Suelta();
    } else {
        AvisosApertura avisos;
        const std::string rechazo = TomaProyecto(s, candado, avisos);
        MuestraAvisosApertura(s, avisos, rechazo.empty());
        if (!rechazo.empty()) {
            s.MensajeError = rechazo;
            return;
        }
    }
    p.Cabecera.Cierra();
    p.Datos.Cierra();
    if (candado.Tomado()) p.CandadoProyecto = std::move(candado);
    std::string falla = AbreArchivoProyecto(p.Cabecera, ArchivoProyecto(s, "T.QDX"));
    if (falla.empty()) falla = AbreArchivoProyecto(p.Datos, ArchivoProyecto(s, "D.QDX"));
    if (!falla.empty()) {
        p.Cabecera.Cierra();
        p.Datos.Cierra();
        s.MensajeError = "Este proyecto no se puede abrir:\n" + falla;
        return;
    }
    if (std::string e = SellaVersion(s); !e.empty()) {
        s.MensajeError = e;
        return;
    }
    try {
        CargaProyecto(s, conservaCasos);
    } catch (const std::exception& e) {
        s.MensajeError = "Error en la apertura del proyecto\n" + TextoExcepcion(e);
    }
}

} // namespace orva
