// The data sheet of the partner window: the nine tabs below the edit rows,
// which of them a partner type shows, the look-up fields with their pickers
// and keys, the tax-number controls, the memo editor, the main address's
// postal code and settlement, the sub-lists and the discounts.

#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "data/dm_connection.h"
#include "data/info_lookups.h"
#include "data/sql_helpers.h"
#include "data/ini_funct_settings.h"
#include "data/owner_switches.h"
#include "data/pick_reference.h"
#include "masters/memo_editor_form.h"
#include "partners/partner_form.h"
#include "partners/rules/partner_save.h"
#include "partners/partner_sheet.h"
#include "partners/partner_sublist.h"
#include "partners/rules/partner_subrows.h"
#include "platform/db/query.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/dialog_service.h"
#include "platform/widgets/dataset_model.h"
#include "platform/widgets/code_combo.h"
#include "platform/widgets/field_binder.h"

using platform::ui::guarded;
using platform::ui::runAction;

namespace partners {

namespace {

// The captions double as keys: pages are found by searching tabNames() for them, the page object
// names end in them, and hiddenTabs() returns them. A caption changed in one place alone makes
// indexOf() give -1, and some callers use that index without a test. "Kapcsolat" has no constant
// here and is spelled out at each use.
const QString kTabCimek = QStringLiteral("Címek");
const QString kTabIso = QStringLiteral("ISO lap");
const QString kTabMegjegyzes = QStringLiteral("Megjegyzés");
const QString kTabKedvezmeny = QStringLiteral("Kedvezmény");
const QString kTabMagan = QStringLiteral("Magán");

// The rows of "Adatok" (by field) a type-4 partner does not have: the tax
// number with its kind and button, the EU and group tax numbers, the second
// language, the partner group and the collective box.
const QStringList& sheetAdatokHiddenForInternal()
{
    // The same seven rows stand as widgets in setTabsByType(), which hides those widgets and
    // copies these field names into m_hiddenAdatok. Change both lists together, or a row is hidden
    // while its field is still reported as shown, or the reverse.
    static const QStringList fields = {QStringLiteral("adoszam"), QStringLiteral("adoszam_fajta"),
                                       QStringLiteral("adoszam_eu"), QStringLiteral("adoszam_csoportos"),
                                       QStringLiteral("masodik_nyelv"), QStringLiteral("partner_csoport_kod"),
                                       QStringLiteral("gyujto")};
    return fields;
}

// A column the query does not have and a NULL both come back as an empty string. Callers build on
// this: toInt() on the result gives 0, which the sheet reads as "no code" or "no type".
QString sheetRowText(platform::db::Dataset& row, const char* field)
{
    const platform::db::Field* f = row.findField(QString::fromLatin1(field));
    return f && !f->isNull() ? f->asString() : QString();
}

} // namespace

// The position of a name here is also its page index in PageControl1, because buildSheet() adds
// the pages in this order. "Adatok" has to stay first: a new partner opens page 0, and
// setTabsByType() looks for the "Adatok" form on widget(0).
const QStringList& TPartnerForm::tabNames()
{
    static const QStringList names = {kTabAdatok,     QStringLiteral("Kapcsolat"), kTabCimek,
                                      kTabBank,       kTabIso,                     kTabMegjegyzes,
                                      kTabKedvezmeny, kTabEgyeb,                   kTabMagan};
    return names;
}

// Type 1 loses one tab and type 4 loses five of the nine, which leaves "Adatok", "Kapcsolat",
// "Megjegyzés" and "Magán". Other values, including the 0 used when there is no partner row, hide
// nothing.
QStringList TPartnerForm::hiddenTabs(int partnerTipus)
{
    if (partnerTipus == 1) return {kTabIso};
    if (partnerTipus == 4) return {kTabIso, kTabEgyeb, kTabKedvezmeny, kTabCimek, kTabBank};
    return {};
}

// An unknown name gives index -1 and counts as not shown; the range test comes first so that -1 is
// not passed on to the tab widget.
bool TPartnerForm::isTabShown(const QString& name) const
{
    const int i = tabNames().indexOf(name);
    return i >= 0 && PageControl1->isTabVisible(i);
}

// Brings a tab to the front and, when a field is given, puts the focus on its control. The save
// rules reach it through their showTab callback. An unknown tab name does nothing, and a field
// without a matching control changes the tab but leaves the focus where it was.
void TPartnerForm::showSheetTab(const QString& name, const QString& field)
{
    const int i = tabNames().indexOf(name);
    if (i < 0) return;
    PageControl1->setCurrentIndex(i);
    // The default object name is "DBEdit_" plus the field, so "fizetesi_hat_ido" finds
    // DBEdit_fizetesi_hat_ido without an entry. A control named otherwise needs a line here:
    // "fizetesmod" is shown in DBEdit_fizetesmod_str, and the e-mail sending mode is a combo box.
    static const QHash<QString, QString> controls = {
        {QStringLiteral("adoszam"), QStringLiteral("DBEdit_adoszam")},
        {QStringLiteral("fizetesmod"), QStringLiteral("DBEdit_fizetesmod_str")},
        {QStringLiteral("szamla_cimzett"), QStringLiteral("DBEdit_szamla_cimzett")},
        {QStringLiteral("szamla_kuldese_emailban"), QStringLiteral("DBComboBox_szamla_kuldese_emailban")}};
    if (field.isEmpty()) return;
    if (QWidget* w = findChild<QWidget*>(controls.value(field, QStringLiteral("DBEdit_") + field))) w->setFocus();
}

// ---- building ------------------------------------------------------------------------

void TPartnerForm::buildSheet()
{
    // Every binding below is made to this one query of the editor, so the whole sheet follows the
    // same partner row. The save rules and the sub-row helper are created before the widgets
    // because the sub-lists take the helper by reference and the slots use both.
    auto& q = editor().query();
    m_saveRules = std::make_unique<PartnerSaveRules>(m_dm);
    // The rules name a tab and a field as text; this callback turns them into a page in front and
    // a focused control.
    m_saveRules->showTab = [this](const QString& tab, const QString& field) { showSheetTab(tab, field); };
    installPartnerSaveRules(editor(), *m_saveRules);
    m_subRows = std::make_unique<PartnerSubRows>(m_dm, mainConnectionOf(m_dm));

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // Maps a tab caption to the form layout of its page, for the helper lambdas below. Those
    // helpers capture by reference and may run only while buildSheet() runs; anything handed to a
    // signal or stored captures this or copies instead, apart from the query reference in the
    // fieldChanged slot.
    QHash<QString, QFormLayout*> forms;
    for (const QString& name : tabNames()) {
        auto* page = new QWidget(PageControl1);
        page->setObjectName(QStringLiteral("TabSheet_") + name);
        // The form sits inside an outer vertical layout so that a caption can go above it and the
        // discount grids below it. Code further down casts the page layout back to QVBoxLayout
        // without a check, so it has to remain one.
        auto* v = new QVBoxLayout(page);
        v->setContentsMargins(4, 4, 4, 4);
        auto* form = new QFormLayout;
        v->addLayout(form);
        forms.insert(name, form);
        PageControl1->addTab(page, name);
    }
    addEditRow(QString(), PageControl1, QStringLiteral("PageControl1"));

    // The edit is taken as a reference to the member pointer, so the helper both creates the
    // widget and fills the member. The object name follows the "DBEdit_" plus field pattern that
    // showSheetTab() searches for. The edit is returned so that a caller can set more on it, such
    // as a tool tip.
    auto text = [&](const QString& tab, QLineEdit*& e, const QString& label, const QString& field) {
        e = new QLineEdit(this);
        e->setObjectName(QStringLiteral("DBEdit_") + field);
        platform::ui::bindLineEdit(e, &q, field);
        forms[tab]->addRow(label, e);
        return e;
    };
    auto memo = [&](const QString& tab, QPlainTextEdit*& m, const QString& label, const QString& field,
                    const QString& title) {
        m = new QPlainTextEdit(this);
        m->setObjectName(QStringLiteral("DBMemo_") + field);
        m->setTabChangesFocus(true);
        m->setMaximumHeight(60);
        platform::ui::bindMemo(m, &q, field);
        // Mouse events of a QPlainTextEdit arrive at its viewport, not at the memo itself, so the
        // filter and the two properties go there. sheetKey() recognises a memo by "memoField" and
        // hands both values to editMemo().
        m->viewport()->installEventFilter(this);
        m->viewport()->setProperty("memoField", field);
        m->viewport()->setProperty("memoTitle", title);
        forms[tab]->addRow(label, m);
    };
    // The object name is passed in separately because it cannot always be built from the field:
    // the quota combo is DBComboBox_Kvota_engedely while its field is kvota_engedely.
    auto codeCombo = [&](const QString& tab, QComboBox*& c, const char* name, const QString& label,
                         const QString& field, const std::vector<CodeText>& codes) {
        c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(name));
        platform::ui::bindCodeCombo(c, &q, field, codes);
        forms[tab]->addRow(label, c);
    };
    auto check = [&](const QString& tab, QCheckBox*& c, const QString& caption, const QString& field) {
        c = new QCheckBox(caption, this);
        c->setObjectName(QStringLiteral("DBCheckBox_") + field);
        platform::ui::bindCheckBox(c, &q, field);
        forms[tab]->addRow(QString(), c);
    };
    auto date = [&](const QString& tab, QDateEdit*& d, const QString& label, const QString& field) {
        d = new QDateEdit(this);
        d->setObjectName(QStringLiteral("DBDateEdit_") + field);
        d->setDisplayFormat(QStringLiteral("yyyy.MM.dd."));
        d->setCalendarPopup(true);
        platform::ui::bindDateEdit(d, &q, field);
        forms[tab]->addRow(label, d);
    };
    auto lookup = [&](const QString& tab, QLineEdit*& e, QToolButton*& b, const char* name, const QString& label,
                      RowLookup l) {
        // Each look-up is held by a unique_ptr so that its address stays the same when the vector
        // grows. The button's slot keeps that plain pointer, so entries must not be removed from
        // m_rowLookups while the window lives.
        m_rowLookups.push_back(std::make_unique<RowLookup>(std::move(l)));
        RowLookup* stored = m_rowLookups.back().get();
        forms[tab]->addRow(label, makeRowLookup(e, b, name, [this, stored] { pickRowLookup(*stored); }));
        // makeRowLookup() creates the edit through the reference, so the pointer can be stored
        // only after that call. sheetKey() compares it with the watched widget, and
        // showSheetLookups() writes the text into it.
        stored->edit = e;
    };

