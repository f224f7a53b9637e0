#include "imports/codigos_importados.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/numeros.h"
#include "platform/texto.h"
#include "platform/texto_cercano.h"
#include "exports/nombres_spss.h"
#include "records/codificacion.h"
#include "project/compilador_estructura.h"
#include "sesion/sesion.h"

namespace orva {

std::string TextoNumeroImportado(double valor) {
    if (!std::isfinite(valor)) return "";
    if (valor == 0) return "0";   // also -0
    // The shortest text that reads back as the same number (17 significant
    // digits at most): the value the source holds, not one rounded to 15.
    char b[400];
    const auto r = std::to_chars(b, b + sizeof b, valor, std::chars_format::fixed);
    return r.ec == std::errc() ? std::string(b, r.ptr) : TextoDoble(valor);
}

std::string NumeroHoja(std::string_view texto, double valor) {
    size_t i = !texto.empty() && texto[0] == '-' ? 1 : 0;
    const size_t digitos = i;
    while (i < texto.size() && texto[i] >= '0' && texto[i] <= '9') ++i;
    bool llano = valor != 0 && i > digitos;
    if (llano && i < texto.size()) {
        llano = texto[i] == '.' && i + 1 < texto.size() &&
                texto.find_first_not_of("0123456789", i + 1) == std::string_view::npos;
    }
    return llano ? std::string(texto) : TextoNumeroImportado(valor);
}

int AnchoValorHoja(std::string_view valor) {
    return valor == "0" ? 2 : static_cast<int>(valor.size());
}

void ValoresVariable::Agrega(double valor) {
    if (!std::isfinite(valor) || valor == std::floor(valor)) return;
    decimales = true;
    // Only a code a label may sit on (1 to 9999) is looked for: a column of
    // decimals keeps no more than those, whatever its rows.
    const double codigo = RedondeaPar(valor);
    if (codigo >= 1 && codigo <= 9999) redondeos.insert(codigo);
}

bool EsCero(std::string_view valor) {
    auto n = LeeNumero(Recorta(valor));
    return n && *n == 0;
}

std::string MotivoValorEtiqueta(std::string_view valor, const ValoresVariable& valores) {
    auto n = LeeNumero(Recorta(valor));
    if (!n) return "";   // a text: its code is checked at its width
    if (*n != std::floor(*n)) return "un valor con decimales no es un código";
    if (*n == 0) {
        if (valores.decimales) return "en una variable con decimales el cero es un número, no un código";
        return "";
    }
    if (*n < 1 || *n > 9999) return "los códigos van de 1 a 9999";
    if (valores.redondeos.count(*n)) return "valores con decimales de la variable se contarían en ese código";
    return "";
}

std::string CodigoEtiqueta(Sesion& s, std::string_view valor, int ancho, std::string& motivo) {
    motivo.clear();
    std::string codigo = TextoCampo(valor, ancho, true);
    if (auto n = LeeNumero(codigo); n && *n != 0 && ancho >= 2) codigo = TextoNumeroImportado(*n);
    const std::string ajeno = "ningún código de 1 a 9999 lo representa en un campo de " + TextoEntero(ancho) +
                              (ancho == 1 ? " columna" : " columnas");
    if (codigo.empty() || codigo.size() > static_cast<size_t>(ancho) || codigo.find(' ') != std::string::npos) {
        motivo = ajeno;
        return "";
    }
    const std::string anterior = s.MensajeError;
    std::string compilado;
    double leido = 0;
    const bool bien = LeeCodigoCategoria(s, codigo, compilado, leido);
    s.MensajeError = anterior;
    // The code line and the field that holds the value must read as one number.
    const std::string campo = std::string(static_cast<size_t>(ancho) - codigo.size(), ' ') + codigo;
    if (!bien || !(leido >= 1 && leido <= 9999) ||
        static_cast<float>(DecodificaCampo(s, campo, ancho)) != static_cast<float>(leido)) {
        motivo = ajeno;
        return "";
    }
    return codigo;
}

std::string TextoCampo(std::string_view valor, int ancho, bool ceros) {
    std::string t = Recorta(valor);
    if (ceros && ancho >= 2 && EsCero(t)) return std::string(static_cast<size_t>(ancho), '0');
    return t;
}

namespace {

std::string CodigoCeros(int ancho) { return "1" + std::string(static_cast<size_t>(ancho), '0'); }

} // namespace

std::string PpdCeros(int ancho, bool multiple) { return PpdImportada(ancho, multiple, true, {}); }

std::string PpdImportada(int ancho, bool multiple, bool ceros, const std::vector<std::string>& perdidos) {
    std::string e;
    if (!multiple) {
        const std::string cero = CodigoCeros(ancho);
        const bool ceroPerdido = std::find(perdidos.begin(), perdidos.end(), cero) != perdidos.end();
        if (ceros) e = cero + (ceroPerdido ? " -" : " 0");
        for (const std::string& codigo : perdidos)
            if (!ceros || codigo != cero) e += (e.empty() ? "" : " ") + codigo + " -";
    }
    std::string ppd = ceros ? "oe" : "";
    if (!e.empty()) ppd += (ppd.empty() ? "e " : ",e ") + e;
    return ppd;
}

std::string CodigoPerdido(double valor, int ancho, bool ceros) {
    return ceros && valor == 0 ? CodigoCeros(ancho) : TextoNumeroImportado(valor);
}

bool PpdConValores(const std::string& ppd) {
    for (const std::string& clausula : Divide(Mayusculas(ppd), ",")) {
        const std::string c = Recorta(clausula);
        const std::string clave = c.substr(0, c.find(' '));
        if (clave == "E" || clave == "N" || clave == "W" || clave == "NIV" || clave == "VOL" || clave == "ET") return true;
    }
    return false;
}

std::string AvisoCeros(const std::string& variable, int ancho, bool conValor) {
    const std::string codigo = CodigoCeros(ancho);
    return "Variable " + variable + ": el 0 con etiqueta se guarda como el código " + codigo + " (campo " +
           std::string(static_cast<size_t>(ancho), '0') + "), aparte del 10; " +
           (conValor ? "las tablas y SALIDA SPS, SPSS y EXCEL lo usan como 0"
                     : "las tablas lo listan en su lugar; para exportarlo como 0 use REC " + codigo + "=0");
}

std::string AvisoEtiqueta(const std::string& variable, const std::string& valor, const std::string& etiqueta,
                          const std::string& motivo) {
    return "Variable " + variable + ": se omitió la etiqueta del valor " + valor + " (" + Recorta(etiqueta) + "): " +
           motivo;
}

std::string AvisoLetraCercana(const std::string& cambio) {
    return "Carácter que Windows-1252 no tiene, leído como su letra más cercana: " + cambio;
}

namespace {

// A letter: ASCII, or one of Windows-1252 (Š Œ Ž š œ ž Ÿ and À to ÿ but × and ÷).
bool Letra(unsigned char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
    if (c == 0x8A || c == 0x8C || c == 0x8E || c == 0x9A || c == 0x9C || c == 0x9E || c == 0x9F) return true;
    return c >= 0xC0 && c != 0xD7 && c != 0xF7;
}

// Letters, digits, "_", "." and "#", but none that the syntax takes for the end
// of a name ("-" of a mention, "/" of a series, "ç" ...).
bool CaracterDeNombre(unsigned char c, const std::string& delimitadores) {
    if (delimitadores.find(static_cast<char>(c)) != std::string::npos) return false;
    return Letra(c) || (c >= '0' && c <= '9') || c == '_' || c == '.' || c == '#';
}

// The name as the structure reads it back as itself: the characters it cannot
// hold as "_", without a final "_" (it would join the next line), and with a
// "v" in front of one that does not begin with a letter or "#" (the syntax
// reads "12" as a column, "1_3" as no name at all).
std::string NombreLeible(const std::string& nombre, const std::string& delimitadores) {
    std::string r = nombre;
    for (char& c : r)
        if (!CaracterDeNombre(static_cast<unsigned char>(c), delimitadores)) c = '_';
    while (!r.empty() && r.back() == '_') r.pop_back();
    if (r.empty() || !(Letra(static_cast<unsigned char>(r[0])) || r[0] == '#')) r = "v" + r;
    return r;
}

// A name the structure reads back (NombreLeible) as the exports take it: by
// the SPSS exports' own rule (no final point, no reserved word, 64 bytes at
// most), which leaves it as it is from then on. A name that begins with "#"
// is no name to the SPSS exports (they would call its variable by its column,
// and SPSS reads it as a scratch variable): it takes "v" in front.
std::string NombreExportable(const std::string& leible) {
    std::string r = NombreSpss(leible[0] == '#' ? "v" + leible : leible);
    while (r.size() > 1 && (r.back() == '.' || r.back() == '_')) r.pop_back();
    return r;
}

// Why a name was given in place of `nombre` (`leible` as the structure reads
// it): the structure's reason when it reads the name as another (changed, or
// repeated: not `libre`), and every reason of the exports' rule (NombreExportable).
std::string MotivoNombreImportado(const std::string& nombre, const std::string& leible, bool libre) {
    const std::string otro = !libre || leible != nombre ? "la estructura leería su nombre como otro" : "";
    return leible[0] == '#' ? MotivoNombreSpss("v" + leible, true, otro) : MotivoNombreSpss(leible, false, otro);
}

} // namespace

void NombresPropios(const std::string& delimitadores, std::vector<std::string>& nombres,
                    std::vector<std::string>& avisos, const std::vector<std::string>& ocupados) {
    // Names are told apart as the statistics package tells them (case aside, ß as
    // SS), which also tells apart every two that the project does.
    NombresLibres libres;
    for (const std::string& n : ocupados) libres.Toma(n);
    std::vector<std::string> leibles(nombres.size()), bases(nombres.size());
    std::vector<bool> propio(nombres.size(), false);
    for (size_t i = 0; i < nombres.size(); ++i) {
        leibles[i] = NombreLeible(nombres[i], delimitadores);
        bases[i] = NombreExportable(leibles[i]);
        propio[i] = bases[i] == nombres[i] && libres.Toma(nombres[i]);
    }
    for (size_t i = 0; i < nombres.size(); ++i) {
        if (propio[i]) continue;
        const bool libre = libres.Toma(bases[i]);
        const std::string nombre = libre ? bases[i] : libres.Libre(bases[i]);
        avisos.push_back("Variable " + nombres[i] + ": se llama " + nombre + " en el proyecto, porque " +
                         MotivoNombreImportado(nombres[i], leibles[i], libre));
        nombres[i] = nombre;
    }
}

void AvisaLetrasCercanas(const LetrasCambiadas& letras, std::vector<std::string>& avisos) {
    constexpr size_t kAvisadas = 24;
    const std::vector<char32_t>& codigos = letras.Codigos();
    for (size_t i = 0; i < codigos.size() && i < kAvisadas; ++i)
        avisos.push_back(AvisoLetraCercana(LetrasCambiadas::Texto(codigos[i])));
    if (codigos.size() > kAvisadas)
        avisos.push_back("... y " + TextoEntero(static_cast<long long>(codigos.size() - kAvisadas)) +
                         " caracteres más que Windows-1252 no tiene, leídos como su letra más cercana");
}

std::string TextoRutaCercano(const fs::path& ruta, std::vector<std::string>& avisos) {
    LetrasCambiadas cambiados;
    const std::u8string utf8 = ruta.u8string();
    std::string t = Utf8ACp1252Cercano(std::string_view(reinterpret_cast<const char*>(utf8.data()), utf8.size()), cambiados);
    for (char32_t c : cambiados.Codigos())
        if (const std::string aviso = AvisoLetraCercana(LetrasCambiadas::Texto(c));
            std::find(avisos.begin(), avisos.end(), aviso) == avisos.end())
            avisos.push_back(aviso);
    return t;
}

void MuestraAvisosImportacion(Sesion& s, const std::vector<std::string>& avisos) {
    if (avisos.empty()) return;
    constexpr size_t kMaximo = 40;
    std::string t = "La importación terminó con estos cambios:";
    for (size_t i = 0; i < avisos.size() && i < kMaximo; ++i) t += "\n" + avisos[i];
    if (avisos.size() > kMaximo) t += "\n... y " + TextoEntero(static_cast<long long>(avisos.size() - kMaximo)) + " más";
    s.UI->Mensaje(t);
}

} // namespace orva
