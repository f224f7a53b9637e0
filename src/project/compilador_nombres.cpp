// The NOMBRES dialect of the structure text: columns declared first with COL
// (and NOM), then, after NOMBRES, variables described by name.
#include <cmath>
#include <map>

#include "platform/numeros.h"
#include "platform/texto.h"
#include "project/compilador_estructura.h"
#include "project/compilador_interno.h"

namespace orva {

namespace {

// Projects stamped before 6.12.48.1 ask before the dialect may be used; true to go on.
bool AceptaVersion(Sesion& s) {
    // Versions that need no question pass at once, so the prompt and the header write happen only
    // for a restricted project.
    if (!NombresRestringidos(s)) return true;
    Respuesta r = s.UI->Mensaje(
        "En la versión 6.12, el comando NOMBRES en la estructura es de uso restringido\n"
        "Si acepta, el modo NOMBRES podrá ser utilizado "
        "y el usuario estará obligado a trabajar con la versión 6.12.48 o superior",
        Botones::AceptarCancelar);
    // Declining leaves the stored version untouched, so the next load asks again.
    if (r != Respuesta::Aceptar) return false;
    s.Proyecto.VersionProyecto = "6.12.48.1";
    if (s.Proyecto.Cabecera.Abierto()) {
        std::string campo = "versión " + s.Proyecto.VersionProyecto;
        // Padding to 30 bytes makes the write cover the whole field, so no tail of a longer
        // earlier text survives.
        campo.resize(30, ' ');
        s.Proyecto.Cabecera.Escribe(145, campo.data(), campo.size());
    }
    return true;
}

// The width text of a declared column from its COL parameter text: "10" is one
// column, "10/12" columns 10 to 12, "10(3)" three columns. `escrito` takes what
// the user wrote for it ("10/12"), for the messages.
std::string TextoAncho(const std::string& parametro, int columna, std::string& escrito) {
    // The first "/", "(" or blank decides the form. With none of them, or with a blank first, the
    // column is one wide.
    size_t i = parametro.find_first_of("/( ");
    if (i == std::string::npos || parametro[i] == ' ') return escrito = "1";
    std::string resto = parametro.substr(i + 1);
    if (parametro[i] == '(') return escrito = Recorta(resto.substr(0, resto.find(')')));
    std::string hasta = Recorta(resto.substr(0, resto.find_first_of(" ()")));
    escrito = Recorta(parametro.substr(0, i)) + "/" + hasta;
    // An end that is not a whole number is handed back as written, and Longitud refuses it with
    // that same text in the message.
    auto v = LeeNumero(hasta);
    if (!v || *v != std::floor(*v)) return escrito = hasta;
    // For "10/12" at column 10 this gives 12 - 10 + 1 = 3. A reversed "10/8" gives -1, which
    // Longitud refuses as below 1.
    return TextoDoble(*v - columna + 1);
}

bool Es(const std::string& clave, std::string_view palabra) { return IgualesSinMayusculas(clave, palabra); }

// Works in two phases. Statements only store raw texts under the current column, and Cierra then
// checks and encodes them, so widths, ranges and categories are judged once every statement has
// been read.
class CompiladorNombres {
public:
    // Columnas() reads c_, so c_ must stay declared before the three vectors that are sized with
    // it.
    explicit CompiladorNombres(CompilacionEstructura& c)
        : c_(c), s_(c.s), e_(c.e), categoria_(Columnas()), nombre_(Columnas()), parametro_(Columnas()) {}

