// Structures as users write them, drawn at random in both dialects and up to
// 32,767 columns: the text the shift would write loads back to the same arrays,
// and a shift moves every array by its columns.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>

#include "exports/lista_variables.h"
#include "platform/texto.h"
#include "project/desplazamiento.h"
#include "project/estructura_canonica.h"
#include "proyecto_comun.h"

namespace orva::prueba::aleatoria {
namespace {

// Words of titles and labels: accents, escapes, "@" that no macro reads, "="
// (not in a NOMBRES label, where it starts a code).
const char* const kPalabras[] = {"Sí",  "No",       "niño",     "Gasto",    "mensual", "de",         "la",
                                 "(otra)", "50%",   "a/b",      "x-y",      "1,5",     "¿Cuál?",     "#3",
                                 "!",   "P\\&G",    "Don\\'t",  "uno\\;dos", "@Tabaco", "c@tiendas.es", "ÿ"};

class Generador {
public:
    // Wide records get gaps between their variables, so that the text reaches
    // their last columns within the statements it may have.
    Generador(uint32_t semilla, int columnas, bool nombres)
        : r_(semilla), n_(columnas), nombres_(nombres), salto_(columnas > 2000 ? columnas / 1500 : 0) {}

    std::string Texto() { return nombres_ ? Nombres() : Columnas(); }

private:
    std::mt19937 r_;
    int n_;
    bool nombres_;
    int salto_;
    std::string t_;
    int lineas_ = 0;
    int nombresDados_ = 0;
    std::vector<std::pair<int, int>> sueltas_;   // start and width of the single variables
    std::string seccionLon_, seccionLis_;

    static constexpr int kLineas = 12000;   // well within the statements a text may have

    int Entre(int a, int b) { return std::uniform_int_distribution<int>(a, b)(r_); }
    bool Azar(int porciento) { return Entre(1, 100) <= porciento; }
    void Linea(const std::string& x) {
        t_ += x + "\r\n";
        ++lineas_;
    }

    std::string Libre(int maximo, bool igual = true) {
        std::string r;
        for (int k = Entre(1, maximo); k > 0; --k) {
            std::string p = kPalabras[Entre(0, std::size(kPalabras) - 1)];
            if (nombres_ && Azar(10)) p += "\tz";
            if (!igual && p.find('=') != std::string::npos) continue;
            r += (r.empty() ? "" : " ") + p;
        }
        return r.empty() ? "x" : r;
    }
    std::string Nombre() {
        std::string n = (Azar(20) ? "NIÑO" : "V") + std::to_string(++nombresDados_);
        if (nombres_ && Azar(10)) n += "\tb";
        return n;
    }
    // A code token that gives a field of width w: zero-padded digits, or a letter.
    std::string Token(int w, int& valor) {
        if (w == 1) {
            const char* tokens[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "X", "Y"};
            const int i = Entre(0, 11);
            valor = i < 9 ? i + 1 : 10 + (i - 9);
            return tokens[i];
        }
        valor = Entre(1, w >= 4 ? 9999 : (w == 3 ? 999 : 99));
        std::string d = std::to_string(valor);
        return std::string(static_cast<size_t>(w) - d.size(), '0') + d;
    }
    std::string Rango() {
        const char* rangos[] = {"1/5 9", "1 2 3", "-", "X Y", "0/99", "1/3 7/8 -"};
        return rangos[Entre(0, 5)];
    }
    std::string Ppd() {
        const char* ppd[] = {"1, 2", "a,b", "x", "1,  2, 3"};
        return ppd[Entre(0, 3)];
    }

    // Category lines of a field of width w, each code once.
    void Categorias(int w) {
        std::set<int> vistos;
        for (int k = Entre(1, 6); k > 0; --k) {
            int valor = 0;
            const std::string token = Token(w, valor);
            if (!vistos.insert(valor).second) continue;
            Linea(token + " " + Libre(4));
        }
    }

