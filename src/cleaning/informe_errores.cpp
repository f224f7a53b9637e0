#include "cleaning/informe_errores.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "libro/libro.h"
#include "libro/libro_archivos.h"
#include "platform/numeros.h"
#include "platform/rutas.h"
#include "platform/texto.h"
#include "project/carpetas.h"
#include "project/etiquetas.h"
#include "records/codificacion.h"
#include "records/registros.h"
#include "records/valores.h"
#include "sesion/sesion.h"

namespace orva {

namespace {

const char* const kCabecera[] = {"Cuestionario", "Columna", "Nombre", "Título", "Observación", "Sintaxis"};

// A field of the text file: a TAB or a line break inside it would move the
// cells after it to another column or row.
std::string CampoTexto(std::string t) {
    for (char& c : t)
        if (c == '\t' || c == '\r' || c == '\n') c = ' ';
    return t;
}

// A new file in the outputs folder named after the project, never one that
// exists: "<code> Errores.xlsx", then "<code> Errores (2).xlsx" and so on. It is
// made empty with the mode of a plain create, which the workbook then keeps.
fs::path NombreLibroNuevo(Sesion& s) {
    const fs::path carpeta = CarpetaDeSalidas(s);
    const std::string base = s.Proyecto.CodigoProyecto + " Errores";
    for (int n = 1; n <= 1000; ++n) {
        const fs::path ruta =
            carpeta / RutaDeTexto(base + (n == 1 ? std::string() : " (" + std::to_string(n) + ")") + ".xlsx");
        const int fd = ::open(ruta.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            return ruta;
        }
        if (errno != EEXIST) break;
    }
    return ArchivoTemporalUnico(carpeta, RutaDeTexto(base + " ").native(), ".xlsx");
}

// The questionnaire as the user finds it: its identifier's number, or, when
// the field holds none (blank, letters, dots), the field as written and the
// case's number; a marker such as -10000001 names no case.
std::string Cuestionario(Sesion& s) {
    const auto id = static_cast<int16_t>(s.Proyecto.ColumnaIdentificador);
    const std::string error = s.MensajeError;
    const double valor = ValorColumna(s, id);
    std::string r;
    if (valor != ValorVacio && valor != ValorNoNumerico && valor != ValorPuntos && valor != ValorGuiones &&
        valor != ValorComas) {
        r = TextoDoble(valor);
    } else {
        const auto& largos = s.Proyecto.Estructura.LongitudColumna;
        const auto k = static_cast<size_t>(id);
        r = Recorta(LeeCampo(s, id, k < largos.size() ? largos[k] : int16_t{1}));
        r += (r.empty() ? "(caso " : " (caso ") + TextoEntero(s.Datos.CasoEditor) + ")";
    }
    s.MensajeError = error;   // an identifier that cannot be read is not an error of the run
    return r;
}

} // namespace

InformeErrores::InformeErrores(Sesion& s, const std::vector<int32_t>& columnas, const LimitesLibro& limites)
    : s_(s), columnas_(columnas), limites_(limites) {
    if (columnas_.empty()) columnas_.push_back(0);
    limites_.Filas = std::max(limites_.Filas, 2);
}

InformeErrores::~InformeErrores() = default;

std::string InformeErrores::Abre() {
    texto_ = CarpetaDeTrabajo(s_) / "Observaciones.Txt";
    archivo_.open(texto_, std::ios::binary | std::ios::trunc);
    if (!archivo_) return "No se pudo crear " + TextoDeRuta(texto_);
    cabecera_.assign(std::begin(kCabecera), std::end(kCabecera));
    for (size_t j = 1; j < columnas_.size(); ++j) cabecera_.push_back("c" + TextoEntero(columnas_[j]));
    flujo_ = std::make_unique<LibroEnFlujo>(limites_);
    modelo_.clear();
    modelo_.emplace_back("Observaciones");
    hoja_ = nullptr;
    falla_.clear();
    Escribe(cabecera_);
    return falla_;
}

void InformeErrores::Escribe(const std::vector<std::string>& campos) {
    std::string linea;
    for (size_t j = 0; j < campos.size(); ++j) {
        if (j) linea += '\t';
        linea += CampoTexto(campos[j]);
    }
    linea += "\r\n";
    archivo_ << linea;
    if (!flujo_) return;
    try {
        FilaLibro(campos);
    } catch (const std::exception& e) {
        // The run goes on; the text file keeps the failures, and Termina says so.
        falla_ = "No se pudo crear el libro del informe: " + TextoExcepcion(e);
        flujo_.reset();
    }
}

// The row of the workbook; a sheet that is full goes on in a new one, headed like the first.
void InformeErrores::FilaLibro(const std::vector<std::string>& campos) {
    if (hoja_ == nullptr || fila_ == limites_.Filas) {
        hoja_ = &flujo_->AgregaHoja(modelo_.front());
        hoja_->Fila(1);
        for (size_t j = 0; j < cabecera_.size(); ++j) hoja_->PonTexto(static_cast<int>(j + 1), cabecera_[j]);
        fila_ = 1;
        if (&campos == &cabecera_) return;
    }
    hoja_->Fila(++fila_);
    for (size_t j = 0; j < campos.size(); ++j) {
        const auto col = static_cast<int>(j + 1);
        const std::string& v = campos[j];
        if (v.empty()) continue;
        // The questionnaire and the column are numbers; every other field is
        // text as written ("0012" keeps its zeros, "1-2" is no date).
        const std::optional<double> numero = j < 2 ? LeeNumero(v) : std::nullopt;
        if (numero) hoja_->PonNumero(col, *numero);
        else hoja_->PonTexto(col, v);
    }
}

void InformeErrores::Linea() {
    Sesion& s = s_;
    const EstructuraColumnas& e = s.Proyecto.Estructura;
    std::vector<std::string> campos;
    campos.reserve(6 + columnas_.size());
    campos.push_back(Cuestionario(s));
    const int32_t c = s.Datos.ColumnaActual;
    const auto i = static_cast<size_t>(c);
    campos.push_back(c >= 1 ? TextoEntero(c) : "");
    campos.push_back(c >= 1 && i < e.NombreColumna.size() ? e.NombreColumna[i] : "");
    campos.push_back(c >= 1 && i < e.TituloColumna.size() ? Titulo(c) : "");
    std::string copia = Reemplaza(Reemplaza(s.Datos.MensajesEditor, "\n\n", " / "), "\n", " / ");
    const size_t corte = copia.find(" / ");
    campos.push_back(corte == std::string::npos ? copia : copia.substr(0, corte));
    campos.push_back(corte == std::string::npos ? "" : copia.substr(corte + 3));
    for (size_t j = 1; j < columnas_.size(); ++j) {
        const auto col = static_cast<int16_t>(columnas_[j]);
        const size_t k = static_cast<size_t>(col);
        const int16_t largo = k < e.LongitudColumna.size() ? e.LongitudColumna[k] : 1;
        campos.push_back(LeeCampo(s, col, largo));
    }
    Escribe(campos);
}

const std::string& InformeErrores::Titulo(int32_t c) {
    auto [titulo, nuevo] = titulos_.try_emplace(c);
    if (nuevo) {
        const std::string error = s_.MensajeError;
        std::vector<std::string> t;
        EtiquetasColumna(s_, 0, c, t);
        titulo->second = s_.MensajeError.empty() && !t.empty() ? t[0]
                                                               : s_.Proyecto.Estructura.TituloColumna[static_cast<size_t>(c)];
        s_.MensajeError = error;   // a title that cannot be resolved is not an error of the run
    }
    return titulo->second;
}

std::string InformeErrores::Termina() {
    archivo_.close();
    std::string error;
    try {
        error = GrabaInforme();
    } catch (const std::exception& e) {
        error = "No se pudo crear el libro del informe: " + TextoExcepcion(e);
    }
    if (error.empty()) return "";
    std::error_code ec;
    if (fs::exists(texto_, ec)) error += "\nLas observaciones quedan en " + TextoDeRuta(texto_);
    return error;
}

std::string InformeErrores::GrabaInforme() {
    if (!flujo_) return falla_.empty() ? "No se pudo crear el libro del informe" : falla_;
    libro_ = NombreLibroNuevo(s_);
    const std::string e = flujo_->Cierra(libro_);
    flujo_.reset();
    if (!e.empty()) {
        std::error_code ec;
        fs::remove(libro_, ec);
        return e;
    }
    std::error_code ec;
    fs::remove(texto_, ec);
    s_.UI->PanelEstado(3, "Informe grabado en " + TextoDeRuta(libro_));
    if (s_.Limpieza.MuestraInforme) return s_.Limpieza.MuestraInforme(libro_);
    return MuestraLibro(libro_);
}

} // namespace orva
