/*
 * Supplies the building blocks of reference-table windows: edit rows bound to the list's query,
 * filter boxes, and the means to make a window read-only. The row helpers create a control, name
 * it, bind it to editor().query() and register it with addEditRow under a field name. Pointers
 * taken by reference put the controls into the derived window's own members. A read-only window
 * needs two parts together: readOnlyHooks stops the writes, and hideWriting takes the actions for
 * them out of sight.
 */
#include "masters/master_window.h"

#include <QtGui/QAction>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "data/windows/master_lookup_box.h"
#include "data/z_query.h"
#include "platform/db/db_error.h"
#include "platform/ui/action_boundary.h"
#include "platform/widgets/field_binder.h"

namespace masters {

void MasterWindow::bindComputed(QLineEdit* edit, const QString& field)
{
    edit->setReadOnly(true);
    platform::ui::FieldBinder* binder = platform::ui::bindLineEdit(edit, &editor().query(), field);
    // The binder is the context of the connection, so the connection ends when the binder is
    // destroyed and the lambda cannot run on a dead one. The changed field's index is ignored,
    // because nothing here knows which fields the shown value is computed from.
    connect(&editor().query(), &platform::db::Dataset::fieldChanged, binder, [binder](int) { binder->refresh(); });
}

void MasterWindow::openFilterPanel()
{
    // Nothing is sent when the panel is open already or the window has no filter bar.
    if (isFilterPanelOpen() || !Panel_SzuresSav) return;
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // sendEvent delivers at once, so the press has been handled on return and the event may live
    // on the stack.
    QApplication::sendEvent(Panel_SzuresSav, &press);
}

QCheckBox* MasterWindow::addCheckRow(const QString& text, const QString& field, const QString& objectName)
{
    auto* box = new QCheckBox(text, this);
    box->setObjectName(objectName);
    platform::ui::bindCheckBox(box, &editor().query(), field);
    // The label is empty because the check box carries its own text.
    addEditRow(QString(), box, field);
    return box;
}

void MasterWindow::moveEditRow(QWidget* control, QWidget* page)
{
    // takeRow detaches the row but keeps its widgets alive, unlike removeRow. The two layout items
    // it returns belong to the caller, hence the deletes at the end.
    const QFormLayout::TakeRowResult row = editLayout()->takeRow(control);
    // The cast checks nothing: `page` must already have a QFormLayout.
    auto* layout = static_cast<QFormLayout*>(page->layout());
    // A row added without a label has no label item; its control then spans both columns of the
    // new layout.
    QWidget* labelWidget = row.labelItem ? row.labelItem->widget() : nullptr;
    if (labelWidget) layout->addRow(labelWidget, control);
    else layout->addRow(control);
    // Frees the layout items only, not the label or the control. A missing label item is null,
    // which delete accepts.
    delete row.labelItem;
    delete row.fieldItem;
}

QLineEdit* MasterWindow::boundEdit(QLineEdit*& edit, const char* name, const char* field)
{
    edit = new QLineEdit(this);
    edit->setObjectName(QString::fromLatin1(name));
    platform::ui::bindLineEdit(edit, &editor().query(), QLatin1String(field));
    return edit;
}

QLineEdit* MasterWindow::addLineRow(const QString& label, QLineEdit*& edit, const char* name, const char* field)
{
    boundEdit(edit, name, field);
    addEditRow(label, edit, QLatin1String(field));
    return edit;
}

void MasterWindow::addAddressRow(const QString& label, const AddressPart& code, const AddressPart& town,
                                 const AddressPart& street)
{
    auto* address = new QWidget(this);
    auto* al = new QHBoxLayout(address);
    al->setContentsMargins(0, 0, 0, 0);
    boundEdit(code.edit, code.name, code.field);
    code.edit->setMaximumWidth(70);
    boundEdit(town.edit, town.name, town.field);
    boundEdit(street.edit, street.name, street.field);
    for (QLineEdit* e : {code.edit, town.edit, street.edit}) {
        e->setParent(address);
        // Stretch 0 keeps the postal code within its 70 pixels, while the town and the street
        // share the remaining width equally.
        al->addWidget(e, e == code.edit ? 0 : 1);
    }
    // The registered control is the container, which takes no typing itself, so focus given to it
    // passes on to the postal code.
    address->setFocusProxy(code.edit);
    addEditRow(label, address, QLatin1String(code.field));
}

QWidget* MasterWindow::addPickRow(const QString& label, QLineEdit*& edit, const char* editName, const QString& shown,
                                  QToolButton*& button, const char* buttonName, const QString& caption,
                                  const std::function<void()>& click, const QString& field)
{
    auto* row = new QWidget(this);
    auto* l = new QHBoxLayout(row);
    l->setContentsMargins(0, 0, 0, 0);
    edit = new QLineEdit(row);
    edit->setObjectName(QString::fromLatin1(editName));
    edit->setReadOnly(true);
    bindComputed(edit, shown);
    edit->installEventFilter(this);
    button = new QToolButton(row);
    button->setObjectName(QString::fromLatin1(buttonName));
    button->setText(caption);
    // The lambda holds its own copy of `click`, so the caller's function object may go away.
    // Whatever `click` refers to must live as long as the button can be pressed.
    connect(button, &QToolButton::clicked, this, platform::ui::guarded([click] { click(); }));
    row->setFocusProxy(edit);
    l->addWidget(edit, 1);
    l->addWidget(button);
    addEditRow(label, row, field);
    return row;
}

QComboBox* MasterWindow::filterCombo(QWidget* parent, const char* name, const QStringList& items,
                                     const std::function<void(int)>& choose)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(false);
    c->addItems(items);
    // activated comes from a choice by the user, not from setCurrentIndex, so setComboFilter can
    // set the box without calling `choose` again.
    connect(c, &QComboBox::activated, this, platform::ui::guarded([choose](int index) { choose(index); }));
    return c;
}

