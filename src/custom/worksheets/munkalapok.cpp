/*
 * Lists the stock documents that have item lines kept off the main document, with the value of
 * those lines, and prints the same list as a report. The header SQL is a template of numbered
 * lines: munkalapFejEpit takes a new copy, lets the shared register rules fill in filters and
 * order at fixed positions, and hands the result to the query. Munkalapok adds the calculated
 * names and the report on top of the shared list class. Its filter state lives in Szuro, and a
 * flag set during ListaMegnyit makes fejEpit swap the user's order for the one the report's
 * grouping needs.
 */
#include "custom/worksheets/munkalapok.h"

#include <QtCore/QScopeGuard>
#include <QtCore/QSet>

#include "analyses/lista_report.h"
#include "data/dm_connection.h"
#include "data/info_lookups.h"
#include "data/dm_info_records.h"
#include "data/document_kinds.h"
#include "data/ini_funct_names.h"
#include "data/ini_funct_text.h"
#include "documents/registers/rules/raktarmozgas_bizonylatok.h"
#include "platform/db/result.h"
#include "platform/db/sql_text.h"
#include "platform/report/data_source.h"
#include "platform/report/report.h"

namespace custom {

using platform::db::Dataset;
using platform::db::FieldType;
using documents::registers::RaktarNev;

namespace {

namespace Fajta = ::kinds::Fajta;

// The cast is needed because the dataset is received as const but looked up through a non-const
// reference; the value is only read.
int egesz(const Dataset& d, const char* mezo)
{
    return int(const_cast<Dataset&>(d).fieldByName(QLatin1String(mezo)).asInteger());
}

// The header list's columns a title click may order by.
const QSet<QString>& rendezhetoMezok()
{
    // Entries have to be in lower case, because munkalapRendezheto lowers the name before looking
    // it up.
    static const QSet<QString> s = {
        QStringLiteral("mozgasnem"),  QStringLiteral("datum"),    QStringLiteral("bizonylatszam"),
        QStringLiteral("raktar_mozgas_bizonylat"), QStringLiteral("atlagar"), QStringLiteral("nev"),
        QStringLiteral("telepules"),  QStringLiteral("cim"),      QStringLiteral("atvevo"),
        QStringLiteral("sztornozott_bizonylat"), QStringLiteral("sztornozo_bizonylat"), QStringLiteral("projekt"),
    };
    return s;
}

QStringList fejSablon()
{
    // 0-17: the header and its printed-text snapshot, as the stock-document
    // register reads them.
    QStringList l = documents::registers::RaktarmozgasFejSablon().mid(0, 18);
    // 18-29: the value of the lines kept off the main document: net forints
    // without a source warehouse, average cost with one. The line's key keeps
    // two lines of the same value apart in the UNION.
    l << QStringLiteral("   cel2.atlagar")
      << QStringLiteral("  FROM (SELECT ertekek.fej_kod, sum(ertekek.ertek) as atlagar FROM (")
      << QStringLiteral("     SELECT rm.fej_kod, rm.kod, rm.netto_osszeg_huf as ertek FROM raktar_mozgas rm")
      << QStringLiteral("      WHERE rm.fobizonylaton_nem_jelenik_meg = 1 AND rm.forras_raktar_kod = 0")
      << QStringLiteral("     UNION")
      << QStringLiteral("     SELECT rm.fej_kod, rm.kod, rm.forras_raktar_atlagar*rm.mennyiseg as ertek FROM raktar_mozgas rm")
      << QStringLiteral("      WHERE rm.fobizonylaton_nem_jelenik_meg = 1 AND rm.forras_raktar_kod <> 0")
      << QStringLiteral("     ) ertekek")
      << QStringLiteral("    GROUP BY 1) cel2,")
      << QStringLiteral("    raktar_mozgas_fej, bizonylatszoveg_fej, partner")
      << QString() << QString()
      // 30-35
      << QStringLiteral("    WHERE cel2.fej_kod = raktar_mozgas_fej.kod")
      << QStringLiteral("       and raktar_mozgas_fej.kod = bizonylatszoveg_fej.fej_kod")
      << QStringLiteral("       and raktar_mozgas_fej.partner_kod = partner.kod")
      << QStringLiteral("       and raktar_mozgas_fej.datum >= :datum1")
      << QStringLiteral("       and raktar_mozgas_fej.datum <= :datum2")
      << QStringLiteral("       and raktar_mozgas_fej.raktar_mozgas_bizonylat <> ''");
    while (l.size() < munkalap_sor::Rendezes) l << QString();
    l << QString() << QStringLiteral(" ");
    return l;
}

} // namespace

QString munkalapRaktarSzam(int ev, const QString& szam)
{
    // Pads the number to seven digits and puts the year in front: 2024 and "123" give
    // "2024/0000123". Only the last seven characters are kept, so a longer number loses its
    // beginning.
    return QString::number(ev) + u'/' + (QStringLiteral("0000000") + szam.trimmed()).right(7);
}

// Spaces around the name and its letter case do not matter; an unknown name gives false, which is
// then passed on to the ordering rule.
bool munkalapRendezheto(const QString& mezo) { return rendezhetoMezok().contains(mezo.trimmed().toLower()); }

void munkalapFejEpit(MunkalapSzuro& s, platform::db::Query& q)
{
    using namespace documents::registers;
    // The shared rules below write to the register's line positions, so this list's positions have
    // to be the same; a difference stops the build instead of placing a filter on the wrong line.
    static_assert(munkalap_sor::Mozgasnem == raktar_sor::Mozgasnem && munkalap_sor::Forras == raktar_sor::Forras
                  && munkalap_sor::Cel == raktar_sor::Cel && munkalap_sor::RaktarSzam == raktar_sor::RaktarSzam
                  && munkalap_sor::Partner == raktar_sor::Partner && munkalap_sor::Rendezes == raktar_sor::Rendezes);
    // Starting from a new template each time keeps filters of an earlier call from staying in the
    // SQL.
    RaktarFejSorok f{fejSablon(), {}};
    RaktarFejSzurok(s, f);
    // The number matched exactly.
    RaktarFejRaktarSzam(s, f, QStringLiteral("="), munkalapRaktarSzam(s.ev, s.raktarSzam));
    f.ertekek.insert(QStringLiteral("datum1"), s.datum1);
    f.ertekek.insert(QStringLiteral("datum2"), s.datum2);
    RaktarFejRendezes(s, f, munkalapRendezheto(s.RendezesMezo));
    // Comes last, because only here do the collected lines and parameter values reach the query.
    RaktarFejBeallit(f, q);
}

Munkalapok::Munkalapok(TDM& dm)
    : RaktarFejLista(dm, fejSablon(),
                     {
                         QStringLiteral("select a.*, b.lang_0000040e, b.sor2, b.sor3, b.sor4, c.lang_0000040e as mee, "
                                        "d.afakulcs as afa_kulcs_szazalek"),
                         QStringLiteral("  from raktar_mozgas a, tetel b, mennyisegi_egyseg c, afa_kulcs d"),
                         QStringLiteral("  where a.tetel_kod = b.kod"),
                         QStringLiteral("    and a.mee_kod = c.kod"),
                         QStringLiteral("    and a.afakulcs = d.kod"),
                         QStringLiteral("    and a.fej_kod = :kod"),
                         QStringLiteral("    and ( (a.csak_fobizonylat_tetel = 0) or (a.tetel_tipus = 0) )"),
                         QStringLiteral("  order by a.kod"),
                     })
{
    // Both calculated fields and handlers are added to queries that the base class has already
    // created with the templates passed above.
    auto& fej = raktar_mozgas_fej_ZReadOnlyQuery;
    fej.addCalculatedField(QStringLiteral("bizonylat_fajta_nev"), FieldType::String, QStringLiteral("Bizonylat"));
    fej.events().onCalcFields = [this](Dataset& ds) { fejCalcFields(ds); };

    auto& sor = raktar_mozgas_ZReadOnlyQuery;
    sor.addCalculatedField(QStringLiteral("forras_raktar"), FieldType::String, QStringLiteral("Forrás raktár"));
    sor.addCalculatedField(QStringLiteral("cel_raktar"), FieldType::String, QStringLiteral("Cél raktár"));
    sor.events().onCalcFields = [this](Dataset& ds) { sorCalcFields(ds); };

    analyses::ListaReportLeiras l;
    l.cim = QStringLiteral("Munkalapok");
    l.osszegCimke = QStringLiteral("Teljes összeg:");
    l.oszlopok = {analyses::szovegOszlop(1, QStringLiteral("Mozgásnem"), QStringLiteral("mozgasnem")),
                  analyses::szovegOszlop(2, QStringLiteral("Dátum"), QStringLiteral("datum")),
                  analyses::szovegOszlop(3, QStringLiteral("Bizonylatszám"), QStringLiteral("bizonylatszam")),
                  analyses::szovegOszlop(4, QStringLiteral("Raktári mozgás bizonylat"), QStringLiteral("raktar_mozgas_bizonylat")),
                  analyses::szamOszlop(5, QStringLiteral("Nettó összeg"), QStringLiteral("atlagar")),
                  analyses::szovegOszlop(7, QStringLiteral("Név"), QStringLiteral("nev")),
                  analyses::szovegOszlop(8, QStringLiteral("Település"), QStringLiteral("telepules")),
                  analyses::szovegOszlop(9, QStringLiteral("Cím"), QStringLiteral("cim")),
                  analyses::szovegOszlop(10, QStringLiteral("Munkatárs"), QStringLiteral("atvevo")),
                  analyses::szovegOszlop(11, QStringLiteral("Bizonylat fajta"), QStringLiteral("bizonylat_fajta_nev"))};
    // Index 4 is the net amount, the fifth entry in the list above, although its tag is 5;
    // inserting a column before it would move the format to another one.
    l.oszlopok[4].maszk = QStringLiteral("###,###,###,###,##0.00");
    // Subtotals per movement type.
    l.csoportMezo = QStringLiteral("mozgasnem_kod");
    l.csoportFej = QStringLiteral("QRGroup_mozgasnem");
    l.csoportLab = QStringLiteral("QRBand_GroupFooter");
    l.csoportFejMezo = QStringLiteral("mozgasnem");
    l.csoportFejTag = 1;
    m_report = analyses::listaReport(l);
    m_forras = std::make_unique<platform::report::DatasetSource>(fej);
    m_report->dataSource = m_forras.get();
    // The second text stays empty until ListaMegnyit puts the current filters there.
    analyses::setFejSzovegek(*m_report, QStringLiteral("/ a lista mozgásnem; raktárra vétel dátum sorrendben készült /"),
                             QString());
}

Munkalapok::~Munkalapok() = default;

void Munkalapok::fejCalcFields(Dataset& ds)
{
    ds.fieldByName(QStringLiteral("bizonylat_fajta_nev")).setAsString(documents::registers::RaktarFajtaNev(egesz(ds, "bizonylat_fajta")));
}

void Munkalapok::sorCalcFields(Dataset& ds)
{
    // The line holds only warehouse codes; the names are looked up for each row as it is
    // calculated.
    ds.fieldByName(QStringLiteral("forras_raktar")).setAsString(RaktarNev(m_dm, egesz(ds, "forras_raktar_kod")));
    ds.fieldByName(QStringLiteral("cel_raktar")).setAsString(RaktarNev(m_dm, egesz(ds, "cel_raktar_kod")));
}

void Munkalapok::FormShow()
{
    m_valasztas.kizarolagosOlvasas();
    m_valasztas.MozgasnemValasztas(0);
    // The number filter and the order are reset at each showing, before Megnyit, so that the first
    // load does not use what was left from the last time.
    Szuro.raktarSzam.clear();
    Szuro.RendezesMezo = QStringLiteral("raktar_mozgas_bizonylat");
    Szuro.RendezesIrany = 2;
    Megnyit();
}

void Munkalapok::fejEpit(platform::db::Query& q)
{
    munkalapFejEpit(Szuro, q);
    // Written after munkalapFejEpit, which would otherwise overwrite it with the user's order. The
    // movement type leads because the report groups by it, and kod settles ties.
    if (m_listaSorrend)
        q.sql().setLine(munkalap_sor::Rendezes, QStringLiteral("  order by mozgasnem_kod, datum, raktar_mozgas_bizonylat, kod"));
}

void Munkalapok::ListaMegnyit()
{
    m_listaSorrend = true;
    {
        // The guard resets the flag even if Megnyit throws; otherwise later openings of the list
        // on screen would keep the report's order.
        const auto vege = qScopeGuard([this] { m_listaSorrend = false; });
        Megnyit();
    }
    analyses::setFejSzovegek(*m_report, QStringLiteral("/ a lista mozgásnem; raktárra vétel dátum sorrendben készült /"),
                             szuroSor());
}

bool Munkalapok::fobizonylatNezheto() const
{
    // Without a current document there is nothing to view. The three purely warehouse kinds below
    // are refused too, and any other kind is accepted.
    if (kod() == 0) return false;
    const int fajta = fej("bizonylat_fajta").toInt();
    return fajta != Fajta::RaktariBevet && fajta != Fajta::RaktarkoziMozgas && fajta != Fajta::RaktariKiadas;
}

// ---- filters ---------------------------------------------------------------------------

QString Munkalapok::szuroSor() const
{
    // The period is always given, as in "2024.01.01. - 2024.01.31.", while warehouse and partner
    // appear only when their filter is not 0. A stock number filter is not mentioned in the line.
    QString t = QStringLiteral("Készlet könyvelés dátuma: ") + Szuro.datum1.toString(QStringLiteral("yyyy.MM.dd."))
                + QStringLiteral(" - ") + Szuro.datum2.toString(QStringLiteral("yyyy.MM.dd."));
    if (Szuro.SzuroForrasRaktar != 0)
        t = IniFunct::AddFilterLabelText(t, QStringLiteral("Forrás raktár: ") + RaktarNev(m_dm, Szuro.SzuroForrasRaktar));
    if (Szuro.SzuroPartner != 0) {
        TPartnerInfo p;
        lookupsOf(m_dm).GetPartnerInfo(Szuro.SzuroPartner, 0, 0, p);
        t = IniFunct::AddFilterLabelText(t, QStringLiteral("Partner: ") + p.nev);
    }
    return t;
}

} // namespace custom
