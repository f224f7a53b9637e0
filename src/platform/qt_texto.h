// Windows-1252 bytes to QString and back, by our own table so that every byte
// (the five that Windows-1252 leaves undefined included) survives the round trip.
#pragma once

#include <QString>
#include <filesystem>
#include <string>
#include <string_view>

class QPlainTextEdit;
class QTextDocument;
class QTextEdit;

namespace orva {

QString ACadenaQt(std::string_view cp1252);
std::string DeCadenaQt(const QString& texto);
// A path of the file system (named in UTF-8) as Qt shows it, and back.
QString QRuta(const std::filesystem::path& p);
std::filesystem::path DeQRuta(const QString& q);
// A path as a window shows it to be read: QRuta's, with every control
// character (a line feed in a name) as its visible picture ("␊"), so that the
// whole path stands on one line of a box, a panel or a list.
QString QRutaVisible(const std::filesystem::path& p);
// A text of the engine as a box or a panel shows it: ACadenaQt's, but every path
// in it that TextoExactoDeRuta wrote ("?/datos/ENCUE_%CE%B1%CE%B2.TAB") shows as
// QRutaVisible shows that path ("/datos/ENCUE_αβ.TAB"), the way the status bar
// and the lists name it. Such a path opens the text or follows a blank or a line end, and
// runs to the end of its line or to the next one; a piece that TextoExactoDeRuta
// would not write stays as written.
QString ACadenaQtVisible(std::string_view cp1252);

// A text of the engine (CR LF line ends, any byte) into a text box, which holds LF
// line ends; the box's document keeps what it was given.
void PonTextoEnCaja(QTextEdit* caja, std::string_view texto);
void PonTextoEnCaja(QPlainTextEdit* caja, std::string_view texto);
// What a box holds, as the engine keeps it: what the user did not change, byte for
// byte as it was given (a no-break blank, which Qt's toPlainText makes a blank, and
// a lone CR or LF included); what was typed or pasted, with CR LF line ends.
std::string TextoDeCaja(const QTextDocument* d);
// What a box holds with each line end one LF, as the box counts positions.
std::string TextoLfDeCaja(const QTextDocument* d);

} // namespace orva
