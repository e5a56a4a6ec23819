/*
 * Builds and runs the contract window: filters over the list, an edit panel bound to the editor's
 * query, and a small grid of the contract's lines. The filter widgets write into m_allapot, which
 * is shared with the hooks given to the editor, and refreshFilters() then restarts the list. When
 * the current contract changes outside editing, its lines are read again and the address lists
 * rebuilt. A line being typed lives in m_sor, not in the dataset: showLine() fills the fields from
 * it, takeLine() reads them back, and only SorRogzites() stores it. FormShow() has to set the
 * state before the base window's own FormShow() runs.
 */
#include "crm/contracts/window/szerzodesek_form.h"

#include <QtCore/QEvent>
#include <QtGui/QAction>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "data/info_lookups.h"
#include "data/dm_info_records.h"
#include "data/document_kinds.h"
#include "data/message_box.h"
#include "data/pick_code.h"
#include "data/pick_contract.h"
#include "data/pick_reference.h"
#include "data/windows/date_field.h"
#include "data/windows/picker_row.h"
#include "masters/memo_editor_form.h"
#include "platform/core/display_format.h"
#include "platform/core/user_error.h"
#include "platform/ui/action_boundary.h"
#include "platform/widgets/button_frame.h"
#include "platform/widgets/dataset_model.h"
#include "platform/widgets/field_binder.h"
#include "platform/widgets/read_only_grid.h"

using platform::Decimal;
using platform::ui::guarded;

namespace {

// A line's number as the user types it: the decimal comma, no digit groups.
QString decimalText(const std::optional<Decimal>& d) { return d ? platform::formatNumber(QString(), *d) : QString(); }

// Blank text gives no value rather than zero, so a field left empty stays distinguishable from a
// typed 0. The Hungarian reading is tried first and wins whenever it accepts the text; the plain
// one is only the fallback.
std::optional<Decimal> decimalOf(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    if (auto d = Decimal::parseHungarian(t)) return d;
    return Decimal::parse(t);
}

} // namespace

