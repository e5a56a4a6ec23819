/*
 * Lets the user go through the lines of one goods receipt and correct the margins, purchase prices
 * and sale prices of the item on the current line. Scrolling ZQuery reopens TetelZQuery and
 * Tetel_egysegarZQuery for that line's item and drops edits not yet saved. Edits wait in these two
 * queries until Rogzites posts them in one transaction; their beforePost handlers refuse a post at
 * any other time. The window only binds widgets to the queries. BizKod must be set before the
 * window is shown, because FormShow loads settings and rights and then opens the receipt by it.
 */
#include "documents/registers/egysegar_ellenorzo_ablak_form.h"

#include <QtCore/QEvent>
#include <QtGui/QAction>
#include <QtGui/QShowEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableView>
#include <QtWidgets/QVBoxLayout>

#include "data/audit_service.h"
#include "data/dm_connection.h"
#include "data/info_lookups.h"
#include "data/lang_service.h"
#include "data/price_service.h"
#include "data/ini_funct_settings.h"
#include "data/message_box.h"
#include "data/windows/ini_funct_forms.h"
#include "data/windows/master_editor.h"
#include "documents/entry/session/db_names.h"
#include "documents/entry/window/ablak_gomb.h"
#include "documents/registers/rules/nyilvantartas_olvasasok.h"
#include "items/rules/tetel_torzs.h"
#include "platform/db/db_error.h"
#include "platform/db/read_only_query.h"
#include "platform/db/transaction.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/dialog_service.h"
#include "platform/widgets/dataset_model.h"
#include "platform/widgets/field_binder.h"

