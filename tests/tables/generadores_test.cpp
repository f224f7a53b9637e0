// The numeric (D), metric (M), element-list and column-list (P) axes over the
// axis fixture project. Its five cases, by column:
//   1 Sexo            1 2 1 2 2        2 Edad            1 2 3 1 3
//   3 Conoce marca A  1 2 1 _ 1        4 Nota marca A    5 4 2 _ 3
//   5 Conoce marca B  2 1 1 2 _        6 Nota marca B    3 1 5 2 _
//   7 Conoce marca C  1 2 1 1 1        8 Gasto (8-9)     10 20 5 40 _
#include "tables/eje.h"

#include "platform/texto.h"
#include "records/valores.h"
#include "proyecto_ejes.h"
#include "tables/conteo.h"
#include "tables/tabla_texto.h"

namespace orva::prueba {
namespace {

constexpr float V = static_cast<float>(ValorVacio);

class Generadores : public ConEjes {
protected:
    // Compiles an axis with the real table of axis types.
    DatosEje Genera(const std::string& comando) {
        DatosEje eje;
        GeneraEje(s, comando, eje);
        return eje;
    }
    // Values 1..L of numeric row r.
    static std::vector<float> Valores(const DatosEje& eje, int32_t r) {
        std::vector<float> v;
        for (int32_t p = 1; p <= eje.Weje.Ancho; ++p) v.push_back(eje.Weje(r, p));
        return v;
    }
    // The first message box shown while compiling `comando`; these refusals leave MensajeError empty.
    std::string PrimerMensaje(const std::string& comando) {
        ui.mensajes.clear();
        Genera(comando);
        EXPECT_EQ(s.MensajeError, "") << comando;
        return ui.mensajes.empty() ? std::string() : ui.mensajes.front().texto;
    }
    // Labels, conditions (element 1 on) and masks of a list built without error.
    void Lista(const DatosEje& e, const std::vector<std::string>& etiquetas,
               const std::vector<std::string>& condiciones, const std::vector<std::string>& mascaras) {
        EXPECT_EQ(s.MensajeError, "");
        EXPECT_EQ(Etiquetas(e), etiquetas);
        EXPECT_EQ(std::vector<std::string>(e.Feje.begin() + 1, e.Feje.end()), condiciones);
        EXPECT_EQ(Mascaras(e), mascaras);
    }
    using Rechazos = std::vector<std::pair<std::string, std::string>>;
    static std::vector<float> Duenios(const DatosEje& eje) {
        std::vector<float> v;
        for (int32_t r = 1; r <= eje.Weje.Alto; ++r) v.push_back(eje.Weje(r, 0));
        return v;
    }
    using Textos = std::vector<std::string>;
    using Reales = std::vector<float>;
};

TEST_F(Generadores, NumericoConPromedioGeneral) {
    DatosEje d = Genera("YD 4 6,PG");
    Lista(d, {"TOTAL", "", "Nota marca A", "Nota marca B", "Promedio General"}, {"+", "T", "", "", ""},
          {"11111", "00000", "11111", "11111", "11111"});
    EXPECT_EQ(Duenios(d), (Reales{3, 4, 5}));
    EXPECT_EQ(Valores(d, 1), (Reales{5, 4, 2, V, 3}));
    EXPECT_EQ(Valores(d, 2), (Reales{3, 1, 5, 2, V}));
    EXPECT_EQ(Valores(d, 3), (Reales{4, 2.5f, 3.5f, 2, 3}));   // per case, the mean of the values it has
    EXPECT_EQ(d.Aeje(4, 0), 1);
    EXPECT_EQ(d.Aeje(4, 1), 1);
    EXPECT_EQ(Genera("YD 4,PG Media").Neje[4], "Media");
}

TEST_F(Generadores, NumericoRecodificaEscalaYBase) {
    struct Caso {
        const char* comando;
        Reales fila;
    } casos[] = {
        {"YD 4,E 5 1 * 0", {1, 0, 0, 0, 0}},     // the empty value takes the "*" value too
        {"YD 4,E 5 1", {1, 4, 2, V, 3}},
        {"YD 4,E - 9", {5, 4, 2, 9, 3}},
        {"YD 4,EF 2 1", {11, 9, 5, V, 7}},
        {"YD4/6", {5, 4, 2, V, 3}},              // the list right against the letter
    };
    for (const Caso& c : casos) {
        DatosEje d = Genera(c.comando);
        EXPECT_EQ(Valores(d, 1), c.fila) << c.comando;
    }
    // The base ":" stands for the list: a case with a value in it.
    DatosEje d = Genera("YD 8,R Con gasto(:)");
    EXPECT_EQ(d.Neje[1], "Con gasto");
    EXPECT_EQ(d.Feje[1], "8");
    EXPECT_EQ(Mascaras(d), (Textos{"11110", "00000", "11110"}));
    EXPECT_EQ(Valores(d, 1), (Reales{10, 20, 5, 40, 0}));   // outside the base: 0
}

TEST_F(Generadores, NumericoRechazos) {
    EXPECT_EQ(PrimerMensaje("YD 4,W 6"), "No puede haber un comando W en un eje YD");
    DatosEje d = Genera("YD 4 6,E 1 2 3");
    EXPECT_EQ(ui.UltimoMensaje(), "1 2 3 Debe tener un número par de valores");
    EXPECT_EQ(s.MensajeError, "");
    EXPECT_EQ(Etiquetas(d), (Textos{"TOTAL", "", "Nota marca A", "Nota marca B"}));
    EXPECT_EQ(Mascaras(d), (Textos{"00000", "00000", "00000", "00000"}));
}

TEST_F(Generadores, MetricoPuntuaItemsYNiveles) {
    DatosEje m = Genera("YM Marcas(3 5) Otra(7),E 1 100 2 0");
    ASSERT_EQ(s.MensajeError, "");
    EXPECT_EQ(Etiquetas(m), (Textos{"TOTAL", "", "Marcas", "Conoce marca A", "Conoce marca B", "Otra",
                                    "Conoce marca C"}));
    EXPECT_EQ(Duenios(m), (Reales{3, 4, 5, 6, 7}));
    EXPECT_EQ(Valores(m, 1), (Reales{50, 50, 100, 0, 100}));   // the mean of the scores it has
    EXPECT_EQ(Valores(m, 2), (Reales{100, 0, 100, V, 100}));
    EXPECT_EQ(Valores(m, 4), (Reales{100, 0, 100, 100, 100}));
    EXPECT_EQ(Mascaras(m)[3], "11111");
    // Nested levels: Total is the mean of A and B, not of the three items.
    DatosEje n = Genera("YM Total(A(3 5) B(7)),E 1 100 2 0,EF 0.5");
    EXPECT_EQ(Valores(n, 1), (Reales{37.5f, 12.5f, 50, 25, 50}));
    EXPECT_EQ(Valores(n, 2), (Reales{25, 25, 50, 0, 50}));
    // Cuts of the title.
    EXPECT_EQ(Genera("YM 4 6,E 1 1,CAT 1 4 12 12 3").Neje[3], "NotaA");
}

TEST_F(Generadores, MetricoConFormula) {
    DatosEje m = Genera("YM Total(A(3 5) B(7)),E 1 100 2 0,FORMU");
    EXPECT_EQ(m.Peje, "M Total(A(3 5) B(7)),formu promedio  1 4 (nomy=Total) promedio  1 2 (nomy=A) "
                      "promedio  1 (nomy=B) ,E 1 100 2 0,FORMU");
    EXPECT_EQ(Valores(m, 1), (Reales{V, V, V, V, V}));
    EXPECT_EQ(Valores(m, 3), (Reales{100, 0, 100, V, 100}));
    DatosEje f = Genera("YM Total(3 5),E 1 100,FORMU promedio 1 2");
    EXPECT_EQ(f.Peje, "M Total(3 5),E 1 100,FORMU promedio 1 2");
    EXPECT_EQ(Valores(f, 1), (Reales{V, V, V, V, V}));
}

TEST_F(Generadores, MetricoRechazos) {
    for (const auto& [comando, mensaje] : Rechazos{
        {"YM 3,W 4", "El subcomando W no puede estar en un eje M"},
        {"YM 3", "En un eje M es obligatorio especificar el subcomando E"},
        {"YM 3,E 1", "1 Debe tener un número par de valores"},
        {"YM A(3) 5) 7,E 1 1", "Paréntesis cerrado sin haber sido abierto\nA(3) 5)"},
        {"YM (3),E 1 1", "Falta nombre de nivel\n(3)"},
        {"YM 4,E 1 1,CAT 5 3", "Error en comando CAT\n3 es menor que 5"},
        // Levels left open are closed at the end without a message.
        {"YM A(B(3),E 1 1", ""},
    })
        EXPECT_EQ(PrimerMensaje(comando), mensaje);
    EXPECT_EQ(Genera("YM A(B(3),E 1 1").Elementos(), 5);
}

TEST_F(Generadores, ListaDeElementosConNiveles) {
    DatosEje l = Genera("X Hombres (1=1) [Jóvenes (2=1) Mayores (2=3)] Mujeres (1=2)");
    Lista(l, {"TOTAL", "Hombres", "Jóvenes", "Mayores", "Mujeres"}, {"+", "1=1", "2=1", "2=3", "1=2"},
          {"11111", "10100", "10000", "00100", "01011"});
    EXPECT_EQ(l.Aeje(1, 0), 0);
    EXPECT_EQ(l.Aeje(2, 0), 1);
    EXPECT_EQ(l.Aeje(3, 0), 2);
    EXPECT_EQ(l.Aeje(3, 1), 1);
    EXPECT_EQ(l.Aeje(3, 2), 2);
    EXPECT_EQ(l.Aeje(5, 0), 1);
    EXPECT_EQ(l.Weje.Alto, 0);   // no numeric rows
    EXPECT_EQ(ui.paneles[3], "Preparado");

    Lista(Genera("X Sexo (T) Hombres (1=1) A B (1=2) resto"), {"TOTAL", "Sexo", "Hombres", "A B"},
          {"+", "T", "1=1", "1=2"}, {"11111", "00000", "10100", "01011"});
    // An R clause without a value is still "TOTAL"; a piece without "(" holds for every case.
    Lista(Genera("X Casos),R "), {"TOTAL", "Casos)"}, {"+", ""}, {"11111", "11111"});
}

TEST_F(Generadores, ListaDeElementosEtiquetaGenerada) {
    DatosEje l = Genera("X @F (1=1+~2=2)");
    ASSERT_EQ(s.MensajeError, "");
    // (The label macros leave a blank behind each macro they resolve.)
    EXPECT_EQ(Recorta(l.Neje[2]), "Hombre +  No { Adulto }");
    EXPECT_EQ(Mascaras(l)[1], "10111");
    // Columns 3 and 5 share their code labels but not their titles: both are named.
    EXPECT_EQ(Recorta(Genera("X @f (3 5=1)").Neje[2]), "Sí / Sí");
    // With the same title as well, only the first is named.
    s.Proyecto.Estructura.TituloColumna[5] = s.Proyecto.Estructura.TituloColumna[3];
    EXPECT_EQ(Recorta(Genera("X @f (3 5=1)").Neje[2]), "Sí");
}

TEST_F(Generadores, ListaDeElementosRechazos) {
    for (const auto& [comando, mensaje] : Rechazos{
        {"X A (1=1)] B (1=2)] C (1=1)", "ANIDACION INCORRECTA DE FILTROS"},
        {"X A (1=1),R Base[ (+)", "NO SE PUEDE PONER UN [ EN EL PRIMER ELEMENTO"},
        {"X A (3=1) [B (4=5)],FLOTAR (3 4)(5 6)", "[B\nNO SE PUEDE PONER UN [ EN UN UNA FLOTACION"},
        // On a floating axis the first listed element may open a level.
        {"X [A (3=1)],FLOTAR (3 4)(5 6)", ""},
    })
        EXPECT_EQ(PrimerMensaje(comando), mensaje);
    DatosEje f = Genera("X [A (3=1)],FLOTAR (3 4)(5 6)");
    EXPECT_EQ(Mascaras(f)[1], "11101");   // A in either rotation
}

TEST_F(Generadores, ListaDeColumnas) {
    DatosEje p = Genera("YP 3 5 7(1)");
    Lista(p, {"TOTAL", "Conocimiento", "Conoce marca A", "Conoce marca B", "Conoce marca C"},
          {"+", "T", " 3=1", " 5=1", " 7=1"}, {"11111", "00000", "10101", "01100", "10111"});
    EXPECT_EQ(p.Aeje(5, 0), 1);

    EXPECT_EQ(Etiquetas(Genera("YP 3(1)8 12")).at(2), "marca");
    EXPECT_EQ(Etiquetas(Genera("YP 3(1)8")).at(2), "marca A");
    EXPECT_EQ(Etiquetas(Genera("YP 3(1)(1 5)")).at(2), "Conoce marca A");   // a cut in parentheses is not read
    EXPECT_EQ(Mascaras(Genera("YP 3()")).at(2), "11101");                  // no codes: not empty
    EXPECT_EQ(Mascaras(Genera("YP 5(1/2")).at(2), "11110");                // ")" left out
}

TEST_F(Generadores, ListaDeColumnasRechazos) {
    for (const char* c : {"YP 3 5", "YP 3(1)8 3", "YP 3(1)1 2 3"}) {
        Genera(c);
        EXPECT_EQ(ui.UltimoMensaje(), s.MensajeError) << c;
    }
    Genera("YP 3 5");
    EXPECT_EQ(s.MensajeError, "FALTAN VALORES EN P 3 5,T Conocimiento");
    Genera("YP 3(1)8 3");
    EXPECT_EQ(s.MensajeError.rfind("ERROR DE LIMITES EN P 3(1)8 3,", 0), 0u);
}

// Columns past every 16-bit column number (40000, -40000, 40 nines and
// 99999999999: past a 4-byte real, 1e300, 1E400: past a double) in the lists of
// every axis type are refused with the labels' message, never converted into
// some other column, the number told as the user wrote it; cuts of a label past
// every size stop at its end.
TEST_F(Generadores, NumerosFueraDeTodaColumnaSeRehusan) {
    const std::string nueves(40, '9');
    // "#" stands for the number.
    const std::string ejes[] = {"YN #",    "YS 3 #",         "YD #",         "YM Total(#),E 1 1",
                                "YP #(1)", "X @F (# 5=1)", "X @F (1 #=1)", "YS 3 5,NIV 1 10 2 20,VOL 4 #"};
    for (const std::string& eje : ejes)
        for (const std::string& numero : {std::string("40000"), std::string("-40000"), nueves, std::string("99999999999"),
                                          std::string("1e300"), std::string("1E400"), std::string("-1e400")}) {
            const std::string comando = Reemplaza(eje, "#", numero), mensaje = numero + ": Columna fuera de rango";
            ui.mensajes.clear();
            Genera(comando);
            EXPECT_EQ(ui.UltimoMensaje(), mensaje) << comando;
            EXPECT_EQ(s.MensajeError, mensaje) << comando;
        }
    EXPECT_EQ(Genera("YM 4 6,E 1 1,CAT 1 " + nueves).Neje[3], "Nota marca A");
    EXPECT_EQ(Genera("YM 4 6,E 1 1,CAT 6 " + nueves).Neje[3], "marca A");
    EXPECT_EQ(Genera("YM 4 6,E 1 1,CAT " + nueves + " " + nueves).Neje[3], "");
    EXPECT_EQ(Etiquetas(Genera("YP 3(1)8 " + nueves)).at(2), "marca A");
}

TEST_F(Generadores, TablaDeUnEjeNumericoPorUnaListaDeElementos) {
    // Nota B: Hombres (cases 1 and 3) 3 and 5; Mujeres (2, 4, 5) 1, 2 and none.
    // The general mean per case 4, 2.5, 3.5, 2, 3: Hombres 3.75, Mujeres 2.5.
    s.Constructor.EjeX = Genera("X Hombres (1=1) Mujeres (1=2)");
    s.Constructor.EjeY = Genera("YD 4 6,PG");
    ProcesaTabla(s);
    ASSERT_EQ(s.MensajeError, "");
    s.Tablas.PropiedadesTabla = ",BMD 12,DECM 2";
    ConstruyeTabla(s);
    const Celdas& c = s.Tablas.Cuadro.CeldasCuadro;
    // Row 3 the base; the title has no label and is not shown.
    EXPECT_EQ(c(1, 4, 1), "Nota marca A");
    EXPECT_EQ(c(1, 4, 2), "4\n3.50");
    EXPECT_EQ(c(1, 4, 4), "2\n3.50");
    EXPECT_EQ(c(1, 5, 2), "4\n2.75");
    EXPECT_EQ(c(1, 5, 3), "2\n4.00");
    EXPECT_EQ(c(1, 5, 4), "2\n1.50");
    EXPECT_EQ(c(1, 6, 3), "2\n3.75");
    EXPECT_EQ(c(1, 6, 4), "3\n2.50");
    EXPECT_EQ(c(0, 6, 4), "*T3");
}

} // namespace
} // namespace orva::prueba
