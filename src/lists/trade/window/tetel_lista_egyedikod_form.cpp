/*
 * Builds a filter window and turns its controls into one EgyedikodSzuro, which feeds both the
 * preview and the export. The text boxes, the status combo and the radio groups are read only when
 * szuro() runs, while the partner, price kind and category codes are kept in members beside edits
 * that show their names. A picker or a reset therefore has to change the code and its edit
 * together. FormShow puts the filters back to their defaults, then lets an open item window
 * override some of them. The preview runs the filters through m_lista, and the export hands a
 * statement built from them to a registered runner.
 */
#include "lists/trade/window/tetel_lista_egyedikod_form.h"

#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include "analyses/egysegar_ellenorzo.h"
#include "analyses/kod_nevek.h"
#include "analyses/window/ablak_reszek.h"
#include "analyses/window/ertekesites_szuro_form.h"
#include "analyses/window/fajta_billentyu.h"
#include "analyses/window/kereso_mezok.h"
#include "data/dm_connection.h"
#include "data/price_lookups.h"
#include "data/ini_funct_settings.h"
#include "data/pick_contract.h"
#include "data/message_box.h"
#include "data/windows/rules/master_editor.h"
#include "items/rules/tetel_lista.h"
#include "lists/trade/arjegyzek_lista.h"
#include "lists/trade/window/fajta_panel.h"
#include "platform/ui/action_boundary.h"

