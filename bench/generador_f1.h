// Short Tablas boxes (under 1 KB) for F1: the texts of the kinds that wrote
// hundreds of thousands of statements of other kinds, and a generator of
// random boxes that writes every kind of statement inside brace runs and
// around them (EDO/FINEDO, empty statements, "&" variables, PB/CB/FB and
// 'B', filters nested by lists and by braces, a multiple's name after a
// double quote in them, options, ROTAR/FLOTAR, continuations, titles, grids
// over nested filters), with the list at the start, in the middle
// or at the end of a block's body. Each box comes with where F1 is pressed:
// the caret on its first, a middle or its last line, or the whole box selected.
#pragma once

#include <random>
#include <string>
#include <vector>

namespace orva::bench {

struct CajaF1 {
    std::string nombre;
    std::string caja;   // lines ended by LF, as the box holds them
    int linea = 1;      // the caret at the start of this line (from 1); 0: the whole box selected
};

// The texts of the six kinds, each where its figures were taken.
inline std::vector<CajaF1> CajasDeLasFamilias() {
    std::string sesenta;
    for (int i = 0; i < 60; ++i) sesenta += ";a";
    return {
        {"EDO en las copias, vacias", "X p1\n{X;;EDO;'1/20000';}", 1},
        {"EDO antes de las copias", "EDO\n{X;;'1/40000';}", 1},
        {"EDO antes, llamadas en las copias", "X p1\nEDO\n{PB a;X;'1/40000';}", 1},
        {"EDO en dos niveles de llaves", "X p1\n{{X;;EDO;'1/300';}'1/400';}", 1},
        {"EDO y FINEDO en dos niveles, una tabla", "T,X p1,Y p2\n{{X;;EDO;FINEDO;'1/300';}'1/300';}", 1},
        {"32000 filtros de una lista", "F p1='1/32000'", 1},
        {"filtros en dos niveles de llaves", "{{F p1='1/180';}'1/180'}", 1},
        {"16000 filtros con un eje cada uno", "{F '1/16000';X 1;}", 1},
        {"vacias en dos niveles de llaves", "X p1\n{{'1/1000';;}'1/1000'}", 1},
        {"FB en las llaves tras un CB", "CB A\n{{FB;'1/500'}'1/1000'}", 1},
        {"CB sin FB en las llaves", "{{CB A;'1/500'}'1/1000'}", 1},
        {"CB y FB en las llaves", "X p1\n{{CB A;FB;'1/300'}'1/1000'}", 1},
        {"PB de ningun bloque en las llaves", "{{PB A;'1/500'}'1/1000'}", 1},
        {"PB de ningun bloque tras la marca", "X p1\n{{PB A;'1/500'}'1/1000'}", 1},
        {"continuacion antes de 2,6 millones", "X_\n{{'1/9'" + sesenta + "}'1/4800'}", 0},
        {"continuacion, F1 en la primera linea", "X_\n{{'1/9'" + sesenta + "}'1/4800'}", 1},
        {"EDO abierto antes de un millon", "EDO\nT,X 1\n{{'1/1000'X;}'1/1000'}", 2},
        // Random boxes that were past the bounds once the six kinds were within them.
        {"bloques por millones, CB antes", "CB A\n{{CB A;X;FB;PB A;'1/300'}'1/896'}\nFB", 1},
        {"bloques por millones, eje antes", "X p1\n{{CB A;X;FB;PB A;'1/263'}'1/911'}\nFB", 3},
        {"bloques por millones, PB antes", "PB A\n{{CB A;X;FB;PB A;'1/206'}'1/811'}\nFB", 3},
        {"bloques por millones tras un bloque", "CB A\nX 1\nFB\n{{CB A;X;FB;PB A;'1/176'}'1/960'}\nFB", 3},
        {"CB sin FB tras un PB", "PB A\n{{CB A;'1/300'}'1/965'}\nFB", 1},
        {"bloques por millones antes de un eje", "PB A\n{{CB A;X;FB;PB A;'1/236'}'1/883'}\nX 1", 1},
        {"bloques por millones, toda la caja", "CB A\n{{CB A;X;FB;PB A;'1/94'}'1/894'}\n", 0},
        {"continuacion, F1 en la ultima linea", "X_\n{{'1/9'" + sesenta + "}'1/4621'}\n", 3},
        {"continuacion tras un eje", "X 1 _\n{{'1/9'" + sesenta.substr(0, 92) + "}'1/3943'}\n", 3},
        {"EDO abierto, una instruccion de edicion", "EDO\nP1=1\n{{'1/994'X;}'1/994'}", 1},
        {"mezcla con FLOTAR", "FLOTAR\n{'1/74'{'1/2'F Hombres (1=1);;X p1;;CB A;;CB;;{;FINEDO;T,X 1 _;'1/2159'}};&A = 1;_;FINEDO;;}\nROTAR 1 (T)", 3},
        {"mezcla con ROTAR",
         "ROTAR\n{XP (1=1) Hombres (T) '1/62';{'1/2'X 1,NIV 1 2;EDO;{CB A;PB A(x);CB A;'1/2144';;};ROTAR};}\n"
         "{a;;X 1;Y 5!Nota;'1/7'}\nXN 2;X_;FB\n{XN 1,R Votantes (1=1);F (a) ,y;'1/50'}",
         1},
        // Nested filters whose clause holds a label's sign or a title mark.
        {"filtros con ! anidados en las copias",
         "{'1/97'X 1,NIV 1 2;;{XP (1=1) Hombres (T);F a!b '1/76';Y 3;1;;};;F;;Y 5!Nota;;ROTAR}", 1},
        {"filtros con ! anidados, toda la caja",
         "{'1/97'X 1,NIV 1 2;;{XP (1=1) Hombres (T);F a!b '1/76';Y 3;1;;};;F;;Y 5!Nota;;ROTAR}", 0},
        {"6000 filtros con ! y un eje cada uno", "{F a!b '1/6000';Y 3;}", 1},
        {"6000 filtros con (T) y un eje con (T)", "{F a (T) '1/6000';XP (1=1) Hombres (T);}", 1},
        {"6000 filtros con comillas", "{F \"m\" (1=1) '1/6000';X 1;}", 1},
        {"6000 filtros con ! en una lista", "F a!b '1/6000'\nY 3!Nota\nXP (1=1) Hombres (T)", 2},
        {"6000 filtros con ! y una grilla", "CG\n{F a!b '1/6000';Y 3;}\nG,X 1\nFG", 0},
        {"6000 filtros con (T) y ROTAR", "ROTAR 1 (T)\n{F a (T) '1/6000';XP (1=1) Hombres (T);}\nROTAR", 2},
        {"6000 filtros con ! y FLOTAR", "FLOTAR 2\n{F a!b '1/6000';Y 3;}\nFLOTAR", 2},
        // Random boxes past the bound in the window: 90,000 nested filters, and
        // filters with a double quote around continuations, grids and EDO.
        {"90000 filtros en dos niveles de llaves", "{{F p1='1/300';}'1/300'}", 1},
        {"filtros con comillas, continuaciones y grillas",
         "{'1/159'F \"x;{'1/978'XN 1,R Votantes (1=1);X_;X 1;G,TX a,r,YN 1};&A = 1;}\n{'1/2005'X_;EDO;}\nX &A\n"
         "{'1/117'X 1,T Mi titulo;{'_ a'FB};FINED;;}",
         4},
        // A multiple's name after a double quote in filters nested by a list,
        // each row's statement written out with all of them and resolved; and
        // grids whose items stand inside nested filters.
        {"1000 filtros con comillas y un eje cada uno", "X SEXO\n{F \"P5=1;X SEXO;'1/1000';}", 0},
        {"filtros con comillas en dos niveles", "X SEXO\n{{F \"P5=1;X SEXO;'1/30'}'1/100'}", 2},
        {"filtros con comillas y titulo", "X SEXO\n{F \"P5=1!Q;X SEXO;'1/1000';}", 2},
        {"filtros con comillas, menciones y llamadas",
         "CB A\nX 1\nFB\n{F \"P5-2=1;PB A;X SEXO!etiqueta;'1/1000';}", 0},
        {"grilla dentro de 2000 filtros", "CG G,TX m\n{F SEXO=1;Y 1;'1/2000'}\nFG", 0},
        {"grilla dentro de 500 filtros con comillas", "CG G,TX m\n{F \"P5=1;Y 1;'1/500'}\nFG", 0},
        {"32000 filtros de SEXO", "F SEXO='1/32000'", 0},
        {"32400 filtros de SEXO en dos niveles", "X 10\n{{F SEXO='1/180';}'1/180'}", 2},
        {"7000 filtros de SEXO con un eje cada uno", "{F SEXO=1;X 10;'1/7000';}", 0},
        {"grilla dentro de 6000 filtros", "CG G,TX m\n{F SEXO=1;Y 1;'1/6000'}\nFG", 0},
    };
}

// Random boxes: the same seed gives the same boxes.
class GeneradorF1 {
public:
    explicit GeneradorF1(unsigned semilla) : azar_(semilla) {}