    // "Adatok"
    text(kTabAdatok, DBEdit_fax, QStringLiteral("Fax:"), QStringLiteral("fax"));
    {
        // The combo and the button share one wrapper widget, and the wrapper is what the form
        // layout knows as the row. setTabsByType() reaches it through the combo's parentWidget(),
        // so the combo must stay a direct child of it.
        auto* row = new QWidget(this);
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        DBComboBox_adoszam_fajta = new QComboBox(row);
        DBComboBox_adoszam_fajta->setObjectName(QStringLiteral("DBComboBox_adoszam_fajta"));
        platform::ui::bindCodeCombo(DBComboBox_adoszam_fajta, &q, QStringLiteral("adoszam_fajta"), AdoszamFajta());
        Button_AdoszamStatusz = new QToolButton(row);
        Button_AdoszamStatusz->setObjectName(QStringLiteral("Button_AdoszamStatusz"));
        Button_AdoszamStatusz->setText(QStringLiteral("NAV"));
        connect(Button_AdoszamStatusz, &QToolButton::clicked, this, guarded([this] { AdoszamStatusz(); }));
        h->addWidget(DBComboBox_adoszam_fajta, 1);
        h->addWidget(Button_AdoszamStatusz);
        forms[kTabAdatok]->addRow(QStringLiteral("Adószám fajta:"), row);
    }
    text(kTabAdatok, DBEdit_adoszam_eu, QStringLiteral("EU adószám:"), QStringLiteral("adoszam_eu"));
    text(kTabAdatok, DBEdit_adoszam_csoportos, QStringLiteral("Csoportos közös adószám:"),
         QStringLiteral("adoszam_csoportos"));
    text(kTabAdatok, DBEdit_masodik_nyelv, QStringLiteral("Második nyelv:"), QStringLiteral("masodik_nyelv"));
    // Lets sheetKey() see the Delete key here, where it empties the whole field rather than one
    // character.
    DBEdit_masodik_nyelv->installEventFilter(this);
    DBCheckBox_gyujto = new QCheckBox(QStringLiteral("Gyűjtő partner"), this);
    DBCheckBox_gyujto->setObjectName(QStringLiteral("DBCheckBox_gyujto"));
    platform::ui::bindCheckBox(DBCheckBox_gyujto, &q, QStringLiteral("gyujto"));
    forms[kTabAdatok]->addRow(QString(), DBCheckBox_gyujto);
    text(kTabAdatok, DBEdit_cegjegyzekszam, QStringLiteral("Cégjegyzékszám:"), QStringLiteral("cegjegyzekszam"));
    text(kTabAdatok, DBEdit_szoveges_kod, QString(), QStringLiteral("szoveges_kod"))
        ->setToolTip(QStringLiteral("Partner kódmező."));
    check(kTabAdatok, DBCheckBox_penzforgalmi_afas_adoalany, QStringLiteral("Pénzforgalmi áfás adóalany"),
          QStringLiteral("penzforgalmi_afas_adoalany"));
    check(kTabAdatok, DBCheckBox_kata_adoalany, QStringLiteral("KATA adóalany"), QStringLiteral("kata_adoalany"));
    DBCheckBox_kata_adoalany->setEnabled(false); // shown, never typed

    // "Kapcsolat", "Címek"
    EmailtarLista = new PartnerSubList(SubRowKind::Kapcsolat, m_dm, *m_subRows, this);
    CimtarLista = new PartnerSubList(SubRowKind::Cim, m_dm, *m_subRows, this);
    BankLista = new PartnerSubList(SubRowKind::Bank, m_dm, *m_subRows, this);
    // The lists get a question to ask, not a value: whether the partner is still being inserted
    // changes with each edit, so the answer has to be read at the moment it is needed.
    for (PartnerSubList* l : {EmailtarLista, CimtarLista, BankLista})
        l->partnerInserting = [this] { return editor().isInserting(); };
    // Inserting at position 0 puts the text above the form that already occupies the page.
    auto caption = [this](const QString& tab, const QString& text) {
        auto* label = new QLabel(text, this);
        static_cast<QVBoxLayout*>(PageControl1->widget(tabNames().indexOf(tab))->layout())->insertWidget(0, label);
    };
    caption(QStringLiteral("Kapcsolat"), QStringLiteral("Kapcsolat sorok csak a partner rögzítése után adhatók meg."));
    caption(kTabCimek, QStringLiteral("Címek csak a partner rögzítése után adhatók meg."));
    forms[QStringLiteral("Kapcsolat")]->addRow(EmailtarLista);
    forms[kTabCimek]->addRow(CimtarLista);
    // Runs after a contact row is saved. The message appears only when the saved row has
    // szamla_cimzett 1 and the partner's szamla_kuldese_emailban is 0, NULL or absent, since those
    // three all read as 0. With a sending mode of 1, for example, the slot returns without a word.
    EmailtarLista->afterSave = [this](const SubRow& saved) {
        // A recipient while nothing is sent by e-mail: say where to choose it.
        if (saved.values.value(QStringLiteral("szamla_cimzett")).toInt() != 1) return;
        auto& row = editor().query();
        if (!row.isActive() || row.isEmpty()) return;
        if (sheetRowText(row, "szamla_kuldese_emailban").toInt() != 0) return;
        platform::ui::showMessage(QStringLiteral(
            "Emailban történő bizonylat küldéshez adott meg email címet.\rAz \"Egyéb\" lapon válassza ki, hogy "
            "melybizonylatokat kívánja emailban küldeni partnerének!"));
        showSheetTab(kTabEgyeb, QStringLiteral("szamla_kuldese_emailban"));
    };

