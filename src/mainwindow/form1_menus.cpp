// The menu bar and the button rows of the main window: built from the core's
// tables, wired to their commands, and set for the mode by the core's rules.
#include <QAction>
#include <QCursor>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>

#include "mainwindow/form1.h"
#include "mainwindow/menus.h"
#include "mainwindow/procesos.h"
#include "platform/qt_comandos.h"
#include "platform/qt_texto.h"
#include "sesion/sesion.h"

using namespace Qt::StringLiterals;

namespace orva {

namespace {

QString Titulo(const std::string& t) { return ACadenaQt(t); }

// A caption that writes a key after a run of blanks ("Tablas       F4", the key of
// another command) shows that key in the menu's column of keys, in line with the
// keys of the other items, without becoming a shortcut of its own.
QString TituloDeItem(const std::string& t) {
    static const QRegularExpression tecla(u"^(.*\\S) {2,}(F\\d{1,2})$"_s);
    QString titulo = Titulo(t);
    return titulo.replace(tecla, u"\\1\t\\2"_s);
}

} // namespace

void form1::ConstruyeMenus() {
    // Builds one level of the bar into `padre` (the menu bar or a menu).
    std::function<void(QWidget*, const std::vector<ItemMenu>&)> construye = [&](QWidget* padre,
                                                                             const std::vector<ItemMenu>& items) {
        for (const ItemMenu& m : items) {
            auto* barra = qobject_cast<QMenuBar*>(padre);
            auto* menu = qobject_cast<QMenu*>(padre);
            if (m.EsSeparador()) {
                if (menu) menu->addSeparator();
                continue;
            }
            QAction* accion = nullptr;
            if (!m.items.empty()) {
                QMenu* sub = barra ? barra->addMenu(Titulo(m.titulo)) : menu->addMenu(Titulo(m.titulo));
                sub->setObjectName(ACadenaQt(m.nombre));
                menus_[m.nombre] = sub;
                accion = sub->menuAction();
                construye(sub, m.items);
            } else {
                accion = barra ? barra->addAction(Titulo(m.titulo)) : menu->addAction(TituloDeItem(m.titulo));
                if (!m.atajo.empty()) accion->setShortcut(QKeySequence::fromString(ACadenaQt(m.atajo)));
            }
            accion->setObjectName(ACadenaQt(m.nombre));
            accion->setVisible(!m.oculto);
            accion->setEnabled(!m.deshabilitado);
            acciones_[m.nombre] = accion;
        }
    };
    construye(menuBar(), BarraMenus());
}

void form1::ConectaComando(const std::string& nombre, std::function<void()> funcion) {
    if (QAction* a = Accion(nombre)) {
        ConectaOrden(sesion_.UI, a, &QAction::triggered, this, [this, funcion = std::move(funcion)] {
            if (!ProcesoOcupado()) funcion();
        });
        conComando_.insert(a);
    }
}

void form1::ConectaMenus() {
    auto conecta = [this](const std::string& nombre, std::function<void()> funcion) {
        ConectaComando(nombre, std::move(funcion));
    };
    std::function<void(const std::vector<ItemMenu>&)> modos = [&](const std::vector<ItemMenu>& items) {
        for (const ItemMenu& m : items) {
            if (m.modo > 0 && m.modo != ProcesoTablas) {
                int16_t modo = m.modo;
                conecta(m.nombre, [this, modo] { SeleccionaProceso(sesion_, modo); });
            }
            modos(m.items);
        }
    };
    modos(BarraMenus());
    conecta("MnuProcesoTablas", [this] { MnuModuloNavegar(sesion_); });
    conecta("MnuModuloNavegar", [this] { MnuModuloNavegar(sesion_); });
    conecta("MnuSintaxisEjecutar", [this] { MnuSintaxisEjecutar(sesion_); });
    conecta("MnuArchivoAbrir", [this] { MnuArchivoAbrir_Click(); });
    conecta("MnuArchivoGuardar", [this] { MnuArchivoGuardar_Click(); });
    conecta("MnuArchivoNuevo", [this] { MnuArchivoNuevo_Click(); });
    conecta("MnuSalir", [this] { MnuSalir_Click(); });
}

void form1::ConstruyeBotones() {
    for (const FilaBotones& f : FilasBotones()) {
        std::vector<QPushButton*>& fila = botones_[f.nombre];
        for (size_t i = 0; i < f.titulos.size(); ++i) {
            auto* b = new QPushButton(ACadenaQt(f.titulos[i]), centro_);
            b->setObjectName(ACadenaQt(f.nombre) + QString::number(i));
            b->setFocusPolicy(Qt::NoFocus);
            QFont letra = b->font();
            letra.setPointSize(8);
            letra.setBold(false);
            b->setFont(letra);
            b->hide();
            std::string destino = f.destinos[i];
            const auto indice = static_cast<int16_t>(i);
            ConectaOrden(sesion_.UI, b, &QPushButton::clicked, this,
                         [this, fila = f.nombre, indice, destino] { BotonBarra_Click(fila, indice, destino); });
            fila.push_back(b);
        }
    }
}

void form1::BotonPulsado(const std::string& destino) {
    if (QMenu* m = Menu(destino)) {
        // A sub-menu of the bar shown at the mouse pointer.
        m->popup(QCursor::pos());
    } else if (QAction* a = Accion(destino)) {
        if (a->isEnabled()) a->trigger();
    }
}

void form1::AplicaMenus(const EstadoMenus& e) {
    for (const auto& [nombre, visible] : e.Visible)
        if (QAction* a = Accion(nombre)) a->setVisible(visible);
    // Items take their own state and that of the menus above them, so that the
    // shortcut of an item in a disabled menu does nothing, as the menu shows.
    for (const auto& [nombre, accion] : acciones_) {
        if (const ItemMenu* m = BuscaItemMenu(nombre); m && m->oculto) continue;
        bool propio = e.Habilitado.count(nombre) ? e.Habilitado.at(nombre) : !BuscaItemMenu(nombre)->deshabilitado;
        accion->setEnabled(menus_.count(nombre) ? propio : HabilitadoEfectivo(e, nombre));
    }
    if (QAction* a = Accion("MnuModuloNavegar")) a->setText(ACadenaQt(e.TituloNavegar));
    if (QAction* a = Accion("MnuOpcionesBotones")) a->setText(ACadenaQt(e.TituloBotones));
    auto fila = [this](const char* nombre, const auto& visibles) {
        const std::vector<QPushButton*>& b = botones_[nombre];
        for (size_t i = 0; i < b.size() && i < visibles.size(); ++i) b[i]->setVisible(visibles[i]);
    };
    fila("BotGen", e.BotGen);
    fila("BotTab", e.BotTab);
    fila("BotVar", e.BotVar);
    fila("BotEle", e.BotEle);
}

QAction* form1::Accion(const std::string& nombre) const {
    auto it = acciones_.find(nombre);
    return it == acciones_.end() ? nullptr : it->second;
}

QMenu* form1::Menu(const std::string& nombre) const {
    auto it = menus_.find(nombre);
    return it == menus_.end() ? nullptr : it->second;
}

} // namespace orva