namespace lists {

using platform::ui::guarded;

// The base class and EgyedikodLista get the same main connection, so the pickers, the captions and
// the list read from one database session.
Ttetel_lista_egyedikodForm::Ttetel_lista_egyedikodForm(TDM& dm, QWidget* parent)
    : TetelListaForm(dm, mainConnectionOf(dm), parent, QStringLiteral("tetel_lista_egyedikodForm"),
                     QStringLiteral("Tétel lista - egyedikód lekérdezésre"))
    , m_lista(std::make_unique<EgyedikodLista>(&mainConnectionOf(dm)))
{
    auto [outer, top, left] = analyses::ablakKeret(this);
    auto* form = new QFormLayout;
    left->addLayout(form);
    // Takes the edit pointer by reference, so the row helper works on the member itself and not on
    // a copy of a null pointer.
    const auto szoveg = [this, form](QLineEdit*& e, const char* name, const QString& cim) {
        analyses::szovegSor(this, form, e, QLatin1String(name), cim);
    };
    szoveg(Edit_nev, "Edit_nev", QStringLiteral("Név:"));
    szoveg(Edit_sor2, "Edit_sor2", QStringLiteral("Sor2:"));
    szoveg(Edit_sor3, "Edit_sor3", QStringLiteral("Sor3:"));
    szoveg(Edit_sor4, "Edit_sor4", QStringLiteral("Sor4:"));
    szoveg(Edit_Tetel_azonosito_kod, "Edit_Tetel_azonosito_kod", QStringLiteral("Tétel besorolás:"));
    szoveg(Edit_Besorolas, "Edit_Besorolas", QStringLiteral("Besorolás:"));
    szoveg(Edit_Kapcsolt_fokonyviszam, "Edit_Kapcsolt_fokonyviszam", QStringLiteral("Főkönyviszám:"));
    ComboBox_hasznalatban = new QComboBox(this);
    ComboBox_hasznalatban->setObjectName(QStringLiteral("ComboBox_hasznalatban"));
    ComboBox_hasznalatban->addItems(egyedikodStatuszok());
    form->addRow(QStringLiteral("Státusz:"), ComboBox_hasznalatban);
    analyses::keresoSor(this, form, Edit_partner_kod, QStringLiteral("Edit_partner_kod"), QStringLiteral("SpeedButton_Partner"),
                        QStringLiteral("Beszállító (egyedi kód):"), [this] { PartnerValasztas(); });
    analyses::keresoSor(this, form, Edit_egysegar_kod, QStringLiteral("Edit_egysegar_kod"), QStringLiteral("SpeedButton_egysegar"),
                        QStringLiteral("Listázott egységár:"), [this] { EgysegarValasztas(); });
    // The panel only hands back its picker button; the click is connected further down, together
    // with the window's actions.
    QPushButton* fajtaGomb = fajtaPanel(this, left, CheckBox_fajta, Edit_Fajta, m_fajtak, true);

    auto* mid = new QVBoxLayout;
    top->addLayout(mid);
    RadioGroup_teteltipus = analyses::tetelTipusCsoport(this, mid, arjegyzekTipusFeliratok());
    RadioGroup_partner_fajta = analyses::addRadioGroup(this, mid, QStringLiteral(" Egyedi kód "),
                                                       QStringLiteral("RadioGroup_partner_fajta"), egyedikodPartnerFajtak(), 3);
    auto* right = new QVBoxLayout;
    top->addLayout(right);
    RadioGroup_akcios = analyses::akciosCsoport(this, right);
    RadioGroup_engkot = analyses::engedelyCsoport(this, right);
    // The position in this list is the button id, which szuro() passes on as sorrend. Ids 1 to 3
    // carry default captions that nevsorok() replaces with the firm's own names, so "Egyedikód"
    // has to stay behind them at id 4.
    RadioGroup_sorrend = analyses::addRadioGroup(this, right, QStringLiteral(" Lista sorrend "), QStringLiteral("RadioGroup_sorrend"),
                                                 {QStringLiteral("Név"), QStringLiteral("Sor2"), QStringLiteral("Sor3"),
                                                  QStringLiteral("Sor4"), QStringLiteral("Egyedikód")});
    connect(fajtaGomb, &QPushButton::clicked, this, guarded([this] { FajtaValasztas(); }));
    analyses::ablakAkcio(this, Nyomtatas, "Nyomtatas", QStringLiteral("Lista előnézet"), [this] { NyomtatasExecute(); });
    analyses::ablakAkcio(this, Export, "Export", QStringLiteral("Export"), [this] { ExportExecute(); });
    analyses::segitsegKilepes(this, Segitseg, Kilepes);
    analyses::addGombsor(this, outer, {Nyomtatas, Export, Segitseg, Kilepes});
    resize(900, 460);
    // Comes last, when the controls and actions above exist.
    FormCreate();
}

Ttetel_lista_egyedikodForm::~Ttetel_lista_egyedikodForm() = default;

// Starts the window from a known state each time it is shown: first the defaults, then the firm's
// captions, then the filters of the item window, and the category names at the end.
void Ttetel_lista_egyedikodForm::FormShow()
{
    for (QLineEdit* e : {Edit_nev, Edit_sor2, Edit_sor3, Edit_sor4, Edit_Tetel_azonosito_kod, Edit_Besorolas,
                         Edit_Kapcsolt_fokonyviszam, Edit_partner_kod})
        e->clear();
    // The status starts on the second entry of egyedikodStatuszok(), not on the first as the radio
    // groups do.
    ComboBox_hasznalatban->setCurrentIndex(1);
    // Cleared along with the partner's edit, because szuro() passes on the code and the text
    // separately; a code left behind would go on filtering under an empty box.
    PartnerKod = 0;
    // Relies on each group having a button with id 0.
    for (QButtonGroup* g : {RadioGroup_partner_fajta, RadioGroup_engkot, RadioGroup_teteltipus, RadioGroup_akcios, RadioGroup_sorrend})
        g->button(0)->setChecked(true);
    FajtaKod = IniFunct::MainTable.UresFajtaKod;
    CheckBox_fajta->setChecked(false);
    // The price kind is never left blank here: it starts as the default one for HUF, and the next
    // line shows its name.
    EgysegarKod = dmprices::GetAlapertelmezettEgysegar(mainConnectionOf(m_dm), QStringLiteral("HUF"));
    Edit_egysegar_kod->setText(analyses::kodNev(&m_conn, analyses::KodNev::Egysegar, EgysegarKod));
    const analyses::AnalizisBeallitasok b = analyses::analizisBeallitasok(m_conn);
    nevsorok(b);
    // Has to follow nevsorok(), which fills the m_nevsorok passed here.
    m_lista->setFeliratok(b.fajtaNevek, m_nevsorok);
    // The item window on screen hands over its filters.
    if (const items::TetelSzuro* t = tetelAblakSzuro ? tetelAblakSzuro() : nullptr) {
        EgyedikodSzuro sz;
        // Preset with the empty codes, so that sz starts from the same categories as the window
        // before the item filters are taken over.
        sz.fajtaKod = FajtaKod;
        atvesz(sz, *t, 0);
        Edit_nev->setText(sz.nev);
        Edit_sor2->setText(sz.sor2);
        Edit_sor3->setText(sz.sor3);
        Edit_sor4->setText(sz.sor4);
        RadioGroup_teteltipus->button(sz.teteltipus)->setChecked(true);
        if (sz.fajtaSzuro) {
            // Only categories that came with a name are copied; the others keep the empty code. If
            // only fajtaNev[2] is filled, FajtaKod[2] alone changes.
            for (int i = 0; i < 6; ++i)
                if (!sz.fajtaNev[size_t(i)].isEmpty()) FajtaKod[size_t(i)] = sz.fajtaKod[size_t(i)];
            CheckBox_fajta->setChecked(true);
        }
    }
    // Last, because it reads the final FajtaKod, whether or not an item window supplied some of
    // the codes.
    fajtaNevek();
}

// Collects a snapshot of the controls and the kept codes without changing anything, so it can be
// called at any time after construction.
EgyedikodSzuro Ttetel_lista_egyedikodForm::szuro() const
{
    EgyedikodSzuro sz;
    sz.nev = Edit_nev->text();
    sz.sor2 = Edit_sor2->text();
    sz.sor3 = Edit_sor3->text();
    sz.sor4 = Edit_sor4->text();
    sz.tetelAzonosito = Edit_Tetel_azonosito_kod->text();
    sz.besorolas = Edit_Besorolas->text();
    sz.fokonyviszam = Edit_Kapcsolt_fokonyviszam->text();
    sz.statusz = ComboBox_hasznalatban->currentIndex();
    sz.partnerKod = PartnerKod;
    sz.partnerNev = Edit_partner_kod->text();
    // checkedId() is -1 when no button of a group is checked; qMax turns that into 0, the first
    // choice. The other groups below are read the same way.
    sz.partnerFajta = qMax(0, RadioGroup_partner_fajta->checkedId());
    sz.engkot = qMax(0, RadioGroup_engkot->checkedId());
    sz.teteltipus = qMax(0, RadioGroup_teteltipus->checkedId());
    sz.akcios = qMax(0, RadioGroup_akcios->checkedId());
    analyses::fajtaSzuroKitolt(sz, CheckBox_fajta, FajtaKod, Edit_Fajta);
    sz.egysegarKod = EgysegarKod;
    sz.sorrend = qMax(0, RadioGroup_sorrend->checkedId());
    sz.nevsorok = m_nevsorok;
    return sz;
}

// The filters are read once, before the preview starts. The lambda holds sz by reference, so
// elonezetAtad has to call it before this method returns.
void Ttetel_lista_egyedikodForm::NyomtatasExecute()
{
    const EgyedikodSzuro sz = szuro();
    analyses::elonezetAtad(m_lista->report(), m_lista->query(), EgyedikodLista::reportNumber(), m_footer,
                           [this, &sz] { m_lista->run(sz); });
}

void Ttetel_lista_egyedikodForm::ExportExecute()
{
    // The runner is registered from outside; while there is none, the user gets a message and no
    // statement is built.
    const master::ExportRunner& run = master::exportRunner();
    if (!run) {
        master::showNotYetAvailable();
        return;
    }
    // Built straight from the current filters and not through m_lista, so an earlier preview has
    // no effect on what is exported.
    const analyses::SqlSzoveg s = lists::egyedikodStatement(szuro());
    master::ExportRequest req;
    req.title = QStringLiteral("Tétel lista - egyedikód lekérdezésre");
    req.sqlLines = s.lines;
    for (auto it = s.params.begin(); it != s.params.end(); ++it) req.params.insert(it.key(), it.value());
    run(req);
}

void Ttetel_lista_egyedikodForm::PartnerValasztas()
{
    analyses::partnerKodValaszt(&m_conn, PartnerKod, Edit_partner_kod);
}

// The result is dropped because a cancelled pick needs no further step here.
void Ttetel_lista_egyedikodForm::EgysegarValasztas() { egysegarValaszt(Edit_egysegar_kod); }

// Offers the event to the partner, price kind and category edits in turn; the first handler that
// uses it ends the search, so one key press opens at most one picker. Whatever is left goes to
// LumaroForm, since TetelListaForm has no filter of its own.
bool Ttetel_lista_egyedikodForm::eventFilter(QObject* watched, QEvent* event)
{
    if (analyses::kodMezoBillentyu(watched, event, Edit_partner_kod, PartnerKod, [this] { PartnerValasztas(); }))
        return true;
    if (egysegarBillentyu(watched, event, Edit_egysegar_kod, [this] { EgysegarValasztas(); })) return true;
    if (analyses::fajtaBillentyu(watched, event, Edit_Fajta, [this] { FajtaValasztas(); })) return true;
    return LumaroForm::eventFilter(watched, event);
}

} // namespace lists
