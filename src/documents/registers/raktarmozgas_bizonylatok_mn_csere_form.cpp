/*
 * Shows a saved document's number and movement type and lets the user pick a new type for it. The
 * rules sit in m_c: showEvent runs its FormShow, then fills the read-only fields and the combo box
 * from it. The Nyomtatas action hands the chosen code to NyomtatasExecute, and the dialog closes
 * as accepted only when that call has returned normally. Closing goes through done, which tells
 * m_c before the dialog itself finishes.
 */
#include "documents/registers/raktarmozgas_bizonylatok_mn_csere_form.h"

#include <stdexcept>

#include <QtGui/QAction>
#include <QtGui/QShowEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include "data/windows/ini_funct_forms.h"
#include "documents/entry/session/db_names.h"
#include "documents/entry/window/ablak_gomb.h"
#include "platform/db/transaction.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/dialog_service.h"

namespace documents::registers {

// ---- the window ------------------------------------------------------------------------

Traktarmozgas_bizonylatok_mn_csereForm::Traktarmozgas_bizonylatok_mn_csereForm(TDM& dm, QWidget* parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_c(dm)
{
    setObjectName(QStringLiteral("raktarmozgas_bizonylatok_mn_csereForm"));
    setWindowTitle(QStringLiteral("Mozgásnem csere a bizonylaton"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    auto* fo = new QVBoxLayout(this);
    auto* urlap = new QFormLayout;
    DBEdit_bizonylat = new QLineEdit(this);
    DBEdit_bizonylat->setObjectName(QStringLiteral("DBEdit_bizonylat"));
    DBEdit_bizonylat->setReadOnly(true);
    urlap->addRow(QStringLiteral("Raktári bizonylatszám:"), DBEdit_bizonylat);
    DBEdit_mozgasnem = new QLineEdit(this);
    DBEdit_mozgasnem->setObjectName(QStringLiteral("DBEdit_mozgasnem"));
    DBEdit_mozgasnem->setReadOnly(true);
    urlap->addRow(QStringLiteral("Mozgásnem:"), DBEdit_mozgasnem);
    RxLookupEdit_mn = new QComboBox(this);
    RxLookupEdit_mn->setObjectName(QStringLiteral("RxLookupEdit_mn"));
    urlap->addRow(QStringLiteral("Új mozgásnem:"), RxLookupEdit_mn);
    fo->addLayout(urlap);

    auto* gombsor = new QHBoxLayout;
    const auto uj = [this, gombsor](QAction*& a, const char* nev, const QString& felirat) {
        a = documents::entry::ablakGomb(*this, *gombsor, nev, felirat);
    };
    uj(m_nyomtatas, "Nyomtatas", QStringLiteral("Mozgásnem cseréje"));
    gombsor->addStretch();
    uj(m_segitseg, "Segitseg", QStringLiteral("Segítség"));
    uj(m_kilepes, "Kilepes", QStringLiteral("Kilépés"));
    fo->addLayout(gombsor);

    // kesz turns true only after NyomtatasExecute has returned, so a call that throws never
    // reaches accept() and the dialog stays open with the choice still in the combo box.
    connect(m_nyomtatas, &QAction::triggered, this, [this] {
        bool kesz = false;
        platform::ui::runAction([&] {
            // The item data carries the movement type's code, not its name. With the empty first
            // row selected, 0 is passed on.
            m_c.NyomtatasExecute(RxLookupEdit_mn->currentData().toInt());
            kesz = true;
        });
        if (kesz) accept();
    });
    connect(m_kilepes, &QAction::triggered, this, &QDialog::reject);
}

// Matches on the object name and gives null for a name that none of the three actions carries, so
// the result needs a check.
QAction* Traktarmozgas_bizonylatok_mn_csereForm::action(const QString& name) const
{
    for (QAction* a : {m_nyomtatas, m_kilepes, m_segitseg})
        if (a->objectName() == name) return a;
    return nullptr;
}

void Traktarmozgas_bizonylatok_mn_csereForm::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A spontaneous show comes from the window system, for example on restoring a minimised
    // window. Loading again then would throw away the type the user had already picked.
    if (e->spontaneous()) return;
    IniFunct::SetFormAppearance(m_dm, this);
    platform::ui::runAction([this] { m_c.FormShow(); });
    DBEdit_bizonylat->setText(m_c.raktarMozgasBizonylat());
    DBEdit_mozgasnem->setText(m_c.mozgasnem());
    // The window can be shown more than once, so the old items go first; otherwise each show would
    // append the list again.
    RxLookupEdit_mn->clear();
    RxLookupEdit_mn->addItem(QString(), 0);
    TZQuery& q = m_c.MozgasnemZQuery;
    // If FormShow did not leave the query open, the combo box keeps just its empty row.
    if (q.isActive())
        for (q.first(); !q.eof(); q.next())
            RxLookupEdit_mn->addItem(q.fieldByName(QStringLiteral("lang_0000040e")).asString(),
                                     int(q.fieldByName(QStringLiteral("kod")).asInteger()));
    RxLookupEdit_mn->setCurrentIndex(0);
}

// accept, reject, Escape and the close button all end here, so FormClose runs whichever way the
// user leaves.
void Traktarmozgas_bizonylatok_mn_csereForm::done(int r)
{
    m_c.FormClose();
    QDialog::done(r);
}

} // namespace documents::registers
