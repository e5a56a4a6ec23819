// The language texts of a window's components: which kind of component a
// text belongs to and the caption it shows. The look-ups themselves are the
// data module's (dm_lang.cpp).

#include <QtGui/QAction>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>

#include "data/dm.h"
#include "data/lang_service.h"
#include "data/module/dm_sql_internal.h"
#include "platform/widgets/dataset_model.h"
#include "platform/widgets/field_binder.h"

namespace {

// Given back as the text of a component without a type code; nothing is looked up or stored for
// it.
const QString kUnknownType = QStringLiteral("!! ismeretlen típus !!");

bool hasBinder(const QObject* o)
{
    // A binder directly under the control marks it as bound to a dataset field. Deeper children
    // are left out, so a group box does not count as bound because of a bound edit inside it.
    return o->findChild<platform::ui::FieldBinder*>(QString(), Qt::FindDirectChildrenOnly) != nullptr;
}

// The radio buttons of a group box, in the order they were added.
QList<QRadioButton*> radioItems(const QObject* group)
{
    return group->findChildren<QRadioButton*>(QString(), Qt::FindDirectChildrenOnly);
}

bool isRadioGroup(const QObject* o)
{
    // A group box is a radio group once a radio button sits directly in it; an empty one is a
    // plain panel.
    return qobject_cast<const QGroupBox*>(o) && !radioItems(o).isEmpty();
}

// The page of a tab widget this widget is, or nullptr.
QTabWidget* tabOf(const QObject* o)
{
    const auto* w = qobject_cast<const QWidget*>(o);
    // QTabWidget keeps its pages in an inner QStackedWidget, so the page's parent is the stack and
    // its grandparent the tab widget. A stack used on its own ends in nullptr at the last cast.
    if (!w || !qobject_cast<QStackedWidget*>(w->parent())) return nullptr;
    return qobject_cast<QTabWidget*>(w->parent()->parent());
}

QString captionOf(QObject* o, const QString& type)
{
    if (auto* l = qobject_cast<QLabel*>(o)) return l->text();
    if (auto* b = qobject_cast<QAbstractButton*>(o)) return b->text();
    if (auto* g = qobject_cast<QGroupBox*>(o)) return g->title();
    if (auto* a = qobject_cast<QAction*>(o)) return a->text();
    // A tab page does not hold its caption, the tab widget does. tabOf cannot be null here, since
    // the type is TBSH just when it found a tab widget.
    if (type == QStringLiteral("TBSH")) {
        QTabWidget* tabs = tabOf(o);
        return tabs->tabText(tabs->indexOf(static_cast<QWidget*>(o)));
    }
    return {};
}

} // namespace

QString LangObjectType(const QObject* c)
{
    // The order of the tests decides: a radio group is also a group box and must be asked about
    // first, and a tab page that is itself a group box is typed PANL. An empty result means that
    // the component has no language text.
    if (!c) return {};
    if (qobject_cast<const QLabel*>(c)) return QStringLiteral("LABL");
    if (qobject_cast<const QRadioButton*>(c)) return QStringLiteral("RBTN");
    if (qobject_cast<const QCheckBox*>(c)) return hasBinder(c) ? QStringLiteral("DCHB") : QStringLiteral("CHKB");
    if (qobject_cast<const QToolButton*>(c)) return QStringLiteral("SPBN");
    if (qobject_cast<const QPushButton*>(c)) return QStringLiteral("BTBN");
    if (isRadioGroup(c)) return hasBinder(c) ? QStringLiteral("DBRG") : QStringLiteral("RGRP");
    if (qobject_cast<const QGroupBox*>(c)) return QStringLiteral("PANL");
    if (qobject_cast<const QAction*>(c))
        return qobject_cast<const QMenu*>(c->parent()) ? QStringLiteral("MITM") : QStringLiteral("ACTN");
    if (tabOf(c)) return QStringLiteral("TBSH");
    return {};
}

void TDM::GetLangObject(const QString& formName, QObject* component, QString& text)
{
    // Looks the text up by form, name and type. When there is none yet, the component's present
    // caption is stored as a new row and read back, so the language table fills as windows are set
    // up. A component with neither text nor caption gives an empty text.
    const QString type = LangObjectType(component);
    if (type.isEmpty()) {
        text = kUnknownType;
        return;
    }
    const QString caption = captionOf(component, type);
    const QString name = component->objectName();
    QString found;
    GetLangAll(formName, name, found, type);
    if (caption == QStringLiteral("-")) {
        found = caption; // a menu separator stays one in every language
    } else if (found.isEmpty() && !caption.isEmpty()) {
        dmsql::insertLangRow(ZConnection, formName, type, name, caption);
        GetLangAll(formName, name, found, type);
    }
    text = found;
}

void TDM::GetLangSubObject(const QString& formName, QObject* component, QString& text, int index)
{
    QString type, object, caption;
    if (auto* grid = qobject_cast<QAbstractItemView*>(component)) {
        // Here index is a field's index in the dataset. Without a dataset, or with an index out of
        // range, the type stays empty and the unknown-type text is returned.
        auto* model = qobject_cast<platform::ui::DatasetModel*>(grid->model());
        if (model && model->dataset() && index >= 0 && index < model->dataset()->fieldCount()) {
            type = QStringLiteral("GCOL");
            // Parts of a component are keyed as its name, a percent sign and the part: field "nev"
            // of a grid named "Grid1" is "Grid1%nev".
            object = grid->objectName() + u'%' + model->dataset()->field(index).name();
            caption = model->headerData(index, Qt::Horizontal).toString();
        }
    } else if (isRadioGroup(component)) {
        const auto items = radioItems(component);
        type = hasBinder(component) ? QStringLiteral("DRGI") : QStringLiteral("RGIT");
        // Radio items use their number as the part, as in "Group1%2". An index past the last item
        // still gets looked up, but its caption is empty, so no row is inserted for it.
        object = component->objectName() + u'%' + QString::number(index);
        if (index >= 0 && index < items.size()) caption = items.at(index)->text();
    }
    if (type.isEmpty()) {
        text = kUnknownType;
        return;
    }
    QString found;
    GetLangAll(formName, object, found, type);
    if (found.isEmpty() && !caption.isEmpty()) {
        dmsql::insertLangRow(ZConnection, formName, type, object, caption);
        GetLangAll(formName, object, found, type);
    }
    text = found;
}

// The language service hands the captions of components to the data module,
// which reads them here beside the windows.
void LangService::GetLangObject(const QString& formName, QObject* component, QString& text)
{
    m_dm.GetLangObject(formName, component, text);
}

void LangService::GetLangSubObject(const QString& formName, QObject* component, QString& text, int index)
{
    m_dm.GetLangSubObject(formName, component, text, index);
}