    // One variable of the column dialect at column c, whose field is w wide.
    void Definicion(int c, int w, bool categorias, bool lon) {
        Linea("-" + std::to_string(c) + (Azar(85) ? " " + Libre(5) : ""));
        if (Azar(70)) Linea("NOM " + Nombre());
        if (Azar(20)) Linea("NUM " + Rango());
        if (Azar(15)) Linea("PPD " + Ppd());
        if (lon) Linea("LON " + std::to_string(w));
        if (categorias) Categorias(w);
        if (lon && Azar(15)) Linea("|" + Libre(2));
    }

    std::string Columnas() {
        Linea("-0 " + Libre(6));
        int c = 1;
        while (lineas_ < kLineas) {
            c += (Azar(30) ? Entre(1, 3) : 0) + (salto_ > 0 ? Entre(0, salto_) : 0);
            const int tipo = Entre(1, 100);
            int w = Azar(60) ? 1 : Entre(2, 4);
            if (tipo <= 45) {   // a single variable
                if (c + w - 1 > n_) break;
                const bool categorias = Azar(70);
                Definicion(c, w, categorias, !categorias ? w > 1 || Azar(30) : Azar(10));
                sueltas_.emplace_back(c, w);
            } else if (tipo <= 60) {   // a multiple, its list in its block or in the list section
                w = std::min(w, 2);
                const int k = Entre(2, 5);
                if (c + k * w - 1 > n_) break;
                std::string lista = std::to_string(c);
                if (w == 1 && Azar(50)) lista += "/" + std::to_string(c + k - 1);
                else
                    for (int j = 1; j < k; ++j) lista += " " + std::to_string(c + j * w);
                Definicion(c, w, true, false);
                if (Azar(70)) Linea("LIS " + lista);
                else seccionLis_ += lista + "\r\n";
                w *= k;
            } else if (tipo <= 70) {   // a group that takes its mother's codes and width
                const int k = Entre(2, 4);
                if (c + k * w - 1 > n_) break;
                Linea("-TOMA " + std::to_string(c));
                Definicion(c, w, true, false);
                for (int j = 1; j < k; ++j) Linea("-" + std::to_string(c + j * w) + " " + Libre(3));
                Linea("-TOMA");
                w *= k;
            } else if (tipo <= 80 && !sueltas_.empty()) {   // one that takes an earlier variable's codes
                const auto [m, ancho] = sueltas_[static_cast<size_t>(Entre(0, static_cast<int>(sueltas_.size()) - 1))];
                w = ancho;
                if (c + w - 1 > n_) break;
                Linea("-" + std::to_string(c) + " " + Libre(3));
                Linea("=" + std::to_string(m));
            } else {   // a field that no definition opens, given its width
                w = Entre(2, 4);
                if (c + w - 1 > n_) break;
                seccionLon_ += std::to_string(c) + " " + std::to_string(w) + "\r\n";
            }
            c += w;
            if (Azar(3)) Secciones();
        }
        Secciones();
        return t_;
    }

    void Secciones() {
        if (!seccionLis_.empty()) t_ += "-LIS\r\n" + seccionLis_;
        if (!seccionLon_.empty()) t_ += "-LON\r\n" + seccionLon_;
        seccionLis_.clear();
        seccionLon_.clear();
    }

    std::string Pares() {
        std::string r;
        std::set<int> vistos;
        for (int k = Entre(1, 6); k > 0; --k) {
            const int valor = Entre(1, 9999);
            if (!vistos.insert(valor).second) continue;
            r += (r.empty() ? "" : " ") + std::to_string(valor) + "=" + (Azar(25) ? "" : Libre(3, false));
        }
        return r;
    }
    // The attribute statements of NOMBRES, for the current column or as defaults.
    void Atributos(bool defectos) {
        if (Azar(30)) Linea("TIT " + Libre(5));
        if (Azar(defectos ? 10 : 30)) Linea((defectos && Azar(50) ? "CAT.D " : "CAT ") + Pares());
        if (Azar(defectos ? 5 : 15)) Linea((defectos && Azar(50) ? "NUM.D " : "NUM ") + Rango());
        if (Azar(defectos ? 5 : 15)) Linea((defectos && Azar(50) ? "PPD.D " : "PPD ") + Ppd());
        if (defectos && Azar(3)) Linea("CAT.D");
    }