// The base class gets empty hooks because m_allapot does not exist yet while the base is being
// constructed. The real hooks go in as soon as the body starts, holding the same shared state the
// filter widgets change later.
TSzerzodesekForm::TSzerzodesekForm(TDM& dm, QWidget* parent, platform::db::Connection* conn)
    : master::MasterForm(dm, crm::szerzodesekProfile(), {}, parent, conn)
    , m_allapot(std::make_shared<crm::SzerzodesAllapot>())
    , m_sorok(&editor().connection(), this)
{
    editor().hooks() = crm::szerzodesekHooks(dm, m_allapot);
    auto& q = editor().query();
    Export->setText(QStringLiteral("Exportálás"));
    // Drops the connections the print action already has to this window; otherwise an inherited
    // handler would run as well as the one connected below.
    disconnect(Nyomtatas, &QAction::triggered, this, nullptr);
    connect(Nyomtatas, &QAction::triggered, this, guarded([this] {
                // openList is tested at click time, not here, so it may be set after the window is
                // constructed. Until then the action shows the "not yet available" message.
                if (openList) openList();
                else master::showNotYetAvailable();
            }));
    addWindowAction(Import, "Import", QStringLiteral("Importálás (utolsó számla)"));
    connect(Import, &QAction::triggered, this, guarded([this] { Importalas(); }));
    PopupMenu->addAction(Import);

    // The filters over the list.
    if (auto* box = Panel_Szures ? qobject_cast<QVBoxLayout*>(Panel_Szures->layout()) : nullptr) {
        // The filter row exists only if the panel is there and has a vertical box layout. Without
        // it CsakAktivCheck and its neighbours are not created, which is why FormShow() tests the
        // pointers before using them.
        auto* row = new QWidget(Panel_Szures);
        auto* l = new QHBoxLayout(row);
        l->setContentsMargins(0, 0, 0, 0);
        PartnerSzuroLabel = new QLabel(row);
        PartnerSzuroLabel->setObjectName(QStringLiteral("PartnerSzuroLabel"));
        CsakAktivCheck = platform::ui::namedCheckBox(row, "CsakAktivCheck", QStringLiteral("Csak aktív szerződések megjelenítése"));
        IdoszakSzuro = new QComboBox(row);
        IdoszakSzuro->setObjectName(QStringLiteral("IdoszakSzuro"));
        // The blank entry carries 0, the state's value for every period. The item data hold
        // months, not positions, so refreshFilters() can copy currentData() straight into the
        // state.
        IdoszakSzuro->addItem(QString(), 0);
        for (const auto& i : crm::idoszakok()) IdoszakSzuro->addItem(QString::fromUtf8(i.nev), i.honap);
        IranySzuro = new QComboBox(row);
        IranySzuro->setObjectName(QStringLiteral("IranySzuro"));
        // The blank entry has to carry -1 here, because 0 is already a real choice (arrears).
        IranySzuro->addItem(QString(), -1);
        IranySzuro->addItem(QStringLiteral("Vissza számlázás"), 0);
        IranySzuro->addItem(QStringLiteral("Előre számlázás"), 1);
        QWidget* fm = dmwindows::pickerRow(row, FizmodSzuroEdit, "FizmodSzuroEdit", FizmodSzuroButton, "FizmodSzuroButton");
        l->addWidget(PartnerSzuroLabel);
        l->addWidget(CsakAktivCheck);
        l->addWidget(new QLabel(QStringLiteral("Időszak:"), row));
        l->addWidget(IdoszakSzuro);
        l->addWidget(new QLabel(QStringLiteral("Bizonylatolás iránya:"), row));
        l->addWidget(IranySzuro);
        l->addWidget(new QLabel(QStringLiteral("Fizetés módja:"), row));
        l->addWidget(fm, 1);
        box->addWidget(row);
        // clicked and activated fire only on the user's action, not on setChecked() or
        // setCurrentIndex(). FormShow() can therefore reset the filters without starting a refresh
        // for each widget.
        connect(CsakAktivCheck, &QCheckBox::clicked, this, guarded([this] { refreshFilters(); }));
        connect(IdoszakSzuro, &QComboBox::activated, this, guarded([this](int) { refreshFilters(); }));
        connect(IranySzuro, &QComboBox::activated, this, guarded([this](int) { refreshFilters(); }));
        connect(FizmodSzuroButton, &QToolButton::clicked, this, guarded([this] {
                    // The picker works directly on the shared state, so refreshFilters() has no
                    // payment method to read from a widget. A cancelled pick leaves before the
                    // caption changes or the list restarts.
                    if (!pick::kodValaszt<pick::FizetesmodPicker>(m_allapot->fizetesmod)) return;
                    TFizmodInfo f;
                    lookupsOf(editor().dm()).GetFizmodInfo(m_allapot->fizetesmod, QString(), f);
                    FizmodSzuroEdit->setText(f.nev);
                    refreshFilters();
                }));
    }

    // The header's edit panel.
    LeirasEdit = new QLineEdit(this);
    LeirasEdit->setObjectName(QStringLiteral("FirstField"));
    LeirasEdit->setMaxLength(80);
    platform::ui::bindLineEdit(LeirasEdit, &q, QStringLiteral("leiras"));
    addEditRow(QStringLiteral("Leírás:"), LeirasEdit, QStringLiteral("leiras"));
    auto* dates = new QWidget(this);
    auto* dl = new QHBoxLayout(dates);
    dl->setContentsMargins(0, 0, 0, 0);
    // The first parameter is a reference to the member pointer, so one call creates the field,
    // stores it in the member and places it after its label.
    const auto date = [&](QDateEdit*& e, const char* name, const char* field, const char* label) {
        e = dmwindows::boundDateField(dates, QLatin1String(name), &q, QLatin1String(field));
        dl->addWidget(new QLabel(QString::fromUtf8(label), dates));
        dl->addWidget(e);
    };
    date(KezdeteEdit, "KezdeteEdit", "kezdete", "Kezdete:");
    date(VegeEdit, "VegeEdit", "vege", "Vége:");
    date(LejartaEdit, "LejartaEdit", "lejarta", "Lejárta:");
    addEditRow(QString(), dates, QStringLiteral("kezdete"));

    auto* kind = new QWidget(this);
    auto* kl = new QHBoxLayout(kind);
    kl->setContentsMargins(0, 0, 0, 0);
    IdoszakCombo = new QComboBox(kind);
    IdoszakCombo->setObjectName(QStringLiteral("IdoszakCombo"));
    // Captions and values are parallel lists filled in the same pass: entry n of one belongs to
    // entry n of the other, and the field holds the month count rather than the position.
    QStringList captions;
    QVariantList values;
    for (const auto& i : crm::idoszakok()) {
        captions << QString::fromUtf8(i.nev);
        values << i.honap;
    }
    platform::ui::bindValueCombo(IdoszakCombo, &q, QStringLiteral("vonatkozo_idoszak"), captions, values);
    EloreCheck = platform::ui::namedCheckBox(kind, "EloreCheck", QStringLiteral("Előre bizonylatolás"));
    platform::ui::bindCheckBox(EloreCheck, &q, QStringLiteral("elore_szamlazas"));
    BizonylatCombo = new QComboBox(kind);
    BizonylatCombo->setObjectName(QStringLiteral("BizonylatCombo"));
    // This combo is deliberately left without a binding to the query. refillAddresses() sets it
    // from bizonylat_fajta, and the user's choice goes through crm::setBizonylatFajta(), because a
    // change of kind affects the movement type too.
    BizonylatCombo->addItem(QString(), 0);
    BizonylatCombo->addItem(QStringLiteral("Számla"), kinds::Fajta::Szamla);
    BizonylatCombo->addItem(QStringLiteral("Proforma"), kinds::Fajta::ProformaSzamla);
    QWidget* mn = dmwindows::pickerRow(kind, MozgasnemEdit, "MozgasnemEdit", MozgasnemButton, "MozgasnemButton");
    platform::ui::bindLineEdit(MozgasnemEdit, &q, QStringLiteral("mozgasnem_kod"));
    kl->addWidget(new QLabel(QStringLiteral("Időszak:"), kind));
    kl->addWidget(IdoszakCombo);
    kl->addWidget(EloreCheck);
    kl->addWidget(new QLabel(QStringLiteral("Bizonylat:"), kind));
    kl->addWidget(BizonylatCombo);
    kl->addWidget(new QLabel(QStringLiteral("Mozgásnem:"), kind));
    kl->addWidget(mn, 1);
    addEditRow(QString(), kind, QStringLiteral("vonatkozo_idoszak"));

    auto* who = new QWidget(this);
    auto* wl = new QHBoxLayout(who);
    wl->setContentsMargins(0, 0, 0, 0);
    QWidget* partner = dmwindows::pickerRow(who, PartnerEdit, "PartnerEdit", PartnerButton, "PartnerButton");
    platform::ui::bindLineEdit(PartnerEdit, &q, QStringLiteral("partner_nev"));
    QWidget* fizmod = dmwindows::pickerRow(who, FizmodEdit, "FizmodEdit", FizmodButton, "FizmodButton");
    platform::ui::bindLineEdit(FizmodEdit, &q, QStringLiteral("fizetesmod_str"));
    HataridoCombo = new QComboBox(who);
    HataridoCombo->setObjectName(QStringLiteral("HataridoCombo"));
    QStringList napok;
    QVariantList napErtek;
    // Each day up to 15 is offered, then wider steps. Caption and value are added together, so
    // position 16 pairs the caption "20" with the value 20; a new term only has to be added to
    // this list.
    for (int n : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 20, 25, 30, 45, 60, 75, 90}) {
        napok << QString::number(n);
        napErtek << n;
    }
    platform::ui::bindValueCombo(HataridoCombo, &q, QStringLiteral("fizetesi_hatarido_napban"), napok, napErtek);
    DevizaEdit = new QLineEdit(who);
    DevizaEdit->setObjectName(QStringLiteral("DevizaEdit"));
    DevizaEdit->setReadOnly(true);
    DevizaEdit->setMaximumWidth(50);
    platform::ui::bindLineEdit(DevizaEdit, &q, QStringLiteral("deviza_nev"));
    wl->addWidget(new QLabel(QStringLiteral("Partner név:"), who));
    wl->addWidget(partner, 2);
    wl->addWidget(new QLabel(QStringLiteral("Fizetésmód:"), who));
    wl->addWidget(fizmod, 1);
    wl->addWidget(new QLabel(QStringLiteral("Fizetési határidő, a számla keltétől számított naptári napon:"), who));
    wl->addWidget(HataridoCombo);
    wl->addWidget(new QLabel(QStringLiteral("Deviza:"), who));
    wl->addWidget(DevizaEdit);
    addEditRow(QString(), who, QStringLiteral("partner_kod"));

    auto* where = new QWidget(this);
    auto* al = new QHBoxLayout(where);
    al->setContentsMargins(0, 0, 0, 0);
    // Neither address combo is bound to the query, since their entries depend on the partner.
    // refillAddresses() fills and positions them, and the handlers attached by the cim lambda
    // further down write the chosen code into the row.
    SzamlazasiCimCombo = new QComboBox(where);
    SzamlazasiCimCombo->setObjectName(QStringLiteral("SzamlazasiCimCombo"));
    PostaCimCombo = new QComboBox(where);
    PostaCimCombo->setObjectName(QStringLiteral("PostaCimCombo"));
    SzamEdit = new QLineEdit(where);
    SzamEdit->setObjectName(QStringLiteral("SzamEdit"));
    SzamEdit->setMaxLength(30);
    platform::ui::bindLineEdit(SzamEdit, &q, QStringLiteral("szam"));
    al->addWidget(new QLabel(QStringLiteral("Vevő címe:"), where));
    al->addWidget(SzamlazasiCimCombo, 2);
    al->addWidget(new QLabel(QStringLiteral("Postai cím:"), where));
    al->addWidget(PostaCimCombo, 2);
    al->addWidget(new QLabel(QStringLiteral("Szerződés száma:"), where));
    al->addWidget(SzamEdit, 1);
    addEditRow(QString(), where, QStringLiteral("partner_szamlazasi_cim"));

    auto* memos = new QWidget(this);
    auto* ml = new QHBoxLayout(memos);
    ml->setContentsMargins(0, 0, 0, 0);
    const auto memo = [&](QPlainTextEdit*& m, const char* name, const char* field, const char* label) {
        m = new QPlainTextEdit(memos);
        m->setObjectName(QLatin1String(name));
        m->setMaximumHeight(48);
        platform::ui::bindMemo(m, &q, QLatin1String(field));
        // Remembers the bound field's name on the widget, so that editMemo() can serve all three
        // memos without a table of its own.
        m->setProperty("memoField", QLatin1String(field));
        // A text edit is a scroll area whose mouse events arrive at its viewport. A filter on the
        // memo itself would not see the double click that eventFilter() waits for.
        m->viewport()->installEventFilter(this);
        ml->addWidget(new QLabel(QString::fromUtf8(label), memos));
        ml->addWidget(m, 1);
    };
    memo(ReszleteiMemo, "ReszleteiMemo", "reszletei", "Részletek:");
    memo(MegjegyzesMemo, "MegjegyzesMemo", "megjegyzes", "Megjegyzés:");
    memo(ZaradekMemo, "ZaradekMemo", "zaradek", "Záradék:");
    addEditRow(QString(), memos, QStringLiteral("reszletei"));

    // The lines.
    auto* lines = new QWidget(this);
    auto* ll = new QGridLayout(lines);
    ll->setContentsMargins(0, 0, 0, 0);
    SorokGrid = new QTableView(lines);
    SorokGrid->setObjectName(QStringLiteral("SorokGrid"));
    SorokGrid->setMaximumHeight(110);
    m_sorok.setName(QStringLiteral("szerzodesZQuery"));
    // Only the statement is set here. The dataset is opened by readLines(), which first supplies
    // the contract's code as the "kod" parameter.
    m_sorok.sql().setLines(crm::szerzodesSorokSql());
    m_sorModel = new platform::ui::DatasetModel(&m_sorok, SorokGrid);
    platform::ui::setReadOnlyGrid(SorokGrid, m_sorModel,
                                  {{QStringLiteral("tetel_nev_prl"), QStringLiteral("Tétel megnevezése")},
                                   {QStringLiteral("mennyiseg"), QStringLiteral("Mennyiség")},
                                   {QStringLiteral("netto_egysegar"), QStringLiteral("Nettó egys.")},
                                   {QStringLiteral("brutto_egysegar"), QStringLiteral("Bruttó egys.")},
                                   {QStringLiteral("netto_arbevetel"), QStringLiteral("Nettó")},
                                   {QStringLiteral("brutto_arbevetel"), QStringLiteral("Bruttó")},
                                   {QStringLiteral("megjegyzes"), QStringLiteral("Megjegyzés")}});
    ll->addWidget(SorokGrid, 0, 0, 1, 10);
    TetelButton = new QPushButton(QStringLiteral("Tétel megnevezése:"), lines);
    TetelButton->setObjectName(QStringLiteral("TetelButton"));
    // The line's fields are plain edits without a binding. Typing changes neither m_sor nor the
    // database until takeLine() collects the texts.
    MennyisegEdit = new QLineEdit(lines);
    MennyisegEdit->setObjectName(QStringLiteral("MennyisegEdit"));
    // The net caption is only the starting value; FormShow() replaces it with the gross one when
    // the user works in retail mode.
    EgysegarLabel = new QLabel(QStringLiteral("Nettó egys."), lines);
    EgysegarEdit = new QLineEdit(lines);
    EgysegarEdit->setObjectName(QStringLiteral("EgysegarEdit"));
    AfaLabel = new QLabel(lines);
    AfaLabel->setObjectName(QStringLiteral("AfaLabel"));
    SorMegjegyzesEdit = new QLineEdit(lines);
    SorMegjegyzesEdit->setObjectName(QStringLiteral("SorMegjegyzesEdit"));
    UjSorButton = new QPushButton(QStringLiteral("Új sor"), lines);
    UjSorButton->setObjectName(QStringLiteral("UjSorButton"));
    SorTorlesButton = new QPushButton(QStringLiteral("Sor törlése"), lines);
    SorTorlesButton->setObjectName(QStringLiteral("SorTorlesButton"));
    SorRogzitesButton = new QPushButton(QStringLiteral("Sor rögzítése"), lines);
    SorRogzitesButton->setObjectName(QStringLiteral("SorRogzitesButton"));
    // Running column number for the input row. The grid above and the button row below each span
    // 10 columns, so widgets added here should stay within that width.
    int c = 0;
    ll->addWidget(TetelButton, 1, c++);
    ll->addWidget(new QLabel(QStringLiteral("Mennyiség:"), lines), 1, c++);
    ll->addWidget(MennyisegEdit, 1, c++);
    ll->addWidget(EgysegarLabel, 1, c++);
    ll->addWidget(EgysegarEdit, 1, c++);
    ll->addWidget(AfaLabel, 1, c++);
    ll->addWidget(new QLabel(QStringLiteral("Megjegyzés"), lines), 1, c++);
    ll->addWidget(SorMegjegyzesEdit, 1, c++);
    auto* nav = new QHBoxLayout;
    nav->addWidget(UjSorButton);
    nav->addWidget(SorTorlesButton);
    nav->addWidget(SorRogzitesButton);
    ll->addLayout(nav, 2, 0, 1, 10);
    addEditRow(QString(), lines, QString());

    connect(PartnerButton, &QToolButton::clicked, this, guarded([this] {
                // In a window opened for one partner the contract's partner is fixed; this repeats
                // in code what FormShow() does by disabling the button.
                if (m_allapot->PartnerKod != 0) return;
                pick::PartnerPickRequest req;
                req.KezdoKod = int(editor().query().fieldByName(QStringLiteral("partner_kod")).asInteger());
                req.KezdoNevSzuro = PartnerEdit->text();
                req.partnerTipusIndex = 0;
                req.hasznalatbanIndex = 0;
                const auto r = pick::PartnerPick::pick(req);
                if (!r.picked()) return;
                crm::setPartner(editor().dm(), editor(), r.KivalasztottKod.toInt());
                // The address lists still belong to the previous partner at this point and have to
                // be rebuilt from the new one.
                refillAddresses();
            }));
    connect(FizmodButton, &QToolButton::clicked, this, guarded([this] {
                pick::PickRequest req;
                req.KeresettKod = int(editor().query().fieldByName(QStringLiteral("fizetesmod_kod")).asInteger());
                const auto r = pick::FizetesmodPicker::pick(req);
                if (!r.picked()) return;
                // The row must be in edit state before a field is set. As the cancelled pick has
                // already returned, merely opening the picker does not put the contract into
                // editing.
                if (!editor().isEditing()) editor().Modositas();
                editor().query().fieldByName(QStringLiteral("fizetesmod_kod")).setValue(r.KivalasztottKod.toInt());
            }));
    connect(MozgasnemButton, &QToolButton::clicked, this, guarded([this] {
                pick::PickRequest req;
                req.KeresettKod = int(editor().query().fieldByName(QStringLiteral("mozgasnem_kod")).asInteger());
                // The type filter takes its entry's index: 1 is "Kiadás", the sales types.
                req.presets.insert(QStringLiteral("TipusSzuro"), 1);
                const auto r = pick::MozgasnemPicker::pick(req);
                if (!r.picked()) return;
                // The preset narrows the picker by type only, while this check also refuses storno
                // types. It comes before Modositas(), so a refused choice leaves the contract
                // unedited and its old movement type in place.
                if (!crm::Mozgasnem_kod_ellenorzes(editor().connection(), r.KivalasztottKod.toInt()))
                    throw platform::UserError(crm::mozgasnemHibaSzoveg(), QStringLiteral("Kiválasztás hiba."));
                if (!editor().isEditing()) editor().Modositas();
                editor().query().fieldByName(QStringLiteral("mozgasnem_kod")).setValue(r.KivalasztottKod.toInt());
            }));
    connect(BizonylatCombo, &QComboBox::activated, this, guarded([this](int) {
                crm::setBizonylatFajta(editor().dm(), editor(), BizonylatCombo->currentData().toInt());
                // A movement type can be chosen only for an invoice. refillAddresses() applies the
                // same rule when another contract becomes current, so the two places must change
                // together.
                MozgasnemButton->setEnabled(BizonylatCombo->currentData().toInt() == kinds::Fajta::Szamla);
            }));
    // The handler keeps field as a bare pointer and uses it long after this call returns. That
    // works because the callers pass string literals; a temporary string's buffer must not be
    // given here.
    const auto cim = [this](QComboBox* box, const char* field) {
        connect(box, &QComboBox::activated, this, guarded([this, box, field](int) {
                    if (!editor().isEditing()) editor().Modositas();
                    editor().query().fieldByName(QLatin1String(field)).setValue(box->currentData().toInt());
                }));
    };
    cim(SzamlazasiCimCombo, "partner_szamlazasi_cim");
    cim(PostaCimCombo, "partner_posta_cim");
    connect(TetelButton, &QPushButton::clicked, this, guarded([this] { TetelValasztas(); }));
    connect(UjSorButton, &QPushButton::clicked, this, guarded([this] { UjSor(); }));
    connect(SorTorlesButton, &QPushButton::clicked, this, guarded([this] { SorTorles(); }));
    connect(SorRogzitesButton, &QPushButton::clicked, this, guarded([this] { SorRogzites(); }));
    // While the contract is being edited the signal is ignored: readLines() would replace m_sor
    // with the stored line and lose what the user has typed, and the combos would be rebuilt under
    // the open edit.
    connect(&q, &platform::db::Dataset::currentChanged, this, [this](int) {
        if (editor().isEditing()) return;
        readLines();
        refillAddresses();
    });
    connect(&m_sorok, &platform::db::Dataset::currentChanged, this, [this](int) { showLine(); });
}

