/*
 * Shows the window in which a saved document is turned into one of another kind, and passes what
 * the user picks to the BizonylatForditas object m_f, which holds the rules and the queries. A
 * click on a target kind or a choice of movement type goes to m_f first, and syncFromService then
 * redraws buttons and combos from its state, so the widgets never decide anything themselves.
 * Progress, label hints and closing come back through the callbacks set in the constructor. The
 * source document's fields of m_f must be filled before the window is shown, because FormShow
 * reads them then.
 */
#include "documents/registers/bizonylat_fordito_form.h"

#include <QtCore/QScopeGuard>
#include <QtGui/QAction>
#include <QtGui/QShowEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "data/document_builder.h"
#include "data/document_kinds.h"
#include "data/windows/ini_funct_forms.h"
#include "data/ini_funct_names.h"
#include "data/ini_funct_settings.h"
#include "data/windows/progress_form.h"
#include "platform/db/dataset.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/dialog_service.h"

namespace documents::registers {

namespace Fajta = ::kinds::Fajta;

// ---- the window ------------------------------------------------------------------------

Tbizonylat_forditoForm::Tbizonylat_forditoForm(TDM& dm, QWidget* parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_f(dm)
{
    setObjectName(QStringLiteral("bizonylat_forditoForm"));
    setWindowTitle(QStringLiteral("Bizonylat fordító"));
    auto* fo = new QVBoxLayout(this);
    auto* cim = new QLabel(QStringLiteral("Bizonylat fordító"), this);
    QFont f = cim->font();
    f.setBold(true);
    cim->setFont(f);
    fo->addWidget(cim);

    auto* kiindulo = new QGroupBox(QStringLiteral(" Kiinduló bizonylat "), this);
    auto* kl = new QHBoxLayout(kiindulo);
    Edit_kiindulo_bizonylat_szama = new QLineEdit(kiindulo);
    Edit_kiindulo_bizonylat_szama->setObjectName(QStringLiteral("Edit_kiindulo_bizonylat_szama"));
    Edit_kiindulo_bizonylat_szama->setReadOnly(true);
    Edit_kiindulo_bizonylat_fajta = new QLineEdit(kiindulo);
    Edit_kiindulo_bizonylat_fajta->setObjectName(QStringLiteral("Edit_kiindulo_bizonylat_fajta"));
    Edit_kiindulo_bizonylat_fajta->setReadOnly(true);
    kl->addWidget(Edit_kiindulo_bizonylat_szama);
    kl->addWidget(Edit_kiindulo_bizonylat_fajta);
    fo->addWidget(kiindulo);

    auto* celGroup = new QGroupBox(QStringLiteral(" Cél bizonylat "), this);
    auto* cl = new QVBoxLayout(celGroup);
    auto* racs = new QGridLayout;
    int i = 0;
    // One button per target kind, laid out three to a row: the fifth (i = 4) lands in row 1,
    // column 1. The buttons are kept in m_gombok by kind, so that syncFromService can find the
    // state of each one.
    for (const ForditoCelGomb& g : forditoCelGombok()) {
        auto* b = new QToolButton(celGroup);
        b->setObjectName(QLatin1String(g.nev));
        b->setText(QString::fromUtf8(g.felirat));
        if (g.fajta == Fajta::VevoiRendeles) b->setToolTip(QStringLiteral("Beérkezett rendelés visszaigazolás"));
        b->setCheckable(true);
        // Auto-exclusive buttons with the same parent act as one group, so checking one target
        // kind releases the previous one.
        b->setAutoExclusive(true);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        racs->addWidget(b, i / 3, i % 3);
        // The kind is copied for the lambda, since g is gone by the time the button is clicked.
        const int fajta = g.fajta;
        connect(b, &QToolButton::clicked, this, platform::ui::guarded([this, fajta] { kindClicked(fajta); }));
        m_gombok.insert(g.fajta, b);
        ++i;
    }
    cl->addLayout(racs);
    auto* urlap = new QGridLayout;
    auto* lmn = new QLabel(QStringLiteral("Mozgásnem:"), celGroup);
    RxLookupEdit_mn = new QComboBox(celGroup);
    RxLookupEdit_mn->setObjectName(QStringLiteral("RxLookupEdit_mn"));
    Label_forras = new QLabel(QStringLiteral("Forrás:"), celGroup);
    Label_forras->setObjectName(QStringLiteral("Label_forras"));
    RxLookupEdit_forras = new QComboBox(celGroup);
    RxLookupEdit_forras->setObjectName(QStringLiteral("RxLookupEdit_forras"));
    Label_cel = new QLabel(QStringLiteral("Cél:"), celGroup);
    Label_cel->setObjectName(QStringLiteral("Label_cel"));
    RxLookupEdit_cel = new QComboBox(celGroup);
    RxLookupEdit_cel->setObjectName(QStringLiteral("RxLookupEdit_cel"));
    urlap->addWidget(lmn, 0, 0);
    urlap->addWidget(RxLookupEdit_mn, 0, 1);
    urlap->addWidget(Label_forras, 1, 0);
    urlap->addWidget(RxLookupEdit_forras, 1, 1);
    urlap->addWidget(Label_cel, 2, 0);
    urlap->addWidget(RxLookupEdit_cel, 2, 1);
    cl->addLayout(urlap);
    fo->addWidget(celGroup);

    m_forditas = new QAction(QStringLiteral("Fordítás indítása"), this);
    m_forditas->setObjectName(QStringLiteral("ForditasInditasa"));
    m_kilepes = new QAction(QStringLiteral("Kilépés"), this);
    m_kilepes->setObjectName(QStringLiteral("Kilepes"));
    m_segitseg = new QAction(QStringLiteral("Segítség"), this);
    m_segitseg->setObjectName(QStringLiteral("Segitseg"));
    auto* gombsor = new QHBoxLayout;
    Button_ForditasInditasa = new QPushButton(m_forditas->text(), this);
    Button_ForditasInditasa->setObjectName(QStringLiteral("Button_ForditasInditasa"));
    Button_Kilepes = new QPushButton(m_kilepes->text(), this);
    Button_Kilepes->setObjectName(QStringLiteral("Button_Kilepes"));
    auto* segitseg = new QPushButton(m_segitseg->text(), this);
    gombsor->addWidget(Button_ForditasInditasa);
    gombsor->addStretch();
    gombsor->addWidget(segitseg);
    gombsor->addWidget(Button_Kilepes);
    fo->addLayout(gombsor);
    connect(Button_ForditasInditasa, &QPushButton::clicked, m_forditas, &QAction::trigger);
    connect(Button_Kilepes, &QPushButton::clicked, m_kilepes, &QAction::trigger);
    connect(segitseg, &QPushButton::clicked, m_segitseg, &QAction::trigger);
    // The button follows the action's enabled state, so switching off m_forditas alone blocks both
    // during a conversion.
    connect(m_forditas, &QAction::changed, this, [this] { Button_ForditasInditasa->setEnabled(m_forditas->isEnabled()); });
    connect(m_forditas, &QAction::triggered, this, platform::ui::guarded([this] { ForditasInditasaExecute(); }));
    connect(m_kilepes, &QAction::triggered, this, &QDialog::reject);

    // The activated signal comes from the user's choice only, not from filling the combo in code;
    // m_syncing is a second barrier against echoes. The movement type may change which warehouses
    // are offered and enabled, hence the full sync afterwards.
    connect(RxLookupEdit_mn, &QComboBox::activated, this, platform::ui::guarded([this](int) {
        if (m_syncing) return;
        m_f.RxLookupEdit_mnChange(RxLookupEdit_mn->currentData().toInt());
        syncFromService();
    }));
    // A warehouse choice is only stored in m_f. The other widgets are not redrawn for it, unlike
    // after a change of movement type.
    connect(RxLookupEdit_forras, &QComboBox::activated, this, [this](int) {
        if (!m_syncing) m_f.setForrasRaktar(RxLookupEdit_forras->currentData().toInt());
    });
    connect(RxLookupEdit_cel, &QComboBox::activated, this, [this](int) {
        if (!m_syncing) m_f.setCelRaktar(RxLookupEdit_cel->currentData().toInt());
    });

    // The rules name a label by its text and know no widgets. Only the exact text "Cél:" leads to
    // the target label, any other text to the source label, so renaming the caption in the rules
    // needs the same change here.
    m_f.cimkeVillogtatas = [this](const QString& label, const QString& hint) {
        IniFunct::FlashLabelHint(label == QLatin1String("Cél:") ? Label_cel : Label_forras, hint);
    };
    m_f.folyamatMutat = [](const QString& heading, int maximum) {
        TProgress_Form& p = Progress_Form();
        p.SetHeading(heading);
        p.DuckInit(maximum);
        p.show();
    };
    m_f.folyamatLepes = [](int position) { Progress_Form().DuckRepaint(position); };
    m_f.folyamatRejt = [] { Progress_Form().hide(); };
    // Called by the rules to end the window with acceptance. The action is enabled again first, so
    // the window object is not left with a disabled start button.
    m_f.bezaras = [this] {
        m_forditas->setEnabled(true);
        accept();
    };
}

Tbizonylat_forditoForm::~Tbizonylat_forditoForm() = default;

// Finds an action by its object name, not by its caption; an unknown name gives nullptr, which the
// caller must check.
QAction* Tbizonylat_forditoForm::action(const QString& name) const
{
    for (QAction* a : {m_forditas, m_kilepes, m_segitseg})
        if (a->objectName() == name) return a;
    return nullptr;
}

// Spontaneous show events come from the window system, for example when a minimized window is
// restored. They are skipped, as running FormShow again would reset the user's choices.
void Tbizonylat_forditoForm::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous()) platform::ui::runAction([this] { FormShow(); });
}