    void Compila() {
        for (const std::string& bruta : c_.sentencias) {
            Sentencia st = PreparaSentencia(bruta, false);
            if (st.texto.empty()) continue;
            c_.sentencia = st.texto;
            Sentencia_(st);
        }
        c_.sentencia.clear();
        Cierra();
    }

private:
    CompilacionEstructura& c_;
    Sesion& s_;
    EstructuraColumnas& e_;
    bool variables_ = false;     // past NOMBRES
    bool promovidas_ = false;    // the declared columns are the named columns
    bool tituloDado_ = false;
    // The column that CAT, TIT, NUM, PPD and NOM.N write to. It is 0 until the first COL, and slot
    // 0 exists so that indexing with it stays in bounds.
    int col_ = 0;
    std::vector<int> declaradas_;
    std::string categoriaDefecto_, ppdDefecto_, numDefecto_;
    // Raw texts by column number: categoria_ waits for Categorias, parametro_ for Longitud, and
    // nombre_ for Promueve to copy it into the structure.
    std::vector<std::string> categoria_, nombre_, parametro_;

    size_t Columnas() const { return static_cast<size_t>(c_.n) + 1; }

    void Sentencia_(const Sentencia& st) {
        const std::string& k = st.clave;
        const std::string& r = st.resto;
        if (Es(k, "NOMBRES")) {
            if (variables_) throw FalloEstructura{"Sólo puede haber 1 comando NOMBRES"};
            // The current column is not reset here: statements keep applying to the last declared
            // column until a NOM selects another.
            variables_ = true;
            Promueve();
        } else if (k == "-0") {
            if (tituloDado_) throw FalloEstructura{"El título general ya está definido"};
            tituloDado_ = true;
            e_.TituloColumna[0] = r;
        } else if (Es(k, "CAT.D")) {
            categoriaDefecto_ = r;
        } else if (Es(k, "PPD.D")) {
            ppdDefecto_ = r;
        } else if (Es(k, "NUM.D")) {
            numDefecto_ = r;
        } else if (Es(k, "COL")) {
            if (variables_) throw FalloEstructura{"Los comandos COL sólo pueden estar antes del comando NOMBRES"};
            Columna(r);
        } else if (Es(k, "NOM")) {
            // NOM has two meanings: after NOMBRES it selects a column by name, before it it names
            // the current column, once.
            if (variables_) Selecciona(r);
            else if (!nombre_[col_].empty())
                throw FalloEstructura{"La columna " + std::to_string(col_) + " ya tiene asignado el nombre " +
                                      nombre_[col_]};
            else nombre_[col_] = r;
        } else if (Es(k, "NOM.N")) {
            if (!variables_) throw FalloEstructura{"Los comandos NOM.N sólo pueden estar después del comando NOMBRES"};
            // Selecciona compares against this same array, so a later NOM must use the new name.
            e_.NombreColumna[col_] = r;
        } else if (Es(k, "CAT")) {
            categoria_[col_] = r;
        } else if (Es(k, "TIT")) {
            e_.TituloColumna[col_] = r;
        } else if (Es(k, "NUM")) {
            e_.RangoColumna[col_] = r;
        } else if (Es(k, "PPD")) {
            e_.PpdColumna[col_] = r;
        } else {
            throw FalloEstructura{k + ": comando no permitido"};
        }
    }

    // The block of the current column ends: its empty texts take the defaults as they stand.
    void FinBloque() {
        // Only empty texts are filled, so a column selected again keeps what it already has. A
        // column left empty for lack of a default can still take one given later, if it is
        // selected again.
        if (categoria_[col_].empty()) categoria_[col_] = categoriaDefecto_;
        if (e_.PpdColumna[col_].empty()) e_.PpdColumna[col_] = ppdDefecto_;
        if (e_.RangoColumna[col_].empty()) e_.RangoColumna[col_] = numDefecto_;
    }

    void Columna(const std::string& resto) {
        // Must run before col_ changes, or the defaults would go to the new column instead of the
        // one being left.
        FinBloque();
        // With "/" and "(" turned into blanks, the first word is the column number: "10/12" and
        // "10(3)" both give "10".
        std::string p = Reemplaza(Reemplaza(resto, "/", " "), "(", " ");
        p = Recorta(p.substr(0, p.find(' ')));
        if (p.empty()) throw FalloEstructura{"Comando COL sin parámetro"};
        auto v = LeeNumero(p);
        if (!v) throw FalloEstructura{p + ": columna no numérica"};
        // The bounds 1 to n keep every later use of col_ as an index inside the arrays.
        if (*v != std::floor(*v) || *v < 1 || *v > c_.n) throw FalloEstructura{p + ": columna fuera de rango"};
        col_ = static_cast<int>(*v);
        for (int d : declaradas_)
            if (d == col_) throw FalloEstructura{std::to_string(col_) + ": columna repetida"};
        declaradas_.push_back(col_);
        parametro_[col_] = resto;
    }

