// .xls sheets by freexl, in the reader's child process.
#include "fuzz_target.h"
#include "platform/cells/cell_reader.h"

LUMARO_FUZZ_TARGET(xls)
{
    QString error;
    const auto s = platform::cells::readXls(lumaro_fuzz::inputFile(data, size, QStringLiteral("xls")), &error);
    if (!s && error.isEmpty()) __builtin_trap();
    return 0;
}
