/*
 * Decides whether a project's files can be opened and gathers what the user must be told about
 * them. PreparaArchivosProyecto completes an interrupted change, removes leftover copies and then
 * checks the header's counts against the size of the data file; a failure in the first or last of
 * these steps returns a refusal text. It only stores its notices in avisos, so
 * MuestraAvisosApertura has to be called afterwards to show them. The edition mark outlives a
 * refused open, so a later one can still report it.
 */
#include "project/verificacion.h"

#include <bit>
#include <cmath>

#include "platform/numeros.h"
#include "platform/rutas.h"
#include "platform/texto.h"
#include "records/archivos_proyecto.h"
#include "records/cambio_proyecto.h"
#include "project/marca_edicion.h"
#include "records/registros.h"
#include "sesion/sesion.h"

namespace orva {

namespace {

constexpr int32_t kMaximoExtra = 32767;
constexpr double kMaximoCasosLegibles = 2147483647.0;   // case numbers are 32-bit

// Builds the value from its lowest byte up: the loop starts at the fourth byte so that the first
// one ends as the least significant. The caller must guarantee four bytes from offset on.
float RealEn(const std::string& bytes, size_t offset) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[offset + static_cast<size_t>(i)]);
    return std::bit_cast<float>(v);
}

std::string DescribeCuenta(float v) {
    if (std::isnan(v)) return "un valor que no es un número";
    if (std::isinf(v)) return "un valor infinito";
    return TextoReal(v);
}

// A NaN fails the first comparison and an infinity fails one of the bounds, so neither passes as a
// whole number.
bool EnteroEntre(float v, double minimo, double maximo) {
    return v >= minimo && v <= maximo && v == std::floor(v);
}

} // namespace

std::string VerificaCabeceraYDatos(const fs::path& cabecera, const fs::path& datos) {
    std::string h(PosColumnaIdentificador - 1, '\0');
    {
        ArchivoBinario f;
        if (std::string e = f.AbreLectura(cabecera); !e.empty()) return e + "\n";
        const size_t leidos = f.Lee(0, h.data(), h.size());
        if (leidos < h.size())
            return "La cabecera " + TextoExactoDeRuta(cabecera) + " está incompleta: tiene " +
                   TextoEntero(static_cast<long long>(leidos)) + " bytes\n";
    }
    const float casos = RealEn(h, PosNumCasos - 1), columnas = RealEn(h, PosNumColumnas - 1),
                extra = RealEn(h, PosLongitudExtra - 1);
    std::string fallas;
    const std::string de = "La cabecera " + TextoExactoDeRuta(cabecera) + " da como ";
    if (!EnteroEntre(columnas, 1, MaximoColumnas))
        fallas += de + "número de columnas " + DescribeCuenta(columnas) + ": debe ser un número entero de 1 a " +
                  TextoEntero(MaximoColumnas) + "\n";
    if (!EnteroEntre(extra, 0, kMaximoExtra))
        fallas += de + "longitud extra " + DescribeCuenta(extra) + ": debe ser un número entero de 0 a " +
                  TextoEntero(kMaximoExtra) + "\n";
    if (!EnteroEntre(casos, 0, kMaximoCasosLegibles))
        fallas += de + "número de casos " + DescribeCuenta(casos) + ": debe ser un número entero de 0 a " +
                  TextoEntero(static_cast<long long>(kMaximoCasosLegibles)) + "\n";
    // Leaves before the conversions below: turning a NaN, a negative or an oversized float into an
    // unsigned integer would be undefined.
    if (!fallas.empty()) return fallas;

    std::error_code ec;
    const uint64_t tamano = fs::file_size(datos, ec);
    if (ec) return "No se pudo leer el tamaño de " + TextoExactoDeRuta(datos) + "\n";
    // A record takes its columns, the extra length and 4 bytes more: 80 columns and 20 extra give
    // 104, so 10 cases need 1040 bytes. With the counts bounded above, the product fits easily in
    // 64 bits.
    const uint64_t largo = static_cast<uint64_t>(columnas) + static_cast<uint64_t>(extra) + 4;
    const uint64_t esperado = static_cast<uint64_t>(casos) * largo;
    // The size is compared first because the unsigned subtraction would wrap around for a file
    // that is too short.
    if (tamano < esperado || !ColaDeDatosValida(tamano - esperado, largo))
        return "El archivo de datos " + TextoExactoDeRuta(datos) + " tiene " + TextoEntero(static_cast<long long>(tamano)) +
               " bytes, que no corresponden a los " + DescribeCuenta(casos) + " casos de " +
               TextoEntero(static_cast<long long>(largo)) + " bytes (" +
               TextoEntero(static_cast<long long>(esperado)) + " bytes) que da la cabecera\n";
    return "";
}

std::string PreparaArchivosProyecto(Sesion& s, AvisosApertura& avisos, Candado* candadoCabecera) {
    const EstadoProyecto& p = s.Proyecto;
    const std::string& codigo = p.CodigoProyecto;
    const fs::path prefijo = p.CarpetaProyecto / RutaDeTexto(codigo);
    const std::string rechazo = "El proyecto " + codigo + " no se puede abrir porque";

    std::string completado;
    // This goes before everything else: it may put a new header or data file in place, and it
    // needs the hidden copies that the next step would remove. Its error text begins with a blank,
    // so it follows "porque" directly.
    if (std::string e = CompletaCambioInterrumpido(prefijo, completado, candadoCabecera); !e.empty())
        return rechazo + e;
    if (!completado.empty())
        avisos.completado =
            "El proyecto " + codigo + " tenía sin terminar un " + completado + ", que se completó al abrirlo";
    BorraTemporalesProyecto(p.CarpetaProyecto, codigo);

    const fs::path cabecera = BuscaSinMayusculas(p.CarpetaProyecto, codigo + "T.QDX");
    const fs::path datos = BuscaSinMayusculas(p.CarpetaProyecto, codigo + "D.QDX");
    if (std::string fallas = VerificaCabeceraYDatos(cabecera, datos); !fallas.empty())
        return rechazo + ":\n" + fallas;

    const fs::path marca = ArchivoMarcaEdicion(prefijo);
    std::error_code ec;
    // With ec a failed look does not throw; it counts as no mark.
    if (fs::exists(marca, ec)) avisos.marcaEdicion = marca;
    return "";
}

void MuestraAvisosApertura(Sesion& s, const AvisosApertura& avisos, bool abierto) {
    // Shown even when the open was refused, since the completed change is already on disk.
    if (!avisos.completado.empty()) s.UI->Mensaje(avisos.completado);
    std::error_code ec;
    if (!abierto || avisos.marcaEdicion.empty() || !fs::exists(avisos.marcaEdicion, ec)) return;
    s.UI->Mensaje("La última ejecución de la edición del proyecto " + s.Proyecto.CodigoProyecto +
                      " no terminó: el programa se cerró mientras grababa los datos.\n"
                      "Los datos pueden haber quedado editados en parte. Restaure una copia de los datos "
                      "antes de volver a ejecutar la edición, o las instrucciones se aplicarían dos veces "
                      "a los casos ya editados.",
                  Botones::Aceptar, Icono::Exclamacion);
    // Removed only after the message has been shown; a failed removal is ignored and leaves the
    // mark to be told again.
    fs::remove(avisos.marcaEdicion, ec);
}

} // namespace orva
