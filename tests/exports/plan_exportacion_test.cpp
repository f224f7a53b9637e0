// The reading of the export syntax that the SPSS exports share: the plan it
// builds (names, titles, missing values, recodes, labelled codes, rotations),
// and every refusal with its message, over the project EXPOR.
#include <gtest/gtest.h>

#include "exports/plan_exportacion.h"
#include "exports/spss_plan.h"
#include "proyecto_exportacion.h"
#include "tables/rotaciones.h"

namespace orva::prueba {
namespace {

class PlanExportacion : public ConProyectoExportacion {
protected:
    // Reads the plan of the boxes; true when it was accepted.
    bool Lee(const std::string& exportacion, const std::string& inicio = "") {
        Cajas(exportacion, inicio);
        plan = PlanSpss{};
        return LeePlanSpss(s, FormaExportacion{}, plan);
    }
    PlanSpss plan;
};

TEST_F(PlanExportacion, RechazosConSusMensajes) {
    const std::string largo(65, 'a');
    struct Caso {
        const char* sintaxis;
        std::string mensaje;
    } casos[] = {
        {"Y15", "Error de tipo \nY15"},
        {"Y 1\nYES 1", "Error de tipo \nYES 1"},
        {"Y 1/2", "En comandos Y e YA tiene que haber solamente una columna\nY 1/2"},
        {"YA CIUDAD/PUNTOS", "En comandos Y e YA tiene que haber solamente una columna\nYA CIUDAD/PUNTOS"},
        {"YA @N", "YA @N\nLas variables YA tienen que estar en la estructura"},
        {"YS 90", "YS 90\n90 Columna fuera de rango"},
        // Past every column a 16-bit number holds, past a 4-byte real, past a
        // double (read as 0): refused, the number told as written.
        {"YS 40000", "YS 40000\n40000 Columna fuera de rango"},
        {"YS -4294967296", "YS -4294967296\n-4294967296 Columna fuera de rango"},
        {"YS 1e39", "YS 1e39\n1e39 Columna fuera de rango"},
        {"YS 99999999999", "YS 99999999999\n99999999999 Columna fuera de rango"},
        {"YS 1e300", "YS 1e300\n1e300 Columna fuera de rango"},
        {"YS 3 1E400", "YS 3 1E400\n1E400 Columna fuera de rango"},
        {"Y 1,E 1=2", "Y 1,E 1=2\n1=2 \nEl subcomando E no existe \nTal vez quiso usar REC"},
        {"Y 1,REC 1=2 3", "Y 1,REC 1=2 3\n1 2 3\nEn el subcomando REC debe definirse una cantidad par de números"},
        {"Y 1,REC 1=a", "Y 1,REC 1=a\na\nEn el subcomando REC deben definirse sólo valores numéricos"},
        {"Y 1,VP 1/5", "Deben definirse 1, 2 o 3 valores perdidos\nY 1,VP 1/5"},
        {"Y 1\nY 1", "SEXO: Nombre duplicado\nY 1"},
        {"Y 1,NOM edad\nY EDAD", "EDAD: Nombre duplicado\nY EDAD"},
        {"NOMBRE ORD\nY 1", "1\rUn nombre no puede comenzar con un número"},
        {"Y 1,NOM a.b.", "a.b.\rUn nombre no puede terminar con un punto"},
        {"Y 1,NOM a b", "a b\rNombre con blancos"},
        {nullptr, largo + "\rUn nombre debe tener a lo sumo 64 letras\nY 1,NOM " + largo},
        {"ROTAR A (16 17) B (18)", "LA ROTACION 2 (18) TIENE 1 COLUMNAS\nLA ROTACION 1 TIENE 2 COLUMNAS"},
        {"ROTAR A (16) B (17 18),CR", "LA ROTACIÓN 2 DEBE SER LA PRIMERA,\nTIENE 2 COLUMNAS"},
        {"ROTAR marcas", "FALTA UNA LISTA DE COLUMNAS ENTRE PARÉNTESIS EN LA ROTACION\nmarcas"},
        {"ROTAR A (16 17", "FALTA CERRAR UN PARÉNTESIS EN LA ROTACION\nA (16 17"},
        // Phase by phase: the column fault of the second statement comes before the
        // missing values of the first.
        {"Y 1,VP 1/5\nY 1/2", "En comandos Y e YA tiene que haber solamente una columna\nY 1/2"},
    };
    for (const Caso& c : casos) {
        const std::string sintaxis = c.sintaxis ? c.sintaxis : "Y 1,NOM " + largo;
        EXPECT_FALSE(Lee(sintaxis)) << sintaxis;
        EXPECT_EQ(ui.UltimoMensaje(), c.mensaje) << sintaxis;
    }
}

TEST_F(PlanExportacion, LasClausulasSeBuscanPorSuClaveYLoDemasNoSeRechaza) {
    // A value ends at the next comma, and a piece that is no clause is left alone,
    // so that definition files written that way keep working.
    struct Caso {
        const char* sintaxis;
        std::string titulo;
        std::vector<float> recodificacion;
    } casos[] = {
        {"Y 1,T Edad, en años", "Edad", {}},
        {"Y 1,T Sexo, del entrevistado,REC 1=5", "Sexo", {1, 5}},
        {"Y 1,REC 1=5, 2=4", "Sexo del entrevistado", {1, 5}},
        {"Y 1,TIT Sexo", "Sexo del entrevistado", {}},
        {"Y 1,", "Sexo del entrevistado", {}},
        {"Y 1,LON 2", "Sexo del entrevistado", {}},
    };
    for (const Caso& c : casos) {
        ASSERT_TRUE(Lee(c.sintaxis)) << c.sintaxis << "\n" << ui.UltimoMensaje();
        ASSERT_EQ(plan.Variables.size(), 1u) << c.sintaxis;
        EXPECT_EQ(plan.Variables[0].Titulo, c.titulo) << c.sintaxis;
        EXPECT_EQ(plan.Variables[0].Recodificacion, c.recodificacion) << c.sintaxis;
    }
}

TEST_F(PlanExportacion, UnNombreDeSesentaYCuatroLetrasPasa) {
    EXPECT_TRUE(Lee("Y 1,NOM " + std::string(64, 'a'))) << ui.UltimoMensaje();
}

TEST_F(PlanExportacion, ElPlanDeLasVariables) {
    ASSERT_TRUE(Lee("NOMBRE PORD\n"
                    "Y 1\n"
                    "YS \"USA,VP 9 99,REC 1=2 2=1\n"
                    "YA CIUDAD,T Ciudad de origen\n"
                    "YB 4/6,NOM marcas\n"
                    "Y 7,T\n"
                    "Y @N"))
        << ui.UltimoMensaje();
    ASSERT_EQ(plan.Variables.size(), 6u);
    const auto& v = plan.Variables;
    EXPECT_EQ(v[0].Nombre, "P1");
    EXPECT_EQ(v[1].Nombre, "P2");
    EXPECT_EQ(v[3].Nombre, "marcas");
    EXPECT_EQ(v[5].Nombre, "P6");
    EXPECT_EQ(v[0].Clase, ClaseY);
    EXPECT_EQ(v[1].Clase, ClaseYS);
    EXPECT_EQ(v[2].Clase, ClaseYA);
    EXPECT_EQ(v[3].Clase, ClaseYB);
    EXPECT_EQ(v[1].Columnas, (std::vector<int16_t>{4, 5, 6}));
    EXPECT_EQ(v[5].Columnas, (std::vector<int16_t>{-9998}));
    EXPECT_EQ(v[3].CodigosEtiquetados, (std::vector<int16_t>{1, 2, 9}));
    EXPECT_EQ(v[0].Titulo, "Sexo del entrevistado");
    EXPECT_EQ(v[1].Titulo, "Marcas que usa");
    EXPECT_EQ(v[2].Titulo, "Ciudad de origen");
    EXPECT_EQ(v[4].Titulo, "");
    EXPECT_EQ(v[5].Titulo, "Caso Nº");
    EXPECT_EQ(v[1].ValoresPerdidos, " 9 99");
    EXPECT_EQ(v[1].Recodificacion, (std::vector<float>{1, 2, 2, 1}));
    EXPECT_EQ(Recodifica(v[1], 1), 2);
    EXPECT_EQ(Recodifica(v[1], 9), 9);
    EXPECT_EQ(s.Ventana.Cajas[3].SelLength, 0);
}

TEST_F(PlanExportacion, ReglasDeNombres) {
    struct Caso {
        const char* sintaxis;
        std::vector<std::string> nombres;
        std::vector<std::string> titulos;
    } casos[] = {
        {"Y 1\nY 7\nY 20", {"SEXO", "ENVASE", "PUNTOS"}, {"Sexo del entrevistado", "¿Le gustó l'envase?", "Puntaje"}},
        {"NOMBRE VCOL\nY 1\nY 20,NOM pts", {"V1", "pts"}, {"Sexo del entrevistado", "Puntaje"}},
        // A tab parts the words as a blank does.
        {"NOMBRE\tVCOL\nY\t1\nY\t20,NOM\tpts,T\tTotal", {"V1", "pts"}, {"Sexo del entrevistado", "Total"}},
        {"NOMBRE TITULO\nY 1\nY 2/3", {"Sexo", "Edad"}, {"Sexo del entrevistado", "Edad"}},
        {"NOMBRE TITULO-\nY 1\nY 2", {"Sexo", "Edad"}, {"del entrevistado", "Edad"}},
        {"Y @N\nY @W", {"Caso", "Peso"}, {"Caso Nº", "Peso"}},
    };
    for (const Caso& c : casos) {
        ASSERT_TRUE(Lee(c.sintaxis)) << c.sintaxis << "\n" << ui.UltimoMensaje();
        std::vector<std::string> nombres, titulos;
        for (const auto& v : plan.Variables) nombres.push_back(v.Nombre), titulos.push_back(v.Titulo);
        EXPECT_EQ(nombres, c.nombres) << c.sintaxis;
        EXPECT_EQ(titulos, c.titulos) << c.sintaxis;
    }
}

TEST_F(PlanExportacion, LaSeleccionEligeLasVariablesYLasGlobalesValenEnTodoElTexto) {
    Cajas("Y 1\nY 2\nNOMBRE QORD\nY 20", "NOMBRE PORD\nFILTRO SEXO=2", "Y 2", 3);
    ASSERT_TRUE(LeePlanSpss(s, FormaExportacion{}, plan)) << ui.UltimoMensaje();
    ASSERT_EQ(plan.Variables.size(), 1u);
    EXPECT_EQ(plan.Variables[0].Columnas, (std::vector<int16_t>{2}));
    EXPECT_EQ(plan.Variables[0].Nombre, "Q1");
    EXPECT_EQ(s.Sintaxis.FiltroTexto, "SEXO=2");
}

TEST_F(PlanExportacion, UnaCajaEnBlancoNoHaceNada) {
    Cajas("   ");
    s.MensajeError = "anterior";
    EXPECT_FALSE(LeePlanSpss(s, FormaExportacion{}, plan));
    EXPECT_TRUE(ui.mensajes.empty());
    EXPECT_EQ(s.MensajeError, "anterior");
}

TEST_F(PlanExportacion, RotacionesDelTextoYUnaSolaSinRotar) {
    ASSERT_TRUE(Lee("ROTAR Marca A (16 17) Marca B (18 19) Marcas\nY 16\nY @ROT")) << ui.UltimoMensaje();
    EXPECT_EQ(NumRotaciones(s), 2);
    EXPECT_EQ(s.Tablas.TablaRotaciones[2], (std::vector<int16_t>{0, 18, 19}));
    EXPECT_EQ(s.Tablas.EtiquetasRotacion, (std::vector<std::string>{" Marcas", "Marca A", "Marca B"}));
    EXPECT_EQ(plan.Variables[1].Titulo, " Marcas");

    // A shorter later rotation with CR: its missing slot reads as empty.
    ASSERT_TRUE(Lee("ROTAR A (16 17) B (18),CR\nY 16")) << ui.UltimoMensaje();
    EXPECT_EQ(s.Tablas.TablaRotaciones[2], (std::vector<int16_t>{0, 18, -2}));

    // Without ROTAR the export runs over one rotation, whatever a table left.
    s.Tablas.RotacionActual = 2;
    ASSERT_TRUE(Lee("Y 16")) << ui.UltimoMensaje();
    EXPECT_EQ(NumRotaciones(s), 1);
    EXPECT_EQ(s.Tablas.RotacionActual, 1);
}

TEST_F(PlanExportacion, ErrorEnElBloqueEdo) {
    EXPECT_FALSE(Lee("EDO\n1,AGR 3\nFINEDO\nY 1"));
    EXPECT_EQ(ui.UltimoMensaje().rfind("Problema en EDO: \r", 0), 0u) << ui.UltimoMensaje();
}

TEST_F(PlanExportacion, FormasDeOtrasExportaciones) {
    // The Excel data export: the kind is the first word, the list follows it, "!"
    // cuts the statement, and the refusal of T and E points to the new names.
    FormaExportacion forma;
    forma.CortaEnExclamacion = true;
    forma.ResuelveNombres = false;
    forma.PrefijoEdo = "PROBLEMA EN EDO: ";
    FormaLocales locales{false,
                         {"Y", "YA", "YS"},
                         "{E}\nLos comandos locales deben comenzar con Y (numéricas), YA (textuales)",
                         " ETI TIT REC NOM EXT MUL ",
                         {{"T", "La nueva versión del comando T es TIT"}, {"E", "La nueva versión del comando E es REC"}}};
    Cajas("Y P5 ! edad\nYA CIUDAD,TIT Ciudad\nFILTRO SEXO=1\nFILTRO SEXO=2");
    SentenciasExportacion sentencias;
    ASSERT_TRUE(PreparaSentencias(s, forma, sentencias)) << ui.UltimoMensaje();
    std::vector<EnunciadoLocal> l;
    ASSERT_TRUE(LeeEnunciadosLocales(s, sentencias, locales, l)) << ui.UltimoMensaje();
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0].Clase, "Y");
    EXPECT_EQ(l[0].Lista, "P5");
    EXPECT_EQ(l[1].Clase, "YA");
    EXPECT_EQ(l[1].Ordinal, 2);
    EXPECT_EQ(Subcomando(l[1], "TIT"), "Ciudad ");
    EXPECT_EQ(ValorGlobal(sentencias, "FILTRO "), "SEXO=2");
    bool hay = true;
    EXPECT_EQ(ValorGlobal(sentencias, "ROTAR ", &hay), "");
    EXPECT_FALSE(hay);