// Reads the user's setting again at each call, so nothing is cached here. An unset value comes
// back as 0 and therefore means net prices.
bool TSzerzodesekForm::kiskerMod() const { return crm::felhasznaloBeallitas(editor().connection(), "kiskermod") == 1; }

// Resets the window for each opening. PartnerKod, set by the caller beforehand, decides whether
// the list is limited to one partner: if it is, the partner's name is shown, import is allowed and
// the partner button is disabled; with 0 it is the other way round.
void TSzerzodesekForm::FormShow()
{
    m_allapot->PartnerKod = PartnerKod;
    m_allapot->csakAktiv = true;
    m_allapot->idoszak = 0;
    m_allapot->irany = -1;
    m_allapot->fizetesmod = 0;
    if (CsakAktivCheck) {
        CsakAktivCheck->setChecked(true);
        // Position 0 is the blank entry in both combos, carrying 0 and -1, so the widgets agree
        // with the state set above.
        IdoszakSzuro->setCurrentIndex(0);
        IranySzuro->setCurrentIndex(0);
        FizmodSzuroEdit->clear();
    }
    if (PartnerSzuroLabel) {
        TPartnerInfo p;
        if (PartnerKod != 0) lookupsOf(editor().dm()).GetPartnerInfo(PartnerKod, 0, 0, p);
        PartnerSzuroLabel->setText(PartnerKod != 0 ? QStringLiteral("Partner név: ") + p.nev : QString());
        PartnerSzuroLabel->setVisible(PartnerKod != 0);
    }
    Import->setEnabled(PartnerKod != 0);
    PartnerButton->setEnabled(PartnerKod == 0);
    EgysegarLabel->setText(kiskerMod() ? QStringLiteral("Bruttó egys.") : QStringLiteral("Nettó egys."));
    // Runs only after the state is complete, so hooks called during the base's opening see this
    // opening's partner and filters, not those of the previous one.
    master::MasterForm::FormShow();
    readLines();
    refillAddresses();
}

