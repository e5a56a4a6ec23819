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

#include "data/dm.h"
#include "data/windows/ini_funct_forms.h"
#include "platform/db/transaction.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/dialog_service.h"

namespace documents::registers {

using platform::db::Dataset;
using platform::db::FieldType;

namespace {

int mncsInt(Dataset& d, const char* f)
{
    return int(d.fieldByName(QLatin1String(f)).asInteger());
}

} // namespace

MozgasnemCsere::MozgasnemCsere(TDM& dm)
    : BizonylatZQuery(&dm.ZConnection)
    , MozgasnemZQuery(&dm.ZConnection)
    , m_dm(dm)
{
    BizonylatZQuery.setName(QStringLiteral("BizonylatZQuery"));
    BizonylatZQuery.setReadOnly(true);
    BizonylatZQuery.sql().setLines({
        QStringLiteral("SELECT raktar_mozgas_fej.raktar_mozgas_bizonylat, raktar_mozgas_fej.mozgasnem_kod,"),
        QStringLiteral("    raktar_mozgas_fej.forras_raktar_kod, raktar_mozgas_fej.cel_raktar_kod,"),
        QStringLiteral("    raktar_mozgas_fej.sztornozott_bizonylat_kod"),
        QStringLiteral("   FROM raktar_mozgas_fej"),
        QStringLiteral("   WHERE raktar_mozgas_fej.kod = :kod"),
    });
    BizonylatZQuery.addCalculatedField(QStringLiteral("mozgasnem"), FieldType::String);
    BizonylatZQuery.events().onCalcFields = [this](Dataset& ds) {
        TMozgasnemInfo mn;
        m_dm.GetMozgasnemInfo(mncsInt(ds, "mozgasnem_kod"), mn);
        ds.fieldByName(QStringLiteral("mozgasnem")).setAsString(mn.nev);
    };

    MozgasnemZQuery.setName(QStringLiteral("MozgasnemZQuery"));
    MozgasnemZQuery.setReadOnly(true);
    MozgasnemZQuery.sql().setLines({
        QStringLiteral("select m.*"),
        QStringLiteral("from mozgasnem m"),
        QStringLiteral("  where tipus = :tipus"),
        QStringLiteral("    and sztorno = :sztorno"),
        QStringLiteral("  order by Lang_0000040E"),
    });
}

QString MozgasnemCsere::raktarMozgasBizonylat() const
{
    auto& q = const_cast<TZQuery&>(BizonylatZQuery);
    return q.isActive() && !q.isEmpty() ? q.fieldByName(QStringLiteral("raktar_mozgas_bizonylat")).asString()
                                        : QString();
}

QString MozgasnemCsere::mozgasnem() const
{
    auto& q = const_cast<TZQuery&>(BizonylatZQuery);
    return q.isActive() && !q.isEmpty() ? q.fieldByName(QStringLiteral("mozgasnem")).asString() : QString();
}

void MozgasnemCsere::FormShow()
{
    CloseLookup(m_dm, QStringLiteral("mozgasnem"));
    BizonylatZQuery.close();
    BizonylatZQuery.setParam(QStringLiteral("kod"), BizKod);
    BizonylatZQuery.open();

    m_tipus = 0;
    m_sztorno = 0;
    if (!BizonylatZQuery.isEmpty()) {
        const bool forras = mncsInt(BizonylatZQuery, "forras_raktar_kod") != 0;
        const bool cel = mncsInt(BizonylatZQuery, "cel_raktar_kod") != 0;
        m_tipus = forras ? (cel ? 3 : 2) : (cel ? 1 : 0);
        m_sztorno = mncsInt(BizonylatZQuery, "sztornozott_bizonylat_kod") != 0 ? 1 : 0;
    }
    // A document without warehouses has no kind of movement to offer: the
    // list stays empty rather than listing the placeholder row of kind 0.
    MozgasnemZQuery.close();
    if (m_tipus == 0) return;
    MozgasnemZQuery.setParam(QStringLiteral("tipus"), m_tipus);
    MozgasnemZQuery.setParam(QStringLiteral("sztorno"), m_sztorno);
    MozgasnemZQuery.open();
}

void MozgasnemCsere::FormClose()
{
    BizonylatZQuery.close();
    MozgasnemZQuery.close();
}

void MozgasnemCsere::NyomtatasExecute(int ujMozgasnem)
{
    if (ujMozgasnem == 0) return;
    if (!MozgasnemZQuery.isActive() || !MozgasnemZQuery.locate(QStringLiteral("kod"), ujMozgasnem))
        throw std::invalid_argument("movement type not offered for this document");
    const QString nev = MozgasnemZQuery.fieldByName(QStringLiteral("lang_0000040e")).asString();
    // Header and printed header change together or not at all.
    platform::db::Transaction tx(m_dm.ZConnection);
    m_dm.ExecSQL(QStringLiteral("UPDATE raktar_mozgas_fej SET mozgasnem_kod = $1 WHERE kod = $2"),
                 {ujMozgasnem, BizKod});
    m_dm.ExecSQL(QStringLiteral("UPDATE bizonylatszoveg_fej SET mozgasnem_nev = $1 WHERE fej_kod = $2"), {nev, BizKod});
    tx.commit();
    platform::ui::beep();
}

// ---- the window ------------------------------------------------------------------------

Traktarmozgas_bizonylatok_mn_csereForm::Traktarmozgas_bizonylatok_mn_csereForm(TDM& dm, QWidget* parent)
    : QDialog(parent)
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
        a = new QAction(felirat, this);
        a->setObjectName(QLatin1String(nev));
        addAction(a);
        auto* b = new QPushButton(felirat, this);
        b->setObjectName(QStringLiteral("Button_") + QLatin1String(nev));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, a, &QAction::trigger);
        gombsor->addWidget(b);
    };
    uj(m_nyomtatas, "Nyomtatas", QStringLiteral("Mozgásnem cseréje"));
    gombsor->addStretch();
    uj(m_segitseg, "Segitseg", QStringLiteral("Segítség"));
    uj(m_kilepes, "Kilepes", QStringLiteral("Kilépés"));
    fo->addLayout(gombsor);

    connect(m_nyomtatas, &QAction::triggered, this, [this] {
        bool kesz = false;
        platform::ui::runAction([&] {
            m_c.NyomtatasExecute(RxLookupEdit_mn->currentData().toInt());
            kesz = true;
        });
        if (kesz) accept();
    });
    connect(m_kilepes, &QAction::triggered, this, &QDialog::reject);
}