    CajaF1 Siguiente() {
        for (;;) {
            std::vector<std::string> lineas = Uno(3) ? Escenario() : Sopa();
            std::string caja;
            for (size_t i = 0; i < lineas.size(); ++i) caja += (i ? "\n" : "") + lineas[i];
            if (caja.size() + lineas.size() >= 1024) continue;   // CR LF in the box: under 1 KB
            const int n = static_cast<int>(lineas.size());
            const int modo = Entre(0, 9);
            const int linea = modo < 2 ? 0 : modo < 5 ? 1 : modo < 7 ? (n + 1) / 2 : n;
            return {"generada", caja, linea};
        }
    }

private:
    std::mt19937 azar_;

    int Entre(int a, int b) { return std::uniform_int_distribution<int>(a, b)(azar_); }
    bool Uno(int de) { return Entre(1, de) == 1; }
    template <class T>
    const T& De(const std::vector<T>& v) { return v[static_cast<size_t>(Entre(0, static_cast<int>(v.size()) - 1))]; }

    // A bound of a series: small, medium or up to `tope`.
    int Cuantos(int tope) {
        const std::vector<int> fijos{1, 2, 3, 7, 50, 300};
        return Uno(3) ? De(fijos) : Entre(1, tope);
    }
    // The same, never past `tope`: a grid inside nested filters heads each
    // item with every filter around it.
    int Hasta(int tope) { return std::min(Cuantos(tope), tope); }
    std::string Lista(int tope = 3000) {
        if (Uno(5)) return "'" + De<std::string>({"a b", "X 1", "FB CB", "_ a", "B", "(x y) z", "1 2 3"}) + "'";
        return "'1/" + std::to_string(Cuantos(tope)) + "'";
    }