// Copies the widgets into the shared state and restarts the list from its first page. The payment
// method is missing here on purpose: its picker has already stored it.
void TSzerzodesekForm::refreshFilters()
{
    m_allapot->csakAktiv = CsakAktivCheck->isChecked();
    m_allapot->idoszak = IdoszakSzuro->currentData().toInt();
    m_allapot->irany = IranySzuro->currentData().toInt();
    editor().firstPage();
}

// Reopens the lines for the current contract. The dataset is closed first so that open() runs with
// the new parameter, and an empty contract list passes 0. The explicit showLine() makes sure the
// fields are refreshed even when the contract has no lines.
void TSzerzodesekForm::readLines()
{
    m_sorok.close();
    m_sorok.setParam(QStringLiteral("kod"), editor().query().isEmpty()
                                                ? 0
                                                : int(editor().query().fieldByName(QStringLiteral("kod")).asInteger()));
    m_sorok.open();
    showLine();
}

// Replaces m_sor with the grid's current line, or with a blank one if there is none. Anything
// typed but not yet stored is lost, so callers that need it must take it over beforehand.
void TSzerzodesekForm::showLine()
{
    m_sor = m_sorok.isActive() && !m_sorok.isEmpty() ? crm::sorFrom(m_sorok) : crm::SzerzodesSor{};
    TetelButton->setText(m_sor.tetel_kod != 0 ? crm::tetelNev(editor().dm(), m_sor.tetel_kod)
                                               : QStringLiteral("Tétel megnevezése:"));
    MennyisegEdit->setText(decimalText(m_sor.mennyiseg));
    EgysegarEdit->setText(decimalText(kiskerMod() ? m_sor.brutto_egysegar : m_sor.netto_egysegar));
    TAFAInfo afa;
    // A line without a VAT code skips the lookup and shows an empty label instead of a rate, so a
    // blank line is not mistaken for one taxed at 0 %.
    if (m_sor.afakulcs != 0) lookupsOf(editor().dm()).GetAFAInfo(m_sor.afakulcs, QString(), afa);
    AfaLabel->setText(m_sor.afakulcs != 0 ? decimalText(afa.afakulcs) + QStringLiteral(" %") : QString());
    SorMegjegyzesEdit->setText(m_sor.megjegyzes);
}