    // "Bank és fizetés"
    forms[kTabBank]->addRow(BankLista);
    // A look-up is a set of callbacks around one field. pick opens the picker and only reads the
    // row; write and clear change the row and are called once pickRowLookup() or clearRowLookup()
    // has an edit open; text gives what the box shows. New look-ups must keep this split, or a row
    // could be written outside an edit.
    RowLookup fizmod;
    fizmod.field = QStringLiteral("fizetesmod");
    fizmod.pick = [](platform::db::Dataset& row) {
        pick::PickRequest r;
        r.KeresettKod = sheetRowText(row, "fizetesmod").toInt();
        return pick::FizetesmodPicker::pick(r);
    };
    // The deadline depends on the chosen method. If the method's halasztott_fizetesu is 0, a
    // deadline of 30 becomes 0; with another value the 30 stays and the user may change it.
    fizmod.write = [this](platform::db::Dataset& row, const pick::PickResult& r) {
        const int kod = r.KivalasztottKod.toInt();
        row.fieldByName(QStringLiteral("fizetesmod")).setValue(kod);
        // Paid at once: no deadline.
        TFizmodInfo info;
        lookupsOf(m_dm).GetFizmodInfo(kod, QString(), info);
        if (info.halasztott_fizetesu == 0) row.fieldByName(QStringLiteral("fizetesi_hat_ido")).setValue(0);
    };
    // Without a payment method a deadline has no meaning, so both columns go to 0 together.
    fizmod.clear = [](platform::db::Dataset& row) {
        row.fieldByName(QStringLiteral("fizetesmod")).setValue(0);
        row.fieldByName(QStringLiteral("fizetesi_hat_ido")).setValue(0);
    };
    fizmod.text = [this](platform::db::Dataset& row) { return partnerLookupText(m_dm, row, PartnerLookup::Fizetesmod); };
    lookup(kTabBank, DBEdit_fizetesmod_str, SpeedButton_Fizmod, "DBEdit_fizetesmod_str", QStringLiteral("Fizetésmód:"),
           std::move(fizmod));
    text(kTabBank, DBEdit_fizetesi_hat_ido, QStringLiteral("Fizetési határidő:"), QStringLiteral("fizetesi_hat_ido"));
    // The currency is kept as text, not as a number. The current value therefore travels as the
    // "KezdoKod" preset instead of KeresettKod, the choice is stored without toInt(), and clearing
    // writes an empty string instead of 0.
    RowLookup deviza;
    deviza.field = QStringLiteral("jellemzo_deviza_nev");
    deviza.pick = [](platform::db::Dataset& row) {
        pick::PickRequest r;
        r.presets.insert(QStringLiteral("KezdoKod"), sheetRowText(row, "jellemzo_deviza_nev"));
        return pick::DevizaPicker::pick(r);
    };
    deviza.write = [](platform::db::Dataset& row, const pick::PickResult& r) {
        row.fieldByName(QStringLiteral("jellemzo_deviza_nev")).setValue(r.KivalasztottKod);
    };
    deviza.clear = [](platform::db::Dataset& row) {
        row.fieldByName(QStringLiteral("jellemzo_deviza_nev")).setValue(QString());
    };
    deviza.text = [](platform::db::Dataset& row) { return sheetRowText(row, "jellemzo_deviza_nev"); };
    lookup(kTabBank, DBEdit_jellemzo_deviza_nev, SpeedButton_jellemzo_deviza_nev, "DBEdit_jellemzo_deviza_nev",
           QStringLiteral("Jellemző deviza:"), std::move(deviza));
    RowLookup penzeszkoz;
    penzeszkoz.field = QStringLiteral("jellemzo_penzeszkoz_kod");
    penzeszkoz.pick = [](platform::db::Dataset&) { return pick::PenzeszkozPicker::pick({}); };
    penzeszkoz.write = [](platform::db::Dataset& row, const pick::PickResult& r) {
        row.fieldByName(QStringLiteral("jellemzo_penzeszkoz_kod")).setValue(r.KivalasztottKod.toInt());
    };
    penzeszkoz.clear = [](platform::db::Dataset& row) {
        row.fieldByName(QStringLiteral("jellemzo_penzeszkoz_kod")).setValue(0);
    };
    // The column holds a code, so the shown name has to be looked up, unlike the currency above,
    // whose column is itself the text to show.
    penzeszkoz.text = [this](platform::db::Dataset& row) {
        return partnerLookupText(m_dm, row, PartnerLookup::JellemzoPenzeszkoz);
    };
    lookup(kTabBank, DBEdit_jellemzo_penzeszkoz_str, SpeedButton14, "DBEdit_jellemzo_penzeszkoz_str",
           QStringLiteral("Jellemző pénzeszköz:"), std::move(penzeszkoz));
    text(kTabBank, DBEdit_kesedelmi_kamat_fix, QStringLiteral("Késedelmi kamat:"), QStringLiteral("kesedelmi_kamat_fix"));
    codeCombo(kTabBank, DBComboBox_teljesites_datum, "DBComboBox_szallitobol_szamlazaskor_teljesites_datum",
              QStringLiteral("Teljesítés dátum meghatározása:"), QStringLiteral("szallitobol_szamlazaskor_teljesites_datum"),
              TeljesitesDatumMeghatarozasa());
    check(kTabBank, DBCheckBox_gyujtoszamla, QStringLiteral("Megállapodás gyűjtőszámla használatára"),
          QStringLiteral("szamla_gyujtoszamla_formatum_megallapodas"));

    // "ISO lap"
    forms[kTabIso]->addRow(QStringLiteral("Státusz:"),
                           makeRowLookup(DBEdit_iso_engedely, DBButton_iso_engedely, "DBEdit_iso_engedely",
                                         [this] { pickForRow(PartnerLookupTable::IsoStatusz); }));
    text(kTabIso, DBEdit_iso_minosites, QStringLiteral("ISO minősítés:"), QStringLiteral("iso_minosites"));
    date(kTabIso, DBDateEdit_iso_minosites_datuma, QStringLiteral("ISO minősítés dátuma:"),
         QStringLiteral("iso_minosites_datuma"));
    text(kTabIso, DBEdit_iso_minosito, QStringLiteral("Minősítő neve:"), QStringLiteral("iso_minosito"));
    memo(kTabIso, DBMemo_termekek, QStringLiteral("Beszállított termékek:"), QStringLiteral("iso_beszallitott_termekek"),
         QStringLiteral("Partner - beszállított termékek (ISO)"));

    // "Megjegyzés"
    memo(kTabMegjegyzes, DBMemo_figyelmezteto_uzenet, QStringLiteral("Figyelmeztető\r\nüzenet:"),
         QStringLiteral("megjegyzes_figyelmeztetes"), QStringLiteral("Partner bizonylat megjegyzés"));
    // addRow() with a string creates the label itself, so it has to be asked for afterwards.
    // sheetRowChanged() colours it when the partner has a warning text, and tests for null because
    // the cast may give nothing.
    Label_figyelmezteto = qobject_cast<QLabel*>(forms[kTabMegjegyzes]->labelForField(DBMemo_figyelmezteto_uzenet));
    memo(kTabMegjegyzes, DBMemo_megjegyzes_biz, QStringLiteral("Bizonylat megjegyzés:"), QStringLiteral("megjegyzes_biz"),
         QStringLiteral("Partner bizonylat megjegyzés"));
    // This memo is not created here, so it must exist before buildSheet() runs. It gets the same
    // filter and properties as the memos made by memo(), so a double click opens the editor for it
    // too.
    DBMemo_megjegyzes->viewport()->installEventFilter(this);
    DBMemo_megjegyzes->viewport()->setProperty("memoField", QStringLiteral("megjegyzes"));
    DBMemo_megjegyzes->viewport()->setProperty("memoTitle", QStringLiteral("Partner megjegyzés"));

