// The run of the Excel output: the checks, the walk over the marked lines of the
// navigation list with the state of the X block, the count of every table and
// the writing of its text into the sheet being gathered, with the rows and
// cells the formatting passes will need. Nothing reaches a file until every
// table of the run is written: a refused rule or a failed count leaves the work
// folder as it was.
#include "output/salida_excel.h"

#include <algorithm>

#include "builder/carga_eje.h"
#include "builder/lineas_tabla.h"
#include "output/libro_salida.h"
#include "output/reglas_salida.h"
#include "output/salida_interna.h"
#include "platform/numeros.h"
#include "platform/rutas.h"
#include "platform/texto.h"
#include "project/carpetas.h"
#include "sesion/sesion.h"
#include "platform/paneles.h"
#include "tables/conteo.h"
#include "tables/navegacion.h"
#include "tables/tabla_texto.h"

namespace orva {

namespace fs = std::filesystem;

fs::path RutaSalida(const Sesion& s, int n) {
    return CarpetaDeSalidas(s) /
           RutaDeTexto(s.Proyecto.CodigoProyecto + "_salida_temporaria" + std::to_string(n) + ".xlsx");
}

void Avance(Sesion& s, size_t k, size_t n, int& ultimo) {
    const int p = n ? static_cast<int>(k * 100 / n) : 0;
    if (p == ultimo) return;
    ultimo = p;
    s.UI->PanelEstado(4, std::to_string(p));
}

namespace {

bool Empieza(const std::string& linea, std::string_view prefijo) {
    return Mayusculas(linea.substr(0, prefijo.size())) == prefijo;
}

// The warning of Tabla > Excel and Power Point about the table's own options; false: the user stops.
bool AceptaPropiedades(Sesion& s) {
    const std::string& p = s.Tablas.PropiedadesTabla;
    std::string aviso;
    if (!p.empty() && p != ",pondera 0") aviso = "Las propiedades de la tabla no son las predeterminadas";
    if (Minusculas(p).find("pondera 0") != std::string::npos) aviso += "\nLa ponderación está desactivada";
    if (aviso.empty()) return true;
    return s.UI->Mensaje(aviso + "\n¿ Continúa ?", Botones::SiNo, Icono::Exclamacion, 0) == Respuesta::Si;
}

} // namespace

void FallaSalida(Sesion& s, const std::string& texto) {
    s.MensajeError = texto;
    s.UI->Mensaje(texto);
    PanelResultado(*s.UI, texto);
}

namespace {

// Writes one field of the sheet: a number when the whole text reads as one, a text
// otherwise. The table's labels come with their quotes doubled, as a quoted field of
// delimited text holds them; the cell gets each quote once.
void PonCampo(Hoja& h, int fila, int columna, const std::string& texto) {
    if (texto.empty()) return;
    double v = 0;
    if (NumeroDeCelda(texto, v)) h.PonNumero(fila, columna, v);
    else h.PonTexto(fila, columna, Reemplaza(texto, "\"\"", "\""));
}

// Writes the rows of the table just built into the sheet (from row 1 for the
// first table of the sheet, from row 3 for the next ones) and collects its marks.
void EscribeTabla(Sesion& s, HojaSalida& h, bool& PrimeraTabla, const ReglasTabla& reglas) {
    const CuadroCalculado& q = s.Tablas.Cuadro;
    const Celdas& t = q.CeldasCuadro;
    MarcasHoja& m = h.marcas;
    for (int32_t r = PrimeraTabla ? 1 : 3; r < q.FilasCuadro; ++r) {
        ++h.FilaHoja;
        if (PrimeraTabla && r == 3) PrimeraTabla = false;
        const int f = h.FilaHoja;
        const std::string& tipo = t(1, r, 0);
        const char* puntos = tipo.find('M') != std::string::npos   ? ".\n."
                             : tipo.find('D') != std::string::npos ? "."
                                                                   : ".\n.\n.";
        h.hoja.PonTexto(f, 1, puntos);
        int lineas = tipo.find('M') != std::string::npos ? 2 : tipo.find('D') != std::string::npos ? 1 : 3;
        for (int32_t c = 1; c < q.ColumnasCuadro; ++c) {
            const std::string& texto = t(1, r, c);
            PonCampo(h.hoja, f, c + 1, texto);
            lineas = std::max(lineas, static_cast<int>(CuentaSaltos(texto)) + 1);
            if (t(0, r, c).find("*DF") != std::string::npos) m.CeldasDiferencia.push_back({f, c + 1, 0, {}});
        }
        m.LineasFila.resize(static_cast<size_t>(f) + 1, 0);
        m.LineasFila[static_cast<size_t>(f)] = lineas;
        if (!reglas.fondo.empty())
            for (int32_t c = 1; c < q.ColumnasCuadro; ++c)
                if (int k = ReglaColorQueCoincide(reglas.fondo, t, r, c, f); k >= 0)
                    m.CeldasFondo.push_back({f, c + 1, reglas.fondo[static_cast<size_t>(k)].color, {}});
        if (!reglas.letra.empty())
            for (int32_t c = 1; c < q.ColumnasCuadro; ++c)
                if (int k = ReglaColorQueCoincide(reglas.letra, t, r, c, f); k >= 0)
                    m.CeldasLetra.push_back({f, c + 1, reglas.letra[static_cast<size_t>(k)].color, {}});
        if (!reglas.formulas.empty())
            for (int32_t c = 1; c < q.ColumnasCuadro; ++c)
                if (int k = ReglaFormulaQueCoincide(reglas.formulas, t, r, c); k >= 0)
                    m.CeldasFormula.push_back({f, c + 1, 0, reglas.formulas[static_cast<size_t>(k)].formula});
        if (tipo.find('S') != std::string::npos) m.FilasSalto.push_back(f);
        if (tipo.find('T') != std::string::npos) m.FilasTitulo.push_back(f);
        if (tipo.find('N') != std::string::npos) m.FilasNegrita.push_back(f);
        if (tipo.find('R') != std::string::npos) m.FilasNegrita.push_back(f);
    }
}

} // namespace

ResultadoSalida SalidaExcel(Sesion& s, int16_t Index, int16_t ModeloExcel, int16_t BaseMinima) {
    ResultadoSalida resultado;
    // A refusal left by an earlier command is not this run's: the count would stop at it.
    s.MensajeError.clear();
    if ((Index == 10 || Index == 11) && !AceptaPropiedades(s)) return resultado;

    const int32_t limite = (Index == 1 || Index == 2) ? static_cast<int32_t>(s.Tablas.Navegacion.size()) - 1 : 0;
    std::vector<HojaSalida> hojas;
    int32_t i = -1;
    bool seguir = true;
    while (seguir) {
        // A new sheet.
        HojaSalida h;
        bool PrimeraTabla = true;
        int16_t EstadoLinea = Index == 2 ? 0 : 1;
        do {
            ++i;
            bool contar = Index == 10 || Index == 11;
            if (!contar) {
                if (static_cast<size_t>(i) >= s.Tablas.Navegacion.size() ||
                    !s.Tablas.Navegacion[static_cast<size_t>(i)].Marcada)
                    continue;
                s.Tablas.FilaNavegacionActual = i;
                const std::string linea = Recorta(ComandoDeFila(s.Tablas.Navegacion[static_cast<size_t>(i)]));
                if (Index == 1) {
                    if (Empieza(linea, "XFIN")) EstadoLinea = 1;
                    else if (Empieza(linea, "X")) EstadoLinea = 0;
                } else if (Empieza(linea, "G,")) {
                    CargaGrilla(s, linea);
                    EstadoLinea = 2;
                } else if (Empieza(linea, "T,")) {
                    CargaTabla(s, linea);
                    EstadoLinea = 2;
                } else if (Empieza(linea, "XFIN")) {
                    break;
                } else if (Empieza(linea, "X")) {
                    if (EstadoLinea == 1) {
                        FallaSalida(s, linea + "\nX NO CERRADA CON XFIN");
                        return resultado;
                    }
                    CargaEje(s, linea, "X");
                    s.Tablas.Cuadro.LimiteCabeceraActivo = 0;
                    EstadoLinea = 1;
                    if (!s.MensajeError.empty()) return resultado;
                    continue;
                }
                if (EstadoLinea == 2) {
                    contar = true;
                } else if (EstadoLinea == 1 && Empieza(linea, "Y")) {
                    if (ModeloExcel == 1 && s.Tablas.Cuadro.LimiteCabeceraActivo == 1) {
                        FallaSalida(s, linea + "\nNO SE PUEDE PONER LIMCAB EN UN PROCESO LINEAL DE HOJA ÚNICA");
                        return resultado;
                    }
                    CargaEje(s, linea, "Y");
                    if (ModeloExcel == 2) EstadoLinea = 2;
                    contar = true;
                }
                // A loader's failure is its own to report; the run stops with it.
                if (contar && !s.MensajeError.empty()) return resultado;
            }
            if (!contar) continue;
            ProcesaTabla(s);
            ConstruyeTabla(s);
            if (!s.MensajeError.empty()) return resultado;
            std::string error;
            const ReglasTabla reglas = LeeReglasTabla(s, error);
            if (!error.empty()) {
                FallaSalida(s, error);
                return resultado;
            }
            if (!s.MensajeError.empty()) return resultado;
            EscribeTabla(s, h, PrimeraTabla, reglas);
        } while (i < limite && EstadoLinea != 2);

        // End of the sheet.
        const Acumuladores& total = s.Tablas.Cuadro.Casilleros;
        const bool bajoBase = ModeloExcel == 2 && total.nX >= 1 && total.nY >= 1 && total(1, 1, 1) < BaseMinima;
        if (!bajoBase) {
            h.ColumnasHoja = s.Tablas.Cuadro.ColumnasCuadro + 1;
            if (h.FilaHoja == 0) {
                if (Index == 1 && ModeloExcel == 1) {
                    // Told, and in the status bar, but MensajeError is left as it was.
                    const std::string motivo =
                        "NO HAY EJES PARA CALCULAR\nCONTROLE QUE EL COMIENZO DE LA SELECCIÓN SEA UN EJE Y";
                    s.UI->Mensaje(motivo);
                    PanelResultado(*s.UI, motivo);
                    return resultado;
                }
                break;
            }
            s.UI->PanelEstado(3, "Cargando planilla... ");
            s.UI->PanelEstado(4, "0");
            FormateaHoja(s, h);
            PreparaImpresion(s, h.hoja, h.ColumnasHoja, Index);
            hojas.push_back(std::move(h));
        }
        seguir = i < limite;
    }
    if (hojas.empty()) {
        FallaSalida(s, "NO HAY TABLAS PARA EXPORTAR\nCONTROLE LAS LÍNEAS MARCADAS EN LA LISTA DE NAVEGACIÓN");
        return resultado;
    }
    ArmaResultado(s, hojas, Index, ModeloExcel, resultado);
    return resultado;
}

} // namespace orva
