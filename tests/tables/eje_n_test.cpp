/*
 * Compiles axis commands such as "XN 8,E 1 10" over eight cases and checks the elements they
 * produce: a label, a condition and a mask with one character per case, '1' where the case counts.
 * Results are read through the reference Eje returns or from s.Constructor.EjeX; the next command
 * refills that axis, so checks must come before it. Neje and Meje number elements from 1, while
 * the vector from Elementos starts at 0. A plain category axis is a total, then a title, an N
 * element and the categories, and the element numbers in the checks follow from that layout.
 * Refused commands are checked through MensajeError and the boxes and viewer texts collected in
 * ui.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "categorico_prueba.h"
#include "records/codificacion.h"
#include "records/registros.h"
#include "records/valores.h"
#include "syntax/clausulas.h"
#include "tables/conteo.h"
#include "tables/mensajes.h"

using namespace orva;
using prueba::Elemento;
using prueba::Elementos;

namespace {

// Both helpers look at EjeX as the latest command left it, so call them after Eje and before the
// next one.
class EjeN : public prueba::ConCategorias {
protected:
    // Numeric row r of EjeX at positions 1..8.
    std::vector<float> Fila(int32_t r) {
        // Position 0 is left out because it holds the owner of the row, not the value of a case.
        std::vector<float> v;
        for (int32_t p = 1; p <= 8; ++p) v.push_back(s.Constructor.EjeX.Weje(r, p));
        return v;
    }
    // Labels of elements desde.. of EjeX.
    std::vector<std::string> Etiquetas(size_t desde) {
        // The argument is an element number, which works directly as an offset because slot 0 of
        // Neje is no element. 4 starts at the first category after total, title and N; 3 serves
        // axes without an N element. It must not exceed the size of Neje.
        const auto& n = s.Constructor.EjeX.Neje;
        return {n.begin() + static_cast<std::ptrdiff_t>(desde), n.end()};
    }
};

// Fila returns floats, so the mark for a missing value is brought to the same type before the two
// are compared.
constexpr float Vacio = static_cast<float>(ValorVacio);

// The title matches no case, so its mask is all zeros, while N marks the cases that have an
// answer. Hombre and Mujer split the eight cases between them, so N equals the total here.
TEST_F(EjeN, SimpleUnaCategoriaPorEtiqueta) {
    const DatosEje& e = Eje("XN 1");
    ASSERT_EQ(s.MensajeError, "");
    EXPECT_EQ(Elementos(e), (std::vector<Elemento>{{"TOTAL", "+", "11111111"},
                                                   {"Sexo", "T", "00000000"},
                                                   {"", "N", "11111111"},
                                                   {"Hombre", "", "10101010"},
                                                   {"Mujer", "", "01010101"}}));
    EXPECT_EQ(e.Aeje.Alto, 5);
    for (int32_t k = 1; k <= 5; ++k) EXPECT_TRUE(e.Aeje(k, 0) == 1 && e.Aeje(k, 1) == 1) << k;
    // Without a clause that asks for values, such as E, the axis gets no numeric row.
    EXPECT_EQ(e.Weje.Alto, 0);
    EXPECT_EQ(ui.paneles[3], "Preparado");
    EXPECT_EQ(ui.paneles[4], "");
    EXPECT_TRUE(ui.mensajes.empty());
}

// The blanks, cases 3 and 6, fall into NS/NC and so count as answers: N is full, and each case is
// marked in exactly one of the six categories.
TEST_F(EjeN, EtiquetaConIgualAcumulaLosBlancos) {
    const DatosEje& e = Eje("XN 2");
    ASSERT_EQ(s.MensajeError, "");
    EXPECT_EQ(Elementos(e), (std::vector<Elemento>{{"TOTAL", "+", "11111111"},
                                                   {"Opinión del producto", "T", "00000000"},
                                                   {"", "N", "11111111"},
                                                   {"Muy bueno", "", "10000000"},
                                                   {"Bueno", "", "01000001"},
                                                   {"Regular", "", "00001000"},
                                                   {"Malo", "", "00000010"},
                                                   {"Muy malo", "", "00010000"},
                                                   {"NS/NC", "", "00100100"}}));
}

// Two columns on an XN axis give one total and two blocks of eight elements (title, N, six
// categories): 1 + 2 * 8 = 17.
TEST_F(EjeN, ExcluyenteDeDosColumnasRepiteElBloque) {
    const DatosEje& e = Eje("XN 2 3");
    ASSERT_EQ(s.MensajeError, "");
    ASSERT_EQ(e.Elementos(), 17);
    const std::vector<Elemento> todos = Elementos(e);
    // Offset 9 skips the total and the first block, so the copy starts at element 10, the second
    // title.
    const std::vector<Elemento> bloque2(todos.begin() + 9, todos.end());
    EXPECT_EQ(bloque2, (std::vector<Elemento>{{"Opinión del envase", "T", "00000000"},
                                              {"", "N", "11111111"},
                                              {"Muy bueno", "", "00001001"},
                                              {"Bueno", "", "10000000"},
                                              {"Regular", "", "00000100"},
                                              {"Malo", "", "00000010"},
                                              {"Muy malo", "", "00010000"},
                                              {"NS/NC", "", "01100000"}}));
    EXPECT_EQ(e.Meje[4], "10000000");   // block 1 counts column 2 only
}

// On an XS axis a category joins the answers of both columns: Muy bueno is 10000000 from column 2
// and 00001001 from column 3, giving 10001001. A case can therefore be in several categories, as
// case 1 is in Muy bueno and Bueno.
TEST_F(EjeN, MultipleCuentaTodasLasColumnasEnUnBloque) {
    const DatosEje& e = Eje("XS 2 3");
    ASSERT_EQ(s.MensajeError, "");
    // Only the first column's blank goes to NS/NC: case 2 (column 3 blank) does not.
    EXPECT_EQ(Elementos(e), (std::vector<Elemento>{{"TOTAL", "+", "11111111"},
                                                   {"Opinión del producto", "T", "00000000"},
                                                   {"", "N", "11111111"},
                                                   {"Muy bueno", "", "10001001"},
                                                   {"Bueno", "", "11000001"},
                                                   {"Regular", "", "00001100"},
                                                   {"Malo", "", "00000010"},
                                                   {"Muy malo", "", "00010000"},
                                                   {"NS/NC", "", "00100100"}}));
}

// A column without labels of its own is accepted beside column 2 and gets a block with the same
// categories. Columns 2 and 4, which both have labels and differ, are refused in Rechazos.
TEST_F(EjeN, SegundaColumnaSinEtiquetasPasaLaComparacion) {
    const DatosEje& e = Eje("XN 2 9");
    ASSERT_EQ(s.MensajeError, "");
    ASSERT_EQ(e.Elementos(), 17);
    EXPECT_EQ(e.Neje[10], "Comentario");
    // Column 9 is empty in every case: each column of a single-answer axis has its blank accumulator.
    EXPECT_EQ(e.Neje[17], "NS/NC");
    EXPECT_EQ(e.Meje[17], "11111111");
}

// The R clause replaces the label and condition of element 1, and its mask also limits the
// categories. With 8=1 as base, No keeps no case, since its cases hold code 2. A ":" stands for
// the axis columns, so the condition becomes "8" and drops case 4, which is blank. A condition
// without a label keeps TOTAL.
TEST_F(EjeN, BaseDelEje) {
    EXPECT_EQ(Elementos(Eje("XN 8,R Aprobados (8=1)"))[0], (Elemento{"Aprobados", "8=1", "10100101"}));
    EXPECT_EQ(s.Constructor.EjeX.Meje[5], "00000000");   // "No" outside the base
    EXPECT_EQ(Elementos(Eje("XN 8,R Con respuesta (:)"))[0], (Elemento{"Con respuesta", "8", "11101111"}));
    EXPECT_EQ(Elementos(Eje("XN 8,R (8=1)"))[0], (Elemento{"TOTAL", "8=1", "10100101"}));
}

// T is accepted where the axis has a single title: one column, or several columns joined by XS.
// With XN on two columns each block has its own title and T is refused.
TEST_F(EjeN, TituloDeT) {
    EXPECT_EQ(Eje("XN 1,T Género").Neje[2], "Género");
    EXPECT_EQ(Eje("XS 2 3,T Ambas").Neje[2], "Ambas");
    EXPECT_EQ(s.MensajeError, "");
}

// Masks have 8 cases * 2 rotations = 16 positions: the first eight come from column 30, the last
// eight from column 31. N has a gap at case 7 in the first half and at cases 3, 4 and 7 in the
// second, where no category is marked either.
TEST_F(EjeN, RotacionUnaPosicionPorCasoYRotacion) {
    const DatosEje& e = Eje("XN 30,ROTAR R1 (30) R2 (31)");
    ASSERT_EQ(s.MensajeError, "");
    EXPECT_EQ(Elementos(e), (std::vector<Elemento>{{"TOTAL", "+", "1111111111111111"},
                                                   {"Precio 1", "T", "0000000000000000"},
                                                   {"", "N", "1111110111001101"},
                                                   {"Caro", "", "0001010010000000"},
                                                   {"Barato", "", "0010100000001100"},
                                                   {"Justo", "", "1100000101000001"}}));
}

// An axis of one plain column one or two characters wide reads its field
// straight from the record; the second rotation reads the same column the
// general way, so both blocks of positions hold the same cases whatever the
// field texts (letters, blanks, points, zeros).
TEST_F(EjeN, CampoDirectoCuentaComoLaLecturaGeneral) {
    std::string estructura = prueba::LeeTodo(carpeta.Ruta() / "PRUEBR.QDX");
    const std::string edad = "-20 Edad\r\nLON 2\r\n";
    // If the text were missing, find would return npos and the replace below would throw, so the
    // test stops here with a clear failure.
    ASSERT_NE(estructura.find(edad), std::string::npos);
    // Column 20 needs categories for this comparison. Codes of one and two digits let field texts
    // such as "01", " 1", "1 " and "10" put the padding and zero rules to the test.
    estructura.replace(estructura.find(edad), edad.size(), edad + "1 Uno\r\n10 Diez\r\n11 Once\r\n99 Noventa\r\n");
    prueba::EscribeArchivo(carpeta.Ruta() / "PRUEBR.QDX", estructura);
    // The structure is loaded again so that the new categories are known before any axis is built
    // on column 20.
    CargaEstructura(s);
    ASSERT_EQ(s.MensajeError, "");
    // One pair per case: the first text fills the one-character column 4, the second the
    // two-character column 20. Each has exactly the width of its field.
    const std::pair<std::string, std::string> textos[] = {{"0", "01"}, {"A", " 1"}, {" ", "1 "}, {".", "10"},
                                                          {"9", ".."}, {"1", "A1"}, {"-", "00"}, {"5", "99"}};
    for (int32_t c = 1; c <= 8; ++c) {
        LeeRegistro(s, c);
        // Overwriting the same number of characters keeps the other fields of the record in place.
        // The record has to be read first and stored afterwards, or the rest of the case would be
        // lost.
        s.Proyecto.RegistroActual.replace(4 + 3, 1, textos[c - 1].first);
        s.Proyecto.RegistroActual.replace(20 + 3, 2, textos[c - 1].second);
        GrabaRegistro(s, c);
    }
    for (const char* comando : {"XN 4,ROTAR R1 (4) R2 (4)", "XN 20,ROTAR R1 (20) R2 (20)"}) {
        const DatosEje& e = Eje(comando);
        ASSERT_EQ(s.MensajeError, "") << comando;
        size_t marcadas = 0;
        // Starts at the N element, so the rule for what counts as an answer is compared as well as
        // the categories.
        for (int32_t k = 3; k <= e.Elementos(); ++k) {
            const std::string m = e.Meje[static_cast<size_t>(k)];
            ASSERT_EQ(m.size(), 16u) << comando;
            EXPECT_EQ(m.substr(0, 8), m.substr(8)) << comando << ", elemento " << k;
            // Counts category marks in the first half, leaving out N. Two empty halves would also
            // be equal, so without this count the comparison could pass with no field matching a
            // category.
            if (k > 3) marcadas += static_cast<size_t>(std::count(m.begin(), m.begin() + 8, '1'));
        }
        EXPECT_GE(marcadas, 3u) << comando;
    }
}

// Both axes must be built before the count. Element 4 on X is Hombre, and Y elements 4 to 9 are
// codes 1 to 6.
TEST_F(EjeN, CuentaUnaTablaDeEjesCategoricos) {
    Eje("XN 1");
    GeneraEje(s, "YS 5/7", s.Constructor.EjeY);
    ASSERT_EQ(s.MensajeError, "");
    EXPECT_EQ(Elementos(s.Constructor.EjeY)[2], (Elemento{"", "N", "11101111"}));
    // Cases are numbered from 1, so eight cases need nine slots. With weights of 1 each cell is a
    // plain number of cases.
    s.Tablas.Universo.Pesos.assign(9, 1.0f);
    CuentaTabla(s);
    ASSERT_EQ(s.MensajeError, "");
    // (X element, Y element, cases): Hombre 1 3 5 7, Mujer 2 4 6 8; codes per case
    // {1,3} {2} {3} {} {6,1,2} {4} {5,2} {1}.
    struct Celda { int x, y; double n; } celdas[] = {
        {1, 1, 8}, {4, 3, 4}, {5, 3, 3}, {4, 4, 2}, {5, 4, 1}, {4, 5, 2}, {5, 5, 1},
        {4, 6, 2}, {5, 6, 0}, {5, 7, 1}, {4, 8, 1}, {4, 9, 1}, {5, 9, 0}};
    // For example, code 1 is held by cases 1, 5 and 8: two are Hombre, so cell (4,4) is 2, and one
    // is Mujer, so cell (5,4) is 1.
    for (const Celda& c : celdas) EXPECT_EQ(s.Tablas.Cuadro.Casilleros(1, c.x, c.y), c.n) << c.x << "," << c.y;
}

// The A clause makes a category of each distinct text found in the column. Case 4 is blank and
// gets none, so N leaves it out.
TEST_F(EjeN, CodificacionAutomaticaDeTextos) {
    const DatosEje& e = Eje("XN 10,A");
    ASSERT_EQ(s.MensajeError, "");
    // Byte order: the leading blank first, capitals before small letters.
    EXPECT_EQ(Elementos(e), (std::vector<Elemento>{{"TOTAL", "+", "11111111"},
                                                   {"Marca preferida", "T", "00000000"},
                                                   {"", "N", "11101111"},
                                                   {"PEPS", "", "00000010"},
                                                   {"AGUA", "", "00100000"},
                                                   {"COCA", "", "01000001"},
                                                   {"PEPSI", "", "10001000"},
                                                   {"pepsi", "", "00000100"}}));
    // Automatic coding changes how columns are read while the axis is built. It has to be off
    // afterwards, or later reads would not see the stored text.
    EXPECT_TRUE(CodificacionApagada());
    s.Proyecto.CasoActual = 1;
    LeeRegistro(s, 1);
    EXPECT_EQ(ValorColumna(s, 10), ValorNoNumerico);   // the field is read as stored again

    Eje("XN 10,A 3");
    // A 3 cuts the texts to three characters and the leading blank counts as one: the first
    // category becomes " PE", shown as PE, and stays apart from PEP.
    EXPECT_EQ(Etiquetas(4), (std::vector<std::string>{"PE", "AGU", "COC", "PEP", "pep"}));
    EXPECT_EQ(s.Constructor.EjeX.Meje[7], "10001000");   // PEPSI and PEPITO-like texts merge

    // A text met only in the second column is a category of both blocks.
    const DatosEje& dos = Eje("XN 10 15,A 0");
    ASSERT_EQ(s.MensajeError, "");
    // Six distinct texts over the two columns give blocks of eight elements, so 1 + 2 * 8 = 17 and
    // FANTA is at 7 and 7 + 8 = 15. The parameter 0 leaves the texts whole.
    ASSERT_EQ(dos.Elementos(), 17);
    EXPECT_EQ(dos.Neje[7], "FANTA");
    EXPECT_EQ(dos.Meje[7], "00000000");
    EXPECT_EQ(dos.Neje[15], "FANTA");
    EXPECT_EQ(dos.Meje[15], "00010000");
    EXPECT_TRUE(CodificacionApagada());
}

// AB sends the blank case 4 to a category. A new code such as 99 adds an element and needs a
// title; an existing code takes the blank into its own mask, so No goes from 01001010 to 01011010.
// N grows to all eight cases because the blank now counts.
TEST_F(EjeN, AcumuladorDeBlancosAB) {
    EXPECT_EQ(Elementos(Eje("XN 8,AB Sin respuesta (99)")),
              (std::vector<Elemento>{{"TOTAL", "+", "11111111"},
                                     {"Aprobación", "T", "00000000"},
                                     {"", "N", "11111111"},
                                     {"Sí", "", "10100101"},
                                     {"No", "", "01001010"},
                                     {"Sin respuesta", "", "00010000"}}));
    EXPECT_EQ(Elementos(Eje("XN 8,AB (2)")).back(), (Elemento{"No", "", "01011010"}));
}

// The prefix shows the code as it is written in the field, not as a number: Diez gets 0, Once X
// and Trece A, and a code of column 22 keeps its leading zeros. PC 0 leaves the labels without
// prefix.
TEST_F(EjeN, PrefijosDeCodigoPC) {
    Eje("XN 25,PC");
    EXPECT_EQ(Etiquetas(4), (std::vector<std::string>{"[ 1 ] Sí", "[ 2 ] No", "[ 0 ] Diez", "[ X ] Once", "[ A ] Trece"}));
    Eje("XN 22,PC");
    EXPECT_EQ(Etiquetas(4), (std::vector<std::string>{"[ 001 ] Norte", "[ 002 ] Sur"}));
    Eje("XN 25,PC 0");
    EXPECT_EQ(s.Constructor.EjeX.Neje[4], "Sí");
}

// A group replaces its codes at the place of the first one and joins their masks: Positivo is
// 10000000 with 01000001, giving 11000001. Codes outside any group stay as they are. Without a
// name the labels are joined, and with PC the prefix lists the grouped codes.
TEST_F(EjeN, RecodificacionREC) {
    EXPECT_EQ(Elementos(Eje("XN 2,REC Positivo (1 2) Negativo (4 5)")),
              (std::vector<Elemento>{{"TOTAL", "+", "11111111"},
                                     {"Opinión del producto", "T", "00000000"},
                                     {"", "N", "11111111"},
                                     {"Positivo", "", "11000001"},
                                     {"Regular", "", "00001000"},
                                     {"Negativo", "", "00010010"},
                                     {"NS/NC", "", "00100100"}}));
    EXPECT_EQ(Elementos(Eje("XN 8,REC (1 2)")).back(), (Elemento{"Sí/ No", "", "11101111"}));
    Eje("XN 25,PC,REC Grupo (1 2)");
    EXPECT_EQ(s.Constructor.EjeX.Neje[4], "[1 2] Grupo");
}

TEST_F(EjeN, ValoresDeCategoriasE) {
    // E gives code 1 the value 10, and code 2, not listed, keeps its own number. EF then
    // multiplies by 2 and adds 3: 10 * 2 + 3 = 23 and 2 * 2 + 3 = 7. The blank case 4 stays
    // without a value.
    const DatosEje& e = Eje("XN 8,E 1 10,EF 2 3");
    ASSERT_EQ(s.MensajeError, "");
    EXPECT_EQ(Etiquetas(4), (std::vector<std::string>{"[ 23 ] Sí", "[ 7 ] No", "@BMD"}));
    EXPECT_EQ(Elementos(e).back(), (Elemento{"@BMD", "+", "11111111"}));
    ASSERT_EQ(e.Weje.Alto, 1);
    // Position 0 names the element that owns the row: @BMD is the sixth, after total, title, N, Sí
    // and No.
    EXPECT_EQ(e.Weje(1, 0), 6);
    EXPECT_EQ(Fila(1), (std::vector<float>{23, 7, 23, Vacio, 7, 23, 7, 23}));
    // N beside E is refused after the generator: its E row stays and none is added.
    Eje("XN 8,E 1 10,N 8");
    EXPECT_EQ(ui.UltimoMensaje(), "LOS COMANDOS N Y E SON MUTUAMENTE INCOMPATIBLES");
    // The reference from the first command still serves, because Eje refills the same axis.
    ASSERT_EQ(e.Weje.Alto, 1);
    EXPECT_EQ(e.Weje(1, 0), 6);
    EXPECT_EQ(Fila(1), (std::vector<float>{10, 2, 10, Vacio, 2, 10, 2, 10}));

    // EX takes code 9 out of the statistics: its label shows a dash in place of a value, and cases
    // 3 and 6 have no value in the row.
    Eje("XN 2,E 1 5 2 4 3 3 4 2 5 1,EX NS/NC (9)");
    EXPECT_EQ(Etiquetas(4), (std::vector<std::string>{"[ 5 ] Muy bueno", "[ 4 ] Bueno", "[ 3 ] Regular",
                                                      "[ 2 ] Malo", "[ 1 ] Muy malo", "[ - ] NS/NC", "@BMD"}));
    EXPECT_EQ(Fila(1), (std::vector<float>{5, 4, Vacio, 1, 3, Vacio, 2, 4}));

    // The asterisk gives a value to the codes not listed, so No becomes 0 instead of keeping its
    // 2.
    Eje("XN 8,E 1 10 * 0");
    EXPECT_EQ(Etiquetas(4), (std::vector<std::string>{"[ 10 ] Sí", "[ 0 ] No", "@BMD"}));

    // On two columns each has its own statistics element and row.
    const DatosEje& dos = Eje("XN 2 3,E 1 5 2 4 3 3 4 2 5 1");
    ASSERT_EQ(dos.Weje.Alto, 2);
    // The statistics element makes each block nine long, so the two are at 1 + 9 = 10 and 10 + 9 =
    // 19.
    EXPECT_EQ(dos.Weje(1, 0), 10);
    EXPECT_EQ(dos.Weje(2, 0), 19);
    EXPECT_EQ(dos.Neje[19], "@BMD");
    // Cases 2 and 3 are blank in column 3 and fall into NS/NC. No pair lists its code 9 and no EX
    // removes it, so 9 enters the row as a value.
    EXPECT_EQ(Fila(2), (std::vector<float>{4, 9, 9, 1, 5, 3, 2, 5}));
}

// Three cut points make four intervals, each including its upper limit. These axes have no N
// element, so skipping total and title leaves just the intervals.
TEST_F(EjeN, IntervalosET) {
    const std::vector<Elemento> cortes{{"Hasta 18", "", "10000010"},
                                       {">18 a 30", "", "01100000"},
                                       {">30 a 64", "", "00011000"},
                                       {"Mas que 64", "", "00000101"}};
    std::vector<Elemento> v = Elementos(Eje("XN 20,ET 18 30 64"));
    EXPECT_EQ(std::vector<Elemento>(v.begin() + 2, v.end()), cortes);
    EXPECT_EQ(v[1], (Elemento{"Edad", "T", "00000000"}));
    // Within the tolerance a value stays in the interval that ends at the cut point.
    v = Elementos(Eje("XN 20,ET 18 30 64,EF 1 0.00005"));
    EXPECT_EQ(std::vector<Elemento>(v.begin() + 2, v.end()), cortes);
    // A shift of 0.0002 is beyond the tolerance, so the cases that sit on a cut point move up one
    // interval: case 1 from 18, case 3 from 30 and case 5 from 64.
    v = Elementos(Eje("XN 20,ET 18 30 64,EF 1 0.0002"));
    EXPECT_EQ(std::vector<Elemento>(v.begin() + 2, v.end()),
              (std::vector<Elemento>{{"Hasta 18", "", "00000010"},
                                     {">18 a 30", "", "11000000"},
                                     {">30 a 64", "", "00110000"},
                                     {"Mas que 64", "", "00001101"}}));

    // Intervals in parentheses include both limits: case 3, aged 30, and case 5, aged 64, are both
    // Adultos.
    v = Elementos(Eje("XN 20,ET Jóvenes (18 29) Adultos (30 64) Mayores (65 99)"));
    EXPECT_EQ(std::vector<Elemento>(v.begin() + 2, v.end()),
              (std::vector<Elemento>{{"Jóvenes", "", "11000000"}, {"Adultos", "", "00111000"}, {"Mayores", "", "00000101"}}));
    // Without names the limits serve as labels, and a single number matches that value alone. Case
    // 2 is 25 and is caught by (25) although (18 29) covers that age too.
    Eje("XN 20,ET (18 29) (25)");
    EXPECT_EQ(Etiquetas(3), (std::vector<std::string>{"18 a 29", "25"}));
    EXPECT_EQ(s.Constructor.EjeX.Meje[4], "01000000");

    // EX moves case 8, whose value is 99, out of the open upper interval and into an element of
    // its own.
    v = Elementos(Eje("XN 20,ET 30,EX No sabe (99)"));
    EXPECT_EQ(std::vector<Elemento>(v.begin() + 2, v.end()),
              (std::vector<Elemento>{{"Hasta 30", "", "11100010"}, {"Mas que 30", "", "00011100"}, {"No sabe", "", "00000001"}}));

    // The language change also affects the labels of later commands on this s, so it comes last.
    Mensajes(s, 1);
    Eje("XN 20,ET 18 30");
    EXPECT_EQ(Etiquetas(3), (std::vector<std::string>{"Less or equal 18", ">18 to 30", "Greater than 30"}));
}

TEST_F(EjeN, NetosYGrupos) {
    // The full list that the variants below pick from. A net carries the joined mask of its codes,
    // 10000001 with 01000000 giving 11000001, followed by its categories; codes in no net are
    // gathered under "-".
    const std::vector<Elemento> j{{"Marcas propias", "N", "11000001"}, {"Coca", "", "10000001"},
                                  {"Pepsi", "", "01000000"},           {"Competencia", "N", "00100110"},
                                  {"Fanta", "", "00100000"},           {"Sprite", "", "00000100"},
                                  {"Inca", "", "00000010"},            {"-", "T", "00001000"},
                                  {"Otra", "", "00001000"}};
    // Drops total and title. The nets take the place of the usual N element, so they start right
    // after.
    const auto tras = [](const std::vector<Elemento>& v) { return std::vector<Elemento>(v.begin() + 2, v.end()); };
    EXPECT_EQ(tras(Elementos(Eje("XN 5,J Marcas propias (1 2) Competencia (3 4 5)"))), j);
    // J0 keeps the nets and the "-" remainder but not the categories inside them.
    EXPECT_EQ(tras(Elementos(Eje("XN 5,J0 Marcas propias (1 2) Competencia (3 4 5)"))),
              (std::vector<Elemento>{j[0], j[3], j[7]}));
    // With @J1 the group becomes one plain category, with an empty condition and without its
    // members listed; the other codes go under "-".
    EXPECT_EQ(tras(Elementos(Eje("XN 5,J Otros@J1 (5 6)"))),
              (std::vector<Elemento>{{"Otros", "", "00001010"}, {"-", "T", "11100101"}, j[1], j[2], j[4], j[5]}));
    // A leading minus makes the net a T element and is removed from its label. Unlike the axis
    // title, this T keeps the mask of its cases.
    EXPECT_EQ(tras(Elementos(Eje("XN 5,J -Marcas (1 2)"))),
              (std::vector<Elemento>{{"Marcas", "T", "11000001"}, j[1], j[2], {"-", "T", "00101110"}, j[4], j[5], j[6], j[8]}));
    EXPECT_EQ(tras(Elementos(Eje("XN 5,I0 0"))), (std::vector<Elemento>{{"", "N", "11101111"}}));
    EXPECT_EQ(tras(Elementos(Eje("XN 5,J0"))), (std::vector<Elemento>{{"-", "T", "11101111"}}));
    const std::vector<Elemento> soloJ = tras(Elementos(Eje("XN 5,J")));
    EXPECT_EQ(soloJ.size(), 7u);
    EXPECT_EQ(soloJ[0], (Elemento{"-", "T", "11101111"}));

    // The outer net joins the codes of its inner nets and lists those categories first; each inner
    // net then lists its own again, so Coca appears twice.
    EXPECT_EQ(tras(Elementos(Eje("XN 5,J Total (Marca A (1 2) Marca B (3 4))"))),
              (std::vector<Elemento>{{"Total", "N", "11100101"}, j[1], j[2], j[4], j[5],
                                     {"Marca A", "N", "11000001"}, j[1], j[2],
                                     {"Marca B", "N", "00100100"}, j[4], j[5],
                                     {"-", "T", "00001010"}, j[6], j[8]}));
}

// Categories follow code order by default, and a net follows the order written in its parentheses.
// OE overrides both with the order of the structure, here Dos, Tres, Uno.
TEST_F(EjeN, OrdenDeEstructuraOE) {
    Eje("XN 26");
    EXPECT_EQ(Etiquetas(4), (std::vector<std::string>{"Uno", "Dos", "Tres"}));
    Eje("XN 26,OE");
    EXPECT_EQ(Etiquetas(4), (std::vector<std::string>{"Dos", "Tres", "Uno"}));
    Eje("XN 26,J G (3 1 2)");
    EXPECT_EQ(Etiquetas(4), (std::vector<std::string>{"Tres", "Uno", "Dos"}));
    Eje("XN 26,J G (3 1 2),OE");
    EXPECT_EQ(Etiquetas(4), (std::vector<std::string>{"Dos", "Tres", "Uno"}));
}

TEST_F(EjeN, OXSeReescribeEnNumerosDeElemento) {
    const DatosEje& e = Eje("XN 2 3,OX 1 3,T2 x");
    ASSERT_EQ(s.MensajeError, "");
    // The codes of OX become element numbers in every block: code 1 is element 4 and, eight
    // further on, 12; code 3 is 6 and 14. The T2 clause is left as written.
    EXPECT_EQ(BuscaClausula(e.Peje, "OX"), "4 12 6 14 ");
    EXPECT_EQ(BuscaClausula(e.Peje, "T2"), "x ");
}

// NIV takes pairs of category and level: 1 and 2 get level 1, and 3 gets level 2. Case 1 answers
// Justo in column 30 and Caro in column 31: it counts as Caro with these levels, but as Justo when
// every category has level 1.
TEST_F(EjeN, SensibilidadDePrecios) {
    const auto tras = [](const std::vector<Elemento>& v) { return std::vector<Elemento>(v.begin() + 2, v.end()); };
    EXPECT_EQ(tras(Elementos(Eje("XS 30/34,NIV 1 1 2 1 3 2"))),
              (std::vector<Elemento>{{"", "N", "11111101"},
                                     {"[ P1 ] Caro", "", "10010100"},
                                     {"[ P1 ] Barato", "", "00101000"},
                                     {"[ P2 ] Justo", "", "01000001"}}));
    EXPECT_EQ(tras(Elementos(Eje("XS 30/34,NIV * 1"))),
              (std::vector<Elemento>{{"", "N", "11111101"},
                                     {"[ P1 ] Caro", "", "00010100"},
                                     {"[ P1 ] Barato", "", "00101000"},
                                     {"[ P1 ] Justo", "", "11000001"}}));
    // With TES 0 the levels move from the labels to a legend in the title, and the labels show the
    // category codes.
    Eje("XS 30/34,NIV 1 1 2 1 3 2,TES 0");
    EXPECT_EQ(s.Constructor.EjeX.Neje[2], "[1]=P1  [2]=P1  [3]=P2  ");
    EXPECT_EQ(Etiquetas(4), (std::vector<std::string>{"[ 1 ] Caro", "[ 2 ] Barato", "[ 3 ] Justo"}));

    // VOL lists one units column for each of the five columns 30 to 34; a list of another length
    // is refused.
    const DatosEje& e = Eje("XS 30/34,NIV 1 1 2 1 3 2,VOL 40 41 42 43 44");
    ASSERT_EQ(s.MensajeError, "");
    EXPECT_EQ(e.Neje[2], "Precio 1\nUNIDADES");
    EXPECT_EQ(Elementos(e).back(), (Elemento{"@BMD", "+", "00000000"}));
    ASSERT_EQ(e.Weje.Alto, 1);
    // This row belongs to no element, so position 0 holds -1 where an E row has an element number.
    EXPECT_EQ(e.Weje(1, 0), -1);
    // Units of the classifying column; none for case 7, and an empty units field weighs 0.
    EXPECT_EQ(Fila(1), (std::vector<float>{2, 3, 1, 2, 3, 4, 0, 0}));
}

// Every refusal: the text, whether it is an error (MensajeError and a message
// box), a message box alone (nothing built), or the nets report in the viewer.
enum class Forma { Error, Caja, Visor };

TEST_F(EjeN, Rechazos) {
    // Texts are compared whole, control characters included. The number in the nesting error is
    // opened minus closed parentheses: "(1 2 (3)" gives 2 - 1 = 1 and "(1 2))" gives 1 - 2 = -1.
    // Where a command breaks two rules, the expected text also fixes which is reported: E with NIV
    // gives a different message on XN and on XS.
    struct Caso { const char* comando; std::string mensaje; Forma forma; } casos[] = {
        {"XN 1,TR 3", "3 \nEL COMANDO TR SE REEMPLAZÓ POR EL COMANDO ET", Forma::Error},
        {"XN 1,FC 2", "EL COMANDO FC SE REEMPLAZÓ POR EL COMANDO EF", Forma::Error},
        {"XN12", "N12 : FALTA LA LISTA DE COLUMNAS DEL EJE", Forma::Error},
        {"XN 2 4", "Opinión del precio\rOpinión del producto\rLAS COLUMNAS 4 y 2 TIENEN DISTINTAS CATEGORIAS", Forma::Caja},
        {"XN 1 8", "Sí\rHombre\rLAS COLUMNAS 8 y 1 TIENEN DISTINTAS CATEGORIAS", Forma::Caja},
        {"XN 2 3,T Otro", "NO DEBE CAMBIARSE EL TITULO EN UN EJE EXCLUYENTE DE MAS DE UNA COLUMNA", Forma::Error},
        {"XN 10,A 150", "El parámetro del subcomando A deber estar entre 0 y 100", Forma::Error},
        {"XN 10,A -2", "El parámetro del subcomando A deber estar entre 0 y 100", Forma::Error},
        {"XN 2,AB Otro (3)", "YA HAY UN ACUMULADOR DE BLANCOS: NS/NC", Forma::Error},
        {"XN 8,AB Nada 99", "FALTA PARENTESIS EN EL ACUMULADOR DE BLANCOS", Forma::Error},
        {"XN 8,AB Nada (0)", "LA CATEGORÍA DEL ACUMULADOR DE BLANCOS NO ES VÁLIDA", Forma::Error},
        {"XN 10,A,AB Nada (0)", "LA CATEGORÍA DEL ACUMULADOR DE BLANCOS NO ES VÁLIDA", Forma::Error},
        {"XN 8,AB Vacíos (2)", "EL ACUMULADOR DE BLANCOS YA TIENE TITULO: No", Forma::Error},
        {"XN 8,AB (99)", "EL ACUMULADOR DE BLANCOS NO TIENE TITULO", Forma::Error},
        {"XN 2,REC Grupo (1 7)", "7: Código no permitido en 1 7", Forma::Caja},
        {"XN 2,REC A (1 2) B (2 3)", "2: Código no permitido en 2 3", Forma::Caja},
        {"XN 8,E 1 10 2", "1 10 2 \n DEBE TENER UN NUMERO PAR DE VALORES", Forma::Caja},
        {"XN 10,A,E 1 10 2", "1 10 2 \n DEBE TENER UN NUMERO PAR DE VALORES", Forma::Caja},
        {"XS 5 6,E 1 2", "EL COMANDO E NO PUEDE ESTAR EN UN EJE TIPO S", Forma::Caja},
        {"XN 2,E 9 5,EX x (9)", "CONFLICTO CON LA CATEGORÍA 9\nSE REPITE EN LOS COMANDOS E Y EX CON DISTINTOS SIGNIFICADOS", Forma::Error},
        {"XN 20,ET X (30 18)", "30 18 EL LIMITE INFERIOR DEBE SER MENOR O IGUAL QUE EL SUPERIOR", Forma::Error},
        {"XN 20,ET X (1 2 3)", "1 2 3 DEBEN ESTABLECERSE 1 O 2 VALORES", Forma::Error},
        {"XN 20,ET", "ERROR EN COMANDO ET", Forma::Error},
        {"XN 20,ET 30,EX nada", "ERROR EN COMANDO EX", Forma::Error},
        {"XN 5,J (1 2 (3)", "Paréntesis mal anidados en NETOS [1]", Forma::Error},
        {"XN 5,J (1 2))", "Paréntesis mal anidados en NETOS [-1]", Forma::Error},
        {"XN 5,J A (1 2) B (7)", "7 : CÓDIGO NO VÁLIDO EN NETOS ", Forma::Visor},
        {"XN 10,A,J X (99)", "99 : CÓDIGO NO VÁLIDO EN NETOS ", Forma::Visor},
        {"XN 30,NIV 1 1", "EL COMANDO NIV DEBE ESTAR EN UN EJE TIPO S", Forma::Error},
        {"XN 30,E 1 1,NIV 1 1", "LOS COMANDOS E Y NIV SON INCOMPATIBLES", Forma::Error},
        {"XS 30/34,E 1 1,NIV 1 1", "EL COMANDO E NO PUEDE ESTAR EN UN EJE TIPO S", Forma::Caja},
        {"XS 30/34,NIV 1 1 2", "1 1 2  DEBE TENER UN NUMERO PAR DE VALORES", Forma::Error},
        {"XS 30/34,NIV 1 1 9 2", "1 1 9 2 \n 9: CATEGORÍA NO VÁLIDA", Forma::Caja},
        {"XS 30/34,VOL 40 41 42 43 44", "EL COMANDO VOL SE ESTABLECE SÓLO PARA SENSIBILIDAD DE PRECIOS", Forma::Caja},
        {"XS 30/34,NIV 1 1,VOL 40 41", "LA LISTA DEL COMANDO VOL DEBE TENER 5 COLUMNAS", Forma::Caja},
        {"XS 30/34,NIV 1 1,VOL 40/44", "LA LISTA DEL COMANDO VOL DEBE TENER 5 COLUMNAS", Forma::Caja},
    };
    for (const Caso& c : casos) {
        // The collected messages outlast a command, so without clearing them a text from the
        // previous row could satisfy this one.
        ui.mensajes.clear();
        ui.textosMostrados.clear();
        const DatosEje& e = Eje(c.comando);
        // A refusal can come after automatic coding was switched on, as in the rows with "A," and
        // a second clause, so it must be off on those paths too.
        EXPECT_TRUE(CodificacionApagada()) << c.comando;
        switch (c.forma) {
        case Forma::Error:
            EXPECT_EQ(s.MensajeError, c.mensaje) << c.comando;
            EXPECT_EQ(ui.UltimoMensaje(), c.mensaje) << c.comando;
            break;
        case Forma::Caja:
            EXPECT_EQ(s.MensajeError, "") << c.comando;
            EXPECT_EQ(ui.UltimoMensaje(), c.mensaje) << c.comando;
            // A command refused by a box alone leaves the axis with a single element and no
            // category block.
            EXPECT_EQ(e.Elementos(), 1) << c.comando;
            break;
        case Forma::Visor:
            EXPECT_EQ(s.MensajeError, c.mensaje) << c.comando;
            EXPECT_TRUE(ui.mensajes.empty()) << c.comando;
            ASSERT_EQ(ui.textosMostrados.size(), 1u) << c.comando;
            // Two more characters take in the line end, which proves that the message fills the
            // whole first line. The group lines that follow are checked in the next test.
            EXPECT_EQ(ui.textosMostrados[0].substr(0, c.mensaje.size() + 2), c.mensaje + "\r\n") << c.comando;
            break;
        }
    }
}

// After the error line comes one line per group, valid ones included, in the order of the command
// and without the blanks around the codes.
TEST_F(EjeN, InformeDeNetosListaLosGrupos) {
    Eje("XN 5,J A (1 2) B ( 7 )");
    ASSERT_EQ(ui.textosMostrados.size(), 1u);
    EXPECT_EQ(ui.textosMostrados[0], "7 : CÓDIGO NO VÁLIDO EN NETOS \r\n1 2\r\n7\r\n");
}

} // namespace