    std::string Nombres() {
        Linea("-0 " + Libre(6));
        std::vector<std::string> nombres;
        int c = 1;
        while (lineas_ < kLineas) {
            c += (Azar(30) ? Entre(1, 3) : 0) + (salto_ > 0 ? Entre(0, salto_) : 0);
            const int w = Azar(60) ? 1 : Entre(2, 4);
            if (c + w - 1 > n_) break;
            const std::string columna = std::to_string(c);
            const int forma = Entre(1, 3);
            Linea("COL " + columna +
                  (forma == 1 && w == 1 ? "" : forma == 2 ? "(" + std::to_string(w) + ")" : "/" + std::to_string(c + w - 1)));
            nombres.push_back(Nombre());
            Linea("NOM " + nombres.back());
            Atributos(true);
            c += w;
        }
        if (!nombres.empty() && Azar(70)) {
            Linea("NOMBRES");
            for (int k = Entre(1, 40); k > 0; --k) {
                std::string& nombre = nombres[static_cast<size_t>(Entre(0, static_cast<int>(nombres.size()) - 1))];
                Linea("NOM " + nombre);
                Atributos(false);
                if (Azar(10)) Linea("NOM.N " + (nombre = Nombre()));
            }
        }
        return t_;
    }
};

// The first column where two structures differ, or success.
::testing::AssertionResult Iguales(const EstructuraColumnas& a, const EstructuraColumnas& b) {
    if (a.ColumnasConNombre != b.ColumnasConNombre) return ::testing::AssertionFailure() << "defined columns";
    if (a.TituloColumna.size() != b.TituloColumna.size()) return ::testing::AssertionFailure() << "size";
    if (a.TituloColumna[0] != b.TituloColumna[0]) return ::testing::AssertionFailure() << "general title";
    for (size_t c = 1; c < a.TituloColumna.size(); ++c) {
        // A list the list section gave ends in a blank that no statement keeps.
        const std::string textos[][2] = {{a.TituloColumna[c], b.TituloColumna[c]},
                                          {a.RangoColumna[c], b.RangoColumna[c]},
                                          {a.CodigosColumna[c], b.CodigosColumna[c]},
                                          {a.EtiquetasCodigos[c], b.EtiquetasCodigos[c]},
                                          {Recorta(a.ListaMenciones[c]), Recorta(b.ListaMenciones[c])},
                                          {a.PpdColumna[c], b.PpdColumna[c]},
                                          {a.NombreColumna[c], b.NombreColumna[c]}};
        for (const auto& t : textos)
            if (t[0] != t[1]) return ::testing::AssertionFailure() << "column " << c << ": " << t[0] << " / " << t[1];
        const int16_t numeros[][2] = {{a.ColumnaMadre[c], b.ColumnaMadre[c]},
                                      {a.LongitudColumna[c], b.LongitudColumna[c]},
                                      {a.GrupoMultiple[c], b.GrupoMultiple[c]},
                                      {a.InicioPregunta[c], b.InicioPregunta[c]}};
        for (const auto& x : numeros)
            if (x[0] != x[1]) return ::testing::AssertionFailure() << "column " << c << ": " << x[0] << " / " << x[1];
    }
    return ::testing::AssertionSuccess();
}

// `despues` is `antes` moved d columns to the right: every array at c + d holds
// what it held at c (columns d more), the variables named with the prefix (by
// their column when they had no name); a mention of a multiple that had no
// name may take the one its multiple now has.
::testing::AssertionResult Desplazada(const EstructuraColumnas& antes, const EstructuraColumnas& despues, int d,
                                      const std::string& prefijo) {
    std::vector<int16_t> inicios{0};
    std::set<size_t> definidas;
    for (size_t i = 1; i < antes.ColumnasConNombre.size(); ++i) {
        inicios.push_back(static_cast<int16_t>(antes.ColumnasConNombre[i] + d));
        definidas.insert(static_cast<size_t>(antes.ColumnasConNombre[i]));
    }
    if (despues.ColumnasConNombre != inicios) return ::testing::AssertionFailure() << "defined columns";
    if (despues.TituloColumna[0] != antes.TituloColumna[0]) return ::testing::AssertionFailure() << "general title";
    auto mas = [d](int16_t c) { return c == 0 ? 0 : c + d; };
    for (size_t c = 1; c < antes.TituloColumna.size(); ++c) {
        const size_t n = c + static_cast<size_t>(d);
        const bool iguales =
            despues.TituloColumna[n] == antes.TituloColumna[c] && despues.ColumnaMadre[n] == mas(antes.ColumnaMadre[c]) &&
            despues.RangoColumna[n] == antes.RangoColumna[c] && despues.CodigosColumna[n] == antes.CodigosColumna[c] &&
            despues.EtiquetasCodigos[n] == antes.EtiquetasCodigos[c] &&
            despues.LongitudColumna[n] == antes.LongitudColumna[c] &&
            despues.ListaMenciones[n].empty() == antes.ListaMenciones[c].empty() &&
            despues.GrupoMultiple[n] == mas(antes.GrupoMultiple[c]) && despues.PpdColumna[n] == antes.PpdColumna[c] &&
            despues.InicioPregunta[n] == antes.InicioPregunta[c];
        if (!iguales) return ::testing::AssertionFailure() << "column " << c << " (now " << n << ")";
        const std::string& viejo = antes.NombreColumna[c];
        const std::string nombre =
            definidas.count(c) ? prefijo + (viejo.empty() ? std::to_string(c) : viejo) : viejo.empty() ? "" : prefijo + viejo;
        if (despues.NombreColumna[n] != nombre && !(nombre.empty() && !definidas.count(c)))
            return ::testing::AssertionFailure() << "name of column " << c << ": " << despues.NombreColumna[n];
    }
    return ::testing::AssertionSuccess();
}

// What the column form of the structure text holds of `e`: a blank for each
// TAB (the column dialect reads one so), no code without a label, no blank
// after a comma of a PPD text.
EstructuraColumnas FormaDeColumnas(EstructuraColumnas e) {
    auto sinTab = [](std::string& t) { std::replace(t.begin(), t.end(), '\t', ' '); };
    for (size_t c = 1; c < e.TituloColumna.size(); ++c) {
        sinTab(e.TituloColumna[c]);
        sinTab(e.NombreColumna[c]);
        std::string& ppd = e.PpdColumna[c];
        while (ppd.find(", ") != std::string::npos) ppd = Reemplaza(ppd, ", ", ",");
        const std::vector<std::string> codigos = Divide(e.CodigosColumna[c], "\x01");
        const std::vector<std::string> etiquetas = Divide(e.EtiquetasCodigos[c], "\x01");
        e.CodigosColumna[c].clear();
        e.EtiquetasCodigos[c].clear();
        for (size_t k = 1; k < codigos.size(); ++k) {
            if (etiquetas[k].empty()) continue;
            e.CodigosColumna[c] += "\x01" + codigos[k];
            e.EtiquetasCodigos[c] += "\x01" + etiquetas[k];
            sinTab(e.EtiquetasCodigos[c]);
        }
    }
    return e;
}

class EstructuraAleatoria : public ConEncue {
protected:
    void Carga(const std::string& texto) {
        EscribeArchivo(p / "ENCUER.QDX", texto);
        ui.mensajes.clear();
        CargaEstructura(s);
        ASSERT_EQ(s.MensajeError, "") << texto.substr(0, 2000);
        EXPECT_TRUE(ui.mensajes.empty()) << ui.UltimoMensaje();
    }

