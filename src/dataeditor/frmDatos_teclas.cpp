/*
 * Turns a Qt key event into the pair of numbers that the editor's key handler works with.
 * TeclaVirtual splits off the modifiers and asks Codigo for the code, which is computed for
 * digits, letters and function keys and looked up in two tables for the rest. Shift with plus has
 * its own route, a window shortcut made by AccionMayusculasMas.
 */
#include "dataeditor/frmDatos_teclas.h"

#include <QAction>
#include <QKeyEvent>
#include <QWidget>

#include "dataeditor/teclas.h"

namespace orva {

namespace {

// Keys whose code does not depend on the keypad.
struct Par {
    int qt;
    int16_t codigo;
};
constexpr Par kTeclas[] = {
    {Qt::Key_Backspace, TeclaRetroceso}, {Qt::Key_Tab, TeclaTab},       {Qt::Key_Backtab, TeclaTab},
    {Qt::Key_Return, TeclaEnter},        {Qt::Key_Enter, TeclaEnter},   {Qt::Key_Escape, TeclaEsc},
    {Qt::Key_Space, TeclaEspacio},       {Qt::Key_PageUp, TeclaRePag},  {Qt::Key_PageDown, TeclaAvPag},
    {Qt::Key_End, TeclaFin},             {Qt::Key_Home, TeclaInicio},   {Qt::Key_Left, TeclaIzquierda},
    {Qt::Key_Up, TeclaArriba},           {Qt::Key_Right, TeclaDerecha}, {Qt::Key_Down, TeclaAbajo},
    {Qt::Key_Insert, TeclaInsertar},     {Qt::Key_Delete, TeclaSuprimir},
};

// Keys of both the keypad and the main keyboard: (keypad code, main keyboard code; 0 none).
struct Doble {
    int qt;
    int16_t teclado;
    int16_t numerico;
};
// The keypad's decimal key types a period or a comma depending on the layout, so both give the
// same keypad code.
constexpr Doble kDobles[] = {
    {Qt::Key_Plus, TeclaMasTeclado, TeclaMas},      {Qt::Key_Minus, TeclaMenos, TeclaNumericoMenos},
    {Qt::Key_Period, TeclaPunto, TeclaNumericoPunto}, {Qt::Key_Comma, 188, TeclaNumericoPunto},
    {Qt::Key_Asterisk, 0, TeclaNumericoPor},        {Qt::Key_Slash, 191, TeclaNumericoBarra},
};

// Ranges are offset from their first key: 5 gives 53 on the main keyboard and 101 on the keypad. A
// result of 0 means no code, as for an asterisk typed outside the keypad.
int16_t Codigo(int tecla, bool numerico) {
    if (tecla >= Qt::Key_0 && tecla <= Qt::Key_9)
        return static_cast<int16_t>((numerico ? int{TeclaNumerico0} : int{'0'}) + (tecla - Qt::Key_0));
    if (tecla >= Qt::Key_A && tecla <= Qt::Key_Z) return static_cast<int16_t>('A' + (tecla - Qt::Key_A));
    if (tecla >= Qt::Key_F1 && tecla <= Qt::Key_F24) return static_cast<int16_t>(TeclaF1 + (tecla - Qt::Key_F1));
    for (const Par& p : kTeclas)
        if (p.qt == tecla) return p.codigo;
    for (const Doble& d : kDobles)
        if (d.qt == tecla) return numerico ? d.numerico : d.teclado;
    return 0;
}

} // namespace

bool TeclaVirtual(const QKeyEvent& e, int16_t& KeyCode, int16_t& Shift) {
    const Qt::KeyboardModifiers m = e.modifiers();
    const bool numerico = m.testFlag(Qt::KeypadModifier);
    KeyCode = Codigo(e.key(), numerico);
    // Shift is not written on this path, so callers must not read it after false.
    if (KeyCode == 0) return false;
    Shift = static_cast<int16_t>((m.testFlag(Qt::ShiftModifier) ? ConMayusculas : 0) |
                                 (m.testFlag(Qt::ControlModifier) ? ConControl : 0) |
                                 (m.testFlag(Qt::AltModifier) ? ConAlt : 0));
    if (KeyCode == TeclaMasTeclado) Shift = static_cast<int16_t>(Shift & ~ConMayusculas);
    return true;
}

// The window owns the action. Call it once per window: Qt treats two enabled actions with the same
// shortcut in one window as ambiguous and triggers neither.
QAction* AccionMayusculasMas(QWidget* ventana) {
    auto* a = new QAction(ventana);
    a->setObjectName(QStringLiteral("MayusculasMas"));
    a->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Plus));
    a->setShortcutContext(Qt::WindowShortcut);
    ventana->addAction(a);
    return a;
}

} // namespace orva
