// The menu bar of the data editor: its items as data, and the commands wired
// to them. Items whose commands come with other parts of the editor exist (so
// their shortcuts are the editor's) and do nothing yet.
#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <functional>
#include <vector>

#include "cleaning/limpieza.h"
#include "dataeditor/editor.h"
#include "dataeditor/frmDatos.h"
#include "dataeditor/frmDatosCategorias.h"
#include "dataeditor/frmDatos_teclas.h"
#include "dataeditor/opciones.h"
#include "dataeditor/secuencia.h"
#include "dataeditor/teclas.h"
#include "platform/qt_comandos.h"
#include "platform/qt_texto.h"
#include "sesion/sesion.h"
#include "structure_editor/editor_estructura.h"

namespace orva {

namespace {

// One node of the menu tree. ConstruyeMenus turns a node with children into a menu and one without
// into an action; nombre is the key under which the rest of the editor finds it.
struct Item {
    std::string nombre;           // "-" a separator
    std::string titulo;
    std::string atajo;
    std::vector<Item> items;      // a menu when not empty
    bool marcable = false;        // carries a check mark
    bool oculto = false;          // exists, never shown nor enabled
};

// A plain command: its list of children stays empty, which is what makes ConstruyeMenus create an
// action instead of a menu.
Item I(std::string n, std::string t, std::string a = "") { return Item{std::move(n), std::move(t), std::move(a), {}}; }
Item M(std::string n, std::string t, std::vector<Item> items) { return Item{std::move(n), std::move(t), "", std::move(items)}; }
Item S() { return I("-", ""); }
Item Marcable(Item i) {
    i.marcable = true;
    return i;
}

// The tree is built on the first call and shared afterwards; the order here is the order on
// screen. The names must match the ones used for wiring letter by letter, including the capital N
// of "MNuEstructuraCompactar" and the accent of "MnuOpcionesConfigurarColorFondoAutomático": a
// mismatch gives no error, the item just stays unconnected.
const std::vector<Item>& Barra() {
    static const std::vector<Item> barra = {
        M("MnuDatos", "Datos",
          {I("MnuDatosCargar", "Importar texto", "Ctrl+C"), I("MnuDatosGuardar", "Exportar texto", "Ctrl+G"), S(),
           I("MnuDatosImportarExcelAgregar", "Agregar Columnas Excel "), I("MnuDatosOrdenar", "Ordenar"), S(),
           I("MnuDatosGuardarParcial", "Exportar Texto Parcial"),
           I("MnuDatosImportarExcelInsertar", "Insertar Columnas Excel "),
           I("MnuDatosImportarFormatoTextoTarjetas", "Tarjetas")}),
        M("MnuEstructura", "Estructura",
          {I("MnuEstructuraEditar", "Editar", "F6"), I("MnuEstructuraLongitud", "Longitud de cuestionario"),
           I("MnuEstructuraDesplazar", "Desplazar"), I("MNuEstructuraCompactar", "Compactar"),
           I("MnuEstructuraDatosFuera", "Datos en columnas fuera de estructura")}),
        M("MnuSecuencia", "Secuencia",
          {Marcable(I("MnuSecuenciaSecuenciador", "Secuenciador", "Ctrl+S")),
           Marcable(I("MnuSecuenciaEstructura", "Estructura", "Ctrl+E")),
           Marcable(I("MnuSecuenciaNatural", "Natural", "Ctrl+N"))}),
        M("MnuLimpieza", "Limpieza",
          {I("MnuLimpiezaComenzar", "Comenzar (+)", "F8"), I("MnuLimpiezaContinuar", "Continuar (Ctrl +)", "F9"),
           Marcable(I("MnuLimpiezaAutomatica", "Automática (Mayús +)"))}),
        M("MnuFiltro", "Filtro", {I("MnuFiltroAbrir", "Abrir", "F4"), I("MnuFiltroSiguiente", "Siguiente", "F5")}),
        M("MnuColumna", "Columna",
          {I("MnuColumnaBuscar", "Buscar", "F3"), I("MnuColumnaListar", "Listar ", "Ctrl+L"),
           I("MnuColumnaTexto", "Texto", "Ctrl+T")}),
        M("MnuCuestionario", "Cuestionario",
          {I("MnuCuestionarioGrabar", "Grabar", "F1"), I("MnuCuestionarioEliminar", "Eliminar", "Shift+Del"),
           I("MnuCuestionarioInsertar", "Insertar", "Shift+Ins"),
           I("MnuCuestionarioDescartarCambios", "Descartar cambios    (ESC)"), S(),
           I("MnuCuestionarioBuscarIdentificador", "Buscar por identificador", "F2"),
           I("MnuCuestionarioBuscarOrden", "Buscar por registro", "Ctrl+F2")}),
        M("MnuInforme", "Informes",
          {I("MnuInformeErrores", "Errores"), I("MnuInformeCuestionarios", "Cuestionarios"),
           I("MnuInformeColumnas", "Columnas"), I("MnuInformesListas", "Listas de Múltiples"),
           I("MnuInformeComandos", "Comandos  de secuencia")}),
        M("MnuOpciones", "Opciones",
          {I("MnuOpcionesIdentificador", "Identificador"), I("MnuOpcionesSaltos", "Salto de columnas"),
           Marcable(I("MnuOpcionesHabilitarPuntos", "Comodín (...)")),
           Marcable(I("MnuOpcionesControlCodigos", "Control de códigos")),
           M("MnuOpcionesMarcas", "Marcas guías",
             {Marcable(I("MnuOpcionesMarcasActual", "Ver sólo en cuestionarios actual")),
              Marcable(I("MnuOpcionesMarcasTodos", "Ver en todos los cuestionarios"))}),
           M("MnuOpcionesConfigurar", "Configurar",
             {I("MnuOpcionesConfigurarRestaurar", "Restaurar"), I("MnuOpcionesConfigurarFuenteDatos", "Fuente"),
              I("MnuOpcionesConfigurarColorFondoOscuro", "Color fondo títulos"),
              I("MnuOpcionesConfigurarColorFondoClaro", "Color fondo datos"),
              I("MnuOpcionesConfigurarColorFondoAutomático", "Color fondo limpieza automática")}),
           [] {
               // A lambda called on the spot, because oculto has to be set on a finished item and
               // the list takes only expressions. ConstruyeMenus both hides and disables the item,
               // and Ctrl+J does nothing as long as it is disabled.
               Item i = Marcable(I("MnuOpcionesAjustarEtiquetas", "Ajustar etiquetas", "Ctrl+J"));
               i.oculto = true;
               return i;
           }()}),
        I("MnuAyuda", "Ayuda"),
        I("MnuSalir", "Volver"),
    };
    return barra;
}

} // namespace

// Walks the tree from the menu bar down and fills acciones_ and menus_, so it has to run before
// anything that looks items up by name. The lambda is held in a std::function because it calls
// itself for each submenu.
void frmDatos::ConstruyeMenus() {
    std::function<void(QWidget*, const std::vector<Item>&)> construye = [&](QWidget* padre, const std::vector<Item>& items) {
        // The parent is the bar on the first level and a menu below it, so just one of these two
        // pointers is set, and the branches below choose by it.
        auto* barra = qobject_cast<QMenuBar*>(padre);
        auto* menu = qobject_cast<QMenu*>(padre);
        for (const Item& m : items) {
            if (m.nombre == "-") {
                // Separators are made inside menus alone; one placed directly on the bar would be
                // skipped.
                if (menu) menu->addSeparator();
                continue;
            }
            QAction* a = nullptr;
            if (!m.items.empty()) {
                QMenu* sub = barra ? barra->addMenu(ACadenaQt(m.titulo)) : menu->addMenu(ACadenaQt(m.titulo));
                sub->setObjectName(ACadenaQt(m.nombre));
                menus_[m.nombre] = sub;
                // A submenu is also registered through its own action, so "MnuOpcionesMarcas" can
                // be found both with Accion and with Menu.
                a = sub->menuAction();
                construye(sub, m.items);
            } else {
                a = barra ? barra->addAction(ACadenaQt(m.titulo)) : menu->addAction(ACadenaQt(m.titulo));
                if (!m.atajo.empty()) a->setShortcut(QKeySequence::fromString(ACadenaQt(m.atajo)));
            }
            a->setObjectName(ACadenaQt(m.nombre));
            a->setCheckable(m.marcable);
            a->setVisible(!m.oculto);
            a->setEnabled(!m.oculto);
            // The name is the map key, so a repeated name would replace the earlier action, which
            // would then stay on screen but out of reach of the wiring.
            acciones_[m.nombre] = a;
        }
    };
    construye(menuBar(), Barra());
}

// Connects the actions made by ConstruyeMenus to their commands. It is meant to run once per
// window: a second run would connect each command again and add another action for Shift with
// plus.
void frmDatos::ConectaMenus() {
    Sesion& s = sesion_;
    auto conecta = [this](const std::string& nombre, std::function<void()> f) {
        if (QAction* a = Accion(nombre))
            ConectaOrden(sesion_.UI, a, &QAction::triggered, this, [this, f] {
                // While a long run yields only Esc reaches it: no command runs in its middle.
                if (sesion_.Ventana.ProcesoEnCurso) QApplication::beep();
                else f();
            });
    };
    // The items that only send a key to the handler.
    auto envia = [this, &conecta](const std::string& nombre, int16_t tecla, int16_t shift) {
        // The menu item takes the same path as the key itself, so the behaviour of both is kept in
        // Form_KeyDown. The stored lambda copies tecla and shift, since they are gone once envia
        // returns.
        conecta(nombre, [this, tecla, shift] { Form_KeyDown(tecla, shift); });
    };
    envia("MnuCuestionarioGrabar", TeclaF1, SinModificador);
    envia("MnuCuestionarioDescartarCambios", TeclaEsc, SinModificador);
    envia("MnuLimpiezaComenzar", TeclaMas, SinModificador);
    envia("MnuLimpiezaContinuar", TeclaMas, ConControl);
    // This key comes as a window shortcut and not as a key event, so it must be handed on by hand:
    // to the categories window if it exists and is active, otherwise to the editor's handler.
    ConectaOrden(sesion_.UI, AccionMayusculasMas(this), &QAction::triggered, this, [this] {
        if (categorias_ && categorias_->isActiveWindow()) categorias_->Reenvia(TeclaMas, ConMayusculas);
        else Form_KeyDown(TeclaMas, ConMayusculas);
    });
    conecta("MnuLimpiezaAutomatica", [this, &s] {
        if (s.Hooks.LimpiezaAutomatica) s.Hooks.LimpiezaAutomatica(s);
        // Qt flips the mark of a checkable action on each click, before the command runs. Painting
        // afterwards brings the mark back to the real state, also when no hook is set and nothing
        // changed.
        PintaMarcas();
    });

    conecta("MnuEstructuraEditar", [this, &s] {
        // Coming back reloads the case.
        if (!s.Hooks.EditaEstructura || CambiosNoGrabados(s)) return;
        // The search value and the caller number go into the session before the editor hides and
        // the hook runs, so they are in place when the structure editor starts. MePadre and the
        // argument of the hook carry the same 2.
        s.EditorEstructura.MeBuscar = BuscaDeColumna(s, s.Datos.ColumnaActual);
        s.EditorEstructura.MePadre = 2;
        Oculta();
        s.Hooks.EditaEstructura(s, 2);
    });

    conecta("MnuSecuenciaSecuenciador", [&s] { MnuSecuencia(s, SecuenciaSecuenciador); });
    conecta("MnuSecuenciaEstructura", [&s] { MnuSecuencia(s, SecuenciaEstructura); });
    conecta("MnuSecuenciaNatural", [&s] { MnuSecuencia(s, SecuenciaNatural); });

    conecta("MnuOpcionesIdentificador", [&s] { MnuOpcionesIdentificador(s); });
    conecta("MnuOpcionesSaltos", [&s] { MnuOpcionesSaltos(s); });
    conecta("MnuOpcionesHabilitarPuntos", [this, &s] {
        MnuOpcionesHabilitarPuntos(s);
        PintaMarcas();
    });
    conecta("MnuOpcionesControlCodigos", [this, &s] {
        MnuOpcionesControlCodigos(s);
        PintaMarcas();
    });
    // Both items of this submenu are checkable and Qt flips the one clicked, so the pair is
    // painted anew from MeMarcas each time the submenu is about to open.
    if (QMenu* marcas = Menu("MnuOpcionesMarcas")) connect(marcas, &QMenu::aboutToShow, this, [this] { PintaMarcas(); });
    // The two items run the same command, which is not told which of them was clicked.
    conecta("MnuOpcionesMarcasActual", [&s] { MnuOpcionesMarcas(s); });
    conecta("MnuOpcionesMarcasTodos", [&s] { MnuOpcionesMarcas(s); });
    conecta("MnuOpcionesConfigurarRestaurar", [&s] { MnuOpcionesConfigurarRestaurar(s); });
    conecta("MnuOpcionesConfigurarFuenteDatos", [&s] { MnuOpcionesConfigurarFuenteDatos(s); });
    conecta("MnuOpcionesConfigurarColorFondoOscuro", [&s] { EligeColorDatos(s, "Orvawin_ColorDatosOscuro"); });
    conecta("MnuOpcionesConfigurarColorFondoClaro", [&s] { EligeColorDatos(s, "Orvawin_ColorDatosClaro"); });
    // The item name has an accent and the parameter name has none; each must stay as it is to be
    // found.
    conecta("MnuOpcionesConfigurarColorFondoAutomático", [&s] { EligeColorDatos(s, "Orvawin_ColorDatosAutomatico"); });
    conecta("MnuOpcionesAjustarEtiquetas", [this] {
        // Form_Resize runs after the flip so that the layout is redone with the new value.
        ajustaEtiquetas_ = !ajustaEtiquetas_;
        Form_Resize();
    });
    conecta("MnuInformeErrores", [&s] { MnuInformeErrores(s); });
    conecta("MnuSalir", [this] { MnuSalir_Click(); });
    ConectaMenusInformes();
}

// Gives null for an unknown name, which callers must test. It uses find because operator[] would
// insert an empty entry and cannot be used in a const method.
QAction* frmDatos::Accion(const std::string& nombre) const {
    auto it = acciones_.find(nombre);
    return it == acciones_.end() ? nullptr : it->second;
}

// Knows only the items that have children: "MnuOpcionesMarcas" gives its menu, "MnuDatosCargar"
// gives null.
QMenu* frmDatos::Menu(const std::string& nombre) const {
    auto it = menus_.find(nombre);
    return it == menus_.end() ? nullptr : it->second;
}

// The check marks follow the state they stand for.
void frmDatos::PintaMarcas() {
    const EstadoDatos& d = sesion_.Datos;
    auto marca = [this](const char* nombre, bool on) {
        // setChecked emits toggled but not triggered, and the commands hang on triggered, so
        // painting a mark never runs its command.
        if (QAction* a = Accion(nombre)) a->setChecked(on);
    };
    // The three sequence marks compare one field with three constants, so they behave as a choice
    // of one without a QActionGroup, provided the constants differ.
    marca("MnuSecuenciaSecuenciador", d.TipoSecuenciaMarcado == SecuenciaSecuenciador);
    marca("MnuSecuenciaEstructura", d.TipoSecuenciaMarcado == SecuenciaEstructura);
    marca("MnuSecuenciaNatural", d.TipoSecuenciaMarcado == SecuenciaNatural);
    marca("MnuLimpiezaAutomatica", d.MeLimpiezaAutomatica != 0);
    marca("MnuOpcionesHabilitarPuntos", d.ComodinActivo == 1);
    // The field is stated in the negative, so 0 means that the control is on and the mark is
    // shown.
    marca("MnuOpcionesControlCodigos", d.SinControlCodigos == 0);
    // These two tests are opposites, so exactly one of the pair is marked for any value of
    // MeMarcas.
    marca("MnuOpcionesMarcasActual", d.MeMarcas == 0);
    marca("MnuOpcionesMarcasTodos", d.MeMarcas != 0);
    marca("MnuOpcionesAjustarEtiquetas", ajustaEtiquetas_);
}

} // namespace orva
