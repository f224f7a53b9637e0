// The dictionary of an SPSS file turned into the record layout and the
// structure text of the new project: shared code lists, multiple-response
// groups, mention lists, codes and escaped labels.
#include <algorithm>

#include "imports/codigos_importados.h"
#include "imports/proyecto_sav.h"
#include "platform/estadistica.h"
#include "platform/numeros.h"
#include "platform/texto.h"
#include "project/escape_estructura.h"
#include "sesion/sesion.h"

namespace orva {

namespace {

bool TerminaEn(const std::string& t, const std::string& fin) {
    return t.size() >= fin.size() && t.compare(t.size() - fin.size(), fin.size(), fin) == 0;
}

// Whether variable k can join the group headed by h as its m-th member.
bool Miembro(const std::vector<VariableImportada>& v, size_t h, size_t k, int m, bool numerado,
             const std::string& raiz) {
    const VariableImportada& a = v[h];
    const VariableImportada& b = v[k];
    if (numerado) {
        if (b.nombre != raiz + std::to_string(m + 1)) return false;
        const std::string eb = Recorta(b.etiqueta);
        if (!eb.empty() && eb != Recorta(a.etiqueta)) return false;
    } else {
        if (Mayusculas(b.nombre) != Mayusculas(raiz) + static_cast<char>('A' + m)) return false;
        if (!b.etiqueta.empty() && b.etiqueta != a.etiqueta) return false;
    }
    return b.textoEtiquetas.empty() || b.gemela == a.gemela;
}

void DetectaGrupos(std::vector<VariableImportada>& v) {
    size_t h = 0;
    while (h < v.size()) {
        const std::string& nombre = v[h].nombre;
        const bool numerado = TerminaEn(nombre, "1");
        const bool letra = !numerado && !nombre.empty() && MayusculaCp1252(nombre.back()) == 'A';
        size_t ultimo = h;
        if (numerado || letra) {
            const std::string raiz = nombre.substr(0, nombre.size() - 1);
            for (int m = 1; ultimo + 1 < v.size() && (numerado || m <= 25); ++m) {
                if (!Miembro(v, h, ultimo + 1, m, numerado, raiz)) break;
                ++ultimo;
                v[ultimo].cabeza = static_cast<long>(h);
                v[h].ancho = std::max(v[h].ancho, v[ultimo].ancho);
            }
        }
        h = ultimo + 1;
    }
}

// The code lines of a variable at its width.
std::string LineasCodigos(const VariableImportada& x) {
    std::string t;
    for (const auto& [codigo, etiqueta] : x.etiquetas) t += " " + codigo + " " + EscapaTextoEstructura(Recorta(etiqueta)) + "\r\n";
    return t;
}

// A variable writes its own codes unless its twin's are the same at the same
// width: zero is written as a field of zeros, which reads differently at
// another width, and the labels each variable keeps depend on its values. Its
// default clauses (a zero field's, the missing values') go with its codes.
bool CodigosPropios(const std::vector<VariableImportada>& v, size_t i) {
    const VariableImportada& g = v[v[i].gemela];
    return v[i].gemela == i || g.ancho != v[i].ancho || g.etiquetas != v[i].etiquetas || g.ppd != v[i].ppd;
}

} // namespace

std::string TextoValorImportado(const VariableSav& variable, const ValorSav& valor) {
    if (!variable.esTexto) return valor.perdidoSistema ? "" : TextoNumeroImportado(valor.numero);
    return Recorta(SinControles(valor.texto));
}

long DisponeVariables(std::vector<VariableImportada>& v, bool multiples) {
    const size_t n = v.size();
    for (size_t i = 0; i < n; ++i) {
        v[i].gemela = i;
        if (v[i].textoEtiquetas.empty()) continue;
        for (size_t k = 0; k < i; ++k)
            if (v[k].textoEtiquetas == v[i].textoEtiquetas) {
                v[i].gemela = k;
                break;
            }
    }
    for (size_t m = 0; m < n; ++m)
        for (size_t k = m + 1; k < n; ++k)
            if (v[k].gemela == m) v[m].ancho = std::max(v[m].ancho, v[k].ancho);
    for (size_t i = 0; i < n; ++i) v[i].ancho = std::max(v[i].ancho, v[v[i].gemela].ancho);
    if (multiples) DetectaGrupos(v);
    for (VariableImportada& x : v)
        if (x.cabeza >= 0) x.ancho = v[static_cast<size_t>(x.cabeza)].ancho;
    long columnas = 0;
    for (VariableImportada& x : v) {
        x.inicio = static_cast<int>(std::min<long>(columnas + 1, 1L << 30));
        columnas += x.ancho;
    }
    for (size_t i = 0; i < n; ++i)
        if (v[i].cabeza >= 0) {
            VariableImportada& c = v[static_cast<size_t>(v[i].cabeza)];
            c.menciones = TextoEntero(c.inicio) + "/" + TextoEntero(v[i].inicio);
        }
    return columnas;
}

void FijaCodigosImportados(Sesion& s, std::vector<VariableImportada>& v, std::vector<std::string>& avisos) {
    for (VariableImportada& x : v) {
        std::vector<std::pair<std::string, std::string>> codigos;
        x.ceros = false;
        for (const auto& [valor, etiqueta] : x.etiquetas) {
            std::string motivo;
            const std::string codigo = CodigoEtiqueta(s, valor, x.ancho, motivo);
            if (codigo.empty()) {
                // A member's labels are its head's: they are told once.
                if (x.cabeza < 0) avisos.push_back(AvisoEtiqueta(x.nombre, valor, etiqueta, motivo));
                continue;
            }
            x.ceros = x.ceros || (x.ancho >= 2 && EsCero(valor));
            codigos.emplace_back(codigo, etiqueta);
        }
        x.etiquetas = std::move(codigos);
    }
    for (VariableImportada& x : v)
        if (x.cabeza >= 0) x.ceros = v[static_cast<size_t>(x.cabeza)].ceros;
}

std::string EstructuraImportada(const Sesion& s, std::vector<VariableImportada>& v, const std::string& archivo,
                                std::vector<std::string>& avisos) {
    for (VariableImportada& x : v) {
        if (x.cabeza >= 0 || x.menciones.empty()) continue;
        if (!x.nombre.empty() && MayusculaCp1252(x.nombre.back()) == 'A') x.nombre.pop_back();
        else if (TerminaEn(x.nombre, "_1") || TerminaEn(x.nombre, ".1")) x.nombre.resize(x.nombre.size() - 2);
    }
    // The names the structure gets (a group's members get none): each its own,
    // and none a member's, which would name the group after one of its parts.
    std::vector<std::string> nombres, miembros;
    for (const VariableImportada& x : v) (x.cabeza < 0 ? nombres : miembros).push_back(Recorta(x.nombre));
    NombresPropios(s.Ventana.DelimitadoresNombre, nombres, avisos, miembros);
    for (size_t i = 0, k = 0; i < v.size(); ++i)
        if (v[i].cabeza < 0) v[i].nombre = nombres[k++];
    for (VariableImportada& x : v) {
        std::vector<std::string> perdidos;
        for (double p : x.perdidos) perdidos.push_back(CodigoPerdido(p, x.ancho, x.ceros));
        x.ppd = PpdImportada(x.ancho, !x.menciones.empty(), x.ceros, perdidos);
        if (!x.declarados.empty()) x.ppd += (x.ppd.empty() ? "vp " : ",vp ") + x.declarados;
    }
    std::string t = "-0 " + EscapaTextoEstructura(archivo) + "\r\n\r\n";
    for (size_t i = 0; i < v.size(); ++i) {
        const VariableImportada& x = v[i];
        if (x.cabeza >= 0) continue;
        std::string etiqueta = EscapaTextoEstructura(Recorta(x.etiqueta));
        if (Recorta(etiqueta).empty()) etiqueta = x.nombre + " (sin título)";
        t += "-" + TextoEntero(x.inicio) + " " + etiqueta + "; nom " + Recorta(x.nombre) + "\r\n";
        const bool propios = CodigosPropios(v, i);
        if (!propios) t += "=" + TextoEntero(v[x.gemela].inicio) + "\r\n";
        if (propios && !x.ppd.empty()) t += " ppd " + x.ppd + "\r\n";
        if (x.ceros) avisos.push_back(AvisoCeros(x.nombre, x.ancho, x.menciones.empty()));
        t += "\r\n";
        if (!x.menciones.empty()) t += " lis " + x.menciones + "\r\n\r\n";
        if (!propios) continue;
        // The width is always given: the codes are not written to it.
        t += " lon " + TextoEntero(x.ancho) + "\r\n";
        if (x.etiquetas.empty()) t += "\r\n";
        else t += LineasCodigos(x) + "\r\n\r\n";
    }
    return t;
}

} // namespace orva
