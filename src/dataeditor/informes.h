// The data editor's Estructura and Informes commands and its help: the shift
// and the check of the structure's columns, the columns that hold data outside
// the structure, the reports on columns, questionnaires and multiple lists
// (text files in the work folder opened in the external editor), the settings
// of the sequencer, and the help file fetched from the service.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace orva {

struct Sesion;

// Estructura > Desplazar and Compactar: after the unsaved-changes guard, the
// structure and the sequence are loaded again around the step, and the editor
// is redrawn at the start of the sequence.
void MnuEstructuraDesplazar(Sesion& s);
void MNuEstructuraCompactar(Sesion& s);

// Estructura > Datos en columnas fuera de estructura: "Columnas no
// estructuradas.txt". The rotation state of the tables is left as it was.
void MnuEstructuraDatosFuera(Sesion& s);

// Informes: "Informe de columnas.txt", "Informe de cuestionarios.txt",
// <code>_Listas.txt; and the sequencer's settings in a message box.
void MnuInformeColumnas(Sesion& s);
void MnuInformeCuestionarios(Sesion& s);
void MnuInformesListas(Sesion& s);
void MnuInformeComandos(Sesion& s);

// Columna > Listar (Ctrl+L): the values of chosen columns and temporaries for
// every case, "Listado de columnas.txt".
void MnuColumnaListar(Sesion& s);

// Writes a report (Windows-1252, as given) to the work folder under `nombre`,
// replacing the last one, and opens it in the external editor.
void GrabaYAbreInforme(Sesion& s, const std::string& nombre, const std::string& texto);

// Ayuda: fetches "orvawin_ayuda_datos.rtf" into the work folder (always anew)
// from the download folder of the service. Returns its path when there is help
// to show; "" when there is none (told as every help file tells it).
std::filesystem::path DescargaAyudaDatos(Sesion& s);

} // namespace orva