    // The structure drawn from `semilla`, loaded on `columnas` columns: its
    // rewritten text loads back to it, and, when `desplazamiento` is not 0, the
    // shift by that many columns moves it.
    void Prueba(uint32_t semilla, int columnas, bool nombres, int desplazamiento) {
        const std::string texto = Generador(semilla, columnas, nombres).Texto();
        SCOPED_TRACE(::testing::Message() << "semilla " << semilla << (nombres ? " NOMBRES " : " columnas ") << columnas);
        if (desplazamiento != 0) {
            AbreConColumnas(columnas, texto);
        } else {
            // Past the 32,000 columns of a project's header: the compiler alone,
            // in a project stamped so that a NOMBRES text is not asked about.
            s.Proyecto.NumColumnas = static_cast<float>(columnas);
            s.Proyecto.VersionProyecto = "6.12.48.1";
            Carga(texto);
        }
        const EstructuraColumnas antes = s.Proyecto.Estructura;
        ASSERT_GT(antes.ColumnasConNombre.size(), 1u) << texto.substr(0, 2000);
        std::string canonica;
        ASSERT_EQ(EstructuraQueCarga(s, antes, columnas, 0, canonica), "") << texto.substr(0, 2000);
        Carga(canonica);
        ASSERT_TRUE(Iguales(antes, s.Proyecto.Estructura)) << texto.substr(0, 3000) << "\n----\n" << canonica.substr(0, 3000);
        if (desplazamiento == 0) return;

        const std::string prefijo = semilla % 3 == 0 ? "" : semilla % 3 == 1 ? "D" : "Ñ_";
        ui.textos = {std::to_string(desplazamiento), prefijo};
        DesplazaColumnas(s);
        ASSERT_TRUE(ui.mensajes.empty()) << ui.UltimoMensaje();
        EXPECT_TRUE(Desplazada(antes, s.Proyecto.Estructura, desplazamiento, prefijo));
        const EstructuraColumnas desplazada = s.Proyecto.Estructura;
        Abre(p);
        ASSERT_EQ(s.MensajeError, "");
        EXPECT_TRUE(Iguales(desplazada, s.Proyecto.Estructura));
    }
};

TEST_F(EstructuraAleatoria, VuelveIgualYSeDesplaza) {
    std::mt19937 r(20260);
    for (uint32_t semilla = 1; semilla <= 64; ++semilla) {
        const int columnas = std::uniform_int_distribution<int>(30, 400)(r);
        Prueba(semilla, columnas, semilla % 2 == 0, semilla % 4 < 2 ? static_cast<int>(semilla % 37) + 1 : 0);
        if (HasFatalFailure()) return;
    }
}

// UTILITARIOS > Archivo S.QDX para Quantum on structures of both dialects: the
// file, loaded as the structure, gives back all that the column form holds,
// and the command says nothing when that is the whole structure, and else names
// the first column that the file does not give back whole.
TEST_F(EstructuraAleatoria, ElArchivoParaQuantumGuardaLoQueCabeYNombraElResto) {
    int nombradas = 0;
    for (uint32_t semilla = 101; semilla <= 140; ++semilla) {
        const bool nombres = semilla % 2 == 0;
        const std::string texto = Generador(semilla, 300, nombres).Texto();
        SCOPED_TRACE(::testing::Message() << "semilla " << semilla << (nombres ? " NOMBRES" : " columnas"));
        AbreConColumnas(300, texto);
        const EstructuraColumnas antes = s.Proyecto.Estructura;
        const EstructuraColumnas cabe = FormaDeColumnas(antes);
        ui.mensajes.clear();
        GrabaArchivoQuantum(s);
        ASSERT_EQ(s.MensajeError, "");
        const std::string dicho = ui.mensajes.empty() ? "" : ui.mensajes.back().texto;
        EXPECT_LE(ui.mensajes.size(), 1u);
        Carga(LeeTodo(p / "ENCUES.QDX"));
        ASSERT_TRUE(Iguales(cabe, s.Proyecto.Estructura)) << texto.substr(0, 3000);
        const ::testing::AssertionResult entera = Iguales(antes, cabe);
        if (entera) {
            EXPECT_EQ(dicho, "");
            continue;
        }
        ++nombradas;
        // Iguales says "column <c>: ...".
        const std::string primera = entera.message();
        const std::string columna = primera.substr(7, primera.find(':') - 7);
        EXPECT_NE(dicho.find(":\nColumna " + columna + ": "), std::string::npos) << primera << "\n" << dicho;
    }
    // Most NOMBRES structures hold a TAB or a code without a label.
    EXPECT_GT(nombradas, 10);
}

TEST_F(EstructuraAleatoria, MilesDeColumnas) {
    // The record at its largest, and the largest a shift may still lengthen.
    Prueba(7001, 32767, false, 0);
    Prueba(7002, 31950, true, 50);
}

} // namespace
} // namespace orva::prueba::aleatoria