// Moves the typed texts into m_sor and recomputes the revenue of the side being edited. In retail
// mode, quantity 3 and price 1000 give brutto_egysegar 1000 and brutto_arbevetel 3000, while the
// net values are not touched here. A blank quantity or price stays without a value in its own
// field but counts as 0 in the product.
void TSzerzodesekForm::takeLine()
{
    m_sor.mennyiseg = decimalOf(MennyisegEdit->text());
    const auto ar = decimalOf(EgysegarEdit->text());
    const Decimal q = m_sor.mennyiseg.value_or(Decimal());
    if (kiskerMod()) {
        m_sor.brutto_egysegar = ar;
        m_sor.brutto_arbevetel = ar.value_or(Decimal()) * q;
    } else {
        m_sor.netto_egysegar = ar;
        m_sor.netto_arbevetel = ar.value_or(Decimal()) * q;
    }
    m_sor.megjegyzes = SorMegjegyzesEdit->text();
}

void TSzerzodesekForm::refillAddresses()
{
    // The window's fixed partner takes precedence over the row's. A contract being inserted into
    // an empty list still has readable fields, hence the isInserting() test beside isEmpty().
    const int partner = m_allapot->PartnerKod != 0
                            ? m_allapot->PartnerKod
                            : int(editor().query().isEmpty() && !editor().isInserting()
                                      ? 0
                                      : editor().query().fieldByName(QStringLiteral("partner_kod")).asInteger());
    const auto cimek = crm::cimLista(editor().connection(), partner);
    for (auto [box, field] : {std::pair{SzamlazasiCimCombo, "partner_szamlazasi_cim"}, std::pair{PostaCimCombo, "partner_posta_cim"}}) {
        box->clear();
        for (const auto& c : cimek) box->addItem(c.szoveg, c.kod);
        const int current = editor().query().isEmpty() && !editor().isInserting()
                                ? 0
                                : int(editor().query().fieldByName(QLatin1String(field)).asInteger());
        // findData() returns -1 for a code that is not in the list, and max() turns that into
        // position 0, the partner's own address. This changes only the display; the row is written
        // when the user picks an entry.
        box->setCurrentIndex(std::max(0, box->findData(current)));
    }
    const int fajta = editor().query().isEmpty() ? 0 : int(editor().query().fieldByName(QStringLiteral("bizonylat_fajta")).asInteger());
    // A kind the combo does not offer is shown as the blank entry, by the same -1 to 0 step.
    BizonylatCombo->setCurrentIndex(std::max(0, BizonylatCombo->findData(fajta)));
    MozgasnemButton->setEnabled(fajta == kinds::Fajta::Szamla);
}