namespace documents::registers {

namespace {

// Tells whether a numeric field differs from its value before the edit. A null old value counts as
// 0, so going from null to 0 is no change, while going from null to 5 is.
bool eeValtozott(Dataset& ds, const char* n)
{
    const Field& f = ds.fieldByName(QLatin1String(n));
    const QVariant o = f.oldValue();
    return f.asDecimal() != (platform::db::isNullValue(o) ? Decimal(0) : o.value<Decimal>());
}

} // namespace

// The order matters: each price is followed by its own date, in the currency order HUF, EUR, USD,
// CNY. The window takes the price at index 2i and the date at 2i + 1, so a new currency needs both
// names here and an entry in the window's list.
const QStringList& EgysegarEllenorzo::beszerzesiArMezok()
{
    static const QStringList m{
        QStringLiteral("utolsobeszerzesiar"),        QStringLiteral("utolsobeszerzesiardatuma"),
        QStringLiteral("utolsobeszerzesiar_eur"),    QStringLiteral("utolsobeszerzesiardatuma_eur"),
        QStringLiteral("utolsobeszerzesiar_usd"),    QStringLiteral("utolsobeszerzesiardatuma_usd"),
        QStringLiteral("utolsobeszerzesiar_cny"),    QStringLiteral("utolsobeszerzesiardatuma_cny"),
    };
    return m;
}

EgysegarEllenorzo::EgysegarEllenorzo(TDM& dm)
    : ZQuery(&mainConnectionOf(dm))
    , TetelZQuery(&mainConnectionOf(dm))
    , Tetel_egysegarZQuery(&mainConnectionOf(dm))
    , m_dm(dm)
{
    platform::db::readOnlyQuery(ZQuery, QStringLiteral("ZQuery"), egysegarEllenorzoSql::bevetSorai());
    ZQuery.addCalculatedField(QStringLiteral("mee"), FieldType::String, QStringLiteral("Mee"));
    // The unit's name is not in the receipt query but looked up for each row by its unit code;
    // mennyisegiEgyseg later reads it from this calculated field.
    ZQuery.events().onCalcFields = [this](Dataset& ds) {
        TMennyisegiEgysegInfo m;
        lookupsOf(m_dm).GetMennyisegiEgysegInfo(int(ds.fieldByName(QStringLiteral("mennyisegi_egyseg")).asInteger()), QString(), m);
        ds.fieldByName(QStringLiteral("mee")).setAsString(m.nev);
    };
    // The captions are read when the query opens, so FormShow has to load them from the settings
    // beforehand. A column missing from the result is passed over.
    ZQuery.events().afterOpen = [this](Dataset& ds) {
        const std::pair<const char*, QString> cimek[] = {
            {"tetel_kod", QStringLiteral("kód")},
            {"lang_0000040e", QStringLiteral("Név")},
            {"sor2", nevsor2Cim},
            {"sor3", nevsor3Cim},
            {"sor4", nevsor4Cim},
            {"netto_egysegar", QStringLiteral("Nettó beszerzési egységár")},
            {"brutto_egysegar", QStringLiteral("Bruttó beszerzési egységár")},
        };
        for (const auto& [n, cim] : cimek)
            if (Field* f = ds.findField(QLatin1String(n))) f->setDisplayLabel(cim);
    };

    TetelZQuery.setName(QStringLiteral("TetelZQuery"));
    TetelZQuery.sql().setLines(egysegarEllenorzoSql::tetel());
    TetelZQuery.setUpdateTable(QStringLiteral("tetel"));
    TetelZQuery.setKeyFields({QStringLiteral("kod")});

    Tetel_egysegarZQuery.setName(QStringLiteral("Tetel_egysegarZQuery"));
    Tetel_egysegarZQuery.sql().setLines(egysegarEllenorzoSql::egysegarak());
    Tetel_egysegarZQuery.setUpdateTable(QStringLiteral("tetel_egysegar"));
    // A price row is identified by item and price code together, as one item can have several
    // prices.
    Tetel_egysegarZQuery.setKeyFields({QStringLiteral("tetel_kod"), QStringLiteral("egysegar_kod")});
    // Each move in the receipt list switches the two item queries to the new line's item.
    ZQuery.events().afterScroll = [this](Dataset&) { ListaGorgetes(); };
    installItemRules();
    installPriceRules();
}

// Gives the caption for the price type being shown; the label and the price column both use it, so
// they change together.
QString EgysegarEllenorzo::arCim() const
{
    return bruttoSzerkesztes ? QStringLiteral("Bruttó egységárak") : QStringLiteral("Nettó egységárak");
}

// Stops an edit or post when the user lacks the right read into m_jog by FormShow. The user gets
// the message here, in the program's language where a translation is found, and the exception then
// breaks off the dataset operation.
void EgysegarEllenorzo::requireRight()
{
    if (m_jog) return;
    QString text = QStringLiteral("Nincs jogosultsága ehhez a művelethez!");
    langOf(m_dm).GetLangText(QStringLiteral("All"), QStringLiteral("Nincsjog!"), text, text);
    platform::ui::showMessage(text, IniFunct::DialogCaption());
    throw SilentAbort();
}

void EgysegarEllenorzo::installItemRules()
{
    auto& ev = TetelZQuery.events();
    // Items can only be changed from this window, not added or removed, so both operations end at
    // once.
    ev.beforeInsert = [](Dataset&) { throw SilentAbort(); };
    ev.beforeDelete = [](Dataset&) { throw SilentAbort(); };
    ev.beforeEdit = [this](Dataset&) {
        requireRight();
        // The three flags describe one edit, so they start from false each time. Rogzites later
        // uses them to decide which prices to recompute.
        HaszonkulcsValtozott = MinimumHaszonkulcsValtozott = UtolsoBeszerzesiArValtozott = false;
    };
    ev.beforePost = [this](Dataset& ds) {
        // Written by "Rögzítés" only, so that the prices go in first.
        if (!m_rogzites) throw SilentAbort();
        requireRight();
        // A flag already raised while typing is kept. If a margin goes from 20 to 25 and back to
        // 20, the comparison finds no difference, but the flag raised by the field's change
        // handler stays true and the prices are recomputed.
        HaszonkulcsValtozott = HaszonkulcsValtozott || eeValtozott(ds, "haszonkulcs");
        MinimumHaszonkulcsValtozott = MinimumHaszonkulcsValtozott || eeValtozott(ds, "minimum_haszonkulcs");
        UtolsoBeszerzesiArValtozott = UtolsoBeszerzesiArValtozott || eeValtozott(ds, "utolsobeszerzesiar");
    };
    // Runs after each opening, thus for each item scrolled to, and puts the read-only state and
    // the change handlers on the fields again.
    ev.afterOpen = [this](Dataset& ds) {
        for (const QString& n : beszerzesiArMezok()) ds.fieldByName(n).setReadOnly(!beszerzesiArModosithato);
        ds.fieldByName(QStringLiteral("haszonkulcs")).setOnChange([this](Field&) { HaszonkulcsValtozott = true; });
        ds.fieldByName(QStringLiteral("minimum_haszonkulcs")).setOnChange([this](Field&) {
            MinimumHaszonkulcsValtozott = true;
        });
        // Typing a new last purchase price also sets its date to the current one. This handler is
        // on the first price column only; the dates of the EUR, USD and CNY prices are not filled
        // in here.
        ds.fieldByName(QStringLiteral("utolsobeszerzesiar")).setOnChange([this](Field& f) {
            UtolsoBeszerzesiArValtozott = true;
            f.dataset().fieldByName(QStringLiteral("utolsobeszerzesiardatuma")).setAsDate(auditOf(m_dm).GetDate());
        });
    };
}

void EgysegarEllenorzo::installPriceRules()
{
    Tetel_egysegarZQuery.addCalculatedField(QStringLiteral("Egysegar_szoveg"), FieldType::String,
                                            QStringLiteral("Egységár"));
    auto& ev = Tetel_egysegarZQuery.events();
    // Builds the row's label as the price name followed by its currency in brackets. The log lines
    // in beforePost use the same text.
    ev.onCalcFields = [this](Dataset& ds) {
        TEgysegarInfo info;
        lookupsOf(m_dm).GetEgysegarInfo(int(ds.fieldByName(QStringLiteral("egysegar_kod")).asInteger()), info);
        ds.fieldByName(QStringLiteral("Egysegar_szoveg"))
            .setAsString(info.nev + QStringLiteral(" (") + info.deviza_nev + QLatin1Char(')'));
    };
    ev.beforeInsert = [](Dataset&) { throw SilentAbort(); };
    ev.beforeDelete = [](Dataset&) { throw SilentAbort(); };
    ev.beforeEdit = [this](Dataset&) { requireRight(); };
    // Besides checking the right, this stamps the row with the user's data and notes the new price
    // in m_naplo. The note is only collected here; Rogzites writes it to the log once the
    // transaction has been committed.
    ev.beforePost = [this](Dataset& ds) {
        if (!m_rogzites) throw SilentAbort();
        requireRight();
        auditOf(m_dm).StoreUserData(ds);
        m_naplo << (ds.state() == DatasetState::Insert ? QStringLiteral("Új tétel rögzítve: ")
                                                        : QStringLiteral("Módosítás rögzítve: "))
                       + ds.fieldByName(QStringLiteral("Egysegar_szoveg")).asString() + QStringLiteral("; ")
                       + ds.fieldByName(QStringLiteral("egysegar")).asDecimal().toString();
    };
    ev.afterOpen = [this](Dataset& ds) {
        ds.fieldByName(QStringLiteral("egysegar")).setDisplayLabel(QStringLiteral("Nettó egységárak"));
        ds.fieldByName(QStringLiteral("egysegar_brutto")).setDisplayLabel(QStringLiteral("Bruttó egységárak"));
        // Looks up the VAT rate behind the row's own VAT code, so rows of one item may be
        // converted at different rates.
        const auto kulcs = [this](Dataset& d) {
            TAFAInfo afa;
            lookupsOf(m_dm).GetAFAInfo(int(d.fieldByName(QStringLiteral("afa_kulcs")).asInteger()), QString(), afa);
            return afa.afakulcs;
        };
        // Net and gross follow each other by the row's own VAT key, unrounded.
        using Atszamitas = platform::Decimal (*)(const platform::Decimal&, const platform::Decimal&);
        // Builds the change handler of one price field: it converts the typed value and writes it
        // to the other field. That write fires the other field's handler, where m_arKotes makes it
        // return at once. With 27 percent VAT a net price of 100 sets the gross price to 127, and
        // the net price is not computed back from it. Without the flag the two handlers would keep
        // calling each other.
        const auto kotes = [this, kulcs](const QString& masik, Atszamitas atszamitas) {
            return [this, kulcs, masik, atszamitas](Field& f) {
                if (m_arKotes) return;
                m_arKotes = true;
                f.dataset().fieldByName(masik).setAsDecimal(atszamitas(f.asDecimal(), kulcs(f.dataset())));
                m_arKotes = false;
            };
        };
        ds.fieldByName(QStringLiteral("egysegar"))
            .setOnChange(kotes(QStringLiteral("egysegar_brutto"), &items::bruttoNettobol));
        ds.fieldByName(QStringLiteral("egysegar_brutto"))
            .setOnChange(kotes(QStringLiteral("egysegar"), &items::nettoBruttobol));
    };
}

// Settings, captions and the right are loaded before Frissit, because the open handlers and
// requireRight use them as soon as the queries open.
void EgysegarEllenorzo::FormShow()
{
    const items::TetelBeallitasok b = items::loadTetelBeallitasok(m_dm);
    bruttoSzerkesztes = b.kiskermod;
    beszerzesiArModosithato = b.utolsoBeszArModosithato;
    nevsor2Cim = b.tetelNevsor2;
    nevsor3Cim = b.tetelNevsor3;
    nevsor4Cim = b.tetelNevsor4;
    m_jog = egysegarEllenorzoSql::tetelJog(m_dm);
    bevetBizonylatSzam = egysegarEllenorzoSql::raktariSzam(m_dm, BizKod);
    Frissit();
}

// Edits still pending are cancelled, not saved, before the three queries are closed.
void EgysegarEllenorzo::FormClose()
{
    for (TZQuery* q : {&Tetel_egysegarZQuery, &TetelZQuery})
        if (q->state() == DatasetState::Edit || q->state() == DatasetState::Insert) q->cancel();
    for (TZQuery* q : {&ZQuery, &TetelZQuery, &Tetel_egysegarZQuery}) q->close();
}

// Reads the receipt again by BizKod. ListaGorgetes is called explicitly, so that the item queries
// are brought in line even if opening the list raises no scroll event, for instance when it is
// empty. Pending edits are lost with it.
void EgysegarEllenorzo::Frissit()
{
    ZQuery.close();
    ZQuery.setParam(QStringLiteral("kod"), BizKod);
    ZQuery.open();
    ListaGorgetes();
}

// Opens the prices and the item record for the current receipt line. With a closed or empty list
// the code is 0, and the queries are opened all the same, so the bound widgets have an open
// dataset behind them.
void EgysegarEllenorzo::tetelNyitas()
{
    const int tetel = ZQuery.isActive() && !ZQuery.isEmpty()
                          ? int(ZQuery.fieldByName(QStringLiteral("tetel_kod")).asInteger())
                          : 0;
    Tetel_egysegarZQuery.close();
    Tetel_egysegarZQuery.setParam(QStringLiteral("Tetel_kod"), tetel);
    Tetel_egysegarZQuery.open();
    TetelZQuery.close();
    TetelZQuery.setParam(QStringLiteral("kod"), tetel);
    TetelZQuery.open();
}

// The cancel must come before the reopening, as tetelNyitas closes both queries and points them to
// another item.
void EgysegarEllenorzo::ListaGorgetes()
{
    // A change not saved with "Rögzítés" belongs to the item left behind.
    for (TZQuery* q : {&Tetel_egysegarZQuery, &TetelZQuery})
        if (q->state() == DatasetState::Edit || q->state() == DatasetState::Insert) q->cancel();
    tetelNyitas();
}

// Switches the shown price type in memory only; the next FormShow sets it from the settings again.
// The window has to call arNezet afterwards to redraw.
void EgysegarEllenorzo::ArNezetValtas() { bruttoSzerkesztes = !bruttoSzerkesztes; }

// True while the price row or the item record is being edited; the receipt list is read-only and
// does not count.
bool EgysegarEllenorzo::fuggoben() const
{
    for (const TZQuery* q : {&Tetel_egysegarZQuery, &TetelZQuery})
        if (q->state() == DatasetState::Edit || q->state() == DatasetState::Insert) return true;
    return false;
}

QString EgysegarEllenorzo::mennyisegiEgyseg()
{
    return ZQuery.isActive() && !ZQuery.isEmpty() ? ZQuery.fieldByName(QStringLiteral("mee")).asString() : QString();
}

// Saves the pending price row and item record together, recomputes the prices that depend on the
// changed item fields, and writes the log at the end. Without a pending edit it does nothing.
void EgysegarEllenorzo::Rogzites()
{
    if (!fuggoben()) return;
    // The item's code is taken before posting and serves the recomputations below.
    const int tetel = TetelZQuery.isEmpty() ? 0 : int(TetelZQuery.fieldByName(QStringLiteral("kod")).asInteger());
    m_naplo.clear();
    bool tetelIras = false;
    {
        // The block limits the transaction, so that logging and reopening the prices happen after
        // it has ended.
        platform::db::Transaction tx(mainConnectionOf(m_dm));
        // Opens the way for the beforePost handlers. The local struct resets the flag when the
        // block is left, by an exception too, so a post outside Rogzites is refused again.
        m_rogzites = true;
        struct Vege {
            bool& b;
            ~Vege() { b = false; }
        } vege{m_rogzites};
        try {
            // The price first: the margin's recomputation may then overwrite it.
            if (Tetel_egysegarZQuery.state() == DatasetState::Edit) Tetel_egysegarZQuery.post();
            if (TetelZQuery.state() == DatasetState::Edit) {
                TetelZQuery.post();
                tetelIras = true;
            }
            // The flags count only if the item record was really posted, since they come from its
            // edit. Each flag starts its own recomputation: changing both the margin and the last
            // purchase price calls RefreshEgysegAr first with 2, then with 1, so the run for the
            // purchase price comes last.
            if (tetelIras) {
                if (HaszonkulcsValtozott) pricesOf(m_dm).RefreshEgysegAr(tetel, 2);
                if (MinimumHaszonkulcsValtozott) pricesOf(m_dm).RefreshEgysegAr(tetel, 3);
                if (UtolsoBeszerzesiArValtozott) pricesOf(m_dm).RefreshEgysegAr(tetel, 1);
            }
            tx.commit();
        } catch (...) {
            // Notes of a save that failed must not reach the log. The exception goes on to the
            // caller, and the lines after the block are skipped, so the change flags keep their
            // values.
            m_naplo.clear();
            throw;
        }
    }
    // Written after the commit, so that the log names only changes that were saved.
    for (const QString& n : m_naplo) auditOf(m_dm).AddLogItem(QStringLiteral("TÉTEL, EGYSÉGÁR"), n);
    m_naplo.clear();
    // The recomputation works outside the open price query, whose rows may now be out of date.
    // Closing and opening reads them again, with the item parameter still set from tetelNyitas.
    if (tetelIras && (HaszonkulcsValtozott || MinimumHaszonkulcsValtozott || UtolsoBeszerzesiArValtozott)) {
        Tetel_egysegarZQuery.close();
        Tetel_egysegarZQuery.open();
    }
    HaszonkulcsValtozott = MinimumHaszonkulcsValtozott = UtolsoBeszerzesiArValtozott = false;
}


// ---- the window ------------------------------------------------------------------------

Tegysegar_ellenorzo_ablakForm::Tegysegar_ellenorzo_ablakForm(TDM& dm, QWidget* parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_e(dm)
{
    setObjectName(QStringLiteral("egysegar_ellenorzo_ablakForm"));
    setWindowTitle(QStringLiteral("Egységár átnéző felület"));
    auto* root = new QVBoxLayout(this);
    auto* fej = new QHBoxLayout;
    fej->addWidget(new QLabel(QStringLiteral("Bevét bizonylat száma:"), this));
    Label_bizonylatszam = new QLabel(this);
    Label_bizonylatszam->setObjectName(QStringLiteral("Label_bizonylatszam"));
    fej->addWidget(Label_bizonylatszam);
    fej->addStretch();
    root->addLayout(fej);

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_listaModel = new platform::ui::DatasetModel(&m_e.ZQuery, this);
    // The titles of sor2, sor3 and sor4 are provisional here; showEvent replaces them with those
    // from the settings.
    m_listaModel->setColumns(master::gridColumns({{QStringLiteral("tetel_kod"), QStringLiteral("kód")},
                                                  {QStringLiteral("lang_0000040e"), QStringLiteral("Név")},
                                                  {QStringLiteral("sor2"), QStringLiteral("Típus")},
                                                  {QStringLiteral("netto_egysegar"), QStringLiteral("Nettó beszerzési egységár")},
                                                  {QStringLiteral("brutto_egysegar"), QStringLiteral("Bruttó beszerzési egységár")},
                                                  {QStringLiteral("sor3"), QStringLiteral("sor3")},
                                                  {QStringLiteral("sor4"), QStringLiteral("sor4")},
                                                  {QStringLiteral("mee"), QStringLiteral("Mee")}}));
    DBGrid1->setModel(m_listaModel);
    // Ties the grid's current row to the query's, which is how a click in the list reaches
    // ListaGorgetes. It has to follow setModel, because that call gives the view a new selection
    // model.
    m_listaModel->followCurrent(DBGrid1->selectionModel());
    root->addWidget(DBGrid1, 1);

    auto* also = new QHBoxLayout;
    auto* racs = new QGridLayout;
    TZQuery& t = m_e.TetelZQuery;
    // Makes a line edit bound to one field of the item query and stores it in the given member.
    // The event filter is what selects the whole text when the edit gets the focus.
    auto szam = [&](QLineEdit*& e, const QString& nev, const QString& mezo) {
        e = new QLineEdit(this);
        e->setObjectName(nev);
        e->installEventFilter(this);
        platform::ui::bindLineEdit(e, &t, mezo);
        return e;
    };
    racs->addWidget(new QLabel(QStringLiteral("Haszonkulcs:"), this), 0, 0);
    racs->addWidget(szam(DBEdit_haszonkulcs, QStringLiteral("DBEdit_haszonkulcs"), QStringLiteral("haszonkulcs")), 0, 1);
    racs->addWidget(new QLabel(QStringLiteral("Minimum haszonkulcs:"), this), 1, 0);
    racs->addWidget(szam(DBEdit_minimum_haszonkulcs, QStringLiteral("DBEdit_minimum_haszonkulcs"),
                         QStringLiteral("minimum_haszonkulcs")),
                    1, 1);
    racs->addWidget(new QLabel(QStringLiteral("Utolsó beszerzésiár:"), this), 2, 0);
    const QStringList devizak{QStringLiteral("HUF"), QStringLiteral("EUR"), QStringLiteral("USD"), QStringLiteral("CNY")};
    const QStringList& mezok = EgysegarEllenorzo::beszerzesiArMezok();
    // Each currency takes two grid rows, the price and below it the date. For EUR (i = 1) the
    // price is in row 5 and bound to mezok[2], the date in row 6 and bound to mezok[3].
    for (int i = 0; i < 4; ++i) {
        const int sor = 3 + i * 2;
        racs->addWidget(new QLabel(devizak[i], this), sor, 0);
        racs->addWidget(new QLabel(QStringLiteral("- nettó egységár:"), this), sor, 1);
        racs->addWidget(szam(DBEdit_beszar[i], QStringLiteral("DBEdit_beszar_") + devizak[i], mezok[i * 2]), sor, 2);
        racs->addWidget(new QLabel(QStringLiteral("- dátuma:"), this), sor + 1, 1);
        DBDate_beszar[i] = new QDateEdit(this);
        DBDate_beszar[i]->setObjectName(QStringLiteral("DBDate_beszar_") + devizak[i]);
        DBDate_beszar[i]->setCalendarPopup(true);
        platform::ui::bindDateEdit(DBDate_beszar[i], &t, mezok[i * 2 + 1]);
        racs->addWidget(DBDate_beszar[i], sor + 1, 2);
    }
    also->addLayout(racs);

    auto* arOszlop = new QVBoxLayout;
    Label_egysegarak = new QLabel(this);
    Label_egysegarak->setObjectName(QStringLiteral("Label_egysegarak"));
    // The label works as a switch between net and gross prices; its clicks and hover are handled
    // in eventFilter.
    Label_egysegarak->installEventFilter(this);
    arOszlop->addWidget(Label_egysegarak);
    DBGrid_egysegar = new QTableView(this);
    DBGrid_egysegar->setObjectName(QStringLiteral("DBGrid_egysegar"));
    DBGrid_egysegar->setEditTriggers(QAbstractItemView::AllEditTriggers);
    m_arModel = new platform::ui::DatasetModel(&m_e.Tetel_egysegarZQuery, this);
    DBGrid_egysegar->setModel(m_arModel);
    arOszlop->addWidget(DBGrid_egysegar);
    also->addLayout(arOszlop, 1);
    root->addLayout(also);

    auto* gombsor = new QHBoxLayout;
    const auto uj = [this, gombsor](QAction*& a, const char* nev, const QString& felirat) {
        a = documents::entry::ablakGomb(*this, *gombsor, nev, felirat);
    };
    uj(m_rogzites, "Rogzites", QStringLiteral("Rögzítés"));
    uj(m_frissit, "Frissit", QStringLiteral("Frissítés"));
    gombsor->addStretch();
    uj(m_kilepes, "Kilepes", QStringLiteral("Kilépés"));
    root->addLayout(gombsor);

    connect(m_rogzites, &QAction::triggered, this, [this] {
        // Moving the focus ends editing in the current line edit or price cell, so the value just
        // typed can reach its dataset before Rogzites looks for pending edits.
        DBGrid1->setFocus();
        platform::ui::runAction([this] { m_e.Rogzites(); });
    });
    connect(m_frissit, &QAction::triggered, this, [this] { platform::ui::runAction([this] { m_e.Frissit(); }); });
    // Reject ends in done, which drops unsaved edits and closes the queries.
    connect(m_kilepes, &QAction::triggered, this, &QDialog::reject);
}

// Looks an action up by object name; nullptr for a name not among the three.
QAction* Tegysegar_ellenorzo_ablakForm::action(const QString& name) const
{
    for (QAction* a : {m_rogzites, m_frissit, m_kilepes})
        if (a->objectName() == name) return a;
    return nullptr;
}

// Shows either the net or the gross price column beside the price name, under the matching
// caption. Both fields stay in the dataset and follow each other, so an edit in one view is there
// in the other.
void Tegysegar_ellenorzo_ablakForm::arNezet()
{
    Label_egysegarak->setText(m_e.arCim());
    m_arModel->setColumns(master::gridColumns(
        {{QStringLiteral("Egysegar_szoveg"), QStringLiteral("Egységár")},
         {m_e.bruttoSzerkesztes ? QStringLiteral("egysegar_brutto") : QStringLiteral("egysegar"), m_e.arCim()}}));
}

// Applies the setting for purchase prices to the widgets; the fields themselves get the same rule
// in TetelZQuery's afterOpen handler. It must run after FormShow, which loads the setting.
void Tegysegar_ellenorzo_ablakForm::beszerzesiArAllapot()
{
    // Light yellow (BGR $BFFFFF) tells a field that cannot be typed into.
    const bool ro = !m_e.beszerzesiArModosithato;
    for (int i = 0; i < 4; ++i) {
        for (QWidget* w : {static_cast<QWidget*>(DBEdit_beszar[i]), static_cast<QWidget*>(DBDate_beszar[i])}) {
            QPalette p = w->palette();
            p.setColor(QPalette::Base, ro ? QColor(0xFF, 0xFF, 0xBF) : palette().color(QPalette::Window));
            w->setPalette(p);
        }
        DBEdit_beszar[i]->setReadOnly(ro);
        DBDate_beszar[i]->setReadOnly(ro);
    }
}

void Tegysegar_ellenorzo_ablakForm::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // The window system sends such events when the window is restored; reloading then would throw
    // away edits in progress.
    if (e->spontaneous()) return;
    IniFunct::SetFormAppearance(m_dm, this);
    // Comes before the lines below, which read the receipt number, price view, editing right and
    // captions that it loads.
    platform::ui::runAction([this] { m_e.FormShow(); });
    Label_bizonylatszam->setText(m_e.bevetBizonylatSzam);
    arNezet();
    beszerzesiArAllapot();
    // The item name's extra lines are titled as the firm's settings name them.
    std::vector<platform::ui::GridColumn> oszlopok = m_listaModel->columns();
    // Works on a copy of the columns, which is then set back on the model. An empty caption in the
    // settings leaves the column's present title.
    for (platform::ui::GridColumn& c : oszlopok) {
        const QString& szoveg = c.fieldName == QLatin1String("sor2")   ? m_e.nevsor2Cim
                                : c.fieldName == QLatin1String("sor3") ? m_e.nevsor3Cim
                                : c.fieldName == QLatin1String("sor4") ? m_e.nevsor4Cim
                                                                       : QString();
        if (!szoveg.isEmpty()) c.title = szoveg;
    }
    m_listaModel->setColumns(std::move(oszlopok));
}

bool Tegysegar_ellenorzo_ablakForm::eventFilter(QObject* o, QEvent* e)
{
    if (o == Label_egysegarak) {
        if (e->type() == QEvent::MouseButtonPress) {
            // A press flips the view and is consumed, so the label does not process it further.
            m_e.ArNezetValtas();
            arNezet();
            return true;
        }
        // Underlines the label while the mouse is over it, to show that it can be clicked.
        if (e->type() == QEvent::Enter || e->type() == QEvent::Leave) {
            QFont f = Label_egysegarak->font();
            f.setUnderline(e->type() == QEvent::Enter);
            Label_egysegarak->setFont(f);
        }
    } else if (e->type() == QEvent::FocusIn) {
        // The selection is queued because a mouse click gives the focus first and then places the
        // cursor, which would undo a selection made at once.
        if (auto* le = qobject_cast<QLineEdit*>(o)) QMetaObject::invokeMethod(le, &QLineEdit::selectAll, Qt::QueuedConnection);
    }
    return QDialog::eventFilter(o, e);
}

// Accepting, rejecting and closing the dialog all pass through here, so it is the one place where
// the queries are closed. That happens before the base class hides the window and reports the
// result.
void Tegysegar_ellenorzo_ablakForm::done(int r)
{
    m_e.FormClose();
    QDialog::done(r);
}

} // namespace documents::registers
