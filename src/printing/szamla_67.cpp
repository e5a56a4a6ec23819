// The custom layout 67 steps the invoice, export invoice and proforma
// layouts 67 share: bilingual on each row rather than in language bands.

#include <QtCore/QDir>
#include <QtCore/QFile>

#include "data/document_texts.h"
#include "data/temp_folder.h"
#include "data/z_query.h"
#include "platform/db/dataset.h"
#include "printing/nyugtabizonylat_kozos.h"
#include "printing/szamla_layout.h"
#include "printing/szamla_tervezo.h"

namespace printing {

using namespace tervezo;

QStringList SzamlaLayout::Egyedi67TetelSablon()
{
    QStringList l = {QStringLiteral("select rm.*, bsz.*, afa_kulcs.afakulcs as AFA_szazalek, afa_kulcs.mentes as AFA_mentes, "
                                    "sign(rm.netto_arbevetel) as elojel"),
                     QString(), QString(), QString(), QString()};
    const QStringList alap = AlapTetelSablon();
    return l + alap.mid(1);
}

QString SzamlaLayout::Egyedi67MasodikSor(Dataset& ds, const QString& fajta) const
{
    const QString teljes = nyugta::Szoveg(ds, "nev_teljes");
    return !teljes.isEmpty() ? teljes + nyugta::Szoveg(ds, "megjegyzes").trimmed() : textsOf(m_dm).GetMasodik_sor(ds, fajta, Prev);
}

void SzamlaLayout::Egyedi67Tervez(Report& r, bool rendelesSzam)
{
    tervezo::SzamlaTervezo t = Tervezo(r);
    // The signature band is off.
    for (const char* n : {"ChildBand6", "ChildBand_Lang3"})
        if (Band* b = r.band(QString::fromLatin1(n))) {
            for (const auto& c : b->controls()) c->enabled = false;
            b->height = 0;
        }
    // The second item column is the classification under "VTSZ".
    for (Control* c : r.controlsByTag(2))
        if (c->kind == ControlKind::Label && !c->name.endsWith(QLatin1String("_lang"))) c->caption = QStringLiteral("VTSZ");

    // Issuer and buyer as plain text; no partner code.
    for (const char* n : {"QRDBRichText_kiallito_sorok", "QRDBRichText_vevo_sorok", "QRDBText_partner_kod"})
        if (Control* c = r.control(QString::fromLatin1(n))) c->enabled = false;
    if (Band* b2 = r.band(QStringLiteral("ChildBand2"))) t.kiallitoVevoSorok(*b2, QStringLiteral("QRDBText_"), 23);

    // The document data: no stock document and warehouse; payment method
    // and currency wider, the order number between them.
    tervezo::raktariOszlopokNelkul(r);
    auto helyez = [&r](std::initializer_list<const char*> nevek, double x, double w) {
        for (const char* n : nevek)
            if (Control* c = r.control(QString::fromLatin1(n))) {
                c->geometry.moveLeft(x);
                c->geometry.setWidth(w);
            }
    };
    const double fizSzel = rendelesSzam ? 40 : 50;
    helyez({"QRLabel_10065", "QRLabel_10065_lang", "QRDBText_fizetesmod_szla"}, 99, fizSzel);
    helyez({"QRLabel_10070", "QRLabel_10070_lang", "QRDBText_deviza_nev"}, 166, 24);
    if (!rendelesSzam) helyez({"QRLabel_10070", "QRLabel_10070_lang", "QRDBText_deviza_nev"}, 149, 41);
    Band* b4 = r.band(QStringLiteral("ChildBand4"));
    Band* lang1 = r.band(QStringLiteral("ChildBand_Lang1"));
    Band* b7 = r.band(QStringLiteral("ChildBand7"));
    if (rendelesSzam && b4 && lang1 && b7) {
        t.cimke(*b4, QStringLiteral("QRLabel_10240"), QStringLiteral("Rendelés szám"), 139, 0, 27, 4.5,
                tervezo::betu(8, true), tervezo::kCenter);
        t.nyelv(*lang1, 10240, 139, 0, 27, 4.2, tervezo::betu(7, true), tervezo::kCenter);
        t.fejAdat(*b7, QStringLiteral("QRDBText_hivszam"), QStringLiteral("hivszam"), 139, 0, 27, 5, tervezo::betu(9),
                  tervezo::kCenter);
    }

    // The collective-invoice headings and their translations.
    if (Band* gysz = r.band(QStringLiteral("QRGroup_gyujtoszamla"))) {
        Band& lang = t.gyerek(*gysz, QStringLiteral("ChildBand_gyujtoszamla_lang"), 4.5);
        t.nyelv(lang, 10260, 0, 0, 190, 4.5, tervezo::betu(9, true));
        t.nyelv(lang, 10250, 22, 0, 168, 4.5, tervezo::betu(9, true));
        lang.beforePrint = [this, gysz](Band& b, bool& print) {
            print = gysz->enabled && !NyelvKulcs().isEmpty();
            const QVariant d = Tetel(QStringLiteral("eredeti_szallito_telj_datum"));
            const bool nincs = !d.isValid() || d.isNull();
            if (Control* c = b.control(QStringLiteral("QRLabel_10260_lang"))) c->enabled = nincs;
            if (Control* c = b.control(QStringLiteral("QRLabel_10250_lang"))) c->enabled = !nincs;
        };
    }
}

void SzamlaLayout::Egyedi67ElotteNyomtat()
{
    const QString nyelv = NyelvKulcs();
    const bool lang = !nyelv.isEmpty();
    // One title row: Hungarian, "/", the language title; 14 points.
    if (Control* hu = Elem(QStringLiteral("QRLabel_10000"))) {
        Control* tr = Elem(QStringLiteral("QRLabel_10000_lang"));
        hu->caption = hu->caption + QStringLiteral(" / ") + (lang && tr ? tr->caption : QString());
        hu->font.setPointSizeF(14);
    }
    if (Band* b = Sav(QStringLiteral("ChildBand_Lang4"))) b->enabled = false;
    // The total row: "Végösszesen / " and the language total caption (its
    // design text without a language).
    if (Control* c = Elem(QStringLiteral("QRLabel_10130"))) {
        Control* tr = Elem(QStringLiteral("QRLabel_10130_lang"));
        c->caption = QStringLiteral("Végösszesen / ") + (lang && tr ? tr->caption : QStringLiteral("Végösszesen:"));
    }
    // Payment method and unit with their translations on their own row.
    auto perForditas = [this, lang](const char* nev, std::function<QString()> hu, std::function<QString()> tr) {
        if (Control* c = Elem(QString::fromLatin1(nev))) {
            c->kind = ControlKind::ExprMemo;
            c->expression = [hu, tr, lang] { return lang ? hu() + QStringLiteral(" / ") + tr() : hu(); };
        }
    };
    perForditas("QRDBText_fizetesmod_szla", [this] { return Fej(QStringLiteral("fizetesmod_szla")).toString(); },
                [this] { return Fej(QStringLiteral("fizetesmod_szla_langtext")).toString(); });
    perForditas("QRDBText_mee", [this] { return Tetel(QStringLiteral("mee")).toString(); },
                [this] { return Tetel(QStringLiteral("mee_langtext")).toString(); });
    // The VAT and sign footers: Hungarian and language text in one label.
    auto egyCimke = [this](const char* nev, const char* mezo, const char* nyelvi) {
        if (Control* c = Elem(QString::fromLatin1(nev))) {
            c->kind = ControlKind::ExprMemo;
            c->expression = [this, mezo, nyelvi] {
                return Tetel(QString::fromLatin1(mezo)).toString() + QStringLiteral(" / ")
                       + Tetel(QString::fromLatin1(nyelvi)).toString() + QStringLiteral(":");
            };
        }
    };
    egyCimke("QRDBText_afa_leiras", "afa_leiras", "afa_leiras_langtext");
    egyCimke("QRDBText_elojel_leiras", "elojel_leiras", "elojel_leiras_lengtext");
    // The signature, item-row, VAT, total, payment, asterisk and sign
    // language bands are off; the clause's follows its text.
    for (const char* n : {"ChildBand_Lang3", "ChildBand_Lang5", "ChildBand_Lang6", "ChildBand_Lang7", "ChildBand_Lang10",
                          "ChildBand_Lang11", "ChildBand_Lang12", "ChildBand_Lang15"})
        if (Band* b = Sav(QString::fromLatin1(n))) b->enabled = false;
    if (Band* b = Sav(QStringLiteral("ChildBand_lang13"))) b->enabled = true;
    // No quantity total.
    for (const char* n : {"QRLabel_osszesen", "QRExpr_mennyiseg_osszesen", "QRLabel_egys"})
        if (Control* c = Elem(QString::fromLatin1(n))) c->enabled = false;

    // The line query as it ran, for support.
    QFile f(QDir(IniFunct::GetTempDir()).filePath(report().name().mid(1) + QStringLiteral("_Raktar_mozgasZReadOnlyQuery.sql")));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(m_tetel->sql().text().toUtf8());
}

} // namespace printing