void MasterWindow::setComboFilter(int& filter, QComboBox* combo, int index)
{
    // The value is stored before Frissit, because hooks that build the list's condition read it
    // while the list is read again.
    filter = index;
    combo->setCurrentIndex(index);
    editor().Frissit();
}

void MasterWindow::insertAboveList(QWidget* panel)
{
    // Relies on the window's own layout being a QVBoxLayout that holds the grid directly. If the
    // grid were not in it, indexOf would give -1 and the panel would land at the end, below
    // everything.
    auto* root = static_cast<QVBoxLayout*>(layout());
    root->insertWidget(root->indexOf(DBGridMAIN), panel);
}

master::MasterHooks MasterWindow::readOnlyHooks()
{
    // Two barriers: one answers that every row is protected, the other aborts a write that is
    // tried all the same. A window that lets some writes through has to replace both.
    master::MasterHooks h;
    h.silentlyProtected = [](master::MasterEditor&) { return true; };
    h.beforeWrite = [](master::MasterEditor&, platform::db::Connection&) { throw platform::db::SilentAbort(); };
    return h;
}

void MasterWindow::hideWriting(std::initializer_list<QAction*> extra)
{
    std::vector<QAction*> actions{Ujtetel, Torles, Rogzites, Visszavonas, Export, Import};
    actions.insert(actions.end(), extra);
    for (QAction* a : actions) {
        // Null entries are skipped, so `extra` may name an action that a window does not have.
        if (!a) continue;
        a->setEnabled(false);
        a->setVisible(false);
    }
    PopupMenu->removeAction(Export);
    RogzitesButton->hide();
}

QComboBox* lookupCombo(master::MasterForm& form, TZQuery*& query, const char* comboName, const QString& field,
                       const LookupSource& source)
{
    QComboBox* combo = master::lookupBox(&form, form.editor(),
                                         {QString::fromLatin1(source.queryName), source.sql,
                                          QString::fromLatin1(comboName), field, source.keyField, source.nameField},
                                         query);
    // lookupBox has set `query` by now. The setting is copied from the list's query as it stands
    // at this moment; a later change there is not followed.
    if (source.pingAsList) query->setPingServerBeforeOpen(form.editor().query().PingServerBeforeOpen());
    return combo;
}

void escapeNewRowOrLeave(master::MasterForm& form)
{
    // One call does one of the two: giving up a new row leaves the window open.
    if (form.editor().isInserting())
        form.Visszavonas->trigger();
    else if (form.Kilepes->isEnabled())
        form.Kilepes->trigger();
}

} // namespace masters
