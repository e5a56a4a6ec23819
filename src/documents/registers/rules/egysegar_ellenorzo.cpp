/*
 * Lists the lines of one goods receipt and lets the user change the prices and margins of the
 * current line's item. FormShow reads the settings and the user's right, then opens the receipt
 * given by BizKod, which has to be set before. A move in the list goes through ListaGorgetes,
 * which drops unsaved edits and reloads the item and price rows by the item key. Typed changes
 * wait in those two datasets in edit state until Rogzites posts them in one transaction; their
 * post handlers refuse to run while m_rogzites is down. The three change flags carry from the item
 * edit to the price recalculation.
 */
#include "documents/registers/rules/egysegar_ellenorzo.h"

#include "data/dm.h"
#include "data/ini_funct_settings.h"
#include "data/message_box.h"
#include "documents/entry/session/db_names.h"
#include "platform/db/db_error.h"
#include "platform/db/transaction.h"
#include "platform/ui/dialog_service.h"

namespace documents::registers {

namespace {

// Compares the field's present value with the one it had before the edit. A null old value counts
// as zero, so going from null to 0 is no change, while null to 5 is.
bool eeValtozott(Dataset& ds, const char* n)
{
    const Field& f = ds.fieldByName(QLatin1String(n));
    const QVariant o = f.oldValue();
    return f.asDecimal() != (platform::db::isNullValue(o) ? Decimal(0) : o.value<Decimal>());
}

} // namespace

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

// Sets up the statements and handlers but opens nothing. The handlers capture `this` and read the
// settings when they run, so values that FormShow loads later still reach them.
EgysegarEllenorzo::EgysegarEllenorzo(TDM& dm)
    : ZQuery(&dm.ZConnection)
    , TetelZQuery(&dm.ZConnection)
    , Tetel_egysegarZQuery(&dm.ZConnection)
    , m_dm(dm)
{
    ZQuery.setName(QStringLiteral("ZQuery"));
    ZQuery.setReadOnly(true);
    // The inner join on price kind 1 supplies the selling price to compare with. A receipt line
    // whose item has no such row does not appear in the list. An item received on two lines is
    // listed twice.
    ZQuery.sql().setLines({
        QStringLiteral("SELECT rm.tetel_kod, t.lang_0000040e, t.sor2, t.sor3, t.sor4, te.egysegar, te.egysegar_brutto, "
                       "rm.netto_egysegar, rm.brutto_egysegar, t.Mennyisegi_egyseg"),
        QStringLiteral("   FROM raktar_mozgas rm"),
        QStringLiteral("   INNER JOIN tetel_egysegar te ON te.tetel_kod = rm.tetel_kod AND te.egysegar_kod = 1"),
        QStringLiteral("   INNER JOIN tetel t ON t.kod = rm.tetel_kod"),
        QStringLiteral("   WHERE rm.fej_kod = :kod"),
        QStringLiteral("   ORDER BY rm.kod"),
    });
    ZQuery.addCalculatedField(QStringLiteral("mee"), FieldType::String, QStringLiteral("Mee"));
    // The statement brings just the unit's code; its name is looked up for each row through the
    // data module.
    ZQuery.events().onCalcFields = [this](Dataset& ds) {
        TMennyisegiEgysegInfo m;
        m_dm.GetMennyisegiEgysegInfo(int(ds.fieldByName(QStringLiteral("mennyisegi_egyseg")).asInteger()), QString(), m);
        ds.fieldByName(QStringLiteral("mee")).setAsString(m.nev);
    };
    // Runs at each open because the titles of the name lines come from settings read in FormShow,
    // after this handler was installed.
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
    TetelZQuery.sql().setLines({QStringLiteral("SELECT tetel.*"), QStringLiteral("  FROM tetel"),
                                QStringLiteral("  where (kod = :kod)")});
    TetelZQuery.setUpdateTable(QStringLiteral("tetel"));
    TetelZQuery.setKeyFields({QStringLiteral("kod")});

    Tetel_egysegarZQuery.setName(QStringLiteral("Tetel_egysegarZQuery"));
    Tetel_egysegarZQuery.sql().setLines({
        QStringLiteral("select tetel_egysegar.*"),
        QStringLiteral("  from tetel_egysegar"),
        QStringLiteral("  where tetel_kod = :Tetel_kod"),
        QStringLiteral("  "),
        QStringLiteral("  order by tetel_egysegar.egysegar_kod asc"),
    });
    Tetel_egysegarZQuery.setUpdateTable(QStringLiteral("tetel_egysegar"));
    // An item has a row per price kind, so the key needs both columns. With tetel_kod alone,
    // saving one price would match all the prices of the item.
    Tetel_egysegarZQuery.setKeyFields({QStringLiteral("tetel_kod"), QStringLiteral("egysegar_kod")});
    ZQuery.events().afterScroll = [this](Dataset&) { ListaGorgetes(); };
    installItemRules();
    installPriceRules();
}

QString EgysegarEllenorzo::arCim() const
{
    // Follows bruttoSzerkesztes, so the title changes with ArNezetValtas.
    return bruttoSzerkesztes ? QStringLiteral("Bruttó egységárak") : QStringLiteral("Nettó egységárak");
}

// Lets the caller go on or stops it with an exception. The user has already seen the message by
// then, hence the silent kind of abort. Until FormShow has read the right, m_jog is false and
// edits are refused.
void EgysegarEllenorzo::requireRight()
{
    if (m_jog) return;
    QString text = QStringLiteral("Nincs jogosultsága ehhez a művelethez!");
    m_dm.GetLangText(QStringLiteral("All"), QStringLiteral("Nincsjog!"), text, text);
    platform::ui::showMessage(text, IniFunct::DialogCaption());
    throw SilentAbort();
}

void EgysegarEllenorzo::installItemRules()
{
    auto& ev = TetelZQuery.events();
    // Items are neither created nor removed here; the abort stops the operation before the dataset
    // changes.
    ev.beforeInsert = [](Dataset&) { throw SilentAbort(); };
    ev.beforeDelete = [](Dataset&) { throw SilentAbort(); };
    // The right is tested before the flags are cleared, so a refused edit leaves them as they
    // were.
    ev.beforeEdit = [this](Dataset&) {
        requireRight();
        HaszonkulcsValtozott = MinimumHaszonkulcsValtozott = UtolsoBeszerzesiArValtozott = false;
    };
    ev.beforePost = [this](Dataset& ds) {
        // Written by "Rögzítés" only, so that the prices go in first.
        if (!m_rogzites) throw SilentAbort();
        requireRight();
        // Adds to what the change handlers have noted: a flag already up stays up even if the old
        // value was typed back, and a differing value raises it without the handler.
        HaszonkulcsValtozott = HaszonkulcsValtozott || eeValtozott(ds, "haszonkulcs");
        MinimumHaszonkulcsValtozott = MinimumHaszonkulcsValtozott || eeValtozott(ds, "minimum_haszonkulcs");
        UtolsoBeszerzesiArValtozott = UtolsoBeszerzesiArValtozott || eeValtozott(ds, "utolsobeszerzesiar");
    };
    ev.afterOpen = [this](Dataset& ds) {
        // Set again at each open from the setting, for the four prices and their four dates alike.
        for (const QString& n : beszerzesiArMezok()) ds.fieldByName(n).setReadOnly(!beszerzesiArModosithato);
        ds.fieldByName(QStringLiteral("haszonkulcs")).setOnChange([this](Field&) { HaszonkulcsValtozott = true; });
        ds.fieldByName(QStringLiteral("minimum_haszonkulcs")).setOnChange([this](Field&) {
            MinimumHaszonkulcsValtozott = true;
        });
        // A new purchase price also gets today's date. The handler belongs to the HUF price; the
        // other currencies' dates are not touched.
        ds.fieldByName(QStringLiteral("utolsobeszerzesiar")).setOnChange([this](Field& f) {
            UtolsoBeszerzesiArValtozott = true;
            f.dataset().fieldByName(QStringLiteral("utolsobeszerzesiardatuma")).setAsDate(m_dm.GetDate());
        });
    };
}

void EgysegarEllenorzo::installPriceRules()
{
    Tetel_egysegarZQuery.addCalculatedField(QStringLiteral("Egysegar_szoveg"), FieldType::String,
                                            QStringLiteral("Egységár"));
    auto& ev = Tetel_egysegarZQuery.events();
    // Gives the price kind's name with its currency in brackets. The log lines written at post use
    // this same text.
    ev.onCalcFields = [this](Dataset& ds) {
        TEgysegarInfo info;
        m_dm.GetEgysegarInfo(int(ds.fieldByName(QStringLiteral("egysegar_kod")).asInteger()), info);
        ds.fieldByName(QStringLiteral("Egysegar_szoveg"))
            .setAsString(info.nev + QStringLiteral(" (") + info.deviza_nev + QLatin1Char(')'));
    };
    ev.beforeInsert = [](Dataset&) { throw SilentAbort(); };
    ev.beforeDelete = [](Dataset&) { throw SilentAbort(); };
    ev.beforeEdit = [this](Dataset&) { requireRight(); };
    ev.beforePost = [this](Dataset& ds) {
        // A post from anywhere but Rogzites would write the price outside its transaction, so it
        // is dropped here.
        if (!m_rogzites) throw SilentAbort();
        requireRight();
        m_dm.StoreUserData(ds);
        // The log text is held back in m_naplo, since the transaction may still fail. Rogzites
        // writes it out after the commit.
        m_naplo << (ds.state() == DatasetState::Insert ? QStringLiteral("Új tétel rögzítve: ")
                                                        : QStringLiteral("Módosítás rögzítve: "))
                       + ds.fieldByName(QStringLiteral("Egysegar_szoveg")).asString() + QStringLiteral("; ")
                       + ds.fieldByName(QStringLiteral("egysegar")).asDecimal().toString();
    };
    ev.afterOpen = [this](Dataset& ds) {
        ds.fieldByName(QStringLiteral("egysegar")).setDisplayLabel(QStringLiteral("Nettó egységárak"));
        ds.fieldByName(QStringLiteral("egysegar_brutto")).setDisplayLabel(QStringLiteral("Bruttó egységárak"));
        // Reads the VAT key from the row at the moment of the change, so each price row converts
        // with its own percentage.
        const auto kulcs = [this](Dataset& d) {
            TAFAInfo afa;
            m_dm.GetAFAInfo(int(d.fieldByName(QStringLiteral("afa_kulcs")).asInteger()), QString(), afa);
            return afa.afakulcs;
        };
        // Net and gross follow each other by the row's own VAT key, unrounded.
        ds.fieldByName(QStringLiteral("egysegar")).setOnChange([this, kulcs](Field& f) {
            // Setting the other price fires that field's handler too. The shared flag stops it
            // from writing back into the field being typed: a net of 100 at 27 percent sets the
            // gross to 127 and ends there.
            if (m_arKotes) return;
            m_arKotes = true;
            f.dataset().fieldByName(QStringLiteral("egysegar_brutto"))
                .setAsDecimal(items::bruttoNettobol(f.asDecimal(), kulcs(f.dataset())));
            m_arKotes = false;
        });
        ds.fieldByName(QStringLiteral("egysegar_brutto")).setOnChange([this, kulcs](Field& f) {
            if (m_arKotes) return;
            m_arKotes = true;
            f.dataset().fieldByName(QStringLiteral("egysegar"))
                .setAsDecimal(items::nettoBruttobol(f.asDecimal(), kulcs(f.dataset())));
            m_arKotes = false;
        });
    };
}

// The order matters: titles, the read-only rule and the right are used by the open handlers and
// the edits, so they are loaded before Frissit opens the datasets.
void EgysegarEllenorzo::FormShow()
{
    const items::TetelBeallitasok b = items::loadTetelBeallitasok(m_dm);
    bruttoSzerkesztes = b.kiskermod;
    beszerzesiArModosithato = b.utolsoBeszArModosithato;
    nevsor2Cim = b.tetelNevsor2;
    nevsor3Cim = b.tetelNevsor3;
    nevsor4Cim = b.tetelNevsor4;
    const auto r = m_dm.ZConnection.exec(
        QStringLiteral("SELECT torzs_jog_tetel_e FROM _setup WHERE userid = $1 ORDER BY kod LIMIT 1"),
        {IniFunct::MainTable.UserId});
    // No setup row, a null or a value other than 1 all mean no right.
    m_jog = r.rowCount() > 0 && !r.isNull(0, 0) && r.asInteger(0, 0) == 1;
    // Emptied first, so a number from an earlier receipt does not remain if the lookup brings
    // nothing.
    bevetBizonylatSzam.clear();
    m_dm.GetSQLResult(QStringLiteral("SELECT raktar_mozgas_bizonylat FROM raktar_mozgas_fej WHERE kod = $1"),
                      bevetBizonylatSzam, {BizKod});
    Frissit();
}

void EgysegarEllenorzo::FormClose()
{
    // Unsaved changes are discarded when the window closes; saving takes an explicit Rogzites
    // before this.
    for (TZQuery* q : {&Tetel_egysegarZQuery, &TetelZQuery})
        if (q->state() == DatasetState::Edit || q->state() == DatasetState::Insert) q->cancel();
    for (TZQuery* q : {&ZQuery, &TetelZQuery, &Tetel_egysegarZQuery}) q->close();
}

void EgysegarEllenorzo::Frissit()
{
    ZQuery.close();
    ZQuery.setParam(QStringLiteral("kod"), BizKod);
    ZQuery.open();
    // Called outright because a receipt without lines gives no scroll, and the rows of the
    // previous item would stay open.
    ListaGorgetes();
}

void EgysegarEllenorzo::tetelNyitas()
{
    // With no current line the key is 0, and both datasets are reopened with it instead of keeping
    // the last item's rows.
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

void EgysegarEllenorzo::ListaGorgetes()
{
    // A change not saved with "Rögzítés" belongs to the item left behind.
    for (TZQuery* q : {&Tetel_egysegarZQuery, &TetelZQuery})
        if (q->state() == DatasetState::Edit || q->state() == DatasetState::Insert) q->cancel();
    tetelNyitas();
}

// Flips just the view flag. No dataset is touched, so a pending edit survives the switch.
void EgysegarEllenorzo::ArNezetValtas() { bruttoSzerkesztes = !bruttoSzerkesztes; }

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

// Does nothing without a pending edit. Otherwise price row, item row and recalculated prices
// succeed or fail together.
void EgysegarEllenorzo::Rogzites()
{
    if (!fuggoben()) return;
    const int tetel = TetelZQuery.isEmpty() ? 0 : int(TetelZQuery.fieldByName(QStringLiteral("kod")).asInteger());
    m_naplo.clear();
    bool tetelIras = false;
    {
        platform::db::Transaction tx(m_dm.ZConnection);
        m_rogzites = true;
        // Lowers m_rogzites on leaving the block, also when a post throws, so later posts are
        // refused again.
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
            if (tetelIras) {
                // Run after the item's post and before the commit, so the recalculation works from
                // the new margins and purchase price within the same transaction. Each call needs
                // its own flag.
                if (HaszonkulcsValtozott) m_dm.RefreshEgysegAr(tetel, 2);
                if (MinimumHaszonkulcsValtozott) m_dm.RefreshEgysegAr(tetel, 3);
                if (UtolsoBeszerzesiArValtozott) m_dm.RefreshEgysegAr(tetel, 1);
            }
            tx.commit();
        } catch (...) {
            // Nothing was committed, so the collected log lines must not be written.
            m_naplo.clear();
            throw;
        }
    }
    for (const QString& n : m_naplo) m_dm.AddLogItem(QStringLiteral("TÉTEL, EGYSÉGÁR"), n);
    m_naplo.clear();
    // The recalculation wrote to the table behind the open dataset; reopening shows the new
    // prices.
    if (tetelIras && (HaszonkulcsValtozott || MinimumHaszonkulcsValtozott || UtolsoBeszerzesiArValtozott)) {
        Tetel_egysegarZQuery.close();
        Tetel_egysegarZQuery.open();
    }
    HaszonkulcsValtozott = MinimumHaszonkulcsValtozott = UtolsoBeszerzesiArValtozott = false;
}

} // namespace documents::registers