    // "Kedvezmény"
    {
        QWidget* page = PageControl1->widget(tabNames().indexOf(kTabKedvezmeny));
        auto* h = new QHBoxLayout;
        static_cast<QVBoxLayout*>(page->layout())->addLayout(h);
        // Builds one discount grid and its query but does not open the query: Partner_kod has no
        // value yet, and reopenDiscounts() sets it. The model is given the bare query pointer, so
        // the query member must live as long as the grid and must not be replaced on its own.
        auto grid = [&](QTableView*& g, std::unique_ptr<platform::db::Query>& query, const char* name,
                        const QStringList& sql) {
            query = std::make_unique<platform::db::ReadOnlyQuery>(&mainConnectionOf(m_dm));
            query->sql().setLines(sql);
            g = new QTableView(page);
            g->setObjectName(QString::fromLatin1(name));
            g->setSelectionBehavior(QAbstractItemView::SelectRows);
            g->setEditTriggers(QAbstractItemView::NoEditTriggers);
            auto* model = new platform::ui::DatasetModel(query.get(), g);
            model->setColumns(master::gridColumns({{QStringLiteral("lang_0000040e"), QStringLiteral("Kedvezmény")},
                                                   {QStringLiteral("kedvezmeny"), QStringLiteral("%")},
                                                   {QStringLiteral("kot_fizetesmod_szoveg"),
                                                    QStringLiteral("Kötött fizetésmód")}}));
            g->setModel(model);
            h->addWidget(g, 1);
        };
        // The order of these calls is the order on screen: the partner's discounts on the left,
        // the buttons in the middle, the discounts that can be added on the right. The arrows on
        // the buttons rely on it, "<" assigning and ">" removing.
        grid(DBGrid_partner_kedvezmeny, m_partnerKedvezmeny, "DBGrid_partner_kedvezmeny", partnerKedvezmenyekSql());
        auto* buttons = new QVBoxLayout;
        h->addLayout(buttons);
        auto button = [&](QToolButton*& b, const char* name, const char* label, std::function<void()> fn) {
            b = new QToolButton(page);
            b->setObjectName(QString::fromLatin1(name));
            b->setText(QString::fromUtf8(label));
            connect(b, &QToolButton::clicked, this, guarded(std::move(fn)));
            buttons->addWidget(b);
        };
        grid(DBGrid_kedvezmeny, m_kedvezmeny, "DBGrid_kedvezmeny", szabadKedvezmenyekSql());
        // Gives 0 unless the current row is a stored partner: a closed or empty query and a
        // partner being inserted all count as none. The buttons stop at 0, so no discount is
        // attached to a partner that has no saved row. The slots copy this lambda because the
        // local one ends with buildSheet().
        auto partnerKod = [this] {
            auto& row = editor().query();
            return row.isActive() && !row.isEmpty() && !editor().isInserting() ? sheetRowText(row, "kod").toInt() : 0;
        };
        button(SpeedButton_add, "SpeedButton_add", "<", [this, partnerKod] {
            if (!m_kedvezmeny->isActive() || m_kedvezmeny->isEmpty() || partnerKod() == 0) return;
            m_subRows->assignDiscount(partnerKod(), sheetRowText(*m_kedvezmeny, "kod").toInt());
            reopenDiscounts();
        });
        // The code comes from the current row of the left grid, so it names the assignment to
        // remove and no partner code is needed.
        button(SpeedButton_del, "SpeedButton_del", ">", [this] {
            if (!m_partnerKedvezmeny->isActive() || m_partnerKedvezmeny->isEmpty()) return;
            m_subRows->removeDiscount(sheetRowText(*m_partnerKedvezmeny, "kod").toInt());
            reopenDiscounts();
        });
        button(SpeedButton_delall, "SpeedButton_delall", ">>", [this, partnerKod] {
            if (partnerKod() == 0) return;
            m_subRows->removeAllDiscounts(partnerKod());
            reopenDiscounts();
        });
        // Both lists are reread even when the picker is left without a choice. locate() has to
        // come after that, because reopening the query gives up its current row.
        button(SpeedButton3, "SpeedButton3", "...", [this] {
            const pick::PickResult r = pick::KedvezmenyPicker::pick({});
            reopenDiscounts();
            if (r.picked()) m_kedvezmeny->locate(QStringLiteral("kod"), r.KivalasztottKod.toInt());
            DBGrid_kedvezmeny->setFocus();
        });
        SpeedButton3->setToolTip(QStringLiteral("Kedvezmény törzs"));
        buttons->addStretch(1);
    }

