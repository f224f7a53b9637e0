// The text viewer: one tool window per program window in which generated texts,
// reports and help are read, selected, copied and searched (Buscar > Comenzar,
// Seguir). Esc closes it. Positions in its text count each line end as one character.
// Its box holds plain text only (a rich-text file is read as plain text), so it is a
// plain text box: that one lays out the lines in view, where a rich text box lays
// out all of them, which for tens of thousands of lines took longer than the run
// that wrote them.
#pragma once

#include <QMainWindow>
#include <cstdint>
#include <string>

#include "platform/archivos.h"

class QPlainTextEdit;
class QTextEdit;

namespace orva {

struct Sesion;

class frmEditor : public QMainWindow {
    Q_OBJECT
public:
    // The session's viewer: the open one (owned by `dueno` from now on), or a new
    // one at the load geometry.
    static frmEditor* Abre(Sesion& s, QWidget* dueno);
    // The session's open viewer; nullptr when it is closed.
    static frmEditor* Abierto(const Sesion& s);

    // Geometry in twips, as the callers give it.
    void PonGeometria(double top, double left, double height, double width);
    // Right margin of RText1 in twips: 0 wraps the lines at the window's edge;
    // any other value is wider than the screen, so lines do not wrap.
    void PonMargenDerecho(double twips);
    void PonTitulo(const std::string& titulo);
    // Loads a file (plain text, or rich text read as plain text); false when it cannot be read.
    bool CargaArchivo(const fs::path& ruta);
    // The whole text, with CR LF line ends.
    void PonTexto(const std::string& texto);
    std::string Texto() const;
    // Finds a text from a position, ignoring case; selects it and scrolls to it.
    // Returns its position, -1 when absent (nothing changes then).
    long Busca(const std::string& buscado, long desde);
    void PonSeleccion(long inicio, long largo);
    long SelStart() const;
    long SelLength() const;
    // Shows it; modal returns when the user closes it.
    void Muestra(bool modal);

    QPlainTextEdit* RText1() const { return RText1_; }

    // Buscar > Comenzar (Ctrl+B) and Seguir (Ctrl+S).
    void MnuBuscarComenzar_Click();
    void MnuBuscarSeguir_Click();

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* e) override;

private:
    frmEditor(Sesion& s, QWidget* dueno);
    void Busqueda(long desde);

    Sesion& sesion_;
    QPlainTextEdit* RText1_ = nullptr;
    bool cerrado_ = false;
};

// The search of the program's read-only text boxes (this viewer's, the labels
// viewer's description): finds `buscado` ignoring case from position `desde`
// (each line end one character), selects it and scrolls to it; its position, or
// -1 with nothing changed.
long BuscaEnCajaTexto(QTextEdit* caja, const std::string& buscado, long desde);
long BuscaEnCajaTexto(QPlainTextEdit* caja, const std::string& buscado, long desde);
// Selects `largo` characters from `inicio`, both kept inside the text, and scrolls to them.
void SeleccionaEnCajaTexto(QTextEdit* caja, long inicio, long largo);
void SeleccionaEnCajaTexto(QPlainTextEdit* caja, long inicio, long largo);

// Writes the text (and a CR LF) to <CarpetaTrabajo>/<titulo>.txt and shows that
// file in the viewer without wrapping, captioned with the title, owned by
// `dueno`; modal 1 returns when the viewer closes. A file that cannot be written
// is told in a message box and nothing is shown (false).
bool MuestraTextoEnEditor(Sesion& s, int16_t modal, const std::string& texto, const std::string& titulo,
                          QWidget* dueno);

// Shows an existing file modeless, captioned with its name less its last four characters.
void MuestraArchivoEnEditor(Sesion& s, const fs::path& ruta, QWidget* dueno);

} // namespace orva
