// RTF texts (letters, notes) into a text document.
#include <QtGui/QTextDocument>

#include "fuzz_target.h"
#include "platform/rtf/rtf.h"

LUMARO_FUZZ_TARGET(rtf)
{
    lumaro_fuzz::ensureApplication();
    QTextDocument doc;
    QString error;
    if (!platform::rtf::readRtf(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), doc, &error)
        && error.isEmpty())
        __builtin_trap();
    return 0;
}