// Starts a blank line in memory, tied to the current contract through fej_kod. Nothing is stored
// and the grid does not change until SorRogzites(); its kod of 0 is what tells SorTorles() that
// there is no stored line.
void TSzerzodesekForm::UjSor()
{
    m_sor = crm::SzerzodesSor{};
    m_sor.fej_kod = editor().query().isEmpty() ? 0 : int(editor().query().fieldByName(QStringLiteral("kod")).asInteger());
    TetelButton->setText(QStringLiteral("Tétel megnevezése:"));
    MennyisegEdit->clear();
    EgysegarEdit->clear();
    AfaLabel->clear();
    SorMegjegyzesEdit->clear();
    MennyisegEdit->setFocus();
}

void TSzerzodesekForm::TetelValasztas()
{
    pick::PickRequest req;
    req.KeresettKod = m_sor.tetel_kod;
    const auto r = pick::TetelPicker::pick(req);
    if (!r.picked()) return;
    // The typed quantity, price and note are taken over before the item is applied. Without this
    // the setText() calls below would put back the older values from m_sor. It follows the cancel
    // test, so a cancelled pick changes nothing.
    takeLine();
    const auto& q = editor().query();
    // The item is applied with the contract's partner, payment method, currency and period, so
    // those should be filled in on the contract before an item is chosen.
    crm::ContractLine(editor().dm())
        .tetelValasztas(m_sor, r.KivalasztottKod.toInt(), r.extras.value(QStringLiteral("tetel_tipus")).toInt(),
                        int(q.fieldByName(QStringLiteral("partner_kod")).asInteger()),
                        int(q.fieldByName(QStringLiteral("fizetesmod_kod")).asInteger()),
                        q.fieldByName(QStringLiteral("deviza_nev")).asString(),
                        int(q.fieldByName(QStringLiteral("vonatkozo_idoszak")).asInteger()));
    TetelButton->setText(crm::tetelNev(editor().dm(), m_sor.tetel_kod));
    MennyisegEdit->setText(decimalText(m_sor.mennyiseg));
    EgysegarEdit->setText(decimalText(kiskerMod() ? m_sor.brutto_egysegar : m_sor.netto_egysegar));
    TAFAInfo afa;
    lookupsOf(editor().dm()).GetAFAInfo(m_sor.afakulcs, QString(), afa);
    AfaLabel->setText(decimalText(afa.afakulcs) + QStringLiteral(" %"));
    MennyisegEdit->setFocus();
}