    Cajas("Y 1,T Sexo");
    ASSERT_TRUE(PreparaSentencias(s, forma, sentencias));
    EXPECT_FALSE(LeeEnunciadosLocales(s, sentencias, locales, l));
    EXPECT_EQ(ui.UltimoMensaje(), "Y 1,T Sexo\nT no es un subcomando válido\nLa nueva versión del comando T es TIT");
    Cajas("YB 1");
    ASSERT_TRUE(PreparaSentencias(s, forma, sentencias));
    EXPECT_FALSE(LeeEnunciadosLocales(s, sentencias, locales, l));
    EXPECT_EQ(ui.UltimoMensaje(), "YB 1\nLos comandos locales deben comenzar con Y (numéricas), YA (textuales)");

    // Its rotation refusals read in sentence case.
    EXPECT_FALSE(PreparaRotaciones(s, "A (16 17) B (18)", MensajesRotacion::Oracion));
    EXPECT_EQ(ui.UltimoMensaje(), "La rotación 2 (18) tiene 1 columnas\nLa rotación 1 tiene 2 columnas");
    EXPECT_FALSE(PreparaRotaciones(s, "A (16) B (17 18),CR", MensajesRotacion::Oracion));
    EXPECT_EQ(ui.UltimoMensaje(), "La rotación 2 debe ser la primera,\ntiene 2 columnas");