QAction* Traktarmozgas_bizonylatok_mn_csereForm::action(const QString& name) const
{
    for (QAction* a : {m_nyomtatas, m_kilepes, m_segitseg})
        if (a->objectName() == name) return a;
    return nullptr;
}

void Traktarmozgas_bizonylatok_mn_csereForm::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (e->spontaneous()) return;
    IniFunct::SetFormAppearance(this);
    platform::ui::runAction([this] { m_c.FormShow(); });
    DBEdit_bizonylat->setText(m_c.raktarMozgasBizonylat());
    DBEdit_mozgasnem->setText(m_c.mozgasnem());
    RxLookupEdit_mn->clear();
    RxLookupEdit_mn->addItem(QString(), 0);
    TZQuery& q = m_c.MozgasnemZQuery;
    if (q.isActive())
        for (q.first(); !q.eof(); q.next())
            RxLookupEdit_mn->addItem(q.fieldByName(QStringLiteral("lang_0000040e")).asString(),
                                     int(q.fieldByName(QStringLiteral("kod")).asInteger()));
    RxLookupEdit_mn->setCurrentIndex(0);
}

void Traktarmozgas_bizonylatok_mn_csereForm::done(int r)
{
    m_c.FormClose();
    QDialog::done(r);
}

} // namespace documents::registers
