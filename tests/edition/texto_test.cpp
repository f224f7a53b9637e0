// DER, IZQ, BAJ and EXN over the characters of a record, their refusals, and the
// restricted-version prompt of EXN in the table modes.
#include <gtest/gtest.h>

#include "records/valores.h"
#include "tabla_comandos.h"

namespace orva::prueba {
namespace {

// The fields cover a text mixing letters and digits, numbers with trailing and inner blanks, and
// an empty field, so one record serves all three commands.
class ComandosTexto : public ConTablaComandos {
protected:
    // T (6-11) "AB1234", CF (12-16) "12   ", CG (17-20) "1 2 ", 21-22 "34", CH (23-27) blank.
    void Proyecto() override {
        Crea(30, {"2 4  AB123412   1 2 34"},
             {{"T", 6, 6, ""}, {"CF", 12, 5, ""}, {"CG", 17, 4, ""}, {"CH", 23, 5, ""}});
    }
    const std::string restringido_ = "En la versión 6.12, el comando EXN es de uso restringido";
};

// DER moves a field's trailing blanks to its front and keeps inner ones: "1 2 " becomes " 1 2".
// IZQ undoes it, and a blank field stays blank. In the last row CF comes before the bad position
// 31 and still must not move, so the whole list is checked before writing.
TEST_F(ComandosTexto, DerAndIzq) {
    CorreTabla({
        {"CF CG,DER", "", "2 4  AB1234   12 1 234     ", ""},
        {"CF,DER\r\nCF CG,IZQ", "", "2 4  AB123412   1 2 34     ", ""},
        {"CH 13,DER", "", "2 4  AB123412   1 2 34     ", ""},
        {"CF 31,DER", "", "2 4  AB123412   1 2 34", "POSICIÓN DE DESTINO FUERA DE RANGO 31"},
    });
}

// The swap row turns "34" into "43", which works because neither copy sees the other's write. With
// a repeated destination the last copy stays: column 1 gets "3", then "4". A bad destination such
// as 40 leaves the valid one before it unwritten too.
TEST_F(ComandosTexto, Baj) {
    CorreTabla({
        {"21 22,BAJ 22 21", "", "2 4  AB123412   1 2 43", ""},
        // Sources are the record as read, whatever earlier instructions changed.
        {"21,VAL 5\r\n22,BAJ 21", "", "2 4  AB123412   1 2 53", ""},
        {"CH,BAJ CF", "", "2 4  AB123412   1 2 3412   ", ""},
        {"1 1,BAJ 21 22", "", "4 4 ", ""},
        {"21 22,BAJ 1 2 3", "", "", "TIENE QUE HABER IGUAL CANTIDAD DE POSICIONES DE DESTINO (2) QUE DE ORIGEN (3)"},
        {"21 40,BAJ 1 2", "", "2 4  AB123412   1 2 34", "POSICIÓN DE DESTINO FUERA DE RANGO 40"},
        {"21 22,BAJ 1 45", "", "", "POSICIÓN DE ORIGEN FUERA DE RANGO 45"},
        // A position past any number of columns saturates and is refused alike.
        {"21 22,BAJ 1 99999999999999999999", "", "", "POSICIÓN DE ORIGEN FUERA DE RANGO 2147483647"},
        {"21,BAJ 45", "", "", "La variable de origen no puede ser temporaria\n21,BAJ 45 "},
    });
    // Crea puts the mode back to 4, so the mode has to be set after Proyecto.
    Proyecto();
    s.Ventana.ProcesoActual = 1;
    Corre("21 22,BAJ 22 21");
    EXPECT_EQ(s.MensajeError, "Comando BAJ prohibido en modo tabulación");
}

// V gives a start, counted from 1, and a length: 3 2 takes "12" out of "AB1234". Letters or blanks
// give an empty value, not an error. Unlike BAJ, EXN sees earlier changes: blanking columns 8 and
// 9 empties characters 3 and 4 of T. A piece must end inside the field, so 5 3, which would reach
// character 7 of 6, is refused.
TEST_F(ComandosTexto, Exn) {
    const std::string v = "\nLos valores del subcomando V deben ser ";
    CorreTabla({
        {"31,EXN T,V 3 2", "12", "", ""},
        {"31,EXN T = 3 4", "1234", "", ""},
        {"8 9,BAJ 2 2\r\n31,EXN T,V 3 2", "-", "", ""},
        {"31,EXN T,V 1 2", "-", "", ""},
        {"4,EXN T,V 4 1", "", "2 42", ""},
        {"31,EXN T,V 5 3", "-", "", "31,EXN T,V 5 3 " + v + "el comienzo y la longitud de la cadena a extraer de T"},
        {"31,EXN T,V 7 1", "-", "", "31,EXN T,V 7 1 " + v + "el comienzo y la longitud de la cadena a extraer de T"},
        {"31,EXN T,V 0 2", "-", "", "31,EXN T,V 0 2 " + v + "enteros positivos"},
        {"31,EXN T,V 1.5 2", "-", "", "31,EXN T,V 1.5 2 " + v + "enteros positivos"},
        {"31,EXN T,V 3", "-", "",
         "31,EXN T,V 3 \nEl comando EXV requiere de dos valores en el subcomando V, la posición inicial y la "
         "longitud del campo"},
        {"31/32,EXN T,V 1 1", "- -", "", "31/32,EXN T,V 1 1 \nSólo se permite 1 columna de destino"},
        {"31,EXN 6 12,V 1 1", "-", "", "31,EXN 6 12,V 1 1 \nSólo se permite 1 columna de origen"},
        {"31,EXN 32,V 1 1", "-", "", "31,EXN 32,V 1 1 \nLa columna de origen tiene que ser una columna de datos"},
    });
}

TEST_F(ComandosTexto, ExnReadsANumberTooGreatForARealAsEmpty) {
    // 9E99 exceeds what a float holds, while 2E3 shows that exponents are otherwise read, giving
    // 2000.
    Crea(30, {"9E99 2E3"}, {{"T", 1, 4, ""}, {"U", 6, 3, ""}});
    Corre("DEC R(2)\r\n31,EXN T,V 1 4\r\n32,EXN U,V 1 3");
    EXPECT_EQ(s.MensajeError, "");
    EXPECT_EQ(Temporal(1, 1), static_cast<float>(ValorVacio));
    EXPECT_EQ(Temporal(2, 1), 2000.f);
}

// No answer is queued here, so the test relies on the prompt being accepted by default.
TEST_F(ComandosTexto, ExnAsksOnceInTheTableModesAndRaisesTheVersion) {
    Proyecto();
    s.Ventana.ProcesoActual = 1;
    Corre("DEC R\r\n31,EXN T,V 3 2");
    ASSERT_EQ(ui.mensajes.size(), 1u);
    EXPECT_EQ(ui.mensajes[0].texto,
              "31,EXN T,V 3 2 \n" + restringido_ +
                  "\nSi acepta, el comando EXN podrá ser utilizado y el usuario estará obligado a trabajar "
                  "con la versión 6.12.27 o superior");
    EXPECT_EQ(s.MensajeError, "");
    EXPECT_EQ(Temporal(1, 1), 12.f);
    EXPECT_EQ(s.Proyecto.VersionProyecto, "6.12.27.1");
    std::string campo = "versión 6.12.27.1";
    campo.resize(30, ' ');
    EXPECT_EQ(Cabecera().substr(145, 30), campo);
    EXPECT_EQ(s.Proyecto.EdicionDesactualizada, -1);

    Corre("DEC R\r\n31,EXN T,V 3 2");
    EXPECT_EQ(ui.mensajes.size(), 1u);
    EXPECT_EQ(s.MensajeError, "");
}

TEST_F(ComandosTexto, ExnCancelledEndsTheRunSilently) {
    Proyecto();
    // Taken before the run, to show that cancelling leaves every header byte as it was.
    const std::string cabecera = Cabecera();
    s.Ventana.ProcesoActual = 5;
    ui.respuestas.push_back(Respuesta::Cancelar);
    Corre("DEC R\r\n31,EXN T,V 3 2\r\n31,VAL 1");
    EXPECT_EQ(ui.mensajes.size(), 1u);
    EXPECT_EQ(s.MensajeError, "");
    // Still empty, so the VAL 1 after the cancelled EXN did not run either.
    EXPECT_EQ(Temporal(1, 1), static_cast<float>(ValorVacio));
    EXPECT_EQ(s.Proyecto.VersionProyecto, "6.12.5");
    EXPECT_EQ(Cabecera(), cabecera);
    EXPECT_EQ(s.Proyecto.EdicionDesactualizada, -1);
}

// The prompt would set 6.12.27.1: it is never asked of a project that already
// requires a later version, nor outside the table modes.
TEST_F(ComandosTexto, ExnNeverLowersTheVersion) {
    Proyecto();
    // Set after Proyecto, because Crea resets the version to 6.12.5.
    s.Proyecto.VersionProyecto = "6.12.48";
    s.Ventana.ProcesoActual = 1;
    Corre("DEC R\r\n31,EXN T,V 3 2");
    EXPECT_TRUE(ui.mensajes.empty());
    EXPECT_EQ(s.Proyecto.VersionProyecto, "6.12.48");
    EXPECT_EQ(Temporal(1, 1), 12.f);

    // Back to version 6.12.5 and mode 4: the version is old enough to be asked about, so here it
    // is the mode that keeps the prompt away.
    Proyecto();
    Corre("DEC R\r\n31,EXN T,V 3 2");
    EXPECT_TRUE(ui.mensajes.empty());
    EXPECT_EQ(s.Proyecto.VersionProyecto, "6.12.5");
}

} // namespace
} // namespace orva::prueba
