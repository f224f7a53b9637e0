#include "platform/qt_texto.h"

#include <QByteArray>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextEdit>

#include "platform/finales_linea.h"
#include "platform/rutas.h"
#include "platform/texto.h"

namespace orva {

QString ACadenaQt(std::string_view cp1252) {
    QString s;
    s.reserve(static_cast<qsizetype>(cp1252.size()));
    if (cp1252.empty()) return s;
    // Written into its room, a character at a time without appending: a table's
    // cells may hold megabytes.
    s.resize(static_cast<qsizetype>(cp1252.size()));
    QChar* d = s.data();
    for (char c : cp1252) *d++ = QChar(CodigoUnicodeCp1252(static_cast<unsigned char>(c)));
    return s;
}

std::string DeCadenaQt(const QString& texto) {
    std::string s;
    s.reserve(static_cast<size_t>(texto.size()));
    for (QChar q : texto) {
        s.push_back(Cp1252DeCodigoUnicode(q.unicode()));
    }
    return s;
}

QString QRuta(const std::filesystem::path& p) { return QString::fromStdString(p.native()); }

std::filesystem::path DeQRuta(const QString& q) { return std::filesystem::path(q.toStdString()); }

QString QRutaVisible(const std::filesystem::path& p) {
    QString r = QRuta(p);
    for (QChar& c : r) {
        if (c.unicode() < 0x20) c = QChar(0x2400 + c.unicode());
        else if (c.unicode() == 0x7F) c = QChar(0x2421);
    }
    return r;
}

namespace {

bool EsBlanco(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool EmpiezaRutaExacta(std::string_view t, size_t i) {
    return i + 1 < t.size() && t[i] == '?' && !EsBlanco(t[i + 1]) && (i == 0 || EsBlanco(t[i - 1]));
}

} // namespace

QString ACadenaQtVisible(std::string_view t) {
    QString r;
    size_t hecho = 0;
    for (size_t i = 0; i < t.size();) {
        if (!EmpiezaRutaExacta(t, i)) {
            ++i;
            continue;
        }
        size_t fin = i + 1;
        while (fin < t.size() && t[fin] != '\r' && t[fin] != '\n' && !EmpiezaRutaExacta(t, fin)) ++fin;
        // What follows the name on its line ("fue modificado...", " ?") reads the
        // same either way; a piece that TextoExactoDeRuta would not write is no path.
        const std::string_view pieza = t.substr(i, fin - i);
        const std::filesystem::path ruta = RutaDeTextoExacto(pieza);
        if (TextoExactoDeRuta(ruta) == pieza) {
            r += ACadenaQt(t.substr(hecho, i - hecho));
            r += QRutaVisible(ruta);
            hecho = fin;
        }
        i = fin;
    }
    r += ACadenaQt(t.substr(hecho));
    return r;
}

namespace {

constexpr const char* kTextoDado = "orvaTextoDado";

template <class Caja>
void PonEnCaja(Caja* caja, std::string_view texto) {
    caja->setPlainText(ACadenaQt(ALf(texto)));
    caja->document()->setProperty(kTextoDado, QByteArray(texto.data(), static_cast<qsizetype>(texto.size())));
}

} // namespace

void PonTextoEnCaja(QTextEdit* caja, std::string_view texto) { PonEnCaja(caja, texto); }
void PonTextoEnCaja(QPlainTextEdit* caja, std::string_view texto) { PonEnCaja(caja, texto); }

std::string TextoLfDeCaja(const QTextDocument* d) {
    // toRawText is toPlainText without its changes: the separators of paragraphs,
    // lines and frames become LF here as there, but a no-break blank stays one.
    QString t = d->toRawText();
    for (QChar& c : t) {
        const char16_t u = c.unicode();
        if (u == QChar::ParagraphSeparator || u == QChar::LineSeparator || u == 0xFDD0 || u == 0xFDD1) c = u'\n';
    }
    return DeCadenaQt(t);
}

std::string TextoDeCaja(const QTextDocument* d) {
    const QByteArray dado = d->property(kTextoDado).toByteArray();
    return ACrLfComoDado(TextoLfDeCaja(d), std::string_view(dado.constData(), static_cast<size_t>(dado.size())));
}

} // namespace orva
