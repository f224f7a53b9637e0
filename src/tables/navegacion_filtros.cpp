#include "tables/navegacion_filtros.h"

#include <algorithm>
#include <memory>

#include "platform/texto.h"
#include "syntax/referencias.h"
#include "tables/navegacion.h"

namespace orva {

namespace {

// The part of its block's text that a clause takes (the clause may end inside it).
std::string_view Propio(const ClausulaFiltros& c) {
    return std::string_view(c.tramo->texto).substr(0, c.largo - c.tramo->antes.largo);
}

// The clause cut to its first `largo` characters: the blocks whose texts lie past them go.
ClausulaFiltros Prefijo(ClausulaFiltros c, size_t largo) {
    while (c.tramo && c.tramo->antes.largo >= largo) c = c.tramo->antes;
    if (!c.tramo) return {};
    c.largo = std::min(c.largo, largo);
    return c;
}

// The clause's blocks, outermost first, each with the part of its text it takes.
std::vector<std::string_view> Partes(ClausulaFiltros c) {
    std::vector<std::string_view> partes;
    for (; c.tramo; c = c.tramo->antes) partes.push_back(Propio(c));
    std::reverse(partes.begin(), partes.end());
    return partes;
}

// The last `n` characters of the clause's text (fewer when it is shorter).
std::string Final(const ClausulaFiltros& c, size_t n) {
    std::string r;
    for (ClausulaFiltros d = c; d.tramo && r.size() < n; d = d.tramo->antes) {
        const std::string_view p = Propio(d);
        r.insert(0, p.substr(p.size() - std::min(p.size(), n - r.size())));
    }
    return r;
}

// The first `tomar` characters of `previo` (none when null) and then those of
// `mas`, kInicioFiltros at most: `previo` itself where it is whole.
std::shared_ptr<const std::string> Inicio(const std::shared_ptr<const std::string>& previo, size_t tomar,
                                          std::string_view mas) {
    if (previo && previo->size() >= kInicioFiltros && tomar >= kInicioFiltros) return previo;
    std::string r = previo ? previo->substr(0, tomar) : std::string();
    if (r.size() < kInicioFiltros) r.append(mas.substr(0, kInicioFiltros - r.size()));
    return std::make_shared<const std::string>(std::move(r));
}

} // namespace

void AgregaFiltrosDesde(const ClausulaFiltros& c, size_t desde, std::string& destino, size_t maximo) {
    if (!c.tramo || desde >= c.largo) return;
    maximo = std::min(maximo, c.largo - desde);
    // After the first "!", a label's start is read from the innermost block.
    const TramoFiltros& t = *c.tramo;
    if (t.admiracion < desde && desde - t.admiracion - 1 + maximo <= t.trasAdmiracion->size()) {
        destino.append(*t.trasAdmiracion, desde - t.admiracion - 1, maximo);
        return;
    }
    if (desde == 0) return AgregaFiltros(c, destino, maximo);
    size_t omitir = desde;
    for (std::string_view p : Partes(c)) {
        if (maximo == 0) return;
        const size_t o = std::min(omitir, p.size());
        omitir -= o;
        p.remove_prefix(o);
        destino += p.substr(0, maximo);
        maximo -= std::min(maximo, p.size());
    }
}

void AgregaFiltros(const ClausulaFiltros& c, std::string& destino, size_t maximo) {
    // A start is read from the innermost block: thousands of rows inside thousands
    // of blocks walked them all for each row.
    if (maximo <= kInicioFiltros) {
        if (c.tramo) destino += std::string_view(*c.tramo->inicio).substr(0, std::min(maximo, c.largo));
        return;
    }
    if (maximo >= c.largo) {
        // Whole, each block's part written at its place from the innermost out:
        // the clauses of a grid's items inside thousands of filters are megabytes.
        const size_t inicio = destino.size();
        destino.resize(inicio + c.largo);
        size_t largo = c.largo;
        for (const TramoFiltros* t = c.tramo.get(); t; largo = t->antes.largo, t = t->antes.tramo.get()) {
            const std::string_view p = std::string_view(t->texto).substr(0, largo - t->antes.largo);
            p.copy(destino.data() + inicio + t->antes.largo, p.size());
        }
        return;
    }
    for (std::string_view p : Partes(c)) {
        if (maximo == 0) return;
        destino += p.substr(0, maximo);
        maximo -= std::min(maximo, p.size());
    }
}

std::string SinMarcasDeFiltros(std::string_view texto, const std::vector<ClausulaFiltros>& clausulas,
                               size_t holgura) {
    // Written into its room: thousands of statements are written out so, and
    // one grown in place takes twice what it holds.
    size_t largo = texto.size() + holgura;
    for (const ClausulaFiltros& c : clausulas) largo += 2 + c.largo;
    std::string r;
    r.reserve(largo);
    size_t k = 0;
    for (size_t desde = 0;;) {
        const size_t marca = texto.find(kMarcaFiltros, desde);
        r += texto.substr(desde, marca == std::string_view::npos ? std::string_view::npos : marca - desde);
        if (marca == std::string_view::npos) return r;
        // The comma before the mark is the clause's own.
        r += "F ";
        if (k < clausulas.size()) AgregaFiltros(clausulas[k++], r);
        desde = marca + 1;
    }
}

void PonComandoEnFila(FilaNavegacion& fila, std::string comando, const std::vector<ClausulaFiltros>& filtros) {
    size_t largo = 0;
    for (const ClausulaFiltros& c : filtros) largo += c.largo;
    fila.Filtros.clear();
    if (largo <= kFiltrosEnFila) {
        fila.Comando = filtros.empty() ? std::move(comando) : SinMarcasDeFiltros(comando, filtros);
        return;
    }
    // Each mark and the comma before it go; the clause goes in where that comma stood.
    fila.Comando.clear();
    size_t k = 0;
    for (size_t desde = 0;;) {
        const size_t marca = comando.find(kMarcaFiltros, desde);
        if (marca == std::string::npos) {
            fila.Comando.append(comando, desde);
            return;
        }
        fila.Comando.append(comando, desde, marca - 1 - desde);
        if (k < filtros.size()) fila.Filtros.emplace_back(fila.Comando.size(), filtros[k++]);
        desde = marca + 1;
    }
}

std::string ComandoDeFila(const FilaNavegacion& fila, size_t maximo) {
    const std::string& c = fila.Comando;
    // Its length is known: a command of megabytes is not grown into twice its room.
    size_t largo = c.size();
    for (const auto& f : fila.Filtros) largo += 3 + (f.second.tramo ? f.second.largo : 0);
    std::string r;
    r.reserve(std::min(largo, maximo));
    size_t desde = 0;
    for (const auto& [donde, clausula] : fila.Filtros) {
        if (r.size() >= maximo) break;
        r.append(c, desde, std::min(donde - desde, maximo - r.size()));
        if (r.size() < maximo) r.append(",F ", 0, maximo - r.size());
        if (r.size() < maximo) AgregaFiltros(clausula, r, maximo - r.size());
        desde = donde;
    }
    if (r.size() < maximo) r.append(c, desde, maximo - r.size());
    return r;
}

void FiltrosAbiertos::Aplana() {
    if (llano_) return;
    AgregaFiltros(clausula_, plano_);
    plano_ += pendientes_;
    clausula_ = {};
    std::string().swap(pendientes_);
    cortes_ = {};
    llano_ = true;
}

void FiltrosAbiertos::Forma() {
    size_t desde = 0;
    for (const size_t corte : cortes_) {
        clausula_ = MasFiltros(clausula_, pendientes_.substr(desde, corte - desde));
        desde = corte;
    }
    pendientes_.clear();
    cortes_.clear();
}

namespace {

// What a text holds of the marks of TramoFiltros::marcas but "(T)".
uint8_t MarcasDe(std::string_view t) {
    return static_cast<uint8_t>((t.find('!') != std::string_view::npos ? kFiltrosConAdmiracion : 0) |
                                (t.find('"') != std::string_view::npos ? kFiltrosConComillas : 0) |
                                (t.find('@') != std::string_view::npos ? kFiltrosConArroba : 0) |
                                (t.find(',') != std::string_view::npos ? kFiltrosConComa : 0));
}

// Whether a text holds "(T)", in either case.
bool TieneMarcaT(std::string_view t) {
    for (size_t i = t.find('('); i != std::string_view::npos && i + 2 < t.size(); i = t.find('(', i + 1))
        if (MayusculaCp1252(t[i + 1]) == 'T' && t[i + 2] == ')') return true;
    return false;
}

} // namespace

ClausulaFiltros MasFiltros(const ClausulaFiltros& antes, std::string texto) {
    auto tramo = std::make_shared<TramoFiltros>();
    tramo->antes = antes;
    tramo->texto = std::move(texto);
    // "(T)" may begin in the text before: two characters of it are read with this one.
    const std::string final = Final(antes, 2);
    std::string borde = final;
    borde.append(tramo->texto, 0, 2);
    tramo->marcas = static_cast<uint8_t>((antes.tramo ? antes.tramo->marcas : 0) | MarcasDe(final) |
                                         MarcasDe(tramo->texto) |
                                         (TieneMarcaT(borde) || TieneMarcaT(tramo->texto) ? kFiltrosConMarcaT : 0));
    const TramoFiltros* fuera = antes.tramo.get();
    tramo->inicio = Inicio(fuera ? fuera->inicio : nullptr, antes.largo, tramo->texto);
    // The first "!": in the blocks around (where their clause still reaches it), or in this one.
    if (fuera && fuera->admiracion < antes.largo) {
        tramo->admiracion = fuera->admiracion;
        tramo->conAdmiracion = fuera->conAdmiracion ? fuera->conAdmiracion : antes.tramo;
        tramo->trasAdmiracion = Inicio(fuera->trasAdmiracion, antes.largo - fuera->admiracion - 1, tramo->texto);
    } else if (const size_t i = tramo->texto.find('!'); i != std::string::npos) {
        tramo->admiracion = antes.largo + i;
        tramo->trasAdmiracion = Inicio(nullptr, 0, std::string_view(tramo->texto).substr(i + 1));
    }
    const size_t largo = antes.largo + tramo->texto.size();
    return {std::move(tramo), largo};
}

void FiltrosAbiertos::Abre(std::string texto) {
    std::string& a = llano_ ? plano_ : pendientes_;
    a += texto;
    if (!llano_) cortes_.push_back(a.size());
}

void FiltrosAbiertos::Cierra() {
    // Read from the end back: first the last "(", then the last ")" before it.
    bool abre = false;
    size_t corte = 0;
    if (llano_) {
        for (size_t i = plano_.size(); i-- > 0;) {
            if (!abre) {
                abre = plano_[i] == '(';
            } else if (plano_[i] == ')') {
                corte = i + 1;
                break;
            }
        }
        plano_.resize(corte);
        return;
    }
    Forma();
    for (ClausulaFiltros c = clausula_; c.tramo && corte == 0; c = c.tramo->antes) {
        const std::string_view p = Propio(c);
        for (size_t i = p.size(); i-- > 0;) {
            const size_t donde = c.tramo->antes.largo + i;
            if (!abre) {
                // One at the very start leaves nothing before it.
                abre = p[i] == '(';
            } else if (p[i] == ')') {
                corte = donde + 1;
                break;
            }
        }
    }
    clausula_ = Prefijo(clausula_, corte);
}

ClausulaFiltros FiltrosAbiertos::ClausulaRecortada() {
    ClausulaFiltros c = Clausula();
    while (c.largo > 0 && Final(c, 1) == " ") c = Prefijo(c, c.largo - 1);
    return c;
}

void TitulosDeFiltros::Lee(Lectura& l, std::string_view parte) {
    // The pieces each mark after the first gives: from the last ")" before it,
    // or from where the mark before ended, to the mark, without blanks at either end.
    std::string nuevas;
    for (const char c : parte) {
        if (!l.valida) return;
        if (!l.primera) {
            l.antes += c;
            const size_t n = l.antes.size();
            if (n >= 3 && c == ')' && l.antes[n - 3] == '(' && MayusculaCp1252(l.antes[n - 2]) == 'T')
                l.primera = std::make_shared<const std::string>(std::move(l.antes)), l.antes = {};
            else if (n > kFiltrosEnFila) l.valida = false;
            continue;
        }
        const size_t n = l.pieza.size();
        if (c == ')' && n >= 2 && l.pieza[n - 2] == '(' && MayusculaCp1252(l.pieza[n - 1]) == 'T') {
            nuevas += " - ";
            nuevas += RecortaVista(std::string_view(l.pieza).substr(0, n - 2));
            l.pieza.clear();
        } else if (c == ')') {
            l.pieza.clear();
        } else {
            l.pieza += c;
            // A piece this long is no nest's: the label is made as ever.
            if (l.pieza.size() > kFiltrosEnFila) l.valida = false;
        }
    }
    if (!parte.empty()) l.ultimo = parte.back();
    if (nuevas.empty() || !l.valida) return;
    auto tramo = std::make_shared<TramoFiltros>();
    const ClausulaFiltros& fuera = l.siguientes;
    tramo->antes = fuera;
    tramo->inicio = Inicio(fuera.tramo ? fuera.tramo->inicio : nullptr, fuera.largo, nuevas);
    tramo->texto = std::move(nuevas);
    const size_t largo = fuera.largo + tramo->texto.size();
    l.siguientes = {std::move(tramo), largo};
}

const TitulosDeFiltros::Lectura& TitulosDeFiltros::De(const ClausulaFiltros& c) {
    // The blocks not read yet, innermost first; each is read once, after those around it.
    std::vector<ClausulaFiltros> faltan;
    ClausulaFiltros d = c;
    for (; d.tramo && !leidas_.count(ClaveFiltros(d)); d = d.tramo->antes) faltan.push_back(d);
    const Lectura* fuera = d.tramo ? &leidas_.at(ClaveFiltros(d)) : &inicial_;
    for (size_t i = faltan.size(); i-- > 0;) {
        Lectura l = *fuera;
        Lee(l, Propio(faltan[i]));
        fuera = &(leidas_[ClaveFiltros(faltan[i])] = std::move(l));
    }
    return *fuera;
}

NombresEnFiltros::NombresEnFiltros(const Sesion& s) : posible_(true) {
    const std::string& delimitadores = s.Ventana.DelimitadoresNombre;
    for (const char c : std::string_view(" ,!")) posible_ = posible_ && delimitadores.find(c) != std::string::npos;
    // A list of columns, which changes neither what a text holds (a "!", a
    // "(T)", a comma, a quote) nor the blanks it ends with.
    for (const std::string& menciones : s.Proyecto.Estructura.ListaMenciones)
        posible_ = posible_ && menciones.find_first_not_of("0123456789/-. ") == std::string::npos &&
                   (menciones.empty() || (menciones.front() != ' ' && menciones.back() != ' '));
}

bool NombresEnFiltros::Resuelve(Sesion& s, const ClausulaFiltros& c, ClausulaFiltros& resuelta) {
    // The blocks not resolved yet, innermost first; each is resolved once, after those around it.
    std::vector<ClausulaFiltros> faltan;
    ClausulaFiltros d = c;
    for (; d.tramo && !hechas_.count(ClaveFiltros(d)); d = d.tramo->antes) faltan.push_back(d);
    ClausulaFiltros fuera = d.tramo ? hechas_.at(ClaveFiltros(d)).resuelta : ClausulaFiltros{};
    for (size_t i = faltan.size(); i-- > 0;) {
        std::string texto(Propio(faltan[i]));
        ResuelveNombresEnParte(s, texto);
        if (!s.MensajeError.empty()) return false;
        fuera = MasFiltros(fuera, std::move(texto));
        hechas_.emplace(ClaveFiltros(faltan[i]), Hecha{faltan[i].tramo, fuera});
    }
    resuelta = std::move(fuera);
    return true;
}

bool TitulosDeFiltros::Marcas(const ClausulaFiltros& c, std::shared_ptr<const std::string>& primera,
                              ClausulaFiltros& siguientes, std::string_view& pieza) {
    const Lectura& l = De(c);
    if (!l.valida || !l.primera || l.ultimo == ' ') return false;
    primera = l.primera;
    siguientes = l.siguientes;
    pieza = l.pieza;
    return true;
}

bool HayMarcas(const std::vector<ClausulaFiltros>& filtros, uint8_t marcas) {
    for (const ClausulaFiltros& c : filtros)
        if (c.tramo && (c.tramo->marcas & marcas)) return true;
    return false;
}

bool EtiquetaLeeFiltros(std::string_view texto, const std::vector<ClausulaFiltros>& filtros) {
    if (filtros.empty()) return false;
    const size_t marca = texto.find(kMarcaFiltros);
    const size_t admiracion = texto.find('!');
    // Any mark after the "!", not only the first: a grid's items after the
    // first's label carry their clauses into it.
    return (admiracion != std::string_view::npos && texto.find(kMarcaFiltros, admiracion) != std::string_view::npos) ||
           HayMarcas(filtros, kFiltrosConAdmiracion) ||
           (HayMarcas(filtros, kFiltrosConMarcaT) && LeeMarcasDeTitulo(texto.substr(0, marca)));
}

size_t InicioEtiquetaEnFiltros(std::string_view texto, const std::vector<ClausulaFiltros>& filtros) {
    const size_t no = std::string::npos;
    const size_t marca = texto.find(kMarcaFiltros);
    if (filtros.empty() || marca == std::string_view::npos) return no;
    const ClausulaFiltros& c = filtros[0];
    const std::string_view resto = texto.substr(marca + 1);
    if (!c.tramo || c.largo <= kFiltrosEnFila || c.tramo->admiracion >= c.largo ||
        (c.tramo->marcas & kFiltrosConArroba) || texto.substr(0, marca).find('!') != std::string_view::npos ||
        resto.find(kMarcaFiltros) != std::string_view::npos || resto.find('@') != std::string_view::npos)
        return no;
    // The label goes without its leading blanks: they must end within the start kept.
    const std::string_view tras =
        std::string_view(*c.tramo->trasAdmiracion).substr(0, c.largo - c.tramo->admiracion - 1);
    const size_t letra = tras.find_first_not_of(' ');
    return letra == std::string_view::npos ? no : c.tramo->admiracion + 1 + letra;
}

ClausulaFiltros FiltrosHastaAdmiracion(const ClausulaFiltros& c) {
    if (!c.tramo || c.tramo->admiracion >= c.largo) return c;
    return {c.tramo->conAdmiracion ? c.tramo->conAdmiracion : c.tramo, c.tramo->admiracion};
}

bool FinalTrasParentesis(const ClausulaFiltros& c, std::string& final) {
    final.clear();
    for (ClausulaFiltros d = c; d.tramo && final.size() <= kFiltrosEnFila; d = d.tramo->antes) {
        const std::string_view p = Propio(d);
        const size_t cierre = p.rfind(')');
        final.insert(0, p.substr(cierre == std::string_view::npos ? 0 : cierre));
        if (cierre != std::string_view::npos) return final.size() <= kFiltrosEnFila;
    }
    return false;
}

bool LeeMarcasDeTitulo(std::string_view propio, bool nombresDeColumnas) {
    // A label is made of "(T)" marks when the statement's first "(" comes before
    // its first ","; a multiple's name (a double quote) may bring either.
    const size_t parentesis = propio.find('(');
    return (!nombresDeColumnas && propio.find('"') != std::string_view::npos) ||
           (parentesis != std::string_view::npos && parentesis < propio.find(','));
}

} // namespace orva