void Tbizonylat_forditoForm::FormShow()
{
    IniFunct::SetFormAppearance(m_dm, this);
    Edit_kiindulo_bizonylat_szama->setText(m_f.ForrasBizonylatSzam);
    Edit_kiindulo_bizonylat_fajta->setText(IniFunct::GetBizonylatFajtaNev(m_f.ForrasBizonylatFajta));
    // Qt does not let the checked button of an auto-exclusive group be unchecked in code, so
    // exclusivity is lifted for the moment of clearing. Without this the target kind of an earlier
    // showing would stay pressed.
    for (QToolButton* b : m_gombok) {
        b->setAutoExclusive(false);
        b->setChecked(false);
        b->setAutoExclusive(true);
    }
    // The rules are reset before the sync, because the sync reads their queries, codes and enabled
    // flags.
    m_f.FormShow();
    syncFromService();
}

void Tbizonylat_forditoForm::kindClicked(int fajta)
{
    m_f.SpeedButtonClick(fajta);
    syncFromService();
}

// Rebuilds a combo from a query, with the code of each row as item data. An empty entry with code
// 0 comes first and stands for no choice. With rows coded 3 and 7, the value 7 is found at index
// 2, while 9 is not found (-1) and falls back to the empty entry at index 0. An inactive query
// leaves just the empty entry. The loop leaves the query standing at its end.
void Tbizonylat_forditoForm::fillCombo(QComboBox* c, TZQuery& q, int value)
{
    c->clear();
    c->addItem(QString(), 0);
    if (q.isActive())
        for (q.first(); !q.eof(); q.next())
            c->addItem(q.fieldByName(QStringLiteral("lang_0000040e")).asString(),
                       int(q.fieldByName(QStringLiteral("kod")).asInteger()));
    const int i = c->findData(value);
    c->setCurrentIndex(i < 0 ? 0 : i);
}

