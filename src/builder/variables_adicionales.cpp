/*
 * Moves additional variables between their files and the session, and lists them for navigation.
 * AgregaVariablesAdicionales turns the folder's matching files into rows whose command is "Y@VAR"
 * plus the path, and NombreDeFilaAdicional reads that command back. CargaVariableAdicional brings
 * a file into EjeE, while GuardaVariableAdicional writes EjeF out. Saving, deleting and renaming
 * act on the disk alone, so the navigation rows stay as they were until AgregaVariablesAdicionales
 * runs again.
 */
#include "builder/variable_adicional.h"

#include "platform/archivos.h"
#include "platform/rutas.h"
#include "platform/texto.h"

namespace orva {

namespace fs = std::filesystem;

// MensajeError is the result: empty after a good load, otherwise the same text the user was shown.
// Both failures leave EjeE as it was, since the file is read into a local text first and the
// parser changes the list only on success.
void CargaVariableAdicional(Sesion& s, const std::string& Arc) {
    s.MensajeError.clear();
    const fs::path ruta = RutaDeTextoExacto(Arc);
    std::string texto;
    if (!LeeArchivo(ruta, texto)) {
        // The reason, not a bare "Error": the status bar shows it when the load ends.
        s.MensajeError = "Ya no existe esa variable";
        s.UI->Mensaje(s.MensajeError, Botones::Aceptar);
        return;
    }
    std::string error;
    if (!LeeVariableAdicional(texto, s.Constructor.EjeE, error)) {
        s.MensajeError = "El archivo de la variable adicional está dañado:\r" + TextoExactoDeRuta(ruta) + "\r" + error;
        s.UI->Mensaje(s.MensajeError, Botones::Aceptar, Icono::Exclamacion);
    }
}

std::string GrabaVariableAdicional(const fs::path& ruta, const DatosEje& eje, Interaccion* ui) {
    return GrabaArchivoAvisando(ui, ruta, TextoVariableAdicional(eje));
}

std::vector<VariableAdicionalArchivo> VariablesAdicionales(const fs::path& carpeta, const std::string& codigo) {
    std::vector<VariableAdicionalArchivo> r;
    const std::string inicio = Mayusculas(codigo + "_");
    for (const fs::path& ruta : ListaCarpeta(carpeta)) {
        const std::string nombre = TextoDeRuta(ruta.filename());
        // Ensures that prefix and extension cannot overlap and that the lengths below stay in
        // range. With code P1 the prefix takes 3 characters and ".VAR" 4, so "P1.VAR", with 6, is
        // skipped.
        if (nombre.size() < inicio.size() + 4) continue;
        if (Mayusculas(nombre.substr(0, inicio.size())) != inicio) continue;
        if (Mayusculas(nombre.substr(nombre.size() - 4)) != ".VAR") continue;
        // The name keeps the file's own case: for code P1, "p1_Edad.var" is listed as "Edad".
        r.push_back({nombre.substr(inicio.size(), nombre.size() - inicio.size() - 4), ruta,
                     NombreVariableAdicional(ruta, codigo)});
    }
    return r;
}

// Works on the native bytes, so characters that Windows-1252 lacks survive in the name. The prefix
// must be measured in those bytes too: "Año_" is 4 characters in Windows-1252 but 5 bytes in
// UTF-8, and cutting 4 would leave the "_" in the name.
fs::path NombreVariableAdicional(const fs::path& archivo, const std::string& codigo) {
    const fs::path archivoNombre = archivo.filename();
    const std::string& nativo = archivoNombre.native();
    // The code and "_" as this file writes them (in its own case), in the file system's bytes.
    const size_t inicio = Cp1252AUtf8(TextoDeRuta(archivoNombre).substr(0, codigo.size() + 1)).size();
    // Without this test the unsigned subtraction below would wrap round on a short name.
    if (nativo.size() < inicio + 4) return {};
    return fs::path(nativo.substr(inicio, nativo.size() - inicio - 4));
}

fs::path NombreDeFilaAdicional(const FilaNavegacion& fila, const std::string& codigo) {
    // Positions count from 1: the first five characters are the mark that
    // AgregaVariablesAdicionales writes, and the path starts at the sixth.
    if (Mayusculas(Medio(fila.Comando, 1, 5)) != "Y@VAR") return {};
    return NombreVariableAdicional(RutaDeTextoExacto(Medio(fila.Comando, 6)), codigo);
}

fs::path ArchivoVariableAdicional(const fs::path& carpeta, const std::string& codigo, const std::string& nombre) {
    return carpeta / RutaDeTexto(codigo + "_" + nombre + ".VAR");
}

void AgregaVariablesAdicionales(Sesion& s, const std::string& Carpeta) {
    const std::vector<VariableAdicionalArchivo> variables =
        VariablesAdicionales(RutaDeTextoExacto(Carpeta), s.Proyecto.CodigoProyecto);
    std::vector<FilaNavegacion>& filas = s.Tablas.Navegacion;
    // "VARADI", the command of the title row, marks where the block starts. Everything from there
    // to the end is dropped, so nothing that must last may be placed after the block.
    for (size_t r = 0; r < filas.size(); ++r)
        if (filas[r].Comando == "VARADI") {
            filas.resize(r);
            break;
        }
    // The rows a list of tens of thousands of filters left are not moved into twice their room.
    filas.reserve(filas.size() + (variables.empty() ? 0 : variables.size() + 2) + 1);
    if (!variables.empty()) {
        FilaNavegacion titulo{" Variables Adicionales", "VARADI"};
        titulo.ColorFondo = s.Ventana.ColorTitulo;
        titulo.Negrita = true;
        filas.push_back(titulo);
        filas.emplace_back();
        for (const VariableAdicionalArchivo& v : variables)
            filas.push_back(FilaNavegacion{" " + v.Nombre, "Y@VAR" + TextoExactoDeRuta(v.Ruta)});
    }
    // A blank row closes the list with or without variables, and it becomes the current row. Three
    // variables therefore add six rows: title, blank, three names, blank.
    filas.emplace_back();
    s.Tablas.FilaNavegacionActual = static_cast<int32_t>(filas.size()) - 1;
}

} // namespace orva