    // "Egyéb"
    text(kTabEgyeb, DBEdit_lejart_tartozas, QStringLiteral("Lejárt tartozás:"), QStringLiteral("lejart_tartozas"));
    text(kTabEgyeb, DBEdit_osszes_tartozas, QStringLiteral("Összes tartozás:"), QStringLiteral("osszes_tartozas"));
    forms[kTabEgyeb]->addRow(QStringLiteral("Üzletkötő:"),
                             makeRowLookup(DBEdit_uzletkoto, DBButton_uzletkoto, "DBEdit_uzletkoto",
                                           [this] { pickForRow(PartnerLookupTable::Uzletkoto); }));
    text(kTabEgyeb, DBEdit_uzletkoto_jutalek, QStringLiteral("Üzletkötöi jutalék:"), QStringLiteral("uzletkoto_jutalek"));
    text(kTabEgyeb, DBEdit_eng_szam, QStringLiteral("Engedély szám:"), QStringLiteral("eng_szam"));
    text(kTabEgyeb, DBEdit_rendelesihatar_huf, QStringLiteral("Rendelési határ:"), QStringLiteral("rendelesihatar_huf"));
    check(kTabEgyeb, DBCheckBox_afa_mentes_forgalom_eu,
          QStringLiteral("Rendeltetési ország elv alkalmazása Európai tagállam esetén "),
          QStringLiteral("afa_mentes_forgalom_eu"));
    check(kTabEgyeb, DBCheckBox_afa_mentes_forgalom,
          QStringLiteral("Külföldön teljesített termékértékesítés, szolgáltatás esete"), QStringLiteral("afa_mentes_forgalom"));
    check(kTabEgyeb, DBCheckBox_forditott_ados_nyiltkozat, QStringLiteral("Fordított adóra jogosult"),
          QStringLiteral("forditott_ados_nyiltkozat"));
    check(kTabEgyeb, DBCheckBox_szallitolevel_tiltasa, QStringLiteral("Szállítólevél tiltása"),
          QStringLiteral("szallitolevel_tiltasa"));
    check(kTabEgyeb, DBCheckBox_szallitolevel_ar_tiltasa, QStringLiteral("Szállítólevél ár tiltása"),
          QStringLiteral("szallitolevel_ar_tiltasa"));
    check(kTabEgyeb, DBCheckBox_kedvezmeny_megj_tiltasa,
          QStringLiteral("Kedvezmény megjelenítésének tiltása minden főbizonylaton"), QStringLiteral("kedvezmeny_megj_tiltasa"));
    {
        // The web-shop pair: a login, or the customer's two web-shop addresses.
        GroupBox_webbolt = new QGroupBox(QStringLiteral(" Webáruház "), this);
        GroupBox_webbolt->setObjectName(QStringLiteral("GroupBox_webbolt"));
        auto* wf = new QFormLayout(GroupBox_webbolt);
        DBEdit_webbolt_userid = new QLineEdit(GroupBox_webbolt);
        DBEdit_webbolt_userid->setObjectName(QStringLiteral("DBEdit_webbolt_userid"));
        platform::ui::bindLineEdit(DBEdit_webbolt_userid, &q, QStringLiteral("webbolt_userid"));
        Label_webbolt_userid = new QLabel(QStringLiteral("Felh. név:"), GroupBox_webbolt);
        wf->addRow(Label_webbolt_userid, DBEdit_webbolt_userid);
        DBEdit_webbolt_password = new QLineEdit(GroupBox_webbolt);
        DBEdit_webbolt_password->setObjectName(QStringLiteral("DBEdit_webbolt_password"));
        DBEdit_webbolt_password->setMaxLength(50);
        DBEdit_webbolt_password->setEchoMode(QLineEdit::Password);
        Label_webbolt_password = new QLabel(QStringLiteral("jelszó:"), GroupBox_webbolt);
        wf->addRow(Label_webbolt_password, DBEdit_webbolt_password);
        // The password box has no field binding; typed text goes straight to the save rules, which
        // hold it until the edit ends. textEdited fires for the user's typing and not for
        // setText(), so showWebshopPassword() can fill the box without starting an edit.
        connect(DBEdit_webbolt_password, &QLineEdit::textEdited, this, [this] {
            runAction([&] {
                if (!editor().isEditing()) editor().Modositas();
                // Modositas() may leave the editor out of edit mode. The typed characters are then
                // replaced by the stored state, so the box does not show a change that nobody will
                // save.
                if (!editor().isEditing()) {
                    showWebshopPassword();
                    return;
                }
                m_saveRules->webshopPasswordTyped(DBEdit_webbolt_password->text());
            });
        });
        forms[kTabEgyeb]->addRow(GroupBox_webbolt);
    }
    codeCombo(kTabEgyeb, DBComboBox_Kvota_engedely, "DBComboBox_Kvota_engedely", QStringLiteral("Kvóta státusz:"),
              QStringLiteral("kvota_engedely"), KvotaEngedely());
    codeCombo(kTabEgyeb, DBComboBox_szamla_kuldese_emailban, "DBComboBox_szamla_kuldese_emailban",
              QStringLiteral("E-bizonylat:"), QStringLiteral("szamla_kuldese_emailban"), SzamlaKuldeseEmailban());
    RowLookup munkatars;
    munkatars.field = QStringLiteral("munkatars_id");
    munkatars.pick = [](platform::db::Dataset&) { return pick::MunkatarsPicker::pick({}); };
    // The column keeps the staff member's login name, as the buyer filters
    // read it.
    munkatars.write = [](platform::db::Dataset& row, const pick::PickResult& r) {
        row.fieldByName(QStringLiteral("munkatars_id")).setValue(r.extras.value(QStringLiteral("UserId")).toString());
    };
    munkatars.clear = [](platform::db::Dataset& row) {
        row.fieldByName(QStringLiteral("munkatars_id")).setValue(QString());
    };
    munkatars.text = [](platform::db::Dataset& row) { return sheetRowText(row, "munkatars_id"); };
    lookup(kTabEgyeb, DBEdit_Munkatars_id, SpeedButton15, "DBEdit_Munkatars_id", QStringLiteral("Munkatárs:"),
           std::move(munkatars));

    // "Magán"
    text(kTabMagan, DBEdit_adoazonosito, QStringLiteral("Adóazonosító jel:"), QStringLiteral("adoazonosito"));
    DBEdit_taj_szam = new QLineEdit(this);
    DBEdit_taj_szam->setObjectName(QStringLiteral("DBEdit_taj_szam"));
    platform::ui::bindLineEdit(DBEdit_taj_szam, &q, QStringLiteral("taj_szam"), QStringLiteral("999999999;1;_"));
    forms[kTabMagan]->addRow(QStringLiteral("TAJ szám:"), DBEdit_taj_szam);
    date(kTabMagan, DBDateEdit_szuletesi_datum, QStringLiteral("Születési dátum:"), QStringLiteral("szuletesi_datum"));
    text(kTabMagan, DBEdit_szuletesi_hely, QStringLiteral("Születési hely:"), QStringLiteral("szuletesi_hely"));
    text(kTabMagan, DBEdit_szuletesi_nev, QStringLiteral("Születési név:"), QStringLiteral("szuletesi_nev"));
    text(kTabMagan, DBEdit_anyja_neve, QStringLiteral("Anyja neve:"), QStringLiteral("anyja_neve"));
    text(kTabMagan, DBEdit_ostermeloi_szam, QStringLiteral("Őstermelői szám:"), QStringLiteral("ostermeloi_szam"));
    date(kTabMagan, DBDateEdit_ostermeloi_szam_lejarat, QStringLiteral("lejárati dátuma:"),
         QStringLiteral("ostermeloi_szam_lejarat"));
    text(kTabMagan, DBEdit_osterm_regszam, QStringLiteral("MVH reg. szám:"), QStringLiteral("osterm_regszam"));
    text(kTabMagan, DBEdit_csalgazd_nyilv_szam, QStringLiteral("Családigazd. nyilv.sz:"),
         QStringLiteral("csalgazd_nyilv_szam"));
    text(kTabMagan, DBEdit_agrar_kamarai_reg_szam, QStringLiteral("Agrárkamarai reg.:"),
         QStringLiteral("agrar_kamarai_reg_szam"));
    text(kTabMagan, DBEdit_ggn_szam, QStringLiteral("GGN:"), QStringLiteral("ggn_szam"));
    DBEdit_felir = new QLineEdit(this);
    DBEdit_felir->setObjectName(QStringLiteral("DBEdit_felir"));
    platform::ui::bindLineEdit(DBEdit_felir, &q, QStringLiteral("felir"), QStringLiteral("AA9999999;1;_"));
    forms[kTabMagan]->addRow(QStringLiteral("FELIR:"), DBEdit_felir);
    text(kTabMagan, DBEdit_nebih, QStringLiteral("NÉBIH őst.tev.azon:"),
         QStringLiteral("nebih_ostermeloi_tevekenyseg_azonosito"));
    {
        // Member of a pension fund, and the fund: typed or one of the list.
        auto* row = new QWidget(this);
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        DBCheckBox_magannyugdijp_tag = new QCheckBox(row);
        DBCheckBox_magannyugdijp_tag->setObjectName(QStringLiteral("DBCheckBox_magannyugdijp_tag"));
        platform::ui::bindCheckBox(DBCheckBox_magannyugdijp_tag, &q, QStringLiteral("magannyugdijp_tag"));
        DBComboBox_magannyugdijp = new QComboBox(row);
        DBComboBox_magannyugdijp->setObjectName(QStringLiteral("DBComboBox_magannyugdijp"));
        DBComboBox_magannyugdijp->setEditable(true);
        // A name typed by hand is accepted as the field's value but does not join the drop-down
        // list.
        DBComboBox_magannyugdijp->setInsertPolicy(QComboBox::NoInsert);
        DBComboBox_magannyugdijp->addItems(MagannyugdijPenztarak());
        DBComboBox_magannyugdijp->lineEdit()->setMaxLength(50);
        platform::ui::bindLineEdit(DBComboBox_magannyugdijp->lineEdit(), &q, QStringLiteral("magannyugdijp"));
        // Typing goes through the bound line edit, while a choice from the list is written to the
        // field here. textActivated comes only from the user's choice, so moving to another
        // partner does not start an edit through this slot.
        connect(DBComboBox_magannyugdijp, &QComboBox::textActivated, this, [this](const QString& t) {
            runAction([&] {
                if (!editor().isEditing()) editor().Modositas();
                if (editor().isEditing()) editor().query().fieldByName(QStringLiteral("magannyugdijp")).setValue(t);
            });
        });
        h->addWidget(DBCheckBox_magannyugdijp_tag);
        h->addWidget(DBComboBox_magannyugdijp, 1);
        forms[kTabMagan]->addRow(QStringLiteral("Magánnyugdíj pt.tag:"), row);
    }
    Panel_kelmarion = new QWidget(this);
    Panel_kelmarion->setObjectName(QStringLiteral("Panel_kelmarion"));
    {
        auto* h = new QHBoxLayout(Panel_kelmarion);
        h->setContentsMargins(0, 0, 0, 0);
        QStringList texts;
        QVariantList keys;
        // The two lists run in parallel: the text at position i stands for the key at position i.
        // They have to be filled together and in the same order, or a choice stores the key of
        // another entry.
        for (const KeyText& k : KelmarionTipus()) {
            texts << QString::fromUtf8(k.text);
            keys << QString::fromLatin1(k.key);
        }
        DBComboBox_kelmarion_customer_type = new QComboBox(Panel_kelmarion);
        DBComboBox_kelmarion_customer_type->setObjectName(QStringLiteral("DBComboBox_kelmarion_customer_type"));
        platform::ui::bindValueCombo(DBComboBox_kelmarion_customer_type, &q, QStringLiteral("kelmarion_customer_type"),
                                     texts, keys);
        h->addWidget(DBComboBox_kelmarion_customer_type, 1);
    }
    forms[kTabMagan]->addRow(QStringLiteral("Kelmarion típus:"), Panel_kelmarion);