// Stores the typed line and returns to it in the grid. On a refusal the focus goes to the likely
// culprit: quantity 2 with no price leads to the price field, while a blank or 0 quantity leads to
// the quantity field.
void TSzerzodesekForm::SorRogzites()
{
    takeLine();
    try {
        crm::saveContractLine(editor().dm(), editor(), m_sor);
    } catch (const platform::UserError&) {
        // The line stays as typed; its check names the field.
        (m_sor.mennyiseg && !m_sor.mennyiseg->isZero() ? EgysegarEdit : MennyisegEdit)->setFocus();
        // Passed on so that the guarded button handler still receives the refusal; the lines are
        // not read again, which would wipe the typed values.
        throw;
    }
    // Copied first because readLines() ends in showLine(), which overwrites m_sor with whichever
    // line is current after reopening.
    const int kod = m_sor.kod;
    readLines();
    m_sorok.locate(QStringLiteral("kod"), kod);
}

void TSzerzodesekForm::SorTorles()
{
    // A line that was never stored has nothing to delete in the database. It is simply dropped by
    // showing the grid's current line again.
    if (m_sor.kod == 0) {
        showLine();
        return;
    }
    crm::deleteContractLine(editor().dm(), editor(), m_sor.kod);
    readLines();
}

// Makes a contract from the partner's last invoice and moves to it. A window without a fixed
// partner, or a returned code of 0, ends it without any change to the list position.
void TSzerzodesekForm::Importalas()
{
    if (m_allapot->PartnerKod == 0) return;
    const int kod = crm::importUtolsoSzamla(editor().dm(), editor(), m_allapot->PartnerKod);
    if (kod == 0) return;
    editor().query().locate(QStringLiteral("kod"), kod);
    // Called directly because the signal handler cannot be relied on here: it does nothing during
    // editing, and locating a row that is already current need not signal a change.
    readLines();
}