    void Selecciona(const std::string& nombre) {
        FinBloque();
        int hallada = 0;
        // Slot 0 of ColumnasConNombre is a filler, hence the start at 1. The comparison is exact,
        // unlike that of the keywords, which ignores case.
        for (size_t i = 1; i < e_.ColumnasConNombre.size(); ++i)
            if (e_.NombreColumna[e_.ColumnasConNombre[i]] == nombre) hallada = e_.ColumnasConNombre[i];
        if (!hallada) throw FalloEstructura{nombre + ": nombre no definido en el sector de definición de columnas"};
        col_ = hallada;
    }

    // The declared columns become the named columns, in declaration order, with
    // the names given in the column-definition sector.
    void Promueve() {
        // Cierra calls this too, for a text without NOMBRES. A second pass would append the
        // columns twice and undo the names given by NOM.N.
        if (promovidas_) return;
        promovidas_ = true;
        for (int d : declaradas_) {
            e_.ColumnasConNombre.push_back(static_cast<int16_t>(d));
            e_.NombreColumna[d] = nombre_[d];
            e_.InicioPregunta[d] = 1;
        }
    }

    void Cierra() {
        FinBloque();   // the last block takes the defaults like every other
        Promueve();
        std::vector<int> columnas(e_.ColumnasConNombre.begin() + 1, e_.ColumnasConNombre.end());
        std::map<std::string, int> nombres;
        for (int k : columnas) {
            const std::string& nombre = e_.NombreColumna[k];
            if (nombre.empty()) throw FalloEstructura{std::to_string(k) + ": columna sin nombre definido"};
            if (!nombres.emplace(nombre, k).second) throw FalloEstructura{nombre + ": nombre repetido"};
        }
        // Widths must be set before Solapamientos, which marks columns by LongitudColumna.
        for (int k : columnas) Longitud(k);
        for (int k : columnas) {
            const std::string lista = e_.RangoColumna[k];
            if (lista.empty()) continue;
            bool fallo = false;
            // A rejected list also reads as empty, so the flag is what tells it from a list
            // without values.
            std::vector<double> valores = LeeValores(s_, 2, lista, &fallo);
            if (fallo) throw FalloEstructura{s_.MensajeError + '\x01' + lista};
            e_.RangoColumna[k] = CodificaRango(valores);
        }
        for (int k : columnas) Categorias(k);
        // No statement of this dialect gives a mention list, so there are no multiples to expand.
        Solapamientos();
        // This must follow Solapamientos. With "10/12" declared, columns 11 and 12 still have
        // width 0 there and mark nothing; given width 1 earlier, they would be reported as
        // overlapping column 10.
        for (int k = 1; k <= c_.n; ++k) {
            if (e_.LongitudColumna[k] == 0) e_.LongitudColumna[k] = 1;
            if (e_.ColumnaMadre[k] == 0) e_.ColumnaMadre[k] = static_cast<int16_t>(k);
        }
        CierraTituloGeneral(c_);
    }

    void Longitud(int k) {
        std::string escrito;
        const std::string texto = TextoAncho(parametro_[k], k, escrito);
        if (texto.empty()) throw FalloEstructura{std::to_string(k) + ": columna sin longitud definida"};
        auto v = LeeNumero(texto);
        if (!v) throw FalloEstructura{escrito + ": longitud de columna no numérica"};
        // Only the width itself is bounded here. With 20 columns, "15(10)" passes and is refused
        // in Solapamientos, when it reaches column 21.
        if (*v != std::floor(*v) || *v < 1 || *v > c_.n) throw FalloEstructura{escrito + ": columna fuera de rango"};
        e_.LongitudColumna[k] = static_cast<int16_t>(*v);
    }