    std::string Suelta() {
        static const std::vector<std::string> sueltas{
            "X p1", "X 1", "XN 2", "Y 3", "T,X 1,Y 2", "T, X 1, Y 2", "G,TX a,r,YN 1", "F p1=1", "F Hombres (1=1)", "F",
            "F", "F , x", "F a!b", "F \"x", "F (T) x", "F (a) ,y", "F a (b) (c)", "AVH 3", "O 1", "ORIENTACION 1",
            "ROTAR 10/20", "ROTAR", "FLOTAR 30/40", "FLOTAR", "ROTAR 1 (T)", "&P.1=R x", "&A = 1", "X &A", "&L = a b",
            "T '&L'", "EDO", "FINEDO", "FINED", "P1=1", "", "", "CB A", "FB", "PB A", "PB A(x)", "PB Z", "CB", "'B'",
            "X_", "T,X 1 _", "_", "!Titulo", "!!", "!", "X 1!etiqueta", "X 1,T Mi titulo", "XN 1,R Votantes (1=1)",
            "CG G,TX m", "FG", "a", "1", "x ¡ comentario", "X 1,NIV 1 2", "XP (1=1) Hombres (T)", "Y 5!Nota",
            "F \"P5=1", "F \"P5-2=1", "F \"P5=1!Q", "F \"P5 (T) x", "X \"P5", "Y \"P5-1!etiqueta", "G,Y \"P5",
            "XN 1,F \"P5=2", "X SEXO", "F SEXO=1"};
        std::string s = De(sueltas);
        if (Uno(7) && !s.empty() && s[0] != '&' && s[0] != '!') s = Uno(2) ? s + " " + Lista() : Lista() + s;
        return s;
    }

    // The body of a brace block, with `niveles` more blocks inside it at most.
    std::string Cuerpo(int niveles) {
        std::vector<std::string> partes;
        for (int i = Entre(1, 4); i > 0; --i) partes.push_back(Suelta());
        if (niveles > 0 && Uno(2))
            partes.insert(partes.begin() + Entre(0, static_cast<int>(partes.size())), "{" + Cuerpo(niveles - 1) + "}");
        const std::string lista = Lista(niveles > 0 ? 300 : 3000);
        switch (Entre(0, 2)) {
        case 0: partes.front() = lista + partes.front(); break;
        case 1: partes.push_back(lista); break;
        default: partes[static_cast<size_t>(Entre(0, static_cast<int>(partes.size()) - 1))] += " " + lista;
        }
        const std::string separador = Uno(8) ? ";;" : ";";
        std::string t;
        for (size_t i = 0; i < partes.size(); ++i) t += (i ? separador : "") + partes[i];
        return t + De<std::string>({"", ";", ";;"});
    }

    std::vector<std::string> Sopa() {
        std::vector<std::string> lineas;
        for (int i = Entre(1, 8); i > 0; --i) {
            const int k = Entre(0, 9);
            if (k < 3) lineas.push_back("{" + Cuerpo(Entre(0, 2)) + "}");
            else if (k < 4) lineas.push_back(Suelta() + ";" + Suelta() + ";" + Suelta());
            else lineas.push_back(Suelta());
        }
        return lineas;
    }

