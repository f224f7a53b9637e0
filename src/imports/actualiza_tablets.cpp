/*
 * Runs an external survey exporter and replaces the project's cases with the workbooks it leaves.
 * The update command takes the exporter's path from the user, saves it as a parameter, builds the
 * command line from the session's clauses and starts the program with a new output folder. It then
 * waits for the user to confirm the end before it measures, aligns, checks, writes and imports the
 * sheets, in that order, since each step uses what the one before left in `hojas` or on disk. A
 * second command only starts the exporter at the saved path.
 */
#include "imports/actualiza_tablets.h"

#include <algorithm>
#include <map>
#include <new>
#include <stdexcept>

#include "imports/importar_texto.h"
#include "imports/lineas.h"
#include "libro/hoja_celdas.h"
#include "libro/libro_archivos.h"
#include "platform/archivos.h"
#include "platform/numeros.h"
#include "platform/programas.h"
#include "platform/rutas.h"
#include "platform/texto.h"
#include "project/carpetas.h"
#include "project/parametros.h"
#include "records/registros.h"
#include "sesion/sesion.h"
#include "syntax/clausulas.h"
#include "syntax/referencias.h"

namespace orva {

namespace {

constexpr const char* kParametroExportador = "Orvawin_ExportadorSTG";

std::string Clausula(const std::string& clausulas, const char* clave) {
    return Recorta(BuscaClausula(clausulas, clave));
}

// Tries up to 100 random names. create_directory returns false without an error when the folder
// already exists, so a taken name such as 4711 leads to another try, while a real error ends the
// loop. The folder is therefore always a new one, which matters because LeeHojasExportadas opens
// every file it finds there.
bool CreaCarpetaSalida(Sesion& s, fs::path& carpeta) {
    std::error_code ec;
    for (int intento = 0; intento < 100; ++intento) {
        carpeta = CarpetaDeTrabajo(s) / RutaDeTexto(TextoEntero(NumeroAleatorio(s)));
        if (fs::create_directory(carpeta, ec)) return true;
        if (ec) break;
    }
    return false;
}

// Starts the exporter, alone or with the arguments of an export.
bool IniciaExportador(Sesion& s, const fs::path& exportador, const LlamadaExportador& llamada) {
    const ResultadoPrograma r =
        EjecutaPrograma({exportador.native(), llamada.argumentos, {}, llamada.entrada}, false);
    if (r.error.empty()) return true;
    s.UI->Mensaje("No se pudo iniciar el exportador de STG " + TextoExactoDeRuta(exportador) + ": " + r.error);
    return false;
}

} // namespace

LlamadaExportador ArgumentosExportador(const std::string& clausulas, const fs::path& salida) {
    LlamadaExportador l;
    auto& a = l.argumentos;
    a.push_back("/action=export");
    a.push_back("/user=" + Cp1252AUtf8(Clausula(clausulas, "user")));
    const std::string clave = Clausula(clausulas, "pass");
    if (clave.empty()) {
        a.push_back("/pass=");
    } else {
        a.push_back("/pass=-");
        l.entrada = Cp1252AUtf8(clave) + "\n";
    }
    // Each of these arguments is sent even when its clause is blank: with no org the exporter gets
    // "/org=".
    for (const char* k : {"org", "url", "surveyid", "SubjectMode", "IncludeFiltered"})
        a.push_back(std::string("/") + k + "=" + Cp1252AUtf8(Clausula(clausulas, k)));
    // A blank Provider counts as EXCEL, and case is ignored: "excel" gives /provider=Excel2007,
    // while "spss" gives /Provider=SPSS and excel = false, which makes the update command stop
    // before reading any output.
    std::string proveedor = Mayusculas(Clausula(clausulas, "Provider"));
    if (proveedor.empty()) proveedor = "EXCEL";
    l.excel = proveedor == "EXCEL";
    // The workbooks are read as .xlsx, the newer of the exporter's two Excel outputs.
    a.push_back(l.excel ? std::string("/provider=Excel2007") : "/Provider=" + Cp1252AUtf8(proveedor));
    // The path goes in its native form, without the conversion from Windows-1252 that the clauses
    // need.
    a.push_back("/OutputDir=" + salida.native());
    return l;
}

void MnuProyectoActualizarDatosSTG(Sesion& s) {
    std::string guardado;
    LeeParametro(s, kParametroExportador, guardado);
    // With an error code is_regular_file does not throw: a path that cannot be examined just
    // counts as no file.
    std::error_code ec;
    fs::path inicial;
    if (!guardado.empty() && fs::is_regular_file(RutaDeTexto(guardado), ec)) inicial = RutaDeTexto(guardado);
    fs::path exportador;
    // Cancel runs nothing.
    if (!s.UI->EligeArchivoAbrir("Abra el exportador de STG", "Todos (*.*)|*.*", inicial, exportador)) return;
    if (!fs::is_regular_file(exportador, ec)) {
        s.UI->Mensaje("No existe " + TextoExactoDeRuta(exportador));
        return;
    }
    if (std::string r = GrabaParametro(s, kParametroExportador, TextoDeRuta(exportador)); !r.empty())
        s.UI->Mensaje(r);

    fs::path salida;
    if (!CreaCarpetaSalida(s, salida)) {
        s.UI->Mensaje("No se pudo crear la carpeta de salida del exportador de STG en " +
                      TextoExactoDeRuta(CarpetaDeTrabajo(s)));
        return;
    }
    const LlamadaExportador llamada = ArgumentosExportador(s.Ventana.MeSTGbase, salida);
    if (!IniciaExportador(s, exportador, llamada)) return;
    s.UI->PanelEstado(3, "Controla finalización del proceso...");
    std::string respuesta;
    // Cancelar leaves the cases as they are, whatever the exporter wrote.
    if (!s.UI->PideTexto("Continúe una vez que termine el proceso que acaba de comenzar", "CONTINUAR", "CONTINUAR",
                         respuesta)) {
        s.UI->PanelEstado(3, "Preparado");
        return;
    }
    if (!llamada.excel) return;

    s.MensajeError.clear();
    std::vector<HojaExportada> hojas;
    std::string r = LeeHojasExportadas(salida, hojas, s, true);
    if (r.empty()) {
        s.UI->PanelEstado(3, "Dimensiona matriz de datos exportados...");
        r = AlineaHojas(hojas);
    }
    // An export without interviews would replace every case with none.
    if (r.empty() && hojas.back().filas < 1)
        r = "El EXCEL bajado no tiene entrevistas: los casos del proyecto no cambiaron";
    // The reading, the alignment and the check for interviews share `r`: the first failure skips
    // the later ones and is the message shown.
    if (!r.empty()) {
        s.UI->Mensaje(r);
        return;
    }
    const std::string problemas = ProblemasRegistros(s, hojas);
    const std::string titulo = "Actualizar Datos de Tablets";
    // Text made only of blanks counts as no problem.
    if (!Recorta(problemas).empty()) {
        s.UI->MuestraTexto(titulo, "La operación no pudo realizarse porque:\r\n" + problemas);
        s.UI->PanelEstado(3, "Preparado");
        s.UI->PanelEstado(4, "");
        return;
    }
    s.UI->MuestraTexto(titulo, "La operación se realizó correctamente:");
    // The records go to the work file as the rows are read (an export of one
    // workbook wrote them as it was measured): none is held.
    s.UI->PanelEstado(3, "Construye matriz de datos exportados...");
    const fs::path archivo =
        CarpetaDeTrabajo(s) / RutaDeTexto("datos_" + TextoEntero(NumeroAleatorio(s)) + ".txt");
    // A failed write returns before ImportaRegistros, the step that replaces the cases.
    if (std::string e = GrabaRegistros(s, hojas, archivo); !e.empty()) {
        s.UI->Mensaje(e);
        return;
    }
    // Cleared so that the test after ImportaRegistros sees only an error of that call.
    s.MensajeError.clear();
    ImportaRegistros(s, hojas, archivo);
    if (!s.MensajeError.empty()) return;
    s.UI->PanelEstado(3, "Preparado");
    s.UI->PanelEstado(4, "");
}

void MnuSTG(Sesion& s) {
    std::string guardado;
    LeeParametro(s, kParametroExportador, guardado);
    if (Recorta(guardado).empty()) {
        s.UI->Mensaje("No se eligió el exportador de STG: elíjalo en PROYECTO > Actualizar Datos de Tablets");
        return;
    }
    const fs::path exportador = RutaDeTexto(guardado);
    std::error_code ec;
    if (!fs::is_regular_file(exportador, ec)) {
        s.UI->Mensaje("No existe " + guardado);
        return;
    }
    // The empty call carries no arguments and no input, so the exporter opens on its own;
    // IniciaExportador shows any failure itself.
    IniciaExportador(s, exportador, {});
}

} // namespace orva
