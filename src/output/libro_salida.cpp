// The end of a run: the sheets saved one by one and gathered into the result,
// the index of a linear book, the history append, the result shown, and for a
// chart the lists of the chart dialog.
#include "output/libro_salida.h"

#include "libro/libro_archivos.h"
#include "platform/archivos.h"
#include "platform/rutas.h"
#include "platform/texto.h"
#include "sesion/sesion.h"

namespace orva {

namespace fs = std::filesystem;

namespace {

constexpr long kRojo = 255;

void CopiaValor(const Hoja& de, int f1, int c1, Hoja& a, int f2, int c2) {
    const Valor v = de.LeeValor(f1, c1);
    if (v.tipo == TipoValor::Numero) a.PonNumero(f2, c2, v.numero);
    else if (v.tipo != TipoValor::Vacio) a.PonTexto(f2, c2, v.tipo == TipoValor::Formula ? de.Texto(f1, c1) : v.texto);
}

bool Graba(Sesion& s, const Libro& libro, const fs::path& ruta) {
    const std::string e = GrabaLibroAvisando(s.UI, libro, ruta);
    if (e.empty()) return true;
    FallaSalida(s, "No fue posible completar el proceso de exportación\n" + e);
    return false;
}

} // namespace

std::string NombreHojaHistorial(const Hoja& hoja) {
    const std::string titulo = hoja.Texto(4, 2) + " ";
    const std::string palabra = titulo.substr(0, titulo.find(' '));
    return palabra.empty() ? "Tabla" : palabra;
}

void AgregaIndice(Sesion& s, Libro& libro) {
    Hoja& ind = libro.AgregaHoja("Índice", 0);
    ind.AnchoColumna(1, 1, 100);
    int r = 1;
    auto titulo = [&](const std::string& texto) {
        ind.PonTexto(r, 1, texto);
        ind.Formatea(Rango::Celda(r, 1), [](Estilo& e) {
            e.negrita = true;
            e.vertical = AlineacionV::Centro;
        });
        ind.AltoFila(r, r, 20);
    };
    titulo(s.Proyecto.TituloEstudio);
    if (libro.NumHojas() > 1) {
        const std::string filtros = Recorta(libro.HojaN(1).Texto(1, 2));
        if (!filtros.empty()) {
            ++r;
            titulo(filtros);
        }
    }
    ++r;
    ind.AltoFila(r, r, 5);
    ind.Formatea(Rango::Celda(r, 1), [](Estilo& e) { e.bordes[BordeSuperior] = {LineaBorde::Fina, kSinColor}; });
    std::string grupo;
    int ultimo = -1;
    for (size_t k = 1; k < libro.NumHojas(); ++k) {
        Avance(s, k, libro.NumHojas(), ultimo);
        const Hoja& t = libro.HojaN(k);
        const std::string base = Recorta(t.Texto(3, 2));
        if (base != grupo) {
            ++r;
            ind.PonTexto(r, 1, base);
            ind.Formatea(Rango::Celda(r, 1), [](Estilo& e) { e.colorLetra = kRojo; });
            grupo = base;
        }
        ++r;
        CopiaValor(t, 4, 2, ind, r, 1);
        ind.Formatea(Rango::Celda(r, 1), [](Estilo& e) { e.sangria = 2; });
        // The name in quotes: a sheet named by a number is no cell reference.
        ind.Hipervinculo(r, 1, "#'" + t.Nombre() + "'!B2");
    }
}

void ArmaResultado(Sesion& s, std::vector<HojaSalida>& hojas, int16_t Index, int16_t ModeloExcel,
                   ResultadoSalida& resultado) {
    s.UI->PanelEstado(3, "Armando el libro...");
    // The sheets in the order of the run, each named by its number.
    Libro libro;
    int ultimo = -1;
    for (size_t k = 0; k < hojas.size(); ++k) {
        Avance(s, k, hojas.size(), ultimo);
        libro.InsertaHoja(std::move(hojas[k].hoja));
        libro.CambiaNombre(k, std::to_string(k + 1));
    }
    if (ModeloExcel == 2 && Index == 1) AgregaIndice(s, libro);
    libro.hojaActiva = 0;
    // A workbook a spreadsheet program still holds is left alone: the result
    // goes under the next name that none holds.
    int n = 1;
    while (LibroAbiertoEnOtroPrograma(RutaSalida(s, n))) ++n;
    const fs::path archivo = RutaSalida(s, n);
    if (!Graba(s, libro, archivo)) return;
    resultado.archivo = archivo;

    if (Index == 10 && !s.Salida.HistorialExcel.empty()) {
        const fs::path historial = RutaDeTexto(s.Salida.HistorialExcel);
        if (LibroAbiertoEnOtroPrograma(historial) &&
            !s.UI->Pregunta("El historial " + s.Salida.HistorialExcel +
                            " parece abierto en otro programa.\n¿ Desea agregarle la tabla de todos modos ?", false)) {
            FallaSalida(s, "La tabla quedó grabada en " + TextoExactoDeRuta(archivo));
            return;
        }
        Libro copia;
        copia.InsertaHoja(Hoja(libro.HojaN(0)));
        copia.CambiaNombre(0, NombreHojaHistorial(copia.HojaN(0)));
        bool agregada = false;
        std::string e = AnexaHojaALibro(historial, copia.HojaN(0), "@@@@@", nullptr, &agregada);
        // Once the history holds the table, a retry would add it twice: it is told as done.
        e = FallaDeGrabacion(s.UI, historial, e, agregada);
        if (!e.empty()) {
            FallaSalida(s, "No se pudo agregar la tabla al historial " + s.Salida.HistorialExcel + "\n" + e +
                               "\nLa tabla quedó grabada en " + TextoExactoDeRuta(archivo));
            return;
        }
        resultado.archivo = historial;
    }

    if (Index == 11) {
        const Hoja& h = libro.HojaN(0);
        for (int v = 3; !Recorta(h.Texto(2, v)).empty(); ++v)
            resultado.ListaX.push_back(std::to_string(v) + " " + h.Texto(2, v));
        for (int v = 5; !Recorta(h.Texto(v, 2)).empty(); ++v)
            resultado.ListaY.push_back(std::to_string(v) + " " + h.Texto(v, 2));
        resultado.libro = std::move(libro);
    } else if (s.Hooks.MuestraLibro) {
        s.Hooks.MuestraLibro(s, resultado.archivo);
    } else if (const std::string e = MuestraLibro(resultado.archivo); !e.empty()) {
        FallaSalida(s, e);
        return;
    }
    // The workbook shown is named, so the user finds it even when no program opened it.
    s.UI->PanelEstado(3, Index == 11 ? std::string("Preparado")
                                     : "Preparado. Libro grabado en " + TextoExactoDeRuta(resultado.archivo));
    s.UI->PanelEstado(4, "");
    resultado.completa = true;
}

} // namespace orva