    // The kinds and their neighbours, with random bounds.
    std::vector<std::string> Escenario() {
        const std::string n1 = std::to_string(Cuantos(300)), n2 = std::to_string(Cuantos(1000));
        switch (Entre(0, 8)) {
        case 0:
            return {De<std::string>({"X p1", "T,X p1,Y p2", "EDO", "X p1\nEDO", "EDO\nT,X 1"}),
                    "{{" + De<std::string>({"X;;EDO;", "X;;EDO;FINEDO;", "'1/3'X;", "PB a;X;", "&v=1;X;"}) + "'1/" + n1 +
                        "';}'1/" + n1 + "';}"};
        case 1:
            return {Suelta(), De<std::string>({"F p1='1/" + n2 + "0'", "{{F p1='1/" + n1 + "';}'1/" + n1 + "'}",
                                               "{F '1/" + n2 + "';X 1;}", "{F '1/" + n2 + "';!t;}",
                                               "{F a'1/" + n1 + "' (b) (c);X 1!l;F;X 2;}",
                                               "CG G,TX m;{F '1/" + n1 + "';Y 1;};FG"}),
                    De<std::string>({"X 1", "F", "T,X 1,Y 2", ""})};
        case 2: return {De<std::string>({"X p1", "X 1", "T,X 1"}), "{{'1/" + n2 + "';;}'1/" + n2 + "'}", Suelta()};
        case 3:
            return {De<std::string>({"CB A", "X p1", "PB A", "CB B\nFB", "", "PB A(x)", "CB A\nX 1\nFB"}),
                    De<std::string>({"{{FB;", "{{CB A;", "{{CB A;FB;", "{{PB A;", "{{CB A;X;FB;PB A;", "{{CB;"}) + "'1/" +
                        n1 + "'}'1/" + n2 + "'}",
                    De<std::string>({"", "X 1", "FB", "PB A", "CB C"})};
        case 4: {
            std::string as;
            for (int i = Entre(1, 60); i > 0; --i) as += ";a";
            return {De<std::string>({"X_", "X 1 _", "T,X 1_", "_"}),
                    "{{'1/9'" + as + "}'1/" + std::to_string(Cuantos(4800)) + "'}", De<std::string>({"", "X 2", "FB"})};
        }
        case 5: return {"EDO", De<std::string>({"T,X 1", "X 1", "P1=1"}), "{{'1/" + n2 + "'X;}'1/" + n2 + "'}"};
        case 6: {
            // Filters naming a multiple after a double quote, with and without a
            // mention number, a title, a label, a call; one level or two.
            const std::string f = De<std::string>({"F \"P5=1", "F \"P5-2=1", "F \"P5=1!Q", "F \"P5 (T) x",
                                                    "F \"P5=1 (\"P5)", "F SEXO=1;F \"P5=2"});
            const std::string eje = De<std::string>({"X SEXO", "X 1!l", "XP (1=1) Hombres (T)", "Y \"P5", "PB A;X 1"});
            const std::string n3 = std::to_string(Hasta(100));
            return {De<std::string>({"X SEXO", "CB A\nX 1\nFB", "ROTAR 1 (T)", "F \"P5=1", "X 1"}),
                    De<std::string>({"{" + f + ";" + eje + ";'1/" + n2 + "';}", "{{" + f + ";" + eje + ";'1/" + n1 + "'}'1/" + n3 + "'}",
                                     "{" + f + " '1/" + n2 + "';" + eje + ";}"}),
                    De<std::string>({"X 1", "F", "ROTAR", "T,X 1,Y 2", ""})};
        }
        case 7: {
            // A grid whose items stand inside nested filters (and quoted ones), one level or two.
            const std::string f = De<std::string>({"F SEXO=1", "F \"P5=1", "F a (b) (c)", "F a!b", "F \"P5 (T) x"});
            const std::string item = De<std::string>({"Y 1", "Y \"P5", "G,Y 3", "Y 5!Nota"});
            const std::string m1 = std::to_string(Hasta(1000)), m2 = std::to_string(Hasta(30));
            return {De<std::string>({"CG G,TX m", "CG G,TX m\nF SEXO=2", "X 1\nCG G,TX m"}),
                    De<std::string>({"{" + f + ";" + item + ";'1/" + m1 + "'}", "{{" + f + ";" + item + ";'1/" + m2 + "'}'1/" + m2 + "'}",
                                     "{" + f + ";'1/" + m2 + "'};" + item}),
                    De<std::string>({"FG", "FG\nT,X 1,Y 2", "FG\nF"})};
        }
        default: return {Suelta(), "{" + Cuerpo(2) + "}", Suelta()};
        }
    }
};

} // namespace orva::bench