    // The signals are connected last on purpose of order: adding the first page already changed
    // the current tab, and the slots use the sub-lists, queries and look-ups that exist only by
    // now.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { runAction([this] { tabChanged(); }); });
    connect(&q, &platform::db::Dataset::currentChanged, this, [this] { runAction([this] { sheetRowChanged(); }); });
    connect(&q, &platform::db::Dataset::rowsReset, this, [this] { runAction([this] { sheetRowChanged(); }); });
    // Runs for each field write, whether it comes from a control, a picker or code. Here q names
    // the editor's query itself, so the reference stays good after buildSheet() returns. A slot
    // that writes a field brings this one in again, which is why mainAddressTyped() guards itself.
    connect(&q, &platform::db::Dataset::fieldChanged, this, [this, &q](int index) {
        const QString name = q.field(index).name().toLower();
        if (name == QLatin1String("partner_tipus")) setTabsByType();
        if (name == QLatin1String("orszag") || name == QLatin1String("adoszam")) {
            AdoszamMezoKontroll();
            updateAdoszamButton();
        }
        if (name == QLatin1String("iszam") || name == QLatin1String("telepules")) mainAddressTyped(name);
        // Fields that hold a code while the window shows a text for it. The currency and the staff
        // member show their own column, so a change to them needs no new name and they are not
        // listed.
        static const QStringList lookups = {QStringLiteral("fizetesmod"), QStringLiteral("partner_csoport_kod"),
                                            QStringLiteral("uzletkoto_kod"), QStringLiteral("iso_engedely"),
                                            QStringLiteral("jellemzo_penzeszkoz_kod")};
        if (lookups.contains(name)) m_lookupChanged = true;
        showSheetLookups();
    });
    connect(&editor(), &master::MasterEditor::editingChanged, this, [this](bool editing) {
        if (!editing) {
            // Saved or given up: what was typed is gone either way.
            m_saveRules->forgetTypedWebshopPassword();
            // The box is not bound to the row, so nothing else would replace the typed text by the
            // stored state.
            showWebshopPassword();
        }
        if (editing && editor().isInserting()) {
            // A new partner opens its sheet on "Adatok".
            PageControl1->setCurrentIndex(0);
            m_lookupChanged = true;
        }
    });
}

// ---- following the partner ---------------------------------------------------------------

void TPartnerForm::reopenDiscounts()
{
    // Both queries take the partner code, the list of free discounts too, so each assignment or
    // removal has to reread the pair. An unsaved partner is passed as 0. Current rows of both
    // grids are lost here; a caller that wants one selected must locate it afterwards.
    auto& row = editor().query();
    const int kod = row.isActive() && !row.isEmpty() && !editor().isInserting() ? sheetRowText(row, "kod").toInt() : 0;
    for (platform::db::Query* query : {m_partnerKedvezmeny.get(), m_kedvezmeny.get()}) {
        query->close();
        query->setParam(QStringLiteral("Partner_kod"), kod);
        query->open();
    }
}

// Serves two events: the user changes the tab, or sheetRowChanged() reports another partner. It
// decides whether the save button shows and rereads the list of the tab in front. "Bank" keeps the
// button although it has a sub-list, because the payment fields beside it belong to the partner's
// own row.
void TPartnerForm::tabChanged()
{
    const QString tab = tabNames().value(PageControl1->currentIndex());
    // The lists that save their own rows need no "Rögzítés".
    RogzitesButton->setVisible(tab != kTabCimek && tab != QLatin1String("Kapcsolat") && tab != kTabKedvezmeny);
    auto& row = editor().query();
    if (!row.isActive()) return;
    // 0 stands for no stored partner. A list behind another tab keeps the rows it was last opened
    // with until its own tab comes forward, so do not read such a list as if it followed the
    // current partner.
    const int kod = !row.isEmpty() && !editor().isInserting() ? sheetRowText(row, "kod").toInt() : 0;
    // Only the list in front follows the partner.
    if (tab == kTabKedvezmeny) reopenDiscounts();
    else if (tab == kTabCimek) CimtarLista->reopen(kod);
    else if (tab == kTabBank) BankLista->reopen(kod);
    else if (tab == QLatin1String("Kapcsolat")) EmailtarLista->reopen(kod);
}

void TPartnerForm::sheetRowChanged()
{
    // An open contact row is saved first, because tabChanged() may reopen the list for another
    // partner code.
    if (EmailtarLista->isEditing()) EmailtarLista->saveRow();
    tabChanged();
    auto& row = editor().query();
    const bool any = row.isActive() && !row.isEmpty();
    if (Label_figyelmezteto) {
        QPalette pal = Label_figyelmezteto->palette();
        // A text of spaces alone counts as no warning. The label turns dark red for a real one and
        // goes back to black otherwise, so the colour of the previous partner does not remain.
        const bool warning = any && !sheetRowText(row, "megjegyzes_figyelmeztetes").trimmed().isEmpty();
        pal.setColor(QPalette::WindowText, warning ? QColor(0x80, 0, 0) : QColor(Qt::black));
        Label_figyelmezteto->setPalette(pal);
    }
    AdoszamMezoKontroll();
    updateAdoszamButton();
    setTabsByType();
    showSheetLookups();
    // During an edit the box may hold a password just typed and not yet saved; refreshing it would
    // wipe that text from view.
    if (!editor().isEditing()) showWebshopPassword();
    PageControl1->tabBar()->update();
}