namespace orva {

namespace {

namespace fs = std::filesystem;

// The file of `nombre` in `carpeta`: an existing one in another case is the same file.
fs::path ArchivoExistente(const fs::path& carpeta, const std::string& codigo, const std::string& nombre) {
    // GuardaVariableAdicional writes to this path whether or not the file exists;
    // RenombraVariableAdicional only tests it for a clash.
    return BuscaSinMayusculas(carpeta, TextoDeRuta(ArchivoVariableAdicional(carpeta, codigo, nombre).filename()));
}

bool Existe(const fs::path& ruta) {
    std::error_code ec;
    // The form with an error code does not throw; a path that cannot be examined counts as absent.
    return fs::exists(ruta, ec);
}

} // namespace

bool GuardaVariableAdicional(Sesion& s, const fs::path& carpeta, const std::string& nombre) {
    // A list holding just its first element counts as empty here.
    if (s.Constructor.EjeF.Elementos() <= 1) {
        s.UI->Mensaje("No hay variables editadas");
        return false;
    }
    const std::string limpio = Recorta(nombre);
    if (limpio.empty()) {
        s.UI->Mensaje("Ingrese el nombre");
        return false;
    }
    const std::string archivo = s.Proyecto.CodigoProyecto + "_" + limpio + ".VAR";
    // A separator would put the file in another folder.
    if (!EsNombreArchivoValido(archivo)) {
        s.UI->Mensaje("El nombre tiene caracteres no válidos");
        return false;
    }
    // Typing "edad" when P1_Edad.VAR exists leads to that file, so a replacement keeps the old
    // spelling of the name.
    const fs::path ruta = ArchivoExistente(carpeta, s.Proyecto.CodigoProyecto, limpio);
    if (Existe(ruta) && s.UI->Mensaje("Existe una variable con ese nombre\n¿ Desea reemplazarla ?\n", Botones::SiNo,
                                      Icono::Exclamacion, 1) != Respuesta::Si)
        return false;
    // Written beside it and renamed over it: a failure keeps the old file whole.
    const std::string error = GrabaVariableAdicional(ruta, s.Constructor.EjeF, s.UI);
    if (!error.empty()) {
        s.UI->Mensaje("No se pudo grabar la variable:\n" + error, Botones::Aceptar, Icono::Exclamacion);
        return false;
    }
    return true;
}

// `nombre` serves only for the check and the question; what is deleted is `ruta`, so the caller
// must pass the two as a pair.
bool EliminaVariableAdicional(Sesion& s, const fs::path& ruta, const std::string& nombre) {
    if (Recorta(nombre).empty()) {
        s.UI->Mensaje("Seleccione la variable que desea eliminar");
        return false;
    }
    if (s.UI->Mensaje("La variable\n\n" + Recorta(nombre) + "\n\nserá eliminada", Botones::AceptarCancelar,
                      Icono::Exclamacion, 1) != Respuesta::Aceptar)
        return false;
    std::error_code ec;
    // Removing a file that is already gone sets no error, so that case returns true as well.
    fs::remove(ruta, ec);
    if (ec) {
        s.UI->Mensaje("No se pudo eliminar la variable:\n" + TextoExactoDeRuta(ruta), Botones::Aceptar, Icono::Exclamacion);
        return false;
    }
    return true;
}

bool RenombraVariableAdicional(Sesion& s, const fs::path& ruta, const fs::path& carpeta, const std::string& nuevo) {
    if (ruta.empty()) {
        s.UI->Mensaje("Seleccione la variable a la que desea cambiar el nombre");
        return false;
    }
    const std::string limpio = Recorta(nuevo);
    if (limpio.empty()) {
        s.UI->Mensaje("Escriba un nuevo nombre para la variable");
        return false;
    }
    if (!EsNombreArchivoValido(s.Proyecto.CodigoProyecto + "_" + limpio + ".VAR")) {
        s.UI->Mensaje("El nombre tiene caracteres no válidos");
        return false;
    }
    const fs::path destino = ArchivoExistente(carpeta, s.Proyecto.CodigoProyecto, limpio);
    std::error_code ec;
    // Only a change of case may name the file itself.
    if (Existe(destino) && !fs::equivalent(destino, ruta, ec)) {
        s.UI->Mensaje("Ya existe una variable\n" + limpio);
        return false;
    }
    // Built from the typed name and not from `destino`: when "edad" becomes "Edad", `destino` is
    // the old file itself, and renaming to it would change nothing.
    const fs::path nueva = ArchivoVariableAdicional(carpeta, s.Proyecto.CodigoProyecto, limpio);
    // On POSIX systems rename silently replaces an existing target, so the clash test above has to
    // come first.
    fs::rename(ruta, nueva, ec);
    if (ec) {
        s.UI->Mensaje("No se pudo cambiar el nombre de la variable:\n" + TextoExactoDeRuta(ruta), Botones::Aceptar,
                      Icono::Exclamacion);
        return false;
    }
    return true;
}

} // namespace orva
