/*
 * Supplies only the texts of the modifying document's dialog; widgets, buttons and closing come
 * from TBizonylatOkDialogForm, whose Start sets the document number in front of the last text
 * passed here.
 */
#include "data/sz_egytek_okirat_dialog_form.h"

TSzEgytekOkirat_dialogForm::TSzEgytekOkirat_dialogForm(QWidget* parent)
    : TBizonylatOkDialogForm(parent, QStringLiteral("SzEgytekOkirat_dialogForm"),
                             QStringLiteral("Számlával egytekintet alá eső okirat létrehozása"),
                             QStringLiteral("Az okirat a számla teljesítési dátumának vagy fizetési határidejének "
                                            "módosítására szolgál; a számla tételei és végösszegei nem változnak."),
                             QStringLiteral(" számú bizonylat módosítását kezdte meg!"))
{
}