// Called when the partner row changes and when partner_tipus itself is changed, so the tabs react
// while the user is still editing. Both tabs and rows are set in both directions, which lets a
// partner changed from type 4 to another type get everything back.
void TPartnerForm::setTabsByType()
{
    auto& row = editor().query();
    // The editing test matters for the first partner entered into an empty result: the row may
    // count as empty while it is already being filled. With neither a row nor an edit the type is
    // 0 and all tabs show.
    const int tipus = row.isActive() && (!row.isEmpty() || editor().isEditing()) ? sheetRowText(row, "partner_tipus").toInt() : 0;
    const QStringList hidden = hiddenTabs(tipus);
    // Hiding the page in front makes the tab widget choose another visible one, and its
    // currentChanged signal then runs tabChanged() for that page.
    for (int i = 0; i < tabNames().size(); ++i) PageControl1->setTabVisible(i, !hidden.contains(tabNames().at(i)));
    const bool internal = tipus == 4;
    // The rows of "Adatok" a type-4 partner has not.
    QList<QWidget*> rows = {DBEdit_adoszam, DBComboBox_adoszam_fajta->parentWidget(), DBEdit_adoszam_eu,
                            DBEdit_adoszam_csoportos, DBEdit_masodik_nyelv, DBEdit_partner_csoport->parentWidget(),
                            DBCheckBox_gyujto};
    // Some of these rows lie in the window's own edit layout and the others on the "Adatok" page.
    // indexOf() tells which, because it finds only widgets placed directly in the layout; for the
    // same reason the list names the wrapper of a composite row and not the control inside it.
    for (QWidget* w : rows) {
        if (auto* form = editLayout(); form->indexOf(w) >= 0) {
            form->setRowVisible(w, !internal);
            continue;
        }
        auto* page = PageControl1->widget(0);
        if (auto* form = page->findChild<QFormLayout*>()) form->setRowVisible(w, !internal);
    }
    m_hiddenAdatok = internal ? sheetAdatokHiddenForInternal() : QStringList();
}

// Opens or locks the group and EU tax numbers. With "Magyarország" both are open. With another
// country each is open only if it already holds a value, so an empty EU number is grey and
// read-only while a filled one can still be corrected. The fieldChanged slot repeats this for
// orszag and adoszam, not for the two fields themselves.
void TPartnerForm::AdoszamMezoKontroll()
{
    auto& row = editor().query();
    const bool any = row.isActive() && (!row.isEmpty() || editor().isEditing());
    const bool hungary = any && sheetRowText(row, "orszag") == QStringLiteral("Magyarország");
    for (auto [edit, field] : {std::pair{DBEdit_adoszam_csoportos, "adoszam_csoportos"},
                               std::pair{DBEdit_adoszam_eu, "adoszam_eu"}}) {
        const bool open = hungary || (any && !sheetRowText(row, field).isEmpty());
        edit->setReadOnly(!open);
        QPalette pal = edit->palette();
        pal.setColor(QPalette::Base, open ? QColor(Qt::white) : QColor(0xc0, 0xc0, 0xc0));
        edit->setPalette(pal);
    }
}

// The button works only for a partner in "Magyarország" with a tax number that is not blank. The
// icon name is chosen separately from the stored check result, and the country goes first: "OK"
// gives "valid" for a Hungarian partner but "neutral" for a foreign one. "ERR" and "HIBÁS" give
// "invalid", and an unfamiliar text gives "other".
void TPartnerForm::updateAdoszamButton()
{
    auto& row = editor().query();
    const bool any = row.isActive() && (!row.isEmpty() || editor().isEditing());
    const bool hungary = any && sheetRowText(row, "orszag") == QStringLiteral("Magyarország");
    Button_AdoszamStatusz->setEnabled(any && hungary && !sheetRowText(row, "adoszam").trimmed().isEmpty());
    const QString result = any ? sheetRowText(row, "adoszam_ellenorzes_eredmenye").trimmed() : QString();
    if (!hungary || result.isEmpty()) m_adoszamIcon = QStringLiteral("neutral");
    else if (result == QLatin1String("OK")) m_adoszamIcon = QStringLiteral("valid");
    else if (result == QLatin1String("ERR") || result == QStringLiteral("HIBÁS")) m_adoszamIcon = QStringLiteral("invalid");
    else m_adoszamIcon = QStringLiteral("other");
    Button_AdoszamStatusz->setProperty("ImageIndex", m_adoszamIcon);
}

// Shows what the row already holds about the last tax-number check; it does not start a new check.
// It writes nothing, so no edit is needed.
void TPartnerForm::AdoszamStatusz()
{
    auto& row = editor().query();
    if (!row.isActive()) return;
    const QString adoszam = sheetRowText(row, "adoszam").trimmed();
    if (adoszam.isEmpty()) {
        platform::ui::showMessage(QStringLiteral("Nincs adószám"));
        return;
    }
    QString text = sheetRowText(row, "nev") + QStringLiteral("\rAdószám: ") + adoszam + u'\r';
    // The date decides whether a check took place. If it is NULL or the column is absent, the
    // message says that none has happened, whatever the result column holds.
    const platform::db::Field* when = row.findField(QStringLiteral("adoszam_ellenorizve"));
    if (when && !when->isNull())
        text += QStringLiteral("NAV Adószámellenőrzés eredménye: ") + sheetRowText(row, "adoszam_ellenorzes_eredmenye")
                + QStringLiteral(" (") + when->asDateTime().toString(QStringLiteral("yyyy.MM.dd. hh:mm")) + u')';
    else
        text += QStringLiteral("NAV Adószámellenőrzés még nem történt.");
    platform::ui::showMessage(text);
}

// Fills the settlement from the postal code or the other way round. If iszam is typed while
// telepules is empty, the settlement found for that code is written; if telepules already has a
// text, it stays as it is, even when it does not belong to the code. An empty answer from the
// look-up writes nothing.
void TPartnerForm::mainAddressTyped(const QString& field)
{
    // Setting the other field fires fieldChanged again, and this test ends that second call.
    // Changes outside an edit are ignored, so the address is not completed behind the user's back.
    if (m_addressWriting || !editor().isEditing()) return;
    auto& row = editor().query();
    // The partner's own address fills only an empty field; the write does
    // not run this again for the other field.
    m_addressWriting = true;
    // The destructor clears the flag on every way out, including an exception from the look-up or
    // the write. A flag left set would turn the automatic filling off for the rest of the window's
    // life.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{m_addressWriting};
    if (field == QLatin1String("iszam") && sheetRowText(row, "telepules").isEmpty()) {
        const QString t = dmsql::GetTelepules(mainConnectionOf(m_dm), sheetRowText(row, "iszam"));
        if (!t.isEmpty()) row.fieldByName(QStringLiteral("telepules")).setValue(t);
    } else if (field == QLatin1String("telepules") && sheetRowText(row, "iszam").isEmpty()) {
        const QString i = dmsql::GetIszam(mainConnectionOf(m_dm), sheetRowText(row, "telepules"));
        if (!i.isEmpty()) row.fieldByName(QStringLiteral("iszam")).setValue(i);
    }
}

// Refreshes the boxes of all look-ups in m_rowLookups; with no row and no edit they are emptied.
// It runs after each field change, so a text callback should stay cheap and must not write to the
// row, which would call it again.
void TPartnerForm::showSheetLookups()
{
    auto& row = editor().query();
    const bool any = row.isActive() && (!row.isEmpty() || editor().isEditing());
    for (const auto& l : m_rowLookups) {
        QString t;
        if (any) runAction([&] { t = l->text(row); });
        l->edit->setText(t);
    }
}

// ---- look-ups ----------------------------------------------------------------------------

void TPartnerForm::pickRowLookup(RowLookup& l)
{
    // The shared path for the button and F2. An empty result is refused unless an edit is open, as
    // there would be no row to write to.
    auto& row = editor().query();
    if (!row.isActive() || (row.isEmpty() && !editor().isEditing())) return;
    // The picker runs before edit mode is opened, so leaving it without a choice does not put the
    // partner into an edit.
    const pick::PickResult r = l.pick(row);
    if (!r.picked()) return;
    // Every write goes through an edit, so the edit right applies.
    if (!editor().isEditing()) editor().Modositas();
    // Modositas() does not report refusal here; the state has to be asked again, and nothing is
    // written unless the editor really is in edit mode.
    if (!editor().isEditing()) return;
    l.write(row, r);
    showSheetLookups();
    l.edit->setFocus();
}

