// Columna > Listar: the identifier and the values of chosen columns (data
// columns or temporaries of the edition) of every case, in cells of ten
// characters followed by a TAB.
#include <vector>

#include "dataeditor/informes.h"
#include "dataeditor/teclas.h"
#include "platform/numeros.h"
#include "platform/texto.h"
#include "records/codificacion.h"
#include "records/registros.h"
#include "records/valores.h"
#include "sesion/sesion.h"
#include "syntax/listas.h"
#include "syntax/referencias.h"

namespace orva {

namespace {

// Pads or cuts to exactly ten characters before the TAB, so headings and values line up: "c12"
// gets seven blanks, and a longer title loses its end.
std::string Celda(std::string texto) {
    texto.resize(10, ' ');
    return texto + "\t";
}

// An empty value gives a blank cell. A number over ten characters becomes ten asterisks, since
// Celda would cut it into a different number: 12345678901 would read 1234567890.
std::string CeldaValor(double v) {
    if (v == ValorVacio) return Celda("");
    const std::string t = FormatoNumero(v, "#.###");
    return Celda(t.size() <= 10 ? t : std::string(10, '*'));
}

const std::string kVerifique = "\n Verifique si la edición fue ejecutada";

} // namespace

void MnuColumnaListar(Sesion& s) {
    if (CambiosNoGrabados(s)) return;
    // A reference into the session: each answer, even a rejected one, is the default of the next
    // question and of the next listing.
    std::string& ultima = s.Datos.UltimoListado;
    if (ultima.empty()) ultima = std::to_string(s.Datos.ColumnaActual);
    const int32_t n = NumColumnasEntero(s);
    std::vector<int32_t> columnas;
    for (;;) {
        std::string respuesta;
        s.UI->PideTexto("Listar", "Columnas a listar", ultima, respuesta);
        ultima = Recorta(respuesta);
        // A blank answer ends without a report and leaves the stored text empty, so the next
        // listing proposes the current column again.
        if (ultima.empty()) return;
        // A double-quoted multiple becomes its mentions, also for the next question.
        const std::string pendiente = s.MensajeError;
        // Emptied for the name resolution and put back after it, so that a message already pending
        // survives and none from the resolution stays.
        s.MensajeError.clear();
        ResuelveNombres(s, ultima);
        ultima = Recorta(ultima);
        s.MensajeError = pendiente;
        std::vector<std::string> escritos;
        const std::vector<double> valores = ValoresLista(s, 1, ultima, escritos);
        if (valores.empty()) {
            s.UI->Mensaje(ultima + " : Columna inexistente o fuera de rango" + kVerifique);
            continue;
        }
        // Checked as read: 99999999999 names no column, and no int holds it.
        columnas.clear();
        for (size_t i = 0; i < valores.size(); ++i) {
            const double v = valores[i];
            const std::optional<int16_t> c = ColumnaDeLista(s, v, VariablesLista::ConTemporarias);
            if (!c) {
                // Adding 0.0 turns a negative zero into plain zero: -0.5 truncates to -0.
                s.UI->Mensaje(ValorNombrado(escritos[i], FormatoNumero(std::trunc(v) + 0.0, "0")) +
                              " : columna fuera de rango" + kVerifique);
                // Leaves `columnas` shorter than `valores`, which is what makes the outer loop ask
                // again.
                break;
            }
            columnas.push_back(*c);
        }
        if (columnas.size() == valores.size()) break;
    }

    const auto id = static_cast<int16_t>(s.Proyecto.ColumnaIdentificador);
    std::string t = Celda("ID:c" + std::to_string(id));
    for (int32_t c : columnas) {
        if (c <= n) {
            t += Celda("c" + std::to_string(c));
        } else {
            const auto& titulos = s.Sintaxis.Temp.TitulosTemporarias;
            // Temporaries are numbered after the data columns: with n = 40, column 42 takes title
            // 2. Only the title's first word heads the column.
            const auto i = static_cast<size_t>(c - n);
            const std::string titulo = Recorta(i < titulos.size() ? titulos[i] : std::string());
            t += Celda(titulo.substr(0, titulo.find(' ')));
        }
    }
    t += "\r\n\r\n";
    const auto casos = static_cast<int32_t>(s.Proyecto.NumCasos);
    for (int32_t k = 1; k <= casos; ++k) {
        // ValorColumna receives no case number, so the record of case k must be read first.
        LeeRegistro(s, k);
        t += CeldaValor(ValorColumna(s, id));
        for (int32_t c : columnas) t += CeldaValor(ValorColumna(s, static_cast<int16_t>(c)));
        t += "\r\n";
    }
    GrabaYAbreInforme(s, "Listado de columnas.txt", t);
}

} // namespace orva
