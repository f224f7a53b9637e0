// The navigation list built from tables syntaxes over the axis fixture project:
// the blocks written into the commands, the rows with their labels, colours and
// indentation, the options and parameters, and the failures that stop the build.
#include "tables/navegacion.h"
#include "tables/navegacion_filtros.h"

#include <algorithm>

#include "comun/memoria_prueba.h"
#include "platform/interaccion_guion.h"
#include "platform/texto.h"
#include "proyecto_ejes.h"

namespace orva::prueba {
namespace {

class Navegacion : public ConEjes {
protected:
    // Builds the list from an Inicio text and a Tablas text (LF lines), selecting
    // [desde, desde + largo) of the Tablas text.
    void Construye(const std::string& tablas, const std::string& inicio = "", long desde = 0, long largo = 0) {
        s.Ventana.Cajas[1].Text = Reemplaza(tablas, "\n", "\r\n");
        s.Ventana.Cajas[2].Text = Reemplaza(inicio, "\n", "\r\n");
        s.Ventana.Cajas[1].SelStart = desde;
        s.Ventana.Cajas[1].SelLength = largo;
        ui.mensajes.clear();
        GeneraMenuNavegacion(s);
    }
    // Column 1 of the rows that hold a command.
    std::vector<std::string> Comandos() const {
        std::vector<std::string> r;
        for (const FilaNavegacion& f : s.Tablas.Navegacion)
            if (!f.Comando.empty()) r.push_back(f.Comando);
        return r;
    }
    std::vector<std::string> EtiquetasFilas() const {
        std::vector<std::string> r;
        for (const FilaNavegacion& f : s.Tablas.Navegacion) r.push_back(EtiquetaConSangria(f));
        return r;
    }
};

TEST_F(Navegacion, FiltrosAnidadosEnLosComandosYLaSangria) {
    Construye("F P5=1 (Hombres)\nF EDAD=2\nX 5\nF\nXN 6\nF\n");
    ASSERT_EQ(s.MensajeError, "");
    const auto& f = s.Tablas.Navegacion;
    ASSERT_EQ(f.size(), 6u);   // four rows, the empty row after them, the closing empty row
    EXPECT_EQ(Comandos(), (std::vector<std::string>{"F P5=1 (Hombres)", "F EDAD=2",
                                                    "XN 5,F   P5=1 (Hombres)  EDAD=2 ( EDAD=2)",
                                                    "XN 6,F   P5=1 (Hombres)"}));
    // The text before the "(" is a filter's title; a bare condition is read as a list.
    EXPECT_EQ(EtiquetasFilas(), (std::vector<std::string>{" P5=1", "      Edad ", "           Conoce marca B ",
                                                          "      Nota marca B ", "", ""}));
    EXPECT_EQ((std::vector<int>{f[0].Sangria, f[1].Sangria, f[2].Sangria, f[3].Sangria}), (std::vector<int>{0, 5, 10, 5}));
    EXPECT_EQ(f[0].ColorTexto, ColorFiltroBase);
    EXPECT_EQ(f[2].ColorTexto, ColorEjeX);
    EXPECT_FALSE(f[2].Negrita);
}

TEST_F(Navegacion, FallasQueDetienenLaConstruccion) {
    struct Caso {
        const char* tablas;
        const char* inicio;
        const char* mensaje;
    } casos[] = {
        {"XN 1\nF\n", "", "FILTROS MAL ANIDADOS"},
        {"XN 1\n", "F\n", "FILTROS MAL ANIDADOS"},   // even from the Inicio box
        {"ROTAR 10/20\nFLOTAR 30/40\nXN 1\n", "", "ROTACION/FLOTACION NO CERRADA\nROTAR 10/20"},
        {"XN 1\nestructura 5\n", "", "El comando ESTRUCTURA fue desactivado en la versión 6.12.21"},
        {"CG G,TX Marcas\nY 3\nY 5\n", "", "GRILLA NO CERRADA (FALTA FG)\nCG G,TX Marcas"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tablas);
        s.Tablas.Navegacion.assign(1, FilaNavegacion{"previa", "XN 9"});
        Construye(c.tablas, c.inicio);
        EXPECT_EQ(s.MensajeError, c.mensaje);
        EXPECT_EQ(ui.UltimoMensaje(), c.mensaje);
        ASSERT_EQ(s.Tablas.Navegacion.size(), 1u);   // the list stays as it was
        EXPECT_EQ(s.Tablas.Navegacion[0].Comando, "XN 9");
    }
}

TEST_F(Navegacion, BloquesDeRotacionYFlotacion) {
    Construye("ROTAR 10/20\nXN 5!Mi tabla\nFLOTAR\nYN 6\nROTAR\nFLOTAR 30/40\nX 1\nFLOTAR\nXN 2\n");
    ASSERT_EQ(s.MensajeError, "");
    EXPECT_TRUE(ui.mensajes.empty());
    // "FLOTAR" closes only the (empty) floating block; the rotation stays open.
    EXPECT_EQ(Comandos(), (std::vector<std::string>{"XN 5,ROTAR 10/20", "YN 6,ROTAR 10/20", "XN 1,FLOTAR 30/40", "XN 2"}));
    EXPECT_EQ(s.Tablas.Navegacion[0].Etiqueta, " Mi tabla");

    // A block left open is told, and its tables keep the clause.
    Construye("ROTAR 10/20\nXN 5\n");
    EXPECT_EQ(s.MensajeError, "");
    EXPECT_EQ(ui.UltimoMensaje(), "ROTACION/FLOTACION NO CERRADA\nROTAR 10/20");
    EXPECT_EQ(Comandos(), (std::vector<std::string>{"XN 5,ROTAR 10/20"}));
}

TEST_F(Navegacion, GrillasTitulosYFilasDeBase) {
    Construye("CG G,TX Marcas\nY 3\n!Nota\nY 5\nFG\n!Resultados\n!!\n!\nT,XN 1,YN 2\nXN 1,R Votantes (2=1)\n"
              "XN 2,R TOTAL (+)\nYN 3\n");
    ASSERT_EQ(s.MensajeError, "");
    const auto& f = s.Tablas.Navegacion;
    ASSERT_EQ(f.size(), 12u);
    struct Fila {
        const char* etiqueta;
        const char* comando;
        int32_t color;
        bool titulo;
    } esperadas[] = {
        {" Nota", "T", -1, true},
        {" GRILLA", "G,TX Marcas,r,YN 3,YN 5", ColorTablaGrilla, false},
        {" Resultados", "T", -1, true},
        {"  ", "T", -1, true},                // "!!": a title with a blank label
        {" ", "", -1, false},                 // "!" alone: no label, no command
        {" TABLA", "T,XN 1,YN 2", ColorTablaGrilla, false},
        {" Votantes", "R Votantes (2=1)", ColorFiltroBase, false},
        {"      Sexo ", "XN 1,R Votantes (2=1)", ColorEjeX, false},   // indented under its base
        {" Edad ", "XN 2,R TOTAL (+)", ColorEjeX, false},            // a total base gives no row
        {" Conoce marca A ", "YN 3", -1, false},
    };
    for (size_t i = 0; i < std::size(esperadas); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(EtiquetaConSangria(f[i]), esperadas[i].etiqueta);
        EXPECT_EQ(f[i].Comando, esperadas[i].comando);
        EXPECT_EQ(f[i].ColorTexto, esperadas[i].color);
        EXPECT_EQ(f[i].Negrita, esperadas[i].titulo);
        EXPECT_EQ(f[i].ColorFondo, esperadas[i].titulo ? s.Ventana.ColorTitulo : -1);
    }
}

// A grid whose items stand inside filters, each with a label: the row's label
// is what follows the first item's "!", the later items with their filters'
// clauses, as the line written out reads. The clauses after that "!" were
// left out and their marks shown in the label.
TEST_F(Navegacion, GrillaDeEjesConEtiquetaDentroDeFiltros) {
    auto grilla = [this]() -> const FilaNavegacion& {
        const auto& f = s.Tablas.Navegacion;
        return *std::find_if(f.begin(), f.end(), [](const FilaNavegacion& r) { return r.Comando.starts_with("G,"); });
    };
    const std::string uno = "  SEXO=1 ( SEXO=1)", dos = "  SEXO=2 ( SEXO=2)";
    Construye("CG G,TX Marcas\nF SEXO=1\nY 3!Nota\nF SEXO=2\nY 5!Otra\nF\nF\nFG\n");
    ASSERT_EQ(s.MensajeError, "");
    EXPECT_EQ(ComandoDeFila(grilla()), "G,TX Marcas,r,YN 3,F " + uno);
    EXPECT_EQ(EtiquetaDeFila(grilla()), " Nota,YN 5,F " + uno + dos + "!Otra");
    // Forty items inside forty filters, the later clauses long enough to be kept apart.
    Construye("CG G,TX Marcas\n{F SEXO=1;Y 3!Nota;'1/40'}\nFG\n");
    ASSERT_EQ(s.MensajeError, "");
    std::string etiqueta = " Nota", clausula = uno;
    for (int k = 2; k <= 40; ++k) etiqueta += ",YN 3,F " + (clausula += uno) + "!Nota";
    EXPECT_EQ(ComandoDeFila(grilla()), "G,TX Marcas,r,YN 3,F " + uno);
    EXPECT_EQ(EtiquetaDeFila(grilla()), etiqueta);
}

TEST_F(Navegacion, OpcionesSalenDeTodoElTexto) {
    // "&P." statements read like "&" definitions; the tables syntax keeps them as parameters,
    // the later one for a column first.
    s.Tablas.ParametrosP = "viejo";
    Construye("XN 1\n&P.SEXO=R Conocen (3=1)\n&P.SEXO=R Compran (3=2)\nORIENTACION 1\nAVH 3,BMD 4\n", "IM 2\n", 0, 4);
    ASSERT_EQ(s.MensajeError, "");
    EXPECT_EQ(Comandos(), (std::vector<std::string>{"XN 1"}));   // only the selected line gives a row
    EXPECT_EQ(s.Tablas.ParametrosP, "\x01" "1 R Compran (3=2)\x01" "1 R Conocen (3=1)");
    EXPECT_EQ(s.Tablas.OpcionesGenerales,
              ",AVH 3,BMD 4 ,ORIENTACION 1 ,ORIENTACION 1 ,IM 2 " + OpcionesGeneralesIniciales);
}

TEST_F(Navegacion, SeleccionDentroDeUnFiltroYCajaVacia) {
    const std::string tablas = "F Hombres (1=1)\nXN 3\nXN 5\nF\n";
    Construye(tablas, "", static_cast<long>(tablas.find("XN 5") + 1), 0);   // caret only: the whole box
    EXPECT_EQ(Comandos().size(), 3u);
    Construye(tablas, "", static_cast<long>(Reemplaza(tablas, "\n", "\r\n").find("XN 5")), 2);
    EXPECT_EQ(Comandos(), (std::vector<std::string>{"XN 5,F   Hombres (1=1)"}));
    // An empty Tablas box: the Inicio statements give the rows.
    Construye("", "XN 1\n");
    EXPECT_EQ(Comandos(), (std::vector<std::string>{"XN 1"}));
    // No row at all: one row with a blank label, then the closing row.
    Construye("AVH 2\n");
    ASSERT_EQ(s.Tablas.Navegacion.size(), 2u);
    EXPECT_EQ(s.Tablas.Navegacion[0].Etiqueta, " ");
}

TEST_F(Navegacion, EtiquetasDeLasFilas) {
    struct Caso {
        const char* St;
        const char* comando;
        const char* etiqueta;
    } casos[] = {
        {"XN 5,T Edad del entrevistado!Edad", "XN 5,T Edad del entrevistado", "Edad"},
        {"XN 5,TY Zonas,T Regiones", "XN 5,TY Zonas,T Regiones", "Zonas "},
        {"XN 2,NIV 1 2 3 4", "XN 2,NIV 1 2 3 4", "Edad  Escenario: 1 2 3 4 "},
        {"XN 999", "XN 999", "999"},
        {"XP (P5=1) Hombres (T) (P5=2) Mujeres (T)", "XP (P5=1) Hombres (T) (P5=2) Mujeres (T)", "Hombres - Mujeres"},
        {"XP Hombres (T) (P5=1) Mujeres (t) (P5=2)", "XP Hombres (T) (P5=1) Mujeres (t) (P5=2)", "P Hombres - Mujeres"},
        {"XN 5,T,YN 6", "XN 5,T,YN 6", " "},
        {"T,XN 5,YN 6", "T,XN 5,YN 6", "TABLA"},
        {"G,TX Marcas,r,YN 5,YN 6", "G,TX Marcas,r,YN 5,YN 6", "GRILLA"},
        {"F Hombres (P5=1)", "F Hombres (P5=1)", "Hombres"},
        {"!Resultados generales", "", "Resultados generales"},
        {"XN 1!Letra @A65", "XN 1", "Letra A"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.St);
        std::string comando, etiqueta;
        GeneraEtiqueta(s, c.St, comando, etiqueta);
        EXPECT_EQ(comando, c.comando);
        EXPECT_EQ(etiqueta, c.etiqueta);
        EXPECT_EQ(s.MensajeError, "");
    }
}

TEST_F(Navegacion, LasEtiquetasSeTraducenPorPartes) {
    s.Ventana.Diccionario[0] = {"", "Sexo", "Edad"};
    s.Ventana.Diccionario[1] = {"", "Sex", "Age"};
    Construye("XN 1!Sexo. Edad\n");
    EXPECT_EQ(s.Tablas.Navegacion[0].Etiqueta, " Sex. Age");
}

// The progress of the two passes over the rows is written as often as its text
// changes: a list of 32,000 rows writes each percentage once, not once a row.
TEST_F(Navegacion, ElAvanceSeEscribeCuandoCambia) {
    struct Paneles : InteraccionGuion {
        std::vector<std::string> avance;
        void PanelEstado(int panel, const std::string& texto) override {
            if (panel == 4) avance.push_back(texto);
            InteraccionGuion::PanelEstado(panel, texto);
        }
    } paneles;
    s.UI = &paneles;
    Construye("T,X 1 '1/32000'\n");
    s.UI = &ui;
    ASSERT_EQ(s.MensajeError, "");
    ASSERT_EQ(s.Tablas.Navegacion.size(), 32002u);
    std::vector<std::string> porcentajes;
    for (const std::string& t : paneles.avance)
        if (t.ends_with('%')) porcentajes.push_back(t);
    EXPECT_LE(porcentajes.size(), 2u * 101);
    EXPECT_EQ(std::count(porcentajes.begin(), porcentajes.end(), "100%"), 1);   // the translation ends below it
    EXPECT_EQ(std::adjacent_find(porcentajes.begin(), porcentajes.end()), porcentajes.end());
    EXPECT_EQ(paneles.avance.back(), "");
}

// Each open filter indents the rows after it five blanks more: a row keeps the
// number, and the blanks are made as it is shown, as many as the place that
// shows it can show. Thousands of nested filters (a line writes 32,000) held a
// label of up to 32,767 blanks each, made and copied again: 1.4 GB at once.
TEST_F(Navegacion, LaSangriaDeMilesDeFiltrosAnidados) {
    const size_t antes = Vivo();
    ReiniciaPicoVivo();
    EXPECT_NO_THROW(Construye("F N'1/32000' (1=1)\nXN 1\n"));
    const size_t pico = PicoVivo() - antes;
    ASSERT_EQ(s.MensajeError, "");
    const auto& f = s.Tablas.Navegacion;
    ASSERT_EQ(f.size(), 32003u);   // 32,000 filter rows, the axis row, the empty row after them, the closing row
    EXPECT_LT(pico, 48u << 20);
    const struct {
        size_t fila;
        int32_t sangria;
        std::string etiqueta;
    } casos[] = {{0, 0, "N1"}, {6553, 32765, "N6554"}, {6554, 32770, "N6555"}, {31999, 159995, "N32000"}};
    for (const auto& k : casos) {
        EXPECT_EQ(f[k.fila].Sangria, k.sangria) << k.fila;
        EXPECT_EQ(f[k.fila].Etiqueta, " " + k.etiqueta) << k.fila;
        // Shown: as many blanks as asked for, up to the most a label ever held.
        EXPECT_TRUE(EtiquetaConSangria(f[k.fila], 40) ==
                    " " + std::string(std::min<size_t>(40, static_cast<size_t>(k.sangria)), ' ') + k.etiqueta);
        EXPECT_EQ(EtiquetaConSangria(f[k.fila]).size(),
                  1 + std::min<size_t>(kSangriaMaxima, static_cast<size_t>(k.sangria)) + k.etiqueta.size());
        // Where only a few characters are shown, they are the start of what is shown whole.
        for (size_t largo : {0u, 1u, 7u, 44u, 46u})
            EXPECT_EQ(EtiquetaConSangria(f[k.fila], 40, largo), EtiquetaConSangria(f[k.fila], 40).substr(0, largo));
    }
    EXPECT_EQ(f[32000].Sangria, 160000);
}

// An axis statement inside each of thousands of nested filters carries the
// clause of all of them: 16,000 of them wrote it out for each (7 GB for a
// line of 25 bytes). The rows share it, and each gives its command whole.
// Filters that close and open again at that depth share it too.
TEST_F(Navegacion, LosEjesDentroDeMilesDeFiltros) {
    // The clause of the first k filters.
    auto clausula = [](int desde, int hasta) {
        std::string r = ",F ";
        for (int i = desde; i <= hasta; ++i) r += "  N" + std::to_string(i) + " (1=1)";
        return r;
    };
    const size_t antes = Vivo();
    ReiniciaPicoVivo();
    FallaTrasBytes(256ll << 20);
    EXPECT_NO_THROW(Construye("{F N'1/16000' (1=1);X 1;}\n"));
    FallaTrasBytes(-1);
    const size_t pico = PicoVivo() - antes;
    ASSERT_EQ(s.MensajeError, "");
    const auto& f = s.Tablas.Navegacion;
    ASSERT_EQ(f.size(), 32002u);   // a filter row and an axis row each, the empty row after them, the closing row
    EXPECT_LT(pico, 48u << 20);
    for (int k : {1, 2, 40, 16000}) {
        const FilaNavegacion& eje = f[static_cast<size_t>(2 * k - 1)];
        EXPECT_TRUE(ComandoDeFila(eje) == "XN 1" + clausula(1, k)) << k;
        EXPECT_EQ(ComandoDeFila(eje, 12), ("XN 1" + clausula(1, k)).substr(0, 12)) << k;
    }
    // Written out where the clause is short.
    EXPECT_EQ(f[1].Comando, "XN 1,F   N1 (1=1)");
    // What the window shows of each row's command (its hidden column) is read
    // from the clause's start: it walked the thousands of blocks for each row
    // (gigabytes allocated in all, a second in the window).
    const std::string inicio = "XN 1" + clausula(1, 40);   // past what a row shows
    ASSERT_GT(inicio.size(), kLargoComandoMostrado);
    FallaTrasBytes(32ll << 20);
    for (size_t r = 0; r < f.size(); ++r) {
        // An axis row inside k filters; the other rows carry no clause kept apart.
        const bool eje = !f[r].Filtros.empty();
        ASSERT_TRUE(!eje || r % 2 == 1) << r;
        const std::string todo = eje ? ("XN 1" + clausula(1, std::min<int>(40, static_cast<int>(r + 1) / 2)))
                                     : ComandoDeFila(f[r]);
        for (size_t largo : {size_t{0}, size_t{5}, kLargoComandoMostrado})
            ASSERT_EQ(ComandoDeFila(f[r], largo), todo.substr(0, largo)) << r << " " << largo;
    }
    FallaTrasBytes(-1);

    Construye("{F N'1/8000' (1=1);}\n{F a (1=1);X 2;F;'1/6000'}\n");
    ASSERT_EQ(s.MensajeError, "");
    ASSERT_EQ(f.size(), 20002u);
    EXPECT_TRUE(ComandoDeFila(f[8001]) == "XN 2" + clausula(1, 8000) + "  a (1=1)");
    EXPECT_TRUE(ComandoDeFila(f[19999]) == ComandoDeFila(f[8001]));
}

// Nested filters whose text holds a label's sign or a title mark: the label of
// an axis row inside them is made of that text, so each statement carried the
// whole clause written out from the start, and the list held every statement
// and every label at once. The statements share the clause and are written out
// one at a time where their label is made; each row gives what it gave.
TEST_F(Navegacion, LosEjesDentroDeFiltrosConTitulos) {
    // The filters' text of the first k filters of "F a!b '1/n'" (the list adds the number).
    auto filtros = [](int k) {
        std::string r;
        for (int i = 1; i <= k; ++i) r += "  a!b " + std::to_string(i) + " ( a!b " + std::to_string(i) + ")";
        return r;
    };
    const struct {
        const char* caja;
        size_t filas;
        size_t bajo;   // bytes held at once, at most
    } casos[] = {
        // Before: 65 MB, and over a gigabyte for 6,000 (each label held the filters' text
        // from its "!" on): the labels now share it.
        {"{F a!b '1/1500';Y 3;}\n", 3002, 8u << 20},
        {"{F a!b '1/6000';Y 3;}\n", 12002, 24u << 20},
        // Inside a floating block, whose clause goes before that "!": before, over a gigabyte.
        {"FLOTAR 2\n{F a!b '1/6000';Y 3;}\nFLOTAR\n", 12002, 24u << 20},
        // Before: 46 MB, and 880 MB for 6,000 (each label held the texts of every
        // "(T)" around it, and each command the whole clause): the rows share them.
        {"{F a (T) '1/1500';XP (1=1) Hombres (T);}\n", 3002, 8u << 20},
        {"{F a (T) '1/6000';XP (1=1) Hombres (T);}\n", 12002, 24u << 20},
        // Inside a rotation block whose clause the label reads: before, 800 MB.
        {"ROTAR 1 (T)\n{F a (T) '1/6000';XP (1=1) Hombres (T);}\nROTAR\n", 12002, 24u << 20},
        {"ROTAR 10/20\n{F a (T) '1/6000';XP (1=1) Hombres (T);}\nROTAR\n", 12002, 24u << 20},
    };
    for (const auto& k : casos) {
        const size_t antes = Vivo();
        ReiniciaPicoVivo();
        Construye(k.caja);
        const size_t pico = PicoVivo() - antes;
        const auto& f = s.Tablas.Navegacion;
        ASSERT_EQ(f.size(), k.filas) << k.caja;
        EXPECT_LT(pico, k.bajo) << k.caja;
    }
    // The label begins after the first "!", inside the filters' text; the command
    // ends there, with the clause of a rotation or floating block.
    const auto& f = s.Tablas.Navegacion;
    for (const std::string bloque : {"", "FLOTAR 2", "ROTAR 1 (T)"}) {
        const std::string nido = "{F a!b '1/1500';Y 3;}\n";
        Construye(bloque.empty() ? nido : bloque + "\n" + nido + bloque.substr(0, bloque.find(' ')) + "\n");
        // Near where the clause is long enough to be kept apart, and far past it;
        // the start of a label read from what each block keeps, and past it.
        for (int k : {1, 2, 25, 26, 27, 40, 1500}) {
            const FilaNavegacion& eje = f[static_cast<size_t>(2 * k - 1)];
            const std::string escrito = "YN 3,F " + filtros(k);
            const size_t admiracion = escrito.find('!');
            const std::string etiqueta = " " + Recorta(escrito.substr(admiracion + 1));
            EXPECT_EQ(ComandoDeFila(eje), escrito.substr(0, admiracion) + (bloque.empty() ? "" : "," + bloque)) << k;
            EXPECT_TRUE(EtiquetaDeFila(eje) == etiqueta) << k;
            EXPECT_EQ(eje.EtiquetaFiltros.tramo != nullptr, k >= 40) << k;   // kept apart where the clause is long
            for (size_t largo : {0, 1, 40, 257, 300, 5000})
                EXPECT_EQ(EtiquetaDeFila(eje, largo), etiqueta.substr(0, largo)) << k << " " << largo;
            const std::string sangria = " " + std::string(static_cast<size_t>(eje.Sangria), ' ') + etiqueta.substr(1);
            EXPECT_EQ(EtiquetaConSangria(eje, 100000, 400), sangria.substr(0, 400)) << k;
        }
    }
    // A multiple's name in the filters is resolved in each statement written out,
    // one after another: the first that names no multiple is refused before the
    // others are written (each was, with the whole clause: 300 MB for 6,000).
    Construye("{F \"m\" (1=1) '1/2';X 1;}\n");
    ASSERT_FALSE(ui.mensajes.empty());
    const std::string rechazo = ui.mensajes.back().texto;
    const size_t antes = Vivo();
    ReiniciaPicoVivo();
    Construye("{F \"m\" (1=1) '1/6000';X 1;}\n");
    EXPECT_LT(PicoVivo() - antes, 16u << 20);
    ASSERT_FALSE(ui.mensajes.empty());
    EXPECT_EQ(ui.mensajes.back().texto, rechazo);
    // The "(T)" marks of the filters go into the label of a statement that
    // reads them: the piece before each mark, after the mark before it; a
    // rotation clause's mark reads on from the filters' last.
    for (const std::string bloque : {"", "ROTAR 1 (T)", "ROTAR 10/20", "FLOTAR 30/40 (T)"}) {
        const std::string nido = "{F a (T) '1/1500';XP (1=1) Hombres (T);}\n";
        Construye(bloque.empty() ? nido : bloque + "\n" + nido + bloque.substr(0, bloque.find(' ')) + "\n");
        ASSERT_EQ(f.size(), 3002u) << bloque;
        std::string etiqueta = " Hombres - ,F   a", clausula;
        for (int k = 1; k <= 1500; ++k) {
            clausula += "  a (T) " + std::to_string(k);
            const std::string marcada = bloque.find("(T)") == std::string::npos
                                            ? ""
                                            : " - " + std::to_string(k) + "," + bloque.substr(0, bloque.find(" (T)"));
            if (k > 1) etiqueta += " - " + std::to_string(k - 1) + "  a";
            if (k > 3 && k != 40 && k != 52 && k != 53 && k != 54 && k != 1500) continue;
            const FilaNavegacion& eje = f[static_cast<size_t>(2 * k - 1)];
            EXPECT_EQ(ComandoDeFila(eje), "XP (1=1) Hombres (T),F " + clausula + (bloque.empty() ? "" : "," + bloque))
                << bloque << " " << k;
            EXPECT_EQ(EtiquetaDeFila(eje), etiqueta + marcada) << bloque << " " << k;
            EXPECT_EQ(eje.EtiquetaFiltros.tramo != nullptr, clausula.size() > kFiltrosEnFila) << bloque << " " << k;   // where the clause is long
            for (size_t largo : {0, 1, 20, 257, 300, 5000})
                EXPECT_EQ(EtiquetaDeFila(eje, largo), (etiqueta + marcada).substr(0, largo)) << k << " " << largo;
            const std::string sangria = " " + std::string(static_cast<size_t>(eje.Sangria), ' ') + etiqueta.substr(1) + marcada;
            EXPECT_EQ(EtiquetaConSangria(eje, 100000, 400), sangria.substr(0, 400)) << k;
            EXPECT_EQ(EtiquetaConSangria(eje, 3), (" " + std::string(std::min(eje.Sangria, 3), ' ') + etiqueta.substr(1) + marcada)) << k;
        }
    }
}

// A short box whose brace blocks write a million statements after the line
// at the caret: the blocks, options and parameters of the whole text still
// apply, read where the preprocessor left the statements (a string each held
// some 40 MB more at once).
TEST_F(Navegacion, UnMillonDeInstruccionesSeLeenDondeEstan) {
    const std::string tablas = "F Hombres (1=1)\nROTAR 10/20\nXN 5\nROTAR\nF\n{{'1/1000'X;}'1/1000'}\nAVH 3\n&P.1=R x\n";
    const size_t caret = Reemplaza(tablas, "\n", "\r\n").find("XN 5");
    const size_t antes = Vivo();
    ReiniciaPicoVivo();
    Construye(tablas, "", static_cast<long>(caret), 5);
    const size_t pico = PicoVivo() - antes;
    ASSERT_EQ(s.MensajeError, "");
    EXPECT_EQ(Comandos(), (std::vector<std::string>{"XN 5,F   Hombres (1=1),ROTAR 10/20"}));
    EXPECT_EQ(s.Tablas.OpcionesGenerales, ",AVH 3 " + OpcionesGeneralesIniciales);
    EXPECT_EQ(s.Tablas.ParametrosP, "\x01" "1 R x");
    EXPECT_LT(pico, 16u << 20);

    // A filter closed there with none open is still found, and so is the removed command.
    Construye(tablas + "F\n", "", static_cast<long>(caret), 5);
    EXPECT_EQ(s.MensajeError, "FILTROS MAL ANIDADOS");
    Construye(tablas + "{{'1/1000'X;}'1/9';ESTRUCTURA}", "", static_cast<long>(caret), 5);
    EXPECT_EQ(s.MensajeError, "El comando ESTRUCTURA fue desactivado en la versión 6.12.21");
}

// The caret on a line inside a named block: the marks go with its definition,
// and the selection runs from the first statement to the last, a million of
// them here. Those that give no row go through as their number (a string each
// for the selection, the grid blocks and the base rows held 150 MB at once);
// the progress still counts every one.
TEST_F(Navegacion, UnaSeleccionHastaElFinalDeUnMillon) {
    struct Paneles : InteraccionGuion {
        std::vector<std::string> avance;
        void PanelEstado(int panel, const std::string& texto) override {
            if (panel == 4 && texto.ends_with('%')) avance.push_back(texto);
            InteraccionGuion::PanelEstado(panel, texto);
        }
    } paneles;
    s.UI = &paneles;
    const std::string tablas = "CB A\nT,X 1\nFB\n{{'1/1000'X;}'1/1000'}\nXN 3\n";
    const size_t antes = Vivo();
    ReiniciaPicoVivo();
    Construye(tablas, "", static_cast<long>(Reemplaza(tablas, "\n", "\r\n").find("T,X 1")), 5);
    const size_t pico = PicoVivo() - antes;
    s.UI = &ui;
    ASSERT_EQ(s.MensajeError, "");
    EXPECT_EQ(Comandos(), (std::vector<std::string>{"XN 3"}));
    EXPECT_LT(pico, 16u << 20);
    // 0% to 100% of the 1,001,001 statements, each once, as the rows' pass
    // tells them; then the translation's.
    ASSERT_GE(paneles.avance.size(), 101u);
    for (int p = 0; p <= 100; ++p) EXPECT_EQ(paneles.avance[static_cast<size_t>(p)], std::to_string(p) + "%");
}

// Option and parameter statements that brace blocks write by the ten thousand
// go in newest first, each once: every one went in front of all those before
// it, gigabytes copied in all (the run is refused past 256 MB of allocations).
TEST_F(Navegacion, OpcionesYParametrosEscritosPorMiles) {
    const std::string tablas = "XN 1\n{{O'1/1000';}'1/40'}\n{{&P.1=R'1/100';}'1/200'}\n";
    std::string opciones, parametros;
    for (int copia = 40; copia >= 1; --copia)
        for (int i = 1000; i >= 1; --i) opciones += ",O" + std::to_string(i) + " ";
    for (int copia = 200; copia >= 1; --copia)
        for (int i = 100; i >= 1; --i) parametros += "\x01" "1 R" + std::to_string(i);
    FallaTrasBytes(256ll << 20);
    EXPECT_NO_THROW(Construye(tablas, "", 0, 4));
    FallaTrasBytes(-1);
    ASSERT_EQ(s.MensajeError, "");
    EXPECT_EQ(Comandos(), (std::vector<std::string>{"XN 1"}));
    // Compared whole, told short: a text of 40,000 clauses.
    EXPECT_EQ(s.Tablas.OpcionesGenerales.size(), opciones.size() + OpcionesGeneralesIniciales.size());
    EXPECT_TRUE(s.Tablas.OpcionesGenerales == opciones + OpcionesGeneralesIniciales);
    EXPECT_EQ(s.Tablas.ParametrosP.size(), parametros.size());
    EXPECT_TRUE(s.Tablas.ParametrosP == parametros);
}

} // namespace
} // namespace orva::prueba