    // "<code>=<label>" pairs: the code is the word before each "=", the label runs
    // to the last blank before the next code.
    void Categorias(int k) {
        const std::string& texto = categoria_[k];
        std::vector<std::pair<size_t, size_t>> pares;   // (start of the code, position of "=")
        // In "1=Yes 2=No" the pairs are (0, 1) and (6, 7), so the first label is what lies between
        // positions 1 and 6, trimmed. Every "=" opens a pair, so a label cannot contain one.
        for (size_t igual = texto.find('='); igual != std::string::npos; igual = texto.find('=', igual + 1)) {
            size_t fin = igual;
            while (fin > 0 && texto[fin - 1] == ' ') --fin;
            size_t inicio = texto.rfind(' ', fin == 0 ? 0 : fin - 1);
            inicio = (inicio == std::string::npos || fin == 0) ? 0 : inicio + 1;
            pares.emplace_back(inicio, igual);
        }
        std::string codigos, etiquetas;
        for (size_t i = 0; i < pares.size(); ++i) {
            auto [inicio, igual] = pares[i];
            std::string codigo = Recorta(texto.substr(inicio, igual - inicio));
            size_t finEtiqueta = i + 1 < pares.size() ? pares[i + 1].first : texto.size();
            // In "1==Yes" the second pair starts at 0, before the first "=". The test yields an
            // empty label there instead of letting the unsigned length wrap around.
            std::string etiqueta =
                finEtiqueta > igual ? Recorta(texto.substr(igual + 1, finEtiqueta - igual - 1)) : std::string();
            std::vector<double> v = LeeValores(s_, 2, codigo);
            // Slot 0 of the list is its count, so v[1] is the first value. A rejected or empty
            // code gives 0 and is refused by the range check.
            double valor = v.size() > 1 ? v[1] : 0.0;
            if (valor < 1 || valor > 9999)
                throw FalloEstructura{codigo + " : código no válido en " + e_.NombreColumna[k]};
            AgregaElemento(codigos, TextoReal(static_cast<float>(valor)));
            // Appended even when empty, so that the codes and the labels stay in step by position.
            AgregaElemento(etiquetas, etiqueta);
        }
        e_.CodigosColumna[k] = codigos;
        e_.EtiquetasCodigos[k] = etiquetas;
    }

    void Solapamientos() {
        // Each entry holds the column whose field covers it, 0 while free. With "10/12" and "11"
        // declared, column 11 finds 10 here and both are named in the message.
        std::vector<int> marca(Columnas(), 0);
        for (int k = 1; k <= c_.n; ++k)
            for (int j = k; j < k + e_.LongitudColumna[k]; ++j) {
                // Checked before marca[j] is read, since marca ends at column n.
                if (j > c_.n)
                    throw FalloEstructura{"La columna " + std::to_string(k) + " de longitud " +
                                          std::to_string(e_.LongitudColumna[k]) +
                                          " pasa de la última columna", true};
                if (marca[j])
                    throw FalloEstructura{"Se solapan las columnas " + std::to_string(marca[j]) + " y " +
                                          std::to_string(k)};
                marca[j] = k;
            }
    }
};

} // namespace

bool NombresRestringidos(const Sesion& s) {
    std::vector<std::string> partes = Divide(s.Proyecto.VersionProyecto, ".");
    auto parte = [&](size_t i) { return i < partes.size() ? Val(partes[i]) : 0.0; };
    return parte(0) == 6 && parte(1) == 12 && (parte(2) < 48 || partes.size() < 4);
}

bool CompilaDialectoNombres(CompilacionEstructura& c) {
    // A trial compiles as if the user accepted, and stamps nothing.
    if (!c.prueba && !AceptaVersion(c.s)) return false;
    // Refusals leave as FalloEstructura exceptions, so a false return means only that the question
    // was declined.
    CompiladorNombres(c).Compila();
    return true;
}

} // namespace orva
