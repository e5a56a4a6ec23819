#pragma once

// The A4 portrait page ("A4 álló lap") of the invoice and delivery-note
// families: title, issuer and partner boxes, the boxed document data, the
// column header, the lines, the VAT subtotals, the totals, the clauses and
// the signatures, 190 mm wide. A layout drawn on it says what it changes in
// an A4Oldal (SzamlaLayout::A4Tervez builds the design from it): texts,
// the document data row, the columns and the rows it leaves out.

#include <vector>

#include <QtCore/QString>

namespace printing {

struct A4Oldal {
    int cimKulcs = 20000;
    QString cim = QStringLiteral("SZÁLLÍTÓ");
    QString kelteFelirat = QStringLiteral("Szállító kelte");
    bool nevOszlop2 = false;      // the item text is column 2, the classification column 3
    bool afaFeliratKulcs = true;  // "ÁFA" is a caption of the language scheme
    bool kedvezmenyReszletezes = true;
    bool mennyisegOsszesen = true;
    bool sorAfa = true;           // a line may show its VAT rate and amount
    // The boxed document data, by its caption key, caption, field, place
    // and width (mm) and control name.
    struct Adat {
        int kulcs;
        QString felirat;
        QString mezo;
        double x, w;
        QString nev;
    };
    std::vector<Adat> adatok;     // empty: the delivery note's
    // Gives the data field `i` another caption key and (unless empty) caption.
    void adatFelirat(size_t i, int kulcs, const QString& felirat = {})
    {
        adatok[i].kulcs = kulcs;
        if (!felirat.isEmpty()) adatok[i].felirat = felirat;
    }
    QString kiallitoFelirat = QStringLiteral("Kiállító:");
    int kiallitoKulcs = 10010;
    QString csoportMezo = QStringLiteral("afakulcs"); // the lines' groups
    int partnerKulcs = 10015;
    QString partnerFelirat = QStringLiteral("Vevő:");
    bool besorolas = true;        // the classification column
    bool afaOsszeg = true;        // the VAT amount column and VAT total
    bool afaCsoportok = true;     // a subtotal per VAT key
    bool kedvezmenyOsszeg = true; // the discount total row
    bool ketAlairas = true;       // the receiver signs too
    bool sorMegjegyzes = false;   // the line note on a row of its own
    // Column places in pixels by column number; null: the delivery note's.
    const int (*oszlopok)[2] = nullptr;

    // One column of the lines (numbers 2 and 4 to 10): its place, the
    // caption over it and the line's field in it.
    struct Oszlop {
        int hely;            // the column's number (its place)
        int kulcs;           // the caption's key in the language scheme
        QString felirat;
        int fejIgazitas;     // the caption's alignment
        const char* nev;     // the line field's control
        const char* mezo;    // the line field
        QString maszk;
        int igazitas;        // the line field's alignment
    };
    // The line columns; empty: the invoice's or the delivery note's.
    std::vector<Oszlop> tetelOszlopok;

    // The invoice's page: its caption names ("QRLabel_per_…"), the document
    // data's stock column, the sign subtotals, the product-fee rows, the
    // collective-invoice groups, the double rule over the totals, the paid
    // stamp and the QR code. Column places in mm (`mmOszlopok`).
    bool szamla = false;
    const double (*mmOszlopok)[2] = nullptr;

    // A paper of its own title, dated "Kelte", with "ÁFA" outside the
    // language scheme and neither the discount detail nor the quantity total
    // (the order and project papers).
    void sajatPapir(int kulcs, const QString& felirat)
    {
        cimKulcs = kulcs;
        cim = felirat;
        kelteFelirat = QStringLiteral("Kelte");
        afaFeliratKulcs = kedvezmenyReszletezes = mennyisegOsszesen = false;
    }
    // A paper without classification, VAT amounts, discounts and the
    // quantity total (the warehouse's papers), and without VAT subtotals
    // unless `afaCsoportokkal`.
    void raktariPapir(bool afaCsoportokkal = false)
    {
        besorolas = afaOsszeg = kedvezmenyOsszeg = kedvezmenyReszletezes = mennyisegOsszesen = false;
        afaCsoportok = afaCsoportokkal;
    }
};

} // namespace printing