    // Names as that export gives them: special variables and temporaries by their own names.
    ReglaNombres propios{"", false, false, true};
    std::string nombre;
    EnunciadoLocal caso{"Y @N", "Y", "@N", 1};
    ASSERT_TRUE(NombraVariable(s, propios, caso, -9998, nombre));
    EXPECT_EQ(nombre, "Caso");
    ControlNombres control{false, false, {}};
    EXPECT_TRUE(CompruebaNombre(s, control, "a b", "Y 1"));
    EXPECT_TRUE(CompruebaNombre(s, control, "A B", "Y 2"));
}

// The codes the structure leaves without value, as the missing values of the
// syntax: up to three as they are, a range written by its bounds first with
// at most one code outside it, and nothing for codes no such form holds.
TEST(PerdidosSpss, FormasDeLosValoresPerdidos) {
    const std::pair<std::vector<float>, std::string> casos[] = {
        {{}, ""},
        {{9}, " 9"},
        {{-1, -2}, " -1 -2"},
        {{90, 99, 95, 98}, " 90 THRU 99"},
        {{99, 90, 95, 98, -1}, " 90 THRU 99, -1"},
        {{90, 99, 95, 98, -1, 200}, ""},
    };
    for (const auto& [codigos, texto] : casos) EXPECT_EQ(PerdidosSpss(codigos), texto) << texto;
}

} // namespace
} // namespace orva::prueba