// The Delete counterpart of pickRowLookup(), with the same checks before writing. A look-up that
// has no clear callback cannot be emptied this way.
void TPartnerForm::clearRowLookup(RowLookup& l)
{
    if (!l.clear) return;
    auto& row = editor().query();
    if (!row.isActive() || (row.isEmpty() && !editor().isEditing())) return;
    if (!editor().isEditing()) editor().Modositas();
    if (!editor().isEditing()) return;
    l.clear(row);
    showSheetLookups();
}

void TPartnerForm::pickGroup()
{
    auto& row = editor().query();
    if (!row.isActive() || (row.isEmpty() && !editor().isEditing())) return;
    pick::PickRequest request;
    request.KeresettKod = sheetRowText(row, "partner_csoport_kod").toInt();
    request.presets.insert(QStringLiteral("KezdoKod"), request.KeresettKod);
    // Many groups: the picker starts at the current group's first letter.
    QString szuro;
    // The filter starts at 41 groups. With 41 groups and a current group named "Viszonteladók" the
    // picker opens filtered to "V"; with 40 groups, or with no current group, the filter stays
    // empty and the whole list shows.
    if (partnerCsoportokSzama(m_dm) >= 41 && request.KeresettKod != 0) {
        TPartnerCsoportInfo info;
        lookupsOf(m_dm).GetPartnerCsoportInfo(request.KeresettKod, info);
        szuro = info.nev.left(1);
    }
    request.presets.insert(QStringLiteral("KezdoNevSzuro"), szuro);
    const pick::PickResult r = pick::PartnerCsoportPicker::pick(request);
    if (!r.picked()) return;
    if (!editor().isEditing()) editor().Modositas();
    if (!editor().isEditing()) return;
    row.fieldByName(QStringLiteral("partner_csoport_kod")).setValue(r.KivalasztottKod.toInt());
    m_lookupChanged = true;
    // The group is not one of the m_rowLookups entries, so its name is refreshed by
    // showLookupNames() and not by showSheetLookups().
    showLookupNames();
    DBEdit_partner_csoport->setFocus();
}

// Handles the sheet's own keys and the double click on a memo. True means the event is used up and
// the control does not get it; this holds even if the action changed nothing, so a refused Delete
// does not fall through to the edit as ordinary typing. False leaves the event to normal handling.
bool TPartnerForm::sheetKey(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick && watched->property("memoField").isValid()) {
        // The watched object is the viewport, so the memo is its parent.
        auto* memo = qobject_cast<QPlainTextEdit*>(static_cast<QWidget*>(watched)->parentWidget());
        if (memo)
            runAction([&] {
                editMemo(memo, watched->property("memoField").toString(), watched->property("memoTitle").toString());
            });
        return true;
    }
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (watched == DBEdit_masodik_nyelv && key == Qt::Key_Delete) {
        runAction([&] {
            if (!editor().isEditing()) editor().Modositas();
            if (editor().isEditing()) editor().query().fieldByName(QStringLiteral("masodik_nyelv")).setValue(QString());
        });
        return true;
    }
    for (const auto& l : m_rowLookups) {
        if (watched != l->edit) continue;
        if (key == Qt::Key_F2) {
            runAction([&] { pickRowLookup(*l); });
            return true;
        }
        if (key == Qt::Key_Delete) {
            runAction([&] { clearRowLookup(*l); });
            return true;
        }
    }
    return false;
}

// The dialog works on a copy of the lines, and edit mode is opened only after it is accepted, so a
// cancelled dialog leaves both row and editor as they were. The new text is written to the field,
// not to the memo widget.
void TPartnerForm::editMemo(QPlainTextEdit* memo, const QString& field, const QString& title)
{
    auto& row = editor().query();
    if (!row.isActive() || (row.isEmpty() && !editor().isEditing())) return;
    QStringList lines = memo->toPlainText().split(u'\n');
    if (!TMemo_editorForm::edit(lines, title, this)) return;
    if (!editor().isEditing()) editor().Modositas();
    if (!editor().isEditing()) return;
    row.fieldByName(field).setValue(lines.join(u'\n'));
}

// ---- the blink and the owner -------------------------------------------------------------

void TPartnerForm::sheetBlink()
{
    // Each call flips the phase, so the blink is as fast as the calls come.
    m_blinkPhase = !m_blinkPhase;
    auto& row = editor().query();
    const int index = tabNames().indexOf(kTabMegjegyzes);
    // Either of the two notes is enough, and spaces alone do not count. The warning text is left
    // out of this test; it has its own sign, the coloured label set by sheetRowChanged().
    const bool noted = row.isActive() && !row.isEmpty()
                       && (!sheetRowText(row, "megjegyzes").trimmed().isEmpty()
                           || !sheetRowText(row, "megjegyzes_biz").trimmed().isEmpty());
    // White only in one phase, and only while the tab is not in front. Once the user opens the tab
    // or moves to a partner without notes, the next call sets black, so the caption does not get
    // stuck in white.
    m_megjegyzesWhite = noted && PageControl1->currentIndex() != index && m_blinkPhase;
    PageControl1->tabBar()->setTabTextColor(index, m_megjegyzesWhite ? QColor(Qt::white) : QColor(Qt::black));
}

void TPartnerForm::applyOwnerVariants()
{
    // Adapts the built sheet to the program's owner, so it needs the widgets and m_saveRules from
    // buildSheet(). If no tax number is obtained, the string stays empty and the switches are
    // looked up with that.
    QString owner;
    runAction([&] { owner = ownerTaxNumber(mainConnectionOf(m_dm)); });
    // Kept in the save rules because showWebshopPassword() reads it from there later to decide
    // between a hidden password and plain addresses.
    m_saveRules->ownerTaxNumber = owner;
    const owners::OwnerSwitches& sw = owners::ownerSwitches(owner);
    Panel_kelmarion->setVisible(sw.partnerKelmarionType);
    // Hiding the panel alone would leave its label standing; the row has to be hidden in the form
    // layout as well.
    if (auto* form = PageControl1->widget(tabNames().indexOf(kTabMagan))->findChild<QFormLayout*>())
        form->setRowVisible(Panel_kelmarion, sw.partnerKelmarionType);
    // The web-shop pair: a login with its password masked, or the
    // customer's two web-shop addresses in clear.
    const bool addresses = sw.partnerWebshopAddresses;
    GroupBox_webbolt->setTitle(addresses ? QStringLiteral(" Emailcím ") : QStringLiteral(" Webáruház "));
    Label_webbolt_userid->setText(addresses ? QStringLiteral("Pradshop:") : QStringLiteral("Felh. név:"));
    Label_webbolt_password->setText(addresses ? QStringLiteral("Fenvarsz:") : QStringLiteral("jelszó:"));
    DBEdit_webbolt_password->setEchoMode(addresses ? QLineEdit::Normal : QLineEdit::Password);
    // Quota states are set by superusers only.
    DBComboBox_Kvota_engedely->setEnabled(IniFunct::MainTable.UserSuperuser == 1);
}

// Fills the web-shop box from the stored state. A partner without a saved row has code 0, skips
// the query and gets an empty box without a placeholder.
void TPartnerForm::showWebshopPassword()
{
    auto& row = editor().query();
    const int kod = row.isActive() && !row.isEmpty() && !editor().isInserting() ? sheetRowText(row, "kod").toInt() : 0;
    const bool addresses = owners::ownerSwitches(m_saveRules->ownerTaxNumber).partnerWebshopAddresses;
    QString text;
    bool stored = false;
    // The text is requested only in address mode. For a password the null pointer asks just
    // whether one is stored, so text stays empty and the box shows the asterisks as a placeholder,
    // which are not part of its content.
    if (kod != 0) runAction([&] { stored = m_saveRules->webshopPasswordStored(kod, addresses ? &text : nullptr); });
    // A password is never shown, only that one is stored.
    DBEdit_webbolt_password->setText(text);
    DBEdit_webbolt_password->setPlaceholderText(stored && !addresses ? QStringLiteral("********") : QString());
}

} // namespace partners
