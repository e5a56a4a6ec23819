/*
 * Supplies only the wording of a reason dialog; the controls, the filling of the memo and the
 * closing all come from TBizonylatOkDialogForm.
 */
#include "data/windows/sz_egytek_okirat_dialog_form.h"

// The arguments go by position: object name, title, explanation, end of the question, caption of
// the recording button. The end of the question starts with a space because Start() puts the
// document number directly before it.
TSzEgytekOkirat_dialogForm::TSzEgytekOkirat_dialogForm(TDM& dm, QWidget* parent)
    : TBizonylatOkDialogForm(dm, parent, QStringLiteral("SzEgytekOkirat_dialogForm"),
                             QStringLiteral("Számlával egytekintet alá eső okirat létrehozása"),
                             QStringLiteral("Ez a dokumentum forma a teljesítés és/vagy fizetési határidő módosítására "
                                            "szolgál, \r\ntehát tételeket és végösszeget nem érintő módosításokra "
                                            "alkalmazható.\r\n\r\nSzámlával egytekintet alá eső okirat szöveges része, "
                                            "\r\namely a módosítás leírását tartalmazza (kötelező kitölteni):"),
                             QStringLiteral(" számú bizonylat módosítását kezdte meg!"),
                             QStringLiteral("Rögzítés és a számlával egytekintet alá eső okirat létrehozása"))
{
}