// ---- the memos ---------------------------------------------------------------------------------

void TSzerzodesekForm::editMemo(QPlainTextEdit* memo)
{
    TZQuery& q = editor().query();
    // Without a current row there is no text to edit, except when a contract is being inserted
    // into an empty list.
    if (!q.isActive() || (q.isEmpty() && !editor().isInserting())) return;
    const QString field = memo->property("memoField").toString();
    const QString heading = memo == ReszleteiMemo     ? QStringLiteral("Szerződés részletei")
                            : memo == MegjegyzesMemo ? QStringLiteral("Szerződés számlára kerülő megjegyzése")
                                                     : QStringLiteral("Szerződés számlára kerülő záradéka");
    // Split and joined on the same character, so unchanged text comes back as it was; an empty
    // memo becomes one empty line and then an empty text again.
    QStringList lines = q.fieldByName(field).asString().split(QLatin1Char('\n'));
    if (!TMemo_editorForm::edit(lines, heading, this)) return;
    // Editing begins only once the dialog was accepted, so a cancelled dialog leaves the contract
    // in the state it was in.
    if (!editor().isEditing()) q.edit();
    q.fieldByName(field).setValue(lines.join(QLatin1Char('\n')));
}

// Opens the large editor on a double click in one of the three memos. The pointers are tested
// because the filter is already active on the first memo while the later ones are still to be
// created.
bool TSzerzodesekForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick)
        for (QPlainTextEdit* m : {ReszleteiMemo, MegjegyzesMemo, ZaradekMemo})
            if (m && watched == m->viewport()) {
                // Event handlers are called by Qt itself, which exceptions must not pass through,
                // so the edit runs inside runAction() as the button handlers run inside guarded().
                platform::ui::runAction([this, m] { editMemo(m); });
                // Consumes the double click; otherwise the memo would also handle it and select
                // the word under the pointer.
                return true;
            }
    return master::MasterForm::eventFilter(watched, event);
}