void Tbizonylat_forditoForm::syncFromService()
{
    m_syncing = true;
    // The guard clears the flag on every way out, an exception from a query included; a flag left
    // set would make the combos ignore the user from then on.
    const auto kesz = qScopeGuard([this] { m_syncing = false; });
    for (auto it = m_gombok.begin(); it != m_gombok.end(); ++it) {
        it.value()->setEnabled(m_f.gombEngedelyezett(it.key()));
        // Only the chosen kind is checked here; releasing the others is left to the auto-exclusive
        // group.
        if (it.key() == m_f.CelBizonylatFajta) it.value()->setChecked(true);
    }
    fillCombo(RxLookupEdit_mn, m_f.MozgasnemZQuery, m_f.mozgasnemKod);
    fillCombo(RxLookupEdit_forras, m_f.Raktar_nevek_forrasZQuery, m_f.forrasRaktarKod);
    fillCombo(RxLookupEdit_cel, m_f.Raktar_nevek_celZQuery, m_f.celRaktarKod);
    RxLookupEdit_mn->setEnabled(m_f.mozgasnemEngedelyezett);
    RxLookupEdit_forras->setEnabled(m_f.forrasEngedelyezett);
    RxLookupEdit_cel->setEnabled(m_f.celEngedelyezett);
}

void Tbizonylat_forditoForm::ForditasInditasaExecute()
{
    m_forditas->setEnabled(false);
    // The action is off while the conversion runs, which keeps a second click from starting
    // another one. The scope guard turns it on again after success, refusal or exception.
    const auto ujra = qScopeGuard([this] { m_forditas->setEnabled(true); });
    // After a refusal the rules may name the widget to correct. That name must equal an object
    // name set in the constructor, otherwise findChild returns nullptr and the focus stays where
    // it is.
    if (!m_f.ForditasInditasa() && !m_f.fokusz.isEmpty()) {
        if (auto* w = findChild<QWidget*>(m_f.fokusz)) w->setFocus();
    }
}

} // namespace documents::registers
