// The one escaping of free text (titles, labels, names) written into structure
// text, shared by every writer of it, so that any Windows-1252 text reloads as
// it was written.
#pragma once

#include <string>
#include <string_view>

namespace orva {

// Every character that the preprocessor reads as syntax (";" a statement end,
// "'" a generator list, "{" "}" a brace block, "&" a variable, "\" an escape,
// "¡" a comment, a final "_" a continuation) and, in a title or label, the "@"
// of the label macros goes in the escape code that the preprocessor itself
// makes ("@a", the character code, a blank), which titles and labels turn back
// on loading (and so does the character after an "@A", which the macros would
// otherwise read as a code). A control character (and DEL) becomes a blank: a line break
// would end the statement. A name (`titulo` false) keeps its "@": names are
// not expanded.
std::string EscapaTextoEstructura(std::string_view texto, bool titulo = true);
// The general title as the structure keeps it (its macros resolved on loading):
// escaped as a title, and its control characters in their escape code too, so
// that every byte of it comes back.
std::string EscapaTituloGeneral(std::string_view texto);

// A text already shown (a label as EtiquetasColumna gives it, text read from
// outside) written so that one more pass of the label macros gives it back as
// it is: each "@" in its escape code, and the character after an "@A" too.
// For the places that hand such a text to ResuelveReferencias again.
std::string ProtegeReferencias(std::string_view texto);

// Among the labels of a table's axes, the character that follows an "@" of
// outside text (an escaped "@" of the structure, a piece that "@T" copies): no
// mark that the tables read after the label macros ("@NETO", "@BMD") matches
// it, and the tables show the text without it (SinMarcasLiterales).
inline constexpr char kArrobaLiteral = '\x7F';
// The text with each "@" marked as literal (once).
std::string ArrobasLiterales(std::string_view texto);
// A label as an axis took it (EtiquetasEje: its "@" of outside text marked),
// safe from the axis's own pass of the label macros: an "@" that would start one
// ("@A", "@T", either case) is marked literal too, which changes nothing the
// tables read (no mark of theirs starts so). Unlike ProtegeReferencias, the pass
// then leaves no blank at the end for each "@" it gives back.
std::string ProtegeReferenciasEje(std::string_view texto);
// The text as shown: without the marks of the literal "@".
std::string SinMarcasLiterales(std::string_view texto);
// Cuts of a marked text counted in the characters shown: its length without the
// marks, and Medio's cut (from character `inicio`, 1-based, `largo` characters)
// in which each literal "@" keeps its mark and no mark stands alone.
size_t LargoMostrado(std::string_view texto);
std::string MedioMostrado(std::string_view texto, size_t inicio, size_t largo = std::string_view::npos);
// The text the user typed over `marcado` as it was shown: the "@" that the
// answer keeps from the shown text (in what comes before and after the part
// the user changed, with the letters of the mark it would start) stay literal
// where they were; an "@" typed anew is a mark.
std::string ConservaArrobasLiterales(std::string_view marcado, std::string_view respuesta);
// A label of an axis for a file that holds texts as they stand (an additional
// variable): each literal "@" in its escape code ("@a64 "), so that the file
// never holds the mark and the label reads back literal (ArrobasLiteralesLeidas).
std::string EscapaArrobasLiterales(std::string_view texto);
std::string ArrobasLiteralesLeidas(std::string_view texto);

// The text of a sheet cell in which the user wrote "\&", "\'" and "\;" for
// those characters, as plain text (to be escaped again with EscapaTextoEstructura).
std::string SinEscapesHoja(std::string_view texto);

} // namespace orva
