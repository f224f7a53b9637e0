/*
 * Builds the window's menu tree and button rows, finds items in them by name, and works out what
 * each process mode offers. The tree and the rows are fixed data built on first use, and nothing
 * here alters them afterwards. CalculaMenus records what the mode shows and enables in a separate
 * EstadoMenus, and HabilitadoEfectivo lays that state over the tree's design flags. Names are the
 * only link between tree, rows and state, compared exactly, so a renamed item must be renamed in
 * all three; a mismatch still compiles and simply is not found.
 */
#include "mainwindow/menus.h"

#include "mainwindow/procesos.h"

namespace orva {

namespace {

// Leaves the flags false and modo at -1; the wrappers below change them on a copy, so a plain item
// is visible, enabled and chooses no mode.
ItemMenu I(std::string nombre, std::string titulo, std::string atajo = "") {
    ItemMenu m;
    m.nombre = std::move(nombre);
    m.titulo = std::move(titulo);
    m.atajo = std::move(atajo);
    return m;
}

ItemMenu M(std::string nombre, std::string titulo, std::vector<ItemMenu> items) {
    ItemMenu m = I(std::move(nombre), std::move(titulo));
    m.items = std::move(items);
    return m;
}

// Separators all share the name "-", so a search by that name could only reach the first one in
// the bar.
ItemMenu S() { return I("-", ""); }

// Marks this entry alone, not its children. The wrappers take and return the item by value, so
// they nest, as in Oculto(Deshabilitado(M(...))).
ItemMenu Oculto(ItemMenu m) {
    m.oculto = true;
    return m;
}

// Sets only the default: an entry for the same name in EstadoMenus::Habilitado overrides it in
// either direction.
ItemMenu Deshabilitado(ItemMenu m) {
    m.deshabilitado = true;
    return m;
}

ItemMenu Modo(ItemMenu m, int16_t modo) {
    m.modo = modo;
    return m;
}

// The push order is the left-to-right order of the bar. Names must stay unique, separators apart,
// because a search stops at the first match.
std::vector<ItemMenu> ConstruyeBarra() {
    std::vector<ItemMenu> b;
    b.push_back(M("MnuProyecto", "PROYECTO",
                  {I("MnuProyectoLocal", "Local"), S(), I("MnuProyectoORVAred", "ORVAred"),
                   I("MnuProyectoORVAredSinConexion", "ORVAred sin conexión"), S(), I("MnuProyectoExcel", "Excel"),
                   I("MnuProyectoSPSS", "SPSS"), S(), I("MnuProyectoNuevo", "Nuevo"),
                   I("MnuProyectoGuardarComo", "Guardar Como"),
                   I("MnuProyectoActualizarDatosORVAweb", "Actualizar Datos de ORVAweb"),
                   I("MnuProyectoActualizarDatosSTG", "Actualizar Datos de Tablets"), S(),
                   I("MnuProyectoExportar", "Exportar Proyecto")}));
    b.push_back(M("MnuModulo", "MÓDULO",
                  {I("MnuModuloNavegar", "Navegar", "F4"), I("MnuModuloDatos", "Datos", "F7"),
                   I("MnuModuloMostrarEstructura", "Mostrar Estructura", "F2"),
                   I("MnuModuloEditarEstructura", "Editar Estructura", "F6")}));
    // Each item carries the constant of the mode it chooses. F4 is only part of the Tablas
    // caption, since the shortcut itself belongs to MnuModuloNavegar; atajo is therefore empty
    // here.
    b.push_back(M("MnuProceso", "PROCESO",
                  {Modo(I("MnuProcesoTablas", "Tablas       F4"), ProcesoTablas),
                   Modo(I("MnuProcesoInicio", "Inicio", "F3"), ProcesoInicio),
                   Modo(I("MnuProcesoEdicion", "Edición", "F5"), ProcesoEdicion),
                   Modo(I("MnuProcesoLimpieza", "Limpieza", "F8"), ProcesoLimpieza),
                   Modo(I("MnuProcesoSecuenciador", "Secuenciador", "F9"), ProcesoSecuenciador),
                   Modo(I("MnuProcesoPonderacion", "Ponderación", "F11"), ProcesoPonderacion),
                   Modo(I("MnuProcesoExporta", "Exportar", "Ctrl+F1"), ProcesoExportacion),
                   Modo(I("MnuProcesoImporta", "Importar", "Ctrl+F2"), ProcesoImportacion),
                   Modo(I("MnuProcesoMultivariados", "Multivariados"), ProcesoMultivariados)}));
    b.push_back(M("MnuArchivo", "Archivo",
                  {I("MnuArchivoAbrir", "Abrir ", "Ctrl+A"), I("MnuArchivoGuardar", "Guardar", "Ctrl+G"),
                   I("MnuArchivoNuevo", "Nuevo", "Ctrl+N")}));
    b.push_back(M("MnuVariables", "Variables",
                  {I("MnuVariablesEjeX", "Eje X   ", "Ctrl+X"), I("MnuVariablesEjeY", "Eje Y    ", "Ctrl+Y"),
                   M("MnuVariablesProceso", "Proceso",
                     {I("MnuVariablesProcesoLinealHoja", "Lineal Hoja Única"),
                      I("MnuVariablesProcesoLinealLibro", "Lineal Libro"),
                      I("MnuVariablesProcesoEspecial", "Especial")}),
                   M("MnuVariablesEditar", "Editar ",
                     {I("MnuVariablesEditarNuevo", "Nuevo"), I("MnuVariablesEditarAgregar", "Agregar")}),
                   M("MnuVariablesGrupo", "Grupo",
                     {I("MnuVariablesGrupoGrilla", "Grilla"), I("MnuVariablesGrupoSuma", "Suma")}),
                   I("MnuVariablesListas", "Listas de Variables"),
                   I("MnuVariablesCancelar", "Cancelar Selección  [ Esc]")}));
    // Key hints such as Supr or Ctrl+Ins are padded into the captions and are not in atajo, so
    // code that reads atajo does not see them.
    b.push_back(M("MnuElementos", "Elementos",
                  {M("MnuElementosFiltro", "Filtro",
                     {I("MnuElementosFiltroNuevo", "Nuevo          [DbClic]"), I("MnuElementosFiltroAgregar", "Agregar"),
                      I("MnuElementosFiltroQuitarUltimo", "Quitar Último"),
                      I("MnuElementosFiltroQuitarTodos", "Quitar Todos")}),
                   M("MnuElementosEje", "Eje", {I("MnuElementosEjeX", "Eje X"), I("MnuElementosEjeY", "Eje Y")}),
                   M("MnuElementosOperaciones", "Operaciones",
                     {I("MnuElementosOperacionesUnion", "Unión/Neto     [ y/o ] "),
                      I("MnuElementosOperacionesInterseccion", "Intersección      [ y ]"),
                      I("MnuElementosOperacionesComplemento", "Complemento   [ no ]"),
                      I("MnuElementosOperacionesFiltrarGrupo", "Filtrar Grupo")}),
                   M("MnuElementosModificar", "Modificar",
                     {I("MnuElementosModificarCopiar", "Copiar                        Ctrl+Ins"),
                      I("MnuElementosModificarCortar", "Cortar                        Supr"),
                      I("MnuElementosModificarInsertarAbajo", "Insertar Abajo            Mayús+Ins"),
                      I("MnuElementosModificarInsertarTitulo", "Insertar Título"),
                      I("MnuElementosModificarCambiarNombre", "Cambiar Nombre        ")}),
                   M("MnuElementosVarios", "Varios",
                     {I("MnuElementosVariosOrden", "Fijar/Liberar Orden"), I("MnuElementosVariosBaseTotal", "Base Total"),
                      I("MnuElementosVariosOrdenar", "Ordenar"),
                      I("MnuElementosVariosEliminarVacias", "Eliminar Categorías Vacías")}),
                   I("MnuElementosAdicional", "Variable Adicional"),
                   I("MnuElementosCancelar", "Cancelar Selección    [Esc]                ")}));
    // Several sub-menus here (Editar, Quitar, Historial) are also targets of the BotTab buttons,
    // so their names must match those in FilasBotones.
    b.push_back(M("MnuTabla", "Tabla",
                  {I("MnuTablaConfigurarPanel", "Panel de propiedades", "Ctrl+P"),
                   M("MnuTablaConfigurar", "Configurar",
                     {I("MnuTablaConfigurarPredeterminadas", "Propiedades Predeterminadas", "Ctrl+D"),
                      I("MnuTablaConfigurarSoloAbsolutos", "Sólo Absolutos ", "Ctrl+C"),
                      I("MnuTablaConfigurarSoloVerticales", "Sólo Verticales ", "Ctrl+V"),
                      I("MnuTablaConfigurarResaltar", "Resaltar Diferencias en Excel")}),
                   I("MnuTablaTransponer", "X<>Y"),
                   M("MnuTablaEditar", "Editar", {I("MnuTablaEditarEjeX", "Eje X"), I("MnuTablaEditarEjeY", "Eje Y")}),
                   M("MnuTablaQuitar", "Quitar",
                     {I("MnuTablaQuitarEjeX", "Eje X"), I("MnuTablaQuitarEjeY", "Eje Y"),
                      I("MnuTablaQuitarFiltro", "Filtro"), I("MnuTablaQuitarTodo", "Todo", "Ctrl+T")}),
                   M("MnuTablaHistorial", "Historial",
                     {M("MnuTablaHistorialExcel", "Excel",
                        {I("MnuTablaHistorialExcelAbrir", "Abrir"), I("MnuTablaHistorialExcelCerrar", "Cerrar")}),
                      M("MnuTablaHistorialPPT", "Power Point",
                        {I("MnuTablaHistorialPPTAbrir", "Abrir"), I("MnuTablaHistorialPPTCerrar", "Cerrar")})}),
                   I("MnuTablaExcel", "Excel"), I("MnuTablaPPT", "Power Point")}));
    b.push_back(M("MnuSintaxis", "Sintaxis",
                  {I("MnuSintaxisEjecutar", "Ejecutar", "F1"), I("MnuSintaxisEjeX", "Eje X               [Ctrl-X]"),
                   I("MnuSintaxisEjeY", "Eje Y               [Ctrl-Y]"),
                   I("MnuSintaxisPrecompilado", "Precompilado", "Ctrl+I"), I("MnuSintaxisAutosintaxis", "Autosintaxis"),
                   I("MnuSintaxisAutosintaxisNombres", "Autosintaxis con Nombres"),
                   I("MnuSintaxisAutosintaxisTitulos", "Autosintaxis para Control de Títulos"),
                   I("MnuSintaxisTURF", "Sintaxis para TURF")}));
    // CalculaMenus writes no entry for this menu, so its design flags stand. Proxy and its two
    // items are not marked themselves, yet HabilitadoEfectivo gives false for them because MnuUtil
    // above them is disabled.
    b.push_back(Oculto(Deshabilitado(
        M("MnuUtil", "Utilitarios",
          {Deshabilitado(I("MnuUtilIMS", "Exportación a IMS")), Deshabilitado(I("MnuUtilTripleS", "Triple-S")),
           Deshabilitado(I("MnuUtilSimulaIMS", "Simula IMS")), Deshabilitado(I("MnuUtilHoleCount", "HoleCount de IMS")),
           Deshabilitado(I("MnuUtilPelarScript", "Pelar Script de Ci3")),
           M("MnuUtilProxy", "Proxy", {I("MnuUtilProxyDireccion", "Dirección"), I("MnuUtilProxyPuerto", "Puerto")})}))));
    // The caption "Botones" of MnuOpcionesBotones is the designed one; CalculaMenus supplies the
    // text for the current setting in TituloBotones.
    b.push_back(M("MnuOpciones", "OPCIONES",
                  {M("MnuOpcionesAplicaciones", "Aplicaciones Externas",
                     {I("MnuOpcionesAplicacionesEditor", "Editor de Texto"),
                      I("MnuOpcionesAplicacionesGenerador", "Generador de Presentaciones")}),
                   M("MnuOpcionesDiccionario", "Diccionario",
                     {I("MnuOpcionesDiccionarioAbrir", "Abrir"), I("MnuOpcionesDiccionarioCerrar", "Cerrar"),
                      I("MnuOpcionesDiccionarioCompletar", "Completar"), I("MnuOpcionesDiccionarioMostrar", "Mostrar")}),
                   I("MnuOpcionesBotones", "Botones"),
                   M("MnuOpcionesConfigurar", "Apariencia",
                     {Oculto(M("MnuOpcionesConfigurarBotones", "Botones",
                               {I("MnuOpcionesConfigurarBotonesRestaurar", "Restaurar "),
                                I("MnuOpcionesConfigurarBotonesColor", "Color ")})),
                      Oculto(I("MnuOpcionesConfigurarTexto", "Texto")),
                      I("MnuOpcionesConfigurarTextoRestaurar", "Restaurar"),
                      I("MnuOpcionesConfigurarTextoFuente", "Fuente"),
                      I("MnuOpcionesConfigurarTextoColorFuente", "Color Fuente"),
                      I("MnuOpcionesConfigurarTextoColorFondo", "Color Fondo"),
                      I("MnuOpcionesConfigurarTextoColorFondoSegundo", "Color Fondo Segundo")}),
                   M("MnuOpcionesBuscar", "Buscar",
                     {I("MnuOpcionesBuscarTemas", "Temas"), I("MnuOpcionesBuscarPalabra", "Palabra", "Ctrl+B"),
                      I("MnuOpcionesBuscarSiguiente", "Siguiente Palabra ", "Ctrl+S")})}));
    // These names begin with "MNu", with a capital N. The comparison is case-sensitive, so
    // CalculaMenus has to use the same spelling.
    b.push_back(M("MNuOpcionesUtil", "UTILITARIOS",
                  {I("MNuOpcionesUtilExportar", "Exportar"), I("MNuOpcionesUtilSTG", "Survey To Go"),
                   M("MNuOpcionesUtilVentana", "VENTANA",
                     {I("MNuOpcionesUtilVentanaIzquierda", "Izquierda"), I("MNuOpcionesUtilVentanaDerecha", "Derecha"),
                      I("MNuOpcionesUtilVentanaCompleta", "Completa")}),
                   I("MNuOpcionesUtilListaVariables", "Exportar Lista  de Variables"),
                   I("MNuOpcionesUtilListarSPSS", "Listar variables SPSS"),
                   I("MNuOpcionesUtilQuantum", "Archivo S.QDX para Quantum"),
                   I("MNuOpcionesUtilCambiarVersion", "Cambiar versión de ORVAwin utilizada"),
                   I("MNuOpcionesUtilMostrarVersion", "Mostrar versión datos y estructura"),
                   I("MNuOpcionesUtilListaArchivos", "Lista Archivos"), I("MNuOpcionesUtilBuscarTitulo", "Buscar Título"),
                   I("MNuOpcionesUtilOrvaDOS", "Exportar a Orva DOS")}));
    b.push_back(M("MnuAyuda", "AYUDA",
                  {I("MnuAyudaNovedades", "Novedades"), I("MnuAyudaAyuda", "Ayuda"),
                   Oculto(I("MnuAyudaMenu", "Ayuda Menú")), I("MnuAyudaAsistencia", "Asistencia Remota"),
                   I("MnuAyudaRestaurarParametros", "Restaurar Parámetros"),
                   I("MnuAyudaRestaurarConexion", "Restaurar Conexión Orvared"), I("MnuAyudaVersion", "Versión")}));
    b.push_back(I("MnuSalir", "SALIR"));
    return b;
}

// Depth-first search that tests an item before its children. When ruta is given it ends up
// outermost first: "MnuTablaQuitarEjeX" yields MnuTabla, MnuTablaQuitar, MnuTablaQuitarEjeX.
// Without a match ruta is left untouched. The pointers lead into the searched vector and last only
// as long as it does.
const ItemMenu* Busca(const std::vector<ItemMenu>& items, std::string_view nombre, std::vector<const ItemMenu*>* ruta) {
    for (const ItemMenu& m : items) {
        if (m.nombre == nombre) {
            if (ruta) ruta->push_back(&m);
            return &m;
        }
        if (const ItemMenu* h = Busca(m.items, nombre, ruta)) {
            // The match was appended at the deepest level; each caller then puts its own item in
            // front while the recursion unwinds, which gives the top-down order.
            if (ruta) ruta->insert(ruta->begin(), &m);
            return h;
        }
    }
    return nullptr;
}

// The eleven top menus that the layout hides and shows again.
constexpr const char* kMenusPrincipales[] = {"MnuProyecto", "MnuModulo",  "MnuProceso",  "MnuArchivo",
                                             "MnuVariables", "MnuElementos", "MnuTabla", "MnuSintaxis",
                                             "MnuOpciones", "MnuAyuda",   "MnuSalir"};

} // namespace

// The static is built on the first call and is const, so pointers found in it stay valid for the
// rest of the run.
const std::vector<ItemMenu>& BarraMenus() {
    static const std::vector<ItemMenu> barra = ConstruyeBarra();
    return barra;
}

// Within a row, titulos and destinos run in parallel, and the same index selects the button's
// rectangle in Disposicion and, except for BotPri, its flag in EstadoMenus. Adding or moving a
// button means changing all of them together; CalculaMenus also relies on BotVar index 6 being the
// "Eje X" button.
const std::vector<FilaBotones>& FilasBotones() {
    static const std::vector<FilaBotones> filas{
        {"BotGen",
         {"Abrir", "Guardar", "Nuevo", "Sintaxis", "Proceso", "Módulo"},
         {"MnuArchivoAbrir", "MnuArchivoGuardar", "MnuArchivoNuevo", "MnuSintaxis", "MnuProceso", "MnuModulo"}},
        {"BotTab",
         {"Panel", "X<>Y", "Editar", "Quitar", "Historial", "Excel", "PPT"},
         {"MnuTablaConfigurarPanel", "MnuTablaTransponer", "MnuTablaEditar", "MnuTablaQuitar", "MnuTablaHistorial",
          "MnuTablaExcel", "MnuTablaPPT"}},
        {"BotVar",
         {"Módulo", "Lista", "Grupo", "Editar", "Proceso", "Eje Y", "Eje X"},
         {"MnuModulo", "MnuVariablesListas", "MnuVariablesGrupo", "MnuVariablesEditar", "MnuVariablesProceso",
          "MnuVariablesEjeY", "MnuVariablesEjeX"}},
        {"BotEle",
         {"Archivo", "Varios", "Modifica", "Operac", "Eje", "Filtro"},
         {"MnuElementosAdicional", "MnuElementosVarios", "MnuElementosModificar", "MnuElementosOperaciones",
          "MnuElementosEje", "MnuElementosFiltro"}},
        {"BotPri", {"Proyecto", "Opción", "Ayuda"}, {"MnuProyecto", "MnuOpciones", "MnuAyuda"}},
    };
    return filas;
}

const ItemMenu* BuscaItemMenu(std::string_view nombre) { return Busca(BarraMenus(), nombre, nullptr); }

// Starts with everything hidden and the button flags false, then switches on what applies.
// Habilitado receives only the items whose state is set here; an absent name means that the design
// flag decides.
EstadoMenus CalculaMenus(int16_t proceso, bool hayProyecto, bool mostrarBotones, const Disposicion& d) {
    EstadoMenus e;
    const bool navegacion = proceso == ProcesoNavegacion;
    // The caption names where the command leads: from Navegación back to the syntax, from
    // elsewhere to "Navegar".
    e.TituloNavegar = navegacion ? "Sintaxis" : "Navegar";
    // Names the action rather than the state: while the buttons are shown the item offers to hide
    // them.
    e.TituloBotones = mostrarBotones ? "Botones > Ocultar" : "Botones > Mostrar";
    // Gives each of these menus an explicit false, so the result has an entry for it even on the
    // early return below.
    for (const char* m : kMenusPrincipales) e.Visible[m] = false;
    e.Visible["MNuOpcionesUtil"] = false;

    // With no project only these four menus remain. The return comes before the button and
    // Habilitado steps, so no button of the mode rows is on and items keep their design state.
    if (!hayProyecto) {
        for (const char* m : {"MnuProyecto", "MnuOpciones", "MnuAyuda", "MnuSalir"}) e.Visible[m] = true;
        e.MuestraFg3 = e.MuestraCaja = e.MuestraFg4 = false;
        return e;
    }

    if (mostrarBotones) {
        // A button stays only if its left edge plus one and a half widths falls short of the "Eje
        // X" button, that is, if it fits with half a width to spare. With Left 1000 and Width 400
        // the sum is 1600: shown when BotVar[6].Left is 1700, hidden when it is 1600, as the test
        // is strict. The limit applies in every mode, even where BotVar itself is not shown.
        if (d.W1 > 0)
            for (size_t i = 0; i < e.BotTab.size(); ++i)
                e.BotTab[i] = d.BotTab[i].Left + 1.5 * d.BotTab[i].Width < d.BotVar[6].Left;
        // The rows exclude each other: Navegación gets BotVar and BotEle, any other mode gets
        // BotGen.
        if (d.W2 > 0) {
            if (navegacion) {
                e.BotVar.fill(true);
                e.BotEle.fill(true);
            } else {
                e.BotGen.fill(true);
            }
        }
    }
    // With a project open the top menus are shown in every mode; from here on the mode acts
    // through Habilitado alone.
    for (const char* m : kMenusPrincipales) e.Visible[m] = true;
    e.Visible["MNuOpcionesUtil"] = true;

    const bool tablas = proceso == ProcesoTablas;
    const bool inicio = proceso == ProcesoInicio;
    // These are enabled whatever the mode, so they get true unconditionally.
    for (const char* n : {"MnuProyectoExcel", "MnuProyectoSPSS", "MnuProyectoNuevo", "MnuProyectoGuardarComo",
                          "MnuModuloMostrarEstructura", "MnuModuloEditarEstructura", "MnuModuloDatos",
                          "MnuModuloNavegar", "MnuTablaPPT", "MnuTablaHistorialPPT"})
        e.Habilitado[n] = true;
    // Turning off a top menu is enough to turn off its items: in Navegación MnuArchivoAbrir has no
    // entry of its own, yet HabilitadoEfectivo returns false for it.
    e.Habilitado["MnuProceso"] = !navegacion;
    e.Habilitado["MnuArchivo"] = !navegacion;
    e.Habilitado["MnuSintaxis"] = !navegacion;
    // Only these entries of Variables depend on the mode; Eje X and Eje Y get no entry and keep
    // their design state.
    for (const char* n : {"MnuVariablesProceso", "MnuVariablesGrupo", "MnuVariablesListas", "MnuVariablesEditar",
                          "MnuVariablesCancelar"})
        e.Habilitado[n] = navegacion;
    e.Habilitado["MnuElementos"] = navegacion;
    // True in Navegación as well, but the item is still off there because MnuSintaxis above it is
    // disabled.
    e.Habilitado["MnuSintaxisEjecutar"] = !inicio;
    e.Habilitado["MnuSintaxisEjeX"] = tablas;
    e.Habilitado["MnuSintaxisEjeY"] = tablas;
    return e;
}

// An unknown name counts as disabled. Visibility is not considered: neither Visible nor oculto is
// read, so a hidden item can still be reported as enabled.
bool HabilitadoEfectivo(const EstadoMenus& e, std::string_view nombre) {
    std::vector<const ItemMenu*> ruta;
    if (!Busca(BarraMenus(), nombre, &ruta)) return false;
    // Runs from the top menu down to the item; the first disabled link settles the answer.
    for (const ItemMenu* m : ruta) {
        auto it = e.Habilitado.find(m->nombre);
        // An entry set by the layout wins over the design flag, whether it enables or disables.
        bool on = it != e.Habilitado.end() ? it->second : !m->deshabilitado;
        if (!on) return false;
    }
    return true;
}

} // namespace orva
