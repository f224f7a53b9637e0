// The IMS export and its two utilities: the tables of the navigation list as an
// IMS codebook, a fixed-width data file and a structure text of that file; the
// check of a numbered layout written as an outline; and the hole count of a
// fixed-width data file. Reached from the hidden utilities menu.
#pragma once

#include <filesystem>
#include <string>

namespace orva {

struct Sesion;

struct ArchivosIms {
    std::string Codebook, Estructura, Datos;
};

// The three texts from the navigation list; false after a refusal was shown.
bool ArmaArchivosIms(Sesion& s, ArchivosIms& archivos);

// "Exportación a IMS": <code>_codebook.txt, <code>R.txt and <code>_data.txt in a
// folder the user chooses.
void ExportaIMS(Sesion& s);

// The outline of a numbered layout, with a message for every number out of order.
std::string SimulaIms(Sesion& s, const std::string& layout);
// "Simula IMS": a layout file chosen by the user; the outline is written beside it
// ("<name>_ver.txt") and shown in the text viewer.
void MnuUtilSimulaIMS(Sesion& s);

// For each position of the lines, how many hold each digit, a blank or a point.
std::string CuentaPerforaciones(const std::string& datos);
// "HoleCount de IMS": a data file chosen by the user, its count saved where the user says.
void MnuUtilHolecount(Sesion& s);

} // namespace orva
